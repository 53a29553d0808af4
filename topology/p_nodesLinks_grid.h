#pragma once
// A grid index over the nodes of a topology while it is built, so that finding the node
// equal to a point does not scan every node. Points are equal when both coordinates differ
// by at most the tolerance; of several nodes equal to a point the index gives the one added
// first, as a scan of the node list in order would.
//
// Cells are at least twice the tolerance wide, so a node equal to a point lies in the
// point's cell or one of its eight neighbours; they are also sized to the extent and the
// number of nodes expected, and never so small against the coordinates that cell numbers
// lose precision. Points outside the extent go to the border cells.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/i_base_records.h"

class TnodeLite;

class TnodeGrid {
public:
    TnodeGrid(double x1, double y1, double x2, double y2, std::size_t expected, double tolerance);

    // Nodes are found in the order they were added.
    void add(TnodeLite& node);
    // The first node added that equals the point; none when there is none.
    TnodeLite* find(const xyrec& p) const;

private:
    struct Tentry {
        std::size_t order;
        TnodeLite* node;
    };
    std::int64_t column(double x) const;
    std::int64_t row(double y) const;
    static std::uint64_t key(std::int64_t column, std::int64_t row);

    double x0 = 0, y0 = 0, cell = 1, tolerance = 0;
    std::size_t added = 0;
    std::unordered_map<std::uint64_t, std::vector<Tentry>> cells;
};
