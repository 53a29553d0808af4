// EPSG systems compared with PROJ as its cs2cs computes them, when installed: the projection
// and the datum shift of each sample code, against PROJ's own definition of the code and
// against the same definition with the shift of "epsg towgs84.txt".
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/tests/latlong_fixture.h"
#include "geometry/tests/proj_support.h"
#include "platform/testing/build_paths.h"

namespace {

class EpsgCs2csTest : public LatLongTest {};

}  // namespace

TEST_F(EpsgCs2csTest, SampleCodesAgreeWithProj) {
    const std::string python = pythonForProj();
    if (python.empty()) GTEST_SKIP() << "cs2cs or python3 is not installed";
    const std::string program = folder(root / "program"), user = folder(root / "user");
    const std::string shifts = std::string(plat::testing::dataDir()) + "epsg towgs84.txt";
    writeFileBytes(program + "epsg towgs84.txt", readFileBytes(shifts));
    Tepsg& epsg = useEpsg(program, user);

    TStringList definitions;
    definitions.loadFromFile(std::string(plat::testing::dataDir()) + "epsg.txt");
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
    // Ours for every case first, then PROJ's answers to all of them in one run.
    std::vector<Txyvalues> ours;
    std::vector<std::string> names;
    std::ostringstream asked;
    for (const Case& c : cases) {
        const std::string wkt =
            c.code == 27700 ? readFileBytes(std::string(plat::testing::dataDir()) + "uk.prj") : wktOf(c.code);
        ASSERT_TRUE(epsg.ImportIfAbsent(std::to_string(c.code), wkt));
        TlatLong ll;
        TProjParams p;
        p.epsgcode = c.code;
        ll.setP(p);
        ASSERT_EQ(ll.epsgCode, c.code);

        Txyvalues lonLat, grid;
        for (double lat = c.lat - c.half; lat <= c.lat + c.half + 1e-9; lat += c.half / 2)
            for (double lon = c.lon - c.half; lon <= c.lon + c.half + 1e-9; lon += c.half / 2) {
                lonLat.push_back({lon, lat});
                xyrec g;
                ll.getXY(lon, lat, g.x, g.y);
                grid.push_back(g);
            }
        ours.push_back(grid);
        names.push_back(ll.getName());
        asked << "epsg " << c.code << " 4 " << Tos::ReadS(&epsg.towgsList, std::to_string(c.code), "") << '\n';
        writeXy(asked, "points", lonLat);
    }
    const std::vector<std::string> answers = projAnswers(python, asked.str(), root, {"epsg"});
    ASSERT_EQ(answers.size(), 2 * ours.size()) << "proj_check.py failed";
    for (std::size_t k = 0; k < ours.size(); ++k) {
        const Case& c = cases[k];
        const double againstProj = largestDistance(ours[k], answerPoints(answers[2 * k]));
        const double againstShift = largestDistance(ours[k], answerPoints(answers[2 * k + 1]));
        std::cout << "EPSG:" << c.code << " " << names[k] << ": largest difference " << againstShift
                  << " m with the file's shift, " << againstProj << " m with PROJ's definition\n";
        EXPECT_LT(againstShift, c.tolerance) << c.code;
    }
}
