#pragma once
// The scan of the toolkit painter's aliased fills: edges crossing rows at their centres, in
// 16.16, turned into the spans of each row by the odd-even or the non-zero rule. Shared by
// the plain polygon fill and the wide stroke's outline. Serves platform sources only.
//
// Rules:
// - The edges active on a row are kept in x order from row to row: stepped on, they are
//   moved back into order where they cross, and new ones are put in their place.
// - A row's span from one crossing to the next covers the pixels from the first x >> 16 up
//   to the next x >> 16, that one not included.
// - The lists kept between calls only grow.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

struct ScanEdge {
    std::int32_t x = 0, delta = 0;  // 16.16 at the top row's centre, half a pixel on; the step a row
    int top = 0, bottom = 0;        // rows, both drawn
    int winding = 1;                // +1 downwards, -1 upwards (the non-zero rule's count)
};

class EdgeScan {
public:
    // The edges of the next scan, any order; none drawn until a scan.
    std::vector<ScanEdge>& edges() { return edges_; }

    // span(y, first, end) for each run of pixels inside by the odd-even rule.
    template <class Span>
    void oddEven(Span&& span) {
        scan([&](int y) {
            for (std::size_t i = 0; i + 1 < active_.size(); i += 2) {
                const int first = active_[i]->x >> 16, end = active_[i + 1]->x >> 16;
                if (first < end) span(y, first, end);
            }
        });
    }

    // span(y, first, end) for each run of pixels inside by the non-zero rule, cut to the
    // columns left .. right - 1.
    template <class Span>
    void nonZero(int left, int right, Span&& span) {
        scan([&](int y) {
            int winding = 0;
            for (std::size_t i = 0; i + 1 < active_.size(); ++i) {
                winding += active_[i]->winding;
                if (winding == 0) continue;
                const int first = std::clamp(active_[i]->x >> 16, left, right);
                const int end = std::clamp(active_[i + 1]->x >> 16, left, right);
                if (first < end) span(y, first, end);
            }
        });
    }

private:
    // row(y) for every row from the first top to the last bottom, the edges crossing it in
    // active_ in x order.
    template <class Row>
    void scan(Row&& row) {
        if (edges_.empty()) return;
        std::sort(edges_.begin(), edges_.end(), [](const ScanEdge& l, const ScanEdge& r) { return l.top < r.top; });
        int bottom = edges_[0].bottom;
        for (const ScanEdge& e : edges_) bottom = std::max(bottom, e.bottom);
        active_.clear();
        std::size_t next = 0;
        for (int y = edges_[0].top; y <= bottom; ++y) {
            if (active_.empty()) y = edges_[next].top;  // past rows that no edge crosses
            for (; next < edges_.size() && edges_[next].top == y; ++next) place(active_.size(), &edges_[next]);
            row(y);
            step(y);
        }
    }

    // e put at slot `at` of active_ (at most its size), then moved down past the edges
    // before it that lie to its right.
    void place(std::size_t at, ScanEdge* e) {
        if (at == active_.size()) active_.push_back(e);
        for (; at > 0 && e->x < active_[at - 1]->x; --at) active_[at] = active_[at - 1];
        active_[at] = e;
    }

    // The active edges moved on from row y, those that end on it dropped, still in x order.
    void step(int y) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < active_.size(); ++i) {
            ScanEdge* e = active_[i];
            if (e->bottom == y) continue;
            e->x += e->delta;
            place(kept++, e);
        }
        active_.resize(kept);
    }

    std::vector<ScanEdge> edges_;
    std::vector<ScanEdge*> active_;
};

}  // namespace plat
