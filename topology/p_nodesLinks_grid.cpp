#include "topology/p_nodesLinks_grid.h"

#include <algorithm>

namespace {

// Cell numbers stay within 32 bits and exact: cells are at least this part of the largest
// coordinate magnitude.
constexpr double kCellOfMagnitude = 0x1p-28;
constexpr double kLastCell = 0x1p31 - 1;
// An item over more cells than this is listed once, for every query.
constexpr double kWideCells = 256;

// A float at most (down) or at least (up) the value.
float down(double v) {
    const auto f = static_cast<float>(v);
    return static_cast<double>(f) > v ? std::nextafter(f, -INFINITY) : f;
}

float up(double v) {
    const auto f = static_cast<float>(v);
    return static_cast<double>(f) < v ? std::nextafter(f, INFINITY) : f;
}

double spanCells(std::int64_t c0, std::int64_t r0, std::int64_t c1, std::int64_t r1) {
    return static_cast<double>(c1 - c0 + 1) * static_cast<double>(r1 - r0 + 1);
}

}  // namespace

TgridCells::TgridCells(double x1, double y1, double x2, double y2, std::size_t expected, double tolerance)
    : x0(std::min(x1, x2)), y0(std::min(y1, y2)) {
    const double width = std::fabs(x2 - x1), height = std::fabs(y2 - y1);
    const double magnitude = std::max({std::fabs(x1), std::fabs(x2), std::fabs(y1), std::fabs(y2)});
    const double spacing = std::max(width, height) / std::sqrt(static_cast<double>(std::max<std::size_t>(expected, 1)));
    cell = std::max({2 * tolerance, spacing, magnitude * kCellOfMagnitude});
    if (!(cell > 0) || !std::isfinite(cell)) cell = 1;
    if (!std::isfinite(x0)) x0 = 0;
    if (!std::isfinite(y0)) y0 = 0;
    // At most about twice the side the number of items asks for (an extent whose size is no
    // number has cells of 1, many more than that: the far ones are the border's).
    const auto side = static_cast<std::int64_t>(2 * std::sqrt(static_cast<double>(std::max<std::size_t>(expected, 1)))) + 2;
    columns = std::clamp<std::int64_t>(column(std::max(x1, x2)) + 1, 1, side);
    rows = std::clamp<std::int64_t>(row(std::max(y1, y2)) + 1, 1, side);
}

std::int64_t TgridCells::column(double x) const {
    const double c = std::floor((x - x0) / cell);
    return static_cast<std::int64_t>(std::isnan(c) ? 0 : std::clamp(c, -kLastCell, kLastCell));
}

std::int64_t TgridCells::row(double y) const {
    const double r = std::floor((y - y0) / cell);
    return static_cast<std::int64_t>(std::isnan(r) ? 0 : std::clamp(r, -kLastCell, kLastCell));
}

std::size_t TgridCells::index(std::int64_t column, std::int64_t row) const {
    return static_cast<std::size_t>(std::clamp<std::int64_t>(row, 0, rows - 1) * columns +
                                    std::clamp<std::int64_t>(column, 0, columns - 1));
}

TboxGrid::TboxGrid(double x1, double y1, double x2, double y2, std::size_t expected, double tolerance)
    : TgridCells(x1, y1, x2, y2, expected, tolerance), cells(cellCount()) {}

TboxGrid::Tentry TboxGrid::entryOf(std::int32_t id, double x1, double y1, double x2, double y2) {
    return {id, down(std::min(x1, x2)), down(std::min(y1, y2)), up(std::max(x1, x2)), up(std::max(y1, y2))};
}

template <class Rewrite>
void TboxGrid::rewriteEntries(std::int32_t id, const Tspan& span, Rewrite&& rewrite) {
    for (std::int64_t r = span.r0; r <= span.r1; ++r)
        for (std::int64_t c = span.c0; c <= span.c1; ++c)
            for (Tentry& e : cells[index(c, r)])
                if (e.id == id) rewrite(e);
}

void TboxGrid::add(std::int32_t id, double x1, double y1, double x2, double y2) {
    if (static_cast<std::size_t>(id) >= spans.size()) spans.resize(static_cast<std::size_t>(id) + 1);
    Tspan& span = spans[static_cast<std::size_t>(id)];
    if (span.wide) return;
    const std::int64_t c0 = column(std::min(x1, x2)), c1 = column(std::max(x1, x2));
    const std::int64_t r0 = row(std::min(y1, y2)), r1 = row(std::max(y1, y2));
    const bool first = span.c1 < span.c0;
    const std::int64_t nc0 = first ? c0 : std::min(c0, span.c0), nc1 = first ? c1 : std::max(c1, span.c1);
    const std::int64_t nr0 = first ? r0 : std::min(r0, span.r0), nr1 = first ? r1 : std::max(r1, span.r1);
    if (spanCells(nc0, nr0, nc1, nr1) > kWideCells) {
        span.wide = true;
        wide.push_back(id);
        return;
    }
    // The item's box as listed: this one, widened by the one its cells hold (each the same).
    Tentry entry = entryOf(id, x1, y1, x2, y2);
    if (!first)
        rewriteEntries(id, span, [&entry](Tentry& e) {
            entry = {entry.id, std::min(e.x1, entry.x1), std::min(e.y1, entry.y1), std::max(e.x2, entry.x2),
                     std::max(e.y2, entry.y2)};
            e = entry;
        });
    for (std::int64_t c = nc0; c <= nc1; ++c)
        for (std::int64_t r = nr0; r <= nr1; ++r)
            if (first || c < span.c0 || c > span.c1 || r < span.r0 || r > span.r1) cells[index(c, r)].push_back(entry);
    span = {nc0, nr0, nc1, nr1, false};
}

void TboxGrid::shrink(std::int32_t id, double x1, double y1, double x2, double y2) {
    const Tspan& span = spans[static_cast<std::size_t>(id)];
    if (span.wide) return;
    const Tentry entry = entryOf(id, x1, y1, x2, y2);
    rewriteEntries(id, span, [&entry](Tentry& e) { e = entry; });
}

void TboxGrid::query(double x1, double y1, double x2, double y2, TiList& found) const {
    collect(x1, y1, x2, y2, found, [](const Tentry&) { return true; });
}

void TboxGrid::queryMeeting(double x1, double y1, double x2, double y2, TiList& found) const {
    const double a = std::min(x1, x2), b = std::min(y1, y2), c = std::max(x1, x2), d = std::max(y1, y2);
    collect(x1, y1, x2, y2, found, [&](const Tentry& e) { return e.x1 <= c && e.x2 >= a && e.y1 <= d && e.y2 >= b; });
}

template <class Wanted>
void TboxGrid::collect(double x1, double y1, double x2, double y2, TiList& found, Wanted&& wanted) const {
    found.assign(wide.begin(), wide.end());
    const std::int64_t c0 = clampedColumn(std::min(x1, x2)), c1 = clampedColumn(std::max(x1, x2));
    const std::int64_t r0 = clampedRow(std::min(y1, y2)), r1 = clampedRow(std::max(y1, y2));
    for (std::int64_t r = r0; r <= r1; ++r)
        for (std::int64_t c = c0; c <= c1; ++c)
            for (const Tentry& e : cells[index(c, r)])
                if (wanted(e)) found.push_back(e.id);
    // An item over several cells is listed once: sorting finds its repeats without marks by
    // item, which a large grid reads all over memory.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
}
