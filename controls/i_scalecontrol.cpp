/*
 * Draws a scale bar into a bitmap that Paint copies to the screen, and lets the user change the
 * scale by dragging a handle or typing a number. The flags active, disable and dragging choose
 * between the resting bar, the slider and the typing state, and the mouse handlers move between
 * them. drawBar stores the bar's ends in x1 and x2, which the slider, the hit tests and the
 * coordinate readout then rely on, so a drawing must come before them. Accepted changes go through
 * setscale before onScale is called, while onZoom reports the steps of a drag still under way.
 */
#include "controls/i_scalecontrol.h"

#include <algorithm>

#include "controls/i_scalestep.h"
#include "controls/i_textedit.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_view.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

constexpr TColor kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000, kNavy = 0x800000, kSilver = 0xC0C0C0;
constexpr int kHandle = 4;

int textHeight(const plat::Canvas& c) {
    const plat::TextMetrics m = c.textMetrics();
    return m.ascent + m.descent;
}

// The text centred on cx, and vertically between top and bottom.
void centredText(plat::Canvas& c, int cx, int top, int bottom, const std::string& text) {
    c.textOut(cx - c.textWidth(text) / 2, top + (bottom - top - textHeight(c)) / 2, text);
}

void useFont(plat::Canvas& c, int size, TColor colour) {
    c.setFontName(os->fontname());
    c.setFontSize(os->fontsize(size));
    c.setFontColour(colour);
}

}  // namespace

TScaleControl::TScaleControl(plat::Control* aowner) : TqvControl(aowner), bm(std::make_unique<plat::Bitmap>()) {
    bm->setPixelFormat(plat::PixelFormat::pf32bit);
    edit = new Tedit(this);
    edit->setVisible(false);
    edit->onReturn = [this](TObject*) { finishTyping(); };
    decplaces = units->appropriateDecPlaces(fscale);
}

TScaleControl::~TScaleControl() = default;

// During a drag this only takes the new figures and redraws, so a call made from an onZoom handler
// does not end the drag. Otherwise it gives up the mouse capture and returns to the resting bar
// through leave().
void TScaleControl::setscale(double value) {
    fscale = value;
    decplaces = units->appropriateDecPlaces(value);
    if (dragging) return redraw();
    setMouseCapture(false);
    leave();
}

void TScaleControl::Resize() {
    bm->setSize(width(), height());
    redraw();
}

void TScaleControl::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    bm->draw(canvas, 0, 0);
}

void TScaleControl::redraw() {
    // While the edit is open the bitmap holds the label painted by startTyping, which a redraw
    // would wipe out.
    if (bm->width() == 0 || edit->visible()) return;
    plat::Canvas c(*bm);
    if (active && !disable)
        drawSlider(c);
    else
        drawRest(c);
    invalidate();
}

// Clears the bitmap and draws the bar with its ticks and end labels. Ends with x2 below x1 mean
// there is no bar to draw: the two figures are written as plain text instead, and drawRest tests
// the same condition to leave out its caption.
void TScaleControl::drawBar(plat::Canvas& c, int H) {
    c.setBrushColour(brushcolour);
    c.fillRect({0, 0, bm->width(), H});
    const int W = bm->width();
    if (zoomFactor < 0) zoomFactor = 1;
    const TscaleBar bar = scaleBarLayout(fscale, zoomFactor, W, view != nullptr, os->getppmm());
    x1 = bar.x1;
    x2 = bar.x2;
    if (x2 < x1) {
        useFont(c, 7, pencolour);
        c.textOut(4, 2, os->DoubleToString(fscale, 3) + "  " + os->DoubleToString(zoomFactor, 3));
        return;
    }
    useFont(c, 6, pencolour);
    c.setPenColour(pencolour);
    c.setPenWidth(1);
    // With H = 20 the end strokes run from 10 down to 16, and the inner ticks from 16 up to 13,
    // half their height.
    const int half = roundEven(0.5 * H), low = roundEven(0.8 * H);
    c.polyline({{x1, half}, {x1, low}, {x2, low}, {x2, half}});
    for (int i = 1; i < bar.subdivisions; ++i) {
        // Each tick is computed from x1 rather than from the tick before, so rounding does not add
        // up: ends 20 and 120 with 5 subdivisions give 40, 60, 80 and 100.
        const int tx = roundEven(static_cast<double>(i) * (x2 - x1) / bar.subdivisions + x1);
        c.polyline({{tx, low}, {tx, (low + half) / 2}});
    }
    centredText(c, x1, 0, half, "0");
    centredText(c, x2, 0, half, isLatLong ? units->anglestr(bar.step, true) : units->LengthStrLeast(bar.step, true));
}

void TScaleControl::drawRest(plat::Canvas& c) {
    const int H = bm->height();
    drawBar(c, H);
    if (x2 < x1) return;
    useFont(c, 6, pencolour);
    centredText(c, (x1 + x2) / 2, 0, roundEven(0.8 * H), scaleCaption(fscale, zoomFactor, isLatLong));
    x = (x1 + x2) / 2;
}

void TScaleControl::drawSlider(plat::Canvas& c) {
    const int H = bm->height();
    drawBar(c, H);
    const int top = roundEven(0.7 * H), bottom = roundEven(0.8 * H);
    c.setBrushColour(brushcolour);
    c.setPenColour(pencolour);
    c.rectangle({x1, top, x2, bottom});
    // Kept for the hit tests in MouseMove and MouseDown. With H = 20 the track spans 14 to 16 and
    // the handle 10 to 20, reaching 4 pixels either side of x.
    box = {x - kHandle, top - kHandle, x + kHandle, bottom + kHandle};
    c.setBrushColour(kRed);
    c.setPenColour(kRed);
    c.rectangle(box);
    useFont(c, 7, kBlue);
    const std::string text = sliderScaleText(dragScale, isLatLong);
    const int tx = x + 6;
    c.textOut(tx, (roundEven(0.8 * H) - textHeight(c)) / 2, text);
    if (!isLatLong) {
        // The box starts after the "1:" so that the edit opened over it covers just the number,
        // with some width to spare for longer input.
        const int left = tx + c.textWidth("1:");
        editBox = {left, 0, left + c.textWidth(text) + os->gp(20), top};
    }
}

// The handle starts at the middle of the bar, which stands for the current scale, so x1 and x2
// must come from an earlier drawBar.
void TScaleControl::enter() {
    active = true;
    disable = false;
    dragScale = fscale;
    x = (x1 + x2) / 2;
    redraw();
}

void TScaleControl::leave() {
    // Cleared before redraw(), which picks the resting bar or the slider from these flags.
    active = disable = dragging = false;
    redraw();
    setCursor(plat::Cursor::Default);
}

void TScaleControl::MouseMove(plat::ShiftState shift, int px, int py) {
    TqvControl::MouseMove(shift, px, py);
    if (edit->visible()) return;
    // Handled before the bounds test, so a drag goes on when the pointer leaves the control, with
    // the handle held at the bar's ends.
    if (dragging) {
        x = std::clamp(px, x1, x2);
        dragScale = draggedScale(fscale, x, x1, x2);
        redraw();
        // Several pointer positions can give the same scale, as they do beyond an end of the bar,
        // and onZoom is called only when it changes.
        if (dragScale != lastDragScale) {
            lastDragScale = dragScale;
            if (onZoom) onZoom(this);
        }
        return;
    }
    if (!Tos::PtInRect(clientRect(), px, py)) {
        if (active || disable) leave();
        return;
    }
    if (!active) enter();
    const bool overNumber = !isLatLong && Tos::PtInRect(editBox, px, py);
    setCursor(Tos::PtInRect(box, px, py) || overNumber ? plat::Cursor::HandPoint : plat::Cursor::Default);
}

void TScaleControl::MouseLeave() {
    TqvControl::MouseLeave();
    // A drag and an open edit outlast the pointer's leaving; they end in MouseUp and finishTyping.
    if (!dragging && !edit->visible() && (active || disable)) leave();
}

void TScaleControl::MouseDown(plat::MouseButton button, plat::ShiftState shift, int px, int py) {
    TqvControl::MouseDown(button, shift, px, py);
    // A press while the edit is open only completes the typing; it does not also start a drag.
    if (edit->visible()) {
        finishTyping();
        return;
    }
    if (active && Tos::PtInRect(box, px, py)) {
        dragging = true;
        // Both start at the current scale, so a press released without movement calls neither
        // onZoom nor onScale.
        dragScale = lastDragScale = fscale;
    } else if (active && !isLatLong && Tos::PtInRect(editBox, px, py)) {
        startTyping();
    }
}

void TScaleControl::MouseUp(plat::MouseButton button, plat::ShiftState shift, int px, int py) {
    TqvControl::MouseUp(button, shift, px, py);
    if (dragging) {
        // Must be cleared before setscale, which would otherwise take its drag path and leave the
        // slider showing.
        dragging = false;
        if (dragScale != fscale) {
            setscale(dragScale);
            if (!disable) x = (x1 + x2) / 2;
            // The pointer follows the handle back to the middle of the bar, so the next drag
            // starts from the new scale's own position.
            plat::Application::setCursorPos(clientToScreen({x, py}));
            if (onScale) onScale(this);
        }
    }
    if (returnForm) returnForm->setFocus();
}

// Opens the edit over the number and paints the label straight into the bitmap, because redraw()
// does nothing once the edit is visible. The label ends 2 pixels left of the edit.
void TScaleControl::startTyping() {
    const int H = bm->height();
    edit->setBounds(editBox.left, 0, editBox.width(), H);
    edit->settext(units->commaize(os->DoubleToStr(fscale, decplaces)));
    edit->setVisible(true);
    edit->selectAll();
    edit->setFocus();
    disable = true;
    active = false;
    plat::Canvas c(*bm);
    c.setBrushColour(kWhite);
    c.fillRect({0, 0, bm->width(), H});
    useFont(c, 7, 0);
    const std::string label = os->wd("units", "Scale") + " 1:";
    c.textOut(editBox.left - c.textWidth(label) - 2, (H - textHeight(c)) / 2, label);
    invalidate();
}

// Hides the edit first, since redraw() depends on it. Text that gives no scale leaves the old one
// in place and returns false. An accepted scale is reported with a null sender, whereas a drag
// passes the control itself.
bool TScaleControl::finishTyping() {
    edit->setVisible(false);
    disable = false;
    const std::optional<double> typed = typedScale(edit->text(), fscale);
    if (!typed) {
        redraw();
        return false;
    }
    setscale(*typed);
    dragScale = *typed;
    if (onScale) onScale(nullptr);
    return true;
}

// Right edge of the strip used for coordinates: the whole width on a narrow control, otherwise 20
// pixels short of the bar, so x1 = 180 gives 160.
int TScaleControl::readoutRight() const { return bm->width() < os->gp(200) ? bm->width() : x1 - 20; }

// Needs a view; doCursorChanged returns before calling it when there is none.
std::string TScaleControl::coordinateText() {
    if (isLatLong) {
        const TunitsGuard kept(*units);
        units->latlongDecPlaces = units->latlongUnits == 200 ? 5 : units->latlongUnits == 201 ? 3 : 1;
        return units->NorthSouthStr(view->worldy) + ", " + units->EastWestStr(view->worldx);
    }
    std::string text;
    {
        const TunitsGuard kept(*units, units->appropriateDecPlaces(view->scale()));
        if (units->LinearUnits >= 1 && units->LinearUnits <= 7) units->LinearUnits = 2;
        text = units->CoordStr(view->worldx, view->worldy, true);
    }
    // Emptied before the handler is called, so a second line left from an earlier cursor position
    // is not shown again. A pendingstring, by contrast, is used once and then cleared.
    pendingString2.clear();
    if (onLatLong) onLatLong(view);
    if (!pendingstring.empty()) {
        text += "   " + pendingstring;
        pendingstring.clear();
    }
    return text;
}

// Repaints only the readout strip of the bitmap and leaves the rest as last drawn. Without a view
// the strip stays blank.
void TScaleControl::doCursorChanged(TObject*) {
    if (edit->visible() || bm->width() == 0) return;
    plat::Canvas c(*bm);
    const int right = readoutRight(), H = bm->height();
    c.setBrushColour(kWhite);
    c.fillRect({0, 0, right, H});
    invalidate();
    if (!view) return;
    const std::string text = coordinateText();
    useFont(c, 7, kNavy);
    // The middle of the strip: x1 = 180 gives 80, half of 160.
    const int cx = bm->width() < os->gp(200) ? right / 2 : x1 / 2 - 10;
    if (pendingString2.empty()) return centredText(c, cx, os->gp(4), H, text);
    const plat::TextMetrics m = c.textMetrics();
    // With a second string the text moves up to the top edge, and the second line is placed by its
    // ascent so that its baseline sits just above the bottom.
    c.textOut(cx - c.textWidth(text) / 2, os->gp(3) - m.internalLeading, text);
    c.setFontColour(kSilver);
    c.textOut(cx - c.textWidth(pendingString2) / 2, H - os->gp(2) - m.ascent, pendingString2);
}

// Blanks the same strip that doCursorChanged fills, so the last coordinates do not linger.
void TScaleControl::doLeave(TObject*) {
    if (bm->width() == 0) return;
    plat::Canvas c(*bm);
    c.setBrushColour(kWhite);
    c.fillRect({0, 0, readoutRight(), bm->height()});
    invalidate();
}
