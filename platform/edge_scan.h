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
// - Rings of 26.6 points small enough for the grid are counted into it edge by edge as they
//   are made, without a list; a row's sum visits only its cells with crossings, found
//   sixteen at a time.
// - A fill and an outline over it may share one grid: the outline's windings times 2^16
//   above the fill's count, each pixel set once in the colour that would show last.
// - The lists kept between calls only grow; the grid is left all zero.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {

// Steps of edges with a run up to this many units (26.6 or whole pixels) come from a table.
inline constexpr std::int32_t kMostTabledRun = 4096;

// 2^48 / run + 1 for each run: for m below 2^15, m * that >> 32 is m * 2^16 / run truncated
// (the error, under 2^15 / 2^32, stays short of the least distance to the next whole, 1 / run),
// the product under 2^63.
struct StepReciprocals {
    std::array<std::uint64_t, kMostTabledRun + 1> of{};
    constexpr StepReciprocals() {
        for (std::int32_t run = 1; run <= kMostTabledRun; ++run) of[std::size_t(run)] = (std::uint64_t(1) << 48) / std::uint64_t(run) + 1;
    }
};
inline constexpr StepReciprocals kStepReciprocals{};

// Whether rise / run * 65536 truncated, the run positive, lies within 32 bits: the edge moves
// under 2^15 pixels a row (or just that far leftwards).
inline bool stepFits(std::int32_t rise, std::int32_t run) {
    const std::int64_t most = std::int64_t(run) << 15;
    return rise >= -most && rise < most;
}

// The painter's division in doubles, rise / run * 65536 truncated; where that leaves 32 bits,
// the nearest bound of them.
inline std::int32_t dividedStep(std::int32_t rise, std::int32_t run) {
    using Bounds = std::numeric_limits<std::int32_t>;
    if (!stepFits(rise, run)) return rise < 0 ? Bounds::min() : Bounds::max();
    return static_cast<std::int32_t>(rise / double(run) * 65536.);
}

// Whether edgeStep takes the step of rise over run from the table: the run in it, the rise
// under 2^15 either way (so the step fits 32 bits).
inline bool stepTabled(std::int32_t rise, std::int32_t run) {
    // One test, not a branch for each bound.
    return (run <= kMostTabledRun) & (std::uint32_t(rise) + 32767u <= 65534u);
}

// edgeStep's step from the table.
inline std::int32_t tabledStep(std::int32_t rise, std::int32_t run) {
    const std::uint64_t m = std::uint64_t(rise < 0 ? -rise : rise);
    const auto q = static_cast<std::int32_t>((m * kStepReciprocals.of[std::size_t(run)]) >> 32);
    return rise < 0 ? -q : q;
}

// An edge's step a row in 16.16, rise / run * 65536 truncated, as dividedStep gives it (the
// double quotient lies nearer the exact one than any whole does), the run positive: by a
// product with the run's reciprocal where the rise is under 2^15 and the run in the table,
// else by that division.
inline std::int32_t edgeStep(std::int32_t rise, std::int32_t run) {
    return stepTabled(rise, run) ? tabledStep(rise, run) : dividedStep(rise, run);
}

// The 16.16 distance across that an edge of a step that fits 32 bits goes in `down` (16.16)
// from its start, as the scan steps on from there.
inline std::int64_t steppedShift(std::int32_t step, std::int64_t down) { return (std::int64_t(step) * down) >> 16; }

// The 16.16 distance across that an edge of the step, rise over run, goes in `down` (16.16)
// from its start: by the step where it fits 32 bits, as the scan steps on from there; else by
// the rise and run themselves, exactly, rounded down. An edge whose step leaves 32 bits
// moves 2^15 pixels or more a row: with its ends within EdgeScan::kMostRingCoordinate (26.6)
// or 2^15 pixels (whole), its run is a row at most, so it crosses one row and is never
// stepped on.
inline std::int64_t edgeShift(std::int32_t step, std::int32_t rise, std::int32_t run, std::int64_t down) {
    if (stepFits(rise, run)) return steppedShift(step, down);
    const std::int64_t n = std::int64_t(rise) * down;
    return n / run - (n % run < 0 ? 1 : 0);
}

struct ScanEdge {
    std::int32_t x = 0, delta = 0;  // 16.16 at the top row's centre, half a pixel on; the step a row
    int top = 0, bottom = 0;        // rows, both drawn
    int winding = 1;                // +1 downwards, -1 upwards (the non-zero rule's count)
};

// The step and first x of an edge of rise over run (the run positive), starting at `start`
// (16.16) and `down` (16.16) above its first row's centre: the step by edgeStep, or by the
// painter's division if divide.
inline void stepEdge(std::int32_t start, std::int32_t rise, std::int32_t run, std::int64_t down, bool divide,
                     ScanEdge& e) {
    if (!divide && stepTabled(rise, run)) {
        e.delta = tabledStep(rise, run);
        e.x = static_cast<std::int32_t>(start + steppedShift(e.delta, down));
        return;
    }
    e.delta = divide ? dividedStep(rise, run) : edgeStep(rise, run);
    e.x = static_cast<std::int32_t>(start + edgeShift(e.delta, rise, run, down));
}

// A point in 26.6.
struct FixedPoint {
    std::int32_t x = 0, y = 0;
};

// The edge from a to b over the rows whose centres lie in (a.y, b.y] and within top ..
// bottom, x at each centre plus half a pixel in 16.16; false where it crosses no such row.
// Its step by dividedStep if divide, else as edgeStep finds it.
inline bool rowEdge(FixedPoint a, FixedPoint b, int top, int bottom, bool divide, ScanEdge& e) {
    e.winding = 1;
    if (a.y > b.y) {
        std::swap(a, b);
        e.winding = -1;
    }
    e.top = std::max(top, (a.y + 32) >> 6);
    e.bottom = std::min(bottom, (b.y - 32) >> 6);
    if (e.top > e.bottom) return false;
    const std::int32_t start = 32768 + a.x * 1024;
    if (a.x == b.x) {
        e.x = start;
        e.delta = 0;
        return true;
    }
    stepEdge(start, b.x - a.x, b.y - a.y, std::int64_t(e.top) * 65536 + 32768 - a.y * 1024, divide, e);
    return true;
}

// The edge from (ax, ay) to (bx, by), whole pixels, over the rows ay .. by - 1 (or the other
// way round), x at each centre plus half a pixel in 16.16; false for a flat one. Its winding
// is left at +1.
inline bool pixelEdge(int ax, int ay, int bx, int by, ScanEdge& e) {
    if (ay == by) return false;
    if (ay > by) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    const std::int32_t start = ax * 65536 + 32768;
    if (ax == bx) {
        e.x = start;
        e.delta = 0;
    } else {
        stepEdge(start, bx - ax, by - ay, 32768, false, e);
    }
    e.top = ay;
    e.bottom = by - 1;
    e.winding = 1;
    return true;
}

// edge(a, b) for each edge of the closed ring of n points: each point to the next, the last
// back to the first.
template <class P, class Edge>
void forEachRingEdge(const P* ring, std::size_t n, Edge&& edge) {
    if (n == 0) return;
    for (std::size_t i = 0; i + 1 < n; ++i) edge(ring[i], ring[i + 1]);
    edge(ring[n - 1], ring[0]);
}

class EdgeScan {
public:
    // The edges of the next scan, any order; none drawn until a scan, which uses them up.
    std::vector<ScanEdge>& edges() { return edges_; }

    // The edges rowEdge makes of the closed rings of 26.6 points (parts of consecutive points)
    // over the rows top .. bottom, added to edges(); their steps by the painter's division if
    // divide.
    void addRings(const FixedPoint* points, const std::size_t* counts, std::size_t parts, int top, int bottom,
                  bool divide) {
        forRingEdges(points, counts, parts, top, bottom, divide, [&](const ScanEdge& e) { edges_.push_back(e); });
    }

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

    // nonZero(left, right, span) of the edges rowEdge makes of the closed rings of 26.6 points
    // (parts of consecutive points, each closed back to its first) over the rows top ..
    // bottom, counted straight into the grid without a list of edges; false, nothing done,
    // where they would not be counted into it: the grid off, a box beyond kMostCells or points
    // beyond kMostRingCoordinate.
    template <class Span>
    bool nonZeroRings(const FixedPoint* points, const std::size_t* counts, std::size_t parts, int top, int bottom,
                      int left, int right, Span&& span) {
        Box box;
        if (!gridded_ || !ringsBox(points, counts, parts, top, bottom, box)) return false;
        if (box.top > box.bottom) return true;
        const bool held = box.first < left || box.last > right;
        box.first = std::clamp(box.first, left, right);
        box.last = std::clamp(box.last, left, right);
        if (box.cells() > kMostCells) return false;
        const auto edges = [&](auto&& count) {
            forRingEdges(points, counts, parts, box.top, box.bottom, false,
                         [&](const ScanEdge& e) { count(e, e.winding); });
        };
        countAndSum<1>(
            edges, box, held, right, [](std::int32_t sum) { return int(sum != 0); },
            [&](int, int y, int first, int end) { span(y, first, end); });
        return true;
    }

    // In one count, the odd-even fill of the edges given (edges(), which it uses up) and
    // nonZeroRings' outline of the rings over it: outline(y, first, end) for each run of the
    // outline's pixels, fill(y, first, end) for each run of the fill's outside it, the pixels
    // oddEven and then nonZeroRings would leave. False, nothing done (the edges kept), where
    // nonZeroRings would not count the rings, the two boxes together exceed kMostCells, the
    // fill crosses rows beyond 32-bit steps or columns beyond left .. right, or either has
    // 32768 edges or more.
    template <class Outline, class Fill>
    bool fillUnderRings(const FixedPoint* points, const std::size_t* counts, std::size_t parts, int top, int bottom,
                        int left, int right, Outline&& outline, Fill&& fill) {
        Box rings, filled;
        if (!gridded_ || edges_.empty() || edges_.size() >= kMostLayerEdges ||
            !ringsBox(points, counts, parts, top, bottom, rings) || rings.points >= kMostLayerEdges ||
            !edgesBox(filled) || filled.first < left || filled.last > right)
            return false;
        Box box = filled;
        const bool held = rings.top <= rings.bottom && (rings.first < left || rings.last > right);
        if (rings.top <= rings.bottom) {
            box.first = std::min(filled.first, std::clamp(rings.first, left, right));
            box.last = std::max(filled.last, std::clamp(rings.last, left, right));
            box.top = std::min(filled.top, rings.top);
            box.bottom = std::max(filled.bottom, rings.bottom);
        }
        if (box.cells() > kMostCells) return false;
        // A cell holds the outline's winding times 2^16 and the fill's count of crossings
        // (under 2^15) below it.
        const auto edges = [&](auto&& count) {
            for (const ScanEdge& e : edges_) count(e, 1);
            if (rings.top <= rings.bottom)
                forRingEdges(points, counts, parts, rings.top, rings.bottom, false,
                             [&](const ScanEdge& e) { count(e, e.winding * 65536); });
        };
        countAndSum<2>(
            edges, box, held, right, [](std::int32_t sum) { return (sum >> 16) != 0 ? 2 : int(sum & 1); },
            [&](int layer, int y, int first, int end) {
                if (layer == 2) outline(y, first, end);
                else fill(y, first, end);
            });
        edges_.clear();
        return true;
    }

    // The bound of nonZeroRings' coordinates, in 26.6: 16.16 x stays within 32 bits.
    static constexpr std::int32_t kMostRingCoordinate = 1 << 20;

private:
    static constexpr std::size_t kMostLayerEdges = 1 << 15;

    // The columns first .. last and rows top .. bottom of the crossings, and the points counted.
    struct Box {
        int first = 0, last = 0, top = 0, bottom = 0;
        std::size_t points = 0;
        std::int64_t columns() const { return std::int64_t(last) - first + 1; }
        std::int64_t cells() const { return columns() * (std::int64_t(bottom) - top + 1); }
    };

    // The grid of a box as its edges are counted into it: row y's cell of column x at
    // grid[origin + y * columns + x], x held within first .. last.
    struct Cells {
        std::int32_t* grid;
        std::ptrdiff_t origin;
        std::int64_t columns;
        int first, last;
    };

    // The box of the rings' edges over the rows top .. bottom (none crosses a row where
    // top > bottom); false for points beyond kMostRingCoordinate.
    static bool ringsBox(const FixedPoint* points, const std::size_t* counts, std::size_t parts, int top, int bottom,
                         Box& box) {
        for (std::size_t k = 0; k < parts; ++k) box.points += counts[k];
        if (box.points == 0) {
            box.top = 1;
            return true;
        }
        std::int32_t minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
        for (std::size_t i = 1; i < box.points; ++i) {
            minX = std::min(minX, points[i].x);
            maxX = std::max(maxX, points[i].x);
            minY = std::min(minY, points[i].y);
            maxY = std::max(maxY, points[i].y);
        }
        const auto beyond = [](std::int32_t v) { return v < -kMostRingCoordinate || v > kMostRingCoordinate; };
        if (beyond(minX) || beyond(maxX) || beyond(minY) || beyond(maxY)) return false;
        // The crossings' pixels: within the points' columns, but for a step's rounding at the ends.
        box.first = ((32768 + minX * 1024) >> 16) - 1;
        box.last = ((32768 + maxX * 1024) >> 16) + 1;
        box.top = std::max(top, (minY + 32) >> 6);
        box.bottom = std::min(bottom, (maxY - 32) >> 6);
        return true;
    }

    // count(e) for each edge of the rings that crosses a row of top .. bottom, as rowEdge
    // makes it.
    template <class Count>
    static void forRingEdges(const FixedPoint* points, const std::size_t* counts, std::size_t parts, int top,
                             int bottom, bool divide, Count&& count) {
        const FixedPoint* ring = points;
        ScanEdge e;
        for (std::size_t k = 0; k < parts; ring += counts[k++])
            forEachRingEdge(ring, counts[k], [&](FixedPoint a, FixedPoint b) {
                if (rowEdge(a, b, top, bottom, divide, e)) count(e);
            });
    }

    // The box of the given edges' crossings; false where an edge's steps would leave 32 bits.
    bool edgesBox(Box& box) const {
        box = {std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), edges_[0].top, edges_[0].bottom};
        for (const ScanEdge& e : edges_) {
            const std::int64_t end = std::int64_t(e.x) + std::int64_t(e.bottom - e.top) * e.delta;
            if (end < std::numeric_limits<std::int32_t>::min() || end > std::numeric_limits<std::int32_t>::max())
                return false;
            const int a = e.x >> 16, b = static_cast<std::int32_t>(end) >> 16;
            box.first = std::min({box.first, a, b});
            box.last = std::max({box.last, a, b});
            box.top = std::min(box.top, e.top);
            box.bottom = std::max(box.bottom, e.bottom);
        }
        return true;
    }

    // The crossings of the edge, add each, counted into the cells, their columns held within
    // the grid's if held (else they lie within it); the cells' shape taken by value, so that
    // the stores into them do not make it be read again.
    template <bool held>
    static void countEdge(const ScanEdge& e, int add, const Cells cells) {
        std::int32_t* cell = cells.grid + (cells.origin + std::ptrdiff_t(e.top) * cells.columns);
        std::int32_t x = e.x;
        for (int y = e.top;; ++y, cell += cells.columns) {
            cell[held ? std::clamp(x >> 16, cells.first, cells.last) : x >> 16] += add;
            if (y == e.bottom) break;
            x += e.delta;  // within 32 bits up to the last row's x
        }
    }

    // The edges counted into the grid of the box (edges(count) calls count(e, add) for each),
    // their crossings held within its columns if held, and the runs of its rows' layers made
    // from it, cut at right (see sumRows).
    template <int runsToRight, class Edges, class Layer, class Run>
    void countAndSum(const Edges& edges, const Box& box, bool held, int right, Layer&& layer, Run&& run) {
        // Room past the last row for the cells read beyond it in sixteens.
        const std::size_t cells = std::size_t(box.cells()) + 15;
        if (grid_.size() < cells) grid_.resize(cells);
        const std::int64_t columns = box.columns();
        const Cells at{grid_.data(), -std::ptrdiff_t(box.top) * columns - box.first, columns, box.first, box.last};
        if (held) edges([&](const ScanEdge& e, int add) { countEdge<true>(e, add, at); });
        else edges([&](const ScanEdge& e, int add) { countEdge<false>(e, add, at); });
        sumRows<runsToRight>(box, right, layer, run);
    }

    // A bit for each of the n cells (1 to 64) that is not zero, the first cell's lowest; the
    // cells are read in sixteens, up to fifteen past the n.
    static std::uint64_t crossed(const std::int32_t* cells, int n) {
        std::uint64_t bits = 0;
        for (int i = 0; i < n; i += 16) bits |= std::uint64_t(crossedOfSixteen(cells + i)) << i;
        return n == 64 ? bits : bits & ((std::uint64_t(1) << n) - 1);
    }

    // A bit for each of the sixteen cells that is not zero, the first cell's lowest: packed
    // to bytes with saturation, which keeps a cell's zero or not.
    static unsigned crossedOfSixteen(const std::int32_t* cells) {
#if defined(__SSE2__)
        const auto* four = reinterpret_cast<const __m128i*>(cells);
        const __m128i low = _mm_packs_epi32(_mm_loadu_si128(four), _mm_loadu_si128(four + 1));
        const __m128i high = _mm_packs_epi32(_mm_loadu_si128(four + 2), _mm_loadu_si128(four + 3));
        const __m128i bytes = _mm_packs_epi16(low, high);
        return ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128()))) & 0xFFFFu;
#else
        unsigned bits = 0;
        for (int k = 0; k < 16; ++k) bits |= unsigned(cells[k] != 0) << k;
        return bits;
#endif
    }

    // The grid's rows each summed from the left and left all zero: layer(sum) tells which
    // layer a pixel belongs to (0 for none), run(layer, y, first, end) takes each run of one
    // layer's pixels, cut at right. A row's run still open at its end reaches right if of the
    // layer runsToRight, else is dropped (the odd-even rule's crossing without a partner).
    // Only the cells with a crossing are visited, found 64 at a time.
    template <int runsToRight, class Layer, class Run>
    void sumRows(const Box& box, int right, Layer&& layer, Run&& run) {
        const std::int64_t columns = box.columns();
        std::int32_t* const grid = grid_.data();
        for (int y = box.top; y <= box.bottom; ++y) {
            std::int32_t* const row = grid + std::ptrdiff_t(y - box.top) * columns;
            std::int32_t sum = 0;
            int start = 0, open = 0;
            for (std::int64_t base = 0; base < columns; base += 64)
                for (std::uint64_t m = crossed(row + base, int(std::min<std::int64_t>(64, columns - base))); m != 0;
                     m &= m - 1) {
                    const std::int64_t c = base + __builtin_ctzll(m);
                    sum += row[c];
                    row[c] = 0;
                    const int now = layer(sum);
                    if (now == open) continue;
                    const int x = box.first + int(c);
                    if (open != 0 && start < right) run(open, y, start, std::min(x, right));
                    start = x;
                    open = now;
                }
            if (open != 0 && open == runsToRight && start < right) run(open, y, start, right);
        }
    }

    // The edges counted into the grid and their spans made from it, their crossings' pixels
    // held within left .. right as the non-zero rule holds them (the odd-even one passes the
    // least and greatest int); false, nothing done, for a box beyond kMostCells or an edge
    // whose steps would leave 32 bits.
    template <bool nonZero, class Span>
    bool counted(int left, int right, Span&& span) {
        Box box;
        if (!gridded_ || edges_.empty() || !edgesBox(box)) return false;
        const bool held = box.first < left || box.last > right;
        box.first = std::clamp(box.first, left, right);
        box.last = std::clamp(box.last, left, right);
        if (box.cells() > kMostCells) return false;
        const auto edges = [&](auto&& count) {
            for (const ScanEdge& e : edges_) count(e, nonZero ? e.winding : 1);
        };
        countAndSum<nonZero ? 1 : 0>(
            edges, box, held, right, [](std::int32_t sum) { return nonZero ? int(sum != 0) : int(sum & 1); },
            [&](int, int y, int first, int end) { span(y, first, end); });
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
