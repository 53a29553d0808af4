#pragma once
// Pixel arithmetic of the collar's drawing (namespace collarPixels): rounding held to the
// range a page can use, rectangles grown and shrunk, rings filled or tinted, and world
// points turned into pixels, a point that does not convert or lands far off the page
// counting as missing.
#include <vector>

#include "foundation/i_base_types.h"
#include "platform/pen.h"
#include "platform/rect.h"

class Tblend;
class Tview;

namespace plat {
class Canvas;
}

namespace collarPixels {

// Pixels beyond this, either way, are held to it: no page is that large.
constexpr double maxPixels = 1 << 20;
// Pens are at most this wide.
constexpr int maxPenPixels = 5000;
// Points further off than this are missing.
constexpr double farPixels = 1e6;

// Halves to even, held within ±maxPixels; not a number gives 0.
int toPixels(double value);
plat::Point toPoint(const plat::PointF& p);
plat::Rect shrink(const plat::Rect& r, int by);
inline bool hasArea(const plat::Rect& r) { return r.right > r.left && r.bottom > r.top; }
plat::Rect grow(const plat::Rect& r, int by);
// A solid pen of the width (1 to maxPenPixels), cosmetic when 1 pixel wide.
plat::Pen solidPenOf(TColor colour, int width);
// The ring between outer and inner filled with the colour, or tinted with it at percent.
void fillRing(plat::Canvas& canvas, const plat::Rect& outer, const plat::Rect& inner, TColor colour);
void tintRing(Tblend& blend, plat::Canvas& canvas, const plat::Rect& outer, const plat::Rect& inner, TColor colour,
              int percent);
// Lines along the rows or columns (each from (left, top) to (right, bottom), one of the two
// pairs equal) drawn dashed in the colour, width pixels wide: dashes of dash pixels from each
// line's start, gaps of gap pixels, as a geometric pen of that width and dash pattern draws
// them along an axis, only quicker. The pen is left a solid one of the colour and width.
void axisDashes(plat::Canvas& canvas, const std::vector<plat::Rect>& lines, TColor colour, int width, int dash,
                int gap);
// The world point's fractional pixel; false when it is missing.
bool worldPixel(const Tview& vw, double x, double y, plat::PointF& p);
bool worldPixels(const Tview& vw, double xa, double ya, double xb, double yb, plat::PointF& a, plat::PointF& b);
// Where the segment a-b crosses the row (column); false when it does not reach it or runs
// along it.
bool crossesRow(const plat::PointF& a, const plat::PointF& b, double row, double& x);
bool crossesColumn(const plat::PointF& a, const plat::PointF& b, double column, double& y);

}  // namespace collarPixels
