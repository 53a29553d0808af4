// The data rule page's state over a live layer's columns and rule set: the rules offered,
// what the value controls show, and what each action stores.
#include "settings_ui/p_liveRuleState.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/i_base_units.h"
#include "prefs_fixture.h"
#include "vector/i_Dra_layer.h"

namespace {

// The fixture's units, layer and rule set are shared by the pages a test opens, so a rule stored
// through one state is read back by the next page() call. The columns have different type numbers
// because the rules offered and the value controls shown depend on the type. The layer and rules
// are lent by pointer and must outlive the states.
class LiveRuleTest : public PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        // The expected texts, such as "25.00" and "0.002500", are written with a full stop as the
        // decimal sign.
        setSeparators(u'.', u',');
        units.AreaUnits = 102;   // hectares
        units.LinearUnits = 2;   // metres
        layer.addColumn("name", "", 1);
        layer.addColumn("area", "", 6);
        layer.addColumn("count", "", 3);
        layer.addColumn("done", "", 5);
        layer.addColumn("when", "", 11);
        // Type 17 is the large value column that the page leaves out. It is added last, so the
        // rows of the page's list still match the layer's column numbers.
        layer.addColumn("photo", "", 17);
    }
    // Opens the page for one operation and picks the column by name. The row is looked up in the
    // state's own list, not in the layer, because large value columns are missing there. A name
    // that is not listed leaves the choice made by reenter().
    TliveRuleState page(int op, const char* column) {
        TliveRuleState s(op, units);
        s.setLive(&layer, &rules);
        s.reenter();
        for (std::size_t i = 0; i < s.columns().size(); ++i)
            if (s.columns()[i].name == column) s.chooseColumn(static_cast<int>(i));
        return s;
    }
    Tunits units;
    TgobArray layer;
    TliveRules rules;
};

TEST_F(LiveRuleTest, LargeValueColumnsAreNotListedAndTheFirstColumnIsChosen) {
    TliveRuleState s(1, units);
    s.reenter();  // no layer yet: nothing
    EXPECT_EQ(s.column(), -1);
    s.setLive(&layer, &rules);
    s.reenter();
    std::vector<std::string> names;
    for (const TruleColumn& c : s.columns()) names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"name", "area", "count", "done", "when"}));
    EXPECT_EQ(s.column(), 0);
}

TEST_F(LiveRuleTest, TheRulesOfferedByOperationAndColumn) {
    const struct {
        int op;
        const char* column;
        std::vector<int> offered;
        // The rule shown before the user has chosen anything; in each case it is one of those
        // offered.
        int rule;
    } cases[] = {
        {1, "area", {0, 7, 8, 10}, 0},
        {1, "name", {0, 7}, 0},
        {2, "done", {7, 14, 15, 12, 13}, 13},
        {2, "when", {7, 16, 17, 12, 13}, 13},
        {2, "name", {7, 9, 12, 13}, 13},
        {2, "count", {7, 4, 5, 3, 2, 6, 12, 13, 8}, 2},
        {4, "area", {7, 8}, 7},  // "Empty value" is not offered: the first rule is shown
        {5, "name", {7}, 7},
        {6, "count", {7}, 7},
    };
    for (const auto& c : cases) {
        const TliveRuleState s = page(c.op, c.column);
        EXPECT_EQ(s.offered(), c.offered) << c.op << " " << c.column;
        EXPECT_EQ(s.rule(), c.rule) << c.op << " " << c.column;
        // With a single rule there is nothing to choose, so the box is disabled, as for "name"
        // under operations 5 and 6.
        EXPECT_EQ(s.ruleEnabled(), c.offered.size() > 1);
    }
    // A text column under operation 6 hides the rule box altogether, though typing a value there
    // still makes a rule.
    EXPECT_FALSE(page(6, "name").ruleVisible());
}

TEST_F(LiveRuleTest, ACutPageOnARealColumnNamesTheAreaUnitAndStartsDisabled) {
    const TliveRuleState s = page(1, "area");
    EXPECT_EQ(s.ruleText(0), "No change");
    EXPECT_EQ(s.ruleText(8), "Use a fixed rate per unit of area (hectares)");
    EXPECT_EQ(s.ruleText(10), "Adjust in proportion to area");
    EXPECT_EQ(s.numberValue(), "0");
    // Rule 0 needs no value, so the number box is shown but stays disabled until a rule that uses
    // it is chosen.
    EXPECT_FALSE(s.numberEnabled());
    EXPECT_TRUE(s.numberVisible());
    EXPECT_FALSE(s.textVisible());
    EXPECT_TRUE(s.notLargestVisible());
}

TEST_F(LiveRuleTest, AFixedRatePerHectareIsStoredPerSquareMetreAndShownAgainInHectares) {
    TliveRuleState s = page(1, "area");
    s.chooseRule(8);
    EXPECT_TRUE(s.numberEnabled());
    EXPECT_EQ(std::string(s.numberCaption()), "Fixed rate");
    EXPECT_EQ(s.unitCaption(), "per hectare");
    // A hectare is 10,000 square metres, so 25 per hectare is stored as 25 / 10,000 = 0.0025,
    // written with six decimals. Showing it again multiplies by the same factor and gives "25.00".
    s.typeNumber("25");
    ASSERT_NE(s.storedRule(), nullptr);
    EXPECT_EQ(s.storedRule()->rule, 8);
    EXPECT_EQ(s.storedRule()->fixed, "0.002500");
    // A second state has nothing typed into it, so what it shows can come from the shared rule set
    // alone.
    const TliveRuleState again = page(1, "area");
    EXPECT_EQ(again.rule(), 8);
    EXPECT_EQ(again.numberValue(), "25.00");
    // "No change" drops the rule from the set.
    s.chooseRule(0);
    EXPECT_EQ(s.storedRule(), nullptr);
}

TEST_F(LiveRuleTest, ANewLineRateIsPerMetre) {
    TliveRuleState s = page(5, "area");
    s.chooseRule(8);
    EXPECT_EQ(s.ruleText(8), "Use a fixed rate per unit of length (metres)");
    EXPECT_EQ(s.unitCaption(), "per metre");
    // The rate is kept per metre and the units are metres, so the number is stored unscaled: 3
    // becomes "3.000000".
    s.typeNumber("3");
    ASSERT_NE(s.storedRule(), nullptr);
    EXPECT_EQ(s.storedRule()->fixed, "3.000000");
}

TEST_F(LiveRuleTest, AYesNoJoinShowsOnlyTheBoxEnabledForAFixedValue) {
    TliveRuleState s = page(2, "done");
    EXPECT_TRUE(s.yesVisible());
    EXPECT_FALSE(s.textVisible());
    EXPECT_FALSE(s.numberVisible());
    EXPECT_FALSE(s.dateVisible());
    EXPECT_FALSE(s.yesEnabled());
    // The page starts on rule 13 with the box disabled. Ticking moves it to rule 7 by itself, with
    // no chooseRule() call, and that enables the box.
    s.tickYes(true);
    EXPECT_EQ(s.rule(), 7);
    EXPECT_TRUE(s.yesEnabled());
    EXPECT_TRUE(s.yesTicked());
    ASSERT_NE(s.storedRule(), nullptr);
    EXPECT_EQ(s.storedRule()->fixed, "yes");
}

TEST_F(LiveRuleTest, TheAverageOfANumberJoinIsTheDefaultSoItIsRemovedAndStillShown) {
    TliveRuleState s = page(2, "area");
    // A rule other than the default is stored first, so that choosing rule 2 has something to
    // remove.
    s.chooseRule(4);
    ASSERT_NE(s.storedRule(), nullptr);
    s.chooseRule(2);
    EXPECT_EQ(s.storedRule(), nullptr);
    EXPECT_EQ(s.rule(), 2);
    // A numeric join column with no stored rule reads as rule 2, which is why the default need not
    // be kept in the set.
    EXPECT_EQ(page(2, "area").rule(), 2);
}

TEST_F(LiveRuleTest, RoundingDownIsForWholeNumbersOfAveragesAndRates) {
    TliveRuleState s = page(2, "count");
    EXPECT_TRUE(s.roundEnabled());  // the average
    // Rule 2 alone is not stored, but with rounding down it differs from the default and must be.
    s.setRoundDown(true);
    ASSERT_NE(s.storedRule(), nullptr);  // an average rounded down is not the default
    EXPECT_TRUE(s.storedRule()->roundDown);
    s.chooseRule(7);
    EXPECT_FALSE(s.roundEnabled());
    // "area" is a real column, so its average is not rounded although it is the same rule.
    EXPECT_FALSE(page(2, "area").roundEnabled());
}

TEST_F(LiveRuleTest, TypingAFixedTextOnANewPointMakesAFixedRule) {
    TliveRuleState s = page(6, "name");
    EXPECT_TRUE(s.textVisible());
    // No rule is chosen first: the typed text itself creates rule 7.
    s.typeText("well");
    ASSERT_NE(s.storedRule(), nullptr);
    EXPECT_EQ(s.storedRule()->rule, 7);
    EXPECT_EQ(s.storedRule()->fixed, "well");
    EXPECT_EQ(page(6, "name").textValue(), "well");
}

TEST_F(LiveRuleTest, AFixedDateIsStoredAsADayAndShownAgain) {
    TliveRuleState s = page(2, "when");
    EXPECT_TRUE(s.dateVisible());
    EXPECT_FALSE(s.dateEnabled());
    // Choosing a date is enough to enable the date box, which was disabled under the starting
    // rule.
    s.chooseDate("2026-12-19");
    EXPECT_TRUE(s.dateEnabled());
    EXPECT_EQ(page(2, "when").dateValue(), "2026-12-19");
}

TEST_F(LiveRuleTest, RemovingTheChosenColumnChoosesTheFirstOnReentry) {
    TliveRuleState s = page(1, "count");
    EXPECT_EQ(s.columns()[static_cast<std::size_t>(s.column())].name, "count");
    // This index counts the layer's columns, where 2 is "count". The state notices the loss when
    // it is re-entered and falls back to row 0.
    layer.getColumns().Delete(2);
    s.reenter();
    EXPECT_EQ(s.column(), 0);
    layer.getColumns().Delete(0);
    s.reenter();  // a kept column stays chosen
    // The columns left are area, done, when and photo, so row 1 is "done". The next reenter() must
    // keep it and not go back to row 0.
    s.chooseColumn(1);
    s.reenter();
    EXPECT_EQ(s.columns()[static_cast<std::size_t>(s.column())].name, "done");
}

TEST_F(LiveRuleTest, WithoutAColumnTheActionsChangeNothing) {
    TgobArray empty;
    TliveRuleState s(1, units);
    s.setLive(&empty, &rules);
    s.reenter();
    EXPECT_EQ(s.column(), -1);
    // With no column chosen there is nothing to store a rule under, so these calls must return
    // without touching the set.
    s.chooseRule(7);
    s.typeText("x");
    s.typeNumber("5");
    EXPECT_TRUE(rules.cutcolumns().empty());
}

}  // namespace
