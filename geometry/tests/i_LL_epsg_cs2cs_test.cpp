// EPSG systems compared with PROJ's cs2cs, when installed: the projection and the datum
// shift of each sample code, against PROJ's own definition of the code and against the
// same definition with the shift of "epsg towgs84.txt".
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/tests/latlong_fixture.h"

namespace {

struct Point {
    double x, y;
};

std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
    return out;
}

bool haveCs2cs() { return std::system("command -v cs2cs >/dev/null 2>&1 && command -v projinfo >/dev/null 2>&1") == 0; }

// PROJ's definition of a code, with lengths in metres as the program gives them.
std::string projDefinition(std::int32_t code) {
    std::string def = run("projinfo EPSG:" + std::to_string(code) + " -o PROJ -q --single-line 2>/dev/null");
    def = std::regex_replace(def, std::regex(R"(\+units=\S+|\+to_meter=\S+|\s+$)"), "");
    return def + " +units=m";
}

// The definition with a shift in PROJ's sense (position vector, translations as published)
// made from a line of "epsg towgs84.txt"; no shift without a line.
std::string withShift(std::string def, const std::string& line) {
    def = std::regex_replace(def, std::regex(R"(\+towgs84=\S+)"), "");
    if (line.empty()) return def;
    std::vector<double> v;
    std::stringstream in(line);
    for (std::string item; std::getline(in, item, ',');) v.push_back(std::stod(item));
    for (std::size_t i = 0; i < v.size() && i < 6; ++i) v[i] = -v[i];
    std::ostringstream out;
    out.precision(12);
    out << def << " +towgs84=";
    for (std::size_t i = 0; i < v.size(); ++i) out << (i ? "," : "") << v[i];
    return out.str();
}

std::vector<Point> cs2cs(const std::string& target, const std::vector<Point>& lonLat, const std::filesystem::path& dir) {
    const std::filesystem::path input = dir / "points.txt";
    {
        std::ofstream out(input);
        out.precision(12);
        for (const Point& p : lonLat) out << p.x << ' ' << p.y << '\n';
    }
    const std::string output =
        run("cs2cs -f %.4f +proj=longlat +datum=WGS84 +type=crs +to " + target + " '" + input.string() + "' 2>/dev/null");
    std::vector<Point> result;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        Point p{};
        if (in >> p.x >> p.y) result.push_back(p);
    }
    return result;
}

double largest(const std::vector<Point>& ours, const std::vector<Point>& theirs) {
    double worst = 0;
    for (std::size_t i = 0; i < ours.size() && i < theirs.size(); ++i)
        worst = std::max(worst, std::hypot(ours[i].x - theirs[i].x, ours[i].y - theirs[i].y));
    return ours.size() == theirs.size() ? worst : INFINITY;
}

class EpsgCs2csTest : public LatLongTest {};

}  // namespace

TEST_F(EpsgCs2csTest, SampleCodesAgreeWithProj) {
    if (!haveCs2cs()) GTEST_SKIP() << "cs2cs is not installed";
    const std::string program = folder(root / "program"), user = folder(root / "user");
    const std::string shifts = std::string(QV_DATA_DIR) + "epsg towgs84.txt";
    writeFileBytes(program + "epsg towgs84.txt", readFileBytes(shifts));
    Tepsg& epsg = useEpsg(program, user);

    TStringList definitions;
    definitions.loadFromFile(std::string(QV_DATA_DIR) + "epsg.txt");
    auto wktOf = [&](std::int32_t code) {
        const std::string key = std::to_string(code) + ":";
        for (int i = 1; i < definitions.count(); ++i)
            if (definitions[i].rfind(key, 0) == 0) return definitions[i].substr(definitions[i].find('=') + 1);
        return std::string();
    };

    struct Case {
        std::int32_t code;
        double lon, lat, half;  // centre and half-width of the sample grid, degrees
        double tolerance;       // metres, against the same shift
    };
    // Against the same shift the differences are those of the projection series and of the
    // shift's single-pass return to latitude and longitude: millimetres. The one-parallel
    // conics stand in for their cone by two parallels 0.001 degrees apart: centimetres.
    const Case cases[] = {
        {27700, -2, 53.5, 1.5, 5},  // the British grid's own shifts against a Helmert
        {32630, -3, 45, 2, 0.01},    {31467, 9, 51, 1, 0.01},     {23031, 3, 45, 2, 0.01},
        {2100, 24, 38, 2, 0.01},     {2193, 173, -41, 2, 0.01},   {26915, -93, 40, 2, 0.01},
        {2391, 21, 62, 1, 0.01},     {29903, -8, 53.5, 1.5, 0.01}, {28352, 129, -25, 2, 0.01},
        {2154, 3, 46.5, 3, 0.01},    {31370, 4.5, 50.5, 1, 0.01}, {31300, 4.5, 50.5, 1, 0.01},
        {3942, 3, 42, 1, 0.01},      {2229, -118.5, 34.5, 1, 0.01}, {3112, 134, -27, 3, 0.01},
        {22391, 9.9, 36.5, 1, 0.1},  {27572, 2.5, 46.8, 2, 0.1}, {2046, 15, -28, 1, 0.01},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(epsg.ImportIfAbsent(std::to_string(c.code), c.code == 27700
                                                                    ? readFileBytes(std::string(QV_DATA_DIR) + "uk.prj")
                                                                    : wktOf(c.code)));
        TlatLong ll;
        TProjParams p;
        p.epsgcode = c.code;
        ll.setP(p);
        ASSERT_EQ(ll.epsgCode, c.code);

        std::vector<Point> lonLat, ours;
        for (double lat = c.lat - c.half; lat <= c.lat + c.half + 1e-9; lat += c.half / 2)
            for (double lon = c.lon - c.half; lon <= c.lon + c.half + 1e-9; lon += c.half / 2) {
                lonLat.push_back({lon, lat});
                Point g{};
                ll.getXY(lon, lat, g.x, g.y);
                ours.push_back(g);
            }
        const std::string def = projDefinition(c.code);
        const std::string line = Tos::ReadS(&epsg.towgsList, std::to_string(c.code), "");
        const double againstProj = largest(ours, cs2cs(def, lonLat, root));
        const double againstShift = largest(ours, cs2cs(withShift(def, line), lonLat, root));
        std::cout << "EPSG:" << c.code << " " << ll.getName() << ": largest difference " << againstShift
                  << " m with the file's shift, " << againstProj << " m with PROJ's definition\n";
        EXPECT_LT(againstShift, c.tolerance) << c.code;
    }
}
