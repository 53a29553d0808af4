/*
 * Exercises the arithmetic behind the map view: which redraws are allowed, how a bitmap wider than
 * the window by a margin lands on the screen during a pan, and how gestures end in a new centre or
 * scale. A size must be accepted by resize before anything is drawable. Zooming runs in two steps
 * through zoomscale, which zoomBox writes and endZoom reads. endPan, endZoom and arrowMove change
 * the Tview passed in, here one centred on (5000, 5000) at 1:10000.
 */
#include "app/m_mapViewState.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/tests/view_state_fixture.h"
#include "foundation/i_base_units.h"

namespace {

using MapViewStateTest = ViewStateTest;

TEST_F(MapViewStateTest, ClientUnder100PixelsNeitherResizesNorDraws) {
    struct Case {
        int width, height;
        bool taken = false;
    } cases[] = {{99, 500}, {500, 99}, {99, 99}, {100, 100, true}, {640, 480, true}};
    for (const Case& c : cases) {
        TmapViewState s;
        s.margin = 120;
        EXPECT_EQ(s.resize(c.width, c.height), c.taken) << c.width << " x " << c.height;
        EXPECT_EQ(s.drawable(), c.taken);
        EXPECT_EQ(s.allows(TredrawLevel::full, true), c.taken);
        // The base bitmap has a margin on both sides: 100 + 2 * 120 = 340. A refused first size
        // leaves the client width at 0, so 240 remains.
        EXPECT_EQ(s.baseWidth(), c.taken ? c.width + 240 : 240);
    }
    TmapViewState s;
    s.resize(640, 480);
    s.resize(99, 480);  // refused: the last size stays, but nothing draws
    EXPECT_EQ(s.clientWidth, 640);
    EXPECT_FALSE(s.drawable());
    EXPECT_FALSE(s.allows(TredrawLevel::full, true));
}

TEST_F(MapViewStateTest, SuppressedRedrawsAndMissingViewAllowOnlyTheLightOnes) {
    TmapViewState s;
    s.resize(400, 300);
    s.supressRedraw = true;
    EXPECT_FALSE(s.allows(TredrawLevel::full, true));
    EXPECT_FALSE(s.allows(TredrawLevel::liveLayer, true));
    EXPECT_TRUE(s.allows(TredrawLevel::partial, true));
    EXPECT_TRUE(s.allows(TredrawLevel::repaint, true));
    EXPECT_TRUE(s.allows(TredrawLevel::cursorPaint, true));
    s.supressRedraw = false;
    // Without a view no level is allowed, not even the light ones that get past supressRedraw.
    for (TredrawLevel level : {TredrawLevel::full, TredrawLevel::liveLayer, TredrawLevel::partial,
                               TredrawLevel::repaint, TredrawLevel::cursorPaint})
        EXPECT_FALSE(s.allows(level, false));
}

TEST_F(MapViewStateTest, PanOffsetBeyondTheMarginLeavesBareStrips) {
    // The bitmap reaches 120 pixels beyond the window on each side, so a drag of 130 leaves 10
    // pixels bare at the left, and -140 vertically leaves 20 at the bottom, from 280 to 300.
    // Dragged both ways, the two strips overlap in the corner.
    struct Case {
        int dragx, dragy;
        std::vector<plat::Rect> strips;
    } cases[] = {
        {0, 0, {}},
        {120, 120, {}},
        {-120, -120, {}},
        {130, 0, {{0, 0, 10, 300}}},
        {-130, 0, {{390, 0, 400, 300}}},
        {0, 125, {{0, 0, 400, 5}}},
        {0, -121, {{0, 299, 400, 300}}},
        {130, -140, {{0, 0, 10, 300}, {0, 280, 400, 300}}},
    };
    for (const Case& c : cases) {
        TmapViewState s;
        s.margin = 120;
        s.resize(400, 300);
        s.drag(c.dragx, c.dragy);
        EXPECT_EQ(s.bareStrips(), c.strips) << c.dragx << ", " << c.dragy;
        EXPECT_EQ(s.liveOrigin(), (plat::Point{c.dragx - 120, c.dragy - 120}));
    }
}

TEST_F(MapViewStateTest, BaseRectanglesMapOntoTheScreenThroughMarginAndOffset) {
    TmapViewState s;
    s.margin = 120;
    s.resize(400, 300);
    EXPECT_EQ(s.visibleInBase(), (plat::Rect{120, 120, 520, 420}));
    EXPECT_EQ(s.onScreen({130, 140, 150, 160}), (plat::Rect{10, 20, 30, 40}));
    s.drag(5, -6);
    EXPECT_EQ(s.onScreen({130, 140, 150, 160}), (plat::Rect{15, 14, 35, 34}));
    double x1 = 10, y1 = 20, x2 = 30, y2 = 40;
    // The box grows in place by three times the first argument on each side: 3 * 2.5 = 7.5, so 10
    // becomes 2.5 and 30 becomes 37.5.
    TmapViewState::growPartialBox(2.5, x1, y1, x2, y2);
    EXPECT_DOUBLE_EQ(x1, 2.5);
    EXPECT_DOUBLE_EQ(y1, 12.5);
    EXPECT_DOUBLE_EQ(x2, 37.5);
    EXPECT_DOUBLE_EQ(y2, 47.5);
}

TEST_F(MapViewStateTest, OnlyYesTurnsThePreferencesOn) {
    struct Case {
        const char* pale;
        const char* cross;
        bool isPale, isCross;
    } cases[] = {{"yes", "no", true, false}, {"no", "yes", false, true}, {"Yes", "1", false, false},
                 {nullptr, nullptr, false, false}};
    for (const Case& c : cases) {
        TStringList prefer;
        // A null pointer leaves the entry out of the list, and a missing preference counts as off,
        // as do Yes and 1: the text must be exactly yes.
        if (c.pale) prefer.add(std::string("Make background pale=") + c.pale);
        if (c.cross) prefer.add(std::string("Show centre of view=") + c.cross);
        TmapViewState s;
        s.readPreferences(prefer);
        EXPECT_EQ(s.paleBackground, c.isPale) << (c.pale ? c.pale : "(none)");
        EXPECT_EQ(s.withCentreCross, c.isCross);
    }
}

TEST_F(MapViewStateTest, PanReleaseWithin3PixelsIsAClick) {
    // The limit holds for each axis by itself: (3, -3) is still a click although it is more than 4
    // pixels long.
    struct Case {
        int dx, dy;
        bool click;
    } cases[] = {{0, 0, true}, {3, 0, true}, {3, -3, true}, {-3, 3, true}, {4, 0, false}, {0, -4, false},
                 {-4, 1, false}};
    for (const Case& c : cases) EXPECT_EQ(TmapViewState::isPanClick(c.dx, c.dy), c.click) << c.dx << ", " << c.dy;
}

TEST_F(MapViewStateTest, EndOfPanRecentresOnAClickAndFollowsTheHandOtherwise) {
    const double mp = view->mp();
    view->downx = 500;
    view->downy = 400;
    double wx = 0, wy = 0;
    // The expected point is worked out first, because endPan moves the centre on which worldXY
    // depends.
    view->worldXY(wx, wy, 503, 400);
    TmapViewState::endPan(*view, 503, 400, false);
    EXPECT_DOUBLE_EQ(view->centrex, wx);
    EXPECT_DOUBLE_EQ(view->centrey, wy);
    EXPECT_DOUBLE_EQ(view->scale(), 10000);

    view->centrex = 5000;
    view->centrey = 5000;
    TmapViewState::endPan(*view, 504, 400, false);  // dragged 4 pixels right: the map follows
    EXPECT_NEAR(view->centrex, 5000 - 4 * mp, 1e-9);
    EXPECT_NEAR(view->centrey, 5000, 1e-9);

    view->centrex = 5000;
    TmapViewState::endPan(*view, 500, 410, false);  // 10 pixels down: the centre goes up
    EXPECT_NEAR(view->centrey, 5000 + 10 * mp, 1e-9);

    TmapViewState::endPan(*view, 501, 401, true);  // a click with Shift zooms out
    EXPECT_DOUBLE_EQ(view->scale(), 20000);
}

TEST_F(MapViewStateTest, ZoomBoxUnder24PixelsShowsNothingAndLeavesZoomscale0) {
    // top bitmap 1000 x 800 at 1:10000: a drag of d pixels asks 1:(10 d), whose neat scale n
    // gives a view n / 20 pixels wide each side of the middle
    struct Case {
        int drag;
        double scale;  // 0: no box
    } cases[] = {{0, 0}, {1, 0}, {20, 0}, {21, 250}, {25, 250}, {100, 1000}, {700, 7000}};
    // A drag of 21 asks for 1:210, which becomes 1:250 and a box of 1000 * 250 / 10000 = 25
    // pixels, just enough; 20 asks for 1:200 and gets none. The height of d / 2 asks for less, so
    // the width decides.
    for (const Case& c : cases) {
        TmapViewState s;
        // A stale value has to be overwritten with 0, as endZoom would otherwise take it for the
        // scale of a drawn box.
        s.zoomscale = 99;  // what an earlier drag left
        const TzoomBox box = s.zoomBox(100, 100, 100 + c.drag, 100 + c.drag / 2, 1000, 800, 10000);
        EXPECT_DOUBLE_EQ(s.zoomscale, c.scale) << c.drag;
        EXPECT_DOUBLE_EQ(box.scale, c.scale);
        if (c.scale == 0) {
            EXPECT_EQ(box.result, plat::Rect{});
            continue;
        }
        EXPECT_NEAR(box.result.width(), 1000 * c.scale / 10000, 1) << c.drag;
        EXPECT_GE(box.result.width(), 24);
        EXPECT_NEAR((box.result.left + box.result.right) / 2.0, 100 + c.drag / 2.0, 1) << c.drag;
    }
}

TEST_F(MapViewStateTest, ZoomBoxTakesTheGreaterSide) {
    TmapViewState s;
    // The width asks for 1:100 and the height for 1:5000; the larger is needed for the view to
    // hold the whole drag.
    s.zoomBox(0, 0, 10, 400, 1000, 800, 10000);  // 10/1000 against 400/800 of the scale
    EXPECT_DOUBLE_EQ(s.zoomscale, Tunits::NeatScale(5000));
}

TEST_F(MapViewStateTest, EndOfZoomCentresOnTheMiddleAndHalvesDoublesOrTakesTheBox) {
    struct Case {
        double zoomscale;
        bool zoomOut;
        double scale;
    } cases[] = {{0, false, 5000}, {0, true, 20000}, {2500, false, 2500}, {2500, true, 2500}};
    // The scale of a box wins even with zoomOut set; without a box the scale is halved to 5000 or
    // doubled to 20000.
    for (const Case& c : cases) {
        // endZoom changes the shared view, so scale and centre are put back before worldXY gives
        // the expected middle, which depends on both.
        view->setscale(10000);
        view->centrex = view->centrey = 5000;
        view->downx = 100;
        view->downy = 200;
        double mx = 0, my = 0;
        view->worldXY(mx, my, 150, 250);  // integer halves of (100, 200) and (201, 301)
        TmapViewState s;
        s.zoomscale = c.zoomscale;
        s.endZoom(*view, 201, 301, c.zoomOut);
        EXPECT_DOUBLE_EQ(view->scale(), c.scale) << c.zoomscale << " " << c.zoomOut;
        EXPECT_DOUBLE_EQ(view->centrex, mx);
        EXPECT_DOUBLE_EQ(view->centrey, my);
    }
}

TEST_F(MapViewStateTest, RectanglesAndCirclesMustExceed4Pixels) {
    struct Case {
        int dx, dy;
        bool made;
    } rects[] = {{5, 4, false}, {4, 5, false}, {5, 5, true}, {-5, -5, true}, {0, 9, false}};
    for (const Case& c : rects)
        EXPECT_EQ(TmapViewState::rectangleLargeEnough(c.dx, c.dy), c.made) << c.dx << " x " << c.dy;
    // The radius comes in map units together with the units per pixel: 4 * 2.5 = 10 is just 4
    // pixels and too small.
    EXPECT_FALSE(TmapViewState::circleLargeEnough(4 * 2.5, 2.5));
    EXPECT_TRUE(TmapViewState::circleLargeEnough(5 * 2.5, 2.5));
}

TEST_F(MapViewStateTest, RectangleRingRunsFromThePressCornerAndCloses) {
    const Txyvalues ring = TmapViewState::rectangleRing(1, 2, 11, -8);
    EXPECT_EQ(ring, (Txyvalues{{1, 2}, {11, 2}, {11, -8}, {1, -8}, {1, 2}}));
}

TEST_F(MapViewStateTest, CircleRingHas101PointsFromDueNorthClockwise) {
    const Txyvalues ring = TmapViewState::circleRing(100, 200, 12.5);
    ASSERT_EQ(ring.size(), 101u);
    EXPECT_DOUBLE_EQ(ring[0].x, 100);
    EXPECT_DOUBLE_EQ(ring[0].y, 212.5);
    EXPECT_GT(ring[1].x, 100);  // clockwise: east of north next
    // The 100 steps are 3.6 degrees each, so index 25 lies due east and 50 due south.
    EXPECT_NEAR(ring[25].x, 112.5, 1e-9);
    EXPECT_NEAR(ring[25].y, 200, 1e-9);
    EXPECT_NEAR(ring[50].y, 187.5, 1e-9);
    EXPECT_EQ(ring[100], ring[0]);
    for (const xyrec& p : ring) EXPECT_NEAR(std::hypot(p.x - 100, p.y - 200), 12.5, 1e-9);
}

TEST_F(MapViewStateTest, ArrowsMoveTheCentreByAThird) {
    const double mp = view->mp();
    TmapViewState::arrowMove(*view, -1, 0);
    // A third of the 1000 pixels across, turned into map units by mp; the vertical move uses the
    // height of 800, and 1 is up.
    EXPECT_NEAR(view->centrex, 5000 - 1000 * mp / 3, 1e-9);
    TmapViewState::arrowMove(*view, 0, 1);
    EXPECT_NEAR(view->centrey, 5000 + 800 * mp / 3, 1e-9);
}

TEST_F(MapViewStateTest, RedrawStepsNameTheLastStepReached) {
    // Each reach replaces the step before, so the text names how far the redraw had got; before
    // the first reach it is 0.
    TredrawSteps steps;
    EXPECT_EQ(steps.failureText(), "doRedraw: 0");
    steps.reach(TredrawSteps::layers);
    EXPECT_EQ(steps.failureText(), "doRedraw: Map redraw failed");
    steps.reach("61");
    EXPECT_EQ(steps.failureText(), "doRedraw: 61");
}

}  // namespace
