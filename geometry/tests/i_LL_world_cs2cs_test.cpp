// Compares the projections with PROJ as its cs2cs program computes them, when installed.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/testing/foundation_fixture.h"
#include "geometry/i_LL_world.h"
#include "geometry/tests/ellipsoids.h"
#include "geometry/tests/proj_support.h"

namespace {

// Runs through the longitudes within each latitude, both ends included. There is no rounding
// allowance, so the step should add up exactly: -180 to 180 and -85 to 85 by 5 give 73 * 35 = 2555
// points.
Txyvalues grid(double lon1, double lon2, double lat1, double lat2, double step) {
    Txyvalues points;
    for (double lat = lat1; lat <= lat2; lat += step)
        for (double lon = lon1; lon <= lon2; lon += step) points.push_back({lon, lat});
    return points;
}

// The samples for PROJ's target, with our projection's coordinates of them.
ProjSweep sweep(const std::string& target, const Txyvalues& points,
                const std::function<void(double, double, double&, double&)>& project) {
    // The points are copied and project is called before this returns, so a caller may pass a
    // lambda that refers to a local projection.
    ProjSweep s{target, points, {}};
    for (const xyrec& p : points) {
        xyrec g;
        project(p.x, p.y, g.x, g.y);
        s.ours.push_back(g);
    }
    return s;
}

// A skip in SetUp keeps the test body from running, so largestDifferences can count on a non-empty
// python.
class Cs2cs : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        python = pythonForProj();
        if (python.empty()) GTEST_SKIP() << "cs2cs or python3 is not installed";
    }

    // The largest distance in metres between our projection and PROJ over the samples of each
    // sweep, PROJ projecting from WGS84-shaped geographic for all of them in one run.
    std::vector<double> largestDifferences(const std::vector<ProjSweep>& sweeps) {
        const std::vector<Txyvalues> theirs =
            projectedByProj(python, "+proj=longlat +a=6378137 +b=6356752.314245179", sweeps, root);
        // A failure here doesn't stop the function, which is why the loop below can't assume an
        // answer for every sweep.
        EXPECT_EQ(theirs.size(), sweeps.size()) << "proj_check.py failed";
        std::vector<double> worst;
        for (std::size_t k = 0; k < sweeps.size(); ++k) {
            // A sweep without an answer is compared with an empty list and reported by the size
            // check. The result still gets one entry per sweep, so callers can index it with their
            // own sweep numbers.
            const Txyvalues answer = k < theirs.size() ? theirs[k] : Txyvalues();
            EXPECT_EQ(answer.size(), sweeps[k].points.size()) << sweeps[k].target;
            worst.push_back(largestDistance(sweeps[k].ours, answer));
        }
        return worst;
    }

    std::string python;
    // The projections keep a pointer to this datum, so it belongs to the fixture and outlives the
    // locals of a test.
    Tdatum wgs = makeDatum(wgs84Axes);
};

TEST_F(Cs2cs, Mercator) {
    Tglobe g;
    g.fdatum = &wgs;
    g.refeasting = 400000;
    g.refnorthing = -300000;
    // The latitudes stop at 85 because Mercator northings grow without bound towards the poles.
    // The limit of 1e-5 is a hundredth of a millimetre.
    const double worst = largestDifferences({sweep("+proj=merc +a=6378137 +b=6356752.314245179 +x_0=400000 +y_0=-300000",
                                                   grid(-180, 180, -85, 85, 5),
                                                   [&](double lon, double lat, double& x, double& y) {
                                                       g.getXY(lon, lat, x, y);
                                                   })})[0];
    // Puts the figure in the test report even when the check passes.
    RecordProperty("largest_difference_m", std::to_string(worst));
    EXPECT_LT(worst, 1e-5);
}

TEST_F(Cs2cs, LambertConformalConic) {
    // Two cones open to the north and one to the south, with negative parallels. None has its
    // reference latitude exactly midway between its parallels except the second, 46.5 between 44
    // and 49.
    struct Case {
        double lon0, lat0, south, north;
    } cases[] = {{-96, 23, 29.5, 45.5}, {3, 46.5, 44, 49}, {135, -30, -38, -18}};
    std::vector<ProjSweep> sweeps;
    for (const Case& c : cases) {
        // A new cone for each case, so nothing computed for earlier parallels can carry over.
        TLambertsConic k;
        k.fdatum = &wgs;
        k.setreflong(c.lon0);
        k.setreflat(c.lat0);
        k.setps(c.south);
        k.setpn(c.north);
        k.refeasting = 700000;
        k.refnorthing = 6600000;
        // The stream writes six significant digits, enough for values such as 29.5. A longer one
        // would reach PROJ rounded while our cone used it in full.
        std::ostringstream target;
        target << "+proj=lcc +a=6378137 +b=6356752.314245179 +lon_0=" << c.lon0 << " +lat_0=" << c.lat0
               << " +lat_1=" << c.south << " +lat_2=" << c.north << " +x_0=700000 +y_0=6600000";
        // 13 longitudes by 11 latitudes. The reference latitudes keep the samples between 55 south
        // and 71.5 north, away from the poles.
        sweeps.push_back(sweep(target.str(), grid(c.lon0 - 30, c.lon0 + 30, c.lat0 - 25, c.lat0 + 25, 5),
                               [&](double lon, double lat, double& x, double& y) { k.getXY(lon, lat, x, y); }));
    }
    const std::vector<double> worst = largestDifferences(sweeps);
    for (std::size_t i = 0; i < sweeps.size(); ++i) EXPECT_LT(worst[i], 1e-5) << sweeps[i].target;
}

TEST_F(Cs2cs, WorldProjectionsOnTheSphere) {
    struct Case {
        std::int32_t code;
        std::string target;
        Txyvalues points;
    } cases[] = {
        {3002, "+proj=mill +R=6378137", grid(-170, 170, -80, 80, 10)},
        {3003, "+proj=gall +R=6378137", grid(-170, 170, -80, 80, 10)},
        {3004, "+proj=cea +lat_ts=45 +R=6378137", grid(-170, 170, -80, 80, 10)},
        {3005, "+proj=sinu +R=6378137", grid(-170, 170, -80, 80, 10)},
        // the near hemisphere only: the far one goes to the rim
        {3007, "+proj=laea +lon_0=10 +lat_0=35 +R=6378137", grid(-50, 70, -15, 85, 10)},
    };
    std::vector<ProjSweep> sweeps;
    for (const Case& c : cases) {
        // No datum is set: these codes are compared on a sphere of radius 6378137, as +R in the
        // targets says.
        Tglobe g;
        g.fcode = c.code;
        // The centre is set for each code, yet only the target of 3007 names it. The other four
        // agree with PROJ only if they ignore it.
        g.setreflong(10);
        g.setreflat(35);
        sweeps.push_back(sweep(c.target, c.points,
                               [&](double lon, double lat, double& x, double& y) { g.getXY(lon, lat, x, y); }));
    }
    const std::vector<double> worst = largestDifferences(sweeps);
    for (std::size_t i = 0; i < sweeps.size(); ++i) EXPECT_LT(worst[i], 1e-5) << sweeps[i].target;
}

}  // namespace
