/*
 * Sends presses and releases to the controller and checks what they do to the cutter, the objects,
 * the hits and the host's callbacks. Presses gather points in the cutter until a tool finishes:
 * then the host is asked for a new object, or the controller cuts, joins or measures, and the
 * cutter is emptied. Snap state that a move would normally leave, such as overStart, snapX or
 * hits2, is mostly set by hand between press and release, so the order of those lines matters.
 * Counters from the fixture show how often backups, redraws and paints were asked for.
 */
#include "editing/e_rgnUI.h"

#include <gtest/gtest.h>

#include <vector>

#include "editing/tests/editing_fixture.h"

namespace {

using plat::MouseButton;

// Stands in for a host that makes new objects itself. While the handler is set, the controller
// hands over the cutter and adds nothing to the array, so tests look at made and not at the object
// count.
class PressTest : public EditingTest {
protected:
    void SetUp() override {
        EditingTest::SetUp();
        ctl.onNewObject = [this](TObject*) {
            // Both lists are copied during the call, because the cutter is empty by the time the
            // press returns.
            made.push_back(ctl.cutter);
            madePts.push_back(ctl.cutterPts);
        };
    }
    std::vector<Txyvalues> made;  // the cutter of every new object the host was asked for
    std::vector<Tpoints> madePts;
};

// An x of -999 marks a press that carries a command in y. The values tried here stand for no
// command, and the press must leave before it touches anything.
TEST_F(PressTest, ACommandPressOfAnotherYChangesNothingNotEvenDragging) {
    addSquare(100, 100, 100);
    ctl.selection.add(g.getItem(0));
    g.getItem(0)->state = 3;
    // A selected object and a cutter of two points are set up so that a command run by mistake
    // would leave a trace.
    ctl.cutter = {{0, 0}, {500, 500}};
    for (const int y : {5, -1, 1, 19, 22, -999}) {
        for (const bool dragging : {false, true}) {
            ctl.dragging = dragging;
            ctl.MouseDown(nullptr, MouseButton::Left, 0, -999, y);
            EXPECT_EQ(ctl.dragging, dragging) << y;
        }
    }
    EXPECT_EQ(g.getcount(), 1);
    EXPECT_EQ(g.getItem(0)->xy, TpolyXyValues{square(100, 100, 100)});
    EXPECT_EQ(ctl.cutter.size(), 2u);
    // The counters only go up, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(backups + redraws + liveRedraws + paints + selects, 0);
}

TEST_F(PressTest, ARightPressWithThePolygonToolAfterThreePointsMakesThatTriangle) {
    ctl.setTool(TrgnUI::toolPolygon);
    press(100, 500);
    press(300, 500);
    press(200, 300);
    EXPECT_TRUE(made.empty());
    // The right press closes the ring with its first point and does not add its own position (400,
    // 200). The pixel list is closed in the same way, so both lists have four entries.
    press(400, 400, MouseButton::Right);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0], (Txyvalues{{100, 100}, {300, 100}, {200, 300}, {100, 100}}));
    EXPECT_EQ(madePts[0], (Tpoints{{100, 500}, {300, 500}, {200, 300}, {100, 500}}));
    EXPECT_TRUE(ctl.cutter.empty());
    EXPECT_TRUE(ctl.cutterPts.empty());
    EXPECT_FALSE(ctl.dragging);
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(g.getcount(), 0);  // the host makes it
}

TEST_F(PressTest, ARightPressSnappedToTheStartAddsTheCursorBeforeClosing) {
    ctl.setTool(TrgnUI::toolPolygon);
    press(100, 500);
    press(300, 500);
    press(200, 300);
    // Set by hand, as no move comes before the press. Here the right press does count as a corner:
    // (100, 300) goes in ahead of the closing point.
    ctl.snappedToStart = true;  // the guide snap aligned the cursor with the first point
    press(100, 300, MouseButton::Right);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0], (Txyvalues{{100, 100}, {300, 100}, {200, 300}, {100, 300}, {100, 100}}));
}

TEST_F(PressTest, ARightPressDiscardsTheTape) {
    ctl.setTool(TrgnUI::toolTape);
    press(100, 500);
    press(300, 500);
    // The two left presses have painted already, so the count starts afresh for the right one.
    paints = 0;
    press(200, 300, MouseButton::Right);
    EXPECT_TRUE(ctl.cutter.empty());
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(ctl.repaintbox, view->box);
    EXPECT_EQ(backups + redraws + liveRedraws, 0);
}

TEST_F(PressTest, ARightPressAfterTwoPolygonPointsOnlyDropsThem) {
    ctl.setTool(TrgnUI::toolPolygon);
    press(100, 500);
    press(300, 500);
    // Two points enclose nothing, so no object is asked for. There is no backup either, as nothing
    // is about to change.
    press(400, 400, MouseButton::Right);
    EXPECT_TRUE(made.empty());
    EXPECT_TRUE(ctl.cutter.empty());
    EXPECT_EQ(backups, 0);
}

TEST_F(PressTest, APolygonPressOnANeighboursEdgeAddsTheSharedVertexToIt) {
    addSquare(100, 100, 100);
    ctl.setTool(TrgnUI::toolPolygon);
    // The hover fills the hits that the press then works on; a press alone would not find the
    // edge.
    hoverAt(200, 150);  // the square's right edge
    press(200, 450);
    EXPECT_EQ(g.getItem(0)->xy[0].size(), 6u);
    // The right edge runs from vertex 2 at (200, 200) to vertex 3 at (200, 100), so the new vertex
    // takes index 3 and the ring grows from 5 to 6 points.
    EXPECT_EQ(g.getItem(0)->xy[0][3], (xyrec{200, 150}));
    EXPECT_EQ(g.hits().getitem(0)->hittype & 4, 4);
    EXPECT_EQ(ctl.cutter, (Txyvalues{{200, 150}}));
}

TEST_F(PressTest, OnlyLinesAndPolygonsTakeAVertexAtAnEdgeHit) {
    const int text = g.add(20, Txyvalues{{100, 100}, {150, 100}});
    for (const int tool : {TrgnUI::toolPolygon, TrgnUI::toolLine, TrgnUI::toolEdit}) {
        ctl.setTool(tool);
        g.hits().clear();
        // The hit is built by hand to make sure that the press sees an edge hit on a text. The
        // object's type has to be what stops the insertion, not a lack of hits.
        Thitrec& h = *g.hits().getitem(g.hits().add());
        h.index = text;
        h.obType = 20;
        h.hittype = 2 + 64;  // on the text's base line
        h.vertex = 0;
        pressAt(120, 100);
        EXPECT_EQ(g.getItem(text)->xy[0], (Txyvalues{{100, 100}, {150, 100}})) << tool;
        release(pixel(120, 100).x, pixel(120, 100).y);
        // The polygon and line tools keep the pressed point, which would otherwise be carried into
        // the next round.
        ctl.emptyCutter();
    }
}

TEST_F(PressTest, ACutterWhoseSecondPointLandsOnAnEdgeCutsAtOnce) {
    addSquare(100, 100, 100);
    ctl.setTool(TrgnUI::toolCutter);
    press(90, 450);  // left of the square
    EXPECT_EQ(g.getcount(), 1);
    // The cut runs from (90, 150) to (200, 150), right across the square at half its height, which
    // explains the two parts of 5000. hits2 has to be filled before the second press, since that
    // press decides by it whether to cut.
    g.hitEdge(ctl.hits2, 200, 150, 3);  // the move left the cutter's end on the right edge
    ASSERT_GT(ctl.hits2.getcount(), 0);
    ctl.withSounds = true;
    TreportRecorder recorder;
    press(200, 450);
    EXPECT_EQ(recorder.reports, (std::vector<Treport>{{TreportKind::sound, "sound_snap 25"}}));
    ASSERT_EQ(g.getcount(), 2);
    EXPECT_NEAR(ringArea(g.getItem(0)->xy[0]), 5000, 1e-6);
    EXPECT_NEAR(ringArea(g.getItem(1)->xy[0]), 5000, 1e-6);
    EXPECT_TRUE(ctl.cutter.empty());
    EXPECT_FALSE(ctl.dragging);
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(liveRedraws, 1);
}

TEST_F(PressTest, ACutterPointOffTheEdgesWaitsForMore) {
    addSquare(100, 100, 100);
    ctl.setTool(TrgnUI::toolCutter);
    press(90, 450);
    // The point (150, 150) is inside the square and hits2 is empty, so the cutter just grows.
    press(150, 450);
    EXPECT_EQ(g.getcount(), 1);
    EXPECT_EQ(ctl.cutter.size(), 2u);
    EXPECT_EQ(backups, 0);
}

TEST_F(PressTest, TheTextToolTakesTwoPointsFiftyPixelsApart) {
    setMetresPerPixel(2);
    ctl.setTool(TrgnUI::toolText);
    press(100, 100);
    ASSERT_EQ(made.size(), 1u);
    // At 2 metres per pixel, pixel (100, 100) is 200 metres across and (600 - 100) times 2 = 1000
    // metres up. The second point is 50 px or 100 metres to the right, at x = 300.
    EXPECT_EQ(made[0], (Txyvalues{{200, 1000}, {300, 1000}}));
    EXPECT_EQ(madePts[0], (Tpoints{{100, 100}, {150, 100}}));
    EXPECT_EQ(backups, 1);
    EXPECT_TRUE(ctl.cutter.empty());

    ctl.setTool(TrgnUI::toolPoint);
    press(10, 10, MouseButton::Right);  // points and texts take the left button only
    EXPECT_EQ(made.size(), 1u);
    press(10, 10);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[1], (Txyvalues{{20, 1180}}));
}

TEST_F(PressTest, APointWithoutAHostIsAddedWithTheNextSerialAndTheNewObjectStyle) {
    // With no handler the controller adds the object itself, so the array grows and made stays
    // empty.
    ctl.onNewObject = nullptr;
    g.highestDataId = 7;
    // The host's own callback puts "#" into the caption. The caption checked at the end is the
    // serial, so the "#" has to be replaced after this callback has run.
    g.onAdd = [](TObject* ob) { static_cast<Tgob*>(ob)->setCaption("#"); };
    ctl.brush.newStyle = 40003;
    ctl.setTool(TrgnUI::toolPoint);
    press(100, 100);
    ASSERT_EQ(g.getcount(), 1);
    const Tgob& point = *g.getItem(0);
    EXPECT_EQ(point.obType(), 1);
    EXPECT_EQ(point.xy[0], (Txyvalues{{100, 500}}));
    // The point does not take newStyle as it stands: 40003 arrives as 20003.
    EXPECT_EQ(point.styleNumber, 20003);
    EXPECT_EQ(point.dataid, 8u);
    EXPECT_EQ(g.highestDataId, 8u);
    EXPECT_EQ(point.caption(), "8");
}

// Presses with the edit tool, which act on the hits left by a hover: on an edge they insert a
// vertex and report it, on a vertex they insert none.
class EditPressTest : public PressTest {
protected:
    void SetUp() override {
        PressTest::SetUp();
        ctl.setTool(TrgnUI::toolEdit);
        ctl.onNewVertex = [this](Thitrec&) { ++newVertices; };
    }
    int newVertices = 0;
};

TEST_F(EditPressTest, AnEdgeDragWithASelectedHitMovesOnlyTheSelected) {
    addSquare(100, 100, 100);
    addSquare(200, 100, 100);  // shares the edge x = 200
    g.getItem(1)->state = 3;
    ctl.selection.add(g.getItem(1));
    // The edge x = 200 belongs to both squares, so the hover finds two hits. The press has to
    // reduce them to the selected one before it inserts a vertex, or the unselected square would
    // get one too.
    hoverAt(200, 150);
    ASSERT_EQ(g.hits().getcount(), 2);
    const TPoint p = pixel(200, 150);
    ctl.MouseDown(nullptr, MouseButton::Left, 0, p.x, p.y);
    ASSERT_EQ(g.hits().getcount(), 1);
    EXPECT_EQ(g.hits().getitem(0)->index, 1);
    ASSERT_EQ(ctl.dragVertex.size(), 1u);
    EXPECT_EQ(ctl.dragVertex[0].object, 1);
    EXPECT_EQ(ctl.dragVertex[0].xi, p.x);
    EXPECT_EQ(newVertices, 1);
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(ctl.dragType, 1);

    // These lines stand for the moves of the drag. They come after the press, which clears the
    // moved flag.
    ctl.brush.moved = true;  // the drag ended on a snap target
    ctl.snapX = 250;
    ctl.snapY = 150;
    EXPECT_TRUE(release(p.x, p.y));
    EXPECT_EQ(g.getItem(0)->xy[0], square(100, 100, 100));
    const Txyvalues& moved = g.getItem(1)->xy[0];
    // The vertex inserted at (200, 150) lies between (200, 100) and (200, 200) of the second
    // square, so it has index 1, and the release puts it on the snap target.
    ASSERT_EQ(moved.size(), 6u);
    EXPECT_EQ(moved[0], (xyrec{200, 100}));
    EXPECT_EQ(moved[1], (xyrec{250, 150}));
    EXPECT_EQ(moved[2], (xyrec{200, 200}));
    EXPECT_EQ(g.hits().getcount(), 0);
    EXPECT_TRUE(g.changed());
    EXPECT_EQ(liveRedraws, 1);
}

TEST_F(EditPressTest, AClickRemovesTheVertexItsPressInserted) {
    addSquare(100, 100, 100);
    hoverAt(150, 200);  // the top edge
    const TPoint p = pixel(150, 200);
    ctl.MouseDown(nullptr, MouseButton::Left, 0, p.x, p.y);
    EXPECT_EQ(g.getItem(0)->xy[0].size(), 6u);
    EXPECT_EQ(newVertices, 1);
    // The drag has not moved, so the vertex inserted by the press is taken out again and a mere
    // click leaves no trace in the outline.
    EXPECT_TRUE(release(p.x, p.y));
    EXPECT_EQ(g.getItem(0)->xy[0], square(100, 100, 100));
    // The first release ended the drag, so it is switched on again by hand to let the second one
    // through to the hits.
    ctl.dragging = true;  // a second release over the same hits takes nothing more
    release(p.x, p.y);
    EXPECT_EQ(g.getItem(0)->xy[0], square(100, 100, 100));
}

TEST_F(EditPressTest, AVertexPressInsertsNothingAndAPolygonsFirstVertexSnapsWithItsClosingOne) {
    addSquare(100, 100, 100);
    hoverAt(100, 100);  // vertex 0, also the closing vertex
    const TPoint p = pixel(100, 100);
    ctl.MouseDown(nullptr, MouseButton::Left, 0, p.x, p.y);
    EXPECT_EQ(newVertices, 0);
    EXPECT_EQ(g.getItem(0)->xy[0].size(), 5u);
    // The moved flag stays off here, and the target still applies, since this vertex was there
    // before the press.
    ctl.snapX = 90;
    ctl.snapY = 80;
    release(p.x, p.y);
    const Txyvalues& ring = g.getItem(0)->xy[0];
    EXPECT_EQ(ring.front(), (xyrec{90, 80}));
    EXPECT_EQ(ring.back(), (xyrec{90, 80}));
    EXPECT_DOUBLE_EQ(g.getItem(0)->y1, 80);
}

TEST_F(EditPressTest, ASnapTargetAlsoGivesANeighboursEdgeTheSharedVertex) {
    addSquare(100, 100, 100);
    addSquare(300, 100, 100);
    hoverAt(200, 200);  // the first square's corner
    ctl.MouseDown(nullptr, MouseButton::Left, 0, pixel(200, 200).x, pixel(200, 200).y);
    // hits2 stands for the edges under the end of the drag, while the first list still holds the
    // corner being dragged. The release needs both: one to move the corner, the other to give the
    // second square its vertex.
    g.hitEdge(ctl.hits2, 300, 150, 3);  // dragged onto the second square's left edge
    ctl.snapX = 300;
    ctl.snapY = 150;
    ctl.brush.moved = true;
    release(pixel(300, 150).x, pixel(300, 150).y);
    EXPECT_EQ(g.getItem(0)->xy[0][2], (xyrec{300, 150}));
    ASSERT_EQ(g.getItem(1)->xy[0].size(), 6u);
    EXPECT_EQ(g.getItem(1)->xy[0][1], (xyrec{300, 150}));
}

TEST_F(PressTest, ThePanFramesBorderNeverReachesTheTool) {
    ctl.setTool(TrgnUI::toolPolygon);
    ctl.withPanFrame = true;
    ctl.panBox = {30, 30, 770, 570};
    struct Case {
        int x, y;
    };
    // The inner box begins at 30, so (29, 30) is still border while (30, 30), pressed further
    // down, goes to the tool.
    for (const Case& c : {Case{10, 300}, Case{799, 599}, Case{29, 30}, Case{400, 585}}) {
        press(c.x, c.y);
        EXPECT_TRUE(ctl.inPanFrame) << c.x << "," << c.y;
        EXPECT_TRUE(ctl.cutter.empty());
        EXPECT_FALSE(release(c.x, c.y));  // no pending centre: the view stays
        EXPECT_FALSE(ctl.inPanFrame);
    }
    EXPECT_DOUBLE_EQ(view->centrex, 400);
    EXPECT_EQ(redraws, 0);

    press(30, 30);  // inside the inner box
    EXPECT_FALSE(ctl.inPanFrame);
    EXPECT_EQ(ctl.cutter, (Txyvalues{{30, 570}}));
    EXPECT_TRUE(release(30, 30));

    press(5, 300);
    // Set after the press, as the move that would do it is left out. The release then centres the
    // view on it and still returns false, because the press belonged to the frame.
    ctl.panX = 100;  // the move in the border set a new centre
    ctl.panY = 200;
    EXPECT_FALSE(release(5, 300));
    EXPECT_DOUBLE_EQ(view->centrex, 100);
    EXPECT_DOUBLE_EQ(view->centrey, 200);
    EXPECT_EQ(redraws, 1);
    // The cutter's world point (30, 570) stays, but its pixel has to be worked out again: 400 + 30
    // - 100 = 330 and 300 - (570 - 200) = -70.
    EXPECT_EQ(ctl.cutterPts, (Tpoints{{330, -70}}));  // the cutter follows the view
    EXPECT_EQ(ctl.cutter.size(), 1u);
}

TEST_F(PressTest, WithoutThePanFrameTheBorderGoesToTheToolAndOutsideTheViewToNothing) {
    ctl.setTool(TrgnUI::toolPolygon);
    ctl.panBox = {30, 30, 770, 570};
    press(10, 300);
    EXPECT_EQ(ctl.cutter.size(), 1u);
    // x = 900 is outside the view of 800 px, so the press adds no point.
    press(900, 300);
    EXPECT_EQ(ctl.cutter.size(), 1u);
}

TEST_F(PressTest, LeavingTheSnapAndJoinToolsClearsTheCutterAndTheBrushToolsSetTheMode) {
    ctl.setTool(TrgnUI::toolJoin);
    press(10, 10);
    ASSERT_EQ(ctl.cutter.size(), 1u);
    ctl.setTool(TrgnUI::toolPolygon);
    EXPECT_TRUE(ctl.cutter.empty());
    EXPECT_EQ(ctl.priorTool, TrgnUI::toolJoin);
    press(10, 10);
    // Going from the polygon tool to the line tool keeps the point, unlike leaving the join tool
    // above.
    ctl.setTool(TrgnUI::toolLine);  // other tools keep it
    EXPECT_EQ(ctl.cutter.size(), 1u);
    for (const auto& [tool, mode] : {std::pair{TrgnUI::toolErase, 3}, {TrgnUI::toolModify, 4}, {TrgnUI::toolAdd, 1}}) {
        ctl.setTool(tool);
        EXPECT_EQ(ctl.addMode, mode);
    }
}

TEST_F(PressTest, AReleaseOfTheSelectToolMidLassoKeepsTheLassoGoing) {
    addSquare(100, 100, 100);
    ctl.setTool(TrgnUI::toolSelect);
    // With hitChoice at 3 or 4 a lasso is under way. A release in the middle must not finish it,
    // so the gesture and the point stay and nothing gets selected.
    for (const int gesture : {3, 4}) {
        ctl.hitChoice = gesture;
        ctl.cutter = {{150, 150}};
        ctl.cutterPts = {pixel(150, 150)};
        ctl.dragging = true;
        EXPECT_TRUE(release(pixel(150, 150).x, pixel(150, 150).y));
        EXPECT_EQ(ctl.hitChoice, gesture);
        EXPECT_EQ(ctl.cutter.size(), 1u);
        EXPECT_EQ(selects, 0);
        EXPECT_EQ(g.getItem(0)->state, 0);
    }
}

TEST_F(PressTest, TheLineToolFinishesOnItsStartPoint) {
    ctl.setTool(TrgnUI::toolLine);
    press(100, 100);
    press(200, 100);
    press(200, 200);
    // Needed because the press alone does not compare its position with the start.
    ctl.overStart = true;  // the move snapped onto the first point
    press(100, 100);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0], (Txyvalues{{100, 500}, {200, 500}, {200, 400}, {100, 500}}));
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(liveRedraws, 1);
    EXPECT_TRUE(ctl.cutter.empty());
}

TEST_F(PressTest, TheTapeGivesItsAreaToTheHostOrAsAMessage) {
    ctl.setTool(TrgnUI::toolTape);
    const auto measure = [this] {
        press(100, 500);
        press(100, 400);
        press(200, 400);
        press(200, 500);
        ctl.overStart = true;
        press(100, 500);
        // Cleared again, or the first press of the second measurement would count as being on the
        // start.
        ctl.overStart = false;
    };
    int areas = 0;
    ctl.onArea = [&areas](TObject*) { ++areas; };
    measure();
    EXPECT_EQ(areas, 1);
    EXPECT_DOUBLE_EQ(ctl.polyArea, 10000);
    EXPECT_EQ(backups, 0);

    ctl.onArea = nullptr;
    TreportRecorder recorder;
    measure();
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].kind, TreportKind::notice);
    // Finding the text at position 0 tests that it begins with "Area: "; the figure and its unit
    // are left open.
    EXPECT_EQ(recorder.reports[0].text.rfind("Area: ", 0), 0u) << recorder.reports[0].text;
}

TEST_F(PressTest, JoinMergesThePolygonsUnderTwoPointsOrBeeps) {
    addSquare(100, 100, 100);
    addSquare(200, 100, 100);
    ctl.setTool(TrgnUI::toolJoin);
    {
        // The recorder lives in this block only, so the successful join below is not part of what
        // it collects.
        TreportRecorder recorder;
        pressAt(150, 150);
        pressAt(500, 500);  // on no polygon
        EXPECT_EQ(recorder.reports, (std::vector<Treport>{{TreportKind::sound, ""}}));
    }
    EXPECT_EQ(g.getcount(), 2);
    // The backup was counted although nothing was merged.
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(liveRedraws, 0);
    EXPECT_TRUE(ctl.cutter.empty());
    // The second square is about to be absorbed and removed from the array. If the selection kept
    // it, it would refer to an object that is no longer there.
    ctl.selection.add(g.getItem(1));  // the absorbed polygon leaves the selection with the array
    g.getItem(1)->state = 3;
    pressAt(150, 150);
    pressAt(250, 150);
    ASSERT_EQ(g.getcount(), 1);
    EXPECT_NEAR(g.getItem(0)->area(), 20000, 1e-6);
    EXPECT_EQ(liveRedraws, 1);
    EXPECT_EQ(ctl.selection.getcount(), 0);
}

TEST_F(PressTest, TheMetresOfABrushInAViewWithoutScaleAreNotTurnedIntoPixels) {
    ctl.sizeAsMetres = true;
    view->fmp = 0;
    // The view is given again after its scale was set to 0, so that the brush size in metres is
    // worked out under that scale, where dividing by metres per pixel must be avoided.
    ctl.setView(view.get());
    ctl.setTool(TrgnUI::toolText);
    press(100, 100);
    ASSERT_EQ(made.size(), 1u);
    // The text's 50 px come to 0 metres, so its two points fall together.
    EXPECT_EQ(made[0][0].x, made[0][1].x);
}

// A painter that only counts what it is asked for.
class TcountingPainter : public TeditPainter {
public:
    void doRepaint(TrgnUI&) override { ++repaints; }
    // The controller learns the inner box from the painter: this one leaves a border of 30 px,
    // which makes {30, 30, 770, 570} in the fixture's view.
    void drawPanFrame(TrgnUI& ui, Tview& view) override { ui.panBox = {30, 30, view.box.right - 30, view.box.bottom - 30}; }
    void drawRotation(const Tselection& s, Tview&) override { rotations += s.getcount(); }
    void drawMoving(const Tselection& s, Tview&) override { moves += s.getcount(); }
    void makeCursor(TrgnUI&, int choice, int size) override { cursors.push_back({choice, size}); }
    void showCursor(TrgnUI&) override {}
    void repairCursor(TrgnUI&) override { ++repairs; }
    void flashSnap(TrgnUI&, int, int) override {}
    void restoreSnap(TrgnUI&) override {}
    void popupMenu(TrgnUI&, const TeditMenu&, int, int) override {}
    int repaints = 0, rotations = 0, moves = 0, repairs = 0;
    std::vector<std::pair<int, int>> cursors;
};

TEST_F(PressTest, PaintingGoesThroughThePainter) {
    TcountingPainter painter;
    ctl.setPainter(&painter);
    // Setting the painter asks for a brush cursor at once, before a view or tool changes.
    EXPECT_EQ(painter.cursors, (std::vector<std::pair<int, int>>{{0, 20}}));  // the circle brush of 20
    ctl.sizeAsMetres = true;
    ctl.size = 30;
    setMetresPerPixel(2);
    ctl.setView(view.get());
    // A brush of 30 metres at 2 metres per pixel is 15 px wide, and giving the view again is what
    // brings the new cursor about.
    EXPECT_EQ(painter.cursors.back(), (std::pair<int, int>{0, 15}));
    ctl.doRepaint();
    ctl.DrawPanFrame(*view);
    EXPECT_EQ(painter.repaints, 1);
    EXPECT_EQ(ctl.panBox, (plat::Rect{30, 30, 770, 570}));

    addSquare(100, 100, 100);
    ctl.selection.add(g.getItem(0));
    // The selection draws through the same painter although it was given to the controller only.
    ctl.selection.DrawRotation(*view);
    ctl.selection.DrawMoving(*view);
    EXPECT_EQ(painter.rotations, 1);
    EXPECT_EQ(painter.moves, 1);

    ctl.setTool(TrgnUI::toolLine);
    press(100, 100);  // points off the start: the cursor patch goes back each time
    press(150, 100);
    press(200, 100, MouseButton::Right);
    EXPECT_EQ(painter.repairs, 3);
    // Two points are enough for a line, so the right press makes the object, where the polygon
    // tool would drop them.
    EXPECT_EQ(made.size(), 1u);
}

}  // namespace
