// The brush tools' strokes through real presses, moves, keys and releases: dabs, the Shift
// band, the modify brush's vertex drag with its fall-off, and eraser clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <sstream>
#include <vector>

#include "editing/e_rgnJoin.h"
#include "editing/tests/editing_fixture.h"
#include "editing/tests/stroke_checks.h"

namespace {

// Drives the brush tools with synthetic mouse and key events and checks the resulting polygons or
// the bits of the stroke's mask. The fixture owns the joiner and lends it to the controller as a
// raw pointer, attached in SetUp and withdrawn in TearDown, so every test here can finish a stroke
// into the layer. A pixel is one world unit, and world y runs upwards while pixel rows run down,
// which is why row 100 of the 600 rows lies near y = 500.
class BrushToolTest : public EditingTest {
protected:
    void SetUp() override {
        EditingTest::SetUp();
        join = std::make_unique<TRgnJoin>(ctl.brush);
        ctl.j = join.get();
    }
    void TearDown() override {
        // The pointer is cleared before the joiner is destroyed, so the controller at no moment
        // refers to a dead object. Both steps come before the base fixture takes down its own
        // state.
        ctl.j = nullptr;
        join.reset();
        EditingTest::TearDown();
    }
    void move(int x, int y, plat::ShiftState shift = plat::ssLeft) {
        at(x, y);
        ctl.MouseMove(nullptr, shift, x, y);
    }
    // A move with no button held, so the tool looks for hits instead of painting. The world
    // position is written after at() and before MouseMove, so the handler sees exactly these
    // coordinates whatever the pixel rounds to.
    void hoverWorld(double wx, double wy) {
        const TPoint p = pixel(wx, wy);
        at(p.x, p.y);
        view->worldx = wx;
        view->worldy = wy;
        ctl.MouseMove(nullptr, 0, p.x, p.y);
    }
    std::unique_ptr<TRgnJoin> join;
};

TEST_F(BrushToolTest, AClickAddsOneDab) {
    ctl.setTool(TrgnUI::toolAdd);
    ctl.size = 10;
    press(100, 100);
    EXPECT_TRUE(release(100, 100));
    ASSERT_EQ(g.getcount(), 1);
    const Tgob& o = *g.getItem(0);
    EXPECT_EQ(ctl.newIndex, 0);
    EXPECT_EQ(o.dataid, 1u);
    // The size is the radius: 10 pixels give a disc of about 314 square units. The traced outline
    // of a pixel disc is only roughly round, so 20 percent either way is accepted.
    EXPECT_NEAR(std::fabs(polygonArea(o.xy)), std::numbers::pi * 100, std::numbers::pi * 100 * 0.2);
    // The middle of pixel 100 is 100.5 across, and 600 - 100.5 = 499.5 up.
    EXPECT_NEAR((o.x1 + o.x2) / 2, 100.5, 1.5);
    EXPECT_NEAR((o.y1 + o.y2) / 2, 499.5, 1.5);
    EXPECT_EQ(backups, 1);
}

// The point brush (4 pixels or less): a click paints its one dab; after a drag the release does
// not paint a line back to the press point.
TEST_F(BrushToolTest, ThePointBrushPaintsOneDabAndNoLineBack) {
    // The drag goes down 40 pixels and then right 40, two sides of a square. A line from the
    // release back to the press would be its diagonal through (120, 120), which is 20 pixels from
    // both sides and so cannot be set by the drag itself. The bit at (100, 120) lies between two
    // mouse events and shows that the moves are joined up.
    ctl.setTool(TrgnUI::toolAdd);
    ctl.size = 3;
    press(100, 100);
    EXPECT_TRUE(ctl.brush.pointCursor);
    EXPECT_TRUE(ctl.mono.at(100, 100));
    move(100, 140);
    move(140, 140);
    EXPECT_TRUE(ctl.mono.at(100, 120));
    at(140, 140);
    ctl.MouseUp(nullptr, plat::MouseButton::Left, 0, 140, 140);
    EXPECT_FALSE(ctl.mono.at(120, 120));  // on the way back to the press point
}

TEST_F(BrushToolTest, AShiftDragThenShiftReleasedPaintsAStraightBand) {
    ctl.setTool(TrgnUI::toolAdd);
    ctl.size = 10;
    press(100, 100);
    move(100, 100, plat::ssLeft | plat::ssShift);  // Shift held: the band starts here
    move(300, 100, plat::ssLeft | plat::ssShift);
    // A preview only: the stroke's own mask has the first dab alone.
    EXPECT_TRUE(ctl.mono2.at(200, 100));
    // The two masks part here: the band under Shift is drawn in mono2 and can still change with
    // the next move, while mono holds what is already painted. Letting go of Shift is what carries
    // the band over into mono, before the mouse button is released.
    EXPECT_FALSE(ctl.mono.at(200, 100));
    int shiftKey = 16;
    EXPECT_FALSE(ctl.KeyUp(shiftKey, plat::ssLeft));
    EXPECT_TRUE(ctl.mono.at(200, 100));
    EXPECT_TRUE(release(300, 100));
    ASSERT_EQ(g.getcount(), 1);
    const Tgob& o = *g.getItem(0);
    // The ends reach one radius beyond the band: 100 - 10 = 90 on the left, and 300 + 10 plus the
    // width of the last pixel = 311 on the right. The height is 10 + 1 + 10 = 21. The area is a
    // 200 by 20 strip with two half discs, about 4314.
    EXPECT_NEAR(o.x1, 90, 2);
    EXPECT_NEAR(o.x2, 311, 2);
    EXPECT_NEAR(o.y2 - o.y1, 21, 2);
    EXPECT_NEAR(std::fabs(polygonArea(o.xy)), 200 * 20 + std::numbers::pi * 100, 4314 * 0.12);  // corners smoothed
}

TEST_F(BrushToolTest, ModifyOnASharedVertexMovesBothCopiesWithACosineFallOff) {
    // Two squares sharing the edge x = 200, each with vertices at 175 and 150 along it.
    g.add(6, TpolyXyValues{{{100, 100}, {100, 200}, {200, 200}, {200, 175}, {200, 150}, {200, 100}, {100, 100}}});
    g.add(6, TpolyXyValues{{{200, 100}, {200, 150}, {200, 175}, {200, 200}, {300, 200}, {300, 100}, {200, 100}}});
    ctl.setTool(TrgnUI::toolModify);
    ctl.size = 50;  // the radius: 50 pixels, 50 world units
    // The weights fit half a cosine wave over the radius, (1 + cos(pi d / 50)) / 2: full at the
    // vertex, one half at 25 and nothing at 50.
    EXPECT_DOUBLE_EQ(ctl.vertexWeight(0), 1);
    EXPECT_DOUBLE_EQ(ctl.vertexWeight(25), 0.5);
    EXPECT_DOUBLE_EQ(ctl.vertexWeight(50), 0);
    EXPECT_DOUBLE_EQ(ctl.vertexWeight(70), 0);  // stays 0 beyond the radius
    hoverWorld(200, 200);
    // The press takes hold of the vertex that the hover found, so without a hit the rest of the
    // test would have nothing to drag.
    ASSERT_GT(g.hits().getcount(), 0);
    pressAt(200, 200);
    EXPECT_EQ(ctl.dragType, 1);
    const TPoint to = pixel(220, 200);
    // The first move brings the cursor to the pixel; the second repeats it with the world position
    // set by hand, because the vertices are compared exactly below.
    move(to.x, to.y);
    view->worldx = 220;
    view->worldy = 200;
    ctl.MouseMove(nullptr, plat::ssLeft, to.x, to.y);
    release(to.x, to.y);
    const Txyvalues& a = g.getItem(0)->xy[0];
    const Txyvalues& b = g.getItem(1)->xy[0];
    // The drag is 20 to the right. The vertex at y = 175 is 25 away and moves by half, to 210; the
    // one at y = 150 is 50 away and stays. The rings run along the shared edge in opposite
    // directions, so index 2, 3, 4 in the first matches 3, 2, 1 in the second. If one copy moved
    // differently, the squares would overlap or gape.
    EXPECT_EQ(a[2], (xyrec{220, 200}));
    EXPECT_EQ(b[3], (xyrec{220, 200}));
    EXPECT_EQ(a[3], (xyrec{210, 175}));
    EXPECT_EQ(b[2], (xyrec{210, 175}));
    EXPECT_EQ(a[4], (xyrec{200, 150}));
    EXPECT_EQ(b[1], (xyrec{200, 150}));
    // The bounds must follow the moved vertex; before the drag x2 was 200.
    EXPECT_DOUBLE_EQ(g.getItem(0)->x2, 220);
    std::ostringstream out;
    writeLayer(out, "shared_vertex", g);
    expectNoOverlaps(out.str(), 1, root);
}

TEST_F(BrushToolTest, ModifyOnAVertexOfThreeRingsMovesEveryCopy) {
    g.add(6, TpolyXyValues{square(100, 100, 100)});
    g.add(6, TpolyXyValues{square(200, 100, 100)});
    // This ring carries (200, 200) as a vertex in the middle of its straight lower edge, where the
    // two squares below meet. It needs that vertex of its own to stay joined to them when the
    // point is dragged.
    g.add(6, TpolyXyValues{{{100, 200}, {100, 300}, {300, 300}, {300, 200}, {200, 200}, {100, 200}}});
    ctl.setTool(TrgnUI::toolModify);
    // The nearest other vertices are 100 units from the dragged one, twice the radius, so they get
    // no weight.
    ctl.size = 50;
    hoverWorld(200, 200);
    pressAt(200, 200);
    const TPoint to = pixel(200, 220);
    at(to.x, to.y);
    view->worldx = 200;
    view->worldy = 220;
    ctl.MouseMove(nullptr, plat::ssLeft, to.x, to.y);
    release(to.x, to.y);
    EXPECT_EQ(g.getItem(0)->xy[0][2], (xyrec{200, 220}));
    EXPECT_EQ(g.getItem(1)->xy[0][1], (xyrec{200, 220}));
    EXPECT_EQ(g.getItem(2)->xy[0][4], (xyrec{200, 220}));
    // Vertices the rings do not share stay.
    EXPECT_EQ(g.getItem(0)->xy[0][1], (xyrec{100, 200}));
    EXPECT_EQ(g.getItem(1)->xy[0][2], (xyrec{300, 200}));
}

// Strokes of every mode, sizes and option over a grid of squares, each layer after its stroke
// checked for overlaps, and the rings closed.
TEST_F(BrushToolTest, RandomStrokesOverAGridLeaveNoOverlaps) {
    // Twelve squares with shared edges, covering 100..340 by 200..380. Their contact from the
    // start means that a stroke which fails to cut a neighbour back shows up as an overlap.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) g.add(6, TpolyXyValues{square(100 + c * 60, 200 + r * 60, 60)});
    std::uint32_t seed = 20261217;
    // A small generator with a fixed seed, so each run repeats the same strokes on every platform.
    // Unsigned arithmetic wraps by definition, and the lowest 8 bits are dropped because in such a
    // generator they repeat after short periods. The result is 0..n-1, so n must be positive.
    const auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % std::uint32_t(n));
    };
    static constexpr int tools[] = {TrgnUI::toolAdd, TrgnUI::toolErase, TrgnUI::toolModify};
    std::ostringstream out;
    constexpr int kStrokes = 24;
    // The layer is carried from stroke to stroke, so later strokes meet the odd shapes the earlier
    // ones left.
    for (int k = 0; k < kStrokes; ++k) {
        ctl.setTool(tools[next(3)]);
        ctl.brush.limitToLocal = next(3) == 0;
        ctl.size = 5 + next(20);
        int x = 80 + next(280), y = 160 + next(240);
        g.hits().clear();
        press(x, y);
        for (int m = 0, moves = 1 + next(4); m < moves; ++m) {
            // A step of -60..59 in each direction, held inside the 800 by 600 view.
            x = std::clamp(x + next(120) - 60, 0, 799);
            y = std::clamp(y + next(120) - 60, 0, 599);
            move(x, y);
        }
        release(x, y);
        for (int i = 0; i < g.getcount(); ++i)
            for (const Txyvalues& ring : g.getItem(i)->xy) EXPECT_EQ(ring.front(), ring.back()) << "stroke " << k;
        // Each state is written as a layer of its own, so the single check at the end covers all
        // 24 states and not just the last.
        writeLayer(out, "stroke_" + std::to_string(k), g);
    }
    expectNoOverlaps(out.str(), kStrokes, root);
}

TEST_F(BrushToolTest, AnEraserClickDeletesAPointOrAPolygonsVertex) {
    ctl.setTool(TrgnUI::toolErase);
    g.addPoint(50, 550);
    g.add(6, TpolyXyValues{{{100, 100}, {100, 200}, {150, 250}, {200, 200}, {200, 100}, {100, 100}}});
    hoverWorld(50, 550);
    // The point is object 0 and the polygon object 1, so after the click the polygon has moved
    // down to index 0.
    pressAt(50, 550);
    release(pixel(50, 550).x, pixel(50, 550).y);
    ASSERT_EQ(g.getcount(), 1);
    EXPECT_EQ(g.getItem(0)->obType(), 6);
    hoverWorld(150, 250);
    pressAt(150, 250);
    release(pixel(150, 250).x, pixel(150, 250).y);
    ASSERT_EQ(g.getcount(), 1);
    const Txyvalues& ring = g.getItem(0)->xy[0];
    // Five corners and the closing copy made 6 entries; without the apex there are 5. The top of
    // the bounds falls from 250 to 200 with it.
    EXPECT_EQ(ring.size(), 5u);
    EXPECT_EQ(std::count(ring.begin(), ring.end(), xyrec{150, 250}), 0);
    EXPECT_DOUBLE_EQ(g.getItem(0)->y2, 200);
}

TEST_F(BrushToolTest, AnEraseDragOverAPolygonCutsItBack) {
    ctl.setTool(TrgnUI::toolErase);
    ctl.size = 10;
    g.add(6, TpolyXyValues{square(100, 400, 100)});  // pixels 100..200, rows 100..200
    // The path runs down column 150 from above the square to below it. With a radius of 10 it
    // removes a band about 20 wide, leaving a piece on each side; the second piece is the new
    // object, index 1.
    press(150, 50);
    move(150, 250);
    release(150, 250);
    EXPECT_EQ(ctl.newIndex, 1);
    ASSERT_EQ(g.getcount(), 2);  // the square cut in two
    std::ostringstream out;
    writeLayer(out, "erase_band", g);
    expectNoOverlaps(out.str(), 1, root);
}

// A drag's segments painted into the view's mask, against every dab of their whole pixel walks:
// inside, across, from far off, passing just outside an edge, and of zero length.
TEST_F(BrushToolTest, ASegmentFromFarOffPaintsTheDabsOfItsWholeWalk) {
    // Paints a path with a controller of its own. There is no release, so the stroke stays in
    // progress and its mask can be compared as the moves left it.
    const auto stroke = [this](TrgnUI& ui, const std::vector<TPoint>& path) {
        ui.g = &g;
        ui.setView(view.get());
        ui.setTool(TrgnUI::toolAdd);
        ui.size = 10;
        at(path[0].x, path[0].y);
        ui.MouseDown(nullptr, plat::MouseButton::Left, 0, path[0].x, path[0].y);
        for (std::size_t i = 1; i < path.size(); ++i) {
            at(path[i].x, path[i].y);
            ui.MouseMove(nullptr, plat::ssLeft, path[i].x, path[i].y);
        }
    };
    // The dab is measured from a single click in the middle of the view and kept as offsets from
    // its centre. The window of 30 pixels each way is well beyond the radius of 10, so no part of
    // the dab is lost.
    TrgnUI one;
    stroke(one, {{400, 300}});
    std::vector<TPoint> dab;
    for (int y = 270; y <= 330; ++y)
        for (int x = 370; x <= 430; ++x)
            if (one.mono.at(x, y)) dab.push_back({x - 400, y - 300});
    ASSERT_FALSE(dab.empty());
    TmonoMask want;
    // The slow reference: one dab at every pixel step along the longer axis. From (100, 100) to
    // (700, 500) there are 600 steps, the first landing on (101, 101). A path of zero length has
    // no steps, and t = 0 then avoids dividing by zero and gives one dab. Differences are taken as
    // doubles so that far points cannot overflow.
    const auto walk = [&want, &dab](TPoint a, TPoint b) {
        const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
        const auto steps = static_cast<std::int64_t>(std::round(std::max(std::fabs(dx), std::fabs(dy))));
        for (std::int64_t i = 0; i <= steps; ++i) {
            const double t = steps ? double(i) / double(steps) : 0;
            const int x = static_cast<int>(std::round(a.x + dx * t)), y = static_cast<int>(std::round(a.y + dy * t));
            for (const TPoint& d : dab) {
                const int px = x + d.x, py = y + d.y;
                if (px >= 0 && px < want.width && py >= 0 && py < want.height)
                    want.bits[std::size_t(py) * std::size_t(want.rowBytes) + std::size_t(px >> 3)] |=
                        std::uint8_t(0x80 >> (px & 7));
            }
        }
    };
    // The rows just outside are chosen against the radius of 10: a stroke along row -4 still
    // colours the top rows, one along row -50 leaves only the first dab.
    const std::vector<std::vector<TPoint>> paths = {
        {{100, 100}, {700, 500}},
        {{400, 300}, {-5000, 300}, {5000, 310}},
        {{400, 300}, {-4000, -3000}, {400, 300}},
        {{400, 300}, {-5000, -4}, {5000, -4}},
        {{400, 300}, {-5000, -50}, {5000, -50}},
        {{400, 300}, {795, -6000}, {795, 6000}},
        {{1, 200}, {-3, 200}, {-3, 200}},
        {{400, 300}, {6000, 650}, {-6000, 590}},
    };
    for (const std::vector<TPoint>& path : paths) {
        TrgnUI ui;
        stroke(ui, path);
        want.reset(800, 600);
        // The press paints a dab before any move, so the reference starts with one too.
        walk(path[0], path[0]);
        for (std::size_t i = 1; i < path.size(); ++i) walk(path[i - 1], path[i]);
        EXPECT_EQ(ui.mono.bits, want.bits) << "to " << path[1].x << "," << path[1].y;
    }
    // A walk of a billion pixels paints its band across the view at once.
    TrgnUI far;
    // The second segment is over 1,073,000,000 pixels long, so a dab at every step would take far
    // too long; only the part near the view can be walked. Row 320 is 20 pixels off the band and
    // must stay empty.
    stroke(far, {{400, 300}, {-1000000, 300}, {std::numeric_limits<int>::max() / 2, 300}});
    EXPECT_TRUE(far.mono.at(0, 300) && far.mono.at(799, 300));
    EXPECT_FALSE(far.mono.at(400, 320));
}

}  // namespace
