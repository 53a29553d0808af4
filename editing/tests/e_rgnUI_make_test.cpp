/*
 * Draws polygons and cut lines through mouse presses, or sends commands as presses off the view,
 * and checks what becomes of the objects, the selection and the counters. A plain new polygon is
 * only passed to the onNewObject hook, which records the cutter and the new index. With trimming
 * on, the new polygon is added and its neighbours are cut back, while the add modes change
 * existing objects or warn that there are none. The later tests cover islands, reports of cuts,
 * splitting into rings and commands that must refuse.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "editing/e_rgnUI.h"
#include "editing/tests/editing_fixture.h"
#include "topology/p_cut2.h"

namespace {

using plat::MouseButton;

// Works on its own copy, so the caller's ring is untouched. A closed ring stays closed, since its
// first and last points are equal, but its direction and the sign of its area change.
Txyvalues reversed(Txyvalues xy) {
    std::reverse(xy.begin(), xy.end());
    return xy;
}

class MakeTest : public EditingTest {
protected:
    void SetUp() override {
        // The base setup runs first, before the hook is put on ctl. The hook copies the cutter
        // during the call, because it is emptied once the polygon is finished.
        EditingTest::SetUp();
        ctl.onNewObject = [this](TObject*) {
            made.push_back(ctl.cutter);
            madeIndex.push_back(ctl.newIndex);
        };
    }
    // Draws the ring with the polygon tool, one left press a corner, and ends it with a right
    // press away from it.
    void drawPolygon(const Txyvalues& ring) {
        ctl.setTool(TrgnUI::toolPolygon);
        // The closing point is skipped, so a square of five entries gives four presses. Writing
        // the test as i + 1 also keeps an empty ring from wrapping the unsigned size.
        for (std::size_t i = 0; i + 1 < ring.size(); ++i) pressAt(ring[i].x, ring[i].y);
        press(790, 10, MouseButton::Right);
    }
    // An x of -999 marks the press as a command, and y says which one: 0 cuts with the cutter, 20
    // cuts with the selected polygon and 21 splits a polygon into its rings.
    void command(int y) { ctl.MouseDown(nullptr, MouseButton::Left, 0, -999, y); }
    // Sets both the state and the selection list, which are separate. It does not clear an earlier
    // selection, so the caller must start with an empty one.
    Tgob& selectOnly(int index) {
        Tgob& ob = *g.getItem(index);
        ob.state = 3;
        ctl.selection.add(&ob);
        return ob;
    }
    std::vector<Txyvalues> made;
    std::vector<int> madeIndex;
};

TEST_F(MakeTest, WithoutTrimmingANewPolygonIsHandedOverAsDrawn) {
    addSquare(100, 100, 100);
    drawPolygon(square(150, 100, 100));
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0], square(150, 100, 100));
    EXPECT_EQ(g.getcount(), 1);  // overlapping its neighbour, once the host adds it
    EXPECT_EQ(backups, 1);
}

TEST_F(MakeTest, WithTrimmingANewPolygonLeavesNoOverlapAndGetsTheNextSerial) {
    addSquare(100, 100, 100);
    g.highestDataId = 41;
    // The caption set while adding must give way to the serial: the highest id 41 makes the new
    // object 42.
    g.onAdd = [](TObject* ob) { static_cast<Tgob*>(ob)->setCaption("#"); };
    ctl.trimPolygons = true;
    drawPolygon(square(150, 100, 100));
    ASSERT_EQ(g.getcount(), 2);
    ASSERT_EQ(madeIndex, (std::vector<int>{1}));
    // The polygon cutter gives the new polygon the area it covers.
    const Tgob& trimmed = *g.getItem(1);
    EXPECT_NEAR(sharedToolbox().area(trimmed.xy), 10000, 1e-6);
    EXPECT_DOUBLE_EQ(trimmed.x1, 150);
    EXPECT_EQ(trimmed.dataid, 42u);
    EXPECT_EQ(trimmed.caption(), "42");
    EXPECT_EQ(g.highestDataId, 42u);
    EXPECT_EQ(ctl.brush.serial, 42u);
    // The squares overlap from x 150 to 200 over a height of 100, which is 5000. The old square
    // loses that half and now ends at 150, while the new one keeps its full 10000.
    EXPECT_NEAR(sharedToolbox().area(g.getItem(0)->xy), 5000, 1e-6);
    EXPECT_DOUBLE_EQ(g.getItem(0)->x2, 150);
    // The count from before the new polygon was added.
    EXPECT_EQ(ctl.oldCount, 1);
}

TEST_F(MakeTest, TheFirstPolygonOfAnEmptyLayerIsAddedAsDrawn) {
    ctl.trimPolygons = true;
    drawPolygon(square(150, 100, 100));
    ASSERT_EQ(g.getcount(), 1);
    EXPECT_EQ(g.getItem(0)->xy[0], square(150, 100, 100));
    EXPECT_EQ(g.getItem(0)->dataid, 1u);
}

TEST_F(MakeTest, AnEraserOrModifierThatFindsNothingSaysSoAndChangesNothing) {
    struct Case {
        int addMode;
        bool seeded;
        const char* message;
    };
    const char* eraser =
        "Polygon tool is configured as an eraser, but no objects were found - see Polygon tool options";
    const char* modifier =
        "Polygon tool is configured as a polygon modifier, but no polygons were found - see Polygon tool options";
    // The seeded square starts at x 500, well away from the drawn one at 100 to 200, so an
    // untouched neighbour and an empty layer must lead to the same eraser warning.
    for (const Case& c : {Case{3, true, eraser}, Case{3, false, eraser}, Case{4, true, modifier}}) {
        g.clearObjects();
        if (c.seeded) addSquare(500, 100, 50);
        ctl.addMode = c.addMode;
        TreportRecorder recorder;
        drawPolygon(square(100, 100, 100));
        EXPECT_EQ(recorder.reports, (std::vector<Treport>{{TreportKind::warning, c.message}}));
        EXPECT_EQ(g.getcount(), c.seeded ? 1 : 0);
        EXPECT_TRUE(made.empty());
    }
}

TEST_F(MakeTest, AnEraserPolygonCutsAHoleOutOfItsNeighbour) {
    addSquare(100, 100, 200);
    ctl.addMode = 3;
    drawPolygon(square(150, 150, 50));
    ASSERT_GE(g.getcount(), 1);
    // The erased square lies wholly inside, so 200 by 200 loses 50 by 50 and leaves 37500.
    EXPECT_NEAR(sharedToolbox().area(g.getItem(0)->xy), 40000 - 2500, 1e-6);
    EXPECT_GE(liveRedraws, 1);
}

TEST_F(MakeTest, ACutWithALineLeavingAnIslandSelectsTheIslandAloneWithIslandChoiceTwo) {
    struct Case {
        int y;
        bool fromSelection;
    };
    // The same cut is made twice, first with the points in ctl.cutter and then with a selected
    // polygon as the cutter. Both must end in the same state.
    for (const Case& c : {Case{0, false}, Case{20, true}}) {
        g.clearObjects();
        ctl.selection.a.clear();
        selects = 0;
        addSquare(100, 100, 200);
        addSquare(400, 100, 100);
        // Marked as selected beforehand to show that the cut clears other objects. The second case
        // sets it back, as only the cutting polygon may be selected there.
        g.getItem(1)->state = 3;
        ctl.islandChoice = 2;
        if (c.fromSelection) {
            g.getItem(1)->state = 0;
            selectOnly(g.add(2, square(150, 150, 50)));
        } else {
            ctl.cutter = square(150, 150, 50);
        }
        command(c.y);
        ASSERT_EQ(ctl.selection.getcount(), 1) << c.y;
        const Tgob& island = *ctl.selection.getItem(0);
        EXPECT_EQ(island.obType(), 6);
        EXPECT_NEAR(std::fabs(sharedToolbox().area(island.xy)), 2500, 1e-6);
        EXPECT_EQ(island.state, 3);
        for (int i = 0; i < g.getcount(); ++i) {
            if (g.getItem(i) != &island) {
                EXPECT_EQ(g.getItem(i)->state, 0) << i;
            }
        }
        EXPECT_EQ(ctl.newIndex, g.IndexOf(&island));
        EXPECT_EQ(selects, 1);
        EXPECT_EQ(g.getItem(0)->xy.size(), 2u);  // the island's hole in its parent
        EXPECT_TRUE(ctl.cutter.empty());
        EXPECT_EQ(liveRedraws, 1);
        liveRedraws = 0;
    }
}

TEST_F(MakeTest, TheCutterToolSelectsAnIslandOnlyFromItsOwnCut) {
    addSquare(100, 100, 200);
    ctl.islandChoice = 2;
    ctl.setTool(TrgnUI::toolCutter);
    // Zero is a valid index, so if this value outlived the next cut, object 0 would be selected as
    // an island.
    ctl.pc->newIslandIndex = 0;  // left by an earlier trim
    pressAt(50, 200);
    pressAt(350, 200);
    press(790, 10, MouseButton::Right);  // a straight cut: two halves, no island
    EXPECT_EQ(g.getcount(), 2);
    EXPECT_EQ(ctl.selection.getcount(), 0);
    EXPECT_EQ(selects, 0);

    // A closed cutter inside one half: its island is selected.
    for (const xyrec& p : {xyrec{150, 120}, {150, 170}, {200, 170}, {200, 120}}) pressAt(p.x, p.y);
    press(pixel(150, 120).x, pixel(150, 120).y, MouseButton::Right);
    ASSERT_EQ(ctl.selection.getcount(), 1);
    EXPECT_NEAR(std::fabs(sharedToolbox().area(ctl.selection.getItem(0)->xy)), 2500, 1e-6);
    EXPECT_EQ(selects, 1);
}

TEST_F(MakeTest, TheCutterToolReportsEachPolygonCutWithItsPiecesAsThePolygonCuttersCut) {
    addSquare(100, 100, 200);
    addSquare(400, 100, 100);
    struct Report {
        int operation;
        TiList indices;
        double oldArea;
    };
    std::vector<Report> reports;
    ctl.pc->onOperation = [&](TObject* sender) {
        ASSERT_EQ(sender, ctl.pc.get());
        // The values are copied during the callback, because the cutter's fields are filled again
        // for the next polygon.
        reports.push_back({ctl.pc->operation, ctl.pc->cutIndices, ctl.pc->oldArea});
    };
    ctl.setTool(TrgnUI::toolCutter);
    pressAt(50, 150);
    pressAt(550, 150);
    press(790, 10, MouseButton::Right);  // across both squares
    ASSERT_EQ(g.getcount(), 4);
    ASSERT_EQ(reports.size(), 2u);
    // The two parents keep indices 0 and 1 and the new pieces are added from 2 on. The old area is
    // that of the whole square before the cut, 40000 and then 10000.
    for (const Report& r : reports) {
        EXPECT_EQ(r.operation, TpolyCut::polygonCut);
        ASSERT_EQ(r.indices.size(), 2u);
        EXPECT_LT(r.indices[0], 2) << "the parent first, at its own index";
        EXPECT_GE(r.indices[1], 2) << "then the piece made from it";
    }
    EXPECT_NEAR(reports[0].oldArea, 40000, 1e-6);
    EXPECT_NEAR(reports[1].oldArea, 10000, 1e-6);
    // A cut that crosses nothing reports nothing.
    reports.clear();
    pressAt(50, 550);
    pressAt(550, 550);
    press(790, 10, MouseButton::Right);
    EXPECT_TRUE(reports.empty());
}

TEST_F(MakeTest, SplittingThreeRingsGivesThreePolygonsTheNewOnesReversed) {
    const Txyvalues hole1 = reversed(square(110, 110, 10));
    const Txyvalues hole2 = reversed(square(150, 150, 20));
    Tgob& ob = *g.getItem(g.add(6, TpolyXyValues{square(100, 100, 100), hole1, hole2}));
    // A seed is set so that its loss in the split can be seen.
    ob.setSeed(5, 0);
    selectOnly(0);
    command(21);
    ASSERT_EQ(g.getcount(), 3);
    EXPECT_EQ(g.getItem(0)->xy, TpolyXyValues{square(100, 100, 100)});
    EXPECT_EQ(g.getItem(0)->seedx(), Tgob::noSeed);
    // The rings are taken off from the last one back, so the second hole becomes object 1 and the
    // first hole object 2. Each is reversed, because a hole runs against its outer ring and needs
    // a positive area as a polygon.
    EXPECT_EQ(g.getItem(1)->xy, TpolyXyValues{reversed(hole2)});
    EXPECT_EQ(g.getItem(2)->xy, TpolyXyValues{reversed(hole1)});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g.getItem(i)->obType(), 6);
    EXPECT_GT(ringArea(g.getItem(1)->xy[0]), 0);
    EXPECT_NEAR(g.getItem(0)->area(), 10000, 1e-6);
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(liveRedraws, 1);
}

TEST_F(MakeTest, CommandsWhosePreconditionsFailDoNothing) {
    // Index 0 has two rings, 1 is a plain polygon and 2 is a point. Command 20 is tried with no
    // selection, a polygon with a hole, two objects and a point; 21 with no selection and a single
    // ring; 0 with an empty cutter.
    g.add(6, TpolyXyValues{square(100, 100, 100), reversed(square(110, 110, 10))});
    addSquare(300, 100, 50);
    g.addPoint(10, 10);
    struct Case {
        int y;
        std::vector<int> selected;
    };
    for (const Case& c : {Case{20, {}}, Case{20, {0}}, Case{20, {1, 0}}, Case{20, {2}}, Case{21, {}}, Case{21, {1}},
                          Case{0, {}}}) {
        ctl.selection.a.clear();
        for (const int i : c.selected) ctl.selection.add(g.getItem(i));
        command(c.y);
        EXPECT_EQ(backups, 0) << c.y;
        EXPECT_EQ(g.getcount(), 3) << c.y;
    }
    EXPECT_EQ(g.getItem(0)->xy.size(), 2u);
}

}  // namespace
