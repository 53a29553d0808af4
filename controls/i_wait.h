#pragma once
// Displays of a busy program: the progress and abort manager (waitMan) with its wait
// window, the status panel's progress bar, and the panel that asks what to do with an
// unsaved project when the program closes.
#include <chrono>
#include <memory>
#include <string>

#include "controls/i_Edit.h"
#include "foundation/i_base_object.h"
#include "platform/bitmap.h"
#include "platform/form.h"

class Tbutton;
class TQVdlgLite;

// A borderless stay-on-top window centred on the screen, showing its caption.
class TwaitWnd : public plat::Form {
public:
    explicit TwaitWnd(const std::string& message);

protected:
    void Paint(plat::Canvas& canvas) override;
};

class TwaitMan : public TqvObject {
public:
    ~TwaitMan() override;
    double percent() const { return fpercent; }
    // Keeps the value, sets the object's percent to it rounded and relays it to os; what that
    // changed on screen is painted, at most every repaintInterval.
    void setpercent(double value);
    bool aborted() const { return faborted; }
    void clear();
    void quit() { clear(); }
    // With a sender: a wait window showing the sender's key replaces any shown and is painted
    // before the caller's work goes on; without: the window, if any, goes.
    void doShow(TObject* sender);

    static constexpr std::chrono::milliseconds repaintInterval{50};

    std::unique_ptr<TwaitWnd> ww;
    double fpercent = 0;
    bool faborted = false;

private:
    void paintNow();

    std::chrono::steady_clock::time_point painted;  // the last paintNow
};

// The program's progress manager, made on first use.
TwaitMan* waitMan();

// The percent as a bar with its text across it; a negative percent is work of unknown
// length, shown as "PROCESSING...".
class TProgress : public TownedControl {
public:
    explicit TProgress(TObject* aowner);
    int percent() const { return fpercent; }
    // Draws the bar for the value (at most 100) and shows it at once.
    void setPercent(int value);

    int fpercent = 0;
    plat::Bitmap bm;   // the finished bar
    plat::Bitmap bm1;  // the text layer: white text on black
    TNotifyEvent onCustomDraw;  // draws the bar instead; sender: bm

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void drawText(const std::string& text);
    void drawBar();
};

// Exit without saving (7), save the project and exit (6) or return to it (2).
class TquitForm : public TownedControl {
public:
    explicit TquitForm(TObject* aowner);
    // Shows the panel modally, centred on the main form; the modal result.
    int execute();

    TQVdlgLite* dlg = nullptr;  // the host while shown
    Tbutton* quitBut = nullptr;
    Tbutton* saveBut = nullptr;
    Tbutton* cancelBut = nullptr;

protected:
    void Paint(plat::Canvas& canvas) override;
};
