/*
 * Watches the messages that reach the pop-up list and passes menu events on: loop start and end
 * are performed on the active form, while the closing of a menu is posted once to win. The message
 * then goes on to the base class, and an exception caught here does not stop that.
 */
#include "foundation/p_PopUpList.h"

#include <string>

#include "foundation/i_base_log.h"
#include "platform/application.h"

plat::Control* p_PopUpList::win = nullptr;

using namespace p_PopUpList;

namespace {

bool reportsMenuClosed(const plat::Message& message) {
    // A closing notice carries no menu, so lParam is 0; the flags are the high 16 bits of wParam,
    // 0xFFFF for 0xFFFF0000.
    return message.msg == plat::wmMenuSelect && message.lParam == 0 &&
           ((message.wParam >> 16) & 0xFFFF) == plat::mfMenuClosed;
}

void tellWinMenuClosed() {
    if (!win) return;
    plat::postMessage(win, cm_PopupClosed, 0, 0);
    win = nullptr;
}

// Performs msg with the menu message's parameters on the active form, when there is one; a
// failure of the form's handling is logged.
void performOnActiveForm(unsigned msg, const plat::Message& message) {
    plat::Control* form = plat::Application::activeForm();
    if (!form) return;
    try {
        form->Perform(msg, message.wParam, message.lParam);
    } catch (...) {
        // A failed loop start logs 1002 and then 46058, the number relative to cm_Base and the
        // full one.
        log("TPopUpListEx.PerformMessage " + std::to_string(msg - cm_Base) + " " + std::to_string(msg) + " " +
            std::to_string(message.wParam) + " " + std::to_string(message.lParam));
    }
}

}  // namespace

void TPopupListEx::WndProc(plat::Message& message) {
    try {
        if (reportsMenuClosed(message))
            tellWinMenuClosed();
        else if (message.msg == plat::wmEnterMenuLoop)
            performOnActiveForm(cm_MenuLoopStarted, message);
        else if (message.msg == plat::wmExitMenuLoop)
            performOnActiveForm(cm_MenuLoopEnded, message);
    } catch (...) {
        log("TpopUpListex " + std::to_string(message.msg));
    }
    plat::PopupList::WndProc(message);
}
