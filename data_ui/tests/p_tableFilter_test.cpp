// The table view's filter: condition lines read as data, the text shown, the drawing's lines.
#include <gtest/gtest.h>

#include "data_ui/p_tableFilter.h"

namespace {

// Checks how the condition lines of several columns become one filter, in three forms: a text
// joined by AND, name=line entries, and separate column, operator and value. Columns refer to
// their line lists by pointer, so each test keeps the lists alive as locals while the columns are
// used. A line that cannot be read as one operator and one value makes the whole structured form
// fail.
TStringList lines(std::initializer_list<const char*> items) {
    TStringList l;
    for (const char* i : items) l.add(i);
    return l;
}

TEST(TableFilter, NoConditionsGiveAnEmptyFilter) {
    const TStringList none;
    // An empty list and a null pointer both mean a column without conditions.
    const std::vector<TcolumnConditions> columns = {{"a", &none}, {"b", nullptr}};
    EXPECT_EQ(filterText(columns), "");
    TStringList out;
    out.add("old");
    filterLines(columns, out);
    EXPECT_EQ(out.count(), 0);
    // Filled beforehand, like out above, to show that old content is cleared.
    std::vector<TsqlCondition> conditions{{"x", "=", "1"}};
    EXPECT_TRUE(filterConditions(columns, conditions));
    EXPECT_TRUE(conditions.empty());
}

TEST(TableFilter, ThreeConditionsGiveThreeBackQuotedPartsJoinedByAnd) {
    const TStringList height = lines({">= 2", "< 10.5"}), name = lines({"LIKE '%o''k%'"}), none;
    const std::vector<TcolumnConditions> columns = {{"height", &height}, {"note", &none}, {"na`me", &name}};
    EXPECT_EQ(filterText({columns[0]}), "`height`>= 2 AND `height`< 10.5");
    // Only this text doubles the backtick in na`me; the other two forms keep the name as it is.
    EXPECT_EQ(filterText(columns), "`height`>= 2 AND `height`< 10.5 AND `na``me`LIKE '%o''k%'");
    TStringList out;
    filterLines(columns, out);
    EXPECT_EQ(out.text(), "height=>= 2\r\nheight=< 10.5\r\nna`me=LIKE '%o''k%'\r\n");
    std::vector<TsqlCondition> conditions;
    ASSERT_TRUE(filterConditions(columns, conditions));
    ASSERT_EQ(conditions.size(), 3u);
    EXPECT_EQ(conditions[0].column, "height");
    EXPECT_EQ(conditions[0].op, ">=");
    EXPECT_EQ(conditions[1].op, "<");
    EXPECT_EQ(conditions[1].value, "10.5");
    EXPECT_EQ(conditions[2].column, "na`me");
    EXPECT_EQ(conditions[2].op, "LIKE");
    // The quotes are gone and o''k is back to o'k, but the % wildcards stay.
    EXPECT_EQ(conditions[2].value, "%o'k%");
}

TEST(TableFilter, ConditionLinesAreReadAsOperatorAndValue) {
    struct Case {
        const char* line;
        bool ok;
        const char* op;
        const char* value;
    };
    // Nothing may follow the closing quote, and LIKE needs a quoted value. An empty quoted value
    // is accepted, a missing one is not.
    for (const Case& c : {Case{"= 'yes'", true, "=", "yes"}, Case{"<> 'yes'", true, "<>", "yes"},
                          Case{"<= -3", true, "<=", "-3"}, Case{"> 0", true, ">", "0"},
                          Case{"= 'it''s'", true, "=", "it's"}, Case{"= ''", true, "=", ""},
                          Case{"= 'x' OR 'a'='a'", false, "", ""}, Case{"= 'open", false, "", ""},
                          Case{"LIKE %a%", false, "", ""}, Case{"IS NULL", false, "", ""}, Case{"=", false, "", ""},
                          Case{"", false, "", ""}}) {
        std::string op, value;
        EXPECT_EQ(conditionOf(c.line, op, value), c.ok) << c.line;
        if (!c.ok) continue;
        EXPECT_EQ(op, c.op) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
    }
    // The first line is readable alone, but no part of the filter may survive the second.
    const TStringList broken = lines({"= 1", "= 'x' OR 'a'='a'"});
    std::vector<TsqlCondition> conditions;
    EXPECT_FALSE(filterConditions({{"a", &broken}}, conditions));
    EXPECT_TRUE(conditions.empty());
}

}  // namespace
