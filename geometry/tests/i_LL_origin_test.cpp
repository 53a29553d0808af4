// The origin shared by the transverse Mercator, world and orthographic projections.
#include <gtest/gtest.h>

#include <numbers>

#include "geometry/i_LL_ortho.h"
#include "geometry/i_LL_tm.h"
#include "geometry/i_LL_world.h"

namespace {

constexpr double pi = std::numbers::pi;

}  // namespace

// Set through the base, each projection keeps degrees and radians; the orthographic view
// still brings its centre longitude into range.
TEST(TprojOrigin, SettersKeepDegreesAndRadiansInEveryProjection) {
    Ttm tm;
    Tglobe globe;
    Tortho ortho;
    struct Case {
        TprojOrigin& origin;
        double storedLongitude;
    };
    const Case cases[] = {{tm, 190}, {globe, 190}, {ortho, -170}};
    for (const Case& c : cases) {
        c.origin.setreflat(-45);
        c.origin.setreflong(190);
        EXPECT_EQ(c.origin.reflatitude(), -45);
        EXPECT_EQ(c.origin.reflongitude(), c.storedLongitude);
        EXPECT_DOUBLE_EQ(c.origin.reflat, -pi / 4);
        EXPECT_DOUBLE_EQ(c.origin.reflong, c.storedLongitude * pi / 180);
    }
    EXPECT_EQ(tm.RefLatitude(), -45);
    EXPECT_EQ(tm.RefLongitude(), 190);
    EXPECT_EQ(Tglobe::earthRadius, 6378137);
    EXPECT_EQ(ortho.ER, Tortho::earthRadius);
}
