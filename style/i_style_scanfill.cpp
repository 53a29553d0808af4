/*
 * Turns rings of points into the sorted edge list that the span walk in the header consumes. Each
 * start rebuilds the edges and overwrites the last fill's, so one object serves one fill at a
 * time.
 */
#include "style/i_style_scanfill.h"

#include <algorithm>

void TscanFill::addRing(const TPoint* ring, std::size_t count, int top, int bottom) {
    for (std::size_t i = 0; i < count; ++i) {
        TPoint p = ring[i], q = ring[i + 1 == count ? 0 : i + 1];
        // A horizontal edge crosses no row centre, and its slope would divide by zero.
        if (p.y == q.y) continue;
        if (p.y > q.y) std::swap(p, q);
        // Rows whose centre y + 0.5 lies in [p.y, q.y).
        const Edge e{std::max(p.y, top), std::min(q.y - 1, bottom - 1), double(p.x), double(p.y),
                     (double(q.x) - p.x) / (double(q.y) - p.y)};
        // An edge from y 2 to 5 covers rows 2 to 4; one wholly outside the clip gets first > last
        // and is dropped.
        if (e.first <= e.last) edges_.push_back(e);
    }
}

bool TscanFill::start(const plat::Rect& clip, const Tpoints& a, const TiList& polys) {
    edges_.clear();
    if (a.size() < 3 || clip.width() <= 0 || clip.height() <= 0) return false;
    if (polys.size() <= 1) {
        addRing(a.data(), a.size(), clip.top, clip.bottom);
    } else {
        std::size_t from = 0;
        for (std::int32_t count : polys) {
            if (count <= 0) continue;
            const std::size_t n = std::min<std::size_t>(std::size_t(count), a.size() - from);
            addRing(a.data() + from, n, clip.top, clip.bottom);
            from += n;
            // Keeps from below a.size(), so the subtraction above cannot wrap.
            if (from == a.size()) break;
        }
    }
    if (edges_.empty()) return false;
    // Ordered by their first row, so that each joins the active list once.
    std::sort(edges_.begin(), edges_.end(), [](const Edge& l, const Edge& r) { return l.first < r.first; });
    // The walk writes both lists by index, at most one entry per edge.
    if (active_.size() < edges_.size()) {
        active_.resize(edges_.size());
        xs_.resize(edges_.size());
    }
    return true;
}

void scanFill(const TbitRows& target, const plat::Rect& clip, const Tpoints& a, const TiList& polys) {
    TscanFill().fill(target, clip, a, polys);
}
