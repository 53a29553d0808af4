// The sparse box grid.
#include "geometry/i_Geom_boxgrid.h"

#include <algorithm>
#include <cmath>

namespace {

// A box over more cells than this is kept in the list every query meets.
constexpr double kLargeCells = 64;
// Cell indices stay well inside 64 bits whatever the coordinates.
constexpr double kIndexLimit = 0x1p52;

}  // namespace

// A zero, negative, infinite or NaN size becomes 1, so index can always divide by it.
TboxGrid::TboxGrid(double cell) : cell(cell > 0 && std::isfinite(cell) ? cell : 1) {}

std::size_t TboxGrid::KeyHash::operator()(const Key& k) const {
    // Unsigned arithmetic wraps, so negative cell indices hash without signed overflow.
    const auto x = static_cast<std::uint64_t>(k.x), y = static_cast<std::uint64_t>(k.y);
    return static_cast<std::size_t>((x * 0x9E3779B97F4A7C15ULL) ^ (y + 0x632BE59BD9B4E019ULL + (x << 6) + (x >> 2)));
}

double TboxGrid::Range::cells() const {
    // Both ends are included, so low 0 and high 3 make 4 cells. The product is taken in double
    // because two wide sides would overflow 64 bits.
    return (static_cast<double>(high.x - low.x) + 1) * (static_cast<double>(high.y - low.y) + 1);
}

bool TboxGrid::Range::holds(const Key& k) const {
    return k.x >= low.x && k.x <= high.x && k.y >= low.y && k.y <= high.y;
}

std::int64_t TboxGrid::index(double v) const {
    // Rounds down rather than towards zero: with cell 1, -0.5 falls in cell -1, not in cell 0.
    const double i = std::floor(v / cell);
    if (std::isnan(i)) return 0;
    return static_cast<std::int64_t>(std::clamp(i, -kIndexLimit, kIndexLimit));
}

TboxGrid::Range TboxGrid::range(double minx, double miny, double maxx, double maxy) const {
    Range r{{index(minx), index(miny)}, {index(maxx), index(maxy)}};
    if (r.high.x < r.low.x) std::swap(r.high.x, r.low.x);
    if (r.high.y < r.low.y) std::swap(r.high.y, r.low.y);
    return r;
}

// A stamp equal to query means the id was already reported, so a box lying in several cells is
// passed on once. visit raises query first, which makes all older stamps stale without clearing
// them.
bool TboxGrid::firstVisit(int id) {
    if (stamp[static_cast<std::size_t>(id)] == query) return false;
    stamp[static_cast<std::size_t>(id)] = query;
    return true;
}

void TboxGrid::insert(int id, double minx, double miny, double maxx, double maxy) {
    // Ids must not be negative, as they index stamp directly. New entries take the current query
    // number, and the next visit raises it, so they count as unvisited there.
    if (static_cast<std::size_t>(id) >= stamp.size()) stamp.resize(static_cast<std::size_t>(id) + 1, query);
    const Range r = range(minx, miny, maxx, maxy);
    // Up to 64 cells, such as 8 by 8, the id is stored in each cell; 8 by 9 goes to large. remove
    // must decide by the same rule to look in the right place.
    if (r.cells() > kLargeCells) {
        large.push_back(id);
        return;
    }
    for (std::int64_t x = r.low.x; x <= r.high.x; ++x)
        for (std::int64_t y = r.low.y; y <= r.high.y; ++y) cells[Key{x, y}].push_back(id);
}

void TboxGrid::remove(int id, double minx, double miny, double maxx, double maxy) {
    const auto drop = [id](std::vector<int>& ids) {
        const auto found = std::find(ids.begin(), ids.end(), id);
        if (found != ids.end()) ids.erase(found);
    };
    const Range r = range(minx, miny, maxx, maxy);
    if (r.cells() > kLargeCells) {
        drop(large);
        return;
    }
    for (std::int64_t x = r.low.x; x <= r.high.x; ++x) {
        for (std::int64_t y = r.low.y; y <= r.high.y; ++y) {
            const auto found = cells.find(Key{x, y});
            if (found == cells.end()) continue;
            drop(found->second);
            // Dropping emptied cells keeps cells.size() the number of occupied ones, which visit
            // weighs against the size of the query range.
            if (found->second.empty()) cells.erase(found);
        }
    }
}
