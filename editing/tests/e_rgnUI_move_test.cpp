// The controller's movement: guide and edge snaps, tracing with Shift, near vertices, the
// pencil, the moved test of a drag, the edit tool's drags and rotations, the pan frame's new
// centre, and the guards of a zero guide, zero metres per pixel and a border of no width.
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "editing_fixture.h"

namespace {

// Drives the controller through MouseMove and reads back the snapped world cursor, the cutter and
// the repaint box. World coordinates are kept apart from pixels because a mouse event carries
// whole pixels: a cursor 4.1 px away from something can be given only through the view's world
// cursor. In the fixture's view of 800 by 600 at one metre per pixel, world (100, 100) is pixel
// (100, 500), so a distance in these tests reads as metres and as pixels alike.
class MoveTest : public EditingTest {
protected:
    // A move to the pixel, the host's world cursor set first.
    void move(int x, int y, plat::ShiftState shift = 0) {
        at(x, y);
        ctl.MouseMove(nullptr, shift, x, y);
    }
    // A move with the world cursor exactly at the world point.
    void moveWorld(double wx, double wy, plat::ShiftState shift = 0) {
        // pixel() gives whole pixels and at() sets the world cursor from them, so the exact
        // coordinates are written after at(). In the other order a move to x = 251.5 would reach
        // the controller rounded.
        const TPoint p = pixel(wx, wy);
        at(p.x, p.y);
        view->worldx = wx;
        view->worldy = wy;
        ctl.MouseMove(nullptr, shift, p.x, p.y);
    }
    // A press and a release where the last move left the cursor: the host sets the world
    // cursor on moves only, so a press keeps what the move snapped to.
    void pressHere(plat::MouseButton button = plat::MouseButton::Left, plat::ShiftState shift = 0) {
        // The position comes from the view and not from an argument, so after a snap the press
        // falls on the snapped pixel rather than on the one the move was sent to.
        ctl.MouseDown(nullptr, button, shift, view->cursorx, view->cursory);
    }
    void releaseHere() { ctl.MouseUp(nullptr, plat::MouseButton::Left, 0, view->cursorx, view->cursory); }
    // The cutter as presses at these world points leave it.
    void setCutter(std::initializer_list<xyrec> points) {
        // Emptying first lets a loop of cases call this again and again. The points go in
        // directly, without a press, so nothing is snapped, finished or inserted into a neighbour
        // on the way.
        ctl.emptyCutter();
        for (const xyrec& p : points) {
            ctl.cutter.push_back(p);
            // cutterPts holds the same vertices in pixels and has to keep the length of cutter,
            // which several tests check.
            ctl.cutterPts.push_back(pixel(p.x, p.y));
        }
    }
    // The guide the overlay records at the cutter's last vertex: along the last segment,
    // 2000 pixels long.
    void recordGuide() {
        // Needs at least two cutter points, the last two of them different: with one point size()
        // - 2 wraps round, and with equal points the length is 0 and the divisions below give no
        // usable number.
        const xyrec a = ctl.cutter[ctl.cutter.size() - 2], b = ctl.cutter.back();
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        // For the usual cutter (100, 100), (300, 100) the length is 200, so the guide becomes
        // (2000, 0) from the base (300, 100). Because of the factor mp(), a guide recorded at a
        // scale of 0 would have no length.
        ctl.guideX = (b.x - a.x) / length * 2000 * view->mp();
        ctl.guideY = (b.y - a.y) / length * 2000 * view->mp();
        ctl.guideX0 = b.x;
        ctl.guideY0 = b.y;
    }
    void lineTool() {
        ctl.setTool(TrgnUI::toolLine);
        ctl.withRtAngleGuidesLine = ctl.snapToGuidesLine = true;
    }
    // The objects the host was asked to make, as the cutters they were made from.
    void catchNewObjects() {
        // The cutter is copied at the moment of the call, since the controller empties it once the
        // object has been asked for.
        ctl.onNewObject = [this](TObject*) { made.push_back(ctl.cutter); };
    }
    std::vector<Txyvalues> made;
};

// Compares neighbours only, so a closed ring whose last point equals its first still passes, as
// does a ring of fewer than two points.
bool noRepeatedPoints(const Txyvalues& ring) {
    for (std::size_t i = 1; i < ring.size(); ++i)
        if (ring[i] == ring[i - 1]) return false;
    return true;
}

// ---------------------------------------------------------------- guides

struct GuideCase {
    const char* name;
    xyrec cursor;
    bool snaps;
    xyrec onto;
};

// The guide starts at (300, 100) and runs east; its perpendicular passes through the same base
// along x = 300 in both directions. The limit itself counts as near: x = 303 goes to 300 while 304
// stays. The cursor (150, 102) is 2 px from the guide's line drawn backwards and still stays,
// because the guide runs forward from the last vertex.
TEST_F(MoveTest, ACursorWithinThreePixelsOfAGuideLandsOnIt) {
    const GuideCase cases[] = {
        {"2 px off the perpendicular", {302, 200}, true, {300, 200}},
        {"2 px off the other perpendicular", {298, 20}, true, {300, 20}},
        {"2 px off the guide's own line", {450, 102}, true, {450, 100}},
        {"3 px off the perpendicular", {303, 250}, true, {300, 250}},
        {"4 px off every line", {304, 200}, false, {304, 200}},
        {"behind the guide's base", {150, 102}, false, {150, 102}},
    };
    lineTool();
    for (const GuideCase& c : cases) {
        SCOPED_TRACE(c.name);
        setCutter({{100, 100}, {300, 100}});
        recordGuide();
        moveWorld(c.cursor.x, c.cursor.y);
        EXPECT_EQ(ctl.snappedToGuide, c.snaps);
        EXPECT_EQ(ctl.snapped, c.snaps);
        EXPECT_DOUBLE_EQ(view->worldx, c.onto.x);
        EXPECT_DOUBLE_EQ(view->worldy, c.onto.y);
        if (c.snaps) {
            // A snap has to carry the pixel cursor along with the world cursor, or a press that
            // follows would be sent from a place other than the snapped one.
            const TPoint p = pixel(c.onto.x, c.onto.y);
            EXPECT_EQ(view->cursorx, p.x);
            EXPECT_EQ(view->cursory, p.y);
        }
    }
}

TEST_F(MoveTest, WithAltHeldNothingSnapsNeitherGuideNorEdge) {
    lineTool();
    g.add(2, Txyvalues{{303, 150}, {303, 250}});  // an edge 1 px from the cursor
    setCutter({{100, 100}, {300, 100}});
    recordGuide();
    // The guide at x = 300 is 2 px away and the edge at x = 303 is 1 px away, so either would take
    // the cursor if Alt were ignored. The empty hit list shows that the edge is not even recorded,
    // so a press would find nothing to act on.
    moveWorld(302, 200, plat::ssAlt);
    EXPECT_FALSE(ctl.snapped);
    EXPECT_FALSE(ctl.snappedToGuide);
    EXPECT_DOUBLE_EQ(view->worldx, 302);
    EXPECT_DOUBLE_EQ(view->worldy, 200);
    EXPECT_EQ(g.hits().count(), 0);

    moveWorld(302, 200);  // without Alt the edge nearer than the guide takes the cursor
    EXPECT_TRUE(ctl.snapped);
    EXPECT_DOUBLE_EQ(view->worldx, 303);
}

TEST_F(MoveTest, GuidesSnapOnlyWithBothOptionsOfTheToolAndTwoPoints) {
    struct Case {
        const char* name;
        int tool;
        bool show, snap;
        int points;
        bool snaps;
    } const cases[] = {
        {"line, both on", TrgnUI::toolLine, true, true, 2, true},
        {"line, guides not shown", TrgnUI::toolLine, false, true, 2, false},
        {"line, snapping off", TrgnUI::toolLine, true, false, 2, false},
        {"line, one point", TrgnUI::toolLine, true, true, 1, false},
        {"polygon, both on", TrgnUI::toolPolygon, true, true, 2, true},
        {"tape, both on", TrgnUI::toolTape, true, true, 2, true},
        {"cutter tool", TrgnUI::toolCutter, true, true, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctl.setTool(c.tool);
        // The options of the three tools are set alike, so a case depends on the current tool
        // alone. The cutter tool stays unsnapped although all of them are on.
        ctl.withRtAngleGuidesLine = ctl.withRtAngleGuidesPoly = ctl.withRtAngleGuidesTape = c.show;
        ctl.snapToGuidesLine = ctl.snapToGuidesPoly = ctl.snapToGuidesTape = c.snap;
        setCutter({{100, 100}, {300, 100}});
        recordGuide();
        // The guide is recorded from two points and outlives the change to one. What stops the
        // snap is therefore the number of cutter points and not a lacking guide.
        if (c.points == 1) setCutter({{300, 100}});
        moveWorld(302, 200);
        EXPECT_EQ(ctl.snappedToGuide, c.snaps);
        EXPECT_DOUBLE_EQ(view->worldx, c.snaps ? 300 : 302);
    }
}

TEST_F(MoveTest, AGuideSnapOfThePolygonToolAlignsTheCursorWithAnEarlierVertex) {
    ctl.setTool(TrgnUI::toolPolygon);
    ctl.withRtAngleGuidesPoly = ctl.snapToGuidesPoly = true;
    // The last segment heads north-east to (100, 300); its perpendicular runs south-east
    // through (250, 150), which lies square with vertex 0 at (300, 200).
    setCutter({{300, 200}, {0, 200}, {100, 300}});
    recordGuide();
    // The perpendicular is the line x + y = 400. From (251.5, 150) its nearest point is (250.75,
    // 149.25), about 1.1 px away; the alignment with vertex 0 then carries the cursor the same
    // distance along the line to (250, 150). The bounds of 1e-9 below allow for rounding with
    // diagonal directions.
    moveWorld(251.5, 150);
    EXPECT_TRUE(ctl.snappedToGuide);
    EXPECT_EQ(ctl.snappedToVertex, 0);
    EXPECT_TRUE(ctl.snappedToStart);
    EXPECT_NEAR(view->worldx, 250, 1e-9);
    EXPECT_NEAR(view->worldy, 150, 1e-9);

    // Alt must also clear what the previous move left in the vertex and start flags: a right press
    // with snappedToStart set adds the cursor as one more corner.
    moveWorld(251.5, 150, plat::ssAlt);
    EXPECT_EQ(ctl.snappedToVertex, -1);
    EXPECT_FALSE(ctl.snappedToStart);
}

// ---------------------------------------------------------------- zero guards

TEST_F(MoveTest, AGuideOfNoLengthHoldsNoPoint) {
    lineTool();
    setCutter({{100, 100}, {300, 100}});
    ctl.guideX = ctl.guideY = 0;
    ctl.guideX0 = 300;
    ctl.guideY0 = 100;
    // The cursor is about 0.7 px from the guide's base, well within three pixels. A vector of no
    // length has no direction to project on, so the guide must drop out instead of pulling the
    // cursor to its base or dividing by its length.
    moveWorld(300.5, 100.5);
    EXPECT_FALSE(ctl.snappedToGuide);
    EXPECT_DOUBLE_EQ(view->worldx, 300.5);
    EXPECT_DOUBLE_EQ(view->worldy, 100.5);
}

TEST_F(MoveTest, AViewOfNoMetresPerPixelSnapsOnlyExactlyAndStepsNoPencil) {
    catchNewObjects();
    ctl.setTool(TrgnUI::toolPolygon);
    // Guides, buffer, proximity and later the pencil are switched on together, so that whatever
    // they work out from the scale has to cope with 0 in the same move.
    ctl.withRtAngleGuidesPoly = ctl.snapToGuidesPoly = true;
    ctl.withcursorBuffer = true;
    ctl.cursorBuffer = 50;
    ctl.withProximity = true;
    addSquare(0, 0, 100);
    setCutter({{100, 100}, {300, 100}});
    // Recorded before the scale is set to 0, so the guide keeps its 2000 metres. Afterwards it
    // would have no length, which is the case of the test above.
    recordGuide();
    view->fmp = 0;  // what no setter makes: metres per pixel 0
    ctl.asPencil = true;
    moveWorld(302, 200);
    EXPECT_FALSE(ctl.snappedToGuide);
    EXPECT_EQ(ctl.cutter.size(), 2u);  // the pencil took no step
    EXPECT_TRUE(std::isfinite(view->worldx) && std::isfinite(view->worldy));
    // The pencil goes off so that the two moves below test the edge snap by itself.
    ctl.asPencil = false;
    moveWorld(0, 100);  // exactly on the square's corner
    EXPECT_TRUE(ctl.snapped);
    // With 0 metres per pixel a reach of some pixels is 0 metres, so a millimetre off the corner
    // is already too far.
    moveWorld(0.001, 100);
    EXPECT_FALSE(ctl.snapped);
    EXPECT_EQ(made.size(), 0u);
}

// ---------------------------------------------------------------- edge snap and tracing

TEST_F(MoveTest, TheCursorSnapsToTheStartPointThenToEdges) {
    lineTool();
    // Turned off so that no guide competes with the start point and the edge.
    ctl.snapToGuidesLine = false;
    g.add(2, Txyvalues{{500, 0}, {500, 500}});
    setCutter({{100, 100}, {200, 100}, {200, 200}});
    // Being 2 px off on both axes, the cursor goes to the cutter's first point, in metres and in
    // pixels. overStart is the flag by which the next press finishes the line there.
    moveWorld(102, 98);
    EXPECT_TRUE(ctl.overStart);
    EXPECT_DOUBLE_EQ(view->worldx, 100);
    EXPECT_DOUBLE_EQ(view->worldy, 100);
    EXPECT_EQ(view->cursorx, ctl.cutterPts[0].x);
    EXPECT_EQ(view->cursory, ctl.cutterPts[0].y);

    moveWorld(502, 250);
    EXPECT_FALSE(ctl.overStart);
    EXPECT_TRUE(ctl.snapped);
    EXPECT_DOUBLE_EQ(view->worldx, 500);
    ASSERT_EQ(g.hits().count(), 1);

    // At 5 px the edge is out of reach, and the snapped flag of the move before must not linger.
    moveWorld(505, 250);
    EXPECT_FALSE(ctl.snapped);
    EXPECT_DOUBLE_EQ(view->worldx, 505);
}

TEST_F(MoveTest, ShiftTracingAddsASkippedVertexWithinFivePixels) {
    struct Case {
        double offset;  // of the skipped vertex from the straight way
        Txyvalues cutter;
    } const cases[] = {
        {3, {{100, 100}, {130, 103}, {160, 100}}},
        {4.9, {{100, 100}, {130, 104.9}, {160, 100}}},
        {6, {{100, 100}, {160, 100}}},
    };
    lineTool();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        g.clearObjects();
        // The skipped vertex sits above the way from (100, 100) to (160, 100), so its distance
        // from that straight line is the offset itself: 4.9 is traced and 6 is left out.
        g.add(2, Txyvalues{{100, 100}, {130, 100 + c.offset}, {160, 100}, {190, 100}});
        ctl.emptyCutter();
        moveWorld(101, 101);  // onto the neighbour's first vertex
        pressHere();
        releaseHere();
        ASSERT_EQ(ctl.cutter.size(), 1u);
        // The press was made with the cursor 1.4 px off, yet the cutter holds the neighbour's
        // exact coordinates. The two outlines can then share the vertex without a gap.
        EXPECT_EQ(ctl.cutter[0], (xyrec{100, 100}));
        moveWorld(161, 99, plat::ssShift);  // onto the vertex two further on
        EXPECT_EQ(ctl.cutter, c.cutter);
        EXPECT_EQ(ctl.cutterPts.size(), ctl.cutter.size());
        moveWorld(160.5, 100.5, plat::ssShift);  // the same vertex again adds nothing
        EXPECT_EQ(ctl.cutter, c.cutter);
        EXPECT_EQ(g.getItem(0)->xy[0].size(), 4u);  // the neighbour is untouched
    }
}

TEST_F(MoveTest, ShiftTracingBackToTheStartFinishesThePolygon) {
    catchNewObjects();
    ctl.setTool(TrgnUI::toolPolygon);
    addSquare(100, 100, 40);  // (100,100) (100,140) (140,140) (140,100)
    moveWorld(101, 101);
    pressHere();
    releaseHere();
    // No button is pressed here: with Shift each move appends the vertex it snaps to. The targets
    // are missed by one on both axes, so exact corners in the result can come from the snap only.
    for (const xyrec p : {xyrec{100, 140}, xyrec{140, 140}, xyrec{140, 100}}) moveWorld(p.x + 1, p.y - 1, plat::ssShift);
    EXPECT_EQ(made.size(), 0u);
    moveWorld(101, 101, plat::ssShift);
    // With three corners the start is the cutter's start: no vertex is appended and the
    // line finishes on its start.
    EXPECT_TRUE(ctl.overStart);
    // The cutter holds four corners by now. The press closes it with (100, 100) once more, which
    // gives the five points of square().
    pressHere();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0], square(100, 100, 40));
}

TEST_F(MoveTest, ShiftTracingOntoTheStartPastASkippedVertexFinishesTheLine) {
    catchNewObjects();
    ctl.setTool(TrgnUI::toolPolygon);
    g.add(2, Txyvalues{{100, 100}, {100, 60}});  // the start lies on a neighbour's vertex
    // The distance of (123, 117) from the line x = y is 6 divided by the square root of 2, about
    // 4.2, so it falls within the five pixels of a skipped vertex.
    g.addPoint(123, 117);                          // 4.2 px off the way back
    setCutter({{100, 100}, {140, 140}});
    // The cutter has two corners when this move begins. The trace adds (123, 117) as the third and
    // then the start, so the ring is closed within one move and the object is asked for without a
    // press.
    moveWorld(101, 101, plat::ssShift);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0], (Txyvalues{{100, 100}, {140, 140}, {123, 117}, {100, 100}}));
    EXPECT_TRUE(ctl.cutter.empty());
}

TEST_F(MoveTest, ShiftTracingBackAlongOneEdgeMakesNoPolygonOfTwoCorners) {
    catchNewObjects();
    ctl.setTool(TrgnUI::toolPolygon);
    g.add(2, Txyvalues{{100, 100}, {140, 100}});
    setCutter({{100, 100}});
    moveWorld(139, 101, plat::ssShift);
    // The way back closes the line on its start, but with two distinct corners it encloses
    // nothing. The cutter must be kept as it is, not handed to the host.
    moveWorld(101, 101, plat::ssShift);
    EXPECT_EQ(made.size(), 0u);
    EXPECT_EQ(ctl.cutter, (Txyvalues{{100, 100}, {140, 100}, {100, 100}}));
}

TEST_F(MoveTest, ShiftOnAnotherLayersVertexAppendsItOnce) {
    lineTool();
    // The hook answers by writing into the view: the target in worldx and worldy, and a tag that
    // is not negative to say that something was found. otherU gives the place on the other layer's
    // edge, 0 being a vertex.
    ctl.onGetSnap = [this](Tview& v) {
        v.worldx = 400;
        v.worldy = 400;
        v.tag = 2;
        ctl.otherU = 0;
    };
    setCutter({{100, 100}});
    moveWorld(401, 401);
    EXPECT_TRUE(ctl.snappedToOther);
    EXPECT_EQ(ctl.cutter.size(), 1u);  // without Shift nothing is appended
    ASSERT_EQ(ctl.otherXYU.size(), 1u);
    EXPECT_EQ(ctl.otherXYU[0], (xyzrec{400, 400, 0}));
    moveWorld(401, 401, plat::ssShift);
    // The cursor has changed but the hook gives the same target, which the cutter already ends
    // with, so nothing is added.
    moveWorld(402, 401, plat::ssShift);
    EXPECT_EQ(ctl.cutter, (Txyvalues{{100, 100}, {400, 400}}));
    EXPECT_EQ(view->tag, 0);  // the view's own tag is given back

    ctl.onGetSnap = [this](Tview& v) {
        v.tag = 2;
        ctl.otherU = 0.5;  // on an edge: not traced
    };
    moveWorld(300, 300, plat::ssShift);
    EXPECT_EQ(ctl.cutter.size(), 2u);
}

// ---------------------------------------------------------------- near vertices

TEST_F(MoveTest, NearVerticesCountSharedPointsAndLeaveOutClosingHitAndHiddenOnes) {
    ctl.setTool(TrgnUI::toolLine);
    addSquare(100, 100, 40);                                  // 0: corners within 50 px of (120, 120)
    addSquare(140, 100, 40);                                  // 1: shares (140, 100) and (140, 140)
    g.add(2, Txyvalues{{500, 500}, {510, 510}});              // 2: far away
    const int hidden = g.add(2, Txyvalues{{125, 125}, {126, 126}});
    // At (125, 125) this object is 7 px from the cursor, so its state of -1 is what keeps it out
    // of the list.
    g.getItem(hidden)->state = -1;
    // The first square's corners are 28 px away, the outer corners of the second 63 px and so
    // beyond 50. The two shared corners are listed once, with z counting the further objects that
    // use them.
    moveWorld(120, 120);
    std::vector<xyzrec> near(ctl.nearBy.begin(), ctl.nearBy.end());
    // Gives -1 for a vertex that is not listed, because 0 already means one that is listed but
    // shared with no other object.
    auto countAt = [&](double x, double y) {
        for (const xyzrec& p : near)
            if (p.x == x && p.y == y) return static_cast<int>(p.z);
        return -1;
    };
    EXPECT_EQ(near.size(), 4u);  // (100,100) (100,140) (140,140) (140,100); no closing repeat
    EXPECT_EQ(countAt(100, 100), 0);
    EXPECT_EQ(countAt(140, 140), 1);
    EXPECT_EQ(countAt(140, 100), 1);
    EXPECT_EQ(countAt(125, 125), -1);
    EXPECT_EQ(ctl.nearMin, TrgnUI::noValue);  // proximity off

    ctl.withProximity = true;
    // The cursor is 5 px below the edge y = 100, and the nearest point (120, 100) lies in the
    // middle of that edge. The distance is thus taken to the edge and not to its corners, which
    // are 20 px further along.
    moveWorld(120, 95);
    EXPECT_NEAR(ctl.nearMin, 5, 1e-9);
    EXPECT_NEAR(ctl.nearX, 120, 1e-9);
    EXPECT_NEAR(ctl.nearY, 100, 1e-9);
}

// ---------------------------------------------------------------- pencil

TEST_F(MoveTest, APencilLineBackWithinFourPixelsClosesAndMakesThePolygon) {
    struct Case {
        xyrec end;
        bool closes;
    } const cases[] = {{{102, 103}, true}, {{104, 96}, true}, {{106, 106}, false}};
    catchNewObjects();
    ctl.setTool(TrgnUI::toolPolygon);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end.x);
        made.clear();
        ctl.emptyCutter();
        // A line that did not close leaves the pencil on. It is put off here so that the move to
        // the start of the next case cannot draw.
        ctl.asPencil = false;
        moveWorld(100, 100);
        pressHere(plat::MouseButton::Left, plat::ssCtrl);
        releaseHere();
        ASSERT_TRUE(ctl.asPencil);
        for (const xyrec p : {xyrec{200, 100}, xyrec{200, 200}, xyrec{100, 200}}) moveWorld(p.x, p.y);
        // Three sides of 100 px in steps of 12 give about 25 points.
        EXPECT_GT(ctl.cutter.size(), 20u);  // 12-pixel steps
        moveWorld(c.end.x, c.end.y);
        ASSERT_EQ(made.size(), c.closes ? 1u : 0u);
        EXPECT_EQ(ctl.asPencil, !c.closes);
        if (!c.closes) continue;
        EXPECT_TRUE(ctl.cutter.empty());
        const Txyvalues& ring = made[0];
        EXPECT_EQ(ring.front(), (xyrec{100, 100}));
        EXPECT_EQ(ring.back(), ring.front());
        EXPECT_TRUE(noRepeatedPoints(ring));
        // A step is 12 px long, and the jump onto the start can stretch the closing one by 4 px on
        // both axes, about 5.7 px, so 18 covers it.
        for (std::size_t i = 1; i < ring.size(); ++i)
            EXPECT_LE(std::hypot(ring[i].x - ring[i - 1].x, ring[i].y - ring[i - 1].y), 12 + 6);
    }
}

TEST_F(MoveTest, ATapePencilLineBackToItsStartMeasuresItsArea) {
    ctl.setTool(TrgnUI::toolTape);
    int areas = 0;
    ctl.onArea = [&](TObject*) { ++areas; };
    setCutter({{100, 100}, {100, 200}, {200, 200}, {200, 100}});
    ctl.asPencil = true;
    // The corners enclose 100 by 100 metres. Should a point at (101, 101) remain before the start,
    // the area would change by 50, which the tolerance of 100 takes in.
    moveWorld(101, 101);
    EXPECT_EQ(areas, 1);
    EXPECT_NEAR(ctl.polyArea, 10000, 100);
    EXPECT_TRUE(ctl.cutter.empty());
    EXPECT_FALSE(ctl.asPencil);
}

TEST_F(MoveTest, ThePencilStepsOnlyWithoutTheButtonAndSnapsEachStep) {
    ctl.setTool(TrgnUI::toolLine);
    g.add(2, Txyvalues{{136, 0}, {136, 500}});
    setCutter({{100, 100}});
    ctl.asPencil = true;
    // While the left button is held the pencil draws nothing, so the cutter keeps its one point.
    // The same target without the button then covers the whole 60 px at once.
    moveWorld(160, 100, plat::ssLeft);
    EXPECT_EQ(ctl.cutter.size(), 1u);
    moveWorld(160, 100);
    // Steps at 112, 124, 136 (on the line: snapped), 148, 160.
    ASSERT_EQ(ctl.cutter.size(), 6u);
    EXPECT_EQ(ctl.cutter[3], (xyrec{136, 100}));
    EXPECT_DOUBLE_EQ(view->worldx, 160);  // the cursor is given back
    EXPECT_EQ(ctl.cutterPts.size(), ctl.cutter.size());
}

TEST_F(MoveTest, APencilStepThatTracesAVertexWithShiftAddsItOnce) {
    ctl.setTool(TrgnUI::toolLine);
    g.add(2, Txyvalues{{136, 0}, {136, 100}});
    setCutter({{100, 100}});
    ctl.asPencil = true;
    // The third step falls on (136, 100), the end of the line, where the Shift trace and the step
    // itself would both add the same point.
    moveWorld(160, 100, plat::ssShift);
    EXPECT_EQ(ctl.cutter, (Txyvalues{{100, 100}, {112, 100}, {124, 100}, {136, 100}, {148, 100}, {160, 100}}));
    EXPECT_TRUE(noRepeatedPoints(ctl.cutter));
}

TEST_F(MoveTest, APencilMoveOfHugeLengthTakesBoundedSteps) {
    ctl.setTool(TrgnUI::toolLine);
    setCutter({{-1e12, -1e12}});
    ctl.asPencil = true;
    // The way is about 1.4e12 px, which in steps of 12 would take some 1.2e11 points. With at most
    // 10000 steps and the start, the cutter ends at 10001 points or fewer, and the cursor still
    // gets to its target.
    moveWorld(100, 100);
    EXPECT_LE(ctl.cutter.size(), 10001u);
    EXPECT_GE(ctl.cutter.size(), 10000u);
    EXPECT_DOUBLE_EQ(view->worldx, 100);
}

// ---------------------------------------------------------------- other tools

TEST_F(MoveTest, ThePointToolRecordsAnotherLayersSnapAndRepaintsAroundTheCursor) {
    ctl.setTool(TrgnUI::toolPoint);
    view->tag = 7;
    // The view's tag is lent to the hook: 7 is put aside, -1 stands for no snap, and what the hook
    // leaves there is read before the 7 is put back. The empty hook further down leaves the -1, so
    // nothing counts as found.
    ctl.onGetSnap = [this](Tview& v) {
        EXPECT_EQ(v.tag, -1);
        v.worldx = 300;
        v.worldy = 300;
        v.tag = 0;
        ctl.otherU = 0.25;
    };
    // Cleared so that the bounds checked below come from this move alone.
    ctl.repaintbox = {};
    moveWorld(302, 301);
    EXPECT_TRUE(ctl.snappedToOther);
    EXPECT_EQ(ctl.otherXYU, (Txyzvalues{{300, 300, 0.25}}));
    EXPECT_EQ(view->tag, 7);
    const TPoint p = pixel(302, 301);
    EXPECT_LE(ctl.repaintbox.left, p.x - 50);
    EXPECT_GE(ctl.repaintbox.right, p.x + 50);

    ctl.onGetSnap = [](Tview&) {};  // nothing to snap to
    moveWorld(302, 301);
    EXPECT_FALSE(ctl.snappedToOther);
    EXPECT_TRUE(ctl.otherXYU.empty());
}

TEST_F(MoveTest, TheCutterToolTakesTheEdgesUnderItsEndOnlyWithPoints) {
    ctl.setTool(TrgnUI::toolCutter);
    g.add(2, Txyvalues{{300, 0}, {300, 500}});
    std::vector<bool> whole;
    // Notes at the moment of painting whether the box spans the whole view.
    ctl.onNeedPaint = [&](TObject*) { whole.push_back(ctl.repaintbox == view->box); };
    moveWorld(301, 200);
    EXPECT_EQ(ctl.hits2.count(), 0);
    // Without a point the cutter has no end that could land on an edge, so the first move left
    // hits2 empty. From here on hits2 matters, as a press cuts when it holds an edge.
    setCutter({{100, 200}});
    moveWorld(301, 200);
    EXPECT_EQ(ctl.hits2.count(), 1);
    EXPECT_TRUE(ctl.snapped);
    EXPECT_DOUBLE_EQ(view->worldx, 300);
    ASSERT_FALSE(whole.empty());
    EXPECT_TRUE(whole.back());
    // At 50 px from the edge hits2 has to be emptied again, or a press here would cut as if the
    // end still lay on the edge.
    moveWorld(350, 200);
    EXPECT_EQ(ctl.hits2.count(), 0);
}

TEST_F(MoveTest, DraggingAPolygonsInsideRepaintsTheViewAndMovesNoVertex) {
    ctl.setTool(TrgnUI::toolEdit);
    addSquare(100, 100, 100);
    ctl.polyHit = 0;
    // The press is 50 px from the nearest edge, so there is no vertex to drag and polyHit alone
    // names the polygon.
    pressAt(150, 150);
    moveWorld(152, 152, plat::ssLeft);
    moveWorld(170, 160, plat::ssLeft);
    EXPECT_EQ(ctl.repaintbox, view->box);
    EXPECT_EQ(g.getItem(0)->xy[0], square(100, 100, 100));
}

TEST_F(MoveTest, WithProximityAnEdgeFoundWidensTheEditToolsRepaint) {
    ctl.setTool(TrgnUI::toolEdit);
    addSquare(100, 100, 100);
    ctl.withProximity = true;
    ctl.repaintbox = {};
    moveWorld(150, 220);  // 20 px above the square's top edge
    EXPECT_NEAR(ctl.nearMin, 20, 1e-9);
    const TPoint p = pixel(150, 220);
    // With the edge found, at least 100 px to each checked side of the cursor are repainted, twice
    // what the point tool's test asks for.
    EXPECT_LE(ctl.repaintbox.left, p.x - 100);
    EXPECT_GE(ctl.repaintbox.bottom, p.y + 100);
}

// ---------------------------------------------------------------- the moved test

TEST_F(MoveTest, ADragOfFourPixelsHasNotMovedAndOfFourPointOneHas) {
    struct Case {
        double dx, dy;
        bool moved;
    } const cases[] = {{4, 0, false}, {0, -4, false}, {-4, 4, false}, {4.1, 0, true}, {0, -4.1, true}, {3, 4.1, true}};
    // The limit holds on each axis and includes 4: the offset (-4, 4) is 5.7 px long and has not
    // moved, while 4.1 on one axis is enough. Whole pixels cannot tell 4.1 from 4, so the
    // comparison has to use the world cursor.
    ctl.setTool(TrgnUI::toolEdit);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        pressAt(300, 300);
        EXPECT_FALSE(ctl.brush.moved);
        moveWorld(300 + c.dx, 300 + c.dy, plat::ssLeft);
        EXPECT_EQ(ctl.brush.moved, c.moved);
        moveWorld(300, 300, plat::ssLeft);  // once moved, it stays so until the next press
        EXPECT_EQ(ctl.brush.moved, c.moved);
        release(view->cursorx, view->cursory);
    }
}

// ---------------------------------------------------------------- the edit tool

TEST_F(MoveTest, DraggingAPolygonsFirstVertexMovesItsClosingVertexToo) {
    ctl.setTool(TrgnUI::toolEdit);
    addSquare(100, 100, 100);
    moveWorld(101, 101);
    // The first and the closing vertex lie on one spot but give a single hit, so it is up to the
    // drag to write both. If it moved just one, the ring would come open.
    ASSERT_EQ(g.hits().count(), 1);
    pressHere();
    // A drag's first step is short, so that the selection gesture leaves it to the vertex.
    moveWorld(98, 98, plat::ssLeft);
    moveWorld(90, 80, plat::ssLeft);
    const Txyvalues& ring = g.getItem(0)->xy[0];
    EXPECT_EQ(ring.front(), (xyrec{90, 80}));
    EXPECT_EQ(ring.back(), ring.front());
    EXPECT_EQ(ring.size(), 5u);
    EXPECT_EQ(ctl.hitChoice, -1);
}

TEST_F(MoveTest, AShiftDragMovesTheWholeObjectStepByStep) {
    ctl.setTool(TrgnUI::toolEdit);
    g.add(2, Txyvalues{{100, 100}, {200, 100}});
    moveWorld(150, 101);
    pressHere(plat::MouseButton::Left, plat::ssShift);
    // The press puts the world cursor on the hit's vertex; the drag counts from the press.
    moveWorld(152, 102, plat::ssLeft);
    moveWorld(160, 106, plat::ssLeft);
    // The steps (2, 1), (8, 4) and (20, 10) add up to (30, 15), the way from the press at (150,
    // 101). As each step is added to the object already moved, none may be lost or counted twice,
    // and the bounds x1 and y2 must follow.
    moveWorld(180, 116, plat::ssLeft);
    EXPECT_EQ(g.getItem(0)->xy[0], (Txyvalues{{130, 115}, {230, 115}}));
    EXPECT_DOUBLE_EQ(g.getItem(0)->x1, 130);
    EXPECT_DOUBLE_EQ(g.getItem(0)->y2, 115);
}

TEST_F(MoveTest, DraggingAPointMovesItsLabelSeedByTheSameOffset) {
    ctl.setTool(TrgnUI::toolEdit);
    const int p = g.addPoint(100, 100);
    g.getItem(p)->setSeed(110, 90);
    g.hitEdge(g.hits(), 100, 100, 3, obTypeSet({1}));  // as a host's hit leaves it
    pressAt(100, 100);
    moveWorld(101, 102, plat::ssLeft);
    // The offset from the press is (20, 30), which takes the seed from (110, 90) to (130, 120).
    moveWorld(120, 130, plat::ssLeft);
    EXPECT_EQ(g.getItem(p)->xy[0][0], (xyrec{120, 130}));
    EXPECT_DOUBLE_EQ(g.getItem(p)->seedx(), 130);
    EXPECT_DOUBLE_EQ(g.getItem(p)->seedy(), 120);
}

TEST_F(MoveTest, ARotationTakesItsFirstAngleThenTurnsByTheBearingInQuarterDegrees) {
    ctl.setTool(TrgnUI::toolEdit);
    const int p = g.add(2, Txyvalues{{100, 100}, {200, 100}});
    g.getItem(p)->state = 3;
    ctl.selection.add(g.getItem(p));
    ctl.selection.copyx = 100;
    ctl.selection.copyy = 100;
    // With -99 no start bearing has been taken yet. The first move takes it and sets the angle to
    // 0, so the selection does not jump to wherever the cursor happens to be.
    ctl.selection.setRotation(-99);
    ctl.selection.setRotate(true);
    int updates = 0;
    ctl.onUpdateRotation = [&](Tgob&) { ++updates; };
    move(100, 400);  // due north of the centre (100, 100): the start bearing
    EXPECT_DOUBLE_EQ(ctl.selection.rotation(), 0);
    const double bearing = 30.1 * std::numbers::pi / 180;
    // The bearing runs clockwise from north, hence the sine in x and the cosine in y. 30.1 degrees
    // are 120.4 quarter degrees, rounded to 120, which is 30 degrees.
    moveWorld(100 + 100 * std::sin(bearing), 100 + 100 * std::cos(bearing));
    EXPECT_NEAR(ctl.selection.rotation() * 180 / std::numbers::pi, 30, 1e-9);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(ctl.repaintbox, view->box);
}

TEST_F(MoveTest, AMoveOfTheSelectionFollowsTheCursor) {
    ctl.setTool(TrgnUI::toolEdit);
    const int p = g.add(2, Txyvalues{{100, 100}, {200, 100}});
    ctl.selection.add(g.getItem(p));
    ctl.selection.setMoving(true);
    moveWorld(250, 125);
    EXPECT_DOUBLE_EQ(ctl.selection.copyx, 250);
    EXPECT_DOUBLE_EQ(ctl.selection.copyy, 125);
    EXPECT_EQ(g.getItem(p)->xy[0][0], (xyrec{100, 100}));  // the release applies it
}

// ---------------------------------------------------------------- the pan frame

TEST_F(MoveTest, ThePanFramesNewCentreGrowsFromTheInnerEdgeToTheViewsEdge) {
    struct Case {
        const char* name;
        plat::Rect panBox;
        int x, y;
        // The expected values fit the cursor's distance from the view's centre times twice the
        // share of the border crossed. Halfway, 385 px times 1 moves the centre from 400 to 15; at
        // the edge, 400 px times 2 moves it to -400; at the top, 300 px times 2 raises it from 300
        // to 900. A border of no width has no such share, so no centre may come out.
        double panX, panY;  // 0: none
    } const cases[] = {
        {"halfway across the border", {30, 30, 770, 570}, 15, 300, 15, 300},
        {"at the view's edge", {30, 30, 770, 570}, 0, 300, -400, 300},
        {"at the top edge", {30, 30, 770, 570}, 400, 0, 400, 900},
        {"a border of no width (2 u2 = u1)", {0, 0, 800, 600}, 799, 300, 0, 0},
        {"a frame larger than the view", {-50, -50, 850, 650}, 799, 300, 0, 0},
        {"no frame painted yet", {}, 10, 300, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctl.panBox = c.panBox;
        at(c.x, c.y);
        // Called directly, so neither the pan frame option nor the current tool has a say.
        ctl.doPan();
        EXPECT_NEAR(ctl.panX, c.panX, 1e-9);
        EXPECT_NEAR(ctl.panY, c.panY, 1e-9);
    }
}

TEST_F(MoveTest, MovesInTheBorderSetThePanCursorAndCentreAndInsideDropThem) {
    ctl.setTool(TrgnUI::toolLine);
    ctl.withPanFrame = true;
    ctl.panBox = {30, 30, 770, 570};
    move(15, 300);
    EXPECT_EQ(view->cursor, 1);
    EXPECT_NEAR(ctl.panX, 15, 1e-9);
    // Back inside, the pending centre must go, or a later release would still shift the view. A
    // panX of 0 stands for none.
    move(400, 300);
    EXPECT_EQ(view->cursor, 0);
    EXPECT_EQ(ctl.panX, 0);
    EXPECT_EQ(ctl.repaintbox, view->box);
}

TEST_F(MoveTest, TheMovesOfAPanPressReachNoTool) {
    ctl.setTool(TrgnUI::toolEdit);
    ctl.withPanFrame = true;
    ctl.panBox = {30, 30, 770, 570};
    g.add(2, Txyvalues{{10, 300}, {10, 500}});  // in the border's left strip
    // A move without a button still finds the line under the border, so there is a vertex ready to
    // drag. It is the press in the frame that has to shut the tool out.
    moveWorld(10, 301);
    ASSERT_EQ(g.hits().count(), 1);
    pressHere();
    ASSERT_TRUE(ctl.inPanFrame);
    moveWorld(20, 350, plat::ssLeft);
    EXPECT_EQ(g.getItem(0)->xy[0], (Txyvalues{{10, 300}, {10, 500}}));
    EXPECT_NE(ctl.panX, 0);
}

// ---------------------------------------------------------------- leaving the view

TEST_F(MoveTest, LeavingTheViewDropsTheDragAndPendingCentreAndPaintsWithoutTheBuffer) {
    ctl.setTool(TrgnUI::toolLine);
    ctl.withPanFrame = true;
    ctl.withcursorBuffer = true;
    ctl.cursorBuffer = 40;
    ctl.panBox = {30, 30, 770, 570};
    // The move sets a pending centre and the press starts a drag, so that leaving has both to
    // drop.
    move(15, 300);
    pressHere();
    std::vector<bool> bufferWhilePainting;
    ctl.onNeedPaint = [&](TObject*) { bufferWhilePainting.push_back(ctl.withcursorBuffer); };
    ctl.MouseLeave(nullptr);
    EXPECT_TRUE(ctl.mouseLeft);
    EXPECT_FALSE(ctl.dragging);
    EXPECT_EQ(ctl.panX, 0);
    EXPECT_EQ(view->cursor, 0);
    // One entry of false means a single paint, made with the buffer off. The option itself has to
    // be back on afterwards.
    EXPECT_EQ(bufferWhilePainting, std::vector<bool>{false});
    EXPECT_TRUE(ctl.withcursorBuffer);
    move(400, 300);
    EXPECT_FALSE(ctl.mouseLeft);
}

}  // namespace
