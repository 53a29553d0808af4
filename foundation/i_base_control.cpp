#include "foundation/i_base_control.h"

#include <cmath>

#include "foundation/i_base_log.h"
#include "foundation/i_base_object.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"

namespace {

// A left press and release at (0, 0) with the program's handlers put aside.
void takeMouseOf(plat::Control& control) {
    auto down = std::move(control.onMouseDown);
    auto up = std::move(control.onMouseUp);
    auto click = std::move(control.onClick);
    control.onMouseDown = nullptr;
    control.onMouseUp = nullptr;
    control.onClick = nullptr;
    control.sendLeftClick(0, 0);
    control.onMouseDown = std::move(down);
    control.onMouseUp = std::move(up);
    control.onClick = std::move(click);
}

}  // namespace

TqvControl::TqvControl(plat::Control* aowner) : plat::Control(aowner) {
    // The class name is known once construction is complete.
    plat::Timer::singleShot(0, [this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired()) log("create: " + ClassName());
    });
}

TqvControl::~TqvControl() = default;

void TqvControl::setPercent(int value) {
    fpercent = mapPercent(value, startPc, finishPC);
    if (onPercent) onPercent(this);
}

void TqvControl::setErr(const std::string& value) {
    if (os) os->seterr(value);
    ferr = objectErrorText(*this, value);
}

void TqvControl::sethand(bool value) {
    fhand = value;
    setCursor(value ? plat::Cursor::HandPoint : plat::Cursor::Default);
}

void TqvControl::reenter() {
    if (onReenter) onReenter(this);
}

void TqvControl::takeMouse() { takeMouseOf(*this); }

void TqvControl::Paint(plat::Canvas& canvas) {
    plat::Control::Paint(canvas);
    if (os) {
        canvas.setFontName(os->fontname());
        canvas.setFontSize(os->fontsize());
    }
    if (!withBackground) return;
    for (const plat::Control* child : controls())
        if (child->visible() && !child->isTopLevel()) canvas.excludeClipRect(child->boundsRect());
    canvas.setBrushColour(colour());
    canvas.fillRect(clientRect());
}

TqvForm::TqvForm(plat::Control* aowner) : plat::Form(aowner) {}

TqvForm::~TqvForm() {
    if (os)
        os->unassign(timer);
    else
        delete timer;
}

void TqvForm::takeMouse() { takeMouseOf(*this); }
// The progress of a control, routed by os: its percent scaled into os's range, then os's
// display and the control's own handler told, os the sender.
void Tos::routeControlPercent(TObject* sender) {
    auto* control = dynamic_cast<TqvControl*>(sender);
    if (!control) return;
    setpercent(scaledPercent(control->percent()));
    onPercent(this);
    if (control->onPercent) control->onPercent(this);
}

