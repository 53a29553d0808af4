#pragma once
// A grid over boxes (points are boxes of no size), built once, that lists the boxes meeting
// a query box in ascending order: the vertex tidier's index of vertex candidates and of
// links. Cells hold about one box each; a box over many cells is kept aside and tried by
// every query, and a query over more cells than boxes scans them all, so that neither
// outlying coordinates nor long segments make the grid large or slow.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/i_base_records.h"

class TfixedBoxGrid {
public:
    void add(double x1, double y1, double x2, double y2);
    void addPoint(double x, double y) { add(x, y, x, y); }
    // Builds the grid; call once, after the last add.
    void finish();
    std::size_t size() const { return boxes.size(); }
    // The boxes meeting (or touching) the box, ascending.
    void search(double x1, double y1, double x2, double y2, TiList& found) const;

private:
    struct Tbox {
        double x1, y1, x2, y2;
    };
    std::size_t column(double x) const;
    std::size_t row(double y) const;
    bool meets(const Tbox& b, double x1, double y1, double x2, double y2) const {
        return b.x1 <= x2 && b.x2 >= x1 && b.y1 <= y2 && b.y2 >= y1;
    }
    void scan(double x1, double y1, double x2, double y2, TiList& found) const;

    std::vector<Tbox> boxes;
    double x0 = 0, y0 = 0, xn = 0, yn = 0, cell = 1;
    std::size_t columns = 0, rows = 0;
    std::vector<std::uint32_t> first, members;  // by cell, the positions of its boxes in members
    std::vector<std::uint32_t> wide;            // boxes over too many cells
    mutable std::vector<std::uint32_t> seen;    // by box, the last query that listed it
    mutable std::uint32_t query = 0;
};
