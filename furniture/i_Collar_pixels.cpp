/*
 * Gives the collar's drawing code its pixel arithmetic and simple painting: bounded rounding, pens
 * of at least one pixel, rings filled or tinted as strips, dashes along rows and columns, and
 * crossings of a segment with a row or column. World points go through worldPixel first, which
 * refuses those too far off, and only then through toPoint, which rounds. The functions keep no
 * state between calls, but the painting ones leave their pen or brush set on the canvas.
 */
#include "furniture/i_Collar_pixels.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_blend.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_view.h"
#include "platform/canvas.h"
#include "style/i_style_stroke.h"

namespace collarPixels {

namespace {

// The four strips of the ring, left out where they have no area. An inner box reaching
// beyond the outer one is cut to it; one left without area takes nothing out of the ring.
template <typename Paint>
void ring(const plat::Rect& outer, plat::Rect inner, Paint paint) {
    // std::clamp needs its bounds in order, so outer must not be inverted.
    inner.left = std::clamp(inner.left, outer.left, outer.right);
    inner.right = std::clamp(inner.right, outer.left, outer.right);
    inner.top = std::clamp(inner.top, outer.top, outer.bottom);
    inner.bottom = std::clamp(inner.bottom, outer.top, outer.bottom);
    if (!hasArea(inner)) {
        if (hasArea(outer)) paint(outer);
        return;
    }
    // The top and bottom strips take the full width and the side strips only the inner height, so
    // no pixel is painted twice; in tintRing an overlap would be blended twice. An outer box of
    // 100 x 80 round an inner one of 80 x 60 gives 1000 + 1000 + 600 + 600 = 3200 pixels.
    const plat::Rect strips[] = {{outer.left, outer.top, outer.right, inner.top},
                                 {outer.left, inner.bottom, outer.right, outer.bottom},
                                 {outer.left, inner.top, inner.left, inner.bottom},
                                 {inner.right, inner.top, outer.right, inner.bottom}};
    for (const plat::Rect& strip : strips)
        if (hasArea(strip)) paint(strip);
}

// A NaN coordinate fails the comparison and so counts as far away.
bool near(const plat::PointF& p) { return std::fabs(p.x) <= farPixels && std::fabs(p.y) <= farPixels; }

}  // namespace

int toPixels(double value) {
    // Clamping would let a NaN through to the conversion; infinities are cut to the limit below.
    if (std::isnan(value)) return 0;
    return roundEven(std::clamp(value, -maxPixels, maxPixels));
}

plat::Point toPoint(const plat::PointF& p) { return {toPixels(p.x), toPixels(p.y)}; }

// Nothing stops the sides from passing each other: a box 10 wide shrunk by 6 runs from 6 to 4, so
// callers have to test the result for area.
plat::Rect shrink(const plat::Rect& r, int by) { return {r.left + by, r.top + by, r.right - by, r.bottom - by}; }

plat::Rect grow(const plat::Rect& r, int by) { return shrink(r, -by); }

plat::Pen solidPenOf(TColor colour, int width) {
    plat::Pen pen = plat::solidPen(colour);
    pen.width = std::clamp(width, 1, maxPenPixels);
    pen.cosmetic = pen.width == 1;
    return pen;
}

void fillRing(plat::Canvas& canvas, const plat::Rect& outer, const plat::Rect& inner, TColor colour) {
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(colour);
    ring(outer, inner, [&](const plat::Rect& strip) { canvas.fillRect(strip); });
}

void tintRing(Tblend& blend, plat::Canvas& canvas, const plat::Rect& outer, const plat::Rect& inner, TColor colour,
              int percent) {
    if (percent <= 0) return;
    ring(outer, inner, [&](const plat::Rect& strip) { blend.Tint(canvas, strip, colour, percent); });
}

void axisDashes(plat::Canvas& canvas, const std::vector<plat::Rect>& lines, TColor colour, int width, int dash,
                int gap) {
    width = std::clamp(width, 1, maxPenPixels);
    dash = std::max(1, dash);
    // The sum and the position are long long so that stepping past the end of a line near the int
    // limit does not overflow.
    const long long period = dash + std::max(1, gap);
    std::vector<plat::Point> ends;
    for (const plat::Rect& line : lines) {
        const bool alongRow = line.top == line.bottom;
        const int from = alongRow ? std::min(line.left, line.right) : std::min(line.top, line.bottom);
        const int to = alongRow ? std::max(line.left, line.right) : std::max(line.top, line.bottom);
        // Dashes start at the smaller coordinate whichever way the line was given, and the last is
        // cut at the end: dash 4 and gap 2 over 0 to 15 give 0-4, 6-10 and 12-15.
        for (long long at = from; at < to; at += period) {
            const int a = static_cast<int>(at), b = static_cast<int>(std::min<long long>(at + dash, to));
            if (alongRow)
                ends.insert(ends.end(), {{a, line.top}, {b, line.top}});
            else
                ends.insert(ends.end(), {{line.left, a}, {line.left, b}});
        }
    }
    // The scan converter sets the dashes straight into the pixels where the canvas lends
    // them; elsewhere each dash is filled as its rectangle.
    canvas.setPen(plat::flatRoundPen(colour, width));
    if (TlineStroker().lines(canvas, ends)) return;
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(colour);
    // The rectangle is centred on the line as far as whole pixels allow: width 3 at row 10 covers
    // rows 9 to 11, width 2 covers rows 9 and 10.
    const int side = width / 2;
    for (std::size_t k = 0; k + 1 < ends.size(); k += 2) {
        const plat::Point a = ends[k], b = ends[k + 1];
        canvas.fillRect(a.y == b.y ? plat::Rect{a.x, a.y - side, b.x, a.y - side + width}
                                   : plat::Rect{a.x - side, a.y, a.x - side + width, b.y});
    }
}

bool worldPixel(const Tview& vw, double x, double y, plat::PointF& p) {
    // p is filled even when the result is false.
    vw.screenXYd(x, y, p.x, p.y);
    return near(p);
}

bool worldPixels(const Tview& vw, double xa, double ya, double xb, double yb, plat::PointF& a, plat::PointF& b) {
    return worldPixel(vw, xa, ya, a) && worldPixel(vw, xb, yb, b);
}

bool crossesRow(const plat::PointF& a, const plat::PointF& b, double row, double& x) {
    // A piece that only touches the row counts as crossing it, while one lying along it does not,
    // which also avoids a zero divisor. From (0, 10) to (20, 30) with row 15 the product is -5 *
    // 15, and x is 0 + 5 * 20 / 20 = 5.
    if (a.y == b.y || (a.y - row) * (b.y - row) > 0) return false;
    x = a.x + (row - a.y) * (b.x - a.x) / (b.y - a.y);
    return true;
}

bool crossesColumn(const plat::PointF& a, const plat::PointF& b, double column, double& y) {
    // Exchanging x and y turns the column into a row, so the same rules hold.
    return crossesRow({a.y, a.x}, {b.y, b.x}, column, y);
}

}  // namespace collarPixels
