// The selection pages' state: the placeholder criterion reused, style ticks kept over a
// re-binding, tab captions by count, and the actions offered by the selection's counts.
#include "data_ui/p_selectState.h"

#include <gtest/gtest.h>

#include "foundation/testing/foundation_fixture.h"
#include "project/p_criteria.h"

namespace {

// The criterion page's state is filled in once as name = Main, and addCriterionResult takes the
// new criterion from it. crit starts empty for every test, so each sets up the entries it needs.
class SelectStateTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        setSeparators(u'.', u',');
        TcriterionSource source;
        source.present = true;
        source.columns = {{"name", 1}};
        // The choices come from the source, so fill has to run before chooseField; item 8 is the
        // source's first column.
        page.fill(source);
        page.chooseField(8);  // "name"
        page.setValueText("Main");
    }
    // The order is kept, so comparing the codes checks the sequence of the menu as well as its
    // contents.
    static std::vector<int> codes(const std::vector<TcriterionItem>& items) {
        std::vector<int> out;
        for (const TcriterionItem& i : items) out.push_back(i.id);
        return out;
    }
    static std::vector<std::string> texts(const std::vector<TcriterionItem>& items) {
        std::vector<std::string> out;
        for (const TcriterionItem& i : items) out.push_back(i.text);
        return out;
    }
    TcriterionState page;
    Tcriteria crit;
};

TEST_F(SelectStateTest, AddingReplacesOnlyALonePlaceholder) {
    crit.add().dataType = catPlaceholder;
    // The placeholder is overwritten, so the count stays 1. The second call finds a real criterion
    // and appends, even though the new one is identical.
    addCriterionResult(crit, page);
    ASSERT_EQ(crit.count(), 1);
    EXPECT_EQ(crit.getitem(0).dataType, catInternal);
    EXPECT_EQ(crit.getitem(0).field, "name");
    EXPECT_EQ(crit.getitem(0).value, "Main");
    addCriterionResult(crit, page);
    EXPECT_EQ(crit.count(), 2);

    Tcriteria two;
    // Two placeholders are not a lone one: both stay and the result becomes the third entry.
    two.add().dataType = catPlaceholder;
    two.add().dataType = catPlaceholder;
    addCriterionResult(two, page);
    EXPECT_EQ(two.count(), 3);
}

TEST_F(SelectStateTest, StyleTicksSurviveARebinding) {
    TselStyleChoice styles;
    // Each entry is a style number, its name and its object count; the count gives the suffix.
    styles.rebind({{3, "roads", 10}, {7, "rivers", 2}}, crit);
    // The first binding ticks every style and filters none.
    EXPECT_TRUE(styles.ticked(0) && styles.ticked(1));
    EXPECT_EQ(crit.Styleswanted.count(), 0);
    EXPECT_EQ(styles.caption(), "Filter by Style (All)");
    EXPECT_FALSE(styles.selectAllEnabled());
    EXPECT_EQ(styles.suffix(0), "  (10)");

    // Ticks go by list position while the filter holds style numbers, so the second tick gives
    // "7".
    styles.setTicks({false, true}, crit);
    EXPECT_EQ(crit.Styleswanted.commaText(), "7");
    EXPECT_EQ(styles.caption(), "Filter by Style (Filtered)");
    EXPECT_TRUE(styles.selectAllEnabled());

    // The ticks follow the style number: 3 moves from position 0 to 2 and stays unticked, 7 stays
    // ticked, and the new style 1 comes in unticked because a filter is in force.
    styles.rebind({{1, "paths", 4}, {7, "rivers", 5}, {3, "roads", 1}}, crit);
    EXPECT_FALSE(styles.ticked(0));
    EXPECT_TRUE(styles.ticked(1));
    EXPECT_FALSE(styles.ticked(2));
    EXPECT_EQ(crit.Styleswanted.commaText(), "7");

    styles.untickAll();
    EXPECT_EQ(styles.caption(), "Filter by Style (None)");
    styles.tickAll(crit);
    // All three numbers are written out here, unlike after the first binding, where all ticks left
    // the list empty.
    EXPECT_EQ(crit.Styleswanted.count(), 3);
    styles.setTicks({true, false}, crit);  // as a list shows them: the third unticked too
    EXPECT_EQ(crit.Styleswanted.commaText(), "1");
    EXPECT_FALSE(styles.ticked(2));

    TselStyleChoice empty;
    // Without styles the caption is All rather than None, and the "1" left from the steps above is
    // removed from the filter.
    empty.rebind({}, crit);
    EXPECT_EQ(empty.caption(), "Filter by Style (All)");
    EXPECT_EQ(crit.Styleswanted.count(), 0);
}

TEST_F(SelectStateTest, Captions) {
    // Zero has its own wording in all three captions; the Data tool's text also tells one object
    // from several.
    EXPECT_EQ(criteriaTabCaption(0), "Select by Criteria (none)");
    EXPECT_EQ(criteriaTabCaption(2), "Select by Criteria (2 Criteria)");
    EXPECT_EQ(actionsTabCaption(0), "Actions");
    EXPECT_EQ(actionsTabCaption(3), "Actions on selection");
    EXPECT_EQ(dataToolSelectionText(0), "");
    EXPECT_EQ(dataToolSelectionText(1), "1 object selected with the Data tool");
    EXPECT_EQ(dataToolSelectionText(4), "4 objects selected with the Data tool");
}

TEST_F(SelectStateTest, ActionsByCounts) {
    // The second and third figures are the selected and the total objects. The first object of its
    // layer gets 13 and 11 but not 12 and 10, the last one the reverse, and a selection of
    // everything none of the four. Two of nine get just 10 and 11, as the single steps are for one
    // object. The live layer has 7 and 8 in place of 5 and 6.
    const struct {
        const char* name;
        TactionInputs in;
        std::vector<int> codes;
    } cases[] = {
        {"nothing", {false, 0, 5, 6}, {}},
        {"no object", {false, 2, 5, 0}, {}},
        {"first of its layer", {false, 1, 5, 1, true, false}, {1, 2, 5, 6, 13, 11, 4}},
        {"last in the live layer", {true, 1, 5, 2, false, true, 0, 0, 1}, {1, 2, 7, 8, 12, 10, 4, 42}},
        {"alone", {false, 1, 1, 1, true, true}, {1, 2, 5, 6, 4}},
        {"all", {true, 3, 3, 6, false, false, 0, 0, 0, 3}, {1, 2, 7, 8, 4}},
        {"some polygons", {false, 2, 9, 6, false, false, 2, 1}, {1, 2, 5, 6, 10, 11, 4, 21, 22, 23}},
    };
    for (const auto& c : cases) EXPECT_EQ(codes(dataActions(c.in)), c.codes) << c.name;
}

TEST_F(SelectStateTest, ActionTextsNameTheObjectAndTheCount) {
    // One polygon that is both first and last: the nouns are singular and no order actions appear.
    TactionInputs one{true, 1, 4, 6, true, true, 1, 1};
    EXPECT_EQ(texts(dataActions(one)),
              (std::vector<std::string>{"Delete polygon", "Save polygon as", "Copy polygon to a layer",
                                        "Move polygon to a layer", "Set style of selection", "Convert polygon to line",
                                        "Convert polygon to points", "Disaggregate multi-polygon"}));
    TactionInputs two{false, 2, 4, 6, false, false, 2, 1};
    const std::vector<std::string> t = texts(dataActions(two));
    // The three conversion texts stand at the end. Two polygons are selected but one of them is a
    // multi-polygon, so the last text is singular while the others are plural; the last case, with
    // two, has the plural.
    const std::vector<std::string> tail(t.end() - 3, t.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Convert polygons to lines", "Convert polygons to points",
                                              "Disaggregate multi-polygon"}));
    TactionInputs lines{false, 3, 4, 2, false, false, 0, 0, 3};
    EXPECT_EQ(texts(dataActions(lines)).back(), "Convert lines to points");
    TactionInputs multi{false, 3, 4, 6, false, false, 3, 2};
    EXPECT_EQ(texts(dataActions(multi)).back(), "Disaggregate multi-polygons");
}

}  // namespace
