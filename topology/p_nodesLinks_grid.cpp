#include "topology/p_nodesLinks_grid.h"

#include <algorithm>
#include <cmath>

#include "topology/p_nodesLinks_lite.h"

namespace {

// Cell numbers stay within 32 bits and exact: cells are at least this part of the largest
// coordinate magnitude.
constexpr double kCellOfMagnitude = 0x1p-28;
constexpr double kLastCell = 0x1p31 - 1;

}  // namespace

TnodeGrid::TnodeGrid(double x1, double y1, double x2, double y2, std::size_t expected, double tolerance)
    : x0(std::min(x1, x2)), y0(std::min(y1, y2)), tolerance(tolerance) {
    const double width = std::fabs(x2 - x1), height = std::fabs(y2 - y1);
    const double magnitude = std::max({std::fabs(x1), std::fabs(x2), std::fabs(y1), std::fabs(y2)});
    const double spacing = std::max(width, height) / std::sqrt(static_cast<double>(std::max<std::size_t>(expected, 1)));
    cell = std::max({2 * tolerance, spacing, magnitude * kCellOfMagnitude});
    if (!(cell > 0) || !std::isfinite(cell)) cell = 1;
    cells.reserve(expected);
}

std::int64_t TnodeGrid::column(double x) const {
    return static_cast<std::int64_t>(std::clamp(std::floor((x - x0) / cell), -kLastCell, kLastCell));
}

std::int64_t TnodeGrid::row(double y) const {
    return static_cast<std::int64_t>(std::clamp(std::floor((y - y0) / cell), -kLastCell, kLastCell));
}

std::uint64_t TnodeGrid::key(std::int64_t column, std::int64_t row) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(column)) << 32) | static_cast<std::uint32_t>(row);
}

void TnodeGrid::add(TnodeLite& node) { cells[key(column(node.x), row(node.y))].push_back({added++, &node}); }

TnodeLite* TnodeGrid::find(const xyrec& p) const {
    const std::int64_t c = column(p.x), r = row(p.y);
    const Tentry* best = nullptr;
    for (std::int64_t i = c - 1; i <= c + 1; ++i)
        for (std::int64_t j = r - 1; j <= r + 1; ++j) {
            const auto found = cells.find(key(i, j));
            if (found == cells.end()) continue;
            for (const Tentry& e : found->second) {
                if (best && e.order > best->order) break;  // entries of a cell ascend
                if (std::fabs(e.node->x - p.x) <= tolerance && std::fabs(e.node->y - p.y) <= tolerance) best = &e;
            }
        }
    return best ? best->node : nullptr;
}
