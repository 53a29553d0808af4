#pragma once
// Displays of a busy program: the wait windows that show the progress and abort manager
// (waitMan, controls/i_waitstate.h), the status panel's progress bar, and the panel that asks
// what to do with an unsaved project when the program closes.
#include <chrono>
#include <memory>
#include <string>

#include "controls/i_Edit.h"
#include "controls/i_waitstate.h"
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

// The wait display of the desktop: a wait window while work runs, and pending paints (the
// status bar's progress among them) done as the percent moves, at most every repaintInterval.
class TwaitWindows : public TwaitDisplay {
public:
    void show(const std::string* caption) override;
    void progressed() override;

    static constexpr std::chrono::milliseconds repaintInterval{50};

    std::unique_ptr<TwaitWnd> ww;

private:
    void paintNow();

    std::chrono::steady_clock::time_point painted;  // the last paintNow
};

// Connects the wait windows to waitMan, once; the program calls it at start.
TwaitWindows& connectWaitWindows();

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
