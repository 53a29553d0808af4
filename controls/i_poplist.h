#pragma once
// The pop-up list (TPopList): a panel holding one list box, shown in a page dialog that drops
// down from a screen rectangle (its top at the rectangle's bottom), or centred without one.
// A single click on a line chooses it and closes the dialog with OK 20 ms later, so the OK
// button may be hidden. One panel serves one question: created, filled, executed, freed.
//
// Both pending steps (the selection tick 10 ms after showing, the close 20 ms after a click)
// run on timers the panel owns, so a tick still pending when the panel is freed never runs.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "controls/i_Edit.h"
#include "foundation/i_base_types.h"

namespace plat {
class Timer;
}
class TQVdlg;
class TlistBox;

class TPopList : public TownedControl {
public:
    // No rectangle: the dialog is centred.
    explicit TPopList(std::optional<plat::Rect> ownerBox = std::nullopt);
    ~TPopList() override;

    // True when the dialog ended with OK; then itemindex is the chosen line of items.
    virtual bool execute();

    TQVdlg* dlg = nullptr;  // while shown
    std::intptr_t fobject = 0;
    TlistBox* lb = nullptr;
    std::optional<plat::Rect> ownerbox;
    TStringList items;  // the lines to offer, each with its object
    int itemindex = -1;
    bool withOK = true;
    std::string caption;

private:
    void fill();
    void clicked();
    // Runs the step once after the delay, replacing a pending one.
    void after(int milliseconds, std::function<void()> step);
    void selectMarkedLines();
    void closeWithOK();
    std::unique_ptr<plat::Timer> timer;
    std::function<void()> pending;
};
