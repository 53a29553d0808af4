// The triangle warper: widening, splitting and the parallelogram of one triangle.
#include "raster/i_stretch.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>

#include "foundation/i_base_blend.h"
#include "foundation/i_base_round.h"
#include "geometry/i_Geom.h"
#include "platform/canvas.h"

using plat::Canvas;
using plat::Point;

namespace {

constexpr int kSplitAbove = 500;  // pixels of width or height drawn in one piece at most
constexpr int kSplitCell = 300;   // pixels per division of a split side

// Twice the signed area; 0 when the corners lie on one line.
std::int64_t doubledArea(const Ttricorners& c) {
    return std::int64_t(c[1].x - c[0].x) * (c[2].y - c[0].y) - std::int64_t(c[2].x - c[0].x) * (c[1].y - c[0].y);
}

// The crossing of the median from corner 1 with the median from corner 2; none when they
// do not cross.
std::optional<xyrec> centroidOf(const Ttricorners& c) {
    TlineMan& lines = sharedToolbox();
    if (!lines.linesCross(c[0].x, c[0].y, (c[1].x + c[2].x) / 2.0, (c[1].y + c[2].y) / 2.0, c[1].x, c[1].y,
                          (c[0].x + c[2].x) / 2.0, (c[0].y + c[2].y) / 2.0))
        return std::nullopt;
    return xyrec{lines.fxc, lines.fyc};
}

// The corners with the smallest and the largest coordinate (x, or y with byY), the first
// in corner order on ties.
std::pair<int, int> extremes(const Ttricorners& c, bool byY) {
    const auto key = [&](int k) { return byY ? c[k].y : c[k].x; };
    int low = 0, high = 0;
    for (int k = 1; k < 3; ++k) {
        if (key(k) < key(low)) low = k;
        if (key(k) > key(high)) high = k;
    }
    return {low, high};
}

// The point at fraction u of the way from corner a to corner b.
xyrec along(const Ttricorners& c, int a, int b, double u) {
    return {c[a].x + (c[b].x - c[a].x) * u, c[a].y + (c[b].y - c[a].y) * u};
}

}  // namespace

Tstretch::Tstretch() : b(std::make_unique<Tblend>()) {}

Tstretch::~Tstretch() = default;

void Tstretch::triD(const Canvas& source, Canvas& target, double sx1, double sy1, double sx2, double sy2, double sx3,
                    double sy3, double tx1, double ty1, double tx2, double ty2, double tx3, double ty3) {
    tri(source, target, roundEven(sx1), roundEven(sy1), roundEven(sx2), roundEven(sy2), roundEven(sx3),
        roundEven(sy3), roundEven(tx1), roundEven(ty1), roundEven(tx2), roundEven(ty2), roundEven(tx3),
        roundEven(ty3));
}

void Tstretch::tri(const Canvas& source, Canvas& target, int sx1, int sy1, int sx2, int sy2, int sx3, int sy3,
                   int tx1, int ty1, int tx2, int ty2, int tx3, int ty3) {
    warp(source, target, {{{sx1, sy1}, {sx2, sy2}, {sx3, sy3}}}, {{{tx1, ty1}, {tx2, ty2}, {tx3, ty3}}});
}

void Tstretch::warp(const Canvas& source, Canvas& target, const Ttricorners& s, Ttricorners t) {
    xi = std::min({t[0].x, t[1].x, t[2].x});
    yi = std::min({t[0].y, t[1].y, t[2].y});
    for (Point& p : t)
        if (p.y == yi) --p.y;
    --yi;
    for (Point& p : t)
        if (p.x == xi) --p.x;
    --xi;
    wi = std::max({t[0].x, t[1].x, t[2].x}) - xi;
    hi = std::max({t[0].y, t[1].y, t[2].y}) - yi;
    if (steps != 1 && (wi > kSplitAbove || hi > kSplitAbove)) {
        split(source, target, s, t);
        return;
    }
    drawTriangle(source, target, s, t);
}

void Tstretch::split(const Canvas& source, Canvas& target, const Ttricorners& s, const Ttricorners& t) {
    const int n = std::max(wi, hi) / kSplitCell + 1;
    steps = n;
    const auto box = std::tuple{xi, yi, wi, hi};
    // P(c, r) = V1 + (V2 - V1) c / n + (V3 - V2) r / n.
    const auto at = [n](const Ttricorners& v, int c, int r) {
        const auto part = [&](int a1, int a2, int a3) {
            return roundEven(a1 + (a2 - a1) * double(c) / n + (a3 - a2) * double(r) / n);
        };
        return Point{part(v[0].x, v[1].x, v[2].x), part(v[0].y, v[1].y, v[2].y)};
    };
    const auto piece = [&](Point a, Point b, Point c) {
        warp(source, target, {{at(s, a.x, a.y), at(s, b.x, b.y), at(s, c.x, c.y)}},
             {{at(t, a.x, a.y), at(t, b.x, b.y), at(t, c.x, c.y)}});
    };
    for (int c = 0; c < n; ++c)
        for (int r = 0; r <= c; ++r) {
            piece({c, r}, {c + 1, r}, {c + 1, r + 1});
            if (r < c) piece({c, r}, {c + 1, r + 1}, {c, r + 1});
        }
    // The fields describe the triangle asked for, not its last piece.
    std::tie(xi, yi, wi, hi) = box;
}

void Tstretch::drawTriangle(const Canvas& source, Canvas& target, const Ttricorners& s, const Ttricorners& t) {
    const auto [left, right] = extremes(s, false);
    const auto [low, high] = extremes(s, true);
    const int sx = s[left].x, sy = s[low].y, sw = s[right].x - sx, sh = s[high].y - sy;
    // Corners on one line have no centroid to gauge by (the medians overlap).
    if (sw == 0 || sh == 0 || doubledArea(s) == 0 || doubledArea(t) == 0) return;
    const std::optional<xyrec> sc = centroidOf(s), tc = centroidOf(t);
    if (!sc || !tc) return;
    // Where the centroid lies in the source box; the same fractions place it along the
    // edges low-high (at its height) and left-right (at its x).
    const double kx = (sc->x - sx) / sw, ky = (sc->y - sy) / sh;
    const double dh = sc->x - along(s, low, high, ky).x;
    const double dv = sc->y - along(s, left, right, kx).y;
    // The images of the source vectors (sw, 0) and (0, sh).
    const xyrec q = along(t, low, high, ky), r = along(t, left, right, kx);
    const double dx1 = (tc->x - q.x) * sw / dh, dy1 = (tc->y - q.y) * sw / dh;
    const double dx2 = (tc->x - r.x) * sh / dv, dy2 = (tc->y - r.y) * sh / dv;
    // The image of the source box point (sx + fx sw, sy + fy sh).
    const auto image = [&](double fx, double fy) {
        return Point{roundEven(tc->x + (fx - kx) * dx1 + (fy - ky) * dx2),
                     roundEven(tc->y + (fx - kx) * dy1 + (fy - ky) * dy2)};
    };
    const Point p0 = image(1, 1), p1 = image(0, 1), p2 = image(1, 0);
    // The box's corner (sx + sw, sy + sh) goes to p0, (sx, sy + sh) to p1 and (sx + sw, sy)
    // to p2; the blender takes the box from its top-left, whose image completes them.
    const Point topLeft{p1.x + p2.x - p0.x, p1.y + p2.y - p0.y};
    const int saved = target.saveState();
    target.beginPath();
    target.polygon({t[0], t[1], t[2]});
    target.endPath();
    if (target.clipToPath()) b->PlgBlt(target, {topLeft, p2, p1}, source, sx, sy, sw, sh);
    target.restoreState(saved);
}
