// Layers of SQLite drawing databases drawn by the renderer: the tables are made by the
// `sqlite3` shell, which also checks that the view's condition selects the rows read; the
// rows are drawn on the offscreen canvas (filters, text size cut-offs, single-point texts,
// opacity, other files, table names with backticks).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "database/i_sqlite_db.h"
#include "database/i_sqlite_read.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/testing/checker_run.h"
#include "raster/i_Render.h"
#include "raster/tests/draw_fixture.h"
#include "style/i_style.h"

namespace renderLayerTests {

// Colour values hold red in the low byte, so blue sits in bits 16 to 23.
constexpr int kBlueColour = 0xFF0000;

// The inserts leave id out, so SQLite numbers the rows of a new table 1, 2, 3 in the order they
// are given. The tests name rows by that number.
const char* const kColumns =
    "(id INTEGER PRIMARY KEY, kind TEXT, qv_x REAL, qv_y REAL, qv_xy BLOB, qv_style TEXT, qv_minx REAL,"
    " qv_miny REAL, qv_maxx REAL, qv_maxy REAL, qv_labely REAL, qv_labelx REAL, qv_hjustify INTEGER,"
    " qv_vjustify INTEGER, qv_rotation REAL, qv_caption TEXT)";

// An XY blob: record size 16, the part count, then per part its count and its x, y doubles.
std::string xyBlob(TpolyXyView parts) {
    // One part of two points gives 4 + 4 + 4 + 2 * 16 = 44 bytes, written as 88 hex digits. The
    // numbers are copied as they lie in memory, in the byte order of the machine running the test.
    std::string bytes;
    const auto put = [&](const void* p, std::size_t n) { bytes.append(static_cast<const char*>(p), n); };
    const auto putInt = [&](std::int32_t v) { put(&v, 4); };
    putInt(16);
    putInt(std::int32_t(parts.size()));
    for (const auto& part : parts) {
        putInt(std::int32_t(part.size()));
        for (const auto& p : part) put(&p.x, 8), put(&p.y, 8);
    }
    std::ostringstream hex;
    hex << "X'";
    // The byte must be unsigned here: a signed one above 127 would give a negative index into the
    // digit string.
    for (unsigned char c : bytes) hex << "0123456789ABCDEF"[c >> 4] << "0123456789ABCDEF"[c & 15];
    return hex.str() + "'";
}

// One row's values after its id.
struct Trow {
    // Rows are built by position, in point() and in the tests, so a field that is moved or
    // inserted changes the meaning of every such list.
    std::string kind;
    double x = 0, y = 0;
    // This goes into the INSERT without quotes, so it has to be an SQL literal itself: NULL or a
    // blob such as xyBlob returns.
    std::string xy = "NULL";
    std::string style;
    double minx = 0, miny = 0, maxx = 0, maxy = 0;
    // The text tests put the text's height here, in map units, which equal pixels in their views
    // of one unit per pixel.
    double labely = 0;
    std::string caption;
};

// The box shrinks to the point itself, so the row is selected just when the point lies strictly
// inside the view.
Trow point(double x, double y, const std::string& style = "") {
    return {"point", x, y, "NULL", style, x, y, x, y, 0, ""};
}

class RenderLayerTest : public RasterTest {
protected:
    // The base fixture is set up first and taken down last, so the renderer exists only while the
    // base fixture does. Full opacity is the starting state, which the opacity test then lowers.
    void SetUp() override {
        RasterTest::SetUp();
        makeRenderMan();
        renderMan->opacity = 100;
    }
    void TearDown() override {
        freeRenderMan();
        RasterTest::TearDown();
    }
    // Makes the table in a new drawing database with one shell run; the file's path.
    std::string table(const std::vector<Trow>& rows, const std::string& name = "layer",
                      const std::string& file = "map.QVdra") {
        // A backtick in the name is doubled inside the quotes, so a`b becomes `a``b`. The same
        // quoted name serves the CREATE and each INSERT.
        std::string quoted = "`";
        for (char c : name) quoted += c == '`' ? std::string("``") : std::string(1, c);
        quoted += "`";
        std::string sql = "CREATE TABLE " + quoted + kColumns + ";";
        for (const Trow& r : rows) {
            std::ostringstream v;
            // Seventeen significant digits bring a double back from its text unchanged.
            v.precision(17);
            // Kind, style and caption are pasted between single quotes as they are, so test rows
            // must not contain a single quote.
            v << "INSERT INTO " << quoted << " (kind, qv_x, qv_y, qv_xy, qv_style, qv_minx, qv_miny, qv_maxx, qv_maxy,"
              << " qv_labely, qv_labelx, qv_hjustify, qv_vjustify, qv_rotation, qv_caption) VALUES ('" << r.kind
              << "', "
              << r.x << ", " << r.y << ", " << r.xy << ", '" << r.style << "', " << r.minx << ", " << r.miny << ", "
              << r.maxx << ", " << r.maxy << ", " << r.labely << ", 0, 0, 0, 0, '" << r.caption << "');";
            sql += v.str();
        }
        const std::string at = path(file);
        std::string output;
        // With -bail the shell stops at the first failing statement. A second call with the same
        // file and table name fails at CREATE TABLE, so a test that makes several databases gives
        // each its own file name. The check is an EXPECT because an ASSERT cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(plat::testing::runChecker("sqlite3", {"-batch", "-bail", at, sql}, output)) << output;
        return at;
    }
    // The ids of the rows the draw read.
    std::set<int> drawnIds(Tview& view, const std::string& file, const std::string& name = "layer") {
        // The database is declared before the reader that points to it, so it is destroyed after
        // it.
        TliteDB db;
        db.setfile(file);
        TliteRead reader(&db, name);
        std::set<int> ids;
        // The hook has to be in place before Draw runs the reader. It records column 0, the id,
        // for rows that are read, which says nothing yet about whether they leave ink; inkNear and
        // changed() test that.
        reader.onNextRow = [&](TObject*) { ids.insert(reader.getItem(0).geti()); };
        renderMan->StartDraw(view);
        renderMan->Draw(view, Trender::kDrawingFileType, reader);
        return ids;
    }
    // Ink within r pixels of the map point.
    bool inkNear(const Tscreen& screen, double x, double y, int r = 3) {
        // The search covers a square of 2r + 1 pixels a side: 49 pixels for the default r of 3,
        // and the one pixel itself for r = 0.
        std::int32_t xi = 0, yi = 0;
        screen.view.screenXY(x, y, xi, yi);
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const int px = xi + dx, py = yi + dy;
                // Points near the edge of the view have part of their square off the bitmap, and
                // those pixels are skipped.
                const bool inside = px >= 0 && py >= 0 && px < screen.bitmap.width() && py < screen.bitmap.height();
                if (inside && screen.pixel(px, py) != kWhite) return true;
            }
        return false;
    }
};

// Each bound is the centre plus or minus half the bitmap's size times the map units per pixel. In
// the first case 100 * 0.25 / 2 = 12.5 gives x from 37.5 to 62.5, and 80 * 0.25 / 2 = 10 gives y
// from 10 to 30. In the second, 0.1234567 + 0.05 = 0.1734567 is rounded to 0.173457, and trailing
// zeros are dropped.
TEST_F(RenderLayerTest, TheConditionIsTheViewsExtentWithAtMostSixDecimals) {
    struct Case {
        double cx, cy, mp;
        const char* condition;
    };
    for (const Case& c : {Case{50, 20, 0.25, "qv_minx < 62.5 AND qv_miny < 30 AND qv_maxx > 37.5 AND qv_maxy > 10"},
                          Case{0.1234567, 0, 0.001,
                               "qv_minx < 0.173457 AND qv_miny < 0.04 AND qv_maxx > 0.073457 AND qv_maxy > -0.04"},
                          Case{-1000, 5, 2, "qv_minx < -900 AND qv_miny < 85 AND qv_maxx > -1100 AND qv_maxy > -75"}}) {
        Tscreen screen(100, 80, c.cx, c.cy, c.mp);
        EXPECT_EQ(Trender::viewCondition(screen.view), c.condition);
    }
}

TEST_F(RenderLayerTest, OnlyRowsWhoseBoxMeetsTheViewAreReadAsTheShellSelectsThem) {
    // View 0..100 by 0..100. Row 2 lies wholly left of it, row 4 wholly above it, row 3 straddles its left edge.
    Trow straddling = point(-5, 50);
    // The point at x = -5 is outside the view, but the box from -10 to 5 reaches into it, so the
    // row must be chosen by its box and not by its point.
    straddling.minx = -10, straddling.maxx = 5;
    const std::string file = table({point(50, 50), point(-20, 50), straddling, point(50, 130), point(99, 1)});
    Tscreen screen(100, 100, 50, 50, 1);
    const std::set<int> ids = drawnIds(screen.view, file);
    EXPECT_EQ(ids, (std::set<int>{1, 3, 5}));
    std::string output;
    // The shell runs the same condition text on the same file, so the reader's rows are checked
    // against SQLite's own answer.
    const std::string select = "SELECT id FROM layer WHERE " + Trender::viewCondition(screen.view) + ";";
    ASSERT_TRUE(plat::testing::runChecker("sqlite3", {"-batch", file, select}, output));
    EXPECT_EQ(output, "1\n3\n5\n");
    EXPECT_TRUE(inkNear(screen, 50, 50));
}

// A filter takes effect from two values on: with "b" alone all three points are still drawn, just
// as with an empty filter.
TEST_F(RenderLayerTest, OneFilterValueFiltersNothingAndTwoDrawOnlyTheirRows) {
    const std::string file = table({point(20, 50, "a"), point(50, 50, "b"), point(80, 50, "c")});
    struct Case {
        std::vector<std::string> values;
        bool a, b, c;
    };
    for (const Case& c :
         {Case{{}, true, true, true}, Case{{"b"}, true, true, true}, Case{{"a", "c"}, true, false, true}}) {
        Tscreen screen(100, 100, 50, 50, 1);
        // The filter belongs to the renderer, which all cases share, so the values of the previous
        // case have to go first.
        renderMan->filter.clear();
        for (const std::string& v : c.values) renderMan->filter.add(v);
        drawnIds(screen.view, file);
        SCOPED_TRACE(c.values.size());
        EXPECT_EQ(inkNear(screen, 20, 50), c.a);
        EXPECT_EQ(inkNear(screen, 50, 50), c.b);
        EXPECT_EQ(inkNear(screen, 80, 50), c.c);
    }
}

TEST_F(RenderLayerTest, TextOfFourPixelsIsNotDrawnAndOfFiveItIs) {
    for (const double height : {4.0, 5.0}) {
        Trow text{"text", 0, 0, xyBlob({{{10, 50}, {90, 50}}}), "", 10, 45, 90, 55, height, "WWWW"};
        // Each height gets its own file, because the table can be created only once in a database.
        const std::string file = table({text}, "layer", "text" + std::to_string(int(height)) + ".QVdra");
        Tscreen screen(100, 100, 50, 50, 1);
        drawnIds(screen.view, file);
        SCOPED_TRACE(height);
        EXPECT_EQ(screen.changed() > 0, height == 5.0);
    }
}

TEST_F(RenderLayerTest, ATextWithAnEmptyBlobStandsAtItsPoint) {
    Trow text{"text", 30, 70, "X''", "", 25, 65, 75, 75, 12, "Ab"};
    const std::string file = table({text});
    Tscreen screen(100, 100, 50, 50, 1);
    drawnIds(screen.view, file);
    ASSERT_GT(screen.changed(), 0);
    const plat::Rect box = screen.inkBox();
    std::int32_t xi = 0, yi = 0;
    screen.view.screenXY(30, 70, xi, yi);
    // The ink must span the point's column, with 2 pixels of play on the left, and its middle must
    // lie within 12 pixels, the text height, of the point's row.
    EXPECT_LE(box.left, xi + 2);
    EXPECT_GE(box.right, xi);
    EXPECT_LE(std::abs((box.top + box.bottom) / 2 - yi), 12);
}

TEST_F(RenderLayerTest, LinesAndPolygonsDrawFromTheirBlobs) {
    // Two parts, at y = 10 and y = 30, show that a line draws beyond its first part.
    Trow line{"line", 0, 0, xyBlob({{{10, 10}, {90, 10}}, {{10, 30}, {90, 30}}}), "", 10, 10, 90, 30, 0, ""};
    // The ring repeats its first point at the end to close itself.
    const TpolyXyValues square{{{20, 60}, {80, 60}, {80, 90}, {20, 90}, {20, 60}}};
    Trow polygon{"polygon", 0, 0, xyBlob(square), "", 20, 60, 80, 90, 0, ""};
    const std::string file = table({line, polygon});
    Tscreen screen(100, 100, 50, 50, 1);
    drawnIds(screen.view, file);
    EXPECT_TRUE(inkNear(screen, 50, 10, 1));
    EXPECT_TRUE(inkNear(screen, 50, 30, 1));
    // With a radius of 0 and the nearest edge 15 units away, ink here can come only from the fill.
    EXPECT_TRUE(inkNear(screen, 50, 75, 0)) << "filled";
    // The point lies 15 units from both the upper line and the square, so ink here would mean that
    // separate shapes had been joined.
    EXPECT_FALSE(inkNear(screen, 50, 45, 3));
}

TEST_F(RenderLayerTest, OpacityShowsTheLayerAtItsPercentAndAtAHundredCopiesNothing) {
    const TpolyXyValues square{{{10, 10}, {90, 10}, {90, 90}, {10, 90}, {10, 10}}};
    Trow polygon{"polygon", 0, 0, xyBlob(square), "", 10, 10, 90, 90, 0, ""};
    const std::string file = table({polygon});
    Tscreen opaque(100, 100, 50, 50, 1);
    opaque.bitmap.fill(kBlueColour);
    drawnIds(opaque.view, file);
    EXPECT_EQ(renderMan->tempBM().width(), 0) << "no background copy";
    // The colour drawn at full opacity is the reference from which the faded mix is worked out.
    const int layer = opaque.pixel(50, 50);
    ASSERT_NE(layer, kBlueColour);
    renderMan->opacity = 40;
    Tscreen faded(100, 100, 50, 50, 1);
    faded.bitmap.fill(kBlueColour);
    drawnIds(faded.view, file);
    const int mixed = faded.pixel(50, 50);
    for (int shift : {0, 8, 16}) {
        // A channel that is 0 in the layer and 255 in the background should come out at 0.6 * 255
        // = 153. The tolerance of 3 allows for rounding.
        const double expected = 0.4 * (layer >> shift & 0xFF) + 0.6 * (kBlueColour >> shift & 0xFF);
        EXPECT_NEAR(mixed >> shift & 0xFF, expected, 3) << "channel at bit " << shift;
    }
    // The pixel lies outside the square, which starts 10 units in, so blending must give back the
    // background unchanged there.
    EXPECT_EQ(faded.pixel(2, 2), kBlueColour) << "outside the layer";
}

TEST_F(RenderLayerTest, AFileOfAnotherTypeDrawsNothing) {
    // This is a sound database with a row in view; only its extension differs from a drawing's.
    const std::string file = table({point(50, 50)}, "layer", "map.sqlite");
    Tscreen screen(100, 100, 50, 50, 1);
    renderMan->StartDraw(screen.view);
    renderMan->Draw(screen.view, file, "layer");
    EXPECT_EQ(screen.changed(), 0);
    const std::string missing = path("missing.QVdra");
    // SQLite by default creates a database that it is asked to open, so a draw that opened the
    // path unchecked could leave an empty file behind.
    renderMan->Draw(screen.view, missing, "layer");
    EXPECT_FALSE(std::filesystem::exists(missing)) << "a missing file is not made";
    const std::string drawing = table({point(50, 50)}, "layer", "other.QVdra");
    renderMan->Draw(screen.view, drawing, "layer");
    // The same row under the drawing extension does leave ink, so the earlier blank results come
    // from the file and not from the view.
    EXPECT_GT(screen.changed(), 0);
}

TEST_F(RenderLayerTest, ATableNameWithBackticksIsQuotedWhole) {
    // Without doubling, the inner backtick would end the quoted name early and the rest would be
    // read as SQL. Reading exactly row 1 shows that the name was taken whole.
    const std::string name = "lay`er` WHERE 0; --";
    const std::string file = table({point(50, 50)}, name);
    Tscreen screen(100, 100, 50, 50, 1);
    EXPECT_EQ(drawnIds(screen.view, file, name), (std::set<int>{1}));
}

}  // namespace renderLayerTests
