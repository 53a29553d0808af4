#pragma once
// Regions of polygons: the rings of one polygon with holes, filled by the odd-even rule as a
// poly-polygon region with alternate filling is (a pixel is in when an odd number of rings
// hold it).
#include <vector>

#include "platform/rect.h"
#include "platform/region.h"

namespace plat {

// counts split the points into rings; a ring of fewer than 3 points adds nothing.
Region polygonRegion(const std::vector<Point>& points, const std::vector<int>& counts);

}  // namespace plat
