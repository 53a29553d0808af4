// Terrain grids checked against GDAL and numpy: ESRI grids and SRTM tiles that gdal_translate
// made from synthetic GeoTIFFs, read by us and probed by gdallocationinfo; contour crossings
// on lattice edges beside gdal_contour's on the same levels; smooth heights beside a numpy
// Catmull-Rom. GDAL's programs run in one shell a sweep, numpy in one Python process.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/build_paths.h"
#include "platform/testing/python_with.h"
#include "raster/p_3d_files.h"
#include "raster_checkers.h"

namespace {

// Adds nothing to RasterTest, whose save and path work in the folder that is handed to the tools
// as root.
class TerrainCheckersTest : public RasterTest {};

// The shortest text that reads back as the same double, so no rounding comes between our numbers
// and those the tools read. 32 characters are enough, as the longest such text has 24. to_chars
// writes no terminating zero, so the string is built up to the end pointer.
std::string exact(double v) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

// Quarter metres, smooth with some relief: exact in text and in floats.
double relief(int c, int r) { return std::round((std::sin(c * 0.7) * 40 + r * r * 1.5 + c * 3) * 4) / 4; }
int tileHeight(int col, int line) { return (col * 7 + line * 3) % 2000 - 500; }

// 13 by 9 values make 12 by 8 cells. 1201 is the side of a three-second SRTM tile: 1200 steps to a
// degree and one value more for the far edge.
constexpr int kCols = 13, kRows = 9, kTile = 1201;
constexpr double kLeft = 1000, kBottom = 2000, kCell = 10;
// No level is a multiple of a quarter metre, so none equals a height of the grid. Each crossing
// then lies strictly between two values, and no contour runs through a lattice point.
const double kLevels[] = {3.3, 17.9, 42.15, 88.6};

// An ESRI ASCII grid. Its header gives the outer corner of the south-west cell, while its rows
// start in the north, so f gets the line counted from the top.
std::string esriText(int cols, int rows, double xll, double yll, double cell, const std::function<double(int, int)>& f) {
    std::ostringstream out;
    out << "ncols " << cols << "\nnrows " << rows << "\nxllcorner " << exact(xll) << "\nyllcorner " << exact(yll)
        << "\ncellsize " << exact(cell) << "\n";
    for (int line = 0; line < rows; ++line) {
        for (int c = 0; c < cols; ++c) out << (c ? " " : "") << exact(f(c, line));
        out << "\n";
    }
    return out.str();
}

// Reading stops at the first word that is not a number, so an error message among the output
// shortens the list and the size checks of the callers catch it.
std::vector<double> valuesIn(const std::string& output) {
    std::vector<double> values;
    std::istringstream in(output);
    for (double v; in >> v;) values.push_back(v);
    return values;
}

// The points of a chain that lie on a lattice edge of the grid: x on a column or y on a row,
// inside the lattice.
void latticeEdgePoints(const Tgrid& g, const Txyvalues& chain, std::vector<xyrec>& into) {
    for (const xyrec& p : chain) {
        // From ground units to columns and rows, with whole numbers on the values themselves. With
        // minx at 1005 and cells of 10, x = 1010 is column 0.5.
        const double col = (p.x - g.minx()) / g.cellsize(), row = (p.y - g.miny()) / g.cellsize();
        // gdal_contour carries its lines on to the raster's edge, half a cell beyond the outermost
        // values. Those points are dropped, with a small margin for rounding.
        if (col < -1e-9 || row < -1e-9 || col > g.cols() - 1 + 1e-9 || row > g.rows() - 1 + 1e-9) continue;
        // A crossing on an edge follows from linear interpolation between the edge's two values. A
        // vertex inside a cell depends on the method of contouring, so it is passed over.
        if (std::fabs(col - std::round(col)) < 1e-9 || std::fabs(row - std::round(row)) < 1e-9) into.push_back(p);
    }
}

// The points, sorted, without repeats closer than the tolerance.
std::vector<xyrec> distinct(std::vector<xyrec> points) {
    // Ordered by x and then y, so that two lists of the same points can be compared index by index
    // whatever order the chains came in.
    std::sort(points.begin(), points.end(), [](const xyrec& a, const xyrec& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<xyrec> kept;
    for (const xyrec& p : points)
        if (std::none_of(kept.begin(), kept.end(), [&](const xyrec& k) {
                // The search covers the points kept so far, not just the last one, because two
                // copies whose x differs by rounding can have other points sorted between them.
                return std::fabs(k.x - p.x) < 1e-6 && std::fabs(k.y - p.y) < 1e-6;
            }))
            kept.push_back(p);
    return kept;
}

// The vertices of gdal_contour's CSV lines (WKT, ID, elev) at the level.
Txyvalues gdalContourPoints(const std::string& csv, double level) {
    Txyvalues points;
    std::istringstream in(csv);
    for (std::string line; std::getline(in, line);) {
        // The geometry has commas of its own, so the level is found after the last comma of the
        // line and the vertices between the parentheses.
        const std::size_t open = line.find('('), close = line.find(')'), comma = line.rfind(',');
        // The header line has no parentheses and is skipped here, as are the lines of other
        // levels.
        if (open == std::string::npos || close == std::string::npos || comma < close ||
            std::fabs(std::stod(line.substr(comma + 1)) - level) > 1e-9)
            continue;
        std::istringstream coords(line.substr(open + 1, close - open - 1));
        for (std::string pair; std::getline(coords, pair, ',');) {
            std::istringstream xy(pair);
            xyrec p;
            xy >> p.x >> p.y;
            points.push_back(p);
        }
    }
    return points;
}

TEST_F(TerrainCheckersTest, GdalMadeGridsReadAndContoured) {
    if (!haveRasterTools({"gdal_translate", "gdallocationinfo", "gdalinfo", "gdal_contour"}))
        GTEST_SKIP() << "gdal-bin is not installed";
    save("src.asc", esriText(kCols, kRows, kLeft, kBottom, kCell, [](int c, int line) { return relief(c, kRows - 1 - line); }));
    // The corner lies half a cell outside the first value, which puts the values themselves on
    // whole degrees: from 151 to 152 and from -34 to -33, as an SRTM tile has them.
    save("tile.asc", esriText(kTile, kTile, 151 - 0.5 / 1200, -34 - 0.5 / 1200, 1.0 / 1200,
                              [](int c, int line) { return tileHeight(c, line); }));
    std::ostringstream srcPoints, tilePoints;
    for (int line = 0; line < kRows; ++line)
        for (int c = 0; c < kCols; ++c) srcPoints << c << " " << line << "\n";
    std::vector<std::pair<int, int>> tileProbes;
    // Since 1201 is prime, the 60 probes fall in 60 different columns. They start at (0, 5), (397,
    // 216) and (794, 427), and the two corners added next cover the first and last values of the
    // file.
    for (int k = 0; k < 60; ++k) tileProbes.emplace_back((k * 397) % kTile, (k * 211 + 5) % kTile);
    tileProbes.emplace_back(0, 0);
    tileProbes.emplace_back(kTile - 1, kTile - 1);
    for (const auto& [c, line] : tileProbes) tilePoints << c << " " << line << "\n";
    save("srcpoints.txt", srcPoints.str());
    save("tilepoints.txt", tilePoints.str());
    std::string levels;
    for (const double level : kLevels) levels += " " + exact(level);
    // The order of the steps matters: info and contour read the made.asc that the first step
    // writes. Switching PAM off keeps GDAL from writing side files next to the grids.
    const auto out = runTools(root, {
        {"made", "export GDAL_PAM_ENABLED=NO; gdal_translate -q -of GTiff src.asc src.tif && "
                 "gdal_translate -q -of AAIGrid src.tif made.asc && gdallocationinfo -valonly made.asc < srcpoints.txt"},
        {"tile", "export GDAL_PAM_ENABLED=NO; gdal_translate -q -of GTiff -ot Int16 tile.asc tile.tif && "
                 "gdal_translate -q -of SRTMHGT tile.tif S34E151.hgt 2>/dev/null && "
                 "gdallocationinfo -valonly S34E151.hgt < tilepoints.txt"},
        {"info", "gdalinfo -json made.asc && echo"},
        {"contour", "gdal_contour -q -f CSV -lco GEOMETRY=AS_WKT -a elev -fl" + levels + " made.asc contours.csv && cat contours.csv"},
    });
    // Checked before the first use, as out.at would throw for a step that gave no output.
    for (const char* name : {"made", "tile", "info", "contour"}) ASSERT_EQ(out.count(name), 1u) << name;

    TArcGrid grid;
    ASSERT_TRUE(grid.setFilename(path("made.asc"))) << grid.err() << out.at("made");
    const std::vector<double> probed = valuesIn(out.at("made"));
    ASSERT_EQ(probed.size(), std::size_t(kCols * kRows)) << out.at("made");
    // k runs in the order the probe points were written, by lines from the north, while getItem
    // counts rows from the south. Quarter metres are exact in floats, so the values must be equal,
    // not just near.
    for (int line = 0, k = 0; line < kRows; ++line)
        for (int c = 0; c < kCols; ++c, ++k) EXPECT_EQ(grid.getItem(c, kRows - 1 - line), probed[k]) << c << " " << line;
    // GDAL's origin is the outer corner; our south-west value lies half a cell inside it.
    const std::string& info = out.at("info");
    // The first bracket after the key opens the array of six numbers; entry 0 is the left edge and
    // entry 3 the top.
    const std::size_t open = info.find('[', info.find("\"geoTransform\""));
    const std::vector<double> transform = numbersIn(info.substr(open + 1, info.find(']', open) - open - 1));
    ASSERT_GE(transform.size(), 6u) << out.at("info");
    // With a left edge of 1000 and cells of 10, the first column of values lies at 1005; with the
    // top at 2000 + 90 = 2090, the last row lies at 2085.
    EXPECT_EQ(grid.minx(), transform[0] + kCell / 2);
    EXPECT_EQ(grid.maxy(), transform[3] - kCell / 2);

    THgtGrid tile;
    ASSERT_TRUE(tile.setFilename(path("S34E151.hgt"))) << tile.err() << out.at("tile");
    EXPECT_EQ(tile.minx(), 151);
    EXPECT_EQ(tile.miny(), -34);
    const std::vector<double> heights = valuesIn(out.at("tile"));
    ASSERT_EQ(heights.size(), tileProbes.size()) << out.at("tile");
    for (std::size_t k = 0; k < tileProbes.size(); ++k) {
        const auto [c, line] = tileProbes[k];
        EXPECT_EQ(tile.getItem(c, kTile - 1 - line), heights[k]) << c << " " << line;
        // Also holds GDAL's value against the formula, so that a tile spoilt in the making cannot
        // pass because both readers agree on it.
        EXPECT_EQ(heights[k], tileHeight(c, line));
    }

    for (int id = 0; id < int(std::size(kLevels)); ++id) {
        SCOPED_TRACE(kLevels[id]);
        TpolyXyValues lines;
        ASSERT_TRUE(grid.GetContour(kLevels[id], lines));
        std::vector<xyrec> ours, theirs;
        for (const Txyvalues& chain : lines) latticeEdgePoints(grid, chain, ours);
        // GDAL's vertices go through the same filter with the same grid, so both lists hold
        // crossings chosen by one rule.
        latticeEdgePoints(grid, gdalContourPoints(out.at("contour"), kLevels[id]), theirs);
        ours = distinct(ours);
        theirs = distinct(theirs);
        ASSERT_EQ(ours.size(), theirs.size()) << out.at("contour");
        // Two empty lists would pass the comparison without having checked anything.
        ASSERT_FALSE(ours.empty());
        for (std::size_t k = 0; k < ours.size(); ++k) {
            EXPECT_NEAR(ours[k].x, theirs[k].x, 1e-6);
            EXPECT_NEAR(ours[k].y, theirs[k].y, 1e-6);
        }
    }
}

TEST_F(TerrainCheckersTest, SmoothHeightsMatchNumpyCatmullRom) {
    const std::string python = plat::testing::pythonWith("numpy");
    if (python.empty()) GTEST_SKIP() << "python3 with numpy is not installed";
    // The grid and the text for numpy are filled from the same formula, both from row 0 up, so no
    // row is turned round here.
    Tgrid grid(kCols, kRows, kLeft, kBottom, kCell);
    std::ostringstream input;
    input << kCols << " " << kRows << "\n";
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            grid.setItem(c, r, relief(c, r));
            input << (c ? " " : "") << exact(relief(c, r));
        }
        input << "\n";
    }
    // Every cell, its edges and the far corner, scanned by rows.
    std::vector<xyrec> at;
    // The steps do not divide a cell evenly, so the 27 rows of 53 points fall at many different
    // places within the cells, with row 0 and column 0 among them.
    for (double row = 0; row < kRows - 1; row += 0.3)
        for (double col = 0; col < kCols - 1; col += 0.23) at.push_back({col, row});
    // The loops stop short of the last row and column. These two points add the far corner (12, 8)
    // and a point on the last column, where a cell has no neighbours beyond it.
    at.push_back({kCols - 1, kRows - 1});
    at.push_back({kCols - 1, 0.5});
    // The points are in columns and rows, which is also what CurvedZ is given below, so the grid's
    // origin and cell size do not enter the comparison.
    for (const xyrec& p : at) input << exact(p.x) << " " << exact(p.y) << "\n";
    save("smooth.txt", input.str());
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker(
        python, {(std::string(plat::testing::testDir()) + "terrain_check.py"), path("smooth.txt")}, output))
        << output;
    const std::vector<double> expected = valuesIn(output);
    // A script that stops early gives fewer numbers, which would otherwise be read past their end.
    ASSERT_EQ(expected.size(), at.size()) << output;
    for (std::size_t k = 0; k < at.size(); ++k)
        ASSERT_NEAR(grid.CurvedZ(at[k].x, at[k].y), expected[k], 1e-9) << at[k].x << " " << at[k].y;
}

}  // namespace
