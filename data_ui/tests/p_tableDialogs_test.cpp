// The table editing dialogs' state: pick-list ranges (and the cap on their size), condition
// lines written from conditions and read back, the types a new column may take and the
// value set values writes.
#include <gtest/gtest.h>

#include "data_ui/p_tableDialogs.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/report_recorder.h"

namespace {

class TableDialogsTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        setSeparators(u'.', u',');
    }
    static TStringList lines(std::initializer_list<const char*> texts) {
        TStringList list;
        for (const char* t : texts) list.add(t);
        return list;
    }
};

TEST_F(TableDialogsTest, PickListRangesOnlyInIntegerColumns) {
    struct Case {
        int type;
        const char* memo;
        const char* list;
    };
    // A range must rise: "5..5" and "6..3" add nothing, yet setText still returns true. An end
    // that is no number counts as 0, so "x..2" gives 0,1,2, and the blank line after it is
    // dropped. Types 1 and 6 keep "3..6" as a plain entry.
    for (const Case& c : {Case{3, "3..6", "3,4,5,6"}, Case{3, "5..5", ""}, Case{3, "6..3", ""},
                          Case{3, "x..2\n\n7", "0,1,2,7"}, Case{3, "-2...0", "-2,-1,0"},
                          Case{1, "3..6", "3..6"}, Case{6, "1..3", "1..3"}, Case{1, "a\n\nb", "a,b"}}) {
        TpickListState state(c.type);
        EXPECT_TRUE(state.setText(c.memo));
        EXPECT_EQ(state.list().commaText(), c.list) << c.memo;
        // Wrapped in std::string because comparing c.list itself with "" would compare addresses,
        // not contents.
        EXPECT_EQ(state.clearEnabled(), std::string(c.list) != "") << c.memo;
    }
}

TEST_F(TableDialogsTest, PickListRangeAboveTheCapIsRefusedAndReported) {
    TpickListState state(3);
    TreportRecorder recorder;
    // One refused line makes the result false but does not stop the rest from being read.
    EXPECT_FALSE(state.setText("a\n1..2000000000\n1..10000"));
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_NE(recorder.reports[0].text.find("1..2000000000"), std::string::npos);
    // The other lines stay: the 10,000 values of the range at the cap, after "a".
    ASSERT_EQ(state.list().count(), 1 + kPickListRangeLimit);
    // "a" takes index 0, so the value n sits at index n and the last one at the cap itself.
    EXPECT_EQ(state.list()[kPickListRangeLimit], "10000");
}

TEST_F(TableDialogsTest, ConditionLinesAreWrittenAsLiterals) {
    struct Case {
        int type;
        TfilterCondition condition;
        const char* line;
    };
    // In a LIKE pattern the characters %, _ and ! get a ! before them, so "a_b!" becomes a!_b!!,
    // while apostrophes are doubled in any quoted text. Type 5 writes "no" as <> 'yes', which lets
    // every other stored value count as no. For number types a text that is not wholly a number
    // becomes 0: "12abc" gives 0, not 12.
    for (const Case& c : {
             Case{1, {opContains, "o'b"}, "LIKE '%o''b%'"},
             Case{1, {opContains, "50%"}, "LIKE '%50!%%'"},
             Case{1, {opContains, "a_b!"}, "LIKE '%a!_b!!%'"},
             Case{1, {opEquals, "x' OR '1'='1"}, "= 'x'' OR ''1''=''1'"},
             Case{1, {opLessOrEqual, "m"}, "<= 'm'"},
             Case{5, {opEquals, "no"}, "<> 'yes'"},
             Case{5, {opEquals, "yes"}, "= 'yes'"},
             Case{3, {opGreater, "12abc"}, "> 0"},
             Case{6, {opLess, "2.5"}, "< 2.5"},
             Case{6, {opNotEqual, "1; DROP TABLE t"}, "<> 0"},
             Case{15, {opEquals, "x"}, "= "},
         })
        EXPECT_EQ(TfilterState::lineOf(c.condition, c.type), c.line) << c.condition.value;
}

TEST_F(TableDialogsTest, ConditionLinesReopenAsTheirConditions) {
    struct Case {
        int type;
        const char* line;
        TfilterCondition condition;
    };
    // For type 5 the line <> 'yes' must come back as equals "no", not as a not-equal condition.
    for (const Case& c : {
             Case{1, "LIKE '%o''b%'", {opContains, "o'b"}},
             Case{1, "LIKE '%50!%%'", {opContains, "50%"}},
             Case{1, "<> 'it''s'", {opNotEqual, "it's"}},
             Case{1, ">= 'q'", {opGreaterOrEqual, "q"}},
             Case{5, "<> 'yes'", {opEquals, "no"}},
             Case{5, "= 'yes'", {opEquals, "yes"}},
             Case{3, "< 7", {opLess, "7"}},
         })
        EXPECT_EQ(TfilterState::conditionOf(c.line, c.type), c.condition) << c.line;
    // Through the state, lines in give the same lines out.
    TfilterState state(1);
    // The last line, four apostrophes, is a quoted text holding a single apostrophe.
    const TStringList in = lines({"LIKE '%o''b%'", "<> 'a b'", "= ''''"});
    state.setLines(in);
    EXPECT_EQ(state.lines().commaText(), in.commaText());
}

TEST_F(TableDialogsTest, FilterStateAddsRemovesAndToggles) {
    TfilterState yesNo(5);
    EXPECT_TRUE(yesNo.canAdd());
    // The reference points into the state, so toggling c changes what lines() gives below.
    TfilterCondition& c = yesNo.add();
    EXPECT_EQ(c.value, "no");
    EXPECT_FALSE(yesNo.canAdd());
    TfilterState::toggle(c);
    EXPECT_EQ(c.value, "yes");
    TfilterState::toggle(c);
    EXPECT_EQ(c.value, "no");
    EXPECT_EQ(yesNo.lines().commaText(), "\"<> 'yes'\"");
    TfilterState number(3);
    EXPECT_EQ(number.add().value, "0");
    // The first condition keeps its default "0" and is the one removed, which leaves only "= 4".
    number.add().value = "4";
    number.remove(0);
    EXPECT_EQ(number.lines().commaText(), "\"= 4\"");
    EXPECT_TRUE(number.canAdd());
}

TEST_F(TableDialogsTest, OperatorsOfferContainsOnlyForText) {
    auto codes = [](int type) {
        std::string text;
        for (const TfilterOperator& op : filterOperators(type)) text += std::to_string(op.code) + " ";
        return text;
    };
    // The strings fix the order of the operators as well as which are offered.
    EXPECT_EQ(codes(1), "4 5 1 11 12 13 14 ");
    EXPECT_EQ(codes(3), "4 5 11 12 13 14 ");
}

TEST_F(TableDialogsTest, NewColumnTypesAndNameCheck) {
    const TStringList fields = lines({"name", "Price"});
    auto codes = [&](int fileType) {
        std::string text;
        for (const TtypeChoice& t : TnewColState(fields, fileType).types()) text += std::to_string(t.code) + " ";
        return text;
    };
    EXPECT_EQ(codes(27), "1 6 3 ");
    EXPECT_EQ(codes(143), "1 6 3 5 11 ");
    EXPECT_EQ(codes(1), "1 6 3 5 11 69 ");
    TnewColState state(fields, 27);
    EXPECT_FALSE(state.okEnabled());  // "?" at first
    // Names are compared without regard to case, so "PRICE" clashes with the field "Price". Spaces
    // and apostrophes are allowed.
    for (const auto& [name, ok] : std::vector<std::pair<const char*, bool>>{
             {"", false}, {"?", false}, {"PRICE", false}, {"n", true}, {"x' y", true}}) {
        state.setName(name);
        EXPECT_EQ(state.okEnabled(), ok) << name;
    }
}

TEST_F(TableDialogsTest, SetValuesValueByColumnType) {
    EXPECT_EQ(TcolValueState::textOf(1), "[#]");
    EXPECT_EQ(TcolValueState::textOf(2), "[#area]");
    EXPECT_EQ(TcolValueState::textOf(3), "[#hectares]");
    EXPECT_EQ(TcolValueState::textOf(4), "[#length]");
    EXPECT_EQ(TcolValueState::textOf(0), "");
    struct Case {
        int type;
        const char* text;
        const char* value;
    };
    // The placeholder "[#]" passes through even for a number column, where other text is
    // converted: 2.6 rounds to 3 and "abc" gives 0. Text for type 1 stays exactly as typed,
    // without quoting.
    for (const Case& c : {Case{3, "[#]", "[#]"}, Case{3, "2.6", "3"}, Case{4, "abc", "0"}, Case{5, "T", "yes"},
                          Case{5, "maybe", "no"}, Case{1, "'); DROP TABLE t; --", "'); DROP TABLE t; --"},
                          Case{6, "1.25", "1.25"}})
        EXPECT_EQ(TcolValueState(c.type).valueOf(c.text), c.value) << c.text;
    EXPECT_FALSE(TcolValueState(1).okEnabled(""));
    EXPECT_TRUE(TcolValueState(1).okEnabled("x"));
}

}  // namespace
