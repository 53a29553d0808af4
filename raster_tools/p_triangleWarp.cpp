/*
 * Copies source triangles into target triangles by nearest pixel, one target row at a time. An
 * affine map from the three corner pairs turns a pixel centre into a source point, which then
 * moves by a constant step along the row. A caller fills a TpixelCopy through of(), takes the row
 * tables of source and band, and calls warpTriangle, which picks the row loop for that kind of
 * pixel. sourceBoxOf and rowsOf tell beforehand what a triangle reads and which rows it may touch.
 * The row tables hold bare pointers, so the pixels behind them must outlive them.
 */
#include "raster_tools/p_triangleWarp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The affine map of a triangle from target pixels to source pixels: a target point p goes to
// s0 + (p - t0) in the steps below.
struct TtriangleMap {
    bool valid = false;
    // source x and y change by these for one target pixel right or down
    double sxdx = 0, sydx = 0, sxdy = 0, sydy = 0;
};

// Inverts the 2 x 2 matrix of target edges to get l1 and l2 per pixel, then applies them to the
// source edges. Target corners (0,0), (4,0), (0,2) with source corners (0,0), (8,0), (0,2) give
// det 8, l1x 0.25 and l2y 0.5, so sxdx is 2 and sydy is 1.
TtriangleMap triangleMap(const TwarpTriangle& t) {
    const xyrec &t0 = t.target[0], &t1 = t.target[1], &t2 = t.target[2];
    const xyrec &s0 = t.source[0], &s1 = t.source[1], &s2 = t.source[2];
    // p - t0 = (t1 - t0) l1 + (t2 - t0) l2; the source point is s0 + (s1 - s0) l1 + (s2 - s0) l2
    const double ax = t1.x - t0.x, ay = t1.y - t0.y, bx = t2.x - t0.x, by = t2.y - t0.y;
    const double det = ax * by - bx * ay;
    TtriangleMap m;
    // The negated comparison catches a NaN as well as zero. Corners on one line give zero; the map
    // then stays invalid and both its users stop before reading the steps.
    if (!(std::fabs(det) > 0) || !std::isfinite(det)) return m;
    const double l1x = by / det, l1y = -bx / det, l2x = -ay / det, l2y = ax / det;
    const double ux = s1.x - s0.x, uy = s1.y - s0.y, vx = s2.x - s0.x, vy = s2.y - s0.y;
    m.valid = true;
    m.sxdx = ux * l1x + vx * l2x, m.sydx = uy * l1x + vy * l2x;
    m.sxdy = ux * l1y + vx * l2y, m.sydy = uy * l1y + vy * l2y;
    return m;
}

// One pixel of each kind of copy, from its source bytes into its target bytes.
// `wide` copies a pixel that another follows on its row, and may write into that one's bytes.
struct Tindexes {
    static constexpr int in = 1, out = 1;
    void operator()(std::uint8_t* to, const std::uint8_t* from) const { *to = *from; }
    void wide(std::uint8_t* to, const std::uint8_t* from) const { *to = *from; }
};
// The spare fourth byte lets wide move a whole table entry. It falls on the first byte of the next
// pixel, so a run has to be written left to right and its last pixel through operator(), which
// stops at three bytes.
struct TthroughPalette {
    static constexpr int in = 1, out = 3;
    const std::array<std::array<std::uint8_t, 4>, 256>& palette;
    void operator()(std::uint8_t* to, const std::uint8_t* from) const { std::memcpy(to, palette[*from].data(), 3); }
    void wide(std::uint8_t* to, const std::uint8_t* from) const { std::memcpy(to, palette[*from].data(), 4); }
};
struct Tcolours {
    static constexpr int in = 3, out = 3;
    void operator()(std::uint8_t* to, const std::uint8_t* from) const { std::memcpy(to, from, 3); }
    void wide(std::uint8_t* to, const std::uint8_t* from) const { (*this)(to, from); }
};
// Source and target must not share bytes: to[0] is written before from[0] is read.
struct TcoloursTurned {
    static constexpr int in = 3, out = 3;
    void operator()(std::uint8_t* to, const std::uint8_t* from) const {
        to[0] = from[2], to[1] = from[1], to[2] = from[0];
    }
    void wide(std::uint8_t* to, const std::uint8_t* from) const { (*this)(to, from); }
};

template <class Copy>
void warpRows(const TsourceRows& source, TbandRows& target, const TwarpTriangle& t, const Copy& copy) {
    const TtriangleMap m = triangleMap(t);
    if (!m.valid) return;
    const xyrec &t0 = t.target[0], &t1 = t.target[1], &t2 = t.target[2];
    const xyrec& s0 = t.source[0];
    constexpr double kEdge = 1e-9;  // centres on an edge belong to the triangle
    const int rows = static_cast<int>(target.lines.size()), top = target.top;
    const TtriangleRows span = rowsOf(t);
    // Both ends are inclusive. An empty band, or the empty range 0 to -1 from rowsOf, leaves
    // bottom below from, and the loop does not run.
    const int from = std::max(top, span.first), bottom = std::min(top + rows - 1, span.last);
    const plat::Rect& box = source.box;
    const int right = source.right, lower = source.lower;
    // each edge's rows and run, taken once
    struct Tedge {
        double x, y, endX, low, high, runX, runY;
    };
    std::array<Tedge, 3> edges;
    const std::array<std::pair<const xyrec*, const xyrec*>, 3> ends{{{&t0, &t1}, {&t1, &t2}, {&t2, &t0}}};
    for (std::size_t k = 0; k < 3; ++k) {
        const xyrec &p = *ends[k].first, &q = *ends[k].second;
        // The edge's rows reach kEdge further at both ends, so a centre level with a corner still
        // meets the edge despite rounding.
        edges[k] = {p.x, p.y, q.x, std::min(p.y, q.y) - kEdge, std::max(p.y, q.y) + kEdge, q.x - p.x, q.y - p.y};
    }
    // A band's row may pass 2^31 bytes.
    const auto pixel = [](std::uint8_t* row, int x) { return row + static_cast<std::ptrdiff_t>(x) * Copy::out; };
    const auto at = [&](double px, double py) {
        return source.lines[static_cast<std::size_t>(static_cast<int>(py) - box.top)] +
               static_cast<std::ptrdiff_t>(static_cast<int>(px) - box.left) * Copy::in;
    };
    for (int y = from; y <= bottom; ++y) {
        const double yc = y + 0.5;
        double xl = std::numeric_limits<double>::infinity(), xr = -xl;
        for (const Tedge& e : edges) {
            if (yc < e.low || yc > e.high) continue;
            // A level edge has no single crossing and would divide by zero, so both its ends widen
            // the span.
            if (e.runY == 0) {
                xl = std::min({xl, e.x, e.endX}), xr = std::max({xr, e.x, e.endX});
                continue;
            }
            // For target corners (0,0), (4,0), (0,4) and row 0, yc is 0.5: the slanted edge gives
            // 4 + 0.5 * -4 / 4 = 3.5 and the upright one 0. The span is columns 0 to 3, the last
            // having its centre right on the edge.
            const double x = e.x + (yc - e.y) * e.runX / e.runY;
            xl = std::min(xl, x), xr = std::max(xr, x);
        }
        // Cut to the columns written before they are whole numbers: a row no edge crosses has
        // infinite ends, a triangle far off the band ends beyond 32 bits.
        const double firstX = std::max<double>(target.left, std::ceil(xl - 0.5 - kEdge));
        const double lastX = std::min<double>(target.right - 1, std::floor(xr - 0.5 + kEdge));
        // A row without crossings stops here. Past this point both ends lie between left and right
        // - 1, so the casts fit.
        if (!(firstX <= lastX)) continue;
        const int first = static_cast<int>(firstX), last = static_cast<int>(lastX);
        const double dx = first + 0.5 - t0.x, dy = yc - t0.y;
        // Mapped afresh for each row, so rounding gathers along one span but not from row to row.
        double sx = s0.x + dx * m.sxdx + dy * m.sxdy, sy = s0.y + dx * m.sydx + dy * m.sydy;
        std::uint8_t* row = target.lines[static_cast<std::size_t>(y - top)];
        // A span whose ends lie inside the held pixels by more than the rounding its steps can
        // add up to lies inside whole, and is copied unchecked.
        const double n = last - first, ex = sx + n * m.sxdx, ey = sy + n * m.sydx;
        const double largest = std::max({std::fabs(sx), std::fabs(ex), std::fabs(sy), std::fabs(ey)});
        const double margin = 1e-9 + (n + 2) * 4 * std::numeric_limits<double>::epsilon() * (largest + 1);
        if (std::min(sx, ex) >= box.left + margin && std::min(sy, ey) >= box.top + margin &&
            std::max(sx, ex) < right - margin && std::max(sy, ey) < lower - margin) {
            int x = first;
            // The last pixel is left to the exact copy, so nothing is written past the span, where
            // the next bytes may belong to another triangle.
            for (; x < last; ++x, sx += m.sxdx, sy += m.sydx) copy.wide(pixel(row, x), at(sx, sy));
            copy(pixel(row, x), at(sx, sy));
            continue;
        }
        for (int x = first; x <= last; ++x, sx += m.sxdx, sy += m.sydx) {
            // compared before the cast: the box starts at 0 or later, where truncating floors
            if (sx >= box.left && sy >= box.top && sx < right && sy < lower) copy(pixel(row, x), at(sx, sy));
        }
    }
}

}  // namespace

bool TpixelCopy::of(plat::PixelFormat source, plat::PixelFormat target, const std::vector<int>& colours,
                    bool redFirst, TpixelCopy& copy) {
    using plat::PixelFormat;
    // Reset first, so that no earlier kind or palette survives, even when the answer is false. It
    // also leaves kind at indexes, which the 8-bit to 8-bit case relies on.
    copy = {};
    if (source == PixelFormat::pf24bit && target == PixelFormat::pf24bit) {
        copy.kind = redFirst ? coloursTurned : TpixelCopy::colours;
        return true;
    }
    if (source != PixelFormat::pf8bit) return false;
    if (target == PixelFormat::pf8bit) return true;
    if (target != PixelFormat::pf24bit) return false;
    copy.kind = throughPalette;
    for (std::size_t i = 0; i < copy.palette.size(); ++i) {
        // Indexes past the end of a short palette become black. For c = 0x0000FF red is 255,
        // stored as 255, 0, 0 when redFirst and as 0, 0, 255 otherwise.
        const int c = i < colours.size() ? colours[i] : 0;  // red in the low byte
        const auto red = static_cast<std::uint8_t>(c), green = static_cast<std::uint8_t>(c >> 8),
                   blue = static_cast<std::uint8_t>(c >> 16);
        copy.palette[i] = redFirst ? std::array<std::uint8_t, 4>{red, green, blue, 0}
                                   : std::array<std::uint8_t, 4>{blue, green, red, 0};
    }
    return true;
}

// The bitmap's first row and column stand for box.top and box.left. If it is smaller than the box,
// right and lower shrink to what it holds: a box from 100 to 164 on a bitmap 60 wide gives right =
// 160. The warp tests against these ends.
TsourceRows::TsourceRows(const plat::Bitmap& source, const plat::Rect& box) : box(box) {
    const int height = std::min(box.height(), source.height());
    right = std::min(box.right, box.left + source.width()), lower = box.top + height;
    lines.reserve(static_cast<std::size_t>(std::max(0, height)));
    for (int y = 0; y < height; ++y) lines.push_back(source.scanLine(y));
}

TsourceRows::TsourceRows(const plat::ImageLock& lock, const plat::Rect& box)
    : box(box), right(box.right), lower(box.bottom) {
    lines.reserve(static_cast<std::size_t>(std::max(0, box.height())));
    for (int y = 0; y < box.height(); ++y) lines.push_back(lock.data + static_cast<std::size_t>(lock.stride) * y);
}

// Takes no more rows than the bitmap has, so lines may be shorter than asked for.
TbandRows TbandRows::of(plat::Bitmap& band, int top, int rows) {
    TbandRows b;
    b.width = b.right = band.width(), b.top = top;
    for (int y = 0; y < rows && y < band.height(); ++y) b.lines.push_back(band.scanLine(y));
    return b;
}

TbandRows TbandRows::of(std::uint8_t* data, std::size_t stride, int width, int top, int rows) {
    TbandRows b;
    b.width = b.right = width, b.top = top;
    for (int y = 0; y < rows; ++y) b.lines.push_back(data + stride * static_cast<std::size_t>(y));
    return b;
}

// The kind is decided once per triangle, so the loops over pixels carry no branch on it.
void warpTriangle(const TsourceRows& source, TbandRows& target, const TwarpTriangle& t, const TpixelCopy& copy) {
    switch (copy.kind) {
    case TpixelCopy::indexes: return warpRows(source, target, t, Tindexes{});
    case TpixelCopy::throughPalette: return warpRows(source, target, t, TthroughPalette{copy.palette});
    case TpixelCopy::colours: return warpRows(source, target, t, Tcolours{});
    case TpixelCopy::coloursTurned: return warpRows(source, target, t, TcoloursTurned{});
    }
}

// Rounds outwards, so the range may hold a row too many but misses none. Corners from 2 to 5 give
// rows 1 to 5, though the centres inside are those of rows 2 to 4; warpRows drops the others
// because no edge crosses them.
TtriangleRows rowsOf(const TwarpTriangle& t) {
    const double top = std::min({t.target[0].y, t.target[1].y, t.target[2].y});
    const double bottom = std::max({t.target[0].y, t.target[1].y, t.target[2].y});
    constexpr double kMost = std::numeric_limits<int>::max() / 2;
    if (!(top >= -kMost && bottom <= kMost)) return {};
    return {static_cast<int>(std::floor(top - 0.5)), static_cast<int>(std::ceil(bottom - 0.5))};
}

// Clips the target triangle to the area and maps the corners that remain. Their bounds are enough,
// because an affine map keeps a convex shape convex with its extremes at corners.
plat::Rect sourceBoxOf(const TwarpTriangle& t, const plat::Rect& area, int w, int h) {
    const TtriangleMap m = triangleMap(t);
    if (!m.valid) return {};
    // the triangle cut to the area, one side of it at a time
    std::vector<xyrec> corners(t.target.begin(), t.target.end()), cut;
    const auto side = [&](const auto& inside, const auto& crossing) {
        cut.clear();
        for (std::size_t k = 0; k < corners.size(); ++k) {
            const xyrec &p = corners[k], &q = corners[(k + 1) % corners.size()];
            if (inside(p)) cut.push_back(p);
            // The two points lie on opposite sides here, so they differ in the coordinate that
            // crossing divides by.
            if (inside(p) != inside(q)) cut.push_back(crossing(p, q));
        }
        corners.swap(cut);
    };
    const auto atY = [](double y) {
        return [y](const xyrec& p, const xyrec& q) { return xyrec{p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y), y}; };
    };
    const auto atX = [](double x) {
        return [x](const xyrec& p, const xyrec& q) { return xyrec{x, p.y + (x - p.x) * (q.y - p.y) / (q.x - p.x)}; };
    };
    const double top = area.top, bottom = area.bottom, left = area.left, right = area.right;
    side([top](const xyrec& p) { return p.y >= top; }, atY(top));
    side([bottom](const xyrec& p) { return p.y <= bottom; }, atY(bottom));
    side([left](const xyrec& p) { return p.x >= left; }, atX(left));
    side([right](const xyrec& p) { return p.x <= right; }, atX(right));
    if (corners.empty()) return {};
    double sl = std::numeric_limits<double>::infinity(), sr = -sl, su = sl, sd = -sl;
    for (const xyrec& c : corners) {
        const double dx = c.x - t.target[0].x, dy = c.y - t.target[0].y;
        const double sx = t.source[0].x + dx * m.sxdx + dy * m.sxdy, sy = t.source[0].y + dx * m.sydx + dy * m.sydy;
        sl = std::min(sl, sx), sr = std::max(sr, sx), su = std::min(su, sy), sd = std::max(sd, sy);
    }
    // Clamped while still a double, so a far-off source point cannot overflow the cast.
    const auto clamp = [](double v, int most) { return static_cast<int>(std::clamp(v, 0.0, double(most))); };
    // Right and bottom are exclusive. Source x from 10.3 to 20.7 gives left 9 and right 22:
    // columns 10 to 20 and one more on either side, unless the image ends first.
    const plat::Rect box{clamp(std::floor(sl) - 1, w), clamp(std::floor(su) - 1, h), clamp(std::floor(sr) + 2, w),
                         clamp(std::floor(sd) + 2, h)};
    return plat::isEmpty(box) ? plat::Rect{} : box;
}
