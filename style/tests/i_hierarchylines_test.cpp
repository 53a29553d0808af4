// Hierarchy link lines: the built-in styles of the levels, level definitions, and the line
// drawn through a view.
#include <gtest/gtest.h>

#include <string>

#include "foundation/i_base_view.h"
#include "style/i_hierarchylines.h"
#include "style/i_style_parts.h"
#include "style/i_styledef.h"
#include "style/tests/drawing_fixture.h"

namespace {

// The manager's level list and current style, back to none after each test.
class HierarchyGuard {
public:
    // Runs when the fixture is destroyed, after TearDown and also when an assertion ended the test
    // early. styleman must still exist at that point.
    ~HierarchyGuard() {
        styleman->LineHierarchy().clear();
        styleman->setStyleDef(nullptr);
    }
};

// Each draw leaves the style it chose as the manager's current one. The tests read that style back
// for the line's properties and look at the bitmap for its pixels.
class Hierarchy : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        view = std::make_unique<Tview>();
        view->box = {0, 0, kWidth, kHeight};
        view->setppmm(1.0);
        // Set after the pixels per millimetre, so that one world unit is one pixel and the
        // expected pixel positions equal the world coordinates.
        view->setmp(1);
        view->centrex = kWidth / 2;  // world (60, 30) is pixel (60, 30)
        view->centrey = kHeight / 2;
    }
    void draw(int level, const Txyvalues& xy) {
        plat::Canvas canvas(bm);
        view->canvas = &canvas;
        lines().DrawHierarchicalLine(*view, level, xy);
        // The canvas lives only in this call, so the view must not keep its address.
        view->canvas = nullptr;
    }
    static ThierarchyLines& lines() { return styleman->LineHierarchy(); }
    // The base line of the style that the last line was drawn in.
    static const TLineData* drawnLine() {
        const Tstyledef& sd = styleman->styleDef();
        // A cleared style has no line part, which comes back as null.
        return sd.Line ? sd.Line->base.get() : nullptr;
    }

    // Across the middle of the view, on pixel row 30.
    const Txyvalues across{{10, 30}, {110, 30}};
    HierarchyGuard guard;
    std::unique_ptr<Tview> view;  // made once the services run
};

struct LineExpected {
    int level;
    double width;
    const char* type;
    double gap, dash;
    const char* colour;
};

void expectLine(const TLineData* line, const LineExpected& e) {
    // A failed assertion leaves only this helper, so the caller's loop still checks the remaining
    // levels.
    ASSERT_NE(line, nullptr) << e.level;
    const TstyleMan& sm = *styleman;
    EXPECT_DOUBLE_EQ(line->width, e.width) << e.level;
    EXPECT_EQ(line->linetype, sm.lineCode(e.type)) << e.level;
    EXPECT_DOUBLE_EQ(line->gap, e.gap) << e.level;
    EXPECT_DOUBLE_EQ(line->dash, e.dash) << e.level;
    EXPECT_EQ(line->colour, sm.colourFromName(e.colour)) << e.level;
}

TEST_F(Hierarchy, LevelsWithoutDefinitionsTakeTheBuiltInStylesHeaviestFirst) {
    const TstyleMan& sm = *styleman;
    // The manager's defaults fill the places where a built-in style sets nothing of its own, so
    // the table stays right if they change. Level 3 sets its own gap, and level 4 both gap and
    // dash.
    const double gap = sm.defLineGap, dash = sm.defLineDash, width = sm.defLineWidth;
    const LineExpected cases[] = {
        {-3, 2, "solid", gap, dash, "black"},  // below 0: as level 0
        {0, 2, "solid", gap, dash, "black"},
        {1, 1, "solid", gap, dash, "black"},
        {2, 0.5, "dashed", gap, dash, "black"},
        {3, 0.3, "dashed", 2, dash, "black"},
        {4, 0.2, "dashed", 3, 1, "black"},
        {5, width, "solid", gap, dash, "gray"},
        {7, width, "solid", gap, dash, "gray"},
    };
    for (const LineExpected& c : cases) {
        draw(c.level, across);
        EXPECT_EQ(styleman->styleDef().obType, 2) << c.level;
        expectLine(drawnLine(), c);
    }
}

// An entry's place in the list is its level, so the empty string still takes up level 1. Level 3
// is past the end and gets the built-in style for its own depth, not the first one. A level below
// 0 uses entry 0.
TEST_F(Hierarchy, EntriesDefineTheirLevelsAndDeeperLevelsFallBackToTheBuiltIns) {
    TStringList defs;
    defs.add("line.width=4");
    defs.add("");
    // Blanks around the entry, the commas and the equals signs must not become part of a key or
    // value.
    defs.add(" line.width = 0.8 ,  line.colour = blue ");
    lines().loadDefs(defs);
    const TstyleMan& sm = *styleman;
    const double gap = sm.defLineGap, dash = sm.defLineDash;

    draw(2, across);
    expectLine(drawnLine(), {2, 0.8, "solid", gap, dash, "blue"});
    draw(3, across);
    expectLine(drawnLine(), {3, 0.3, "dashed", 2, dash, "black"});
    draw(-1, across);
    expectLine(drawnLine(), {-1, 4, "solid", gap, dash, "black"});
    draw(1, across);
    EXPECT_EQ(drawnLine(), nullptr) << "an empty entry leaves the cleared style";

    // Without entries the same level 2 returns to its built-in dashed line.
    lines().clear();
    draw(2, across);
    expectLine(drawnLine(), {2, 0.5, "dashed", gap, dash, "black"});
}

TEST_F(Hierarchy, TheLineIsDrawnAtTheViewsPixelsPerMillimetre) {
    view->setppmm(2.0);
    // Put back to 1 after the change of pixels per millimetre, so that the line stays on pixel row
    // 30.
    view->setmp(1);
    draw(0, across);
    EXPECT_DOUBLE_EQ(styleman->ppmm, 2.0);
    // Level 0 is 2 mm wide, which is 4 pixels at this scale: rows 28 to 31 of the rows 26 to 33
    // that are read.
    EXPECT_EQ(column(60, 26, 33), "..####..") << "2 mm at 2 pixels per millimetre";

    bm.fill(kWhite);
    draw(7, across);
    // Columns 20 to 100, both included, make 81 pixels, well inside the line's ends at 10 and 110.
    EXPECT_EQ(row(30, 20, 100, styleman->colourFromName("gray")), std::string(81, '#'));
}

// The ring is closed because its last point repeats the first. Leaving that point out gives an
// open chain over the same corners, which shows that the blob would be seen if it were drawn. Its
// 10 pixels reach well beyond the one-pixel margin that outsideRing allows around the outline.
TEST_F(Hierarchy, AClosedRingGetsNoLineEnds) {
    TStringList defs;
    defs.add("line.width=1, line.start.type=blob, line.start.size=10");
    lines().loadDefs(defs);
    const Txyvalues ring{{40, 20}, {80, 20}, {80, 40}, {40, 40}, {40, 20}};
    // Ink beyond the ring's one-pixel outline: only the blob at the start of an open chain.
    const auto outsideRing = [&] {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) n += (x < 39 || x > 81 || y < 19 || y > 41) && bm.pixel(x, y) != kWhite;
        return n;
    };
    draw(0, Txyvalues(ring.begin(), ring.end() - 1));
    EXPECT_GT(outsideRing(), 0) << "the open chain starts with a blob";
    // The blob of the open chain has to be wiped off, or it would be counted against the ring.
    bm.fill(kWhite);
    draw(0, ring);
    EXPECT_EQ(outsideRing(), 0);
    EXPECT_EQ(row(20, 40, 80), std::string(41, '#')) << "the ring itself is drawn";
}

}  // namespace
