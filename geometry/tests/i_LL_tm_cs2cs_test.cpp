// Compares the transverse Mercator series with the cs2cs program of PROJ, when installed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/testing/foundation_fixture.h"
#include "geometry/i_LL_tm.h"

namespace {

struct Point {
    double lon, lat;
};

// cs2cs's eastings and northings of the points for a fixed projection definition.
std::vector<Point> cs2csGrid(const std::string& projection, const std::vector<Point>& points,
                             const std::filesystem::path& folder) {
    const std::filesystem::path input = folder / "points.txt";
    {
        std::ofstream out(input);
        out.precision(12);
        for (const Point& p : points) out << p.lon << ' ' << p.lat << '\n';
    }
    const std::string command =
        "cs2cs -f %.6f +proj=longlat +ellps=WGS84 +to " + projection + " '" + input.string() + "'";
    std::vector<Point> result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream in(line);
        Point p{};
        if (in >> p.lon >> p.lat) result.push_back(p);
    }
    pclose(pipe);
    return result;
}

// The largest distance between the projection's and cs2cs's grid coordinates.
template <class Projection>
double largestDifference(Projection& tm, const std::string& projection, double lon0, double lat0, double halfWidth,
                         const std::filesystem::path& folder) {
    std::vector<Point> points;
    for (double lat = lat0 - 10; lat <= lat0 + 10; lat += 2.5)
        for (double lon = lon0 - halfWidth; lon <= lon0 + halfWidth + 1e-9; lon += halfWidth / 4)
            points.push_back({lon, lat});
    const std::vector<Point> theirs = cs2csGrid(projection, points, folder);
    EXPECT_EQ(theirs.size(), points.size()) << projection;
    double worst = 0;
    for (std::size_t i = 0; i < points.size() && i < theirs.size(); ++i) {
        double x = 0, y = 0;
        tm.getXY(points[i].lon, points[i].lat, x, y);
        worst = std::max(worst, std::hypot(x - theirs[i].lon, y - theirs[i].lat));
    }
    std::cout << projection << " within " << halfWidth << " degrees: largest difference " << worst << " m\n";
    return worst;
}

bool haveCs2cs() { return std::system("command -v cs2cs >/dev/null 2>&1") == 0; }

}  // namespace

TEST_F(FoundationTest, SeriesAgreesWithCs2cs) {
    if (!haveCs2cs()) GTEST_SKIP() << "cs2cs is not installed";
    TuTM utm;
    utm.setZone(30);
    EXPECT_LT(largestDifference(utm, "+proj=utm +zone=30 +ellps=WGS84", -3, 45, 3, root), 0.001);
    utm.setSouth(true);
    EXPECT_LT(largestDifference(utm, "+proj=utm +zone=30 +south +ellps=WGS84", -3, -40, 3, root), 0.001);
    Ttm tm;
    tm.init(6377563.396, 6356256.909);
    tm.F0 = 0.9996012717;
    tm.setRefLat(49);
    tm.setRefLong(-2);
    tm.e0 = 400000;
    tm.n0 = -100000;
    // cs2cs takes WGS84 input on the Airy ellipsoid as the same latitudes without a datum shift
    const std::string grid = "+proj=tmerc +lat_0=49 +lon_0=-2 +k=0.9996012717 +x_0=400000 +y_0=-100000 +ellps=airy";
    EXPECT_LT(largestDifference(tm, grid, -2, 54, 3, root), 0.001);
    TirishTM itm;
    EXPECT_LT(largestDifference(itm, "+proj=tmerc +lat_0=53.5 +lon_0=-8 +k=0.99982 +x_0=600000 +y_0=750000 +ellps=GRS80",
                                -8, 53.5, 3, root),
              0.001);
}
