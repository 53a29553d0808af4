#pragma once
// The progress and abort state of a busy program, the manager waitMan: widget-free libraries
// set its percent and read its abort flag between steps of their work. What shows it is a
// display the program connects (the drawing tier's wait windows, controls/i_wait.h); without
// one the state is kept and relayed to os, and nothing is drawn.
#include <memory>
#include <string>

#include "foundation/i_base_object.h"

// What shows the wait state on screen.
class TwaitDisplay {
public:
    virtual ~TwaitDisplay() = default;
    // A window with the caption replacing any shown, painted before the caller goes on;
    // nullptr: the window, if any, goes.
    virtual void show(const std::string* caption) = 0;
    // The percent moved: paints what that changed.
    virtual void progressed() = 0;
};

class TwaitMan : public TqvObject {
public:
    double percent() const { return fpercent; }
    // Keeps the value, sets the object's percent to it rounded, relays it to os and tells the
    // display.
    void setpercent(double value);
    bool aborted() const { return faborted; }
    // Percent 0 and the abort flag off.
    void clear();
    void quit() { clear(); }
    // With a sender: the display shows a wait window captioned with the sender's key; without:
    // the window, if any, goes.
    void doShow(TObject* sender);

    std::unique_ptr<TwaitDisplay> display;
    double fpercent = 0;
    bool faborted = false;
};

// The program's progress manager, made on first use and freed by finalizeWait.
TwaitMan* waitMan();
void finalizeWait();

extern TwaitMan* fwaitman;
