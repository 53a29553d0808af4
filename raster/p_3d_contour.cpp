// Contours of the height grid: two triangles a cell (SW, NW, NE) and (SW, NE, SE), each
// crossed by the level in a segment. A crossing is worked out from the lower end of its edge
// (by y, then x), so the two triangles beside an edge find it bit for bit alike; segments
// are joined through the points where exactly two of them meet, and the chains then
// stitched with the toolbox like any others. On the stored values, the cells whose corners
// all lie strictly on one side of the level are passed over from side bits of each value,
// 64 values a word, and unread where a whole block of cells lies on one side by the block
// z ranges the grid keeps until a value is stored.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "geometry/i_Geom.h"
#include "raster/p_3d.h"

namespace {

// Crossing points closer than this in x and in y are one.
constexpr double kSamePoint = 1e-8;

struct Tcorner {
    double x, y, z;
};

struct Tsegment {
    xyrec ends[2];
};

class TtriangleTracer {
public:
    explicit TtriangleTracer(double level) : level(level) {}

    // The crossing of the triangle: a segment when it has two points (three points, which
    // only rounding far from the origin can give, make two).
    void trace(const Tcorner& p1, const Tcorner& p2, const Tcorner& p3) {
        if (p1.z == p2.z && p2.z == p3.z) return;
        if (level < std::min({p1.z, p2.z, p3.z}) || level > std::max({p1.z, p2.z, p3.z})) return;
        count = 0;
        edge(p1, p2);
        edge(p1, p3);
        edge(p3, p2);
        for (int k = 0; k + 1 < count; ++k) segments.push_back({{found[k], found[k + 1]}});
    }

    // Both triangles of a cell, after a test of the cell as a whole.
    void cell(const Tcorner& sw, const Tcorner& nw, const Tcorner& ne, const Tcorner& se) {
        if (level < std::min({sw.z, nw.z, ne.z, se.z}) || level > std::max({sw.z, nw.z, ne.z, se.z})) return;
        trace(sw, nw, ne);
        trace(sw, ne, se);
    }

    std::vector<Tsegment> segments;

private:
    void add(double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y) || count == int(std::size(found))) return;
        for (int k = 0; k < count; ++k)
            if (std::fabs(found[k].x - x) <= kSamePoint && std::fabs(found[k].y - y) <= kSamePoint) return;
        found[count++] = {x, y};
    }

    void edge(const Tcorner& a, const Tcorner& b) {
        if (a.z == level && b.z == level) {
            add(a.x, a.y);
            add(b.x, b.y);
            return;
        }
        if (a.z == b.z) return;
        const bool fromB = b.y < a.y || (b.y == a.y && b.x < a.x);
        const Tcorner& low = fromB ? b : a;
        const Tcorner& high = fromB ? a : b;
        const double u = (level - low.z) / (high.z - low.z);
        if (u >= 0 && u <= 1) add(low.x + u * (high.x - low.x), low.y + u * (high.y - low.y));
    }

    double level;
    // A triangle has three corners; two crossings at most stay apart.
    xyrec found[3];
    int count = 0;
};

struct Tend {
    xyrec at;
    std::size_t e;  // segment e / 2, its end e % 2
};

// The segments' ends ordered so that equal points lie together: in bands of y, each band's
// by x then y (a band a function of y alone, so equal points share one).
std::vector<Tend> endsTogether(const std::vector<Tsegment>& segments) {
    const std::size_t ends = 2 * segments.size();
    double low = INFINITY, high = -INFINITY;
    for (const Tsegment& s : segments)
        for (const xyrec& p : s.ends) low = std::min(low, p.y), high = std::max(high, p.y);
    const std::size_t bands = std::max<std::size_t>(1, ends / 16);
    const double scale = high > low ? double(bands) / (high - low) : 0;
    const auto band = [&](double y) { return std::min(bands - 1, std::size_t((y - low) * scale)); };
    std::vector<std::size_t> first(bands + 1, 0);
    for (const Tsegment& s : segments)
        for (const xyrec& p : s.ends) ++first[band(p.y) + 1];
    for (std::size_t b = 0; b < bands; ++b) first[b + 1] += first[b];
    std::vector<Tend> order(ends);
    std::vector<std::size_t> next(first.begin(), first.end() - 1);
    for (std::size_t e = 0; e < ends; ++e) {
        const xyrec& p = segments[e / 2].ends[e % 2];
        order[next[band(p.y)]++] = {p, e};
    }
    for (std::size_t b = 0; b < bands; ++b)
        std::sort(order.begin() + std::ptrdiff_t(first[b]), order.begin() + std::ptrdiff_t(first[b + 1]),
                  [](const Tend& a, const Tend& b) { return a.at.x < b.at.x || (a.at.x == b.at.x && a.at.y < b.at.y); });
    return order;
}

// The segments as chains: joined through every point that exactly two segment ends share,
// ended at the others; segments meeting in pairs all round become rings.
void joinSegments(const std::vector<Tsegment>& segments, TpolyXyValues& into) {
    const std::size_t ends = 2 * segments.size();
    const auto at = [&](std::size_t e) -> const xyrec& { return segments[e / 2].ends[e % 2]; };
    const std::vector<Tend> order = endsTogether(segments);
    constexpr std::size_t kNone = SIZE_MAX;
    std::vector<std::size_t> partner(ends, kNone);
    for (std::size_t i = 0; i < ends;) {
        std::size_t j = i + 1;
        while (j < ends && order[j].at == order[i].at) ++j;
        if (j - i == 2) {
            partner[order[i].e] = order[i + 1].e;
            partner[order[i + 1].e] = order[i].e;
        }
        i = j;
    }
    std::vector<bool> used(segments.size(), false);
    const auto walk = [&](std::size_t e) {
        Txyvalues chain = {at(e)};
        for (;;) {
            used[e / 2] = true;
            const std::size_t other = e ^ 1;
            chain.push_back(at(other));
            const std::size_t next = partner[other];
            if (next == kNone || used[next / 2]) break;
            e = next;
        }
        into.push_back(std::move(chain));
    };
    for (std::size_t e = 0; e < ends; ++e)
        if (partner[e] == kNone && !used[e / 2]) walk(e);
    for (std::size_t s = 0; s < segments.size(); ++s)
        if (!used[s]) walk(2 * s);
}

// The side of z each of n values lies on, a bit a value from bit 0 of word 0: in below when
// less than z, in above when greater, in neither when on it (or NaN).
void levelSides(const double* values, std::size_t n, double z, std::uint64_t* below, std::uint64_t* above) {
    for (std::size_t w = 0; w * 64 < n; ++w) {
        const double* word = values + w * 64;
        const std::size_t count = std::min<std::size_t>(64, n - w * 64);
        std::uint64_t low = 0, high = 0;
        std::size_t k = 0;
#if defined(__SSE2__)
        const __m128d level = _mm_set1_pd(z);
        for (; k + 4 <= count; k += 4) {
            const __m128d a = _mm_loadu_pd(word + k), b = _mm_loadu_pd(word + k + 2);
            low |= std::uint64_t(_mm_movemask_pd(_mm_cmplt_pd(a, level)) | _mm_movemask_pd(_mm_cmplt_pd(b, level)) << 2)
                   << k;
            high |= std::uint64_t(_mm_movemask_pd(_mm_cmpgt_pd(a, level)) | _mm_movemask_pd(_mm_cmpgt_pd(b, level)) << 2)
                    << k;
        }
#endif
        for (; k < count; ++k) {
            low |= std::uint64_t(word[k] < z) << k;
            high |= std::uint64_t(word[k] > z) << k;
        }
        below[w] = low;
        above[w] = high;
    }
}

// The cells of a word of corner bits, bit k for the cell from corner k to corner k + 1,
// whose corners all have the bit; next is the following word.
std::uint64_t allCorners(std::uint64_t word, std::uint64_t next) {
    return word & (word >> 1 | next << 63);
}

// Sample positions from `from` every `step` while below `to`, then `to`.
std::vector<double> samplesAlong(double from, double to, double step) {
    std::vector<double> at;
    for (double k = 0;; ++k) {
        const double v = from + k * step;
        if (!(v < to)) break;
        at.push_back(v);
    }
    at.push_back(to);
    return at;
}

// One tracer a level of the ascending list.
std::vector<TtriangleTracer> tracersOf(const std::vector<double>& levels) {
    std::vector<TtriangleTracer> tracers;
    tracers.reserve(levels.size());
    for (const double z : levels) tracers.emplace_back(z);
    return tracers;
}

// The cell offered to the tracers of the levels its corners span, found by bisection; a cell
// with a NaN corner is offered to every level, as each level's own pass offers it.
void offerCell(std::vector<TtriangleTracer>& tracers, const std::vector<double>& levels, const Tcorner& sw,
               const Tcorner& nw, const Tcorner& ne, const Tcorner& se) {
    const bool anyNaN = std::isnan(sw.z) || std::isnan(nw.z) || std::isnan(ne.z) || std::isnan(se.z);
    std::size_t from = 0, to = levels.size();
    if (!anyNaN) {
        from = std::size_t(std::lower_bound(levels.begin(), levels.end(), std::min({sw.z, nw.z, ne.z, se.z})) - levels.begin());
        to = std::size_t(std::upper_bound(levels.begin(), levels.end(), std::max({sw.z, nw.z, ne.z, se.z})) - levels.begin());
    }
    for (std::size_t k = from; k < to; ++k) tracers[k].cell(sw, nw, ne, se);
}

// Each level's segments in chains, stitched; none for the levels outside low..high.
void joinLevels(std::vector<TtriangleTracer>& tracers, const std::vector<double>& levels, double low, double high,
                std::vector<TpolyXyValues>& lines) {
    for (std::size_t k = 0; k < levels.size(); ++k) {
        if (levels[k] < low || levels[k] > high) continue;
        joinSegments(tracers[k].segments, lines[k]);
        if (!lines[k].empty()) sharedToolbox().StitchLines(lines[k]);
    }
}

}  // namespace

const std::vector<Tgrid::TzRange>& Tgrid::blockRanges() {
    if (!fblocks.empty() || fcols < 2 || frows < 2) return fblocks;
    const std::int64_t across = (fcols - 2) / kBlockCols + 1, up = (frows - 2) / kBlockRows + 1;
    fblocks.assign(std::size_t(across * up), {INFINITY, -INFINITY});
    std::vector<bool> nan(std::size_t(across), false);
    for (std::int64_t by = 0; by < up; ++by) {
        TzRange* ranges = &fblocks[std::size_t(by * across)];
        nan.assign(std::size_t(across), false);
        const std::int64_t lastRow = std::min<std::int64_t>((by + 1) * kBlockRows, frows - 1);
        for (std::int64_t r = by * kBlockRows; r <= lastRow; ++r) {
            const double* row = &cells[std::size_t(r * fcols)];
            for (std::int64_t bx = 0; bx < across; ++bx) {
                const std::int64_t lastCol = std::min<std::int64_t>((bx + 1) * kBlockCols, fcols - 1);
                double low = ranges[bx].low, high = ranges[bx].high;
                bool anyNaN = false;
                for (std::int64_t c = bx * kBlockCols; c <= lastCol; ++c) {
                    const double v = row[c];
                    low = v < low ? v : low;
                    high = v > high ? v : high;
                    anyNaN |= v != v;
                }
                ranges[bx] = {low, high};
                if (anyNaN) nan[std::size_t(bx)] = true;
            }
        }
        for (std::int64_t bx = 0; bx < across; ++bx)
            if (nan[std::size_t(bx)]) ranges[bx] = {-INFINITY, INFINITY};
    }
    return fblocks;
}

// Whether the cell's block lies wholly on one side of z, every cell of it not crossed.
bool Tgrid::blockUncrossed(std::int64_t col, std::int64_t row, double z) const {
    const std::int64_t across = (fcols - 2) / kBlockCols + 1;
    const TzRange& block = fblocks[std::size_t(row / kBlockRows * across + col / kBlockCols)];
    return block.high < z || block.low > z;
}

bool Tgrid::GetContour(double z, TpolyXyValues& xy) {
    return GetContour(z, 0, 0, std::int32_t(fcols) - 1, std::int32_t(frows) - 1, xy);
}

bool Tgrid::GetContour(double z, std::int32_t col1, std::int32_t row1, std::int32_t col2, std::int32_t row2,
                       TpolyXyValues& xy) {
    return GetContour(z, col1, row1, col2, row2, 1, xy);
}

bool Tgrid::GetContour(double z, std::int32_t col1, std::int32_t row1, std::int32_t col2, std::int32_t row2,
                       int resolution, TpolyXyValues& xy) {
    col1 = std::max(col1, 0);
    row1 = std::max(row1, 0);
    col2 = std::min<std::int64_t>(col2, std::int64_t(fcols) - 1);
    row2 = std::min<std::int64_t>(row2, std::int64_t(frows) - 1);
    if (col1 >= col2 || row1 >= row2 || z < fminz || z > fmaxz) return false;
    const int n = std::max(resolution, 1);
    if (n > maxResolution) {
        setErr("A contour resolution of " + std::to_string(resolution) + " is more than " +
               std::to_string(maxResolution));
        return false;
    }
    const std::uint64_t subCells = std::uint64_t(col2 - col1) * std::uint64_t(row2 - row1) * std::uint64_t(n) * n;
    if (subCells > maxContourCells) {
        setErr("A contour over " + std::to_string(subCells) + " cells is more than " +
               std::to_string(maxContourCells));
        return false;
    }
    xy.clear();
    TtriangleTracer tracer(z);
    if (n == 1) {
        // Which side of the level each value of a row lies on, a bit a value, 64 values a
        // word; a cell whose four corners all lie strictly below or all strictly above is
        // not crossed. The words of cells of blocks the level does not cross are passed
        // over unread, and with them the word before needs no look at the values after.
        const std::size_t width = std::size_t(col2 - col1 + 1), words = (width + 63) / 64;
        // A word's bits of a row, kept for the next row, whose south row it is.
        struct Tbits {
            std::int64_t row = -1;
            std::uint64_t below = 0, above = 0;
        };
        std::vector<Tbits> southBits(words), northBits(words);
        std::vector<std::uint64_t> bothBelow(words + 1, 0), bothAbove(words + 1, 0);
        std::vector<bool> crossable(words + 1, false);
        const auto bitsOf = [&](std::int64_t row, std::size_t w, Tbits& bits) {
            if (bits.row == row) return;
            const std::size_t count = std::min<std::size_t>(64, width - w * 64);
            levelSides(&cells[std::size_t(col1 + std::int64_t(w * 64) + row * fcols)], count, z, &bits.below,
                       &bits.above);
            bits.row = row;
        };
        blockRanges();
        for (std::int32_t r = row1; r < row2; ++r) {
            bool any = false;
            for (std::size_t w = 0; w < words; ++w) {
                const std::int64_t first = col1 + std::int64_t(w * 64), last = std::min<std::int64_t>(first + 63, col2 - 1);
                crossable[w] = first <= last && !(blockUncrossed(first, r, z) && blockUncrossed(last, r, z));
                any = any || crossable[w];
            }
            if (!any) continue;
            for (std::size_t w = 0; w < words; ++w) {
                if (!crossable[w] && !(w > 0 && crossable[w - 1])) continue;
                bitsOf(r, w, southBits[w]);
                bitsOf(r + 1, w, northBits[w]);
                bothBelow[w] = southBits[w].below & northBits[w].below;
                bothAbove[w] = southBits[w].above & northBits[w].above;
            }
            const double y = fminy + r * fstep, yn = fminy + (r + 1) * fstep;
            for (std::size_t w = 0; w < words; ++w) {
                if (!crossable[w]) continue;
                const std::size_t inWord = std::min<std::size_t>(64, width - 1 - w * 64);
                std::uint64_t crossed = ~(allCorners(bothBelow[w], bothBelow[w + 1]) |
                                          allCorners(bothAbove[w], bothAbove[w + 1]));
                if (inWord < 64) crossed &= (std::uint64_t(1) << inWord) - 1;
                for (; crossed != 0; crossed &= crossed - 1) {
                    const std::int32_t c = col1 + std::int32_t(w * 64) + std::countr_zero(crossed);
                    const double x = fminx + c * fstep, xe = fminx + (c + 1) * fstep;
                    tracer.cell({x, y, stored(c, r)}, {x, yn, stored(c, r + 1)}, {xe, yn, stored(c + 1, r + 1)},
                                {xe, y, stored(c + 1, r)});
                }
            }
            southBits.swap(northBits);
        }
    } else {
        // Rows of smooth heights, each evaluated once from west to east.
        const std::int64_t k1 = std::int64_t(col1) * n, k2 = std::int64_t(col2) * n;
        const std::int64_t j1 = std::int64_t(row1) * n, j2 = std::int64_t(row2) * n;
        const auto heights = [&](std::int64_t j, std::vector<double>& row) {
            row.resize(std::size_t(k2 - k1 + 1));
            for (std::int64_t k = k1; k <= k2; ++k) row[std::size_t(k - k1)] = CurvedZ(double(k) / n, double(j) / n);
        };
        const double sub = fstep / n;
        std::vector<double> south, north;
        heights(j1, south);
        for (std::int64_t j = j1; j < j2; ++j) {
            heights(j + 1, north);
            const double y = fminy + double(j) * sub, yn = fminy + double(j + 1) * sub;
            for (std::int64_t k = k1; k < k2; ++k) {
                const std::size_t i = std::size_t(k - k1);
                const double x = fminx + double(k) * sub, xe = fminx + double(k + 1) * sub;
                tracer.cell({x, y, south[i]}, {x, yn, north[i]}, {xe, yn, north[i + 1]}, {xe, y, south[i + 1]});
            }
            south.swap(north);
        }
    }
    joinSegments(tracer.segments, xy);
    if (!xy.empty()) sharedToolbox().StitchLines(xy);
    return !xy.empty();
}

void Tgrid::GetContours(const std::vector<double>& levels, std::vector<TpolyXyValues>& lines) {
    lines.assign(levels.size(), {});
    if (fcols < 2 || frows < 2 || levels.empty()) return;
    std::vector<TtriangleTracer> tracers = tracersOf(levels);
    for (std::int64_t r = 0; r + 1 < std::int64_t(frows); ++r) {
        const double y = fminy + double(r) * fstep, yn = fminy + double(r + 1) * fstep;
        for (std::int64_t c = 0; c + 1 < std::int64_t(fcols); ++c) {
            const double x = fminx + double(c) * fstep, xe = fminx + double(c + 1) * fstep;
            offerCell(tracers, levels, {x, y, stored(c, r)}, {x, yn, stored(c, r + 1)}, {xe, yn, stored(c + 1, r + 1)},
                      {xe, y, stored(c + 1, r)});
        }
    }
    joinLevels(tracers, levels, fminz, fmaxz, lines);
}

bool Tgrid::GetContour(double x1, double y1, double x2, double y2, double z, double resolution, TpolyXyValues& xy) {
    x1 = std::max(x1, fminx);
    y1 = std::max(y1, fminy);
    x2 = std::min(x2, fmaxx);
    y2 = std::min(y2, fmaxy);
    if (cells.empty() || !(x1 < x2) || !(y1 < y2)) return false;
    const double across = std::ceil((x2 - x1) / resolution), up = std::ceil((y2 - y1) / resolution);
    if (!(resolution > 0) || !(across * up <= double(maxContourCells))) {
        setErr("A contour sampled every " + std::to_string(resolution) + " map units over that box is refused");
        return false;
    }
    const std::vector<double> xs = samplesAlong(x1, x2, resolution), ys = samplesAlong(y1, y2, resolution);
    const auto heights = [&](double y, std::vector<double>& row) {
        row.resize(xs.size());
        for (std::size_t k = 0; k < xs.size(); ++k) row[k] = CurvedZ((xs[k] - fminx) / fstep, (y - fminy) / fstep);
    };
    TtriangleTracer tracer(z);
    std::vector<double> south, north;
    heights(ys.front(), south);
    for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
        heights(ys[j + 1], north);
        for (std::size_t k = 0; k + 1 < xs.size(); ++k)
            tracer.cell({xs[k], ys[j], south[k]}, {xs[k], ys[j + 1], north[k]}, {xs[k + 1], ys[j + 1], north[k + 1]},
                        {xs[k + 1], ys[j], south[k + 1]});
        south.swap(north);
    }
    joinSegments(tracer.segments, xy);
    if (!xy.empty()) sharedToolbox().StitchLines(xy);
    return !xy.empty();
}

void Tgrid::GetContours(double x1, double y1, double x2, double y2, const std::vector<double>& levels,
                        double resolution, std::vector<TpolyXyValues>& lines) {
    lines.assign(levels.size(), {});
    x1 = std::max(x1, fminx);
    y1 = std::max(y1, fminy);
    x2 = std::min(x2, fmaxx);
    y2 = std::min(y2, fmaxy);
    if (cells.empty() || levels.empty() || !(x1 < x2) || !(y1 < y2)) return;
    const double across = std::ceil((x2 - x1) / resolution), up = std::ceil((y2 - y1) / resolution);
    if (!(resolution > 0) || !(across * up <= double(maxContourCells))) {
        setErr("A contour sampled every " + std::to_string(resolution) + " map units over that box is refused");
        return;
    }
    const std::vector<double> xs = samplesAlong(x1, x2, resolution), ys = samplesAlong(y1, y2, resolution);
    const auto heights = [&](double y, std::vector<double>& row) {
        row.resize(xs.size());
        for (std::size_t k = 0; k < xs.size(); ++k) row[k] = CurvedZ((xs[k] - fminx) / fstep, (y - fminy) / fstep);
    };
    std::vector<TtriangleTracer> tracers = tracersOf(levels);
    std::vector<double> south, north;
    heights(ys.front(), south);
    for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
        heights(ys[j + 1], north);
        for (std::size_t k = 0; k + 1 < xs.size(); ++k)
            offerCell(tracers, levels, {xs[k], ys[j], south[k]}, {xs[k], ys[j + 1], north[k]},
                      {xs[k + 1], ys[j + 1], north[k + 1]}, {xs[k + 1], ys[j], south[k + 1]});
        south.swap(north);
    }
    joinLevels(tracers, levels, -INFINITY, INFINITY, lines);
}
