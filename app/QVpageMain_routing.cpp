// How input and notifications reach the panels of the main window: keys typed over the map
// view go to it whatever has the focus, the window's own keys go to the view of the tools
// chosen, neither while one of the window's combo boxes has its list open (comboOpen), the
// guard after a menu closes, the application's activation and the window's minimising, and
// its smallest size.
#include <cstdint>

#include "app/QVpageMain.h"
#include "app/m_mapView.h"
#include "app/m_pagePanel.h"
#include "app/m_toolColumn.h"
#include "controls/i_Edit.h"
#include "controls/i_menubar.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/p_PopUpList.h"
#include "platform/application.h"
#include "platform/combo_box.h"
#include "platform/event_hooks.h"
#include "platform/main_window.h"
#include "platform/shell.h"

namespace {

constexpr unsigned kKeyDown = 256, kKeyUp = 257, kWheel = 522;
constexpr int kMenuGuardMs = 1000, kActivationDebounceMs = 500;

plat::ShiftState shiftNow() {
    plat::ShiftState shift = 0;
    if (plat::isShiftKeyDown()) shift |= plat::ssShift;
    if (plat::isControlKeyDown()) shift |= plat::ssCtrl;
    return shift;
}

}  // namespace

void TQuorvaleForm::followComboBoxes(plat::Control& parent) {
    for (plat::Control* child : parent.controls()) {
        if (auto* box = dynamic_cast<plat::ComboBox*>(child))
            box->onDropDown = [this](plat::Object*, bool open) { comboOpen = open; };
        followComboBoxes(*child);
    }
}

void TQuorvaleForm::startRouting() {
    followComboBoxes(*this);
    plat::setMinimumSize(*this, 400, 400);
    menuGuard_.setEnabled(false);
    menuGuard_.setInterval(kMenuGuardMs);
    menuGuard_.onTimer = [this](plat::Object*) {
        menuGuard_.setEnabled(false);
        doMenuClick(nullptr);
    };
    mapPanel->panels.closingMenu = [this] { return closingmenu; };
    plat::setMessageHook([this](const plat::MessageInfo& msg) { return doMessage(msg) || os->MsgHandler(msg); });
    plat::setActivationHandlers([this] { doActivate(this); }, [this] { doDeActivate(this); });
    plat::setMinimiseHandler(*this, [this] { doMinimise(); });
}

void TQuorvaleForm::stopRouting() {
    plat::setMinimiseHandler(*this, {});
    plat::setActivationHandlers({}, {});
    if (os) plat::setMessageHook([](const plat::MessageInfo& msg) { return os->MsgHandler(msg); });
    menuGuard_.setEnabled(false);
}

bool TQuorvaleForm::doMessage(const plat::MessageInfo& msg) {
    if (msg.message != kKeyDown && msg.message != kKeyUp && msg.message != kWheel) return false;
    if (closing || !mapPanel || !mapPanel->showing() || fshowLayout) return false;
    // the view's own events have what is sent to it
    if (msg.window == mapPanel.get()) return false;
    const plat::Point at =
        msg.message == kWheel ? plat::Point{msg.screenX, msg.screenY} : plat::Application::cursorPos();
    if (plat::controlAt(at.x, at.y) != mapPanel.get()) return false;
    if (msg.message == kWheel) return mapPanel->doWheel(static_cast<std::int16_t>(msg.wParam >> 16));
    if (comboOpen) return false;
    return msg.message == kKeyDown ? mapPanel->doKeyDown(msg.key, shiftNow()) : mapPanel->doKeyUp(msg.key, shiftNow());
}

bool TQuorvaleForm::pageToolsChosen() const { return toolColumn && toolColumn->st.fset == 1; }

void TQuorvaleForm::KeyUp(int& key, plat::ShiftState shift) {
    TqvForm::KeyUp(key, shift);
    if (comboOpen || key == 0 || closing || !mapPanel) return;
    if (pageToolsChosen()) {
        if (pageBox) pageBox->doKeyUp(key);
    } else {
        mapPanel->doKeyUp(key, shift);
    }
}

void TQuorvaleForm::KeyDown(int& key, plat::ShiftState shift) {
    TqvForm::KeyDown(key, shift);
    if (comboOpen || key == 0 || closing || !mapPanel || pageToolsChosen()) return;
    mapPanel->doKeyDown(key, shift);
}

void TQuorvaleForm::WndProc(plat::Message& message) {
    if (message.msg == p_PopUpList::cm_MenuLoopStarted) {
        menuOpen = true;
    } else if (message.msg == p_PopUpList::cm_MenuLoopEnded) {
        menuOpen = false;
        closingmenu = true;
        if (bar) bar->closemenu();
        menuGuard_.setEnabled(false);  // one guard, restarted
        menuGuard_.setEnabled(true);
    }
    TqvForm::WndProc(message);
}

void TQuorvaleForm::doActivate(TObject*) {
    const std::uint32_t now = clock ? clock() : tickCount();
    if (activatecnt != 0 && now - activatecnt < kActivationDebounceMs) return;
    activatecnt = now;
    log("activate");
    // the project manager and the registered dialogues are not in the program: nothing to show again
    log("activate 2 " + std::to_string(dlgs.size()));
    log("activate 3");
}

void TQuorvaleForm::doDeActivate(TObject*) {
    log("deActivate");
    // nothing more while there is no project manager
}

void TQuorvaleForm::doMinimise() { managerWasOpen = false; }
