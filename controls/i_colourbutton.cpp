/*
 * Adds a colour and tint to the push button and shows them as a disc at its right end. The setters
 * store the pair and repaint, while a click runs the modal chooser and stores its answer through
 * the same setter. Only a confirmed choice fires onSelect; setting the colour in code does not.
 */
#include "controls/i_colourbutton.h"

#include <exception>

#include "controls/i_Edit.h"
#include "controls/i_colourpick.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"
#include "style/i_style_colour.h"

namespace {

constexpr TColor kWhite = 0xFFFFFF, kBlack = 0, kSilver = 0xC0C0C0, kGrey = 0x808080;

}  // namespace

TcolourButton::TcolourButton(plat::Control* owner) : TQVbutton(owner), fcol(std::make_unique<Tcolour>()) {
    option = 16;
    // Assigning another onClick would stop the button opening its chooser; onSelect is the hook
    // for owners.
    onClick = [this](TObject*) { choose(); };
}

TcolourButton::~TcolourButton() = default;

void TcolourButton::setcolour(TColor colour, int tint) {
    selectedColour = colour;
    selectedTint = tint;
    repaint();
}

TColor TcolourButton::colourI() const { return getColour().getcol(); }

void TcolourButton::setColourI(TColor value) { setcolour(value, 100); }

const Tcolour& TcolourButton::getColour() const {
    // The fields are public and may be written directly, so the object is refreshed on each call.
    // The returned reference changes with later calls.
    fcol->base = selectedColour;
    fcol->tint = selectedTint;
    return *fcol;
}

void TcolourButton::setColour(const Tcolour& value) { setcolour(value.base, value.tint); }

void TcolourButton::setstr(const std::string& value) {
    fstr = value;
    styleColours::colourFromName(value, selectedColour, selectedTint);
    repaint();
}

void TcolourButton::setVarious(bool value) {
    // Saved only on entering the look; otherwise a second call with true would save the caption
    // with its suffix and append another.
    if (!fvarious) fcaption = caption();
    fvarious = value;
    if (value) {
        setCaption(fcaption + " - " + os->wd("general", "Various"));
        fontcolour = variousMaroon;
    } else {
        setCaption(fcaption);
        fontcolour = kBlack;
    }
    repaint();
}

void TcolourButton::choose() {
    TcolourPick pick(this);
    pick.setintensity(selectedTint);
    pick.setcolour(selectedColour);
    pick.oldColour = selectedColour;
    pick.oldIntensity = selectedTint;
    pick.withNoColour = withNoColour;
    if (!pick.execute(*this)) return;
    if (pick.NoColour())
        setcolour(-1, 100);
    else
        setcolour(pick.colour(), pick.intensity());
    // This must be set separately, since setcolour leaves the text alone.
    fstr = pick.colourStr();
    if (onSelect) onSelect(this);
}

void TcolourButton::repaint() {
    try {
        redraw();
    } catch (const std::exception&) {
        // the button keeps its last face; the next paint draws it again
    }
}

void TcolourButton::Paint(plat::Canvas& canvas) {
    // The face covers the whole button, so the swatch has to be drawn after it.
    TQVbutton::Paint(canvas);
    drawSwatch(canvas);
}

void TcolourButton::drawSwatch(plat::Canvas& canvas) const {
    // The disc keeps 3 pixels from the top, bottom and right: width 100 and height 24 give centre
    // 88, 12 and radius 9.
    const int cy = height() / 2, r = cy - 3, cx = width() - cy;
    const plat::Rect disc{cx - r, cy - r, cx + r, cy + r};
    const bool on = enabled();
    canvas.setHatchBackground(kWhite);
    if (fvarious && on) {
        canvas.setBrushStyle(plat::BrushStyle::Cross);
        canvas.setBrushColour(varColour);
        canvas.setPen(plat::solidPen(kBlack));
    } else if (selectedColour != -1 && on) {
        canvas.setBrushStyle(plat::BrushStyle::Solid);
        canvas.setBrushColour(Tos::FadeColour(kWhite, selectedColour, selectedTint));
        canvas.setPen(plat::solidPen(kBlack));
    } else {
        // Reached with no colour chosen, and also whenever the button is disabled, whatever its
        // colour or look.
        canvas.setBrushStyle(plat::BrushStyle::Cross);
        canvas.setBrushColour(kSilver);
        canvas.setPen(plat::solidPen(kGrey));
    }
    canvas.ellipse(disc);
    canvas.setBrushStyle(plat::BrushStyle::Solid);
}
