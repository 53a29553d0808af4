/*
 * Checks the controller's selection on small layers of squares and points, and the lookup between
 * tool names and codes. Copying, cutting, moving and turning follow one pattern: select objects,
 * set the start position or the centre, switch the mode on, change the position or angle, then
 * paste or switch the mode off. An object's state number follows it through these steps: 3 when
 * selected, 1 during a move or turn, -1 while cut, 0 once dropped. The selection points at the
 * layer's own objects, so results are read from the layer as well as from the selection.
 */
#include "editing/e_selection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "editing/tests/editing_fixture.h"
#include "foundation/i_base_os.h"

namespace {

class SelectionTest : public EditingTest {
protected:
    // The controller's own selection, which the fixture has tied to the layer g, so edits made
    // here show up in g.
    Tselection& sel = ctl.selection;
    // Sets state 3 by hand before adding, as the tests rely on state and list agreeing. The index
    // is the object's place in g at the time of the call.
    Tgob& select(int index) {
        Tgob& ob = *g.getItem(index);
        ob.state = 3;
        sel.add(&ob);
        return ob;
    }
};

// The lookup ignores case, and an unknown name gives 0, the same code as "reference point", so 0
// alone doesn't prove a match. The two directions aren't inverses either: "reference point" gives
// 0, yet code 50 gives that name.
TEST(ToolCodes, NamesAndCodesOfTheTable) {
    struct Case {
        const char* name;
        int code;
    };
    for (const Case& c : {Case{"DATA QUERY", 3}, Case{"data", 3}, Case{"reference point", 0}, Case{"snap", 55},
                          Case{"Join", 56}, Case{"no such tool", 0}})
        EXPECT_EQ(Tos::toolcode(c.name), c.code) << c.name;
    EXPECT_EQ(Tos::toolname(4), "none");
    EXPECT_EQ(Tos::toolname(50), "reference point");
    EXPECT_EQ(Tos::toolname(19), "none");
    EXPECT_EQ(Tos::toolname(63), "modify");
}

// Each paste shifts by the distance between the two down positions, (25 - 5, 15 - 5) = (20, 10).
// The new copy becomes the selection and copy mode stays on, so the second paste starts from the
// first copy and lands at (40, 20).
TEST_F(SelectionTest, PasteTwiceInCopyModeMakesTwoCopiesEachOffsetFromTheLast) {
    addSquare(0, 0, 10);
    Tgob& original = select(0);
    sel.downx = 5;
    sel.downy = 5;
    sel.setMode(1);
    EXPECT_EQ(original.state, 3);  // copying leaves the states
    sel.downx = 25;
    sel.downy = 15;  // the menu opened 20 right and 10 up
    sel.Paste();
    sel.Paste();
    ASSERT_EQ(g.getcount(), 3);
    EXPECT_EQ(g.getItem(0)->xy[0], square(0, 0, 10));
    EXPECT_EQ(g.getItem(1)->xy[0], square(20, 10, 10));
    EXPECT_EQ(g.getItem(2)->xy[0], square(40, 20, 10));
    EXPECT_EQ(g.getItem(0)->state, 0);
    EXPECT_EQ(g.getItem(1)->state, 0);
    EXPECT_EQ(g.getItem(2)->state, 3);
    ASSERT_EQ(sel.getcount(), 1);
    EXPECT_EQ(sel.getItem(0), g.getItem(2));
    EXPECT_EQ(sel.mode(), 1);
    EXPECT_DOUBLE_EQ(g.getItem(2)->x1, 40);
}

// A cut object stays in the layer with state -1, so pasting adds nothing: the count stays 2 and
// the square at x = 50 moves by 100 to 150.
TEST_F(SelectionTest, CutHidesAndPasteMovesTheObjectsThemselves) {
    addSquare(0, 0, 10);
    addSquare(50, 0, 10);
    select(1);
    sel.downx = sel.downy = 0;
    sel.setMode(2);
    EXPECT_EQ(g.getItem(1)->state, -1);
    sel.downx = 100;
    sel.Paste();
    ASSERT_EQ(g.getcount(), 2);
    EXPECT_EQ(g.getItem(1)->xy[0], square(150, 0, 10));
    EXPECT_EQ(g.getItem(1)->state, 3);
}

TEST_F(SelectionTest, AMoveUnderThreePixelsMovesNothingWithTheSnapSound) {
    setMetresPerPixel(2);  // 3 pixels are 6 metres
    struct Case {
        double dx, dy;
        bool moves;
    };
    // The limit applies to each axis, not to the distance: (5.9, -5.9) is about 8.3 metres long
    // and still doesn't move, while exactly 6 on one axis does.
    for (const Case& c : {Case{5.9, -5.9, false}, Case{0, 0, false}, Case{6, 0, true}, Case{0, -7, true}}) {
        // The selection holds pointers into g, so both are emptied before the next case.
        g.clearObjects();
        sel.a.clear();
        addSquare(0, 0, 10);
        select(0);
        sel.downx = sel.copyx = 100;
        sel.downy = sel.copyy = 100;
        sel.setMoving(true);
        EXPECT_EQ(g.getItem(0)->state, 1);
        sel.copyx += c.dx;
        sel.copyy += c.dy;
        TreportRecorder recorder;
        sel.setMoving(false);
        EXPECT_FALSE(sel.moving());
        EXPECT_EQ(g.getItem(0)->state, 3);
        if (c.moves) {
            EXPECT_TRUE(recorder.reports.empty());
            EXPECT_DOUBLE_EQ(g.getItem(0)->xy[0][2].x, 10 + c.dx);
            EXPECT_DOUBLE_EQ(g.getItem(0)->y1, c.dy);
            EXPECT_EQ(g.getItem(0)->seedx(), Tgob::noSeed);
        } else {
            EXPECT_EQ(g.getItem(0)->xy[0], square(0, 0, 10)) << c.dx;
            EXPECT_EQ(recorder.reports, (std::vector<Treport>{{TreportKind::sound, "sound_snap 50"}}));
        }
    }
}

// The centre is (0, 0), yet a point selected alone stays at (30, 40); the quarter turn goes to its
// text instead, 10 + 90 = 100 degrees.
TEST_F(SelectionTest, RotatingOnePointTurnsOnlyItsText) {
    const int point = g.addPoint(30, 40);
    Tgob& ob = select(point);
    ob.setTextrotation(10);
    sel.copyx = 0;
    sel.copyy = 0;
    sel.setRotate(true);
    EXPECT_EQ(ob.state, 1);
    sel.setRotation(std::numbers::pi / 2);
    sel.setRotate(false);
    EXPECT_EQ(ob.xy[0][0], (xyrec{30, 40}));
    EXPECT_DOUBLE_EQ(ob.textrotation(), 100);
    EXPECT_EQ(ob.state, 3);
}

// With two objects selected the point does travel round the centre. A clockwise quarter turn takes
// (x, y) to (y, -x), so (0, 20) becomes (20, 0) and (10, 10) becomes (10, -10), and the square's
// bounds follow.
TEST_F(SelectionTest, RotationTurnsEveryVertexClockwiseAboutTheCentre) {
    addSquare(0, 0, 10);
    g.addPoint(0, 20);
    select(0);
    select(1);
    sel.copyx = sel.copyy = 0;
    sel.setRotate(true);
    sel.setRotation(std::numbers::pi / 2);  // bearings grow clockwise: +y turns to +x
    sel.setRotate(false);
    EXPECT_NEAR(g.getItem(1)->xy[0][0].x, 20, 1e-9);
    EXPECT_NEAR(g.getItem(1)->xy[0][0].y, 0, 1e-9);
    EXPECT_NEAR(g.getItem(0)->xy[0][2].x, 10, 1e-9);
    EXPECT_NEAR(g.getItem(0)->xy[0][2].y, -10, 1e-9);
    EXPECT_NEAR(g.getItem(0)->y1, -10, 1e-9);
}

TEST_F(SelectionTest, RotationsSnapToQuarterDegrees) {
    constexpr double degree = std::numbers::pi / 180;
    // 10.13 is 40.52 quarters and rounds to 41, or 10.25. Negative angles round to the nearest
    // quarter too, and 359.9 becomes 360 without wrapping to 0.
    for (const auto& [given, kept] : {std::pair{10.1, 10.0}, {10.13, 10.25}, {-0.2, -0.25}, {359.9, 360.0}}) {
        sel.setRotation(given * degree);
        EXPECT_NEAR(sel.rotation() / degree, kept, 1e-9) << given;
    }
}

TEST_F(SelectionTest, ARotationFinishedBeforeItTookAnAngleTurnsNothing) {
    addSquare(0, 0, 10);
    select(0);
    sel.setRotate(true);
    // -99 stands for no angle taken yet; finishing with it must leave the vertices exactly equal,
    // not turned by -99 radians.
    sel.setRotation(-99);
    sel.setRotate(false);
    EXPECT_EQ(g.getItem(0)->xy[0], square(0, 0, 10));
}

TEST_F(SelectionTest, ClearOfTheOnlyObjectEndsTheCopyMode) {
    addSquare(0, 0, 10);
    addSquare(20, 0, 10);
    select(0);
    sel.setMode(1);
    sel.clear(5);  // outside the list
    EXPECT_EQ(sel.getcount(), 1);
    sel.clear(0);
    EXPECT_EQ(sel.getcount(), 0);
    EXPECT_EQ(sel.mode(), 0);
    EXPECT_EQ(g.getItem(0)->state, 0);

    // With a second object still listed, removing the first keeps the copy mode on.
    select(0);
    select(1);
    sel.setMode(1);
    sel.clear(0);
    EXPECT_EQ(sel.getcount(), 1);
    EXPECT_EQ(sel.getItem(0), g.getItem(1));
    EXPECT_EQ(sel.mode(), 1);
    EXPECT_EQ(g.getItem(0)->state, 0);
}

// The selection order 1, 4, 2 is deliberately unsorted: each removal shifts later indices, yet
// exactly the squares at 0 and 60 must remain.
TEST_F(SelectionTest, DeleteRemovesEverySelectedObjectWhateverTheRenumbering) {
    for (int i = 0; i < 5; ++i) addSquare(20.0 * i, 0, 10);
    select(1);
    select(4);
    select(2);
    sel.setMode(1);
    sel.Delete();
    ASSERT_EQ(g.getcount(), 2);
    EXPECT_DOUBLE_EQ(g.getItem(0)->x1, 0);
    EXPECT_DOUBLE_EQ(g.getItem(1)->x1, 60);
    EXPECT_EQ(sel.getcount(), 0);
    EXPECT_EQ(sel.mode(), 0);
}

TEST_F(SelectionTest, OrderOperationsMoveTheSelectedObjects) {
    for (int i = 0; i < 4; ++i) addSquare(20.0 * i, 0, 10);
    // Pointers identify the objects here, because their indices change with every reordering.
    const Tgob* second = g.getItem(1);
    const Tgob* third = g.getItem(2);
    select(1);
    select(2);
    sel.bringToFront();  // the last selected first, so the first selected ends on top
    EXPECT_EQ(g.getItem(2), third);
    EXPECT_EQ(g.getItem(3), second);
    sel.sendToBack();  // in selection order, so the last selected ends at the back
    EXPECT_EQ(g.getItem(0), third);
    EXPECT_EQ(g.getItem(1), second);
    sel.Swap();
    EXPECT_EQ(g.getItem(0), second);
    EXPECT_EQ(g.getItem(1), third);
}

// Object 0 is both listed and in state 3, yet appears once afterwards; object 1, not in state 3,
// stays out.
TEST_F(SelectionTest, ImportTakesTheObjectsInStateThreeAlsoWhenAlreadyListed) {
    for (int i = 0; i < 3; ++i) addSquare(20.0 * i, 0, 10);
    select(0);
    g.getItem(2)->state = 3;
    sel.importSel(g);
    ASSERT_EQ(sel.getcount(), 2);
    EXPECT_EQ(sel.getItem(0), g.getItem(0));
    EXPECT_EQ(sel.getItem(1), g.getItem(2));
    EXPECT_EQ(g.getItem(0)->state, 3);
}

TEST_F(SelectionTest, ReplaceWritesResultsBackOverTheSelection) {
    addSquare(0, 0, 10);
    addSquare(20, 0, 10);
    select(1);
    TgobArray result;
    result.add(6, square(100, 100, 5));
    sel.Replace(result, false);  // as many results as selected: written in place
    ASSERT_EQ(g.getcount(), 2);
    EXPECT_EQ(g.getItem(1)->xy[0], square(100, 100, 5));
    EXPECT_EQ(sel.getItem(0), g.getItem(1));

    // Two results now face one selected object, so that object goes and both results join the
    // layer: 2 - 1 + 2 = 3. The layer's right bound grows to 200 + 5.
    result.add(6, square(200, 200, 5));
    sel.Replace(result, false);  // more results: the selection is replaced by them
    ASSERT_EQ(g.getcount(), 3);
    EXPECT_EQ(g.getItem(1)->xy[0], square(100, 100, 5));
    EXPECT_EQ(g.getItem(2)->xy[0], square(200, 200, 5));
    EXPECT_EQ(sel.getcount(), 2);
    EXPECT_EQ(g.getItem(2)->state, 3);
    EXPECT_DOUBLE_EQ(g.x2, 205);
}

}  // namespace
