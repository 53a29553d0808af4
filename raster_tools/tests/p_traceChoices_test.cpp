// The tracing pages' choices: options handed over as ticked, the smallest area, what a
// release does, picks, and captured polygons kept once and without holes when asked.
#include "raster_tools/p_traceChoices.h"

#include <gtest/gtest.h>

#include "foundation/i_base_os.h"
#include "foundation/testing/foundation_fixture.h"
#include "vector/i_Dra_layer.h"

namespace {

class TraceChoicesTest : public FoundationTest {
protected:
    void SetUp() override { startOs(); }
    // A square ring from (x, y), side s, clockwise.
    static Txyvalues square(double x, double y, double s) {
        // The first corner comes again at the end to close the ring: square(0, 0, 10) gives (0,0),
        // (0,10), (10,10), (10,0), (0,0), which with y upwards is up, right, down and back.
        return {{x, y}, {x, y + s}, {x + s, y + s}, {x + s, y}, {x, y}};
    }
};

TEST_F(TraceChoicesTest, UntickingPolygonsDisablesItsOptionsYetPassesTheirTicks) {
    TtraceChoices c;
    EXPECT_FALSE(c.polyOptionsEnabled()) << "no image open";
    c.imageOpen = true;
    c.ticks.ignoreSmall = true;
    c.smallText = "25.5";
    // This test has not set asPolys or removeSelfBorders, so both ticks start as true; with an
    // image open that enables the polygon options.
    EXPECT_TRUE(c.polyOptionsEnabled());
    EXPECT_TRUE(c.smallEditEnabled());
    EXPECT_DOUBLE_EQ(c.options().smallestPoly, 25.5);

    c.ticks.asPolys = false;
    c.ticks.withIslands = false;
    EXPECT_FALSE(c.polyOptionsEnabled());
    EXPECT_FALSE(c.smallEditEnabled());
    const TtraceOptions o = c.options();
    EXPECT_FALSE(o.asPolys);
    EXPECT_TRUE(o.removeSelfBorders);
    EXPECT_FALSE(o.withIslands);
    EXPECT_TRUE(o.ignoreSmall);
    EXPECT_DOUBLE_EQ(o.smallestPoly, 0) << "the area follows its box's enabling";
}

TEST_F(TraceChoicesTest, ASmallestAreaThatIsNoNumberPassesZero) {
    // Empty or unreadable text counts as 0, and "12" counts only while ignoreSmall is ticked.
    struct Case {
        const char* text;
        bool ticked;
        double area;
    } cases[] = {{"12", true, 12}, {"lots", true, 0}, {"", true, 0}, {"12", false, 0}};
    for (const Case& k : cases) {
        TtraceChoices c;
        c.imageOpen = true;
        c.ticks.ignoreSmall = k.ticked;
        c.smallText = k.text;
        EXPECT_DOUBLE_EQ(c.options().smallestPoly, k.area) << k.text;
    }
}

// The rows fix an order of precedence: a pan outranks the rest, then a line, then a polygon index
// of 0 or more, then the flood. The first row is over both a line and polygon 0 and still deletes
// the line; -1 stands for no polygon.
TEST_F(TraceChoicesTest, AReleaseDeletesALineBeforeItPicksAndAPanDoesNothing) {
    struct Case {
        bool panned, overLine;
        int polygon;
        bool flooding;
        TtraceRelease does;
    } cases[] = {
        {false, true, 0, false, TtraceRelease::deleteLine},
        {false, false, 0, false, TtraceRelease::pickPolygon},
        {true, true, 0, true, TtraceRelease::nothing},
        {true, false, -1, true, TtraceRelease::nothing},
        {false, false, -1, true, TtraceRelease::capture},
        {false, false, -1, false, TtraceRelease::nothing},  // a line of the raster: no flood
        {false, false, 2, true, TtraceRelease::pickPolygon},  // inside a captured area
    };
    for (const Case& k : cases)
        EXPECT_EQ(TtraceChoices::release(k.panned, k.overLine, k.polygon, k.flooding), k.does)
            << k.panned << k.overLine << k.polygon << k.flooding;
}

TEST_F(TraceChoicesTest, PicksFlipAndDeletingThemLeavesNonePicked) {
    TgobArray g;
    for (int i = 0; i < 3; ++i) g.add(6, TpolyXyValues{square(i * 20, 0, 10)});
    EXPECT_TRUE(TtraceChoices::togglePick(g, 0));
    EXPECT_TRUE(TtraceChoices::togglePick(g, 2));
    // This second flip unpicks polygon 0, yet the call returns true, because polygon 2 is still
    // picked.
    EXPECT_TRUE(TtraceChoices::togglePick(g, 0));
    EXPECT_TRUE(TtraceChoices::togglePick(g, 7)) << "out of range changes nothing";
    TtraceChoices::deletePicked(g);
    ASSERT_EQ(g.getcount(), 2);
    EXPECT_FALSE(TtraceChoices::anyPicked(g));
    // The squares start at x 0, 20 and 40. With the third deleted, item 1 is the one at 20; had
    // the first gone instead, it would be the one at 40.
    EXPECT_DOUBLE_EQ(g.getItem(1)->xy[0][0].x, 20);
}

TEST_F(TraceChoicesTest, ACaptureKeepsThePolygonUnderThePointerOnce) {
    for (const bool subtract : {true, false}) {
        TgobArray traced, result;
        // The second ring is a hole from 40 to 60. The point (10, 10) is inside the outline and
        // outside the hole, so the polygon is captured, with two rings when subtract is true and
        // one otherwise.
        traced.add(6, TpolyXyValues{square(0, 0, 100), square(40, 40, 20)});
        traced.add(6, TpolyXyValues{square(200, 0, 50)});
        ASSERT_TRUE(TtraceChoices::keepCaptured(traced, 10, 10, subtract, result));
        ASSERT_EQ(result.getcount(), 1);
        EXPECT_EQ(result.getItem(0)->xy.size(), subtract ? 2u : 1u);
        // Another point of the polygon already kept is refused as well, so duplicates are found by
        // polygon, not by pointer position. The next point, x 150, falls in the gap between 100
        // and 200.
        EXPECT_FALSE(TtraceChoices::keepCaptured(traced, 20, 20, subtract, result)) << "already captured";
        EXPECT_FALSE(TtraceChoices::keepCaptured(traced, 150, 10, subtract, result)) << "no polygon there";
        EXPECT_EQ(result.getcount(), 1);
    }
}

}  // namespace
