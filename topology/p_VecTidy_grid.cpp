/*
 * Finds the boxes that meet a query box by sorting them into equal cells. All boxes are added
 * first, finish then counts and files them into one flat member list with a start offset for each
 * cell, and search visits the cells under the query and tests each candidate exactly. Without a
 * grid, search falls back to testing every box. Searching writes the query stamps although it is
 * const, so two threads must not search one grid at the same time.
 */
#include "topology/p_VecTidy_grid.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this many boxes a scan costs less than a grid.
constexpr std::size_t kScanBelow = 32;
// A box over more cells than this is kept aside.
constexpr std::size_t kWideCells = 16;

}  // namespace

void TfixedBoxGrid::add(double x1, double y1, double x2, double y2) {
    boxes.push_back({std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)});
}

void TfixedBoxGrid::finish() {
    const std::size_t n = boxes.size();
    // columns stays 0, which is how search knows that it has to scan.
    if (n < kScanBelow) return;
    x0 = xn = boxes[0].x1;
    y0 = yn = boxes[0].y1;
    double sides = 0;
    for (const Tbox& b : boxes) {
        x0 = std::min(x0, b.x1), y0 = std::min(y0, b.y1);
        xn = std::max(xn, b.x2), yn = std::max(yn, b.y2);
        sides += std::max(b.x2 - b.x1, b.y2 - b.y1);
    }
    const double count = static_cast<double>(n), w = xn - x0, h = yn - y0;
    const double magnitude = std::max({std::fabs(x0), std::fabs(y0), std::fabs(xn), std::fabs(yn)});
    // About one box a cell, as wide as a box commonly is, and never so small against the
    // coordinates that cells blur.
    cell = std::max({std::sqrt(w * h / count), (w + h) / count, sides / count, magnitude * 0x1p-40});
    // The cell is 0 when every box is the origin itself; the negated test also catches NaN.
    if (!(cell > 0) || !std::isfinite(cell)) return;
    // With 100 boxes over 1000 by 1000 and sides averaging 20, the cell is 100, giving 11 columns
    // and 11 rows. The caps keep the grid to at most 4 * count + columns cells.
    columns = static_cast<std::size_t>(std::min(w / cell, 4 * count)) + 1;
    rows = static_cast<std::size_t>(std::min(h / cell, 4 * count / static_cast<double>(columns))) + 1;
    // The slight widening keeps the far edge in the last column: 1000 / cell is just under 11, so
    // its floor is 10.
    cell = std::max(w / static_cast<double>(columns), h / static_cast<double>(rows)) * (1 + 0x1p-20);
    // Boxes that are all one point have no width or height, and column would divide by 0.
    if (!(cell > 0)) cell = 1;
    first.assign(columns * rows + 1, 0);
    // Each box's cells, or none for a wide one.
    struct Tspan {
        std::size_t c1, c2, r1, r2;
    };
    std::vector<Tspan> spans(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Tbox& b = boxes[i];
        Tspan& s = spans[i];
        s = {column(b.x1), column(b.x2), row(b.y1), row(b.y2)};
        if ((s.c2 - s.c1 + 1) * (s.r2 - s.r1 + 1) > kWideCells) {
            wide.push_back(static_cast<std::uint32_t>(i));
            // A span that ends before it starts makes both filling loops skip the box.
            s = {1, 0, 1, 0};
        }
        for (std::size_t r = s.r1; r <= s.r2; ++r)
            for (std::size_t c = s.c1; c <= s.c2; ++c) ++first[r * columns + c + 1];
    }
    // Counts were stored one place on, so sums become starts: counts 2, 0, 3 give 0, 2, 2, 5, and
    // the third cell owns members 2 to 4.
    for (std::size_t c = 1; c < first.size(); ++c) first[c] += first[c - 1];
    members.resize(first.back());
    std::vector<std::uint32_t> fill(first.begin(), first.end() - 1);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t r = spans[i].r1; r <= spans[i].r2; ++r)
            for (std::size_t c = spans[i].c1; c <= spans[i].c2; ++c)
                members[fill[r * columns + c]++] = static_cast<std::uint32_t>(i);
    seen.assign(n, 0);
}

std::size_t TfixedBoxGrid::column(double x) const {
    // Clamped while still a double, since converting a negative or too large value to an unsigned
    // integer is undefined.
    return static_cast<std::size_t>(std::clamp(std::floor((x - x0) / cell), 0.0, static_cast<double>(columns - 1)));
}

std::size_t TfixedBoxGrid::row(double y) const {
    return static_cast<std::size_t>(std::clamp(std::floor((y - y0) / cell), 0.0, static_cast<double>(rows - 1)));
}

void TfixedBoxGrid::scan(double x1, double y1, double x2, double y2, TiList& found) const {
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (meets(boxes[i], x1, y1, x2, y2)) found.push_back(static_cast<std::int32_t>(i));
}

void TfixedBoxGrid::search(double x1, double y1, double x2, double y2, TiList& found) const {
    found.clear();
    if (columns == 0) return scan(x1, y1, x2, y2, found);
    // The query corners must come in ascending order; unlike add, search does not sort them.
    if (x2 < x0 || x1 > xn || y2 < y0 || y1 > yn) return;
    const std::size_t c1 = column(x1), c2 = column(x2), r1 = row(y1), r2 = row(y2);
    if ((c2 - c1 + 1) * (r2 - r1 + 1) > boxes.size()) return scan(x1, y1, x2, y2, found);
    // When the counter wraps to 0, old stamps could match new queries, so they are wiped.
    if (++query == 0) {
        std::fill(seen.begin(), seen.end(), 0);
        query = 1;
    }
    const auto take = [&](std::uint32_t i) {
        if (seen[i] == query || !meets(boxes[i], x1, y1, x2, y2)) return;
        seen[i] = query;
        found.push_back(static_cast<std::int32_t>(i));
    };
    for (std::size_t r = r1; r <= r2; ++r)
        for (std::size_t c = c1; c <= c2; ++c)
            for (std::uint32_t k = first[r * columns + c]; k < first[r * columns + c + 1]; ++k) take(members[k]);
    // Wide boxes are in no cell and would be missed without this pass.
    for (const std::uint32_t i : wide) take(i);
    std::sort(found.begin(), found.end());
}
