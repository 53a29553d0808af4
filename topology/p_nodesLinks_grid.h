#pragma once
// Grid indexes of the topologies while they are built, so that finding the node equal to a
// point, or the chains and links near a box, does not scan every one of them.
//
// TgridCells: square cells over an extent, at least twice the tolerance wide (a point
// equal to another within the tolerance lies in its cell or one of the eight round it),
// sized to the extent and the number of items expected, and never so small against the
// coordinates that cell numbers lose precision. Places outside the extent go to the border
// cells.
//
// TpointGrid: nodes by their place, which stays as added while they are indexed. Points are
// equal when both coordinates differ by at most the tolerance; of several nodes equal to a
// point it gives the one added first, as a scan of the node list in order would. TnodeGrid is the one of the light link topology.
//
// TboxGrid: items (chains, links) by their box, in the cells over the extent (places beyond
// it in the border cells). An item is listed in every cell its box meets, and may grow (its
// box widening) or shrink (its box kept within the one listed); an item over too many cells is kept in a list
// that every query returns. A query gives every item whose box may meet the query box,
// ascending and once each: a superset that the caller tests exactly, in the order of a
// plain scan. The cells keep each item's box (rounded outwards to floats), so that a query
// may leave out the items whose box as listed does not meet its own without reading them:
// right for items whose boxes have only shrunk since.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/i_base_records.h"

class TnodeLite;

class TgridCells {
public:
    TgridCells(double x1, double y1, double x2, double y2, std::size_t expected, double tolerance);

    std::int64_t column(double x) const;
    std::int64_t row(double y) const;
    // The same, places beyond the extent in its border cells.
    std::int64_t clampedColumn(double x) const { return std::clamp<std::int64_t>(column(x), 0, columns - 1); }
    std::int64_t clampedRow(double y) const { return std::clamp<std::int64_t>(row(y), 0, rows - 1); }
    // The position of a cell in a row-by-row array; cells beyond the extent are its border's.
    std::size_t index(std::int64_t column, std::int64_t row) const;
    std::size_t cellCount() const { return static_cast<std::size_t>(columns * rows); }

protected:
    double x0 = 0, y0 = 0, cell = 1;
    std::int64_t columns = 1, rows = 1;
};

template <class Node>
class TpointGrid : public TgridCells {
public:
    TpointGrid(double x1, double y1, double x2, double y2, std::size_t expected, double tolerance)
        : TgridCells(x1, y1, x2, y2, expected, tolerance), tolerance(tolerance), cells(cellCount()) {}

    // Nodes are found in the order they were added.
    void add(Node& node) { cells[index(column(node.x), row(node.y))].push_back({added++, &node, node.x, node.y}); }

    // The first node added that equals the point; none when there is none. Only the cells
    // that the square of the tolerance round the point meets are read, the square grown
    // by more than the rounding of its sides.
    Node* find(const xyrec& p) const {
        const double reachX = tolerance * (1 + kRounding) + kRounding * std::fabs(p.x);
        const double reachY = tolerance * (1 + kRounding) + kRounding * std::fabs(p.y);
        const std::int64_t c0 = clampedColumn(p.x - reachX), c1 = clampedColumn(p.x + reachX);
        const std::int64_t r0 = clampedRow(p.y - reachY), r1 = clampedRow(p.y + reachY);
        const Tentry* best = nullptr;
        for (std::int64_t j = r0; j <= r1; ++j)
            for (std::int64_t i = c0; i <= c1; ++i)
                for (const Tentry& e : cells[index(i, j)]) {
                    if (best && e.order > best->order) break;  // entries of a cell ascend
                    if (std::fabs(e.x - p.x) <= tolerance && std::fabs(e.y - p.y) <= tolerance) best = &e;
                }
        return best ? best->node : nullptr;
    }

private:
    // Far more than the rounding of a coordinate's difference or sum, as a part of it.
    static constexpr double kRounding = 1e-12;
    // A node with its place as added (nodes do not move while indexed), read without it.
    struct Tentry {
        std::size_t order;
        Node* node;
        double x, y;
    };
    double tolerance = 0;
    std::size_t added = 0;
    std::vector<std::vector<Tentry>> cells;
};

class TnodeGrid final : public TpointGrid<TnodeLite> {
public:
    using TpointGrid::TpointGrid;
};

class TboxGrid : public TgridCells {
public:
    TboxGrid(double x1, double y1, double x2, double y2, std::size_t expected, double tolerance);

    // Lists item id (ids count up from 0) under its box; a second add of an id widens it.
    void add(std::int32_t id, double x1, double y1, double x2, double y2);
    // The item's box has shrunk to this one, inside the box it was listed with: its entries
    // take it, so that meeting queries leave it out where it no longer reaches.
    void shrink(std::int32_t id, double x1, double y1, double x2, double y2);
    // The items whose box may meet the box, ascending.
    void query(double x1, double y1, double x2, double y2, TiList& found) const;
    // Of those, the items whose box as listed meets the box (touching counts).
    void queryMeeting(double x1, double y1, double x2, double y2, TiList& found) const;

private:
    // An item in a cell, with its box as listed.
    struct Tentry {
        std::int32_t id;
        float x1, y1, x2, y2;
    };
    template <class Wanted>
    void collect(double x1, double y1, double x2, double y2, TiList& found, Wanted&& wanted) const;
    struct Tspan {
        std::int64_t c0 = 0, r0 = 0, c1 = -1, r1 = -1;  // no cells yet
        bool wide = false;
    };
    // The entry of item id for its box, rounded outwards.
    static Tentry entryOf(std::int32_t id, double x1, double y1, double x2, double y2);
    // Each entry of item id in the cells of its span, given to rewrite.
    template <class Rewrite>
    void rewriteEntries(std::int32_t id, const Tspan& span, Rewrite&& rewrite);
    std::vector<Tspan> spans;
    TiList wide;  // items over too many cells
    std::vector<std::vector<Tentry>> cells;
};
