// The editing keys: Backspace, Delete and Escape on the cutter and a selection gesture,
// Escape on a rotation or move, Enter on a polygon, Delete on vertices, holes and the
// selection, C dividing lines and opening polygons, J and U closing and joining lines.
#include <vector>

#include "editing_fixture.h"

namespace {

constexpr int kBackspace = 8, kEnter = 13, kEscape = 27, kDelete = 46, kC = 67, kJ = 74, kU = 85;

// Each test sets the tool, the objects or the cutter directly, places the cursor, then sends one
// key code and checks both the return value and what changed. A true result means the key was used
// here, false leaves it to the host.
class KeysTest : public EditingTest {
protected:
    // A move of the edit tool to the world point: its hover hits are what lies within 3 px.
    void hover(double wx, double wy) {
        // The pixel and the world position are both set before MouseMove, so that they agree on
        // the same point when the move looks for hits.
        const TPoint p = pixel(wx, wy);
        at(p.x, p.y);
        view->worldx = wx;
        view->worldy = wy;
        ctl.MouseMove(nullptr, 0, p.x, p.y);
    }
    bool key(int code, plat::ShiftState shift = 0) { return ctl.KeyDown(code, shift); }
    // Fills the two lists in step, each point once in world coordinates and once in pixels,
    // because the keys must shorten or empty both together. The old cutter goes first, so repeated
    // calls do not add up.
    void setCutter(const Txyvalues& points) {
        ctl.emptyCutter();
        for (const xyrec& p : points) {
            ctl.cutter.push_back(p);
            ctl.cutterPts.push_back(pixel(p.x, p.y));
        }
    }
    // The reference points into the live object, so it must not be kept across a key that may
    // delete that object. Ring 0 is the outer ring or first part, and later ones are holes or
    // further parts. Neither index is checked.
    const Txyvalues& ringOf(int object, int ring = 0) const { return g.getItem(object)->xy[static_cast<std::size_t>(ring)]; }
};

// ---------------------------------------------------------------- the cutter

TEST_F(KeysTest, BackspaceDeleteAndEscapeOnAOnePointLassoEmptyItAndGoBackToThePriorTool) {
    for (const int code : {kBackspace, kDelete, kEscape}) {
        SCOPED_TRACE(code);
        // The order of these two calls makes the line tool the prior one, which is the tool the
        // key has to bring back.
        ctl.setTool(TrgnUI::toolLine);
        ctl.setTool(TrgnUI::toolData);
        ctl.hitChoice = 3;  // a Ctrl lasso with its first point
        setCutter({{100, 100}});
        // Counted after the setup, so that only the repaint caused by the key itself is measured.
        const int before = paints;
        EXPECT_TRUE(key(code));
        EXPECT_TRUE(ctl.cutter.empty());
        EXPECT_TRUE(ctl.cutterPts.empty());
        EXPECT_EQ(ctl.hitChoice, 0);
        EXPECT_EQ(ctl.tool(), TrgnUI::toolLine);
        EXPECT_EQ(ctl.repaintbox, view->box);
        EXPECT_EQ(paints, before + 1);
    }
}

TEST_F(KeysTest, BackspaceEndsACtrlLassoStartedByAPress) {
    ctl.setTool(TrgnUI::toolLine);
    ctl.setTool(TrgnUI::toolData);
    // Here real mouse events build the lasso, which confirms that hitChoice 3 with a single point,
    // set by hand in the test above, is the state a Ctrl press leaves.
    press(100, 100, plat::MouseButton::Left, plat::ssCtrl);
    release(100, 100);
    ASSERT_EQ(ctl.hitChoice, 3);
    ASSERT_EQ(ctl.cutter.size(), 1u);
    EXPECT_TRUE(key(kBackspace));
    EXPECT_TRUE(ctl.cutter.empty());
    EXPECT_EQ(ctl.hitChoice, 0);
    EXPECT_EQ(ctl.tool(), TrgnUI::toolLine);
}

// Backspace ends the drawing only at the last remaining point. With three points it drops 200, 200
// from both lists and leaves two, and the tool does not change.
TEST_F(KeysTest, BackspaceTakesTheLastPointOffALongerCutterAndKeepsTheTool) {
    ctl.setTool(TrgnUI::toolLine);
    setCutter({{100, 100}, {200, 100}, {200, 200}});
    EXPECT_TRUE(key(kBackspace));
    EXPECT_EQ(ctl.cutter, (Txyvalues{{100, 100}, {200, 100}}));
    EXPECT_EQ(ctl.cutterPts.size(), 2u);
    EXPECT_EQ(ctl.tool(), TrgnUI::toolLine);
    // Escape takes the two remaining points at once, where Backspace would need two presses.
    EXPECT_TRUE(key(kEscape));
    EXPECT_TRUE(ctl.cutter.empty());
    // With nothing to take off the key is the host's (its Backspace undoes).
    EXPECT_FALSE(key(kBackspace));
    EXPECT_FALSE(key(kEscape));
}

TEST_F(KeysTest, EnterFinishesAPolygonOnlyWhenSnappedToItsStart) {
    int made = 0;
    ctl.onNewObject = [&](TObject*) { ++made; };
    ctl.setTool(TrgnUI::toolPolygon);
    setCutter({{100, 100}, {100, 200}, {200, 200}});
    // The cursor is inside the view, so the first refusal can come only from snappedToStart being
    // false.
    at(150, 450);
    ctl.snappedToStart = false;
    EXPECT_FALSE(key(kEnter));
    EXPECT_EQ(made, 0);
    EXPECT_EQ(ctl.cutter.size(), 3u);
    ctl.snappedToStart = true;
    at(-999, 0);  // a cursor off the view: a press there would be the cut command
    EXPECT_FALSE(key(kEnter));
    EXPECT_EQ(made, 0);
    // A command that changes objects counts a backup, so zero shows that the position off the view
    // started none.
    EXPECT_EQ(backups, 0);
    at(150, 450);
    EXPECT_FALSE(key(kEnter));  // finished, yet not reported as handled
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(ctl.cutter.empty());
}

TEST_F(KeysTest, EscapeCancelsARotationAndAMoveOfTheSelection) {
    ctl.setTool(TrgnUI::toolEdit);
    const int p = g.add(2, Txyvalues{{100, 100}, {200, 100}});
    ctl.selection.add(g.getItem(p));
    ctl.selection.copyx = ctl.selection.copyy = 100;
    // The angle is not zero, so an Escape that applied the rotation instead of dropping it would
    // show in the ring's points.
    ctl.selection.setRotation(0.7);
    ctl.selection.setRotate(true);
    EXPECT_TRUE(key(kEscape));
    EXPECT_FALSE(ctl.selection.rotating());
    EXPECT_EQ(ringOf(p), (Txyvalues{{100, 100}, {200, 100}}));
    EXPECT_EQ(liveRedraws, 1);

    // The pending move runs from 0, 0 to 500, 300. If Escape finished it instead of cancelling,
    // the first point would go from 100, 100 to 600, 400.
    ctl.selection.downx = ctl.selection.downy = 0;
    ctl.selection.setMoving(true);
    ctl.selection.copyx = 500;  // the move's current point
    ctl.selection.copyy = 300;
    TreportRecorder recorder;  // the selection's snap sound of a move that moves nothing
    EXPECT_TRUE(key(kEscape));
    EXPECT_FALSE(ctl.selection.moving());
    EXPECT_EQ(ringOf(p), (Txyvalues{{100, 100}, {200, 100}}));
    // State 3 is the value these tests give a selected object, so cancelling the move does not
    // deselect it.
    EXPECT_EQ(g.getItem(p)->state, 3);
    EXPECT_EQ(liveRedraws, 2);
}

// ---------------------------------------------------------------- Delete on vertices

TEST_F(KeysTest, DeleteOnAVertexShortensTheRingOrDeletesWhatCannotLoseOne) {
    // A closed ring repeats its first point at the end, so a square has five entries and a
    // triangle four. Taking one from the square leaves a valid triangle, while a triangle would be
    // left with two corners, so the whole object is deleted.
    struct Case {
        const char* name;
        Txyvalues ring;
        xyrec at;
        int objectsAfter;
        Txyvalues ringAfter;
    } const cases[] = {
        {"a quadrilateral's corner leaves a triangle", square(0, 0, 100), {100, 100}, 1,
         {{0, 0}, {0, 100}, {100, 0}, {0, 0}}},
        {"vertex 0 keeps the ring closed on the next vertex", square(0, 0, 100), {0, 0}, 1,
         {{0, 100}, {100, 100}, {100, 0}, {0, 100}}},
        {"a triangle goes whole", {{0, 0}, {0, 100}, {100, 0}, {0, 0}}, {0, 100}, 0, {}},
    };
    ctl.setTool(TrgnUI::toolEdit);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g.clearObjects();
        g.add(6, c.ring);
        // One unit off the corner on both axes, so the hit depends on the 3 px tolerance and not
        // on an exact match.
        hover(c.at.x + 1, c.at.y - 1);
        ASSERT_EQ(g.hits().count(), 1);
        // The backup count runs on through the cases, so each one compares with its own starting
        // value.
        const int before = backups;
        EXPECT_TRUE(key(kDelete));
        EXPECT_EQ(backups, before + 1);
        ASSERT_EQ(g.getcount(), c.objectsAfter);
        if (c.objectsAfter > 0) {
            EXPECT_EQ(ringOf(0), c.ringAfter);
            EXPECT_DOUBLE_EQ(g.getItem(0)->y2, 100);
        }
        // A hit names an object and a vertex by position. After the deletion these may be gone or
        // mean another vertex, so the hits must be dropped before the next key.
        EXPECT_EQ(g.hits().count(), 0);
    }
}

// The three-corner limit applies to each ring. A hole that cannot lose a corner goes alone,
// because the outer ring still makes a polygon, whereas a triangular outer ring takes the object
// with it.
TEST_F(KeysTest, DeleteOnATriangularHolesVertexRemovesTheHoleAndKeepsThePolygon) {
    ctl.setTool(TrgnUI::toolEdit);
    const Txyvalues hole{{40, 40}, {60, 40}, {40, 60}, {40, 40}};
    g.add(6, TpolyXyValues{square(0, 0, 100), hole});
    hover(60, 40);
    ASSERT_EQ(g.hits().count(), 1);
    EXPECT_TRUE(key(kDelete));
    ASSERT_EQ(g.getcount(), 1);
    EXPECT_EQ(g.getItem(0)->xy, (TpolyXyValues{square(0, 0, 100)}));
}

TEST_F(KeysTest, DeleteOnALinesVertexShortensItOrDeletesATwoPointLine) {
    ctl.setTool(TrgnUI::toolEdit);
    // An open line has no repeated end point, so two entries are its minimum. The first line can
    // drop its middle point, but the second has nothing to spare and is removed as an object.
    g.add(2, Txyvalues{{0, 0}, {100, 0}, {200, 0}});
    g.add(2, Txyvalues{{0, 300}, {100, 300}});
    hover(100, 1);
    EXPECT_TRUE(key(kDelete));
    EXPECT_EQ(ringOf(0), (Txyvalues{{0, 0}, {200, 0}}));
    EXPECT_EQ(ctl.repaintbox, view->box);
    hover(100, 301);
    EXPECT_TRUE(key(kDelete));
    EXPECT_EQ(g.getcount(), 1);
}

TEST_F(KeysTest, DeleteOnATwoPointPartOfALineRemovesThatPartOnly) {
    ctl.setTool(TrgnUI::toolEdit);
    // One object with two parts. The second part has only two points, so losing one removes that
    // part, and the object lives on with the first.
    g.add(2, TpolyXyValues{{{0, 0}, {100, 0}, {200, 0}}, {{0, 300}, {100, 300}}});
    hover(100, 301);
    ASSERT_EQ(g.hits().count(), 1);
    EXPECT_TRUE(key(kDelete));
    ASSERT_EQ(g.getcount(), 1);
    EXPECT_EQ(g.getItem(0)->xy, (TpolyXyValues{{{0, 0}, {100, 0}, {200, 0}}}));
    // The bounds are worked out again from what is left: y2 falls from 300 to 0 with the upper
    // part gone.
    EXPECT_DOUBLE_EQ(g.getItem(0)->y2, 0);
}

TEST_F(KeysTest, DeleteOnAVertexSharedByTwoPolygonsRemovesItFromBoth) {
    ctl.setTool(TrgnUI::toolEdit);
    g.add(6, Txyvalues{{0, 0}, {0, 100}, {100, 100}, {150, 50}, {100, 0}, {0, 0}});
    g.add(6, Txyvalues{{100, 0}, {150, 50}, {100, 100}, {200, 100}, {200, 0}, {100, 0}});
    hover(150, 50);
    // Each polygon gives its own hit for the shared corner. One key press handles both, so the
    // common border becomes the same straight edge from 100, 0 to 100, 100 in the two rings and no
    // gap opens between them.
    ASSERT_EQ(g.hits().count(), 2);
    EXPECT_TRUE(key(kDelete));
    EXPECT_EQ(ringOf(0), (Txyvalues{{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}}));
    EXPECT_EQ(ringOf(1), (Txyvalues{{100, 0}, {100, 100}, {200, 100}, {200, 0}, {100, 0}}));
}

TEST_F(KeysTest, TheHostMayTakeAVertexDeletion) {
    ctl.setTool(TrgnUI::toolEdit);
    addSquare(0, 0, 100);
    // The hook gets the hit by reference before anything is deleted, and setting its vertex to -1
    // calls the deletion off. The key still counts as handled, but no live redraw follows.
    ctl.onDeleteVertex = [](Thitrec& h) { h.vertex = -1; };
    hover(100, 100);
    EXPECT_TRUE(key(kDelete));
    EXPECT_EQ(ringOf(0), square(0, 0, 100));
    EXPECT_EQ(liveRedraws, 0);
}

// The selection is filled with object pointers, so an object must leave it before it is destroyed,
// or the selection would keep a dangling pointer. J is covered too, because the second line is
// removed once its points are in the first.
TEST_F(KeysTest, AnObjectAKeyDeletesLeavesTheSelectionFirst) {
    struct Case {
        const char* name;
        int code;
        Txyvalues a, b;
        xyrec at;
    } const cases[] = {
        {"Delete on a two-point line", kDelete, {{0, 0}, {100, 0}}, {{0, 300}, {100, 300}}, {100, 301}},
        {"J joining the second line onto the first", kJ, {{0, 0}, {100, 0}}, {{100, 0}, {200, 0}}, {100, 1}},
    };
    ctl.setTool(TrgnUI::toolEdit);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g.clearObjects();
        ctl.selection.a.clear();
        g.add(2, c.a);
        const int b = g.add(2, c.b);
        g.getItem(b)->state = 3;
        ctl.selection.add(g.getItem(b));
        hover(c.at.x, c.at.y);
        EXPECT_TRUE(key(c.code));
        EXPECT_EQ(g.getcount(), 1);
        EXPECT_EQ(ctl.selection.getcount(), 0);
    }
}

TEST_F(KeysTest, ADeleteDuringADragDropsTheDraggedVertices) {
    ctl.setTool(TrgnUI::toolEdit);
    g.add(2, Txyvalues{{0, 0}, {100, 0}});
    hover(100, 1);
    // Pressing at the position the hover left finds the same vertex, which starts the drag with
    // one entry in dragVertex.
    ctl.MouseDown(nullptr, plat::MouseButton::Left, 0, view->cursorx, view->cursory);
    ASSERT_EQ(ctl.dragVertex.size(), 1u);
    EXPECT_TRUE(key(kDelete));
    EXPECT_EQ(g.getcount(), 0);
    EXPECT_TRUE(ctl.dragVertex.empty());
    // This move is where a leftover drag entry would reach for a vertex of the deleted line.
    hover(50, 50);  // the drag goes on over nothing
    EXPECT_EQ(g.getcount(), 0);
}

// ---------------------------------------------------------------- Delete without hits

TEST_F(KeysTest, DeleteInsideAHoleOfTheOneSelectedPolygonRemovesThatHole) {
    ctl.setTool(TrgnUI::toolEdit);
    ctl.uiMode = 1;
    const Txyvalues hole{{40, 40}, {40, 60}, {60, 60}, {60, 40}, {40, 40}};
    g.add(6, TpolyXyValues{square(0, 0, 100), hole, {{70, 70}, {70, 80}, {80, 80}, {80, 70}, {70, 70}}});
    g.getItem(0)->state = 3;
    ctl.selection.add(g.getItem(0));
    // The point lies in the first hole, 10 units from its sides and farther from its corners, so
    // there is no vertex hit and Delete turns to the selected polygon.
    hover(50, 50);
    ASSERT_EQ(g.hits().count(), 0);
    EXPECT_TRUE(key(kDelete));
    ASSERT_EQ(g.getcount(), 1);
    EXPECT_EQ(g.getItem(0)->xy.size(), 2u);
    // The hole at 70, 70 has moved up from ring 2 to ring 1, which proves that the hole under the
    // cursor was the one removed.
    EXPECT_EQ(g.getItem(0)->xy[1][0], (xyrec{70, 70}));
    EXPECT_EQ(liveRedraws, 1);
}

TEST_F(KeysTest, DeleteWithoutHitsDeletesTheSelectionForTheDataAndEditTools) {
    for (const int tool : {TrgnUI::toolData, TrgnUI::toolEdit}) {
        SCOPED_TRACE(tool);
        ctl.setTool(tool);
        g.clearObjects();
        for (int i = 0; i < 4; ++i) g.add(2, Txyvalues{{0.0, 100.0 * i}, {50.0, 100.0 * i}});
        // The selected lines are not neighbours. Removing index 1 moves the line at 3 down to 2,
        // so a deletion that ignored the shift would miss it or take the wrong one. The lines at y
        // 0 and 200 must remain.
        g.getItem(1)->state = g.getItem(3)->state = 3;
        ctl.selection.a.clear();
        ctl.selection.add(g.getItem(1));
        ctl.selection.add(g.getItem(3));
        hover(400, 500);
        const int before = selects;
        EXPECT_TRUE(key(kDelete));
        ASSERT_EQ(g.getcount(), 2);
        EXPECT_EQ(ringOf(0)[0].y, 0);
        EXPECT_EQ(ringOf(1)[0].y, 200);
        EXPECT_EQ(ctl.selection.getcount(), 0);
        EXPECT_EQ(selects, before + 1);  // the selection made again and told
        EXPECT_FALSE(key(kDelete));  // nothing selected: nothing deleted
    }
    // The tool decides here: with the line tool the key is refused although an object is marked as
    // selected.
    ctl.setTool(TrgnUI::toolLine);
    g.getItem(0)->state = 3;
    EXPECT_FALSE(key(kDelete));
    EXPECT_EQ(g.getcount(), 2);
}

// ---------------------------------------------------------------- C

TEST_F(KeysTest, COnALinesEndVertexDoesNothingAndOnAnInnerOneDividesIt) {
    ctl.setTool(TrgnUI::toolEdit);
    const int line = g.add(2, Txyvalues{{0, 0}, {100, 0}, {200, 0}});
    g.getItem(line)->setCaption("road");
    g.getItem(line)->styleNumber = 7;
    // Dividing at an end would leave a piece with a single point, so the key is refused before a
    // backup is taken.
    for (const xyrec end : {xyrec{0, 0}, xyrec{200, 0}}) {
        hover(end.x, end.y + 1);
        ASSERT_EQ(g.hits().count(), 1);
        EXPECT_FALSE(key(kC));
        EXPECT_EQ(g.getcount(), 1);
        EXPECT_EQ(backups, 0);
    }
    // Both pieces keep the dividing vertex, so three points become two and two. The first piece
    // stays in the old object, and the second is a new one at the end of the list with the caption
    // and style copied.
    hover(100, 1);
    EXPECT_TRUE(key(kC));
    ASSERT_EQ(g.getcount(), 2);
    EXPECT_EQ(ringOf(0), (Txyvalues{{0, 0}, {100, 0}}));
    EXPECT_EQ(ringOf(1), (Txyvalues{{100, 0}, {200, 0}}));
    EXPECT_EQ(g.getItem(1)->caption(), "road");
    EXPECT_EQ(g.getItem(1)->styleNumber, 7);
    EXPECT_DOUBLE_EQ(g.getItem(0)->x2, 100);
    EXPECT_DOUBLE_EQ(g.getItem(1)->x1, 100);
    EXPECT_EQ(backups, 1);
}

TEST_F(KeysTest, COnAPolygonsVertexOpensItIntoLinesStartingThere) {
    ctl.setTool(TrgnUI::toolEdit);
    const Txyvalues hole{{40, 40}, {40, 60}, {60, 60}, {60, 40}, {40, 40}};
    g.add(6, TpolyXyValues{square(0, 0, 100), hole});
    hover(100, 101);  // vertex 2
    EXPECT_TRUE(key(kC));
    ASSERT_EQ(g.getcount(), 2);
    EXPECT_EQ(g.getItem(0)->obType(), 2);
    // The ring is turned to begin at the chosen vertex. The old closing point at 0, 0 is kept
    // once, and 100, 100 is repeated at the end instead, so the count stays at five. The hole
    // becomes a line object of its own.
    EXPECT_EQ(g.getItem(0)->xy, (TpolyXyValues{{{100, 100}, {100, 0}, {0, 0}, {0, 100}, {100, 100}}}));
    EXPECT_EQ(g.getItem(1)->obType(), 2);
    EXPECT_EQ(ringOf(1), hole);
}

// ---------------------------------------------------------------- J and U

TEST_F(KeysTest, JJoinsTwoLinesAtTheirEndsInTheOrderTheyMeet) {
    // The four cases cover each pairing of a start or end of one line with a start or end of the
    // other. The result is the same each time: the shared point is kept once, so two and two
    // points give three, and one object remains.
    struct Case {
        const char* name;
        Txyvalues a, b;
        Txyvalues joined;
    } const cases[] = {
        {"a's end on b's start gives a then b", {{0, 0}, {100, 0}}, {{100, 0}, {200, 0}}, {{0, 0}, {100, 0}, {200, 0}}},
        {"two starts: a reversed, then b", {{100, 0}, {0, 0}}, {{100, 0}, {200, 0}}, {{0, 0}, {100, 0}, {200, 0}}},
        {"two ends: b reversed after a", {{0, 0}, {100, 0}}, {{200, 0}, {100, 0}}, {{0, 0}, {100, 0}, {200, 0}}},
        {"a's start on b's end: a after b", {{100, 0}, {200, 0}}, {{0, 0}, {100, 0}}, {{0, 0}, {100, 0}, {200, 0}}},
    };
    ctl.setTool(TrgnUI::toolEdit);
    for (const int code : {kJ, kU})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            g.clearObjects();
            g.add(2, c.a);
            g.add(2, c.b);
            hover(100, 1);
            ASSERT_EQ(g.hits().count(), 2);
            EXPECT_TRUE(key(code));
            ASSERT_EQ(g.getcount(), 1);
            EXPECT_EQ(ringOf(0), c.joined);
            EXPECT_DOUBLE_EQ(g.getItem(0)->x2, 200);
        }
}

TEST_F(KeysTest, JOnAMidVertexOrAClosedLineJoinsNothing) {
    ctl.setTool(TrgnUI::toolEdit);
    // The hit on this line is its inner vertex, while the other line is hit at its start. Two hits
    // are not enough: the join is refused without a backup.
    g.add(2, Txyvalues{{0, 0}, {100, 0}, {150, 0}});
    g.add(2, Txyvalues{{100, 0}, {100, 100}});
    hover(100, 1);
    ASSERT_EQ(g.hits().count(), 2);
    EXPECT_FALSE(key(kJ));
    EXPECT_EQ(g.getcount(), 2);
    EXPECT_EQ(backups, 0);
}

TEST_F(KeysTest, JOnTheFirstVertexOfALineClosedWithinThreePixelsMakesAClosedPolygon) {
    ctl.setTool(TrgnUI::toolEdit);
    // The last point is 2, 1 away from the first, within the tolerance. The join puts the exact
    // start in its place, so the ring closes precisely and the line becomes type 6, a polygon.
    g.add(2, Txyvalues{{0, 0}, {0, 100}, {100, 100}, {100, 0}, {2, 1}});
    hover(0, 0);
    ASSERT_EQ(g.hits().count(), 1);
    EXPECT_TRUE(key(kJ));
    EXPECT_EQ(g.getItem(0)->obType(), 6);
    EXPECT_EQ(ringOf(0), square(0, 0, 100));
}

TEST_F(KeysTest, JOnAnOpenLineOrNoHitsSoundsTheBeep) {
    ctl.setTool(TrgnUI::toolEdit);
    g.add(2, Txyvalues{{0, 0}, {0, 100}, {100, 100}});
    TreportRecorder recorder;
    // The ends of this line, 0, 0 and 100, 100, are far apart, so it cannot be closed and the key
    // only sounds.
    hover(0, 0);
    EXPECT_FALSE(key(kJ));
    hover(400, 400);
    EXPECT_FALSE(key(kJ));
    EXPECT_EQ(g.getItem(0)->obType(), 2);
    ASSERT_EQ(recorder.reports.size(), 2u);
    EXPECT_EQ(recorder.reports[0].kind, TreportKind::sound);
}

TEST_F(KeysTest, KeyUpAndOtherKeysAreNotHandled) {
    // A one-point cutter is present so that an unhandled key can be seen to leave it alone.
    setCutter({{100, 100}});
    int code = 16;
    EXPECT_FALSE(ctl.KeyUp(code, plat::ssShift));
    EXPECT_FALSE(key(65));
    EXPECT_EQ(ctl.cutter.size(), 1u);
}

}  // namespace
