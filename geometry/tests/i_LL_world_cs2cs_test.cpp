// Compares the projections with the cs2cs program of the PROJ tools, when it is installed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/i_LL_world.h"
#include "geometry/tests/ellipsoids.h"

namespace {

struct Sample {
    double lon, lat;
};

std::string cs2csProgram() {
    for (const char* dir : {"/usr/bin/", "/usr/local/bin/"})
        if (std::filesystem::exists(std::string(dir) + "cs2cs")) return std::string(dir) + "cs2cs";
    return "";
}

// Projects the samples with cs2cs from WGS84-shaped geographic to the target definition.
std::vector<Sample> cs2cs(const std::string& program, const std::string& target, const std::vector<Sample>& in) {
    const auto input = std::filesystem::temp_directory_path() / ("qv-cs2cs-" + std::to_string(::getpid()));
    {
        std::ofstream out(input);
        out.precision(17);
        for (const Sample& s : in) out << s.lon << ' ' << s.lat << '\n';
    }
    const std::string command =
        program + " -f %.6f +proj=longlat +a=6378137 +b=6356752.314245179 +to " + target + " < " + input.string();
    std::vector<Sample> result;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, pipe)) {
            std::istringstream fields(line);
            Sample s{};
            fields >> s.lon >> s.lat;
            result.push_back(s);
        }
        ::pclose(pipe);
    }
    std::filesystem::remove(input);
    return result;
}

std::vector<Sample> grid(double lon1, double lon2, double lat1, double lat2, double step) {
    std::vector<Sample> points;
    for (double lat = lat1; lat <= lat2; lat += step)
        for (double lon = lon1; lon <= lon2; lon += step) points.push_back({lon, lat});
    return points;
}

// The largest distance in metres between our projection and cs2cs over the samples.
double largestDifference(const std::string& program, const std::string& target, const std::vector<Sample>& points,
                         const std::function<void(double, double, double&, double&)>& project) {
    const std::vector<Sample> theirs = cs2cs(program, target, points);
    EXPECT_EQ(theirs.size(), points.size()) << target;
    double worst = 0;
    for (std::size_t i = 0; i < points.size() && i < theirs.size(); ++i) {
        double x = 0, y = 0;
        project(points[i].lon, points[i].lat, x, y);
        worst = std::max(worst, std::hypot(x - theirs[i].lon, y - theirs[i].lat));
    }
    return worst;
}

class Cs2cs : public testing::Test {
protected:
    void SetUp() override {
        program = cs2csProgram();
        if (program.empty()) GTEST_SKIP() << "cs2cs is not installed";
    }
    std::string program;
    Tdatum wgs = makeDatum(wgs84Axes);
};

TEST_F(Cs2cs, Mercator) {
    Tglobe g;
    g.fdatum = &wgs;
    g.refeasting = 400000;
    g.refnorthing = -300000;
    const double worst = largestDifference(program, "+proj=merc +a=6378137 +b=6356752.314245179 +x_0=400000 +y_0=-300000",
                                           grid(-180, 180, -85, 85, 5),
                                           [&](double lon, double lat, double& x, double& y) { g.getXY(lon, lat, x, y); });
    RecordProperty("largest_difference_m", std::to_string(worst));
    EXPECT_LT(worst, 1e-5);
}

TEST_F(Cs2cs, LambertConformalConic) {
    struct Case {
        double lon0, lat0, south, north;
    } cases[] = {{-96, 23, 29.5, 45.5}, {3, 46.5, 44, 49}, {135, -30, -38, -18}};
    for (const Case& c : cases) {
        TLambertsConic k;
        k.fdatum = &wgs;
        k.setreflong(c.lon0);
        k.setreflat(c.lat0);
        k.setps(c.south);
        k.setpn(c.north);
        k.refeasting = 700000;
        k.refnorthing = 6600000;
        std::ostringstream target;
        target << "+proj=lcc +a=6378137 +b=6356752.314245179 +lon_0=" << c.lon0 << " +lat_0=" << c.lat0
               << " +lat_1=" << c.south << " +lat_2=" << c.north << " +x_0=700000 +y_0=6600000";
        const double worst =
            largestDifference(program, target.str(), grid(c.lon0 - 30, c.lon0 + 30, c.lat0 - 25, c.lat0 + 25, 5),
                              [&](double lon, double lat, double& x, double& y) { k.getXY(lon, lat, x, y); });
        EXPECT_LT(worst, 1e-5) << target.str();
    }
}

TEST_F(Cs2cs, WorldProjectionsOnTheSphere) {
    struct Case {
        std::int32_t code;
        std::string target;
        std::vector<Sample> points;
    } cases[] = {
        {3002, "+proj=mill +R=6378137", grid(-170, 170, -80, 80, 10)},
        {3003, "+proj=gall +R=6378137", grid(-170, 170, -80, 80, 10)},
        {3004, "+proj=cea +lat_ts=45 +R=6378137", grid(-170, 170, -80, 80, 10)},
        {3005, "+proj=sinu +R=6378137", grid(-170, 170, -80, 80, 10)},
        // the near hemisphere only: the far one goes to the rim
        {3007, "+proj=laea +lon_0=10 +lat_0=35 +R=6378137", grid(-50, 70, -15, 85, 10)},
    };
    for (const Case& c : cases) {
        Tglobe g;
        g.fcode = c.code;
        g.setreflong(10);
        g.setreflat(35);
        const double worst =
            largestDifference(program, c.target, c.points,
                              [&](double lon, double lat, double& x, double& y) { g.getXY(lon, lat, x, y); });
        EXPECT_LT(worst, 1e-5) << c.target;
    }
}

}  // namespace
