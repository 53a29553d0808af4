/*
 * Settles how one symbol element is drawn: its rounded numbers, its colours, its pen and the call
 * that draws an ellipse. Pen widths pass through the same bounded rounding as other numbers. Apart
 * from os, the functions work on their arguments alone, so they need no order of calls.
 */
#include "raster/i_Render_symbol_util.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "platform/canvas.h"
#include "platform/pen.h"
#include "style/i_symbol.h"
#include "style/i_symbol_element.h"

namespace symbolRendering {

namespace {

constexpr double kFarthest = 16777216;  // 2^24
constexpr TColor kWhite = 0xFFFFFF, kBlack = 0;

TColor orColour(TColor fixed, TColor colour) { return fixed >= 0 ? fixed : colour; }

}  // namespace

int nearest(double v) {
    // std::clamp hands a NaN back unchanged, so it becomes 0 here, before the rounding to an
    // integer.
    if (std::isnan(v)) return 0;
    return roundEven(std::clamp(v, -kFarthest, kFarthest));
}

bool drawableSize(double size) { return size > 0 && size <= kMaxSize; }

void ellipse(plat::Canvas& canvas, const plat::Rect& box) {
    if (canvas.worldTransform() == plat::Transform{}) os->Ellipse(canvas, box.left, box.top, box.right, box.bottom);
    else canvas.ellipse(box);
}

TelementColours elementColours(const Telement& element, TColor colour, bool preview) {
    TColor drawing = colour;
    // A colour of 0 or more counts as set. With colour -1 and a parent colour of 255, an unset pen
    // becomes 255, while nested stays -1 unless symbolcolour is set.
    if (drawing < 0) drawing = element.parent && element.parent->colour >= 0 ? element.parent->colour : kBlack;
    TelementColours c{orColour(element.linecolour, drawing), orColour(element.fillcolour, drawing),
                      orColour(element.fontcolour, drawing), orColour(element.symbolcolour, colour)};
    if (preview) {
        c.pen = Tos::FadeColour(c.pen, kWhite, 80);
        c.brush = Tos::FadeColour(c.brush, kWhite, 80);
        c.text = Tos::FadeColour(c.text, kWhite, 80);
    }
    return c;
}

void setElementPen(plat::Canvas& canvas, double size, TColor colour) {
    // Size 0.5 rounds to 0 and gets the plain solid pen, 2.5 gets width 2. Infinity also ends at
    // the solid pen, NaN and negative sizes at the clear one.
    const int width = std::isfinite(size) ? nearest(size) : 0;
    if (width > 0) canvas.setPen(plat::roundPen(colour, width));
    else if (size > 0) canvas.setPen(plat::solidPen(colour));
    else canvas.setPen(plat::clearPen());
}

void copySymbol(const Tsymbol& from, Tsymbol& to) {
    to.assign(from);
    to.ssr = from.ssr;
    to.isPredefined = from.isPredefined;
    to.description = from.description;
    to.listHeight = from.listHeight;
    to.fontname = from.fontname;
    to.ch = from.ch;
    to.bm = from.bm;
    to.transparent = from.transparent;
    to.bold = from.bold;
    to.italic = from.italic;
}

}  // namespace symbolRendering
