/*
 * Draws a leader arrow from its tip, the first point, back along the others. The points become a
 * straight or curved path, which is stroked with a disc round the tip clipped out when the head
 * needs room. The clip is then undone and the head is drawn over the tip, turned along the path's
 * first two points. Colour, widths and tip type are fields that stay as last loaded.
 */
#include "style/i_arrowdraw.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/i_base_round.h"
#include "foundation/i_base_trans.h"
#include "geometry/i_Geom_sinuous.h"
#include "platform/canvas.h"
#include "platform/region.h"
#include "style/i_draw_context.h"
#include "style/i_style.h"
#include "style/i_style_parts.h"

namespace {

// The disc of the radius round (cx, cy), as one rectangle per row.
plat::Region disc(int cx, int cy, int r) {
    plat::Region region;
    for (int dy = -r; dy <= r; ++dy) {
        // dy never exceeds r, so the root is real. For r 5 and dy 3 half is 4, and the row is 9
        // pixels wide.
        const int half = roundEven(std::sqrt(double(r) * r - double(dy) * dy));
        region = plat::Region::combined(region, plat::Region({cx - half, cy + dy, cx + half + 1, cy + dy + 1}),
                                        plat::rgnOr);
    }
    return region;
}

// A circle of the radius round the origin as a polygon.
std::vector<plat::Point> circle(double r) {
    std::vector<plat::Point> points;
    // Steps of 5 degrees, without repeating the first point. The ring head passes this count of 72
    // for each outline.
    for (int k = 0; k < 72; ++k) {
        const double t = k * std::numbers::pi / 36;
        points.push_back({roundEven(r * std::cos(t)), roundEven(r * std::sin(t))});
    }
    return points;
}

}  // namespace

TarrowDraw::TarrowDraw() = default;

void TarrowDraw::load(const TdrawContext& dc, const TarrowData* ad) {
    const TarrowData& part = ad ? *ad : dc.styles->defArrow();
    curved = part.curved;
    colour = part.colour;
    linewidth = part.linewidth;
    size = part.size;
    tipType = part.tipType;
}

int TarrowDraw::tipGap(const TdrawScale& scale) const {
    // Relies on the order of the tip constants: none and simple come before the bubble.
    if (tipType < kBubble) return 0;
    return scale.pixels(size * (tipType == kSharpArrow ? 0.25 : 0.5));
}

Tpoints TarrowDraw::path(const Tpoints& a) {
    // Two points have no bend to smooth, so they stay as they are.
    if (!curved || a.size() <= 2) return a;
    curve.setXYi(a);
    Tpoints points;
    // 51 points, with the parameter running from 0 to 1 inclusive.
    for (int n = 0; n <= 50; ++n) {
        double x = 0, y = 0;
        curve.getXY(x, y, n / 50.0);
        points.push_back({roundEven(x), roundEven(y)});
    }
    return points;
}

void TarrowDraw::Draw(const TdrawContext& dc, plat::Canvas& canvas, const Tpoints& a) {
    if (a.empty()) return;
    canvas.setPen(plat::roundPen(colour, dc.scale.pixels(linewidth)));
    const Tpoints points = path(a);
    std::vector<plat::Point> line;
    for (const TPoint& p : points) line.push_back({p.x, p.y});
    // The clip must end before the head is drawn, or the disc would cut the head away as well.
    const int state = canvas.saveState();
    if (const int gap = tipGap(dc.scale); gap > 0) canvas.selectClipRegion(disc(a[0].x, a[0].y, gap), plat::rgnDiff);
    stroker_.polyline(canvas, line);
    canvas.restoreState(state);
    if (points.size() >= 2) drawHead(dc.scale, canvas, points[0], points[1]);
}

void TarrowDraw::drawHead(const TdrawScale& scale, plat::Canvas& canvas, const TPoint& p0, const TPoint& p1) {
    // Equal points give no direction, and d would be 0 in the divisions below.
    if (tipType <= kBubble || p0 == p1) return;
    const double dx = p1.x - p0.x, dy = p1.y - p0.y, d = std::hypot(dx, dy);
    canvas.setPen(plat::solidPen(colour));
    canvas.setBrushColour(colour);
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    // Heads are drawn in units where 200 is the head's size. At 20 pixels the factor is 0.1, so
    // the plain arrow is about 17 pixels long and 20 wide.
    trans.move(canvas, p0.x, p0.y, dy / d, dx / d, scale.pixels(size) / 200.0);
    switch (tipType) {
        case kArrow:
            canvas.polygon({{0, 0}, {173, 100}, {173, -100}});
            break;
        case kSharpArrow:
            canvas.polygon({{0, 0}, {200, 100}, {100, 0}, {200, -100}});
            break;
        case kBlob:
            canvas.ellipse({-100, -100, 100, 100});
            break;
        case kRing: {
            // The line width in head units: 0.3 on a head of 2 gives 30, so the inner circle has
            // radius 70.
            const int f = size > 0 ? roundEven(linewidth * 200 / size) : 0;
            std::vector<plat::Point> rings = circle(100);
            const std::vector<plat::Point> inner = circle(100 - f);
            rings.insert(rings.end(), inner.begin(), inner.end());
            canvas.polyPolygon(rings, {72, 72});
            break;
        }
        default:
            break;
    }
    trans.clear();
}
