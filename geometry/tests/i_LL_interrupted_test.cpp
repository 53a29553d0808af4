/*
 * Exercises a world projection that is cut into lobes: forward from degrees to metres, back from
 * metres to radians, the zone of a point, and the splitting of lines at the cuts. Points are
 * projected and read back, or compared with the edge that SorvickLeftedge gives for a latitude.
 * The line tests pass longitude and latitude pairs to processLine and read the projected chains
 * from map.results, where a new chain starts after each cut.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/testing/foundation_fixture.h"
#include "geometry/i_LL_interrupted.h"

namespace {

constexpr double toRad = std::numbers::pi / 180;

class TsorvickTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();  // for trig
    }
    // Longitude 20, latitude 15 lands on this offset. Two different values that are not zero show
    // up an offset that is lost or swapped.
    Tsorvick map{1000, 2000};
};

TEST_F(TsorvickTest, CentrePointAndLobeCentreLine) {
    double x = 0, y = 0;
    map.getXY(20, 15, x, y);
    EXPECT_NEAR(x, 1000, 1e-6);
    EXPECT_NEAR(y, 2000, 1e-6);
    for (double lat : {10.0, -20.0, -39.0}) {
        map.getXY(20, lat, x, y);
        EXPECT_NEAR(x, 1000, 1e-6) << lat;
        EXPECT_LT(y, 2000) << lat;
    }
}

TEST_F(TsorvickTest, LeftEdge) {
    // The tolerance is tight where the edge is a plain number of degrees and 0.001 in the other
    // rows. The edge jumps at the equator, from -148.009 at latitude 0 to about -148 just south of
    // it.
    struct Case {
        double lat, edge, tolerance;
    } cases[] = {{52, -190, 1e-12}, {67, -169, 1e-12}, {80, -169, 1e-12}, {-56, -92, 1e-12},
                 {-57, -169, 1e-12}, {0, -148.009, 0.001}, {-0.0001, -148, 0.001}, {30, -179.876, 0.001}};
    for (const Case& c : cases) EXPECT_NEAR(Tsorvick::SorvickLeftedge(c.lat), c.edge, c.tolerance) << c.lat;
}

TEST_F(TsorvickTest, ZonesOfPoints) {
    // Longitudes past 180 count as a turn less: 211 is -149, west of the left edge at -148.009, so
    // zone 3, while 213 is -147 and falls in zone 0. The limits -25 and 70 themselves belong to
    // the zone on their western side.
    struct Case {
        double lon, lat;
        std::int32_t zone;
    } cases[] = {{-25, 0, 0},   {-24.99, 0, 1}, {70, 0, 1},    {70.01, 0, 3},   {-150, 0, 3},
                 {-140, 0, 0},  {211, 0, 3},    {213, 0, 0},  {20, -39, 1},    {20, -41, 4},
                 {19, -62, 1},  {19, -65, 4}};
    for (const Case& c : cases) EXPECT_EQ(Tsorvick::inZone(c.lon, c.lat), c.zone) << c.lon << " " << c.lat;
}

TEST_F(TsorvickTest, ComesBackInTheLobesAndAntarctica) {
    struct Case {
        double lon, lat;
    } cases[] = {{-60, 0}, {-100, -30}, {-30, -50}, {20, 0},   {0, -30},  {60, -35}, {100, 10},
                 {150, -30}, {190, 0},   {20, -50}, {60, -70}, {-60, -80}, {150, -85}, {20, -89}};
    for (const Case& c : cases) {
        double x = 0, y = 0, lon = 0, lat = 0;
        map.getXY(c.lon, c.lat, x, y);
        ASSERT_TRUE(map.getLL(lon, lat, x, y)) << c.lon << " " << c.lat;
        // The longitude may come back a whole turn away from the one given, such as 190 as -170,
        // so the difference is reduced by full turns before it is judged.
        EXPECT_NEAR(std::remainder(lon - c.lon * toRad, 2 * std::numbers::pi), 0, 1e-9 * toRad) << c.lon << " " << c.lat;
        EXPECT_NEAR(lat, c.lat * toRad, 1e-9 * toRad) << c.lon << " " << c.lat;
    }
}

TEST_F(TsorvickTest, NorthComesBackToTheTable) {
    // The latitude comes from a table of whole degrees: within tens of metres.
    const double metresPerRadian = map.ear;
    for (double lat : {20.0, 37.5, 52.0, 66.6, 80.0, 89.0})
        for (double lon : {-160.0, -60.0, 0.0, 20.0, 100.0, 180.0}) {
            const double edge = Tsorvick::SorvickLeftedge(lat);
            // At latitude 52 the map runs from -190 to 170, so longitude 180 lies outside that
            // span and is skipped.
            if (lon < edge || lon > edge + 360) continue;
            double x = 0, y = 0, lo = 0, la = 0;
            map.getXY(lon, lat, x, y);
            ASSERT_TRUE(map.getLL(lo, la, x, y)) << lon << " " << lat;
            EXPECT_NEAR(la, lat * toRad, 50 / metresPerRadian) << lon << " " << lat;
            // The cosine turns a longitude difference into ground distance, so the 50 m limit
            // means the same at latitude 89 as at 20.
            EXPECT_NEAR(lo * std::cos(lat * toRad), lon * toRad * std::cos(lat * toRad), 50 / metresPerRadian)
                << lon << " " << lat;
        }
}

TEST_F(TsorvickTest, OffTheMap) {
    double lon = 0, lat = 0;
    EXPECT_FALSE(map.getLL(lon, lat, 1000, 2000 + map.p0 + 1e6));  // beyond the north pole
    EXPECT_FALSE(map.getLL(lon, lat, 1000 + 3e7, 2000 - 3e7));      // far outside
}

TEST_F(TsorvickTest, LineSplitsBetweenTheAmericasAndEurope) {
    // The line crosses the limit at -25. The western chain must end exactly there, and the eastern
    // one starts at -24.99, already inside zone 1.
    map.processLine({{-30, 0}, {-20, 0}});
    ASSERT_EQ(map.results.size(), 2u);
    auto projected = [&](double lon, double lat) {
        xyrec p;
        map.getXY(lon, lat, p.x, p.y);
        return p;
    };
    const Txyvalues west{projected(-30, 0), projected(-25, 0)};
    const Txyvalues east{projected(-24.99, 0), projected(-20, 0)};
    EXPECT_EQ(map.results[0], west);
    EXPECT_EQ(map.results[1], east);
}

TEST_F(TsorvickTest, LineSplitsAtEveryInterruption) {
    // The points beside a cut depend on the direction: eastward the line ends at 70 and resumes at
    // 70.019, westward it ends at 70.01 and resumes at 70. The third line crosses the left edge
    // plus a full turn, about 211.991, and resumes at the opposite side of the map.
    struct Case {
        Txyvalues line;
        double firstEnd, secondStart;  // longitudes either side of the cut
    } cases[] = {
        {{{60, 0}, {80, 0}}, 70, 70.019},
        {{{80, 0}, {60, 0}}, 70.01, 70},
        {{{200, 0}, {220, 0}}, Tsorvick::SorvickLeftedge(0) + 360 - 0.001, Tsorvick::SorvickLeftedge(0) + 0.001},
    };
    for (const Case& c : cases) {
        // Each call replaces the earlier results, so the count stays at two on the same map.
        map.processLine(c.line);
        ASSERT_EQ(map.results.size(), 2u) << c.firstEnd;
        xyrec a, b;
        map.getXY(c.firstEnd, 0, a.x, a.y);
        map.getXY(c.secondStart, 0, b.x, b.y);
        if (c.secondStart < Tsorvick::SorvickLeftedge(0)) map.getXY(c.secondStart + 360, 0, b.x, b.y);
        EXPECT_NEAR(map.results[0].back().x, a.x, 1e-6) << c.firstEnd;
        EXPECT_NEAR(map.results[1].front().x, b.x, 1e-6) << c.firstEnd;
    }
}

TEST_F(TsorvickTest, LineIntoAntarcticaStopsAtItsEdge) {
    map.processLine({{20, -30}, {20, -60}});
    ASSERT_EQ(map.results.size(), 2u);
    xyrec edge, inside;
    map.getXY(20, -40, edge.x, edge.y);
    map.getXY(20, -40.001, inside.x, inside.y);
    EXPECT_NEAR(map.results[0].back().y, edge.y, 1e-6);
    EXPECT_NEAR(map.results[1].front().y, inside.y, 1e-6);
}

TEST_F(TsorvickTest, SegmentWithoutACrossingStartsANewChain) {
    // Into Antarctica along a parallel: the crossing divides by the latitude difference, 0.
    map.processLine({{19, -63}, {21, -63}});
    ASSERT_EQ(map.results.size(), 2u);
    // With no cut point to add, each chain holds just its own end of the line.
    EXPECT_EQ(map.results[0].size(), 1u);
    EXPECT_EQ(map.results[1].size(), 1u);
    xyrec inside;
    map.getXY(21, -63, inside.x, inside.y);
    EXPECT_EQ(map.results[1][0], inside);
}

TEST_F(TsorvickTest, ClearDropsResultsAndTable) {
    double lon = 0, lat = 0;
    // This point is 1 km south of the centre at latitude 15, still in the north, where the
    // latitude is looked up in the table that clear must drop.
    map.getLL(lon, lat, 1000, 1000);
    map.processLine({{0, 0}, {1, 1}});
    map.clear();
    EXPECT_TRUE(map.results.empty());
    EXPECT_TRUE(map.lookup.empty());
}

}  // namespace
