// The sort rules: the keys of a layer, the distinct values of a key, the order arranged by
// the buttons and the sorted result by groups in source order, unchecked values left out.
#include <gtest/gtest.h>

#include "foundation/testing/foundation_fixture.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Data_filter.h"
#include "vector_tools/p_vecSort.h"

namespace {

class VecSortTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
    // Returns the object inside the layer, not a copy. The bounds are updated after the style and
    // caption are set, so a test can load the layer straight away.
    static Tgob& add(TgobArray& g, int type, const Txyvalues& xy, int style, const std::string& caption) {
        Tgob& gob = *g.getItem(g.add(type, xy));
        gob.styleNumber = style;
        gob.setCaption(caption);
        gob.updateBounds();
        return gob;
    }
    // Lists every value in its arranged order, whether checked or not, so it shows the effect of
    // the buttons but not what a sort will leave out.
    static std::vector<std::string> texts(const TvecSortRules& rules) {
        std::vector<std::string> result;
        for (const auto& v : rules.values) result.push_back(v.text);
        return result;
    }
    static std::string captions(const TgobArray& g) {
        std::string s;
        for (int i = 0; i < g.getcount(); ++i) s += g.getItem(i)->caption();
        return s;
    }
    // Points a, c and e have styles 2, 3 and 1, lines b and d styles 1 and 2. Sorting by type and
    // sorting by style therefore cut the same five objects into different groups.
    static TgobArray& sample(TgobArray& g) {
        add(g, 1, {{0, 0}}, 2, "a");
        add(g, 2, {{0, 0}, {1, 0}}, 1, "b");
        add(g, 1, {{1, 1}}, 3, "c");
        add(g, 2, {{0, 0}, {2, 0}}, 2, "d");
        add(g, 1, {{2, 2}}, 1, "e");
        return g;
    }
};

// Five pseudo columns come first, so the layer's own column is key 5. Its colIndex is still 0,
// because that counts the layer's columns and not the list of keys.
TEST_F(VecSortTest, TheKeysArePseudoColumnsThenColumns) {
    TgobArray g;
    g.addColumn("height", "", 6);
    const auto keys = TvecSortRules::keys(g);
    ASSERT_EQ(keys.size(), 6u);
    EXPECT_EQ(keys[0].colIndex, pseudoColumn::caption);
    EXPECT_EQ(keys[4].colIndex, pseudoColumn::styleNumber);
    EXPECT_EQ(keys[5].term, "height");
    EXPECT_EQ(keys[5].colIndex, 0);
}

TEST_F(VecSortTest, ByStyleNumberTheListedOrderGivesTheLastGroupFirst) {
    TgobArray g, result;
    sample(g);
    TvecSortRules rules;
    rules.load(g, pseudoColumn::styleNumber);
    EXPECT_EQ(texts(rules), (std::vector<std::string>{"1", "2", "3"}));
    // 1, 2, 3 arranged to 3, 1, 2.
    rules.selected = 2;
    // The selection travels with the moved value, from index 2 to 1 to 0, so the second call moves
    // the same 3 again. At index 0 there is nothing above it and up is disabled.
    rules.up();
    rules.up();
    EXPECT_EQ(texts(rules), (std::vector<std::string>{"3", "1", "2"}));
    EXPECT_EQ(rules.selected, 0);
    EXPECT_FALSE(rules.upEnabled());
    EXPECT_TRUE(rules.downEnabled());
    // The groups are taken from the end of 3, 1, 2: style 2 gives a and d, style 1 gives b and e,
    // style 3 gives c. Inside a group the source order holds.
    rules.sort(g, result);
    EXPECT_EQ(captions(result), "adbec");
    EXPECT_EQ(captions(g), "abcde") << "the source stays";
}

TEST_F(VecSortTest, UncheckedValuesAreLeftOutAndAllUncheckedGivesNothing) {
    TgobArray g, result;
    sample(g);
    TvecSortRules rules;
    rules.load(g, pseudoColumn::objectType);
    ASSERT_EQ(texts(rules), (std::vector<std::string>{"line", "point"}));
    rules.values[0].checked = false;
    rules.sort(g, result);
    EXPECT_EQ(captions(result), "ace");
    for (auto& v : rules.values) v.checked = false;
    // The result still holds the three points of the sort before, so a count of 0 also shows that
    // sort empties its target first.
    rules.sort(g, result);
    EXPECT_EQ(result.getcount(), 0);
}

TEST_F(VecSortTest, AreasWithFractionsAreFoundAtTheListsDecimals) {
    TgobArray g, result;
    add(g, 6, {{0, 0}, {0, 1.5}, {1.5, 1.5}, {1.5, 0}, {0, 0}}, 0, "p");  // 2.25
    add(g, 6, {{0, 0}, {0, 2}, {2, 2}, {2, 0}, {0, 0}}, 0, "q");          // 4
    add(g, 6, {{0, 0}, {0, 1.234}, {1, 1.234}, {1, 0}, {0, 0}}, 0, "r");  // 1.234
    TvecSortRules rules;
    rules.load(g, pseudoColumn::area);
    // 1.234 needs three decimals, and that count serves the whole list. Each object's area has to
    // match its entry at the same rounding, or the object would fall out of the result.
    EXPECT_EQ(rules.decimals, 3);
    EXPECT_EQ(rules.count(), 3);
    // From the largest area down: 4 is q, 2.25 is p, 1.234 is r.
    rules.sort(g, result);
    EXPECT_EQ(captions(result), "qpr");
}

TEST_F(VecSortTest, ReverseOfOneEntryChangesNothingAndTextsIgnoreCase) {
    TgobArray g, result;
    add(g, 1, {{0, 0}}, 0, "Road");
    add(g, 1, {{1, 0}}, 0, "road");
    add(g, 1, {{2, 0}}, 0, "ROAD");
    TvecSortRules rules;
    rules.load(g, pseudoColumn::caption);
    // The three spellings make one entry, which keeps the text met first. The sort must compare
    // without case as well, otherwise only the first object would be found again.
    ASSERT_EQ(rules.count(), 1);
    rules.selected = 0;
    rules.reverse();
    EXPECT_EQ(rules.selected, 0);
    EXPECT_EQ(texts(rules), (std::vector<std::string>{"Road"}));
    rules.sort(g, result);
    EXPECT_EQ(result.getcount(), 3);
}

}  // namespace
