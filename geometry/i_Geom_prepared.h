#pragma once
// A polygon prepared for many point-in-polygon tests: its rings' segments sorted into
// vertical bands, so that a point tests only the segments of its band. Answers are those of
// TlineMan::inPolygon (boundary points outside), made by the same tests of each segment.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/i_base_records.h"

namespace ringtest {

enum class Ray { miss, crosses, boundary };

// inLoop's test of one segment: an upward ray from (x, y); the segment's x-range is closed
// at its smaller x and open at its larger; a vertical segment through the point, ends
// included, and a segment through the point are the boundary.
inline Ray upward(double x, double y, const xyrec& a, const xyrec& b) {
    const double x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
    if (x1 == x2) return x1 == x && std::min(y1, y2) <= y && y <= std::max(y1, y2) ? Ray::boundary : Ray::miss;
    if (x < std::min(x1, x2) || x >= std::max(x1, x2)) return Ray::miss;
    const double h = y1 + (y2 - y1) * ((x - x1) / (x2 - x1));
    if (h == y) return Ray::boundary;
    return h > y ? Ray::crosses : Ray::miss;
}

// inOrOnLoop's test of one segment at snap 0, as inPolygon applies it to holes: a downward
// ray, the boundary where the segment lies along the point's y within its x-range or its
// foot from the point is the point within its y-range.
Ray downwardOrOn(double x, double y, const xyrec& a, const xyrec& b);

}  // namespace ringtest

class TpreparedPolygon {
public:
    // Ring 0 the outer boundary, further rings holes, as inPolygon takes them.
    explicit TpreparedPolygon(TpolyXyView polygon);
    // inPolygon(x, y, polygon) of the polygon it was built from.
    bool contains(double x, double y) const;

private:
    struct Segment {
        xyrec a, b;
        std::int32_t ring;
    };
    // A hole of a single point: inOrOnLoop's test is the distance.
    std::vector<xyrec> pointHoles;
    std::vector<bool> closed;  // by ring: a hole's crossings count only when it is closed
    std::vector<Segment> segments;
    std::vector<std::uint32_t> bandStart;  // bands + 1 offsets into bandSegments
    std::vector<std::uint32_t> bandSegments;  // by band, by ring
    double left = 0, bandWidth = 1;
    bool empty = true;
};
