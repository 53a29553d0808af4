#pragma once
// The program's pop-up list: tells the forms when a menu loop starts and ends, and the
// window of the current pop-up menu when that menu has closed.
#include "platform/popup_menu.h"

namespace p_PopUpList {
// The window told when the current pop-up menu closes; cleared once told.
extern plat::Control* win;

// Program messages, relative to the component message base.
constexpr unsigned cm_Base = 45056;
constexpr unsigned cm_PopupClosed = cm_Base + 1001;      // posted to win, no parameters
constexpr unsigned cm_MenuLoopStarted = cm_Base + 1002;  // performed on the active form with
constexpr unsigned cm_MenuLoopEnded = cm_Base + 1003;    // the menu message's parameters
}  // namespace p_PopUpList

class TPopupListEx : public plat::PopupList {
protected:
    void WndProc(plat::Message& message) override;
};
