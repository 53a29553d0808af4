// The one-style rules: the rows shown by the types the preview met, a type alone, the
// numbers typed and the numbers given to objects of checked rows only.
#include <gtest/gtest.h>

#include "foundation/testing/foundation_fixture.h"
#include "vector/i_Dra_layer.h"
#include "vector_tools/p_vecOneStyle.h"

namespace {

// The rules are tested without a dialog; only the foundation services are started, before any
// drawing objects are made.
class VecOneStyleTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
};

TEST_F(VecOneStyleTest, ATypeAloneHidesItsCheckedBoxAndGivesItsNumberToEveryObject) {
    TvecOneStyleRules rules;
    // Row 0 is unchecked first to show that meeting a type alone checks it again. Its box is
    // hidden, so a user would have no way to do so.
    rules.check(0, false);
    rules.seen({3, 0, 0, 0});
    EXPECT_FALSE(rules.boxVisible(0));
    EXPECT_TRUE(rules.checked[0]);
    EXPECT_TRUE(rules.numberEnabled(0));
    for (int row = 1; row < kOneStyleTypes; ++row) {
        EXPECT_FALSE(rules.boxVisible(row));
        EXPECT_FALSE(rules.numberEnabled(row));
    }
    // Typed text is rounded to a whole number, so 7.6 becomes 8, and text that is not a number
    // gives 0.
    rules.typeNumbers({"7.6", "x", "", ""});
    EXPECT_EQ(rules.numbers[0], 8);
    EXPECT_EQ(rules.numbers[1], 0);
    TgobArray g;
    for (int i = 0; i < 3; ++i) g.add(6, TpolyXyValues{{{0, 0}, {0, 1}, {1, 1}, {0, 0}}});
    for (int i = 0; i < g.getcount(); ++i) rules.apply(*g.getItem(i));
    for (int i = 0; i < g.getcount(); ++i) EXPECT_EQ(g.getItem(i)->styleNumber, 8);
}

TEST_F(VecOneStyleTest, AnUncheckedRowLeavesItsObjectsStyles) {
    TvecOneStyleRules rules;
    // Three types were met, so their rows show boxes, while the fourth row has no objects and
    // stays hidden.
    rules.seen({1, 1, 1, 0});
    EXPECT_TRUE(rules.boxVisible(1));
    EXPECT_FALSE(rules.boxVisible(3));
    rules.typeNumbers({"5", "10007", "20003", "30001"});
    rules.check(1, false);
    EXPECT_FALSE(rules.numberEnabled(1));
    TgobArray g;
    const int line = g.add(2, TpolyXyValues{{{0, 0}, {1, 1}}});
    const int point = g.addPoint(0, 0);
    const int text = g.add(20, TpolyXyValues{{{0, 0}}});
    // All objects start with style 1, so one that the rules pass over can be told from one that
    // received a number.
    for (const int i : {line, point, text}) g.getItem(i)->styleNumber = 1;
    for (int i = 0; i < g.getcount(); ++i) rules.apply(*g.getItem(i));
    EXPECT_EQ(g.getItem(line)->styleNumber, 1);
    EXPECT_EQ(g.getItem(point)->styleNumber, 20003);
    EXPECT_EQ(g.getItem(text)->styleNumber, 1) << "no text met: its row is disabled";
    // A number picked for a row replaces the typed one, and applying the rules again overwrites
    // the style given before.
    rules.pick(2, 20009);
    rules.apply(*g.getItem(point));
    EXPECT_EQ(g.getItem(point)->styleNumber, 20009);
}

}  // namespace
