/*
 * Draws the whole control into a bitmap whenever the value, size or enabled state is set, and
 * Paint merely copies that bitmap. draw also computes the track, arrow and thumb rectangles that
 * the mouse handlers test, so hit testing relies on an earlier draw. A press on the track starts a
 * drag that lasts until the release, while the arrows act on the release itself. Code that changes
 * a public field such as min, max or units must call setPos to make it visible.
 */
#include "controls/i_sliderlite.h"

#include <algorithm>
#include <cmath>

#include "controls/i_Edit.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/pointer.h"

namespace {

constexpr TColor kBlack = 0, kGrey = 0x808080, kWhite = 0xFFFFFF, kSilver = 0xC0C0C0;
constexpr TColor kLightBlue = 15386796, kOffWhite = 0xFAFAFA, kGrey220 = 0xDCDCDC;

// The outline of the rectangle in the pen, inside it.
void frame(plat::Canvas& canvas, const plat::Rect& r) {
    canvas.polyline({{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}, {r.left, r.top}});
}

}  // namespace

TsliderLite::TsliderLite(plat::Control* aowner)
    : TqvControl(aowner), backColour(dlgColour), bm(std::make_unique<plat::Bitmap>()) {}

TsliderLite::~TsliderLite() = default;

int TsliderLite::getPosi() const { return roundEven(fposition); }

void TsliderLite::setEnable(bool value) {
    if (value == fenabled) return;
    fenabled = value;
    setEnabled(value);
    // Stores the same value again to redraw the bitmap in the colours of the new state.
    setPos(fposition);
}

int TsliderLite::getX(double value) const {
    const double span = max - min;
    const double share = span > 0 ? (std::clamp(value, min, max) - min) / span : 0;
    // Gives the thumb's left side, leaving room for the thumb at the far end: in a track 108
    // pixels wide, min gives 8, the middle 58 and max 108.
    return roundEven((box.width() - thumbWidth) * share + thumbWidth);
}

void TsliderLite::setPos(double value) {
    value = std::clamp(value, min, std::max(min, max));
    // With step 5, 12 becomes 2.4 steps, rounds to 2 and is stored as 10. A step of 0 or less
    // turns rounding off.
    fposition = step > 0 ? roundEven(value / step) * step : value;
    // Before the first sizing there is nothing to draw on, so the value is just kept; Resize draws
    // it later.
    if (bm->width() < 1 || bm->height() < 1) return;
    plat::Canvas canvas(*bm);
    draw(canvas);
    invalidate();
}

void TsliderLite::draw(plat::Canvas& canvas) {
    canvas.setFontName(os->fontname());
    canvas.setFontSize(os->fontsize());
    // Room is reserved for the wider of the two limits rather than the current value, so the track
    // keeps its length while the value changes.
    const int w = std::max(canvas.textWidth(os->DoubleToStr(min, decplaces)), canvas.textWidth(os->DoubleToStr(max, decplaces))) +
                  2 + (units.empty() ? 0 : canvas.textWidth(units));
    const int t = thumbWidth, W = bm->width(), H = bm->height();
    canvas.setBrushColour(backColour);
    canvas.fillRect({0, 0, W, H});
    downBox = {0, 1, t + 1, H - 1};
    upBox = {W - w - t - 2, 1, W - w, H - 1};
    box = {t, 1, W - w - t, H - 1};
    const TColor ink = fenabled ? kBlack : kGrey;
    canvas.setFontColour(ink);
    canvas.setOpaqueText(false);
    const plat::TextMetrics m = canvas.textMetrics();
    canvas.textOut(upBox.right + 1, (H - m.ascent - m.descent) / 2, os->DoubleToStr(fposition, decplaces) + units);
    canvas.setPen(plat::solidPen(kGrey));
    canvas.setBrushColour(fenabled ? kWhite : kOffWhite);
    canvas.rectangle(box);
    canvas.setPen(plat::solidPen(kBlack));
    frame(canvas, upBox);
    frame(canvas, downBox);
    drawArrows(canvas, fenabled ? kLightBlue : kSilver);
    // getX reads box, so this must follow the layout above.
    const int k = getX(fposition);
    canvas.setPen(plat::solidPen(ink));
    if (k > t + 1) {
        canvas.setBrushColour(fenabled ? Tos::FadeColour(kLightBlue, kWhite, 70) : kGrey220);
        canvas.fillRect({t + 1, 2, k, H - 2});
        frame(canvas, {box.left, box.top, k, box.bottom});
    }
    thumb = {k - 1, 0, k + t, H};
    canvas.setBrushColour(fenabled ? kLightBlue : kSilver);
    canvas.rectangle(thumb);
}

void TsliderLite::drawArrows(plat::Canvas& canvas, TColor fill) {
    const int c = upBox.width() - 6, m = (upBox.top + upBox.bottom) / 2;
    canvas.setPen(plat::solidPen(fill));
    canvas.setBrushColour(fill);
    const int up = upBox.right - 3, down = downBox.left + 1;
    canvas.polygon({{up, m}, {up - c, m - c}, {up - c, m + c}});
    canvas.polygon({{down, m}, {down + c, m - c}, {down + c, m + c}});
}

double TsliderLite::valueAt(int x) const {
    const int span = box.width() - thumbWidth;
    // Undoes getX with half a thumb added, so the pointer holds the thumb by its middle: in a
    // track 108 pixels wide, x = 62 gives (62 - 12) / 100, the middle of the range. Results
    // outside the range are left to setPos to clamp.
    return span > 0 ? min + (x - 1.5 * thumbWidth) / span * (max - min) : min;
}

void TsliderLite::MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TqvControl::MouseDown(button, shift, x, y);
    // The arrow boxes overlap the track by a pixel or two; a press on those shared pixels counts
    // as the track and starts a drag.
    if (!Tos::PtInRect(box, x, y)) return;
    setPos(valueAt(x));
    dragging = true;
    const plat::Point topLeft = clientToScreen({box.left, box.top});
    plat::clipCursor({topLeft.x, topLeft.y, topLeft.x + box.width(), topLeft.y + box.height()});
}

void TsliderLite::MouseMove(plat::ShiftState shift, int x, int y) {
    TqvControl::MouseMove(shift, x, y);
    if (dragging) {
        // Clamped to the track, so a position reported outside it still counts as its nearest
        // edge.
        setPos(valueAt(std::clamp(x, box.left, box.right - 1)));
        if (onTrack) onTrack(this);
        return;
    }
    const bool overBox = Tos::PtInRect(upBox, x, y) || Tos::PtInRect(downBox, x, y) || Tos::PtInRect(box, x, y);
    setCursor(overBox ? plat::Cursor::HandPoint : plat::Cursor::Default);
}

void TsliderLite::MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TqvControl::MouseUp(button, shift, x, y);
    if (dragging) {
        setPos(valueAt(std::clamp(x, box.left, box.right - 1)));
        plat::releaseCursor();
        // Cleared before onChange fires below, so the handler finds the drag finished.
        dragging = false;
    } else if (Tos::PtInRect(downBox, x, y)) {
        setPos(fposition - step);
    } else if (Tos::PtInRect(upBox, x, y)) {
        setPos(fposition + step);
    } else {
        // A release elsewhere changes nothing and must not reach onChange.
        return;
    }
    if (onChange) onChange(this);
}

void TsliderLite::Resize() {
    TqvControl::Resize();
    // The bitmap gets its new size first, because draw lays everything out from the bitmap's width
    // and height.
    bm->setSize(width(), height());
    setPos(fposition);
}

void TsliderLite::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    canvas.copyRect(clientRect(), *bm, {0, 0, bm->width(), bm->height()}, plat::Canvas::srcCopy);
}
