// The stroke engine on world rings and on masks: new, erase and modify strokes, the local
// limit and trimming, each layer afterwards checked for overlaps by GEOS.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "editing/e_rgnJoin.h"
#include "editing/tests/editing_fixture.h"
#include "editing/tests/stroke_checks.h"

namespace {

// The rectangle x0..x1, y0..y1, closed, clockwise.
Txyvalues rect(double x0, double y0, double x1, double y1) {
    // With y up this order is clockwise, the outer-ring direction. Tests that need a hole reverse
    // such a ring first, so its area counts against the outer one.
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
}

double polyArea(const Tgob& o) { return std::fabs(polygonArea(o.xy)); }

// Gives each test its own stroke engine, reached both through engine() and through ctl.j. The
// fixture keeps ownership in join, and ctl.j is only a borrowed pointer.
class StrokeTest : public EditingTest {
protected:
    void SetUp() override {
        EditingTest::SetUp();
        join = std::make_unique<TRgnJoin>(ctl.brush);  // after the services object its view reads
        ctl.j = join.get();
    }
    // Undoes SetUp in reverse: the borrowed pointer is cleared before the engine it points at is
    // destroyed, and the engine goes before the base fixture's objects it was built on.
    void TearDown() override {
        ctl.j = nullptr;
        join.reset();
        EditingTest::TearDown();
    }
    TRgnJoin& engine() { return *join; }
    std::unique_ptr<TRgnJoin> join;
    // Adds a one-ring object of type 6, the type polygons() counts, and returns its index in the
    // layer. A later stroke that deletes an object below it shifts that index.
    int polygon(const Txyvalues& ring, const std::string& caption = "") {
        const int i = g.add(6, TpolyXyValues{ring});
        g.getItem(i)->setCaption(caption);
        return i;
    }
    // Sets the press point in world units before running the engine, because the result depends on
    // where the stroke began and not just on its rings. Mode 1 makes a new polygon, 3 erases and 4
    // modifies. In mode 1 the cases use the result as the new polygon's index, in mode 3 as a
    // count, with -1 when nothing was done.
    int stroke(const TpolyXyValues& xy, int mode, double px, double py) {
        ctl.brush.downx = px;
        ctl.brush.downy = py;
        ctl.brush.mp = 1;
        return engine().addRings(g, xy, mode);
    }
    int polygons() const {
        int n = 0;
        for (int i = 0; i < g.getcount(); ++i) n += g.getItem(i)->obType() == 6;
        return n;
    }
};

// A closure keeps setup, stroke and checks together, so that one loop can run the cases on a
// shared layer. The name labels failures and the written layer.
struct StrokeCase {
    std::string name;
    std::function<void()> run;  // sets up, strokes and checks
};

// Each case leaves its layer; the sweep writes them all for the overlap checker.
class StrokeSweep : public StrokeTest {};

TEST_F(StrokeSweep, StrokesCutTheirNeighboursBackAndLeaveNoOverlaps) {
    const std::vector<StrokeCase> cases = {
        {"empty space", [this] {
             const Txyvalues ring = rect(10, 10, 60, 40);
             EXPECT_EQ(stroke({ring}, 1, 20, 20), 0);
             ASSERT_EQ(g.getcount(), 1);
             EXPECT_EQ(g.getItem(0)->xy, TpolyXyValues{ring});
         }},
        {"across two", [this] {
             polygon(rect(0, 0, 100, 100));
             polygon(rect(100, 0, 200, 100));
             // The stroke straddles the shared edge at x 100, so each neighbour loses 20 x 40 =
             // 800. The new polygon takes the next free index, 2.
             EXPECT_EQ(stroke({rect(80, 20, 120, 60)}, 1, 90, 30), 2);
             EXPECT_NEAR(polyArea(*g.getItem(0)), 10000 - 20 * 40, 1e-6);
             EXPECT_NEAR(polyArea(*g.getItem(1)), 10000 - 20 * 40, 1e-6);
             EXPECT_NEAR(polyArea(*g.getItem(2)), 40 * 40, 1e-6);
         }},
        {"cut in two", [this] {
             polygon(rect(0, 0, 300, 100), "field");
             g.getItem(0)->setcol(0, "wheat");
             // Running from y -20 to 120, the stroke passes right through the field and removes 50
             // x 100 = 5000. One remainder stays at index 0, the stroke gets 1 and the other
             // remainder is appended as 2, with the field's caption and columns copied.
             EXPECT_EQ(stroke({rect(100, -20, 150, 120)}, 1, 120, 50), 1);
             ASSERT_EQ(polygons(), 3);
             // The halves measure 10000 and 15000. Only their sum is checked, so either may keep
             // index 0.
             EXPECT_NEAR(polyArea(*g.getItem(0)) + polyArea(*g.getItem(2)), 30000 - 5000, 1e-6);
             EXPECT_EQ(g.getItem(2)->caption(), "field");
             EXPECT_EQ(g.getItem(2)->getcol(0), "wheat");
         }},
        {"covers a small one", [this] {
             polygon(rect(40, 40, 60, 60));
             polygon(rect(200, 0, 300, 100));
             // The covered polygon at index 0 is deleted, which moves the far one down to 0. The
             // returned index must already allow for that: 1, not 2.
             const int made = stroke({rect(0, 0, 100, 100)}, 1, 10, 10);
             ASSERT_EQ(g.getcount(), 2);
             EXPECT_EQ(made, 1);
             EXPECT_NEAR(polyArea(*g.getItem(made)), 10000, 1e-6);
         }},
        {"covers a neighbour along its own edge", [this] {
             polygon(rect(0, 0, 50, 50));  // on the stroke's outline, yet covered
             polygon(rect(100, 0, 200, 100));
             const int made = stroke({rect(0, 0, 100, 100)}, 1, 70, 70);
             ASSERT_EQ(g.getcount(), 2);
             EXPECT_EQ(made, 1);
             EXPECT_NEAR(polyArea(*g.getItem(0)), 10000, 1e-6);
             EXPECT_NEAR(polyArea(*g.getItem(made)), 10000, 1e-6);
         }},
        {"touches a neighbour at a corner", [this] {
             polygon(rect(0, 200, 100, 300));  // up and left of the stroke's corner
             // The two squares share only the point (100, 200). The neighbour must come out with
             // identical rings, without a cut or an added vertex.
             EXPECT_EQ(stroke({rect(100, 100, 200, 200)}, 1, 150, 150), 1);
             EXPECT_EQ(g.getItem(0)->xy, TpolyXyValues{rect(0, 200, 100, 300)});
             EXPECT_NEAR(polyArea(*g.getItem(1)), 10000, 1e-6);
         }},
        {"inside K", [this] {
             polygon(rect(0, 0, 300, 300));
             // A stroke wholly inside K leaves K's outer ring whole and becomes a second, opposite
             // ring, a hole of 50 x 50 that the new polygon fills.
             EXPECT_EQ(stroke({rect(100, 100, 150, 150)}, 1, 120, 120), 1);
             ASSERT_EQ(g.getItem(0)->xy.size(), 2u);
             EXPECT_LT(ringArea(g.getItem(0)->xy[1]), 0);
             EXPECT_NEAR(polyArea(*g.getItem(0)), 90000 - 2500, 1e-6);
         }},
        {"local limit from outside", [this] {
             ctl.brush.limitToLocal = true;
             polygon(rect(0, 0, 100, 100));
             // The press at (150, 50) lies outside the polygon, so the limit keeps only the part
             // of the stroke outside it: x 100..160 by y 20..80.
             const int made = stroke({rect(60, 20, 160, 80)}, 1, 150, 50);
             ASSERT_EQ(made, 1);
             EXPECT_NEAR(polyArea(*g.getItem(0)), 10000, 1e-6);
             // The free part, 60 x 60, to within the private view's pixels.
             EXPECT_NEAR(polyArea(*g.getItem(made)), 3600, 3600 * 0.03);
             // Snapped: the outline along the neighbour lies on its edge, at vertices both hold.
             const Txyvalues& neighbour = g.getItem(0)->xy[0];
             int shared = 0;
             for (const xyrec& p : g.getItem(made)->xy[0]) {
                 // Vertices beyond x 101 belong to the free outline. Those nearer must sit exactly
                 // on x 100 and also occur in the neighbour's ring, or slivers could open between
                 // the two.
                 if (p.x > 101) continue;
                 EXPECT_EQ(p.x, 100);
                 EXPECT_NE(std::find(neighbour.begin(), neighbour.end(), p), neighbour.end());
                 ++shared;
             }
             EXPECT_GE(shared, 2);
         }},
        {"brushed into a hole", [this] {
             ctl.brush.limitToLocal = true;
             Txyvalues hole = rect(100, 100, 200, 200);
             std::reverse(hole.begin(), hole.end());
             g.add(6, TpolyXyValues{rect(0, 0, 300, 300), hole});
             // The stroke overruns the hole by 10 on each side, but the press is in the hole, so
             // the result is trimmed to the hole's own ring, turned to run clockwise.
             const int made = stroke({rect(90, 90, 210, 210)}, 1, 150, 150);
             ASSERT_EQ(made, 1);
             Txyvalues reversed = g.getItem(0)->xy[1];
             std::reverse(reversed.begin(), reversed.end());
             EXPECT_EQ(g.getItem(made)->xy, TpolyXyValues{reversed});
             EXPECT_NEAR(polyArea(*g.getItem(made)), 10000, 1e-6);
         }},
        {"local limit inside K", [this] {
             ctl.brush.limitToLocal = true;
             polygon(rect(0, 0, 100, 100));
             polygon(rect(100, 0, 200, 100));
             // Pressed inside the left polygon, the stroke is trimmed to x 60..100, giving 40 x 60
             // = 2400 taken from that polygon alone.
             const int made = stroke({rect(60, 20, 160, 80)}, 1, 70, 50);
             ASSERT_EQ(made, 2);
             EXPECT_EQ(g.getItem(made)->styleNumber, -2);
             EXPECT_NEAR(polyArea(*g.getItem(made)), 40 * 60, 1e-6);
             EXPECT_NEAR(polyArea(*g.getItem(0)), 10000 - 2400, 1e-6);
             EXPECT_NEAR(polyArea(*g.getItem(1)), 10000, 1e-6);  // the other neighbour keeps its area
         }},
        {"trim to two parts", [this] {
             ctl.brush.limitToLocal = true;
             // A U: two arms 0..100 and 200..300 joined below y 100.
             g.add(6, TpolyXyValues{{{0, 0}, {0, 300}, {100, 300}, {100, 100}, {200, 100}, {200, 300},
                                       {300, 300}, {300, 0}, {0, 0}}});
             // The stroke spans both arms and the gap between them. Trimming to the U leaves x
             // 50..100 and 200..250: the first part is returned as index 1, the further one is
             // listed in newIds.
             const int made = stroke({rect(50, 200, 250, 250)}, 1, 60, 220);
             ASSERT_EQ(made, 1);
             ASSERT_EQ(engine().newIds, TiList{2});
             EXPECT_NEAR(polyArea(*g.getItem(1)), 50 * 50, 1e-6);
             EXPECT_NEAR(polyArea(*g.getItem(2)), 50 * 50, 1e-6);
         }},
        {"erase with the local limit", [this] {
             ctl.brush.limitToLocal = true;
             polygon(rect(0, 0, 100, 100));
             polygon(rect(100, 0, 200, 100));
             EXPECT_EQ(stroke({rect(60, 20, 160, 80)}, 3, 70, 50), 1);
             ASSERT_EQ(g.getcount(), 2);
             EXPECT_NEAR(polyArea(*g.getItem(0)), 10000 - 40 * 60, 1e-6);
             EXPECT_NEAR(polyArea(*g.getItem(1)), 10000, 1e-6);  // erased only from K
         }},
        {"erase inside K", [this] {
             polygon(rect(0, 0, 300, 300));
             EXPECT_EQ(stroke({rect(100, 100, 150, 150)}, 3, 120, 120), 1);
             ASSERT_EQ(g.getcount(), 1);
             EXPECT_EQ(g.getItem(0)->xy.size(), 2u);
             EXPECT_NEAR(polyArea(*g.getItem(0)), 90000 - 2500, 1e-6);
         }},
        {"erase inside K round a filled hole", [this] {
             Txyvalues hole = rect(120, 120, 130, 130);
             std::reverse(hole.begin(), hole.end());
             g.add(6, TpolyXyValues{rect(0, 0, 300, 300), hole});
             polygon(rect(120, 120, 130, 130), "island");
             // The old 10 x 10 hole lies within the eraser's square, so it merges into the new
             // hole. The loss is 2500 in all, not 2500 plus 100.
             EXPECT_EQ(stroke({rect(100, 100, 150, 150)}, 3, 110, 110), 1);
             // The island under the eraser goes with it; K keeps the stroke as its one hole.
             ASSERT_EQ(g.getcount(), 1);
             EXPECT_EQ(g.getItem(0)->xy.size(), 2u);
             EXPECT_NEAR(polyArea(*g.getItem(0)), 90000 - 2500, 1e-6);
         }},
        {"erase inside K keeps its unpainted islands", [this] {
             polygon(rect(0, 0, 300, 300), "K");
             Txyvalues gap = rect(120, 120, 130, 130);
             std::reverse(gap.begin(), gap.end());
             // The reversed ring is a patch the eraser did not paint. It is cut off from the rest
             // of K, so it becomes a polygon of its own, 10 x 10, and inherits K's caption.
             EXPECT_EQ(stroke({rect(100, 100, 150, 150), gap}, 3, 110, 110), 1);
             ASSERT_EQ(g.getcount(), 2);
             EXPECT_NEAR(polyArea(*g.getItem(1)), 100, 1e-6);
             EXPECT_EQ(g.getItem(1)->caption(), "K");
         }},
        {"across K's edge, K keeps its hole", [this] {
             Txyvalues hole = rect(200, 200, 250, 250);
             std::reverse(hole.begin(), hole.end());
             g.add(6, TpolyXyValues{rect(0, 0, 300, 300), hole});
             // Only x 0..60 of the stroke lies over K, so the bite is 60 x 50 = 3000. The hole,
             // clear of the stroke, must survive as the second ring.
             EXPECT_EQ(stroke({rect(-20, 50, 60, 100)}, 1, -10, 60), 1);
             ASSERT_EQ(g.getItem(0)->xy.size(), 2u);
             EXPECT_NEAR(polyArea(*g.getItem(0)), 90000 - 2500 - 60 * 50, 1e-6);
         }},
        {"modify inside K fills its hole", [this] {
             Txyvalues hole = rect(100, 100, 120, 120);
             std::reverse(hole.begin(), hole.end());
             g.add(6, TpolyXyValues{rect(0, 0, 300, 300), hole});
             // Pressed on K's own ground, modify adds the stroke to K. It covers the hole with a
             // margin of 10, so the hole's ring disappears.
             EXPECT_EQ(stroke({rect(90, 90, 130, 130)}, 4, 95, 95), 0);
             ASSERT_EQ(g.getcount(), 1);
             EXPECT_EQ(g.getItem(0)->xy.size(), 1u);
             EXPECT_NEAR(polyArea(*g.getItem(0)), 90000, 1e-6);
         }},
        {"modify from outside cuts back", [this] {
             polygon(rect(0, 0, 100, 100));
             // The press is outside the polygon, so modify has nothing to extend: it takes 20 x 40
             // off the polygon and adds no object.
             EXPECT_EQ(stroke({rect(80, 20, 140, 60)}, 4, 130, 30), 1);
             ASSERT_EQ(g.getcount(), 1);
             EXPECT_NEAR(polyArea(*g.getItem(0)), 10000 - 20 * 40, 1e-6);
         }},
        {"erase across", [this] {
             polygon(rect(0, 0, 100, 100));
             polygon(rect(100, 0, 200, 100));
             EXPECT_EQ(stroke({rect(80, 20, 120, 60)}, 3, 90, 30), 2);
             ASSERT_EQ(g.getcount(), 2);
             EXPECT_NEAR(polyArea(*g.getItem(0)) + polyArea(*g.getItem(1)), 20000 - 1600, 1e-6);
         }},
        {"modify from K", [this] {
             polygon(rect(0, 0, 100, 100));
             polygon(rect(100, 0, 200, 100));
             // K gains the stroke's part beyond x 100, 40 x 40 = 1600, and the neighbour loses the
             // same, so the total stays 20000.
             EXPECT_EQ(stroke({rect(80, 20, 140, 60)}, 4, 90, 30), 2);  // K and its neighbour
             ASSERT_EQ(g.getcount(), 2);
             EXPECT_NEAR(polyArea(*g.getItem(0)), 10000 + 40 * 40, 1e-6);
             EXPECT_NEAR(polyArea(*g.getItem(1)), 10000 - 40 * 40, 1e-6);
         }},
    };
    std::ostringstream out;
    for (const StrokeCase& c : cases) {
        SCOPED_TRACE(c.name);
        g.clear();
        // Several cases switch the limit on and none switches it off, so it is reset here to keep
        // the cases independent of their order.
        ctl.brush.limitToLocal = false;
        // A failed ASSERT inside the closure leaves only the closure, so the layer is still
        // written and the layer count passed to the checker holds.
        c.run();
        std::string name = c.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        writeLayer(out, name, g);
    }
    expectNoOverlaps(out.str(), static_cast<int>(cases.size()), root);
}

TEST_F(StrokeTest, CoveringTheWholeLocalPolygonIsRefusedWithABeep) {
    // Must exist before the stroke so that it catches the report the refusal makes.
    TreportRecorder recorder;
    ctl.brush.limitToLocal = true;
    polygon(rect(40, 40, 60, 60));
    // Trimmed to the polygon under the press, the stroke would take all of it and leave nothing.
    // The engine returns -1 and the layer stays as it was.
    EXPECT_EQ(stroke({rect(0, 0, 100, 100)}, 1, 50, 50), -1);
    ASSERT_EQ(g.getcount(), 1);
    EXPECT_EQ(g.getItem(0)->xy, TpolyXyValues{rect(40, 40, 60, 60)});
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].kind, TreportKind::sound);
}

TEST_F(StrokeTest, EraseOverPointsGivesNoughtAndOverNothingMinusOne) {
    g.addPoint(20, 20);
    g.addPoint(500, 500);
    // The point at (20, 20) is erased, but points do not add to the result, hence 0. The same
    // stroke again finds nothing beneath it and gives -1.
    EXPECT_EQ(stroke({rect(0, 0, 100, 100)}, 3, 10, 10), 0);
    ASSERT_EQ(g.getcount(), 1);
    EXPECT_EQ(g.getItem(0)->xy[0][0], (xyrec{500, 500}));
    EXPECT_EQ(stroke({rect(0, 0, 100, 100)}, 3, 10, 10), -1);
    EXPECT_EQ(g.getcount(), 1);
}

TEST_F(StrokeTest, DiscardingIslandsDropsTheStrokesHoles) {
    Txyvalues hole = rect(40, 40, 60, 60);
    std::reverse(hole.begin(), hole.end());
    ctl.brush.discardNewIslands = true;
    EXPECT_EQ(stroke({rect(0, 0, 100, 100), hole}, 1, 10, 10), 0);
    EXPECT_EQ(g.getItem(0)->xy.size(), 1u);
}

TEST_F(StrokeTest, AMaskInEmptySpaceBecomesOnePolygonAsTraced) {
    plat::Bitmap mask(800, 600);
    mask.setPixelFormat(plat::PixelFormat::pf1bit);
    mask.setColourTable({0x000000, 0xFFFFFF});
    mask.fill(0x000000);
    for (int y = 100; y < 140; ++y)
        for (int x = 200; x < 260; ++x) mask.setPixel(x, y, 0xFFFFFF);
    ctl.brush.downx = 210;
    // Mask rows count down from the top and world y counts up: rows 100..139 of 600 cover world y
    // 500 down to 460, so (210, 480) falls inside the block.
    ctl.brush.downy = 480;
    EXPECT_EQ(engine().add(g, *view, mask, 1), 0);
    ASSERT_EQ(g.getcount(), 1);
    // The pixel-edge outline of the block (x 200..260, world y 460..500), its corners smoothed.
    EXPECT_NEAR(polyArea(*g.getItem(0)), 60 * 40, 60 * 40 * 0.03);
    // Smoothing cuts the corners inwards, so the area must be slightly under 2400, while the
    // straight sides still reach the exact extremes checked below.
    EXPECT_LT(polyArea(*g.getItem(0)), 60 * 40);
    EXPECT_DOUBLE_EQ(g.getItem(0)->x1, 200);
    EXPECT_DOUBLE_EQ(g.getItem(0)->y2, 500);
}

}  // namespace

namespace {

// A file that cannot be opened reads as an empty string, so a missing log shows up as failed
// searches.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// "debug2.txt" beside the program or in the configuration folder: the diagnostic texts go to
// the program log, never to a box (a report would fail the test).
TEST_F(StrokeTest, TheDebugFileSendsDiagnosticTextsToTheLog) {
    EXPECT_FALSE(engine().debug2);
    for (const std::string& dir : {os->basedir(), os->configdir()}) {
        SCOPED_TRACE(dir);
        writeFileBytes(dir + "debug2.txt", "");
        // Built after the file is written, since the fixture's own engine, made before it, has the
        // flag off.
        TRgnJoin traced(ctl.brush);
        EXPECT_TRUE(traced.debug2);
        // Removed so that the second pass cannot succeed on lines the first one logged.
        std::filesystem::remove(os->configdir() + "log.txt");
        polygon(rect(0, 0, 100, 100));
        traced.addRings(g, {rect(80, 20, 120, 60)}, 1);
        const std::string text = fileText(os->configdir() + "log.txt");
        // The second text describes the stroke itself: one ring, five points with the closing one,
        // area 40 x 40.
        for (const char* line : {"aaa", "count: 1 length:5  area: 1600.00", "h -1", "y 0 1", "hhhhh 1"})
            EXPECT_NE(text.find(line), std::string::npos) << line;
        // Each folder must be shown to work alone, so its file goes before the next is tried.
        std::filesystem::remove(dir + "debug2.txt");
        g.clear();
    }
}

}  // namespace
