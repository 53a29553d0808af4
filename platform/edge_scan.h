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
// - Edges whose crossings all lie within a box of at most kMostCells pixels are counted into
//   a grid of its cells instead, each crossing at its pixel, a row's sum from the left
//   telling the pixels inside: the same pixels, without sorting (small shapes, most of a
//   map's). Spans then run as far as the pixels inside do; a scan of active edges may cut
//   one in two where it meets a crossing.
// - The lists kept between calls only grow; the grid is left all zero.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace plat {

// Steps of edges with a run up to this many units (26.6 or whole pixels) come from a table.
inline constexpr std::int32_t kMostTabledRun = 4096;

// 2^44 / run + 1 for each run: for n below 2^31, n * that >> 44 is n / run truncated (the
// error, under 2^31 / 2^44, stays short of the least distance to the next whole, 1 / run).
struct StepReciprocals {
    std::array<std::uint64_t, kMostTabledRun + 1> of{};
    constexpr StepReciprocals() {
        for (std::int32_t run = 1; run <= kMostTabledRun; ++run) of[std::size_t(run)] = (std::uint64_t(1) << 44) / std::uint64_t(run) + 1;
    }
};
inline constexpr StepReciprocals kStepReciprocals{};

// An edge's step a row in 16.16, rise / run * 65536 truncated, as the painter's division in
// doubles gives it (its quotient lies nearer the exact one than any whole does), the run
// positive: by a product with the run's reciprocal where the rise is under 2^15 and the run
// in the table, else by that division.
inline std::int32_t edgeStep(std::int32_t rise, std::int32_t run) {
    if (run <= kMostTabledRun && rise > -32768 && rise < 32768) {
        const std::uint64_t n = std::uint64_t(rise < 0 ? -rise : rise) << 16;
        const auto q = static_cast<std::int32_t>((static_cast<unsigned __int128>(n) * kStepReciprocals.of[std::size_t(run)]) >> 44);
        return rise < 0 ? -q : q;
    }
    return static_cast<std::int32_t>(rise / double(run) * 65536.);
}

struct ScanEdge {
    std::int32_t x = 0, delta = 0;  // 16.16 at the top row's centre, half a pixel on; the step a row
    int top = 0, bottom = 0;        // rows, both drawn
    int winding = 1;                // +1 downwards, -1 upwards (the non-zero rule's count)
};

class EdgeScan {
public:
    // The edges of the next scan, any order; none drawn until a scan, which uses them up.
    std::vector<ScanEdge>& edges() { return edges_; }

    // Boxes of at most this many pixels are counted into the grid.
    static constexpr std::int64_t kMostCells = 1 << 14;

    // Whether scans count small boxes into the grid (the default) or scan every box's active
    // edges; both set the same pixels.
    void setGridded(bool on) { gridded_ = on; }

    // span(y, first, end) for each run of pixels inside by the odd-even rule.
    template <class Span>
    void oddEven(Span&& span) {
        if (counted<false>(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), span)) return;
        scan([&](int y, ScanEdge* const* active, std::size_t n) {
            for (std::size_t i = 0; i + 1 < n; i += 2) {
                const int first = active[i]->x >> 16, end = active[i + 1]->x >> 16;
                if (first < end) span(y, first, end);
            }
        });
    }

    // span(y, first, end) for each run of pixels inside by the non-zero rule, cut to the
    // columns left .. right - 1. Edges wholly right of them are dropped (a row's last run
    // then reaches right), edges wholly left of them stand still at the left.
    template <class Span>
    void nonZero(int left, int right, Span&& span) {
        if (counted<true>(left, right, span)) return;
        foldOutside(left, right);
        scan([&](int y, ScanEdge* const* active, std::size_t n) {
            int winding = 0;
            for (std::size_t i = 0; i < n; ++i) {
                winding += active[i]->winding;
                if (winding == 0) continue;
                const int first = std::clamp(active[i]->x >> 16, left, right);
                const int end = i + 1 < n ? std::clamp(active[i + 1]->x >> 16, left, right) : right;
                if (first < end) span(y, first, end);
            }
        });
    }

private:
    // The edges counted into the grid and their spans made from it, their crossings' pixels
    // held within left .. right as the non-zero rule holds them (the odd-even one passes the
    // least and greatest int); false, nothing done, for a box beyond kMostCells or an edge
    // whose steps would leave 32 bits.
    template <bool nonZero, class Span>
    bool counted(int left, int right, Span&& span) {
        if (!gridded_ || edges_.empty()) return false;
        int top = edges_[0].top, bottom = edges_[0].bottom, first = std::numeric_limits<int>::max(),
            last = std::numeric_limits<int>::min();
        for (const ScanEdge& e : edges_) {
            const std::int64_t end = std::int64_t(e.x) + std::int64_t(e.bottom - e.top) * e.delta;
            if (end < std::numeric_limits<std::int32_t>::min() || end > std::numeric_limits<std::int32_t>::max())
                return false;
            const int a = e.x >> 16, b = static_cast<std::int32_t>(end) >> 16;
            first = std::min({first, a, b});
            last = std::max({last, a, b});
            top = std::min(top, e.top);
            bottom = std::max(bottom, e.bottom);
        }
        const int lo = std::clamp(first, left, right), hi = std::clamp(last, left, right);
        const std::int64_t columns = std::int64_t(hi) - lo + 1, cells = columns * (std::int64_t(bottom) - top + 1);
        if (cells > kMostCells) return false;
        if (grid_.size() < std::size_t(cells)) grid_.resize(std::size_t(cells));
        std::int32_t* const grid = grid_.data();
        for (const ScanEdge& e : edges_) {
            std::int32_t* cell = grid + std::ptrdiff_t(e.top - top) * columns - lo;
            const int add = nonZero ? e.winding : 1;
            std::int32_t x = e.x;
            for (int y = e.top;; ++y, cell += columns) {
                cell[std::clamp(x >> 16, lo, hi)] += add;
                if (y == e.bottom) break;
                x += e.delta;  // within 32 bits up to the last row's x
            }
        }
        for (int y = top; y <= bottom; ++y) {
            std::int32_t* const row = grid + std::ptrdiff_t(y - top) * columns;
            std::int32_t sum = 0;
            int start = 0;
            bool inside = false;
            for (std::int64_t c = 0; c < columns; ++c) {
                // Most cells hold no crossing: four at a time passed over.
                while (c + 4 <= columns && (row[c] | row[c + 1] | row[c + 2] | row[c + 3]) == 0) c += 4;
                if (c == columns || row[c] == 0) continue;
                sum += row[c];
                row[c] = 0;
                const bool now = nonZero ? sum != 0 : (sum & 1) != 0;
                if (now == inside) continue;
                const int x = lo + int(c);
                if (now) start = x;
                else if (x < right) span(y, start, x);
                else if (start < right) span(y, start, right);
                inside = now;
            }
            // A row still inside at its end: non-zero runs to the right, odd-even drops the
            // crossing left without a partner.
            if (nonZero && inside && start < right) span(y, start, right);
        }
        edges_.clear();
        return true;
    }

    // row(y, active, n) for every row from the first top to the last bottom, with the n
    // edges crossing it in x order.
    template <class Row>
    void scan(Row&& row) {
        if (edges_.empty()) return;
        const int bottom = sortByTop();
        if (active_.size() < edges_.size()) active_.resize(edges_.size());
        ScanEdge** const active = active_.data();
        ScanEdge* next = edges_.data();
        ScanEdge* const end = next + edges_.size();
        std::size_t n = 0;
        for (int y = next->top; y <= bottom; ++y) {
            if (n == 0) y = next->top;  // past rows that no edge crosses
            for (; next != end && next->top == y; ++next) place(active, n++, next);
            row(y, active, n);
            n = step(active, n, y);
        }
        edges_.clear();
    }

    // e put at slot `at` of active, then moved down past the edges before it that lie to
    // its right.
    static void place(ScanEdge** active, std::size_t at, ScanEdge* e) {
        for (; at > 0 && e->x < active[at - 1]->x; --at) active[at] = active[at - 1];
        active[at] = e;
    }

    // The n active edges moved on from row y, those that end on it dropped, still in x
    // order; how many are left.
    static std::size_t step(ScanEdge** active, std::size_t n, int y) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < n; ++i) {
            ScanEdge* e = active[i];
            if (e->bottom == y) continue;
            e->x += e->delta;
            place(active, kept++, e);
        }
        return kept;
    }

    // The edges in order of top, those of one top in the order they came, counted into
    // place; the last bottom.
    int sortByTop() {
        int top = edges_[0].top, lastTop = top, bottom = edges_[0].bottom;
        for (const ScanEdge& e : edges_) {
            top = std::min(top, e.top);
            lastTop = std::max(lastTop, e.top);
            bottom = std::max(bottom, e.bottom);
        }
        starts_.assign(std::size_t(lastTop - top) + 2, 0);
        for (const ScanEdge& e : edges_) ++starts_[std::size_t(e.top - top) + 1];
        for (std::size_t i = 1; i < starts_.size(); ++i) starts_[i] += starts_[i - 1];
        sorted_.resize(edges_.size());
        for (const ScanEdge& e : edges_) sorted_[starts_[std::size_t(e.top - top)]++] = e;
        edges_.swap(sorted_);
        return bottom;
    }

    // Edges whose pixel x stays at or beyond right on all their rows dropped; those at or
    // before left made upright, at the least x.
    void foldOutside(int left, int right) {
        std::size_t kept = 0;
        for (ScanEdge& e : edges_) {
            // x on the last row, wrapping as the steps would.
            const auto last = static_cast<std::int32_t>(static_cast<std::uint32_t>(e.x) +
                                                        static_cast<std::uint32_t>(e.bottom - e.top) *
                                                            static_cast<std::uint32_t>(e.delta));
            const int a = e.x >> 16, b = last >> 16;
            if (std::min(a, b) >= right) continue;
            if (std::max(a, b) <= left) {
                e.x = std::numeric_limits<std::int32_t>::min();
                e.delta = 0;
            }
            edges_[kept++] = e;
        }
        edges_.resize(kept);
    }

    std::vector<ScanEdge> edges_, sorted_;
    std::vector<ScanEdge*> active_;
    std::vector<std::size_t> starts_;  // by top: where the edges of each go
    std::vector<std::int32_t> grid_;   // rows of the box's cells, each the sum of its crossings
    bool gridded_ = true;
};

}  // namespace plat
