#pragma once
// Regions of polygons: the rings of one polygon with holes, filled by the odd-even rule as a
// poly-polygon region with alternate filling is (a pixel is in when an odd number of rings
// hold it).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/rect.h"
#include "platform/region.h"

namespace plat {

// counts split the points into rings; a ring of fewer than 3 points adds nothing.
Region polygonRegion(const std::vector<Point>& points, const std::vector<int>& counts);

// A run of pixels of row y: columns first .. last, both inside.
struct RowSpan {
    int y = 0, first = 0, last = 0;
};

// The pixels that Canvas::clipToPath keeps of the path of a polyPolygon of the rings (counts
// split the points as there), as spans, without a path or a region: pixel (x, y) is in when
// the point (x, y) lies inside an odd number of rings, left and top edges counting as inside.
// The lists only grow from polygon to polygon.
class PathRegionSpans {
public:
    // The toolkit's region of a ring whose edges cross some 100,000 rows all told or more
    // loses rows at its top, and it works in int: rings with a point beyond kRange either way,
    // or whose edges cross more than kRows rows all told, are left to the path and its region.
    static constexpr int kRange = 1 << 26, kRows = 1 << 16;
    // Whether the ring keeps within kRange and its edges cross at most rows rows all told.
    static bool withinReach(const Point* ring, std::size_t count, int rows = kRows);
    // The spans within the box, rows from the top, each row's from the left; false, with no
    // spans, for a ring left to the path.
    bool make(const std::vector<Point>& points, const std::vector<int>& counts, const Rect& box);
    // The same for rings of any reach, by the same rule: the region the toolkit loses or
    // cannot make for rings beyond it.
    void makeAnyReach(const std::vector<Point>& points, const std::vector<int>& counts, const Rect& box);
    const std::vector<RowSpan>& spans() const { return spans_; }

private:
    // A non-horizontal edge over rows first .. last: at row y its x is
    // top.x + ceil((y - top.y) * dx / dy), kept in whole numbers from row to row as x and
    // shortBy, what the ceiling adds (0 .. dy - 1 in units of 1 / dy).
    struct Edge {
        int first = 0, last = 0;
        std::int64_t x = 0, shortBy = 0, step = 0, stepRemainder = 0, dy = 0;
    };
    bool scan(const std::vector<Point>& points, const std::vector<int>& counts, const Rect& box, bool anyReach);
    void addRing(const Point* ring, std::size_t count, const Rect& box);

    std::vector<Edge> edges_;
    std::vector<Edge*> active_;
    std::vector<std::int64_t> xs_;
    std::vector<RowSpan> spans_;
};

}  // namespace plat
