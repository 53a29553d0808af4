#include "style/i_style_scanfill.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A non-horizontal edge over the pixel rows first .. last, with x at a row's centre.
struct Edge {
    int first = 0, last = 0;
    double x0 = 0, y0 = 0, dxdy = 0;
    double xAt(int row) const { return x0 + (row + 0.5 - y0) * dxdy; }
};

// The edges of the rings that cross the centres of rows top .. bottom - 1.
std::vector<Edge> edgesOf(const Tpoints& a, const TiList& polys, int top, int bottom) {
    std::vector<Edge> edges;
    edges.reserve(a.size());
    const auto addRing = [&](std::size_t from, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            TPoint p = a[from + i], q = a[from + (i + 1) % count];
            if (p.y == q.y) continue;
            if (p.y > q.y) std::swap(p, q);
            // Rows whose centre y + 0.5 lies in [p.y, q.y).
            Edge e{std::max(p.y, top), std::min(q.y - 1, bottom - 1), double(p.x), double(p.y),
                   (double(q.x) - p.x) / (double(q.y) - p.y)};
            if (e.first <= e.last) edges.push_back(e);
        }
    };
    if (polys.size() <= 1) {
        addRing(0, a.size());
        return edges;
    }
    std::size_t from = 0;
    for (std::int32_t count : polys) {
        if (count <= 0) continue;
        const std::size_t n = std::min<std::size_t>(std::size_t(count), a.size() - from);
        addRing(from, n);
        from += n;
        if (from == a.size()) break;
    }
    return edges;
}

// The first pixel whose centre lies at or right of x.
int firstPixelFrom(double x) { return int(std::ceil(x - 0.5)); }

}  // namespace

void scanFill(const TbitRows& target, const plat::Rect& clip, const Tpoints& a, const TiList& polys,
              const TspanEvent& onSpan) {
    if (a.size() < 3 || clip.width() <= 0 || clip.height() <= 0) return;
    std::vector<Edge> edges = edgesOf(a, polys, clip.top, clip.bottom);
    // Edges ordered by their first row, so that each joins the active list once.
    std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.first < r.first; });
    std::vector<const Edge*> active;
    std::vector<double> xs;
    const TbitSpans bits{target};
    std::size_t next = 0;
    for (int y = clip.top; y < clip.bottom; ++y) {
        if (active.empty() && next < edges.size()) y = std::max(y, edges[next].first);
        if (active.empty() && next == edges.size()) break;
        while (next < edges.size() && edges[next].first == y) active.push_back(&edges[next++]);
        std::erase_if(active, [y](const Edge* e) { return e->last < y; });
        xs.clear();
        for (const Edge* e : active) {
            // Rows mostly cross two edges: each crossing is sorted in as it comes.
            const double x = e->xAt(y);
            xs.push_back(x);
            for (std::size_t k = xs.size() - 1; k > 0 && x < xs[k - 1]; --k) std::swap(xs[k], xs[k - 1]);
        }
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Clamped to the clip before turning into pixels, which keeps them in range.
            const double left = std::max(xs[i], double(clip.left)), right = std::min(xs[i + 1], double(clip.right));
            if (!(left < right)) continue;
            const int first = firstPixelFrom(left), end = firstPixelFrom(right);
            if (first >= end) continue;
            bits.span(y, first, end - 1);
            if (onSpan) onSpan(y, first, end - 1);
        }
    }
}
