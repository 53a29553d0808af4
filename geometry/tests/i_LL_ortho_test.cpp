/*
 * Checks a view of the globe from far away, centred on a chosen longitude and latitude. Points go
 * from degrees to the plane with getXY and back with getLL; further tests cover bearings, points
 * on the rim and a graticule drawn through a pen. The object carries state between calls: the
 * centre, the scale ER, and the hidden flag that getXY sets for the far side, so several tests
 * check what a call leaves behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/testing/foundation_fixture.h"
#include "geometry/i_LL_ortho.h"

namespace {

constexpr double ER = 6378137;

class TorthoTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();  // for trig
    }
    Tortho ortho;
};

TEST_F(TorthoTest, CentreLongitudeIsBroughtIntoRange) {
    struct Case {
        double value, stored;
    } cases[] = {{190, -170}, {-190, 170}, {180, 180}, {-45, -45}};
    for (const Case& c : cases) {
        // Set to true by hand, so that the setter is seen to clear it whenever the centre moves.
        ortho.initialized = true;
        ortho.setreflong(c.value);
        EXPECT_EQ(ortho.reflongitude(), c.stored);
        EXPECT_FALSE(ortho.initialized);
    }
}

TEST_F(TorthoTest, CentreGoesToTheFalseOrigin) {
    ortho.setreflong(20);
    ortho.setreflat(-35);
    ortho.refeasting = 1000;
    ortho.refnorthing = -500;
    double x = 0, y = 0;
    ASSERT_TRUE(ortho.getXY(20, -35, x, y));
    EXPECT_NEAR(x, 1000, 1e-6);
    EXPECT_NEAR(y, -500, 1e-6);
    // This getLL returns degrees, unlike the one of Tsorvick, which returns radians.
    double lon = 0, lat = 0;
    ASSERT_TRUE(ortho.getLL(lon, lat, 1000, -500));
    EXPECT_NEAR(lon, 20, 1e-12);
    EXPECT_NEAR(lat, -35, 1e-12);
}

TEST_F(TorthoTest, RimAndFarSide) {
    struct Case {
        double lon;  // on the equator, centre (0, 0)
        bool hidden;
    } cases[] = {{90, false}, {91, true}, {150, true}};
    // A point behind the rim is moved out onto it and flagged, yet the call succeeds. Without that
    // move, longitude 150 would land at sin(150) = half the radius, on top of visible places, and
    // 91 would fall about 971 m short of the rim.
    for (const Case& c : cases) {
        double x = 0, y = 0;
        ASSERT_TRUE(ortho.getXY(c.lon, 0, x, y));
        EXPECT_EQ(ortho.hidden, c.hidden) << c.lon;
        EXPECT_NEAR(std::hypot(x, y), ER, 1e-6) << c.lon;
    }
}

TEST_F(TorthoTest, LatitudeOutOfRangeLeavesTheOutputs) {
    double x = 3, y = 4;
    EXPECT_FALSE(ortho.getXY(0, 90.5, x, y));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
}

TEST_F(TorthoTest, OutsideTheDiscGivesZero) {
    double lon = 5, lat = 5;
    // The point lies at 0.8 times the square root of 2, about 1.13 radii from the centre. Here a
    // failure overwrites the outputs with 0, whereas a failing getXY leaves them as they were.
    EXPECT_FALSE(ortho.getLL(lon, lat, ER * 0.8, ER * 0.8));
    EXPECT_EQ(lon, 0);
    EXPECT_EQ(lat, 0);
}

TEST_F(TorthoTest, ComesBackOnTheNearHemisphere) {
    struct Centre {
        double lon, lat;
    } centres[] = {{0, 0}, {-170, 40}, {120, -60}, {45, 89}};
    for (const Centre& c : centres) {
        ortho.setreflong(c.lon);
        ortho.setreflat(c.lat);
        for (double dlat = -80; dlat <= 80; dlat += 16)
            for (double dlon = -80; dlon <= 80; dlon += 16) {
                // points up to 80 degrees from the centre along its meridian and across it
                double lon = c.lon + dlon, lat = c.lat + dlat;
                if (lat > 90 || lat < -90) continue;
                double x = 0, y = 0, lo = 0, la = 0;
                ASSERT_TRUE(ortho.getXY(lon, lat, x, y));
                // Hidden points were moved to the rim, so they can't lead back to where they
                // started.
                if (ortho.hidden) continue;
                ASSERT_TRUE(ortho.getLL(lo, la, x, y));
                EXPECT_NEAR(la, lat, 1e-9) << c.lon << " " << c.lat << " " << lon << " " << lat;
                if (std::fabs(lat) < 89.9) {
                    // Longitudes run as far as -170 - 80 = -250, so they are compared apart from
                    // whole turns.
                    const double dl = std::remainder(lo - lon, 360);
                    EXPECT_NEAR(dl, 0, 1e-9) << c.lon << " " << c.lat << " " << lon << " " << lat;
                }
            }
    }
}

TEST_F(TorthoTest, Bearings) {
    EXPECT_NEAR(ortho.OrthoBearing(0, 0, 10, 0), 90, 1e-9);
    EXPECT_NEAR(ortho.OrthoBearing(0, 0, 0, 10), 0, 1e-9);
    EXPECT_NEAR(ortho.OrthoBearing(0, 0, -10, 0), -90, 1e-9);
    // The form with two arguments measures from the centre the earlier calls left at (0, 0) and
    // answers from 0 to 360, so west is 270 here and -90 above.
    EXPECT_NEAR(ortho.OrthoBearing(-10, 0), 270, 1e-9);
    EXPECT_EQ(ortho.OrthoBearing(0, 95, 10, 0), 0);
    EXPECT_EQ(ortho.ER, ER);
    ortho.OrthoBearing(370, 10, 0, 0);
    EXPECT_EQ(ortho.reflongitude(), 10);
    EXPECT_EQ(ortho.reflatitude(), 10);
}

TEST_F(TorthoTest, PerimeterPoints) {
    double lon = 0, lat = 0;
    ortho.OrthoPerimeter(lon, lat, 90);
    EXPECT_NEAR(lon, 90, 1e-9);
    EXPECT_NEAR(lat, 0, 1e-9);
    ortho.OrthoPerimeter(lon, lat, 0);
    EXPECT_NEAR(lat, 90, 1e-9);
    ortho.setreflong(30);
    ortho.OrthoPerimeter(lon, lat, 90, 0.5);
    EXPECT_NEAR(lon, 60, 1e-9);  // arcsin(0.5) east of the centre
    EXPECT_NEAR(lat, 0, 1e-9);
    EXPECT_NEAR(ortho.hiddenLong, 120, 1e-9);  // seen from the antipode (-150, 0), its rim towards the west
    EXPECT_NEAR(ortho.hiddenLat, 0, 1e-9);
    // Finding the hidden point means looking from the antipode, which must not leave the centre
    // moved.
    EXPECT_EQ(ortho.reflongitude(), 30);
}

// Keeps the pen's steps in order, so that lines can be counted by their moves.
struct Recorder : TorthoPen {
    struct Step {
        bool move;
        int x, y;
    };
    std::vector<Step> steps;
    void moveTo(int x, int y) override { steps.push_back({true, x, y}); }
    void lineTo(int x, int y) override { steps.push_back({false, x, y}); }
};

TEST_F(TorthoTest, GraticuleStaysInTheWindow) {
    Recorder pen;
    // An unusual scale shows that orthoGrid leaves ER at the full earth radius, not at the value
    // it found.
    ortho.ER = 1000;
    ortho.orthoGrid(pen, 0, 0, 200, 100, 10.7, 30.2, 5);
    ASSERT_FALSE(pen.steps.empty());
    EXPECT_TRUE(pen.steps.front().move);
    EXPECT_EQ(ortho.ER, ER);
    EXPECT_EQ(ortho.reflongitude(), 30.2);
    EXPECT_EQ(ortho.reflatitude(), 10.7);
    // rows 0..21 and columns 20..41, each a line of its own
    const long moves = std::count_if(pen.steps.begin(), pen.steps.end(), [](const auto& s) { return s.move; });
    EXPECT_EQ(moves, 22 + 22);
    // no point lies beyond the rim
    const double radius = 100 / std::sin(5 * 3.141592653589793 / 180);
    for (const auto& s : pen.steps) EXPECT_LE(std::hypot(s.x - 100, s.y - 50), radius + 1);
}

TEST_F(TorthoTest, PathSetsTheCentre) {
    ortho.hidden = true;
    ortho.OrthoPath(200, 20, 45);
    EXPECT_EQ(ortho.reflongitude(), -160);
    EXPECT_EQ(ortho.reflatitude(), 20);
    EXPECT_FALSE(ortho.hidden);
}

}  // namespace
