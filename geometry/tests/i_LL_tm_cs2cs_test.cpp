// Compares the transverse Mercator series with PROJ as its cs2cs program computes them, when
// installed.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "foundation/testing/foundation_fixture.h"
#include "geometry/i_LL_tm.h"
#include "geometry/tests/proj_support.h"

namespace {

// proj is the part handed to PROJ, and halfWidth stays behind for the printed line.
struct Sweep {
    ProjSweep proj;
    double halfWidth;
};

// A grid about the centre in geographic degrees, with the projection's coordinates of it.
template <class Projection>
Sweep sweep(Projection& tm, const std::string& projection, double lon0, double lat0, double halfWidth) {
    // Points and results are pushed in pairs, so index i in one list belongs to index i in the
    // other. A half width of 3 gives steps of 0.75 degrees, hence 9 latitudes by 9 longitudes, 81
    // points.
    Sweep s{{projection, {}, {}}, halfWidth};
    for (double lat = lat0 - 10; lat <= lat0 + 10; lat += 2.5)
        for (double lon = lon0 - halfWidth; lon <= lon0 + halfWidth + 1e-9; lon += halfWidth / 4) {
            s.proj.points.push_back({lon, lat});
            xyrec g;
            tm.getXY(lon, lat, g.x, g.y);
            s.proj.ours.push_back(g);
        }
    return s;
}

}  // namespace

TEST_F(FoundationTest, SeriesAgreesWithCs2cs) {
    const std::string python = pythonForProj();
    if (python.empty()) GTEST_SKIP() << "cs2cs or python3 is not installed";
    std::vector<Sweep> sweeps;
    TuTM utm;
    utm.setZone(30);
    sweeps.push_back(sweep(utm, "+proj=utm +zone=30 +ellps=WGS84", -3, 45, 3));
    // The northern sweep already holds its computed coordinates, so switching the same object to
    // the south here can't alter it.
    utm.setSouth(true);
    sweeps.push_back(sweep(utm, "+proj=utm +zone=30 +south +ellps=WGS84", -3, -40, 3));
    Ttm tm;
    tm.init(6377563.396, 6356256.909);
    tm.F0 = 0.9996012717;
    tm.setRefLat(49);
    tm.setRefLong(-2);
    tm.e0 = 400000;
    // The offsets put the true origin, 49 N 2 W, at (400000, -100000). The +x_0 and +y_0 of the
    // PROJ string must stay equal to them, or the whole sweep differs by the change.
    tm.n0 = -100000;
    // PROJ takes WGS84 input on the Airy ellipsoid as the same latitudes without a datum shift
    const std::string grid = "+proj=tmerc +lat_0=49 +lon_0=-2 +k=0.9996012717 +x_0=400000 +y_0=-100000 +ellps=airy";
    sweeps.push_back(sweep(tm, grid, -2, 54, 3));
    TirishTM itm;
    sweeps.push_back(sweep(
        itm, "+proj=tmerc +lat_0=53.5 +lon_0=-8 +k=0.99982 +x_0=600000 +y_0=750000 +ellps=GRS80", -8, 53.5, 3));

    std::vector<ProjSweep> asked;
    for (const Sweep& s : sweeps) asked.push_back(s.proj);
    const std::vector<Txyvalues> theirs = projectedByProj(python, "+proj=longlat +ellps=WGS84", asked, root);
    // Has to be the fatal form, because the loop below indexes theirs by the sweep number.
    ASSERT_EQ(theirs.size(), sweeps.size()) << "proj_check.py failed";
    for (std::size_t k = 0; k < sweeps.size(); ++k) {
        const ProjSweep& s = sweeps[k].proj;
        EXPECT_EQ(theirs[k].size(), s.points.size()) << s.target;
        const double worst = largestDistance(s.ours, theirs[k]);
        std::cout << s.target << " within " << sweeps[k].halfWidth << " degrees: largest difference " << worst
                  << " m\n";
        // The limit is a millimetre, at up to 3 degrees from the central meridian.
        EXPECT_LT(worst, 0.001) << s.target;
    }
}
