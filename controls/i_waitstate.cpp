/*
 * Keeps a single progress manager, made on demand, and passes each percent on to os first and then
 * to the display, if one is connected. A clear takes the same path, so the return to 0 is relayed
 * as well.
 */
#include "controls/i_waitstate.h"

#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"

TwaitMan* fwaitman = nullptr;

TwaitMan* waitMan() {
    if (!fwaitman) fwaitman = new TwaitMan();
    return fwaitman;
}

void finalizeWait() {
    delete fwaitman;
    // Cleared so that a later waitMan call makes a new manager instead of returning the freed one.
    fwaitman = nullptr;
}

void TwaitMan::setpercent(double value) {
    fpercent = value;
    TqvObject::setpercent(roundEven(value));
    os->doPercent(this);
    if (display) display->progressed();
}

void TwaitMan::clear() {
    setpercent(0);
    faborted = false;
}

void TwaitMan::doShow(TObject* sender) {
    if (!display) return;
    if (!sender) {
        display->show(nullptr);
        return;
    }
    const auto* engine = dynamic_cast<TqvObject*>(sender);
    // A sender without a key still gets a window, with an empty caption.
    const std::string caption = engine ? engine->key : std::string();
    display->show(&caption);
}
