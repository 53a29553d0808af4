// Shapefiles: the bytes the writer lays down, what the reader makes of records of each kind
// (built here byte by byte), the .prj units, the page of the table's texts, the case of
// related files and the refusals of records whose counts or offsets do not fit or whose
// vertices lie too far; and what the writer makes of lines, rings and far objects.
#include "exchange/p_shp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "controls/i_waitstate.h"
#include "exchange_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "vector/i_Dra_layer.h"
#include "geometry/i_Geom.h"
#include "vector/i_dbase.h"

namespace {

// Reads a big-endian number, the order shapefiles use for record numbers, offsets and lengths. The
// casts to unsigned char matter: a byte of 0x80 or more in a signed char would otherwise spread
// its sign into the higher bytes.
std::uint32_t bigAt(const std::string& b, std::size_t at) {
    return (std::uint32_t{static_cast<unsigned char>(b[at])} << 24) | (std::uint32_t{static_cast<unsigned char>(b[at + 1])} << 16) |
           (std::uint32_t{static_cast<unsigned char>(b[at + 2])} << 8) | static_cast<unsigned char>(b[at + 3]);
}

// Copies four bytes in the machine's own order, so this and le and dbl expect a little-endian
// machine. The copy avoids a misaligned read, since at can be any offset.
std::int32_t littleAt(const std::string& b, std::size_t at) {
    std::int32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

std::string le(std::int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
// Shifts give the high byte first whatever the machine's byte order, unlike le above.
std::string be(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
std::string dbl(double d) { return std::string(reinterpret_cast<const char*>(&d), 8); }
// The same box from 0 to 100 goes into the header and the records whatever the coordinates are.
// Tests of the ring tolerance and of getbounds rely on its size.
std::string box() { return dbl(0) + dbl(0) + dbl(100) + dbl(100); }

// 20 bytes: the type and two doubles.
std::string pointContent(double x, double y) { return le(1) + dbl(x) + dbl(y); }

// A polyline (3) or polygon (5) of the rings, part starts as given or made from the rings.
std::string partsContent(int type, TpolyXyView rings, std::vector<std::int32_t> starts = {},
                         int points = -1) {
    std::int32_t n = 0;
    // Starts are indices of vertices, not of bytes: rings of 5 and 4 vertices give 0 and 5 with 9
    // points in all. A caller that passes its own starts or point count can build a record that
    // contradicts itself.
    if (starts.empty())
        for (const Txyvalues& r : rings) {
            starts.push_back(n);
            n += static_cast<std::int32_t>(r.size());
        }
    else
        for (const Txyvalues& r : rings) n += static_cast<std::int32_t>(r.size());
    // The number of parts falls at byte 36 of the content, the number of points at 40 and the
    // first part start at 44.
    std::string c = le(type) + box() + le(static_cast<std::int32_t>(starts.size())) + le(points < 0 ? n : points);
    for (std::int32_t s : starts) c += le(s);
    for (const Txyvalues& r : rings)
        for (const xyrec& p : r) c += dbl(p.x) + dbl(p.y);
    return c;
}

// Like the records with parts, but without part starts: the points follow the count directly, at
// byte 40.
std::string multipointContent(const Txyvalues& points) {
    std::string c = le(8) + box() + le(static_cast<std::int32_t>(points.size()));
    for (const xyrec& p : points) c += dbl(p.x) + dbl(p.y);
    return c;
}

// Exactly 100 bytes, as the offsets in writeTrio assume. The length is given in 16-bit words,
// hence the division by two. The shape type is 5 whatever the records hold, so the reader has to
// go by the type in each record.
std::string fileHeader(std::size_t bytes) {
    std::string h = be(9994) + std::string(20, '\0') + be(static_cast<std::uint32_t>(bytes / 2)) + le(1000) + le(5) + box();
    return h + std::string(32, '\0');
}

// Writes base.shp, .shx and .dbf (one text field NAME holding the names) of the records.
void writeTrio(const std::string& base, const std::vector<std::string>& contents, const std::vector<std::string>& names) {
    std::string shp, shx;
    for (std::size_t i = 0; i < contents.size(); ++i) {
        // Must come before the record is appended, because shp.size() is then where the record
        // begins. The first offset is 100 / 2 = 50 words; after a point of 8 + 20 bytes the next
        // is 128 / 2 = 64.
        shx += be(static_cast<std::uint32_t>((100 + shp.size()) / 2)) + be(static_cast<std::uint32_t>(contents[i].size() / 2));
        // Record numbers count from 1, and the length covers the content without these 8 bytes.
        shp += be(static_cast<std::uint32_t>(i + 1)) + be(static_cast<std::uint32_t>(contents[i].size() / 2)) + contents[i];
    }
    writeFileBytes(base + ".shp", fileHeader(100 + shp.size()) + shp);
    writeFileBytes(base + ".shx", fileHeader(100 + shx.size()) + shx);
    TdbfMake make;
    make.add("NAME", 'C', 10, 0);
    // The table is first made without rows and then opened to add one per name, so that row i
    // belongs to record i. A failed ASSERT returns from this helper only.
    ASSERT_TRUE(make.save(base + ".dbf"));
    Tdbf table;
    ASSERT_TRUE(table.setFilename(base + ".dbf"));
    for (const std::string& name : names) ASSERT_TRUE(table.setStringValue(0, table.addrow(), name));
}

// Runs up, right, down and back, which is clockwise, the direction of an outer ring, and repeats
// the first vertex to close it. Five vertices in all.
TpolyXyValues square(double x, double y, double size) {
    return {{{x, y}, {x, y + size}, {x + size, y + size}, {x + size, y}, {x, y}}};
}

// Wraps one complete reading, so a test looks at the layer, the number of steps, the unit factor
// and the error afterwards.
class ShapefileTest : public ExchangeTest {
protected:
    // Reads the file into layer; the getnext results kept in steps.
    bool readInto(const std::string& name, TgobArray& layer, bool original = true) {
        TReadShp reader(&layer);
        reader.useOriginalUnits = original;
        // Leaves factor and error as they were when the file cannot be opened; they are set only
        // after the records were read.
        if (!reader.setFilename(name)) return false;
        while (reader.getnext()) ++steps;
        factor = reader.originalMultiply;
        error = reader.err();
        return error.empty();
    }
    // Counts across calls, because readInto never clears it. A test that reads in a loop and
    // checks the count must set it to 0 first.
    int steps = 0;
    double factor = 0;
    std::string error;
};

// One record may give no object, one or several, and each must carry the values of its own table
// row. Here six records become eight objects.
TEST_F(ShapefileTest, RecordsOfEachKindBecomeObjectsWithTheirValues) {
    TpolyXyValues two = square(0, 0, 10);
    // The second square lies beside the first and not inside it, so it must become an object of
    // its own; the ring added to holed lies inside and stays a hole.
    two.push_back(square(20, 0, 10)[0]);
    TpolyXyValues holed = square(0, 0, 10);
    holed.push_back({{2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}});
    const std::string base = path("kinds");
    writeTrio(base,
              {partsContent(5, two), le(0), partsContent(5, holed), multipointContent({{1, 1}, {2, 2}, {3, 3}}),
               pointContent(7, 8), partsContent(3, {{{0, 0}, {5, 5}, {5, 5}, {9, 0}}})},
              {"two", "null", "holed", "multi", "point", "line"});
    TgobArray layer;
    ASSERT_TRUE(readInto(base + ".shp", layer)) << error;

    ASSERT_EQ(layer.getColumns().count(), 1);
    std::vector<std::string> names;
    for (int i = 0; i < layer.getcount(); ++i) names.push_back(layer.getItem(i)->getcol(0));
    // Records keep their places; the second polygon of the first record and the points of
    // the multipoint are appended after them; the null shape leaves no gap.
    const std::vector<std::string> expected{"two", "holed", "point", "line", "two", "multi", "multi", "multi"};
    ASSERT_EQ(names, expected);
    EXPECT_EQ(layer.getItem(0)->obType(), 6);
    EXPECT_EQ(layer.getItem(0)->xy.size(), 1u);
    EXPECT_EQ(layer.getItem(4)->obType(), 6);
    EXPECT_EQ(layer.getItem(4)->xy.size(), 1u);
    // Tells the two squares of the first record apart, as they share the name.
    EXPECT_NE(layer.getItem(0)->x1, layer.getItem(4)->x1);
    EXPECT_EQ(layer.getItem(1)->xy.size(), 2u) << "a ring and its hole";
    EXPECT_EQ(layer.getItem(2)->xy[0][0].x, 7);
    EXPECT_EQ(layer.getItem(3)->obType(), 2);
    EXPECT_EQ(layer.getItem(3)->xy[0].size(), 3u) << "a repeated vertex is left out";
    for (int i = 5; i <= 7; ++i) {
        EXPECT_EQ(layer.getItem(i)->obType(), 1);
        // Objects 5, 6 and 7 hold the points with x 1, 2 and 3.
        EXPECT_EQ(layer.getItem(i)->xy[0][0].x, i - 4.0);
    }
    // The right side of the second square, 20 + 10. The layer's bounds come from the objects and
    // not from the header, which says 100.
    EXPECT_EQ(layer.x2, 30);
}

// The factor is reported in both modes but changes coordinates only when original units are not
// wanted: 1000 with a factor of 0.3048 stays 1000 or becomes 304.8. The name of the unit is
// matched without regard to case.
TEST_F(ShapefileTest, PrjUnitsScaleOrAreOffered) {
    struct Case {
        std::string prj;
        double factor;
    } cases[] = {
        {"", 1.0},
        {R"(PROJCS["x",UNIT["Foot_US",0.3048006096012192]])", 0.3048006096012192},
        {R"(PROJCS["x",UNIT["FOOT_US",0.3048006096012192]])", 0.3048006096012192},
        {R"(PROJCS["x",UNIT["Foot",0.3048]])", 0.3048},
        {R"(PROJCS["x",UNIT["US survey foot",0.304800609601219]])", 0.3048006096012192},
        {R"(PROJCS["x",UNIT["Metre",1]])", 1.0},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string base = path("unit" + std::to_string(n++));
        writeTrio(base, {pointContent(1000, 2000)}, {"p"});
        // No file is written for the empty text, so that case is a shapefile without a .prj.
        if (!c.prj.empty()) writeFileBytes(base + ".prj", c.prj);
        for (bool original : {true, false}) {
            TgobArray layer;
            ASSERT_TRUE(readInto(base + ".shp", layer, original)) << error;
            EXPECT_DOUBLE_EQ(factor, c.factor) << c.prj;
            const double scale = original ? 1.0 : c.factor;
            EXPECT_DOUBLE_EQ(layer.getItem(0)->xy[0][0].x, 1000 * scale) << c.prj;
            EXPECT_DOUBLE_EQ(layer.getItem(0)->xy[0][0].y, 2000 * scale) << c.prj;
        }
        TReadShp reader;
        double x1, y1, x2, y2;
        ASSERT_TRUE(reader.getbounds(base + ".shp", x1, y1, x2, y2));
        // The bounds are those of the header's box and are scaled: 100 feet give 30.48, although
        // the only point lies at 1000.
        EXPECT_DOUBLE_EQ(x2, 100 * c.factor);
    }
}

// The extension of the given name decides the case of the related one, and the rest of the path is
// kept.
TEST_F(ShapefileTest, RelatedFilesFollowTheExtensionCaseAndAreFoundInEither) {
    EXPECT_EQ(shpRelatedName("/a/B.SHP", "shx"), "/a/B.SHX");
    EXPECT_EQ(shpRelatedName("/a/B.shp", "dbf"), "/a/B.dbf");
    const std::string base = path("mixed");
    writeTrio(base, {pointContent(1, 2)}, {"p"});
    // Only the main file gets capitals. The name made for the index is then mixed.SHX while the
    // disk has mixed.shx, so on a file system that heeds case the reader has to try the other
    // form.
    std::filesystem::rename(base + ".shp", base + ".SHP");
    TgobArray layer;
    ASSERT_TRUE(readInto(base + ".SHP", layer)) << error;
    EXPECT_EQ(layer.getcount(), 1);
}

TEST_F(ShapefileTest, MissingTableIsReportedAndTheWaitStateReset) {
    const std::string base = path("lonely");
    writeTrio(base, {pointContent(1, 2)}, {"p"});
    std::filesystem::remove(base + ".dbf");
    // Stands for a wait left over from earlier work: 30 percent done and stopped by the user.
    // Opening must clear both even though it fails.
    waitMan()->setpercent(30);
    waitMan()->faborted = true;
    TreportRecorder recorder;
    TgobArray layer;
    EXPECT_FALSE(readInto(base + ".shp", layer));
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].text, "File missing: \"" + base + ".dbf\"");
    EXPECT_EQ(waitMan()->percent(), 0);
    EXPECT_FALSE(waitMan()->aborted());
    // Puts the shared wait state back for the tests that follow.
    finalizeWait();
}

// The header's box (100 units a side) makes the tolerance 1e-4: a ring goes only when it is
// degenerate at it, its area below the tolerance squared, whatever its size against the box.
TEST_F(ShapefileTest, OnlyRingsDegenerateAtTheToleranceAreDropped) {
    const Txyvalues tiny = square(50, 50, 0.005)[0];  // area 2.5e-5, below the tolerance itself
    // The limit is 1e-4 squared, 1e-8. A side of 0.0002 has an area of 4e-8 and stays, a side of
    // 0.00005 has 2.5e-9 and goes. The sliver is 10 long but its area is only 1e-9, so it goes
    // too.
    struct Case {
        std::string what;
        TpolyXyValues rings;
        std::vector<std::size_t> kept;  // vertices of each ring read back
    } cases[] = {
        {"a square of side 0.005", {tiny}, {5}},
        {"a square of side 0.0002", square(1, 1, 0.0002), {5}},
        {"a hole of side 0.003", {square(0, 0, 10)[0], {{2, 2}, {2.003, 2}, {2.003, 2.003}, {2, 2.003}, {2, 2}}}, {5, 5}},
        {"a square of side 0.00005", square(1, 1, 0.00005), {}},
        {"a ring back along itself", {{{0, 0}, {5, 5}, {10, 10}, {5, 5}, {0, 0}}}, {}},
        {"a sliver 10 long and 1e-10 wide", {{{0, 0}, {10, 0}, {10, 1e-10}, {0, 1e-10}, {0, 0}}}, {}},
        {"a hole of side 0.00005", {square(0, 0, 10)[0], square(3, 3, 0.00005)[0]}, {5}},
    };
    for (const Case& c : cases) {
        const std::string base = path("rings");
        writeTrio(base, {partsContent(5, c.rings)}, {"r"});
        TgobArray layer;
        ASSERT_TRUE(readInto(base + ".shp", layer)) << c.what << ": " << error;
        // Stays empty when the layer has no object, which is what the cases with an empty list
        // expect.
        std::vector<std::size_t> kept;
        if (layer.getcount() > 0)
            for (const Txyvalues& ring : layer.getItem(0)->xy) kept.push_back(ring.size());
        EXPECT_EQ(kept, c.kept) << c.what;
        // A polygon that loses its last ring gives no object at all, not one without vertices.
        EXPECT_EQ(layer.getcount(), c.kept.empty() ? 0 : 1) << c.what;
    }
}

// A record that does not fit, or with any vertex beyond 1e12 (or not a number), ends the
// reading; a far record is stored first.
TEST_F(ShapefileTest, RecordsThatDoNotFitOrLieTooFarAreRefused) {
    const Txyvalues ring = square(0, 0, 1)[0];
    struct Case {
        // The count kept includes the good point in front. A record that does not fit adds
        // nothing, so 1 remains; a far line or polygon is stored before the reading stops, which
        // makes 2, and the far multipoint adds both its points, which makes 3.
        std::string what, content;
        int kept = 1;  // objects once the closing steps dropped the empty slots
        const char* report = "shape file error: ";
    } cases[] = {
        {"part starts falling", partsContent(5, {ring, ring}, {5, 0})},
        {"part start past the points", partsContent(3, {ring}, {0, 5})},
        {"more points than the record holds", partsContent(3, {ring}, {0}, 500)},
        {"more parts than the record holds", partsContent(3, {ring}, {0}) .substr(0, 44) + le(100000000) + le(1)},
        {"multipoint count beyond the record", le(8) + box() + le(1000) + dbl(1) + dbl(1)},
        {"point cut short", le(1) + dbl(1)},
        {"multipoint's second point far", multipointContent({{1, 1}, {5e12, 1}}), 3, "point beyond 1e12"},
        {"line's last vertex far", partsContent(3, {{{1, 1}, {2, -5e12}}}), 2, "point beyond 1e12"},
        {"polygon's hole far", partsContent(5, {square(0, 0, 10)[0], square(2, 2, 1e13)[0]}), 2, "point beyond 1e12"},
        {"line's second part not a number", partsContent(3, {ring, {{1, 1}, {std::nan(""), 2}}}), 2, "point beyond 1e12"},
    };
    for (const Case& c : cases) {
        const std::string base = path("bad");
        // The record under test stands between two good points: the one before must survive, and
        // the one after must never be read.
        writeTrio(base, {pointContent(1, 1), c.content, pointContent(2, 2)}, {"a", "b", "c"});
        TreportRecorder recorder;
        TgobArray layer;
        // readInto adds to steps, so each case starts again from 0.
        steps = 0;
        EXPECT_FALSE(readInto(base + ".shp", layer)) << c.what;
        // Only the first point is a successful step; the record under test already makes getnext
        // return false, even when it was stored.
        EXPECT_EQ(steps, 1) << c.what;
        EXPECT_EQ(layer.getcount(), c.kept) << c.what << ": the closing steps drop the empty slots";
        ASSERT_EQ(recorder.reports.size(), 1u) << c.what;
        // Finding the text at position 0 means that the report begins with it.
        EXPECT_EQ(recorder.reports[0].text.rfind("shape file error: ", 0), 0u) << c.what;
        EXPECT_NE(recorder.reports[0].text.find(c.report), std::string::npos) << c.what;
    }
}

// The main file is sound and only the index lies. Entry two starts at byte 108, after the header
// of 100 and one entry of 8, and its offset in words now points far past the end.
TEST_F(ShapefileTest, IndexPastTheMainFileIsRefused) {
    const std::string base = path("index");
    writeTrio(base, {pointContent(1, 1), pointContent(2, 2)}, {"a", "b"});
    std::string shx = readFileBytes(base + ".shx");
    shx.replace(108, 4, be(1000000));  // the second record's offset
    writeFileBytes(base + ".shx", shx);
    TreportRecorder recorder;
    TgobArray layer;
    EXPECT_FALSE(readInto(base + ".shp", layer));
    EXPECT_EQ(layer.getcount(), 1);
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].text.rfind("shape file error: ", 0), 0u);
}

// The closing steps run after an early end too: the slot of the unread record is gone and the
// bounds include the far point, though the reading counts as failed.
TEST_F(ShapefileTest, FarPointEndsReadingWithTheClosingStepsDone) {
    const std::string base = path("far");
    writeTrio(base, {pointContent(1, 1), pointContent(5e12, 1), pointContent(2, 2)}, {"a", "b", "c"});
    TreportRecorder recorder;
    TgobArray layer;
    EXPECT_FALSE(readInto(base + ".shp", layer));
    EXPECT_EQ(layer.getcount(), 2) << "the far point is kept, the rest not read";
    EXPECT_EQ(layer.x2, 5e12) << "bounds recomputed";
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].text.rfind("shape file error: ", 0), 0u);
}

// Texts of the table in the page its .cpg names, else that of its language driver byte, else
// the dBase page (CP850 here).
TEST_F(ShapefileTest, TableTextsAreReadInThePageTheShapefileNames) {
    const std::string cafe = "Caf\xC3\xA9";
    // A .cpg with a page in it wins over the driver byte: 850 beside driver 0x03 is read as 850.
    // Its name is accepted in several spellings and with a line end after it. The bytes in cell
    // differ from case to case, but each must come out as the same UTF-8 text.
    const struct Case {
        const char* cpg;  // none when null
        int driver;
        std::string cell;
    } cases[] = {
        {"UTF-8", 0, cafe},
        {"utf8\r\n", 0x02, cafe},
        {"1252", 0, "Caf\xE9"},
        {"ANSI 1252", 0, "Caf\xE9"},
        {"CP1252", 0x02, "Caf\xE9"},
        {"850", 0x03, "Caf\x82"},
        {nullptr, 0x03, "Caf\xE9"},
        {nullptr, 0x57, "Caf\xE9"},
        {nullptr, 0x02, "Caf\x82"},
        {nullptr, 0, "Caf\x82"},
        {"", 0, "Caf\x82"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string base = path("page" + std::to_string(n++)), label = c.cpg ? c.cpg : "no .cpg";
        writeTrio(base, {pointContent(1, 1)}, {"x"});
        std::string dbf = readFileBytes(base + ".dbf");
        // Byte 29 of a dBase header is the language driver.
        dbf[29] = static_cast<char>(c.driver);
        // Counts on the field being 10 wide and on the file ending with the cell. The new bytes
        // replace as many old ones, so the file keeps its length.
        const std::size_t cellAt = dbf.size() - 10;  // the one cell of the one row
        dbf.replace(cellAt, c.cell.size(), c.cell);
        writeFileBytes(base + ".dbf", dbf);
        // A null pointer leaves the file out, while an empty string makes an empty file. In both
        // cases the driver byte comes next.
        if (c.cpg) writeFileBytes(base + ".cpg", c.cpg);
        TgobArray layer;
        ASSERT_TRUE(readInto(base + ".shp", layer)) << label << ": " << error;
        EXPECT_EQ(layer.getItem(0)->getcol(0), cafe) << label << " driver " << c.driver;
    }
}

// --- writing ---

struct Written {
    std::string shp, shx;
};

class ShapefileWriteTest : public ShapefileTest {
protected:
    // Type 0 leaves the choice of the shape kind to the writer. A failure is noted with EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    Written write(TgobArray& layer, const std::string& name, int type = 0) {
        TwriteSHP writer;
        EXPECT_TRUE(writer.Write(layer, type, path(name + ".shp"))) << writer.err();
        return {readFileBytes(path(name + ".shp")), readFileBytes(path(name + ".shx"))};
    }
};

// Lengths are in 16-bit words. A point has 10. Lines and polygons have 22 for type, box and
// counts, 2 for each part start and 8 for each vertex: the line with 5 vertices in 2 parts has 66,
// the polygon with 9 in 2 rings has 98.
TEST_F(ShapefileWriteTest, HeaderRecordsAndIndexHaveTheirLengths) {
    TgobArray layer;
    layer.addPoint(1, 2);
    layer.add(2, TpolyXyValues{{{0, 0}, {1, 1}, {2, 0}}, {{5, 5}, {6, 6}}});
    layer.add(6, TpolyXyValues{square(0, 0, 4)[0], {{1, 1}, {2, 1}, {2, 2}, {1, 1}}});
    struct Case {
        int type, shape;
        std::uint32_t content;
    } cases[] = {{1, 1, 10}, {2, 3, 22 + 2 * 2 + 8 * 5}, {6, 5, 22 + 2 * 2 + 8 * 9}};
    for (const Case& c : cases) {
        const Written w = write(layer, "t" + std::to_string(c.type), c.type);
        for (const std::string* file : {&w.shp, &w.shx}) {
            ASSERT_GE(file->size(), 100u);
            EXPECT_EQ(bigAt(*file, 0), 9994u);
            EXPECT_EQ(bigAt(*file, 24) * 2, file->size());
            EXPECT_EQ(littleAt(*file, 28), 1000);
            EXPECT_EQ(littleAt(*file, 32), c.shape);
        }
        // The header and a single entry: of the three objects only the one of the asked type is
        // written.
        ASSERT_EQ(w.shx.size(), 108u);
        EXPECT_EQ(bigAt(w.shx, 100), 50u);
        EXPECT_EQ(bigAt(w.shx, 104), c.content);
        EXPECT_EQ(bigAt(w.shp, 104), c.content);
        // File header and record header take 108 bytes, and the content follows.
        EXPECT_EQ(w.shp.size(), 108 + c.content * 2);
        EXPECT_EQ(littleAt(w.shp, 108), c.shape);
    }
}

// Points stand at places 0, 2 and 4 of the layer, with lines between them that are not written.
TEST_F(ShapefileWriteTest, PointsAmongLinesKeepTheirPositionsAsNumbers) {
    TgobArray layer;
    for (int i = 0; i < 5; ++i) {
        const int at = i % 2 == 0 ? layer.addPoint(i, i) : layer.add(2, Txyvalues{{0, 0}, {1, i * 1.0}});
        layer.getItem(at)->setCaption(i == 0 ? "a" : i == 2 ? "abcd" : "");
    }
    const Written w = write(layer, "mixed");
    ASSERT_EQ(w.shx.size(), 100u + 3 * 8);
    // Follows each index entry to its record, words times two giving bytes, and reads the record
    // number there: 1, 3 and 5, the place in the layer plus one.
    for (int r = 0; r < 3; ++r) EXPECT_EQ(bigAt(w.shp, bigAt(w.shx, 100 + 8 * r) * 2), 0u + 2 * r + 1);
    Tdbf table;
    table.readonly = true;
    ASSERT_TRUE(table.setFilename(path("mixed.dbf")));
    ASSERT_EQ(table.records(), 3);
    const int id = table.ColumnFromName("ID"), caption = table.ColumnFromName("CAPTION");
    ASSERT_GE(caption, 0);
    // Two more than the longest caption, "abcd".
    EXPECT_EQ(table.ColumnWidth(caption), 6);
    // The ID column counts the written rows, 0 to 2, and not the places in the layer.
    for (int r = 0; r < 3; ++r) EXPECT_EQ(table.getInteger(id, r), r);
    EXPECT_EQ(table.getString(caption, 1), "abcd");
}

TEST_F(ShapefileWriteTest, RoundTripKeepsGeometryAndColumns) {
    TgobArray layer;
    layer.addColumn("height", "", 6);
    layer.addColumn("kind", "", 1);
    const int a = layer.add(6, TpolyXyValues{square(0, 0, 10)[0], {{2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}}});
    layer.getItem(a)->setcol(0, "12.5");
    layer.getItem(a)->setcol(1, "wood");
    layer.getItem(a)->styleNumber = 42;
    const int b = layer.add(6, square(20, 20, 5));
    // Marks the second polygon as gone, so one record is written.
    layer.getItem(b)->state = -1;
    write(layer, "round");
    TgobArray back;
    ASSERT_TRUE(readInto(path("round.shp"), back)) << error;
    ASSERT_EQ(back.getcount(), 1);
    EXPECT_EQ(back.getItem(0)->xy.size(), 2u);
    // The number went in as 12.5; the table keeps it as text with two decimals.
    EXPECT_EQ(back.getItem(0)->getdata("height"), "12.50");
    EXPECT_EQ(back.getItem(0)->getdata("kind"), "wood");
    EXPECT_EQ(back.getItem(0)->getdata("STYLE_NUM"), "42");
}

// A character field of a dBase table holds at most 254 bytes. The cut is a warning and the write
// still succeeds, as write checks.
TEST_F(ShapefileWriteTest, LongCaptionsAreCutToTheLargestField) {
    TgobArray layer;
    layer.getItem(layer.addPoint(1, 1))->setCaption(std::string(300, 'c'));
    TreportRecorder recorder;
    write(layer, "long");
    Tdbf table;
    table.readonly = true;
    ASSERT_TRUE(table.setFilename(path("long.dbf")));
    EXPECT_EQ(table.ColumnWidth(table.ColumnFromName("CAPTION")), 254);
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].kind, TreportKind::warning);
}

// The folder does not exist, and the writer must not create it on the way to failing.
TEST_F(ShapefileWriteTest, FailedWriteLeavesNoFilesAndReports) {
    TgobArray layer;
    layer.addPoint(1, 1);
    TreportRecorder recorder;
    TwriteSHP writer;
    EXPECT_FALSE(writer.Write(layer, path("missing/folder/x.shp")));
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(path("missing")));
}

TEST_F(ShapefileWriteTest, EveryChainOfALineIsAPart) {
    TgobArray layer;
    layer.add(2, TpolyXyValues{{{0, 0}, {1, 1}, {2, 0}}, {{5, 5}, {6, 7}}});
    const Written w = write(layer, "two parts");
    // The record's content starts after 100 bytes of file header and 8 of record header; its
    // counts are at 36 and 40 inside it.
    EXPECT_EQ(littleAt(w.shp, 100 + 8 + 36), 2) << "parts";
    EXPECT_EQ(littleAt(w.shp, 100 + 8 + 40), 5) << "points";
    double maxx = 0;
    // The header's box starts at byte 36 with the smallest x and y, so the largest x is at 52.
    std::memcpy(&maxx, w.shp.data() + 52, 8);
    EXPECT_EQ(maxx, 6) << "the header's box holds the second part";
    TgobArray back;
    ASSERT_TRUE(readInto(path("two parts.shp"), back)) << error;
    ASSERT_EQ(back.getcount(), 1);
    EXPECT_EQ(back.getItem(0)->xy, layer.getItem(0)->xy);
    EXPECT_EQ(back.getItem(0)->y2, 7);
}

// A file the reader would refuse is never written: objects with a vertex beyond 1e12 (or not
// a number) are left out and counted in one warning.
TEST_F(ShapefileWriteTest, ObjectsTheReaderWouldRefuseAreLeftOutAndReported) {
    // In the line and the polygon only one later vertex is bad, so the writer has to look past the
    // first chain; and one bad vertex leaves out the whole object, not just its part.
    const struct Case {
        int type;
        TpolyXyValues far;
    } cases[] = {
        {1, {{{5e12, 1}}}},
        {1, {{{1, std::nan("")}}}},
        {2, {{{0, 0}, {1, 1}}, {{2, 2}, {3, -2e12}}}},
        {6, {square(0, 0, 10)[0], {{1, 1}, {1, 2}, {2e12, 2}, {1, 1}}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        TgobArray layer;
        // The good objects stand on both sides of the bad one, so the second shows that writing
        // goes on after it.
        const TpolyXyValues kept = c.type == 1 ? TpolyXyValues{{{3, 4}}} : square(5, 5, 2);
        layer.getItem(layer.add(c.type, kept))->setCaption("kept");
        layer.add(c.type, c.far);
        layer.getItem(layer.add(c.type, kept))->setCaption("kept too");
        TreportRecorder recorder;
        const std::string name = "refused" + std::to_string(n++);
        write(layer, name);
        ASSERT_EQ(recorder.reports.size(), 1u) << name;
        EXPECT_EQ(recorder.reports[0].kind, TreportKind::warning);
        EXPECT_EQ(recorder.reports[0].text, "1 objects with a point beyond 1e12 were left out");
        TgobArray back;
        ASSERT_TRUE(readInto(path(name + ".shp"), back)) << name << ": " << error;
        ASSERT_EQ(back.getcount(), 2) << name;
        // The table must skip the same object as the main file, or the rows after it would belong
        // to the wrong shapes.
        EXPECT_EQ(back.getItem(1)->getdata("CAPTION"), "kept too") << name;
    }
}

// Rings are written clockwise when outer, anticlockwise when holes, whatever their stored
// direction: an island inside a hole is outer again.
TEST_F(ShapefileWriteTest, RingsAreTurnedByTheirNesting) {
    // Takes its ring by value, so the squares below keep their direction.
    const auto turned = [](Txyvalues ring) {
        std::reverse(ring.begin(), ring.end());
        return ring;
    };
    const Txyvalues outer = square(0, 0, 100)[0], hole = square(10, 10, 50)[0], island = square(20, 20, 10)[0];
    TgobArray layer;
    // The first polygon has all three rings anticlockwise and the next all three clockwise, so in
    // each of them some ring has to be turned and direction alone cannot tell hole from outer
    // ring.
    layer.add(6, TpolyXyValues{turned(outer), turned(hole), turned(island)});
    layer.add(6, TpolyXyValues{outer, hole, island});
    layer.add(6, TpolyXyValues{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}});  // anticlockwise, not closed
    const Written w = write(layer, "turned");
    TlineMan& man = sharedToolbox();
    // Walks the file record by record: at is the start of a record header, and the lengths found
    // there lead to the next.
    std::size_t at = 100;
    for (int r = 0; r < 3; ++r) {
        const std::size_t content = at + 8;
        const int parts = littleAt(w.shp, content + 36), points = littleAt(w.shp, content + 40);
        const std::size_t coords = content + 44 + 4 * static_cast<std::size_t>(parts);
        for (int p = 0; p < parts; ++p) {
            const int from = littleAt(w.shp, content + 44 + 4 * static_cast<std::size_t>(p));
            // A part ends where the next one starts, at content + 48 + 4p; the last has no next
            // start and runs to the total number of points.
            const int to = p + 1 < parts ? littleAt(w.shp, content + 48 + 4 * static_cast<std::size_t>(p)) : points;
            Txyvalues ring;
            for (int v = from; v < to; ++v) {
                xyrec point{};
                std::memcpy(&point.x, w.shp.data() + coords + 16 * static_cast<std::size_t>(v), 8);
                std::memcpy(&point.y, w.shp.data() + coords + 16 * static_cast<std::size_t>(v) + 8, 8);
                ring.push_back(point);
            }
            // Also holds for the third polygon, which was given without its closing vertex.
            EXPECT_EQ(ring.front(), ring.back()) << "record " << r << " ring " << p << " closed";
            // A clockwise ring has a positive area here. Ring 1 is the hole and must be negative;
            // ring 2, the island inside it, is positive again.
            EXPECT_EQ(man.area(ring) > 0, p != 1) << "record " << r << " ring " << p << " clockwise";
        }
        // The length at byte 4 of the record header is in words and leaves out the header itself,
        // so it is counted from content.
        at = content + bigAt(w.shp, at + 4) * 2;
    }
}

TEST_F(ShapefileWriteTest, TheTablesPageIsMarked) {
    // The page has to agree in three places: the driver byte, the .cpg and the bytes of the text.
    // The accented letter is 0x82 in page 850 and 0xE9 in 1252.
    const struct Case {
        bool oem;
        int driver;
        const char* cpg;
        std::string cell;
    } cases[] = {{true, 0x02, "850", "Caf\x82"}, {false, 0x03, "1252", "Caf\xE9"}};
    for (const Case& c : cases) {
        os->useOEM = c.oem;
        TgobArray layer;
        layer.getItem(layer.addPoint(1, 1))->setCaption("Caf\xC3\xA9");
        const std::string name = c.oem ? "oem" : "ansi";
        write(layer, name);
        const std::string dbf = readFileBytes(path(name + ".dbf"));
        ASSERT_GT(dbf.size(), 29u);
        EXPECT_EQ(static_cast<unsigned char>(dbf[29]), c.driver) << name;
        EXPECT_NE(dbf.find(c.cell), std::string::npos) << name;
        EXPECT_EQ(readFileBytes(path(name + ".cpg")), c.cpg) << name;
    }
    // The setting outlives the loop, whose last case switched it off, so it is put back to true.
    os->useOEM = true;
}

// The case of the given extension carries over to the index and the table, as shpRelatedName does
// for reading.
TEST_F(ShapefileWriteTest, CapitalExtensionGivesCapitalRelatedFiles) {
    TgobArray layer;
    layer.addPoint(1, 1);
    TwriteSHP writer;
    ASSERT_TRUE(writer.Write(layer, path("UP.SHP")));
    EXPECT_TRUE(std::filesystem::exists(path("UP.SHX")));
    EXPECT_TRUE(std::filesystem::exists(path("UP.DBF")));
}

}  // namespace
