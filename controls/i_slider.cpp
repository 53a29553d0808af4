/*
 * Keeps one value, fposition, in step with a painted bar, a text edit and a spin strip. Mouse
 * positions become values through valueAt and reach fposition through setpos, which clamps,
 * rewrites the edit and repaints; typed text comes in through typed, which avoids that rewrite
 * where it can. Hovering changes the edit's text but not fposition, so several handlers put the
 * stored value back. setpos itself does not fire onChange: the handlers for user input do so after
 * storing the value.
 */
#include "controls/i_slider.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "controls/i_textedit.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "platform/canvas.h"
#include "platform/pointer.h"
#include "style/i_gradient.h"

namespace {

constexpr TColor kBlack = 0, kWhite = 0xFFFFFF, kSilver = 0xC0C0C0, kPaleGrey = 16119285;

// The term of a spin-strip zone and the value a click there sets.
struct TspinZone {
    const char* term;
    double value;
};

}  // namespace

Tslider::Tslider(TObject* aowner) : TownedControl(aowner), edit(new Tedit(this)), gradient(new Tgradient) {
    setBounds(0, 0, width(), 14);
    useInterfaceFont(*edit, os->fontsize());
    edit->settext("50");
    // Attached after the first settext, so that filling in the initial text does not run typed.
    edit->onChange = [this](TObject*) { typed(); };
    setcolour(parent() ? parent()->colour() : colour());
    setHandpoint(true);
    layout();
}

Tslider::~Tslider() { delete gradient; }

int Tslider::getposi() const { return roundEven(fposition); }

void Tslider::setcolour(TColor value) {
    fcolour = value;
    setColour(value);
    edit->setColour(value);
    invalidate();
}

void Tslider::layout() {
    try {
        // fstrip is the width taken from the bar at the right, so getBarRight, and with it
        // painting and hit testing, follows from this line.
        fstrip = withEdit ? os->gp(50) : 0;
        edit->setVisible(withEdit);
        const int g4 = os->gp(4 * magnify), g12 = os->gp(12 * magnify);
        edit->setBounds(width() - fstrip + g4, (height() - os->gp(20)) / 2, fstrip - g12, os->gp(20));
        invalidate();
    } catch (const std::exception&) {
        // the slider keeps its old layout
    }
}

void Tslider::Resize() {
    TownedControl::Resize();
    layout();
}

void Tslider::WndProc(plat::Message& message) {
    if (message.msg != rescaleMessage) return TownedControl::WndProc(message);
    layout();
    useInterfaceFont(*edit, os->fontsize());
}

std::string Tslider::formatted(double value) const {
    if (format == 2) return os->DoubleToString(value, decplaces) + "%";
    return os->DoubleToStr(value, decplaces);
}

// Shows the text in the edit without running the typing rule.
void Tslider::showInEdit(const std::string& text) {
    // settext could otherwise reach typed through onChange and treat the slider's own text as user
    // input. The handler is set to nullptr explicitly because a move alone does not promise to
    // leave it empty.
    TNotifyEvent kept = std::move(edit->onChange);
    edit->onChange = nullptr;
    edit->settext(text);
    markValid(true);
    edit->onChange = std::move(kept);
}

// The edit's invalid look, or its own colour again.
void Tslider::markValid(bool value) {
    if (edit->valid() == value) return;
    edit->setvalid(value);
    if (value) edit->setColour(fcolour);
}

void Tslider::setpos(double value) {
    // NaN is handled first because clamp would pass it through. The upper bound is never below
    // min, as clamp requires, so a reversed range yields min.
    fposition = std::isnan(value) ? min : std::clamp(value, min, std::max(min, max));
    if (withEdit) showInEdit(formatted(fposition));
    invalidate();
}

double Tslider::valueAt(int x) const {
    const int right = getBarRight();
    // On a bar of 200 pixels with the range 0 to 100, x = 50 gives 25. The last pixel, 199, gives
    // 99.5, so max itself is reached by the snap in MouseUp.
    return right > 0 ? min + (max - min) * x / right : min;
}

// While the pointer is confined, positions beyond the bar count as its edge.
int Tslider::confinedX(int x) const { return confined ? std::clamp(x, 0, std::max(0, getBarRight() - 1)) : x; }

void Tslider::pointSpin(int y) {
    // One unit of the last decimal shown: 1 for decplaces 0, 0.1 for decplaces 1.
    const double step = std::pow(10.0, -decplaces);
    const double share = height() > 0 ? static_cast<double>(y) / height() : 0;
    // The zones are shares of the height. At 14 pixels, y = 2 is Max (0.14), y = 3 is Up (0.21), y
    // = 7 is Down (0.5) and y = 12 is Min (0.86).
    const TspinZone zone = share < 0.2   ? TspinZone{"Max", max}
                           : share < 0.5 ? TspinZone{"Up", fposition + step}
                           : share <= 0.8 ? TspinZone{"Down", fposition - step}
                                          : TspinZone{"Min", min};
    // Clamped before the hint is built, so that the hint names the value MouseDown will really
    // set.
    spinValue = std::clamp(zone.value, min, std::max(min, max));
    const double range = max - min;
    // The hint's decimals depend on the range, not on decplaces: none for 0 to 100, one for 0 to
    // 10, two for 0 to 1.
    std::string text = os->DoubleToString(spinValue, range >= 20 ? 0 : range >= 5 ? 1 : 2);
    if (!units.empty())
        text += " " + units;
    else if (format == 2)
        text += "%";
    setHint(os->wd("general", zone.term) + ": " + text);
}

void Tslider::MouseMove(plat::ShiftState shift, int x, int y) {
    TownedControl::MouseMove(shift, x, y);
    fdragging = false;
    x = confinedX(x);
    if (x >= 0 && x < getBarRight()) {
        // While the edit has the focus, moves over the bar must not overwrite what the user is
        // typing.
        if (edit->focused()) return;
        const double v = valueAt(x);
        if (withEdit) showInEdit(formatted(v));
        // Without the left button this is a hover: the edit previews the value and fposition
        // stays.
        if (!leftHeld && !(shift & plat::ssLeft)) return;
        fdragging = true;
        pending = v;
        setpos(pending);
        if (onChange) onChange(this);
    } else if (withEdit && x > width() - spinStripWidth) {
        // Replaces a preview left over from hovering on the bar, since the spin steps start from
        // fposition.
        showInEdit(formatted(fposition));
        pointSpin(y);
    }
}

void Tslider::MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TownedControl::MouseDown(button, shift, x, y);
    leftHeld = button == plat::MouseButton::Left;
    if (x >= 0 && x < getBarRight()) {
        // A press on the bar stores the value without firing onChange; that follows with a drag
        // move or the release.
        setpos(valueAt(x));
        const plat::Point topLeft = clientToScreen({0, 3});
        plat::clipCursor({topLeft.x, topLeft.y, topLeft.x + getBarRight(), topLeft.y + height() - 6});
        confined = true;
    } else if (withEdit && x > width() - spinStripWidth) {
        pointSpin(y);
        setpos(spinValue);
        if (onChange) onChange(this);
    }
}

void Tslider::MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TownedControl::MouseUp(button, shift, x, y);
    // Has to come before confined is cleared, or a release beyond the bar would keep its raw x and
    // be dropped by the test below.
    x = confinedX(x);
    if (confined) plat::releaseCursor();
    confined = false;
    leftHeld = false;
    fdragging = false;
    // A press on the spin strip has already fired onChange, so its release ends here.
    if (x >= getBarRight()) return;
    double v = valueAt(x);
    // With the range 0 to 100 and tolerance 3, a release at 97 or more gives 100 and one at 3 or
    // less gives 0.
    if (v >= min + (max - min) * (100 - tolerance) / 100) v = max;
    if (v <= min + (max - min) * tolerance / 100) v = min;
    setpos(v);
    if (onChange) onChange(this);
}

void Tslider::MouseLeave() {
    TownedControl::MouseLeave();
    if (withEdit) showInEdit(formatted(fposition));
}

// The edit's text as the user types it: a number (with or without one trailing "%" in the
// percent format) moves the slider; the edit is rewritten only when the value was clamped.
void Tslider::typed() {
    std::string text = edit->gettext();
    if (format == 2 && !text.empty() && text.back() == '%') text.pop_back();
    double value = 0;
    // Half-typed or wrong text changes the edit's look and leaves the slider's value alone.
    if (!os->StrToDouble(text, value) || std::isnan(value)) {
        markValid(false);
        return;
    }
    markValid(true);
    pending = value;
    // Text that arrives while the edit lacks the focus does not move the slider or fire onChange.
    if (edit->focused()) {
        const double clamped = std::clamp(value, min, std::max(min, max));
        if (clamped != value) {
            setpos(value);
        } else {
            // Stored directly, because setpos would reformat the text in the middle of typing.
            fposition = value;
        }
        if (onChange) onChange(this);
    }
    invalidate();
}

void Tslider::Paint(plat::Canvas& canvas) {
    try {
        const int right = getBarRight(), h = height();
        const TColor text = enabled() ? kBlack : kSilver;
        canvas.setFontName("Arial");
        canvas.setFontSize(os->ArialFontSize(6 * magnify));
        canvas.setBrushColour(fcolour);
        const int saved = canvas.saveState();
        // The background is filled around the bar and the edit, not beneath them. The clip must be
        // restored before paintBar, which draws inside the excluded area.
        canvas.excludeClipRect({0, 3, right, h - 3});
        if (withEdit) canvas.excludeClipRect(edit->boundsRect());
        canvas.fillRect(clientRect());
        canvas.restoreState(saved);
        canvas.setFontColour(text);
        edit->setFontColour(text);
        if (withEdit) {
            canvas.setOpaqueText(false);
            canvas.setTextAlign(plat::taCenter);
            const int x = width() - os->gp(3);
            canvas.setFontColour(fposition == max ? kSilver : text);
            canvas.textOut(x, 0, "\u25B2");
            canvas.setFontColour(fposition == min ? kSilver : text);
            canvas.textOut(x, h - os->gp(8 * magnify), "\u25BC");
            canvas.setTextAlign(plat::taLeft);
        }
        const double span = max - min;
        // Clamped again because min and max are public and may have changed since setpos; an empty
        // range draws an empty bar.
        const double share = span > 0 ? (std::clamp(fposition, min, max) - min) / span : 0;
        paintBar(canvas, roundEven(share * (right - 2)));
    } catch (const std::exception&) {
        // a slider that cannot be drawn shows what it showed
    }
}

void Tslider::paintBar(plat::Canvas& canvas, int x) {
    const int right = getBarRight(), h = height();
    const bool on = enabled();
    canvas.setPen(plat::solidPen(kBlack));
    canvas.setBrushColour(on ? kWhite : kPaleGrey);
    canvas.rectangle({0, 3, right, h - 3});
    // Equal gradient colours, as by default, select the plain filled bar; different ones select
    // the gradient with the thumb line.
    if (bargrad1 == bargrad2) {
        canvas.setBrushColour(on ? barcolour : kSilver);
        canvas.fillRect({1, 4, x + 1, h - 4});
        return;
    }
    gradient->gradBoxH(canvas, {1, 4, right - 1, h - 4}, bargrad1, bargrad2);
    if (barIntensity < 100)
        gradient->gradBoxH(canvas, {1, (h - 8) / 2 + 4, right - 1, h - 4}, Tos::FadeColour(kWhite, bargrad1, barIntensity),
                           Tos::FadeColour(kWhite, bargrad2, barIntensity));
    for (const auto& [dx, colour] : {std::pair{0, kWhite}, std::pair{-1, kBlack}, std::pair{1, kBlack}}) {
        canvas.setBrushColour(colour);
        canvas.fillRect({x + dx, 4, x + dx + 1, h - 4});
    }
}
