#include "platform/region_polygon.h"

#include <QPolygon>

#include <algorithm>
#include <cstdlib>
#include <cstdint>

#include "platform/qt_private.h"

namespace plat {

Region polygonRegion(const std::vector<Point>& points, const std::vector<int>& counts) {
    Region result;
    QRegion& region = result.impl().region;
    std::size_t at = 0;
    for (int count : counts) {
        if (count < 0 || at + static_cast<std::size_t>(count) > points.size()) break;
        if (count >= 3) {
            QPolygon ring(count);
            for (int i = 0; i < count; ++i) ring.setPoint(i, points[at + i].x, points[at + i].y);
            region = region.xored(QRegion(ring, Qt::OddEvenFill));
        }
        at += static_cast<std::size_t>(count);
    }
    return result;
}

bool PathRegionSpans::withinReach(const Point* ring, std::size_t count, int most) {
    std::int64_t rows = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Point p = ring[i], q = ring[i + 1 == count ? 0 : i + 1];
        if (p.x < -kRange || p.x > kRange || p.y < -kRange || p.y > kRange) return false;
        rows += std::abs(std::int64_t(q.y) - p.y);
    }
    return rows <= most;
}

void PathRegionSpans::addRing(const Point* ring, std::size_t count, const Rect& box) {
    for (std::size_t i = 0; i < count; ++i) {
        Point top = ring[i], bottom = ring[i + 1 == count ? 0 : i + 1];
        if (top.y == bottom.y) continue;
        if (top.y > bottom.y) std::swap(top, bottom);
        // Rows top.y .. bottom.y - 1: an edge leaves out the row of its lower end.
        const int first = std::max(top.y, box.top), last = std::min(bottom.y - 1, box.bottom - 1);
        if (first > last) continue;
        const std::int64_t dx = std::int64_t(bottom.x) - top.x, dy = std::int64_t(bottom.y) - top.y;
        // x at the first row: the ceiling of a quotient, truncated toward zero by the division.
        // Rows and columns of any ints multiply past 64 bits; the quotient, within dx, does not.
        const __int128 n = static_cast<__int128>(first - std::int64_t(top.y)) * dx;
        const auto up = static_cast<std::int64_t>(n / dy + (n % dy > 0));
        // Each row on adds dx / dy: its floor and what is left over.
        const std::int64_t step = dx / dy - (dx % dy < 0);
        edges_.push_back({first, last, top.x + up, static_cast<std::int64_t>(up * static_cast<__int128>(dy) - n),
                          step, dx - step * dy, dy});
    }
}

bool PathRegionSpans::make(const std::vector<Point>& points, const std::vector<int>& counts, const Rect& box) {
    return scan(points, counts, box, false);
}

void PathRegionSpans::makeAnyReach(const std::vector<Point>& points, const std::vector<int>& counts,
                                   const Rect& box) {
    scan(points, counts, box, true);
}

bool PathRegionSpans::scan(const std::vector<Point>& points, const std::vector<int>& counts, const Rect& box,
                           bool anyReach) {
    edges_.clear();
    spans_.clear();
    if (box.width() <= 0 || box.height() <= 0) return true;
    // The rings as a poly-polygon takes them: counts cut to the points, each of two points or
    // more closed by an edge back to its first.
    std::size_t used = 0;
    for (int c : counts) {
        const std::size_t n = std::min<std::size_t>(std::max(c, 0), points.size() - used);
        const Point* ring = points.data() + used;
        used += n;
        if (n < 2) continue;
        if (!anyReach && !withinReach(ring, n)) {
            edges_.clear();
            return false;
        }
        addRing(ring, n, box);
    }
    if (edges_.empty()) return true;
    std::sort(edges_.begin(), edges_.end(), [](const Edge& l, const Edge& r) { return l.first < r.first; });
    if (active_.size() < edges_.size()) {
        active_.resize(edges_.size());
        xs_.resize(edges_.size());
    }
    std::size_t next = 0, live = 0;
    for (int y = edges_[0].first; y < box.bottom; ++y) {
        if (live == 0) {
            if (next == edges_.size()) break;
            y = std::max(y, edges_[next].first);
        }
        while (next < edges_.size() && edges_[next].first == y) active_[live++] = &edges_[next++];
        // Each crossing sorted in as it comes, then its edge stepped on to the next row.
        std::size_t n = 0;
        for (std::size_t k = 0; k < live; ++k) {
            Edge* e = active_[k];
            if (e->last < y) continue;
            active_[n] = e;
            std::size_t at = n++;
            for (; at > 0 && e->x < xs_[at - 1]; --at) xs_[at] = xs_[at - 1];
            xs_[at] = e->x;
            e->x += e->step;
            e->shortBy -= e->stepRemainder;
            if (e->shortBy < 0) {
                e->shortBy += e->dy;
                ++e->x;
            }
        }
        live = n;
        // Crossings pair off into spans from the left one up to the right one, which is out.
        for (std::size_t i = 0; i + 1 < n; i += 2) {
            const std::int64_t first = std::max<std::int64_t>(xs_[i], box.left);
            const std::int64_t last = std::min<std::int64_t>(xs_[i + 1] - 1, box.right - 1);
            if (first <= last) spans_.push_back({y, int(first), int(last)});
        }
    }
    return true;
}

}  // namespace plat
