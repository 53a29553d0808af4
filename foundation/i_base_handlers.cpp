// The application-wide message and exception handlers of Tos.
#include <typeinfo>

#include "foundation/i_base_log.h"
#include "foundation/i_base_msgbox.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "foundation/i_messages.h"
#include "platform/check_box.h"
#include "platform/combo_box.h"
#include "platform/event_hooks.h"
#include "platform/label.h"
#include "platform/list_box.h"
#include "platform/string_grid.h"

namespace {

bool isArrowKey(int key) { return (key >= 37 && key <= 40) || key == 107 || key == 109; }

// Posted to the control library's buttons, which lay themselves out again on it.
constexpr unsigned kRescaleMessage = 32769;  // the first application message plus one

template <class T>
bool isExactly(const plat::Control& control) {
    return typeid(control) == typeid(T);
}

// The control's font at its size times f, in the program's interface font.
void rescaleFont(plat::Control& control, double f, const std::string& fontName) {
    const int points = roundEven(control.fontSize() * f);
    plat::Font font = control.font();
    font.name = fontName;
    control.setFont(font);
    control.setFontSize(points);
}

void takeParentColour(plat::Control& control) { control.setColour(control.parent()->colour()); }

void rescaleGrid(Tos& services, plat::StringGrid& grid, double f) {
    rescaleFont(grid, f, services.fontname());
    grid.setDefaultRowHeight(services.fontsize(14));
    // Scaled by the change, like the other sizes: repeated rescaling must not compound.
    for (int col = 0; col < grid.colCount(); ++col) grid.setColWidth(col, roundEven(grid.colWidth(col) * f));
}

void rescaleControl(Tos& services, plat::Control& control, double f) {
    if (auto* combo = dynamic_cast<plat::ComboBox*>(&control)) {
        combo->setItemHeight(roundEven(combo->itemHeight() * f));
    } else if (control.ClassName() == "TQVbutton") {
        rescaleFont(control, f, services.fontname());
        plat::postMessage(&control, kRescaleMessage, 0, 0);
    } else if (isExactly<plat::Label>(control) || isExactly<plat::ListBox>(control)) {
        rescaleFont(control, f, services.fontname());
    } else if (auto* grid = dynamic_cast<plat::StringGrid*>(&control)) {
        rescaleGrid(services, *grid, f);
    } else if (isExactly<plat::CheckBox>(control)) {
        takeParentColour(control);
    } else if (isExactly<plat::RadioButton>(control)) {
        rescaleFont(control, f, services.fontname());
        takeParentColour(control);
    }
}

// The controls on win from the last to the first, each followed by the controls on it;
// windows that win owns are no controls on it.
void rescaleControlsOn(Tos& services, const plat::Control& win, double f) {
    const auto& controls = win.controls();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        if ((*it)->isTopLevel()) continue;
        rescaleControl(services, **it, f);
        rescaleControlsOn(services, **it, f);
    }
}

}  // namespace

bool Tos::MsgHandler(const plat::MessageInfo& msg) {
    lastwindowsmessage = msg.message;
    if (msg.message == 512 && onMouseMoving) {
        lastmsg.window = reinterpret_cast<std::uintptr_t>(msg.window);
        lastmsg.message = msg.message;
        lastmsg.wParam = msg.wParam;
        lastmsg.lParam = (msg.x & 0xFFFF) | ((msg.y & 0xFFFF) << 16);
        lastmsg.time = msg.time;
        lastmsg.x = msg.screenX;
        lastmsg.y = msg.screenY;
        onMouseMoving(this);
        return false;
    }
    if (msg.message == 256 && isArrowKey(msg.key)) {
        arrowCode = static_cast<std::uint16_t>(msg.key);
        if (onArrowKey) onArrowKey(this);
        return true;  // swallowed even without a handler
    }
    return false;
}

void Tos::MyExceptionHandler(TObject* Sender, const std::string& exceptionClass) {
    const std::string source = Sender ? Sender->ClassName() : std::string();
    const std::string lastMessage = messageName(static_cast<int>(lastwindowsmessage));
    std::string line = "ERROR MESSAGE: " + exceptionClass + " | Source: " + source + " | Last message: " + lastMessage;
    std::string report = "Error: " + exceptionClass + "\rSource: " + source + "\rLast message: " + lastMessage;
    if (!ferr.empty()) {
        line += " | " + ferr;
        report += "\rContext: " + ferr;
    }
    log(line);
    errmsg(report);
}

void Tos::RescaleControl(plat::Control* win) {
    if (!win) return;
    // Without a previous magnification to compare with, sizes stay as they are.
    const double f = oldmagnification > 0 ? ffontMagnification / oldmagnification : 1.0;
    rescaleControlsOn(*this, *win, f);
}
