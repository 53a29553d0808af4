// Coordinate transforms of a layer and the calibration page's state: control points placed
// on loading, typed and dragged targets, the unit factors, rotation, the shift buttons and
// the stored copy read back from its drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/i_base_units.h"
#include "vecact_fixture.h"
#include "vector/i_Dra_read.h"
#include "vector_tools/p_vecTransform.h"

namespace {

class VecTransformTest : public VecActTest {
protected:
    void SetUp() override {
        VecActTest::SetUp();
        units->LinearUnits = 0;  // metres
    }
    // A layer 1000 wide and 200 high: a line across it, a text and a rotated point.
    static std::unique_ptr<TgobArray> sample() {
        auto g = std::make_unique<TgobArray>();
        add(*g, 2, {{0, 0}, {1000, 200}});
        Tgob& text = add(*g, 20, {{500, 100}}, 30001, "label");
        text.setTextheight(10);
        text.setTextrotation(30);
        Tgob& point = add(*g, 1, {{250, 100}}, 20001);
        point.setTextrotation(45);
        // The line sets the bounds, 0 to 1000 by 0 to 200, as the text and the point lie inside.
        // The control points are placed from these bounds.
        g->updateBounds();
        return g;
    }
    // Reads from the object's first part, xy[0], and hands back a copy, so a test can't change the
    // layer through it.
    static xyrec vertex(const TgobArray& g, int object, int index) {
        return g.getItem(object)->xy[0][static_cast<std::size_t>(index)];
    }
};

// Both points start at half the height and at a quarter and three quarters of the width. With
// bounds from 100 to 1100, A is at 100 + 250 = 350 and B at 100 + 750 = 850.
TEST_F(VecTransformTest, CalibrationStartsAtAQuarterAndThreeQuartersAndMovesTheCopyOntoTheTargets) {
    TvecCalibState state(101);
    auto g = sample();
    g->getItem(0)->xy[0][0] = {100, 0};
    g->getItem(0)->xy[0][1] = {1100, 200};
    g->getItem(0)->updateBounds();
    g->x2 = 0;  // not valid: remade on loading
    state.setSource(std::move(g));
    EXPECT_DOUBLE_EQ(state.pt[0].sx, 350);
    EXPECT_DOUBLE_EQ(state.pt[1].sx, 850);
    EXPECT_DOUBLE_EQ(state.pt[0].sy, 100);
    EXPECT_DOUBLE_EQ(state.pt[1].sy, 100);
    // B dragged onto the line's end, its target typed twice as far from A and north of it.
    state.hitindex = 1;
    state.dragTo(1100, 200);
    EXPECT_DOUBLE_EQ(state.pt[1].tx, 850) << "a drag of 101 leaves the target";
    // A to B's source is hypot(750, 100), about 756.64. The target lies 2 * 756.64 due north of A,
    // so the copy is turned and doubled in size, and the text height goes from 10 to 20.
    const double ds = std::hypot(1100 - 350.0, 200 - 100.0);
    state.typeX("350");
    state.typeY(std::to_string(100 + 2 * ds));
    state.typeY("north");  // ignored
    TvecTransform transform;
    const auto copy = state.transformed(transform);
    // The line's end was B's source, so it has to land on B's target. The typed text holds six
    // decimals, which is why the tolerance is 1e-6.
    const xyrec end = vertex(*copy, 0, 1);
    EXPECT_NEAR(end.x, 350, 1e-6);
    EXPECT_NEAR(end.y, 100 + 2 * ds, 1e-6);
    EXPECT_NEAR(copy->getItem(1)->textheight(), 20, 1e-9);
    // An unset seed has to stay the noSeed mark; moved with the coordinates it would pass for a
    // real position.
    EXPECT_EQ(copy->getItem(1)->seedx(), Tgob::noSeed);
    EXPECT_DOUBLE_EQ(vertex(*state.layer(), 0, 1).x, 1100) << "the source stays";
    EXPECT_EQ(transform.percent(), 100);
}

TEST_F(VecTransformTest, CoincidentControlPointsLeaveTheCopyUnchanged) {
    // With equal sources the scale would be a division by zero; with equal targets it would be 0
    // and press the layer into one point. In both cases neither coordinates nor text heights may
    // change.
    for (const bool sameSource : {true, false}) {
        auto g = sample();
        TvecTransform().TwoPoint(*g, 10, 10, sameSource ? 10 : 20, 10, 0, 0, sameSource ? 5 : 0, 0);
        EXPECT_DOUBLE_EQ(vertex(*g, 0, 1).x, 1000);
        EXPECT_DOUBLE_EQ(g->getItem(1)->textheight(), 10);
    }
}

TEST_F(VecTransformTest, TheUnitOptionsMultiplyCoordinatesAndTextHeights) {
    struct Case {
        int option;
        std::string value;
        double factor;
    };
    // Option 0 divides by 1000, so the line's end goes from 1000 to 1. Option 6 takes the factor
    // from the typed value, and text that is no number counts as 0, which brings the layer to the
    // origin.
    const Case cases[] = {{0, "", 0.001}, {3, "", 0.3048}, {4, "", 0.9144}, {5, "", 1200.0 / 3937.0},
                          {6, "2.5", 2.5},  {6, "many", 0}};
    for (const Case& c : cases) {
        TvecCalibState state(102);
        state.setSource(sample());
        state.chooseOption(c.option);
        // An empty value in the table leaves the state's own value untouched.
        if (!c.value.empty()) state.value = c.value;
        TvecTransform transform;
        const auto copy = state.transformed(transform);
        EXPECT_DOUBLE_EQ(vertex(*copy, 0, 1).x, 1000 * c.factor) << c.option;
        EXPECT_DOUBLE_EQ(vertex(*copy, 0, 1).y, 200 * c.factor) << c.option;
        EXPECT_DOUBLE_EQ(copy->getItem(1)->textheight(), 10 * c.factor) << c.option;
        // The copy's bounds have to follow its coordinates.
        EXPECT_DOUBLE_EQ(copy->x2, 1000 * c.factor) << c.option;
    }
}

// A quarter turn clockwise about (100, 100) takes the northern end (100, 110) to the east at (110,
// 100), and the southern end to the west at (90, 100).
TEST_F(VecTransformTest, RotationTurnsClockwiseAboutTheFixedPoint) {
    TvecCalibState state(104);
    auto g = std::make_unique<TgobArray>();
    add(*g, 2, {{100, 110}, {100, 90}});
    Tgob& text = add(*g, 20, {{100, 100}});
    text.setTextrotation(300);
    Tgob& point = add(*g, 1, {{0, 0}});
    point.setTextrotation(0);
    state.setSource(std::move(g));
    state.typeX("100");
    state.typeY("100");
    EXPECT_DOUBLE_EQ(state.pt[0].sx, 100) << "the fixed point follows its target";
    state.value = "90";
    TvecTransform transform;
    const auto copy = state.transformed(transform);
    EXPECT_NEAR(vertex(*copy, 0, 0).x, 110, 1e-9);
    EXPECT_NEAR(vertex(*copy, 0, 0).y, 100, 1e-9);
    EXPECT_NEAR(vertex(*copy, 0, 1).x, 90, 1e-9);
    // Text angles grow clockwise and wrap: 300 + 90 = 390, which is 30.
    EXPECT_NEAR(copy->getItem(1)->textrotation(), 30, 1e-9);
    EXPECT_DOUBLE_EQ(copy->getItem(2)->textrotation(), 0) << "an unrotated point stays so";
}

// Seed, object box and layer box each take the same step of 5 and -5: the seed (10, 20) goes to
// (15, 15), the right edge from 1000 to 1005 and the top from 200 to 195.
TEST_F(VecTransformTest, ShiftMovesSeedsAndBoxesAndKeepsAnUnsetSeed) {
    auto g = sample();
    g->getItem(0)->setSeed(10, 20);
    TvecTransform().Shift(*g, 5, -5);
    EXPECT_DOUBLE_EQ(g->getItem(0)->seedx(), 15);
    EXPECT_DOUBLE_EQ(g->getItem(0)->seedy(), 15);
    EXPECT_EQ(g->getItem(1)->seedx(), Tgob::noSeed);
    EXPECT_DOUBLE_EQ(g->getItem(0)->x2, 1005);
    EXPECT_DOUBLE_EQ(g->x1, 5);
    EXPECT_DOUBLE_EQ(g->y2, 195);
}

TEST_F(VecTransformTest, TheShiftButtonsMoveTheLayerAtOnceAndASaveAddsNoMore) {
    auto g = sample();
    const std::string file = drawing("shift.dra", *g);
    TvecCalibState state(105);
    state.load(file, TStringList());
    ASSERT_TRUE(state.loaded());
    state.shiftRight("5");
    state.shiftUp("x");  // ignored
    EXPECT_DOUBLE_EQ(vertex(*state.layer(), 0, 0).x, 5);
    // Saving in this mode moves the layer by target minus source. The button has moved the layer
    // already, so the two must be equal, or the save would add the 5 a second time.
    EXPECT_DOUBLE_EQ(state.pt[0].tx, state.pt[0].sx);
    ASSERT_TRUE(state.save(path("out.dra")));
    TgobArray back;
    ASSERT_TRUE(readDra(back, path("out.dra")));
    EXPECT_DOUBLE_EQ(back.getItem(0)->xy[0][0].x, 5);
    EXPECT_DOUBLE_EQ(back.getItem(0)->xy[0][1].x, 1005);
    // A dragged point and a typed target shift by the difference.
    state.dragTo(505, 100);
    state.typeX("515");
    state.typeY("90");
    ASSERT_TRUE(state.save(path("out.dra")));
    ASSERT_TRUE(readDra(back, path("out.dra")));
    // The layer still holds the 5 from the button. The save adds 515 - 505 = 10 in x and 90 - 100
    // = -10 in y, so the first vertex, at (5, 0), is written as (15, -10).
    EXPECT_DOUBLE_EQ(back.getItem(0)->xy[0][0].x, 15);
    EXPECT_DOUBLE_EQ(back.getItem(0)->xy[0][0].y, -10);
}

TEST_F(VecTransformTest, TheFixedPointSnapsToTheNearestVertexWithinReach) {
    TvecCalibState state(103);
    state.setSource(sample());
    state.dragTo(998, 199);
    // The line's end (1000, 200) is about 2.24 from the dragged point, within the reach of 4.
    // Source and target both move onto it, so that a snap brings in no shift.
    EXPECT_TRUE(state.snapA(4));
    EXPECT_DOUBLE_EQ(state.pt[0].sx, 1000);
    EXPECT_DOUBLE_EQ(state.pt[0].ty, 200);
    state.dragTo(600, 40);
    // No vertex lies within 4 of (600, 40), so the point stays where it was dragged.
    EXPECT_FALSE(state.snapA(4));
    EXPECT_DOUBLE_EQ(state.pt[0].sx, 600);
}

TEST_F(VecTransformTest, SavingToTheSelectionReplacesItByTheTransformedObjects) {
    // State 3 marks the object as selected; the second one is not, and must come through
    // untouched.
    add(site.live, 1, {{0, 0}}).state = 3;
    add(site.live, 1, {{50, 50}});
    TvecCalibState state(105);
    state.load("select", TStringList());
    // A single point has bounds without width, so the control point starts at 0 and a target of 10
    // shifts by 10.
    state.typeX("10");
    ASSERT_TRUE(state.save("select"));
    ASSERT_EQ(site.live.getcount(), 2);
    // The selected object is removed and its transformed copy appended, so the unselected one
    // moves up to index 0.
    EXPECT_DOUBLE_EQ(site.live.getItem(0)->xy[0][0].x, 50);
    EXPECT_DOUBLE_EQ(site.live.getItem(1)->xy[0][0].x, 10);
}

}  // namespace
