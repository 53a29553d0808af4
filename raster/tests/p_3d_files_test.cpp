// The terrain files: ESRI ASCII grids, SRTM tiles and .ter files read, .ter files written.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "raster/p_3d_files.h"
#include "raster_fixture.h"

namespace {

// Writes small terrain files into the fixture's directory, loads them through TArcGrid, THgtGrid
// and TTer, and compares cells, extents and error texts with known values. Cells are addressed as
// (column, row) with row 0 in the south, so the first line of an ASCII grid or SRTM tile turns up
// in the highest row, while a .ter file stores row 0 first. Nulls come out as -999 whatever marker
// the file used. The byte builders between the tests make SRTM and .ter input by hand, so the
// readers are not tested only against the writer's own output.
class TerrainFileTest : public RasterTest {};

// --- ESRI ASCII grids ---

TEST_F(TerrainFileTest, ArcGridValuesNullsAndPosition) {
    setSeparators(u',', u'.');  // the numbers of the file keep their point
    // Mixed key case, CRLF line ends and a value in exponent form are all accepted in one file.
    const std::string name = save("nulls.asc",
                                  "NCOLS 3\r\nnrows 2\r\nxllcenter 100\r\nYLLCENTER 200.5\r\ncellsize 10\r\n"
                                  "NODATA_value -9999\r\n1 -9999 3\r\n4 5.5 6e1");
    TArcGrid grid;
    ASSERT_TRUE(grid.setFilename(name)) << grid.err();
    EXPECT_TRUE(grid.valid());
    EXPECT_EQ(grid.cols(), 3u);
    EXPECT_EQ(grid.rows(), 2u);
    EXPECT_EQ(grid.minx(), 100);
    EXPECT_EQ(grid.miny(), 200.5);
    // The extent runs between cell centres, so three columns span two cells: 100 + 2 * 10 = 120.
    // Two rows span one cell: 200.5 + 10 = 210.5.
    EXPECT_EQ(grid.maxx(), 120);
    EXPECT_EQ(grid.maxy(), 210.5);
    EXPECT_EQ(grid.cellsize(), 10);
    // The first line of values is the northern row; the last value is whole without a line end.
    EXPECT_EQ(grid.getItem(0, 1), 1);
    // The file's own NODATA_value, -9999, is turned into the grid's null, -999.
    EXPECT_EQ(grid.getItem(1, 1), -999);
    EXPECT_EQ(grid.getItem(1, 0), 5.5);
    EXPECT_EQ(grid.getItem(2, 0), 60);
    EXPECT_TRUE(grid.hasnulls);
    // Nulls stay out of the height range, otherwise the minimum would be -999 here.
    EXPECT_EQ(grid.minz(), 1);
    EXPECT_EQ(grid.maxz(), 60);
    EXPECT_EQ(grid.filename(), name);
}

// Corner keys give the outer edge of the south-west cell while the grid keeps its centre, so half
// a cell is added: 100 + 10 / 2 = 105. Each axis follows its own key, which is why a file may mix
// xllcorner with yllcenter.
TEST_F(TerrainFileTest, ArcGridCornerKeysLieHalfACellOutside) {
    const struct {
        const char* header;
        double minx, miny;
    } cases[] = {
        {"xllcenter 100\nyllcenter 50\n", 100, 50},
        {"xllcorner 100\nyllcorner 50\n", 105, 55},
        {"xllcorner 100\nyllcenter 50\n", 105, 50},
        {"xllcenter 7\nxllcorner 100\nyllcorner 50\n", 105, 55},  // the last key holds
        {"", 5, 5},  // a grid without position keys has its corner at 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        const std::string name =
            save("corner.asc", std::string("ncols 2\nnrows 2\n") + c.header + "cellsize 10\n1 2\n3 4\n");
        TArcGrid grid;
        ASSERT_TRUE(grid.setFilename(name)) << grid.err();
        EXPECT_EQ(grid.minx(), c.header[0] ? c.minx : 0);
        EXPECT_EQ(grid.miny(), c.header[0] ? c.miny : 0);
        // The corner outputs start at -1 to show that getBounds leaves them alone when the header
        // names no position. The span is still added to them then, giving -1 + 10 = 9 for the far
        // side.
        double x1 = -1, y1 = -1, x2 = 0, y2 = 0, cell = 0;
        ASSERT_TRUE(grid.getBounds(name, x1, y1, x2, y2, cell));
        EXPECT_EQ(x1, c.header[0] ? c.minx : -1);
        EXPECT_EQ(y1, c.header[0] ? c.miny : -1);
        EXPECT_EQ(x2, x1 + 10);
        EXPECT_EQ(y2, y1 + 10);
        EXPECT_EQ(cell, 10);
    }
}

// Rows and columns in the messages count from 1 in file order: "4 5" followed only by blanks lacks
// the third value of the second line, hence row 2, column 3. A tab does not part two values, so
// "1\t2" is one bad value in column 1. "nan" is refused as well, though C's number parsing would
// take it.
TEST_F(TerrainFileTest, ArcGridRefusals) {
    const struct {
        const char* text;
        const char* reason;  // part of err()
    } cases[] = {
        {"ncols 0\nnrows 2\ncellsize 1\n1 2\n", "no positive"},
        {"ncols -3\nnrows 2\ncellsize 1\n1 2 3 4 5 6\n", "no positive"},
        {"ncols 2\nnrows 2\n1 2\n3 4\n", "no positive"},
        {"ncols 2\nnrows 2\ncellsize abc\n1 2\n3 4\n", "cellsize is not a number: abc"},
        {"ncols 2.5\nnrows 2\ncellsize 1\n1 2\n3 4\n", "ncols is not a whole number"},
        {"ncols 100000\nnrows 100000\ncellsize 1\n1 2\n3 4\n", "cannot hold the 100000 x 100000"},
        {"ncols 3\nnrows 2\ncellsize 1\n1 2 3\n4 5  \n \n    \n", "ends before its value at row 2, column 3"},
        {"ncols 3\nnrows 2\ncellsize 1\n1 2 3\n4 5,5 6\n", "row 2, column 2 is not a number: 5,5"},
        {"ncols 2\nnrows 1\ncellsize 1\n1\t2\n", "row 1, column 1 is not a number"},
        {"ncols 2\nnrows 1\ncellsize 1\n1 nan\n", "row 1, column 2 is not a number: nan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TArcGrid grid;
        EXPECT_FALSE(grid.setFilename(save("bad.asc", c.text)));
        EXPECT_FALSE(grid.valid());
        EXPECT_NE(grid.err().find(c.reason), std::string::npos) << grid.err();
    }
    TArcGrid grid;
    EXPECT_FALSE(grid.setFilename(path("missing.asc")));
    // getBounds needs the cell size to work out the far corner, so a header without one is refused
    // there too.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, cell = 0;
    EXPECT_FALSE(grid.getBounds(save("nocell.asc", "ncols 2\nnrows 2\n1 2\n3 4\n"), x1, y1, x2, y2, cell));
}

TEST_F(TerrainFileTest, ReadersReportProgressAndStopWhenAborted) {
    TArcGrid grid;
    std::vector<int> percents;
    grid.onPercent = [&](TObject*) {
        percents.push_back(grid.percent());
        // Setting aborted inside the callback is how a caller stops a load. The callback runs once
        // a row, so four rows give steps of 25 % and the second call comes at 50 %.
        if (percents.size() == 2) grid.aborted = true;
    };
    ASSERT_TRUE(grid.setFilename(save("four.asc", "ncols 2\nnrows 4\ncellsize 1\n1 1\n2 2\n3 3\n4 4\n")));
    EXPECT_EQ(percents, (std::vector<int>{25, 50}));
    EXPECT_EQ(grid.getItem(0, 3), 1);
    EXPECT_EQ(grid.getItem(0, 2), 2);
    // An aborted load still returns true and keeps what it had read. Reading starts in the north,
    // so rows 3 and 2 are filled and the southern rows stay at 0.
    EXPECT_EQ(grid.getItem(0, 1), 0);
    EXPECT_EQ(grid.getItem(0, 0), 0);
}

// --- SRTM tiles ---

// A tile of n x n heights, value (col, row-from-north) = f; written big-endian.
std::string tileBytes(int n, const std::function<int(int, int)>& f) {
    std::string bytes;
    // Lines go out from the north, each from west to east. The casts keep the two's complement
    // bits, so -1 is written as FF FF and -32768 as 80 00.
    for (int line = 0; line < n; ++line)
        for (int col = 0; col < n; ++col) putNumber(bytes, std::uint16_t(std::int16_t(f(col, line))), 2, true);
    return bytes;
}

TEST_F(TerrainFileTest, HgtTilesPlacedByTheirNames) {
    // Every height tells its own place, so a swapped axis or a flipped row order shows up. The one
    // exception is -32768, the SRTM void, as the second value of the northern line.
    const std::string tile = tileBytes(1201, [](int col, int line) { return line == 0 && col == 1 ? -32768 : col - line; });
    const struct {
        const char* name;
        double minx, miny;
    } cases[] = {
        {"S34E151.hgt", 151, -34}, {"N51W001.hgt", -1, 51}, {"n51w001.hgt", -1, 51},
        {"s00e000.HGT", 0, 0},     {"N27E086.SRTMGL1.hgt", 86, 27},
    };
    // The name gives the south-west corner in whole degrees, with S and W negative. Letter case
    // does not matter, nor does text between the position and the extension.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = save(c.name, tile);
        THgtGrid grid;
        ASSERT_TRUE(grid.setFilename(name)) << grid.err();
        EXPECT_TRUE(grid.valid());
        EXPECT_EQ(grid.cols(), 1201u);
        EXPECT_EQ(grid.rows(), 1201u);
        // A tile includes both of its edges, so 1201 values span 1200 steps across one degree.
        EXPECT_EQ(grid.cellsize(), 1.0 / 1200);
        EXPECT_EQ(grid.minx(), c.minx);
        EXPECT_EQ(grid.miny(), c.miny);
        EXPECT_EQ(grid.maxx(), c.minx + 1);
        EXPECT_EQ(grid.maxy(), c.miny + 1);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0, cell = 0;
        ASSERT_TRUE(grid.getBounds(name, x1, y1, x2, y2, cell));
        EXPECT_EQ(std::vector<double>({x1, y1, x2, y2, cell}),
                  std::vector<double>({c.minx, c.miny, c.minx + 1, c.miny + 1, 1.0 / 1200}));
    }
    THgtGrid grid;
    ASSERT_TRUE(grid.setFilename(path("S34E151.hgt")));
    // The first line of the file is the northern row.
    EXPECT_EQ(grid.getItem(0, 1200), 0);
    EXPECT_EQ(grid.getItem(1, 1200), -999);
    EXPECT_EQ(grid.getItem(1200, 0), 0);
    EXPECT_EQ(grid.getItem(0, 0), -1200);
    EXPECT_EQ(grid.getItem(700, 1100), 600);
    EXPECT_TRUE(grid.hasnulls);
    EXPECT_EQ(grid.minz(), -1200);
    EXPECT_EQ(grid.maxz(), 1200);
}

// A tile is a square of two-byte heights, so one value too many or one byte too few is refused.
// Two bytes would make a 1 x 1 square, for which a step of 1 / (n - 1) degrees does not exist. The
// eight-byte cases are about names: a wrong letter, a non-digit or a missing digit.
TEST_F(TerrainFileTest, HgtRefusals) {
    const struct {
        const char* name;
        std::size_t bytes;
        const char* reason;
    } cases[] = {
        {"N51W001.hgt", 2 * 1201 * 1201 + 2, "not that of a height tile"},
        {"N51W001.hgt", 2 * 1201 * 1201 - 1, "not that of a height tile"},
        {"N51W001.hgt", 2, "not that of a height tile"},
        {"N51W001.hgt", 0, "not that of a height tile"},
        {"X51W001.hgt", 8, "tile position"},
        {"N51Q001.hgt", 8, "tile position"},
        {"N5AW001.hgt", 8, "tile position"},
        {"N51W01.hgt", 8, "tile position"},
        {"tile.hgt", 8, "tile position"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.bytes));
        const std::string name = save(c.name, std::string(c.bytes, '\1'));
        THgtGrid grid;
        EXPECT_FALSE(grid.setFilename(name));
        EXPECT_FALSE(grid.valid());
        EXPECT_NE(grid.err().find(c.reason), std::string::npos) << grid.err();
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0, cell = 0;
        EXPECT_FALSE(grid.getBounds(name, x1, y1, x2, y2, cell));
    }
}

// --- .ter files ---

std::string f32(float v) {
    std::string out;
    // The float's bit pattern is written low byte first, so 1.5 becomes 00 00 C0 3F.
    putNumber(out, std::bit_cast<std::uint32_t>(v), 4, false);
    return out;
}

// Builds the 36-byte header: four bytes, six floats and two counts, rows before columns. In these
// tests flags of 2 go with four-byte float cells and flags of 0 with two-byte coded ones.
std::string terHeader(std::uint8_t flags, float left, float bottom, float step, std::uint32_t rows, std::uint32_t cols) {
    std::string out = {char(3), char(flags), '\0', '\0'};
    // The two zeros at offset 12 are the lowest and highest height. The readers here do not depend
    // on them; the write test puts real values in.
    out += f32(left) + f32(bottom) + f32(0) + f32(0) + f32(step) + f32(step);
    putNumber(out, rows, 4, false);
    putNumber(out, cols, 4, false);
    return out;
}

// Code 10000 is 0 m and the steps widen away from it. Going up, the samples fit 0.1 m to code
// 40000, 0.2 m to 60000 and 0.4 m beyond: 65535 gives 7000 + 5535 * 0.4 = 9214. Going down they
// fit 0.1 m to 9000, 0.5 m to 5000 and 1 m below: 0 gives -2100 - 5000 = -7100.
TEST_F(TerrainFileTest, TerCodedAltitudes) {
    const struct {
        std::uint16_t code;
        double height;
    } codes[] = {
        {10000, 0}, {10001, 0.1}, {40000, 3000}, {40005, 3001}, {9000, -100}, {5000, -2100}, {4999, -2101},
        {8999, -100.5}, {60000, 7000}, {60005, 7002}, {65535, 9214}, {0, -7100}, {25000, 1500},
    };
    std::string cells;
    for (const auto& c : codes) {
        EXPECT_NEAR(terCodeHeight(c.code), c.height, 1e-9) << c.code;
        putNumber(cells, c.code, 2, false);
    }
    // One row of coded cells, then a footer right after them naming 1500 m as the null.
    const std::string name = save("coded.ter", terHeader(0, 10, 20, 5, 1, std::size(codes)) + cells +
                                                   std::string("\x08\0\0\0", 4) + f32(1500));
    TTer ter;
    ASSERT_TRUE(ter.setFilename(name)) << ter.err();
    ASSERT_EQ(ter.cols(), std::size(codes));
    // The last code, 25000, decodes to the 1500 m that the footer names as null, so it is left out
    // here and must read as -999.
    for (std::size_t i = 0; i + 1 < std::size(codes); ++i)
        EXPECT_EQ(ter.getItem(i, 0), double(float(codes[i].height))) << codes[i].code;
    EXPECT_EQ(ter.getItem(std::size(codes) - 1, 0), -999);
    EXPECT_TRUE(ter.hasnulls);
}

TEST_F(TerrainFileTest, TerWrittenAndReadBack) {
    // The header holds floats, so this x comes back rounded to 512345.6875, while y and the cell
    // size are exact in a float.
    Tgrid grid(3, 2, 512345.678, 180000.25, 2.5);
    const double values[2][3] = {{1.1, -999, 3.3}, {1e-3, 123456.789, -42}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) grid.setItem(c, r, values[r][c]);
    // A file already at the target has to be replaced, not refused or appended to.
    save("out.ter", "an older file");
    TTer ter;
    ASSERT_TRUE(ter.saveAs(grid, path("out.ter"))) << ter.err();
    const std::string bytes = readFileBytes(root / "out.ter");
    ASSERT_EQ(bytes.size(), 36u + 6 * 4 + 8);
    std::string header = terHeader(2, float(512345.678), float(180000.25), 2.5f, 2, 3);
    // The range covers the stored cells with the null among them, so the minimum is -999 although
    // the lowest height is -42.
    header.replace(12, 8, f32(-999) + f32(float(123456.789)));
    EXPECT_EQ(bytes.substr(0, 36), header);
    // The first cell after the header is (0, 0), in the southern row.
    EXPECT_EQ(bytes.substr(36, 4), f32(1.1f));
    EXPECT_EQ(bytes.substr(60), std::string("\x08\0\0\0", 4) + f32(-999));
    // No other regular file may be left beside the target, such as a temporary from the save.
    for (const auto& entry : std::filesystem::directory_iterator(root))
        EXPECT_TRUE(!entry.is_regular_file() || entry.path().filename() == "out.ter") << entry.path();

    TTer back;
    ASSERT_TRUE(back.setFilename(path("out.ter"))) << back.err();
    EXPECT_EQ(back.cols(), 3u);
    EXPECT_EQ(back.rows(), 2u);
    EXPECT_EQ(back.minx(), double(float(512345.678)));
    EXPECT_EQ(back.miny(), 180000.25);
    EXPECT_EQ(back.cellsize(), 2.5);
    EXPECT_EQ(back.maxx(), back.minx() + 5);
    EXPECT_EQ(back.maxy(), 180002.75);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(back.getItem(c, r), double(float(values[r][c])));
    EXPECT_TRUE(back.hasnulls);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, cell = 0;
    ASSERT_TRUE(back.getBounds(path("out.ter"), x1, y1, x2, y2, cell));
    EXPECT_EQ(std::vector<double>({x1, y1, x2, y2, cell}),
              std::vector<double>({back.minx(), 180000.25, back.minx() + 5, 180002.75, 2.5}));
    // The grid writes itself.
    ASSERT_TRUE(back.saveAs(path("again.ter")));
    // Byte equality holds because the values were rounded to float on the first save and a second
    // trip changes nothing more.
    EXPECT_EQ(readFileBytes(root / "again.ter"), bytes);
}

// -999 counts as null even without a footer. A footer is the number 8 and a float that names a
// further null, and a tail too short to hold it is ignored rather than failing the load.
TEST_F(TerrainFileTest, TerFooterNullMarker) {
    const std::string cells = f32(-999) + f32(-5) + f32(7);
    const struct {
        const char* name;
        std::string tail;
        double second;  // the cell holding -5
    } cases[] = {
        {"no footer", "", -5},
        {"footer naming -5", std::string("\x08\0\0\0", 4) + f32(-5), -999},
        {"footer cut short", std::string("\x08\0\0", 3), -5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTer ter;
        ASSERT_TRUE(ter.setFilename(save("f.ter", terHeader(2, 0, 0, 1, 1, 3) + cells + c.tail))) << ter.err();
        EXPECT_EQ(ter.getItem(0, 0), -999);
        EXPECT_EQ(ter.getItem(1, 0), c.second);
        EXPECT_EQ(ter.getItem(2, 0), 7);
        EXPECT_TRUE(ter.hasnulls);
    }
}

// The short cases miss by a single byte: 2 x 2 cells need 16 bytes as floats and 8 as codes. In
// the huge case the byte count overflows 64 bits, so the cells must be limited before sizes are
// compared.
TEST_F(TerrainFileTest, TerRefusals) {
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"short header", terHeader(2, 0, 0, 1, 2, 2).substr(0, 35), "shorter than its header"},
        {"short cells", terHeader(2, 0, 0, 1, 2, 2) + std::string(15, '\0'), "shorter than its header and cells"},
        {"short coded", terHeader(0, 0, 0, 1, 2, 2) + std::string(7, '\0'), "shorter than its header and cells"},
        {"no rows", terHeader(2, 0, 0, 1, 0, 2), "no cells"},
        {"huge", terHeader(2, 0, 0, 1, 0xFFFFFFFF, 0xFFFFFFFF), "more than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = save("bad.ter", c.bytes);
        TTer ter;
        EXPECT_FALSE(ter.setFilename(name));
        EXPECT_NE(ter.err().find(c.reason), std::string::npos) << ter.err();
        EXPECT_EQ(ter.cols(), 0u);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0, cell = 0;
        EXPECT_FALSE(ter.getBounds(name, x1, y1, x2, y2, cell));
    }
    TTer ter;
    Tgrid empty;
    EXPECT_FALSE(ter.saveAs(empty, path("empty.ter")));
    // A refused save must not leave an empty or partial file behind.
    EXPECT_FALSE(std::filesystem::exists(root / "empty.ter"));
}

}  // namespace
