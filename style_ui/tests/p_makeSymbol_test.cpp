// The symbol maker: figures nested into polygons by ink, drawings read, the grid scaling,
// and symbols added to sets in memory, style-set files and drawings.
#include "style_ui/p_makeSymbol.h"

#include <gtest/gtest.h>

#include <limits>

#include "foundation/i_base_ini.h"
#include "foundation/testing/report_recorder.h"
#include "style/i_symbol.h"
#include "style/i_styleset.h"
#include "style_ui/tests/style_ui_fixture.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

// A square figure in bitmap pixels (y down), anticlockwise on the screen.
Txyvalues square(double x1, double y1, double x2, double y2) { return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}; }

// Both limits are inside the box. That is why the "O" test leaves out 201 to 399 for a counter
// drawn at 200 to 400: its outline pixels still count as ink.
bool inBox(int x, int y, int x1, int y1, int x2, int y2) { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }

// The grid values of every point in an "xy" line.
void gridRange(const std::string& xy, double& minx, double& maxx, double& miny, double& maxy) {
    // Reads the text back through Telement itself, so the test needs no parser of its own for the
    // grid format.
    Telement e;
    e.setproperty("type", "polygon");
    e.setproperty("xy", xy);
    // Starts from values turned inside out, so a line without points leaves 1e9 and -1e9 and fails
    // the comparison.
    minx = miny = 1e9, maxx = maxy = -1e9;
    for (const Txyvalues& ring : e.xy)
        for (const xyrec& p : ring)
            minx = std::min(minx, p.x), maxx = std::max(maxx, p.x), miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
}

std::string valueOf(const std::vector<std::string>& lines, const std::string& key) {
    for (const std::string& line : lines)
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return "<none>";
}

class MakeSymbolTest : public StyleUiTest {
protected:
    // A drawing of one polygon over the box, and the other objects given.
    std::string drawing(const std::string& name, double x1, double y1, double x2, double y2, bool withOthers) {
        TgobArray g;
        // The point and the text go in ahead of the polygon, so a reader that took just the first
        // object would be caught.
        if (withOthers) {
            g.addPoint(5, 5);
            g.add(20, Txyvalues{{1, 1}});
        }
        g.add(6, TpolyXyValues{{{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}, {x1, y1}}});
        g.updateBounds();
        const std::string path = file(name);
        EXPECT_TRUE(TwriteDra().write(g, path));
        return path;
    }
};

TEST_F(MakeSymbolTest, ALetterWithACounterIsOnePolygonWithAHole) {
    TmakeSymbol m;
    // "O": an outer ring, and a counter whose inside is no ink.
    m.loadFigures({square(100, 100, 500, 600), square(200, 200, 400, 500)}, [](int x, int y) {
        // Both figures run the same way round, so direction cannot mark the hole. What makes the
        // inner one a counter is that the pixels inside it are not ink.
        return inBox(x, y, 100, 100, 500, 600) && !inBox(x, y, 201, 201, 399, 499);
    });
    ASSERT_EQ(m.g.getcount(), 1);
    EXPECT_EQ(m.g.getItem(0)->obType(), 6);
    // The hole is a second ring of the same object, not an object of its own.
    EXPECT_EQ(m.g.getItem(0)->xy.size(), 2u);
    // y is turned up: the outline spans 600..1100, and the origin is its centre.
    EXPECT_DOUBLE_EQ(m.g.y1, 600);
    // Pixel rows 100 to 600 come out as 1100 down to 600, as 1200 - y gives. The centre is then
    // (100 + 500) / 2 = 300 across and (600 + 1100) / 2 = 850 up.
    EXPECT_DOUBLE_EQ(m.g.y2, 1100);
    EXPECT_DOUBLE_EQ(m.x0, 300);
    EXPECT_DOUBLE_EQ(m.y0, 850);
}

TEST_F(MakeSymbolTest, SeparateFiguresOfInkArePolygonsOfTheirOwn) {
    TmakeSymbol m;
    // "i": stem and dot, both ink.
    m.loadFigures({square(100, 300, 150, 600), square(100, 200, 150, 250)}, [](int, int) { return true; });
    EXPECT_EQ(m.g.getcount(), 2);
}

TEST_F(MakeSymbolTest, EmptyTinyAndNotANumberFiguresGiveNoOutlines) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TmakeSymbol m;
    // A figure without points, one with a single point, and one where every point has a coordinate
    // that is not a number.
    m.loadFigures({{}, {{3, 3}}, {{nan, 1}, {nan, 2}, {3, nan}}}, [](int, int) { return true; });
    EXPECT_TRUE(m.empty());
    std::vector<std::string> lines;
    EXPECT_FALSE(m.saveTo(1, lines));
    EXPECT_TRUE(lines.empty());
}

TEST_F(MakeSymbolTest, TheFarthestSideMapsToAHundredAndProportionsStay) {
    TmakeSymbol m;
    m.Load(drawing("box.dra", 0, 0, 40, 10, false));
    ASSERT_EQ(m.g.getcount(), 1);
    struct Case {
        bool originAtLeft;
        double minx, maxx, miny, maxy;
    };
    // The box is 40 by 10. From its centre the farthest side is 20 away, so the factor is 5 and
    // the half height 5 becomes 25. With the origin at the left edge the farthest side is 40 away,
    // the factor drops to 2.5 and the half height becomes 12.5.
    for (const Case c : {Case{false, -100, 100, -25, 25}, Case{true, 0, 100, -12.5, 12.5}}) {
        // The maker is shared by both cases and x0 is not set back, so the centred case has to
        // come first.
        if (c.originAtLeft) m.x0 = 0;
        std::vector<std::string> lines;
        // A number within the kind is enough here: 7 comes out as style 40007.
        ASSERT_TRUE(m.saveTo(7, lines));
        EXPECT_EQ(lines[0], "40007.type=symbol");
        EXPECT_EQ(valueOf(lines, "40007.element.0.type"), "polygon");
        EXPECT_EQ(valueOf(lines, "40007.element.0.line width"), "0");
        double minx, maxx, miny, maxy;
        gridRange(valueOf(lines, "40007.element.0.xy"), minx, maxx, miny, maxy);
        EXPECT_DOUBLE_EQ(minx, c.minx);
        EXPECT_DOUBLE_EQ(maxx, c.maxx);
        EXPECT_DOUBLE_EQ(miny, c.miny);
        EXPECT_DOUBLE_EQ(maxy, c.maxy);
    }
}

TEST_F(MakeSymbolTest, PointsAndTextsOfADrawingAreSkipped) {
    TmakeSymbol m;
    m.Load(drawing("mixed.dra", 0, 0, 10, 10, true));
    ASSERT_EQ(m.g.getcount(), 1);
    EXPECT_EQ(m.g.getItem(0)->obType(), 6);
    // Loading a file that does not exist also drops the outlines held from the load before.
    m.Load(file("missing.dra"));
    EXPECT_TRUE(m.empty());
}

TEST_F(MakeSymbolTest, TwoSavesIntoOneSetGiveConsecutiveNumbersAndOneName) {
    TmakeSymbol m;
    m.Load(drawing("box.dra", 0, 0, 40, 10, false));
    m.name = "Box";
    auto set = setOf("[styles]\n1.type=polygon\n1.name=Woods\n");
    ASSERT_TRUE(m.saveTo(*set));
    // The same maker saves again: it gets the next free number and keeps its name, so equal names
    // do not replace one another.
    ASSERT_TRUE(m.saveTo(*set));
    EXPECT_TRUE(set->changed);
    EXPECT_TRUE(set->edited);
    ASSERT_EQ(set->getcount(), 3);
    EXPECT_EQ(set->getrec(1)->uid, "40001");
    EXPECT_EQ(set->getrec(2)->uid, "40002");
    EXPECT_EQ(set->getrec(1)->obType, 17);
    EXPECT_EQ(nameAt(*set, 1), "Box");
    EXPECT_EQ(nameAt(*set, 2), "Box");
    // The record holds the definition's lines, each once and in order.
    std::vector<std::string> lines;
    // The full number works as well as the short one, and gives the lines the record in the set
    // should hold.
    ASSERT_TRUE(m.saveTo(40001, lines));
    std::vector<std::string> expected, held;
    // Starts at 1 because the type line is not among the record's own lines; the kind is held in
    // obType. The "40001." prefix is cut off since the record's lines carry no number.
    for (std::size_t i = 1; i < lines.size(); ++i) expected.push_back(lines[i].substr(std::string("40001.").size()));
    for (int i = 0; i < set->getrec(1)->a.count(); ++i) held.push_back(set->getrec(1)->a[i]);
    EXPECT_EQ(held, expected);
    // The record reads back as a symbol of one polygon element whose ring fills the grid.
    Tsymbol sy;
    sy.setdef(set->getrec(1)->a.text());
    ASSERT_EQ(sy.getcount(), 1);
    EXPECT_EQ(sy.element(0).obType, Telement::kPolygon);
    EXPECT_EQ(sy.element(0).size, 0);
}

TEST_F(MakeSymbolTest, AMakerWithoutOutlinesSavesNothingAndSaysSo) {
    TmakeSymbol m;
    auto set = setOf("[styles]\n1.type=polygon\n");
    // Must exist before the save, or the report would go by unrecorded.
    TreportRecorder rec;
    EXPECT_FALSE(m.saveTo(*set));
    // The refusal leaves the set as it was, with neither a new record nor the changed flag.
    EXPECT_EQ(set->getcount(), 1);
    EXPECT_FALSE(set->changed);
    ASSERT_EQ(rec.reports.size(), 1u);
    EXPECT_EQ(rec.reports[0].text, "The symbol has no outlines to save");
}

TEST_F(MakeSymbolTest, AStyleSetFileKeepsItsStylesAndGainsTheSymbol) {
    const std::string path = file("set.QVstyles");
    {
        // The inner block ends the ini's life before the maker opens the same path. The "other"
        // section is there to show that saving a symbol keeps what is not a style.
        TQVini ini(path);
        ini.writestring("styles", "1.type", "polygon");
        ini.writestring("styles", "1.name", "Woods");
        ini.writestring("other", "kept", "yes");
        ASSERT_TRUE(ini.save());
    }
    TmakeSymbol m;
    m.Load(drawing("box.dra", 0, 0, 40, 10, false));
    m.name = "Box";
    ASSERT_TRUE(m.saveTo(path));
    // The second save has to read back the first one's symbol to arrive at 40002.
    ASSERT_TRUE(m.saveTo(path));
    TQVini back(path, true);
    EXPECT_EQ(back.readString("other", "kept", ""), "yes");
    Tstylesetrec set(back, true);
    ASSERT_EQ(set.getcount(), 3);
    EXPECT_EQ(nameAt(set, 0), "Woods");
    EXPECT_EQ(set.getrec(2)->uid, "40002");
    EXPECT_EQ(nameAt(set, 2), "Box");
}

TEST_F(MakeSymbolTest, ADrawingGainsTheSymbolInItsEmbeddedSetAndKeepsItsObjects) {
    const std::string path = drawing("target.dra", 0, 0, 5, 5, true);
    TmakeSymbol m;
    m.Load(drawing("box.dra", 0, 0, 40, 10, false));
    ASSERT_TRUE(m.saveTo(path));
    TreadDra reader;
    ASSERT_TRUE(reader.read(reader, path));
    // Point, text and polygon are all still there. The symbol goes into the embedded set and is
    // not counted as an object.
    EXPECT_EQ(reader.getcount(), 3);
    ASSERT_TRUE(reader.getIni().sectionExists("styles"));
    Tstylesetrec set(reader.getIni(), true);
    set.setFileName("");
    ASSERT_EQ(set.getcount(), 1);
    EXPECT_EQ(set.getrec(0)->uid, "40001");
}

TEST_F(MakeSymbolTest, AFileOfAnotherTypeIsRefused) {
    TmakeSymbol m;
    m.Load(drawing("box.dra", 0, 0, 40, 10, false));
    TreportRecorder rec;
    EXPECT_FALSE(m.saveTo(file("notes.txt")));
    // The refusal comes before anything is written, so no empty file is left.
    EXPECT_FALSE(os->FileExists(file("notes.txt")));
    ASSERT_EQ(rec.reports.size(), 1u);
    EXPECT_EQ(rec.reports[0].text, "A symbol cannot be stored in this type of file");
}

TEST_F(MakeSymbolTest, TheOutlinesSavedAsADrawingReadBackInTheirUnits) {
    TmakeSymbol m;
    m.loadFigures({square(100, 100, 500, 600)}, [](int, int) { return true; });
    const std::string path = file("outlines.dra");
    ASSERT_TRUE(m.SaveAsDRA(path));
    TmakeSymbol back;
    back.Load(path);
    ASSERT_EQ(back.g.getcount(), 1);
    // The turned units are what is saved: a plain load gives the same 100 and 1100, so y must not
    // be turned a second time on reading.
    EXPECT_DOUBLE_EQ(back.g.x1, 100);
    EXPECT_DOUBLE_EQ(back.g.y2, 1100);
}

}  // namespace
