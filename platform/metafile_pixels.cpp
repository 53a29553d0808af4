#include "platform/metafile_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

// floor and ceil of values within the range of ints, without a call.
int floorOf(double v) {
    const int i = static_cast<int>(v);
    return i - (i > v);
}
int ceilOf(double v) {
    const int i = static_cast<int>(v);
    return i + (i < v);
}

// The pixel a coordinate falls in, held far inside the range of ints.
int pixelOf(double v) { return floorOf(std::clamp(v, -1e8, 1e8) + 0.5); }
Point pixelOf(PointF p) { return {pixelOf(p.x), pixelOf(p.y)}; }

// The first row of from .. to whose centre lies at or below v (to when none does): v - 0.5
// rounds across no whole number within the clamp.
int firstRowFrom(double v, int from, int to) { return std::clamp(ceilOf(std::clamp(v, -1e8, 1e8) - 0.5), from, to); }

// Bresenham's walk of a line (without its last pixel): a step along the longer axis each
// pixel, and along the shorter one as well when the error says so.
struct Walk {
    int longer, shorter;
    std::ptrdiff_t major, minor;  // the pixel steps along the longer axis and the shorter
    template <class Plot>
    void along(std::uint32_t* at, Plot plot) const {
        // The error doubled, less the longer length and one: a step is diagonal while it is
        // negative, and its sign bit is the mask of that step (no branch).
        int error = 2 * (longer - shorter) - longer - 1;
        for (int i = longer; i > 0; --i) {
            plot(at);
            const int diagonal = error >> 31;
            error += (2 * longer & diagonal) - 2 * shorter;
            at += major + (minor & diagonal);
        }
    }
};

// The walk from one pixel to another, on rows stride pixels apart.
Walk walkOf(Point from, Point to, std::ptrdiff_t stride) {
    const int dx = std::abs(to.x - from.x), dy = std::abs(to.y - from.y);
    const std::ptrdiff_t sx = to.x < from.x ? -1 : 1, sy = to.y < from.y ? -stride : stride;
    return dx >= dy ? Walk{dx, dy, sx, sy} : Walk{dy, dx, sy, sx};
}

// The first pixel whose centre lies at or right of x, within the bounds.
int columnOf(double x, const Rect& bounds) {
    return ceilOf(std::clamp(x, double(bounds.left), double(bounds.right)) - 0.5);
}

// Whether the four points are the corners of an upright box, in either turn.
bool isBox(const PointF* p) {
    return (p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x) ||
           (p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y);
}

// Sets pixels x0 .. x1 - 1 of the row, two at a stroke. A span takes a fixed set of strokes
// for its size (up to eight, sixteen, or blocks of sixteen), the last ones over some already
// set, so that its length costs few branches.
inline void fillSpan(std::uint32_t* row, int x0, int x1, std::uint32_t pixel) {
    std::uint32_t* at = row + x0;
    const int n = x1 - x0;
    if (n < 2) {
        if (n == 1) *at = pixel;
        return;
    }
    const std::uint64_t two = std::uint64_t(pixel) << 32 | pixel;
    const auto put = [at, two](int i) { std::memcpy(at + i, &two, sizeof two); };
    const auto eight = [&put](int i) { put(i), put(i + 2), put(i + 4), put(i + 6); };
    if (n <= 8) {
        put(0), put(std::min(2, n - 2)), put(std::max(0, n - 4)), put(n - 2);
    } else if (n <= 16) {
        eight(0), eight(n - 8);
    } else {
        for (int i = 0; i + 16 < n; i += 16) eight(i), eight(i + 8);
        eight(n - 16), eight(n - 8);
    }
}

}  // namespace

bool PixelPainter::begin(Canvas& canvas, const Rect& box) {
    Canvas::DirectPixels lent;
    if (!canvas.directPixels(lent)) return false;
    begin(lent, box, box.top, box.bottom);
    return true;
}

void PixelPainter::begin(const Canvas::DirectPixels& pixels, const Rect& box, int firstRow, int endRow) {
    px = pixels;
    top = firstRow;
    bottom = endRow;
    clip.clear();
    bounds = {};
    Rect whole{};
    int pieces = 0;
    for (const Rect& r : *px.clip) {
        const Rect cut = intersect(r, box);
        if (isEmpty(cut)) continue;
        whole = unite(whole, cut);
        ++pieces;
        const Rect rows{cut.left, std::max(cut.top, top), cut.right, std::min(cut.bottom, bottom)};
        if (rows.top >= rows.bottom) continue;
        bounds = unite(bounds, rows);
        clip.push_back(rows);
    }
    single = pieces == 1;
    // The coordinates that round to pixels of the bounds over all rows: a line is cut to them
    // whichever rows are drawn.
    lineBox = {whole.left - 0.49, whole.top - 0.49, whole.right - 0.51, whole.bottom - 0.51};
}

void PixelPainter::span(int y, int x0, int x1, std::uint32_t pixel) {
    std::uint32_t* row = px.bits + px.stride * y;
    for (const Rect& r : clip) {
        if (y < r.top || y >= r.bottom) continue;
        const int a = std::max(x0, r.left), b = std::min(x1, r.right);
        if (a < b) fillSpan(row, a, b, pixel);
    }
}

inline int PixelPainter::Edge::column(int y, const Rect& bounds) const {
    return columnOf(x + (y + 0.5 - top) * slope, bounds);
}

inline void PixelPainter::fillBetween(int y, int x0, int x1, std::uint32_t pixel) {
    if (x1 < x0) std::swap(x0, x1);
    if (x0 == x1) return;
    if (clip.size() == 1)
        fillSpan(px.bits + px.stride * y, x0, x1, pixel);
    else
        span(y, x0, x1, pixel);
}

void PixelPainter::fillRings(const PointF* points, const int* counts, int rings, bool winding, std::uint32_t pixel) {
    int total = 0;
    for (int r = 0; r < rings; ++r) total += counts[r];
    if (total < 3 || clip.empty()) return;
    for (int i = 0; i < total; ++i)
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) return;
    double top = points[0].y, bottom = top;
    for (int i = 1; i < total; ++i) {
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
    }
    // Rows whose centres lie between the top and the bottom.
    const int y0 = std::max(bounds.top, ceilOf(std::clamp(top, -1e8, 1e8) - 0.5));
    const int y1 = std::min(bounds.bottom, ceilOf(std::clamp(bottom, -1e8, 1e8) - 0.5));
    if (y0 >= y1) return;
    if (rings == 1 && total == 4 && isBox(points)) {  // every row alike
        const int x0 = columnOf(points[0].x, bounds), x1 = columnOf(points[2].x, bounds);
        for (int y = y0; y < y1; ++y) fillBetween(y, x0, x1, pixel);
        return;
    }
    makeEdges(points, counts, rings, y0, y1);
    // Each row walks the edges that cross it: those begun at or above it, not yet ended. The
    // list changes only on the rows where an edge begins or ends.
    active.clear();
    std::size_t next = 0;
    for (int y = y0; y < y1;) {
        if (active.empty()) {
            if (next == edges.size()) break;
            y = edges[next].firstRow;
        }
        while (next < edges.size() && edges[next].firstRow == y) active.push_back(&edges[next++]);
        int change = next < edges.size() ? edges[next].firstRow : y1;
        for (const Edge* e : active) change = std::min(change, e->endRow);
        if (active.size() == 2)  // by either rule, inside between the two
            for (; y < change; ++y) fillBetween(y, active[0]->column(y, bounds), active[1]->column(y, bounds), pixel);
        else
            fillRows(y, change, winding, pixel);
        y = change;
        std::erase_if(active, [y](const Edge* e) { return e->endRow == y; });
    }
}

void PixelPainter::makeEdges(const PointF* points, const int* counts, int rings, int y0, int y1) {
    edges.clear();
    for (int r = 0, first = 0; r < rings; first += counts[r++]) {
        for (int i = 0; i < counts[r]; ++i) {
            const PointF& a = points[first + i];
            const PointF& b = points[first + (i + 1 == counts[r] ? 0 : i + 1)];
            if (a.y == b.y) continue;
            const bool down = b.y > a.y;
            const PointF& upper = down ? a : b;
            const PointF& lower = down ? b : a;
            // Rows y0 .. y1 - 1 with upper.y <= y + 0.5 < lower.y.
            const int firstRow = firstRowFrom(upper.y, y0, y1), endRow = firstRowFrom(lower.y, y0, y1);
            if (firstRow >= endRow) continue;
            edges.push_back({upper.y, upper.x, (lower.x - upper.x) / (lower.y - upper.y), down ? 1 : -1, firstRow,
                             endRow, 0});
        }
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.firstRow < r.firstRow; });
}

void PixelPainter::fillRows(int y, int end, bool winding, std::uint32_t pixel) {
    Edge** const list = active.data();  // read once, not again after every span written
    const std::size_t n = active.size();
    const Rect box = bounds;
    const auto before = [](const Edge* l, const Edge* r) { return l->at < r->at; };
    for (; y < end; ++y) {
        // Crossings in one column bound no pixels, so their order among themselves does not matter.
        for (std::size_t i = 0; i < n; ++i) list[i]->at = list[i]->column(y, box);
        if (n > 16) {
            std::sort(list, list + n, before);
        } else {
            for (std::size_t i = 1; i < n; ++i) {  // few, and mostly in the order of the row above
                Edge* const e = list[i];
                std::size_t j = i;
                for (; j > 0 && before(e, list[j - 1]); --j) list[j] = list[j - 1];
                list[j] = e;
            }
        }
        if (!winding) {  // inside from each odd crossing to the next
            for (std::size_t i = 0; i + 1 < n; i += 2) fillBetween(y, list[i]->at, list[i + 1]->at, pixel);
            continue;
        }
        int inside = 0;
        for (std::size_t i = 0; i + 1 < n; ++i) {
            inside += list[i]->direction;
            if (inside != 0) fillBetween(y, list[i]->at, list[i + 1]->at, pixel);
        }
    }
}

// Cuts the segment to the box (Liang and Barsky); false when none of it is inside.
static bool clipped(PointF& a, PointF& b, const PixelPainter::Box& box) {
    if (box.holds(a) && box.holds(b)) return true;  // the cut would keep both ends as they are
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const PointF start = a;
    a = {start.x + t0 * dx, start.y + t0 * dy};
    b = {start.x + t1 * dx, start.y + t1 * dy};
    return true;
}

inline void PixelPainter::walk(Point from, Point to, std::uint32_t pixel) {
    if (!single) return walkClipped(from, to, pixel);
    const auto [high, low] = std::minmax(from.y, to.y);
    if (high < top || low >= bottom) {  // not wholly within the rows drawn: through them, if at all
        if (low >= top && high < bottom) walkRows(from, to, pixel);
        return;
    }
    if (from.y == to.y) {  // along a row: one span, the last pixel left out
        const bool back = to.x < from.x;
        return fillSpan(px.bits + px.stride * from.y, back ? to.x + 1 : from.x, back ? from.x + 1 : to.x, pixel);
    }
    // Every pixel of the walk lies in the one clip rectangle.
    walkOf(from, to, px.stride).along(px.bits + px.stride * from.y + from.x, [pixel](std::uint32_t* p) { *p = pixel; });
}

void PixelPainter::line(PointF from, PointF to, std::uint32_t pixel) {
    if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y))
        return;
    if (clipped(from, to, lineBox)) walk(pixelOf(from), pixelOf(to), pixel);
}

void PixelPainter::walkClipped(Point from, Point to, std::uint32_t pixel) {
    walkOf(from, to, px.stride).along(px.bits + px.stride * from.y + from.x, [this, pixel](std::uint32_t* p) {
        const std::ptrdiff_t offset = p - px.bits;
        const int row = static_cast<int>(offset / px.stride), column = static_cast<int>(offset % px.stride);
        span(row, column, column + 1, pixel);
    });
}

void PixelPainter::walkRows(Point from, Point to, std::uint32_t pixel) {
    // The walk lies within the columns of the surface, so its rows are a range of addresses.
    const std::uint32_t *first = px.bits + px.stride * top, *end = px.bits + px.stride * bottom;
    walkOf(from, to, px.stride).along(px.bits + px.stride * from.y + from.x, [=](std::uint32_t* p) {
        if (p >= first && p < end) *p = pixel;
    });
}

void PixelPainter::polyline(const PointF* points, int count, bool closed, std::uint32_t pixel) {
    if (count < 2 || clip.empty()) return;
    // All in the box, no segment is cut: each point's pixel is found once.
    if (std::all_of(points, points + count, [this](const PointF& p) { return lineBox.holds(p); })) {
        corners.resize(std::size_t(count));
        // The box lies right of and below -0.5, so v + 0.5 is positive: its whole part its floor.
        for (int i = 0; i < count; ++i)
            corners[std::size_t(i)] = {static_cast<int>(points[i].x + 0.5), static_cast<int>(points[i].y + 0.5)};
        for (std::size_t i = 0; i + 1 < corners.size(); ++i) walk(corners[i], corners[i + 1], pixel);
        if (closed) walk(corners.back(), corners.front(), pixel);
        return;
    }
    for (int i = 0; i + 1 < count; ++i) line(points[i], points[i + 1], pixel);
    if (closed) line(points[count - 1], points[0], pixel);
}

}  // namespace plat
