// The text object page: the rotation read from the baseline, the baseline turned by a typed
// rotation, the range of rotations taken, stretched texts, and the copy to the other
// selected texts of the layer.
#include <gtest/gtest.h>

#include "foundation/i_base_units.h"
#include "style_ui/p_textObjectState.h"
#include "style_ui/tests/style_ui_fixture.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

// Each test puts objects in the fixture's own layer, hands one to the page with setG, then drives
// the page's setters and checks the object itself. No dialog is involved. The page and the layer
// are linked only where a test assigns fga, so elsewhere just the shown object is expected to
// change.
class TextObjectTest : public StyleUiTest {
protected:
    // Tests hold several of these references across later calls, so they rely on the layer not
    // moving its objects when it grows. State 3 makes the object selected, 0 does not.
    Tgob& text(const Txyvalues& points, int state = 3) {
        Tgob& g = *layer.getItem(layer.add(20, points));
        g.state = state;
        return g;
    }
    static xyrec second(const Tgob& g) { return g.xy.front()[1]; }
    TgobArray layer;
    TtextObjectState page;
};

TEST_F(TextObjectTest, TheRotationComesFromTheBaseline) {
    // Positive rotations turn towards negative y: (0,0) to (10,-10) reads 45, and straight down
    // the y axis to (0,-10) reads 90. Due west must read 180, not -180.
    struct {
        Txyvalues points;
        double rotation;
    } cases[] = {
        {{{0, 0}, {10, -10}}, 45}, {{{0, 0}, {10, 0}}, 0}, {{{0, 0}, {0, 10}}, -90}, {{{0, 0}, {0, -10}}, 90},
        {{{0, 0}, {-10, 0}}, 180},
    };
    for (const auto& c : cases) {
        Tgob& g = text(c.points);
        page.setG(&g);
        EXPECT_NEAR(g.textrotation(), c.rotation, 1e-9);
    }
    page.setG(&text({{0, 0}, {10, -10}}));
    EXPECT_EQ(page.rotationShown(), "45");
    Tgob& single = text({{3, 3}});
    // Set before setG, which would overwrite it if there were a baseline to read; a single point
    // has no direction.
    single.setTextrotation(12);
    page.setG(&single);
    EXPECT_EQ(single.textrotation(), 12);  // one point: kept
}

TEST_F(TextObjectTest, ATypedRotationTurnsTheBaselineWithinTheRange) {
    Tgob& g = text({{0, 0}, {10, 0}});
    page.setG(&g);
    ASSERT_TRUE(page.setRotation("90"));
    EXPECT_EQ(g.textrotation(), 90);
    // The first point is the pivot and the length stays 10, so (10,0) lands on (0,-10).
    EXPECT_NEAR(second(g).x, 0, 1e-9);
    EXPECT_NEAR(second(g).y, -10, 1e-9);
    struct {
        const char* text;
        bool taken;
    } cases[] = {{"400", false}, {"-361", false}, {"abc", false}, {"", false}, {"-360", true}, {"360", true}};
    for (const auto& c : cases) {
        // Restoring 7 before each case shows that a refused entry leaves the rotation alone.
        g.setTextrotation(7);
        EXPECT_EQ(page.setRotation(c.text), c.taken) << c.text;
        if (!c.taken) {
            EXPECT_EQ(g.textrotation(), 7) << c.text;
        }
    }
    EXPECT_NEAR(second(g).x, 10, 1e-9);  // 360: east again
    EXPECT_NEAR(second(g).y, 0, 1e-9);
}

TEST_F(TextObjectTest, AStretchedTextKeepsItsRotationAndDisablesTheBox) {
    Tgob& g = text({{0, 0}, {10, -10}});
    // Must precede setG, or the baseline's 45 would replace the 5.
    g.setHjustify(TtextObjectState::kStretched);
    g.setTextrotation(5);
    page.setG(&g);
    EXPECT_EQ(g.textrotation(), 5);
    EXPECT_FALSE(page.rotationEnabled());
    EXPECT_EQ(page.hIndex(), 3);
    page.chooseH(2);
    EXPECT_TRUE(page.rotationEnabled());
}

TEST_F(TextObjectTest, ChangesReachTheOtherSelectedTextsButNotTheirPoints) {
    Tgob& shown = text({{0, 0}, {10, 0}});
    Tgob& other = text({{5, 5}, {15, 5}});
    Tgob& third = text({{1, 1}, {2, 1}});
    Tgob& unselected = text({{0, 0}, {1, 0}}, 0);
    Tgob& line = *layer.getItem(layer.add(2, {{0, 0}, {4, 4}}));
    line.state = 3;
    page.setG(&shown);
    page.fga = &layer;
    page.chooseH(2);  // "right"
    page.setRotation("90");
    for (Tgob* g : {&shown, &other, &third}) {
        EXPECT_EQ(g->hjustify(), 2);
        EXPECT_EQ(g->textrotation(), 90);
    }
    // Only the number is copied: this baseline still runs east although its rotation now says 90.
    EXPECT_EQ(second(other).x, 15);
    EXPECT_EQ(second(other).y, 5);
    EXPECT_NEAR(second(shown).y, -10, 1e-9);
    EXPECT_EQ(unselected.hjustify(), 0);
    // Selected like the texts, but of type 2, so selection alone is not enough.
    EXPECT_EQ(line.hjustify(), 0);
    EXPECT_EQ(line.textrotation(), 0);
    EXPECT_EQ(line.xy.front()[1].x, 4);
}

TEST_F(TextObjectTest, AHeightAboveZeroIsTakenInTheGroundUnitAndOffered) {
    units->LinearUnits = 3;  // centimetres
    Tgob& g = text({{0, 0}, {10, 0}});
    g.setTextheight(3);
    page.setG(&g);
    // No accepted height is negative, so -1 surviving proves the callback was not called.
    double offered = -1;
    page.onHeight = [&](double metres) { offered = metres; };
    for (const char* ignored : {"0", "-2", "abc"}) EXPECT_FALSE(page.setHeight(ignored)) << ignored;
    EXPECT_EQ(g.textheight(), 3);
    EXPECT_EQ(offered, -1);
    ASSERT_TRUE(page.setHeight("5"));
    EXPECT_DOUBLE_EQ(g.textheight(), 0.05);
    EXPECT_EQ(page.heightShown(), "5.00");
    EXPECT_EQ(offered, g.textheight());
    page.chooseV(0);
    EXPECT_EQ(g.vjustify(), 500);
}

}  // namespace
