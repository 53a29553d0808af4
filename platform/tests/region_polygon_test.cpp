// Regions of polygons: rings filled by the odd-even rule, holes left out.
#include "platform/region_polygon.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(RegionPolygon, RingsFillOddEvenSoThatHolesStayOut) {
    const std::vector<plat::Point> points = {{0, 0}, {100, 0}, {100, 100}, {0, 100},  // outer ring
                                             {25, 25}, {75, 25}, {75, 75}, {25, 75}};  // hole
    const plat::Region square = plat::polygonRegion(points, {4});
    EXPECT_TRUE(square.contains(50, 50));
    EXPECT_FALSE(square.contains(150, 50));
    const plat::Region framed = plat::polygonRegion(points, {4, 4});
    EXPECT_TRUE(framed.contains(10, 50));
    EXPECT_FALSE(framed.contains(50, 50)) << "inside the hole";
    EXPECT_EQ(framed.boundingBox().left, 0);
}

TEST(RegionPolygon, ShortRingsAndCountsPastThePointsAddNothing) {
    const std::vector<plat::Point> points = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_TRUE(plat::polygonRegion(points, {2, 2}).isEmpty());
    EXPECT_TRUE(plat::polygonRegion(points, {5}).isEmpty());
    EXPECT_TRUE(plat::polygonRegion({}, {}).isEmpty());
}

}  // namespace
