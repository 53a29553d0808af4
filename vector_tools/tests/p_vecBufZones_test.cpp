/*
 * Checks TbufZones with no dialog around it. Each test loads a small drawing into a fresh state,
 * works its setters for type, merge, lines, number or width, and reads the outcome from the flags,
 * from the zones left in gb, or from the objects storeLive puts into site.live. Loading comes
 * first, so the setters act on real geometry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "shapely_cases.h"
#include "vecact_fixture.h"
#include "vector/i_Dra_layers.h"
#include "vector_tools/p_vecBufZones.h"

namespace {

class BufZonesTest : public VecActTest {
protected:
    void SetUp() override {
        VecActTest::SetUp();
        state = std::make_unique<TbufZones>();  // its width is written in the interface's units
    }
    void TearDown() override {
        state.reset();
        VecActTest::TearDown();
    }
    void load(TgobArray& g) {
        TgobArrays layers;
        // The list only borrows g, a local of the calling test, so it must not free it on leaving.
        layers.owned = false;
        layers.add(&g);
        state->load(layers);
    }
    // The summed area of the zones made (polygons).
    double area() {
        double sum = 0;
        // The sign of an area depends on the direction of the ring, hence fabs. Overlapping zones
        // count twice, so compare sums only for zones that lie apart.
        for (int i = 0; i < state->gb.getcount(); ++i) sum += std::fabs(state->gb.getItem(i)->area());
        return sum;
    }
    // chooseType takes a position in kBufferTypes, not a code: code 3, for example, sits at
    // position 2. An unknown code gives -1.
    int typeIndexOf(int code) const {
        for (int i = 0; i < 4; ++i)
            if (kBufferTypes[i].code == code) return i;
        return -1;
    }
    std::unique_ptr<TbufZones> state;
};

}  // namespace

TEST_F(BufZonesTest, TypeFourMakesPolygonsAndMergeIsOnlyForExternalTypes) {
    TgobArray g;
    add(g, 6, {rect(0, 0, 100, 100)});
    load(g);
    EXPECT_TRUE(state->linesEnabled);
    const struct {
        int code;
        // Code 1 comes again after 4 to show that both boxes are enabled once more although the
        // lines tick stays off.
        bool merge, linesEnabled;
    } cases[] = {{0, false, true}, {1, true, true}, {3, true, true}, {4, false, false}, {1, true, true}};
    for (const auto& c : cases) {
        state->chooseType(typeIndexOf(c.code));
        EXPECT_EQ(state->buf.bufferType, c.code);
        EXPECT_EQ(state->mergeEnabled, c.merge) << c.code;
        EXPECT_EQ(state->linesEnabled, c.linesEnabled) << c.code;
    }
    EXPECT_FALSE(state->linesTicked);  // type 4 unticked it, and it stays so
    EXPECT_TRUE(state->buf.asPolygons);
}

TEST_F(BufZonesTest, OneToTwentyZones) {
    TgobArray g;
    add(g, 1, {{0, 0}});
    load(g);
    // The index counts from zero, so 4 means five zones; -3 and 40 are clamped to 1 and 20.
    for (const auto& [index, count] : {std::pair{-3, 1}, {0, 1}, {4, 5}, {19, 20}, {40, 20}}) {
        state->chooseNumber(index);
        EXPECT_EQ(state->numOfBuffers, count) << index;
    }
}

TEST_F(BufZonesTest, ATypedWidthWaitsUntilApplied) {
    TgobArray g;
    add(g, 1, {{0, 0}});
    add(g, 2, {{100, 0}, {200, 0}});
    load(g);
    state->chooseType(typeIndexOf(1));
    state->setMerge(false);
    state->setLines(false);
    const double first = area();
    state->typeWidth("abc");
    EXPECT_FALSE(state->refreshPending);
    state->typeWidth("25");
    EXPECT_TRUE(state->refreshPending);
    // Exact equality is right here: typing only marks a refresh as pending and leaves the old
    // zones untouched.
    EXPECT_EQ(area(), first);
    site.live.clear();
    // Saving applies the pending width first, so the layer receives zones of 25.
    ASSERT_TRUE(state->storeLive(site, "live"));
    EXPECT_FALSE(state->refreshPending);
    EXPECT_EQ(site.live.getcount(), state->gb.getcount());
    EXPECT_EQ(site.redraws, 1);

    // The point and the line are buffered separately because merge is off, so their areas add up:
    // about 1963 + 6963. Steps of 4 degrees lose some 0.08% of a circle, well inside the 0.2%
    // allowed.
    const std::vector<std::string> answers =
        askShapely(root, {"buffer|" + wktOf(1, g.getItem(0)->xy) + "||25", "buffer|" + wktOf(2, g.getItem(1)->xy) + "||25"});
    if (answers.empty()) GTEST_SKIP() << "no shapely";
    const double expected = std::stod(answers[0]) + std::stod(answers[1]);
    EXPECT_NEAR(area(), expected, expected * 2e-3);  // arcs of 4 degree steps
}

TEST_F(BufZonesTest, SavingBackToTheSelectionKeepsTheUnselectedObjects) {
    site.live.clear();
    // State 3 marks this point as selected; its zones must take its place while "kept" stays.
    add(site.live, 1, {{0, 0}}).state = 3;
    add(site.live, 1, {{500, 500}}, 0, "kept");
    TgobArray selection;
    selection.copy(site.live, true);
    load(selection);
    state->chooseType(typeIndexOf(1));
    ASSERT_GT(state->gb.getcount(), 0);
    ASSERT_TRUE(state->storeLive(site, "select"));
    int kept = 0;
    for (int i = 0; i < site.live.getcount(); ++i) kept += site.live.getItem(i)->caption() == "kept";
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(site.live.getcount(), 1 + state->gb.getcount());
}

TEST_F(BufZonesTest, DefaultCaptionWidthsAreTheCaptionsOrTheFixedWidth) {
    TgobArray g;
    add(g, 1, {{0, 0}}, 0, "5");
    add(g, 1, {{1000, 0}}, 0, "not a width");
    load(g);
    state->chooseType(typeIndexOf(1));
    state->setMerge(false);
    state->setLines(false);
    state->setFromData();
    EXPECT_EQ(state->buf.dataField, "default caption");
    ASSERT_EQ(state->gb.getcount(), 2);
    double small = 0, large = 0;
    for (int i = 0; i < 2; ++i) {
        // Told apart by position, not by order in gb: the zone round x = 0 ends near 5, the other
        // near 1010.
        const Tgob& zone = *state->gb.getItem(i);
        (zone.x2 < 500 ? small : large) = std::fabs(state->gb.getItem(i)->area());
    }
    EXPECT_NEAR(small, std::numbers::pi * 25, std::numbers::pi * 25 * 2e-3);
    // A caption that is no number falls back to the fixed width of 10, giving 100 pi; caption "5"
    // gives 25 pi.
    EXPECT_NEAR(large, std::numbers::pi * 100, std::numbers::pi * 100 * 2e-3);
    state->setFixed();
    EXPECT_TRUE(state->buf.dataField.empty());
    EXPECT_NEAR(area(), std::numbers::pi * 200, std::numbers::pi * 200 * 2e-3);
}
