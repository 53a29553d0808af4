// The tile merge engine on files the tests make: drawings clipped (checked against GDAL's
// clip of the same shapes), terrain tiles merged and contoured (levels checked against
// gdal_contour over the same surface), tile boxes from headers and grid tile names.
#include "raster_tools/p_extract.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "foundation/i_base_os.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/python_with.h"
#include "raster/p_3d_files.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

using Tsurface = std::function<double(double x, double y)>;

// Writes small tiles with known heights or shapes, runs Tmerge over them and checks the outcome
// against worked numbers, against the target read back, or against GDAL on the same data. The
// usual order is file class and format, file list, RefreshTiles, rectangle and last makeExtract.
// The rectangle follows the refresh because that may narrow it to the tiles; the test of the
// narrowing itself turns the two round. The drawing tests use a fixture derived from this one,
// which adds the shapes.
class MergeTest : public FoundationTest {
protected:
    void SetUp() override { startOs(); }
    std::string path(const std::string& name) const { return (root / name).string(); }

    // An ESRI grid of cols x rows values at cell spacing from the value at (x1, y1).
    std::string ascTile(const std::string& name, double x1, double y1, int cols, int rows, double cell,
                        const Tsurface& z) const {
        std::ostringstream s;
        // The stream's default of six digits would round longer coordinates and heights.
        s.precision(12);
        s << "ncols " << cols << "\nnrows " << rows << "\nxllcenter " << x1 << "\nyllcenter " << y1
          << "\ncellsize " << cell << "\nnodata_value -9999\n";
        // The north row comes first in the file, while z is asked by coordinates counted up from
        // the south.
        for (int r = rows - 1; r >= 0; --r) {
            for (int c = 0; c < cols; ++c) s << (c ? " " : "") << z(x1 + c * cell, y1 + r * cell);
            s << "\n";
        }
        writeFileBytes(root / name, s.str());
        return path(name);
    }

    // Four 100 m tiles of 11 x 11 values, 10 m apart, meeting at (100, 100).
    void fourTiles(Tmerge& mg, const Tsurface& z) {
        mg.fileclass = mergeClass::terrain;
        mg.format = os->getFileType("x.asc");
        // i % 2 picks the column and i / 2, in whole numbers, the row: tile 1 starts at (100, 0)
        // and tile 2 at (0, 100). Eleven values 10 m apart span 100 m, so neighbours both hold the
        // values on their common edge.
        for (int i = 0; i < 4; ++i)
            mg.filelist.add(ascTile("t" + std::to_string(i) + ".asc", (i % 2) * 100, (i / 2) * 100, 11, 11, 10, z));
        // Reads the tiles listed so far, so it has to follow the loop.
        mg.RefreshTiles();
    }

    // Takes corners and stores the centre and extent that Tmerge works with: (150, -40) to (260,
    // 60) becomes a centre of (205, 10) and an extent of 110 x 100.
    static void rectangle(Tmerge& mg, double x1, double y1, double x2, double y2) {
        mg.centrex = (x1 + x2) / 2, mg.centrey = (y1 + y2) / 2;
        mg.extentx = x2 - x1, mg.extenty = y2 - y1;
    }

    // Python with GDAL's bindings runs the script with the root as its argument.
    std::string gdalScript(const std::string& script) const {
        const std::string python = plat::testing::pythonWith("osgeo.gdal");
        // A function that returns a value can't use ASSERT, so a missing Python is recorded as a
        // failure here and the empty text returned just below.
        EXPECT_FALSE(python.empty()) << "no Python with GDAL";
        if (python.empty()) return {};
        writeFileBytes(root / "check.py", script);
        std::string output;
        EXPECT_TRUE(plat::testing::runChecker(python, {path("check.py"), root.string()}, output)) << output;
        // A script's stack trace fails the test here, with the output as the message, before a
        // caller reads it as figures.
        EXPECT_EQ(output.find("Traceback"), std::string::npos) << output;
        return output;
    }
};

const Tsurface kPlane = [](double x, double y) { return 21.5 + 0.4 * x + 0.3 * y; };

// A little-endian 8-bit grey TIFF of width x height with an image description.
std::string tiffBytes(int width, int height, const std::string& description) {
    std::string b = "II*";
    b.push_back(0);
    // Low byte first, as the II at the start of the header announces.
    auto u16 = [&](unsigned v) { b.push_back(char(v & 255)), b.push_back(char(v >> 8)); };
    auto u32 = [&](unsigned v) { u16(v & 0xFFFF), u16(v >> 16); };
    const std::string text = description + std::string(1, '\0');
    // Offsets are worked out before anything is written: 8 bytes of header, then 2 for the entry
    // count, 10 entries of 12 and 4 for the next directory put the text at 8 + 2 + 120 + 4 = 134,
    // with the pixels straight after it. An entry added below must be counted here too, or both
    // offsets are wrong.
    const unsigned entries = 10, ifd = 8, after = ifd + 2 + entries * 12 + 4;
    const unsigned textAt = after, pixelsAt = after + static_cast<unsigned>(text.size());
    u32(ifd);
    u16(entries);
    // The value field is four bytes wide. Written low byte first, a 16-bit value lands in its
    // first two bytes, where a reader of that type looks for it.
    auto entry = [&](unsigned tag, unsigned type, unsigned count, unsigned value) {
        u16(tag), u16(type), u32(count), u32(value);
    };
    // TIFF wants the entries in rising order of their tags.
    entry(256, 3, 1, static_cast<unsigned>(width));
    entry(257, 3, 1, static_cast<unsigned>(height));
    entry(258, 3, 1, 8);
    entry(259, 3, 1, 1);
    entry(262, 3, 1, 1);
    entry(270, 2, static_cast<unsigned>(text.size()), textAt);
    entry(273, 4, 1, pixelsAt);
    entry(277, 3, 1, 1);
    // One strip holds the whole image, so the rows in a strip equal the height and its byte count
    // is width * height.
    entry(278, 3, 1, static_cast<unsigned>(height));
    entry(279, 4, 1, static_cast<unsigned>(width * height));
    // No further directory follows.
    u32(0);
    b += text;
    b += std::string(static_cast<std::size_t>(width * height), char(200));
    return b;
}

TEST_F(MergeTest, TheExtentNarrowsToTheUnionAndNeverWidens) {
    struct Case {
        double extentx, extenty, centrex, centrey;  // asked
        double wantx, wanty, wantcx, wantcy;        // after the refresh
    } cases[] = {
        {5000, 5000, 7, 9, 200, 200, 100, 100},  // larger: the union and its middle
        {50, 60, 7, 9, 50, 60, 7, 9},            // smaller: kept with its centre
        {5000, 40, 7, 9, 200, 40, 100, 9},       // each axis alone
    };
    for (const Case& c : cases) {
        Tmerge mg;
        rectangle(mg, c.centrex - c.extentx / 2, c.centrey - c.extenty / 2, c.centrex + c.extentx / 2,
                  c.centrey + c.extenty / 2);
        // The rectangle is set before this call because the refresh inside it does the narrowing
        // under test.
        fourTiles(mg, kPlane);
        EXPECT_DOUBLE_EQ(mg.minx, 0);
        EXPECT_DOUBLE_EQ(mg.maxy, 200);
        EXPECT_DOUBLE_EQ(mg.extentx, c.wantx);
        EXPECT_DOUBLE_EQ(mg.extenty, c.wanty);
        EXPECT_DOUBLE_EQ(mg.centrex, c.wantcx);
        EXPECT_DOUBLE_EQ(mg.centrey, c.wantcy);
        // Tile 3 is the last one listed, so its header has been read as well.
        EXPECT_DOUBLE_EQ(mg.tile(3).cellsize, 10);
    }
}

TEST_F(MergeTest, ARectanglePastTheTilesIsClampedAndTheCentreAndExtentFollow) {
    Tmerge mg;
    fourTiles(mg, kPlane);
    // Against a union of 0 to 200 each way, 260 is cut to 200 and -40 to 0. What is left is 50 x
    // 60, with its centre at (175, 30).
    rectangle(mg, 150, -40, 260, 60);
    ASSERT_TRUE(mg.makeExtract()) << mg.err();
    EXPECT_DOUBLE_EQ(mg.left(), 150);
    EXPECT_DOUBLE_EQ(mg.right(), 200);
    EXPECT_DOUBLE_EQ(mg.bottom(), 0);
    EXPECT_DOUBLE_EQ(mg.top(), 60);
    EXPECT_DOUBLE_EQ(mg.centrex, 175);
    EXPECT_DOUBLE_EQ(mg.centrey, 30);
    // tiles the rectangle misses hold nothing loaded
    EXPECT_EQ(mg.tile(0).loadedGrid(), nullptr);
    EXPECT_EQ(mg.tile(2).loadedGrid(), nullptr);

    // Lies wholly outside the union, so clamping leaves nothing to extract.
    rectangle(mg, 300, 300, 400, 400);
    EXPECT_FALSE(mg.makeExtract());
}

TEST_F(MergeTest, TheFirstContourLevelLiesAboveTheMinimum) {
    // A minimum that is itself a multiple of the spacing is not a level: 20 with spacing 10 starts
    // at 30, just as 25 does. For -15 the level expected is 0, not -10.
    struct Case {
        double minz, spacing, first;
    } cases[] = {{20, 10, 30}, {-15, 10, 0}, {25, 10, 30}, {0.3, 0.5, 0.5}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Tmerge::firstLevel(c.minz, c.spacing), c.first) << c.minz;
}

TEST_F(MergeTest, CellsOutsideEveryTileAreZero) {
    Tmerge mg;
    mg.fileclass = mergeClass::terrain;
    mg.format = os->getFileType("x.asc");
    mg.filelist.add(ascTile("west.asc", 0, 0, 6, 6, 10, [](double, double) { return 40; }));
    mg.filelist.add(ascTile("east.asc", 100, 0, 6, 6, 10, [](double, double) { return 60; }));
    mg.RefreshTiles();
    // Spans both tiles and the gap from 50 to 100 between them.
    rectangle(mg, 0, 0, 150, 50);
    mg.target = path("merged.ter");
    ASSERT_TRUE(mg.makeExtract()) << mg.err();
    TTer ter;
    ASSERT_TRUE(ter.setFilename(mg.target)) << ter.err();
    // Both edges carry a value, so 150 / 10 + 1 = 16 columns and 50 / 10 + 1 = 6 rows.
    ASSERT_EQ(ter.cols(), 16u);
    ASSERT_EQ(ter.rows(), 6u);
    // The column comes first: (2, 3) is x = 20, y = 30, in the west tile, and column 12 is x =
    // 120, in the east one.
    EXPECT_DOUBLE_EQ(ter.getItem(2, 3), 40);
    EXPECT_DOUBLE_EQ(ter.getItem(7, 3), 0);  // between the tiles
    EXPECT_DOUBLE_EQ(ter.getItem(12, 3), 60);
}

TEST_F(MergeTest, MergedCellsAreTheTilesOwnHeightsThere) {
    // a rugged tile with a hole, cut on its own lattice and half a cell off it
    const Tsurface rugged = [](double x, double y) { return std::fmod(x * 7.3 + y * y * 0.11, 37) - 5; };
    std::string file = ascTile("rugged.asc", 0, 0, 9, 9, 10, rugged);
    std::string text = readFileBytes(file);
    // Searching from before the final newline finds the start of the last line, which is the row y
    // = 0. Its first value is fmod(0, 37) - 5, two characters long as -5, so the hole falls at (0,
    // 0).
    text.replace(text.rfind("\n", text.size() - 2) + 1, 2, "-9999 ");
    writeFileBytes(file, text);
    TArcGrid own;
    // Opened after the file has been rewritten, so that it knows the hole as well.
    ASSERT_TRUE(own.setFilename(file)) << own.err();
    // Shift 0 puts the merged cells on the tile's own values; 5 puts them midway, where GetZ has
    // to work the height out from the values around.
    for (const double shift : {0.0, 5.0}) {
        Tmerge mg;
        mg.fileclass = mergeClass::terrain;
        mg.format = 154;
        mg.filelist.add(file);
        mg.RefreshTiles();
        rectangle(mg, shift, shift, 80, 80);
        mg.target = path("rugged.ter");
        ASSERT_TRUE(mg.makeExtract()) << mg.err();
        TTer ter;
        ASSERT_TRUE(ter.setFilename(mg.target));
        for (std::uint32_t r = 0; r < ter.rows(); ++r)
            for (std::uint32_t c = 0; c < ter.cols(); ++c) {
                double z = 0;
                // Where the tile has no height the merged grid is expected to hold 0, as it does
                // outside the tiles.
                if (!own.GetZ(ter.minx() + c * ter.cellsize(), ter.miny() + r * ter.cellsize(), z)) z = 0;
                EXPECT_NEAR(ter.getItem(c, r), z, 1e-4) << shift << ": " << c << "," << r;
            }
    }
}

TEST_F(MergeTest, ATerrainRectangleBetweenTheTilesIsNoExtract) {
    Tmerge mg;
    mg.fileclass = mergeClass::terrain;
    mg.format = os->getFileType("x.asc");
    mg.filelist.add(ascTile("west.asc", 0, 0, 6, 6, 10, kPlane));
    mg.filelist.add(ascTile("east.asc", 100, 0, 6, 6, 10, kPlane));
    mg.RefreshTiles();
    rectangle(mg, 60, 10, 90, 40);  // inside the union, meeting neither tile
    mg.target = path("gap.ter");
    EXPECT_FALSE(mg.makeExtract());
    // The refusal must leave no empty target behind.
    EXPECT_FALSE(os->FileExists(mg.target));
}

TEST_F(MergeTest, ContoursFromFourTilesHaveTheLevelsGdalContourFinds) {
    Tmerge mg;
    fourTiles(mg, kPlane);
    mg.asContours = true;
    mg.spacing = 10;
    mg.target = path("contours.dra");
    ASSERT_TRUE(mg.makeExtract()) << mg.err();

    TgobArray read;
    ASSERT_TRUE(readDra(read, mg.target));
    // Pieces counted by level. A contour broken at the seam between two tiles would raise its
    // count above the one GDAL finds.
    std::map<long, int> ours;
    for (int i = 0; i < read.getcount(); ++i) {
        const Tgob& gob = *read.getItem(i);
        EXPECT_EQ(gob.obType(), 2);
        // The caption is the height itself, with the decimals that suit the spacing of 10.
        EXPECT_EQ(gob.caption(), os->DoubleToStr(gob.z(), units->appropriateDecPlaces(10)));
        ++ours[std::lround(gob.z())];
    }
    ASSERT_FALSE(ours.empty());
    // The plane runs from 21.5 to 21.5 + 80 + 60 = 161.5, so levels from 30 to 160 are to be
    // expected.
    EXPECT_EQ(ours.begin()->first, 30);  // minimum 21.5

    // the same surface as one grid, contoured by GDAL
    ascTile("whole.asc", 0, 0, 21, 21, 10, kPlane);
    // GDAL contours at an interval of 10 from a base of 0, which gives the same multiples as ours,
    // and the script prints a level and its number of lines on each row.
    const std::string output = gdalScript(
        "import sys, os\n"
        "from osgeo import gdal, ogr\n"
        "gdal.UseExceptions()\n"
        "os.chdir(sys.argv[1])\n"
        "src = gdal.Open('whole.asc')\n"
        "ds = ogr.GetDriverByName('Memory').CreateDataSource('c')\n"
        "lay = ds.CreateLayer('c')\n"
        "lay.CreateField(ogr.FieldDefn('elev', ogr.OFTReal))\n"
        "gdal.ContourGenerate(src.GetRasterBand(1), 10, 0, [], 0, 0, lay, -1, 0)\n"
        "levels = {}\n"
        "for f in lay:\n"
        "    levels[round(f.GetField(0))] = levels.get(round(f.GetField(0)), 0) + 1\n"
        "for k in sorted(levels): print(k, levels[k])\n");
    std::map<long, int> theirs;
    std::istringstream in(output);
    for (long level = 0, count = 0; in >> level >> count;) theirs[level] = static_cast<int>(count);
    // Comparing whole maps also catches a level that one side has and the other lacks.
    EXPECT_EQ(ours, theirs);
}

TEST_F(MergeTest, ContourSpacingsThatCannotEndAreRefused) {
    // Adding 0 or -10 never climbs to the top of the range, and 1e-5 would take some 14 million
    // levels to cover the 140 m from 21.5 to 161.5.
    for (const double spacing : {0.0, -10.0, 1e-5}) {
        Tmerge mg;
        fourTiles(mg, kPlane);
        mg.asContours = true;
        mg.spacing = spacing;
        mg.target = path("refused.dra");
        // Made anew for each spacing, so that the one report expected belongs to this extract.
        TreportRecorder recorder;
        EXPECT_FALSE(mg.makeExtract()) << spacing;
        EXPECT_EQ(recorder.reports.size(), 1u) << spacing;
        EXPECT_FALSE(os->FileExists(mg.target));
    }
}

TEST_F(MergeTest, ATiffNamedByAGridTileCoversTheScaleItsDescriptionNames) {
    // x1 and y1 are the south-west corner expected, size the side of the square in metres. On the
    // British grid TQ starts at (500000, 100000): the digits 38 add 3 and 8 steps of 10 km, and
    // 3580 adds 35 and 80 steps of 1 km, which gives (535000, 180000).
    struct Case {
        std::string name, description;
        double x1, y1, size;
    } cases[] = {
        {"TQ38", "", 530000, 180000, 10000},
        {"TQ38", "Landranger 1:50000 sheet", 530000, 180000, 20000},
        {"TQ3580", "Explorer 1:25000 sheet", 535000, 180000, 10000},
        {"TQ3580", "1:25000", 535000, 180000, 1000},  // without the trailing blank
    };
    for (const Case& c : cases) {
        const std::string file = path(c.name + ".tif");
        // The test writes no world file, so the name and the description are what place the image.
        // Cases with the same name overwrite each other's file.
        writeFileBytes(root / (c.name + ".tif"), tiffBytes(40, 40, c.description));
        Tmerge mg;
        mg.fileclass = mergeClass::raster;
        mg.format = os->getFileType(file);
        mg.filelist.add(file);
        mg.RefreshTiles();
        const TTileRec& t = mg.tile(0);
        EXPECT_DOUBLE_EQ(t.x1, c.x1) << c.description;
        EXPECT_DOUBLE_EQ(t.y1, c.y1) << c.description;
        EXPECT_DOUBLE_EQ(t.x2 - t.x1, c.size) << c.description;
        EXPECT_DOUBLE_EQ(t.y2 - t.y1, c.size) << c.description;
        // The image is 40 pixels across, so a 10 km square comes to 250 m a pixel and a 1 km
        // square to 25.
        EXPECT_DOUBLE_EQ(mg.mp, c.size / 40) << c.description;
    }
}

// A drawing of shapes in a 100 m square with a "name" column; clipped to (20, 20)-(80, 80).
class VectorMergeTest : public MergeTest {
protected:
    // The types used are 1 for a point, 2 for a line and 6 for a polygon; a polygon repeats its
    // first point at the end.
    struct Shape {
        int type;
        TpolyXyValues xy;
        std::string name;
    };
    // Both the drawing and the GeoJSON are built from this list, so the two clips start from the
    // same shapes. The names serve as keys when the pieces are counted, so they must be unique,
    // and the order fixes the style numbers. The line named twice turns at y = 90, outside the
    // clip, and so comes back as two pieces.
    std::vector<Shape> shapes() const {
        return {
            {1, {{{50, 50}}}, "point in"},
            {1, {{{5, 5}}}, "point out"},
            {2, {{{30, 30}, {60, 40}}}, "line in"},
            {2, {{{10, 50}, {90, 50}}}, "line through"},
            {2, {{{30, 10}, {30, 90}, {50, 90}, {50, 10}}}, "line twice"},
            {2, {{{0, 95}, {99, 95}}}, "line out"},
            {6, {{{10, 10}, {40, 10}, {40, 40}, {10, 40}, {10, 10}}}, "corner polygon"},
            {6, {{{30, 30}, {40, 30}, {40, 40}, {30, 40}, {30, 30}}}, "polygon in"},
            {6, {{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}}, "polygon round"},
            {6, {{{85, 85}, {95, 85}, {95, 95}, {85, 95}, {85, 85}}}, "polygon out"},
        };
    }
    // Gives the shapes styles 3, 4, 5 and on in list order, so that a piece can be traced to its
    // source by style as well as by name.
    std::string drawing(const std::string& name) {
        TgobArray g;
        g.addColumn("name", "", 1);
        int style = 3;
        for (const Shape& s : shapes()) {
            const int at = g.add(s.type, s.xy);
            Tgob& gob = *g.getItem(at);
            gob.setcol(0, s.name);
            gob.styleNumber = style++;
        }
        g.updateBounds();
        TwriteDra writer;
        EXPECT_TRUE(writer.write(g, path(name))) << writer.err();
        return path(name);
    }
    // Writes the first ring of a shape and nothing more, which is enough while the list has no
    // holes. A point's pair goes in without outer brackets, so a point must have exactly one
    // coordinate.
    std::string geojson() const {
        std::string s = "{\"type\":\"FeatureCollection\",\"features\":[";
        bool first = true;
        for (const Shape& sh : shapes()) {
            std::string coords;
            for (const xyrec& p : sh.xy[0])
                coords += (coords.empty() ? "" : ",") + ("[" + std::to_string(p.x) + "," + std::to_string(p.y) + "]");
            const std::string geometry = sh.type == 1   ? "{\"type\":\"Point\",\"coordinates\":" + coords + "}"
                                         : sh.type == 2 ? "{\"type\":\"LineString\",\"coordinates\":[" + coords + "]}"
                                                        : "{\"type\":\"Polygon\",\"coordinates\":[[" + coords + "]]}";
            s += std::string(first ? "" : ",") + "{\"type\":\"Feature\",\"properties\":{\"name\":\"" + sh.name +
                 "\"},\"geometry\":" + geometry + "}";
            first = false;
        }
        return s + "]}";
    }
};

TEST_F(VectorMergeTest, ClippedPiecesAgreeWithGdalsClipAndKeepAttributesAndStyle) {
    Tmerge mg;
    mg.fileclass = mergeClass::vector;
    mg.format = 1;
    mg.filelist.add(drawing("tile.dra"));
    mg.RefreshTiles();
    rectangle(mg, 20, 20, 80, 80);
    mg.target = path("extract.dra");
    ASSERT_TRUE(mg.makeExtract()) << mg.err();

    TgobArray read;
    ASSERT_TRUE(readDra(read, mg.target));
    // A shape that is clipped away gets no entry, so the comparison with GDAL also checks which
    // shapes disappear.
    std::map<std::string, int> ours;  // pieces by name
    std::map<std::string, double> ourArea;
    for (int i = 0; i < read.getcount(); ++i) {
        Tgob& gob = *read.getItem(i);
        const std::string name = gob.getcol(0);
        ++ours[name];
        // Pieces of one polygon are summed. The corner polygon keeps 20 x 20 = 400 and the one
        // round the clip 60 x 60 = 3600.
        if (gob.obType() == 6) ourArea[name] += gob.area();
        for (const Shape& s : shapes()) {
            if (s.name == name) {
                EXPECT_EQ(gob.obType(), s.type) << name;
            }
        }
        // The margin allows for rounding where an edge is cut.
        EXPECT_GE(gob.x1, 20 - 1e-6) << name;
        EXPECT_LE(gob.x2, 80 + 1e-6) << name;
    }
    EXPECT_EQ(ours["line twice"], 2);
    // styles follow the source objects: numbered from 3 in the order made
    for (int i = 0; i < read.getcount(); ++i) {
        const Tgob& gob = *read.getItem(i);
        // Counts along the list just as drawing() did, so n is the style the shape of that name
        // was given.
        int n = 3;
        for (const Shape& s : shapes()) {
            if (s.name == gob.getcol(0)) {
                EXPECT_EQ(gob.styleNumber, n) << s.name;
            }
            ++n;
        }
    }

    writeFileBytes(root / "tile.geojson", geojson());
    // Clips the same square and prints name, number of parts and area. Blanks in the names become
    // underscores, because the line is read back word by word; a name with an underscore of its
    // own would not survive the trip.
    const std::string output = gdalScript(
        "import sys, os\n"
        "from osgeo import gdal, ogr\n"
        "gdal.UseExceptions()\n"
        "os.chdir(sys.argv[1])\n"
        "gdal.VectorTranslate('clipped.geojson', 'tile.geojson',\n"
        "                    options=['-f', 'GeoJSON', '-clipsrc', '20', '20', '80', '80'])\n"
        "d = ogr.Open('clipped.geojson')\n"
        "for f in d.GetLayer(0):\n"
        "    g = f.GetGeometryRef()\n"
        "    n = g.GetGeometryCount() if g.GetGeometryType() in (ogr.wkbMultiLineString, ogr.wkbMultiPolygon) else 1\n"
        "    print(f.GetField('name').replace(' ', '_'), n, g.GetArea())\n");
    std::map<std::string, int> theirs;
    std::map<std::string, double> theirArea;
    std::istringstream in(output);
    std::string name;
    int parts = 0;
    double area = 0;
    while (in >> name >> parts >> area) {
        for (char& ch : name)
            if (ch == '_') ch = ' ';
        theirs[name] += parts;
        // Points and lines print an area of 0 and are left out, since ourArea has entries for
        // polygons alone.
        if (area > 0) theirArea[name] += area;
    }
    EXPECT_EQ(ours, theirs);
    // Checked first because ourArea[n] below would quietly add a missing name with an area of 0.
    ASSERT_EQ(ourArea.size(), theirArea.size());
    for (const auto& [n, a] : theirArea) EXPECT_NEAR(ourArea[n], a, 1e-6) << n;
}

TEST_F(VectorMergeTest, TilesTheRectangleMissesAddNothingAndNoObjectIsNoExtract) {
    Tmerge mg;
    mg.fileclass = mergeClass::vector;
    mg.format = 1;
    mg.filelist.add(drawing("tile.dra"));
    mg.RefreshTiles();
    rectangle(mg, 1, 60, 3, 62);  // inside the round polygon only
    ASSERT_TRUE(mg.makeExtract()) << mg.err();
    // The 2 x 2 rectangle lies inside the largest polygon and clear of the other shapes, so the
    // one piece has an area of 4.
    ASSERT_EQ(mg.result()->getcount(), 1);
    EXPECT_EQ(mg.result()->getItem(0)->getcol(0), "polygon round");
    EXPECT_NEAR(mg.result()->getItem(0)->area(), 4, 1e-9);

    // A merge with no files at all has no object to offer, and that is no extract either.
    Tmerge none;
    none.fileclass = mergeClass::vector;
    rectangle(none, 0, 0, 10, 10);
    EXPECT_FALSE(none.makeExtract());
}

TEST_F(MergeTest, SettingsAreReadWithTheirDefaults) {
    std::filesystem::create_directories(root / "src");
    writeFileBytes(root / "src" / "b.GRD", "x");
    TStringList settings;
    // The input is faulty on purpose: a centre that is no number, no extent or spacing, three
    // files announced with two named, and the first of those not on disk.
    settings.setText("centre x=12.5\ncentre y=oops\nsource directory=" + (root / "src").string() +
                     "\nfiles=3\nfile 1=missing.asc\nfile 2=b.GRD\n");
    Tmerge mg;
    mg.fileclass = mergeClass::terrain;
    mg.init(settings);
    EXPECT_DOUBLE_EQ(mg.centrex, 12.5);
    EXPECT_DOUBLE_EQ(mg.centrey, 0);
    EXPECT_DOUBLE_EQ(mg.extentx, 1000);
    EXPECT_DOUBLE_EQ(mg.spacing, 10);
    // The separator missing from the setting is added, so a file name can be appended directly.
    EXPECT_EQ(mg.dir, (root / "src").string() + "/");
    EXPECT_FALSE(mg.allFiles);
    // Extension and format are those of b.GRD, which exists, and not those of missing.asc; the
    // capitals are lowered.
    EXPECT_EQ(mg.ext, "grd");
    EXPECT_EQ(mg.format, 44);
    // init leaves the file list empty even though the settings name files.
    EXPECT_EQ(mg.filelist.count(), 0);

    Tmerge defaults;
    defaults.fileclass = mergeClass::raster;
    // With nothing set, a raster merge takes all files and looks for tif.
    defaults.init(TStringList());
    EXPECT_TRUE(defaults.allFiles);
    EXPECT_EQ(defaults.ext, "tif");
    EXPECT_EQ(defaults.format, 4);
}

}  // namespace
