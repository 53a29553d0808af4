/*
 * Checks calculated(), which replaces the bracketed references of a formula with row numbers and
 * column values, then works out the result or gives it back as text. The same cases run with a
 * point and with a comma as decimal separator. local() rewrites every point in formulas, column
 * values and expected results for the comma run, so new cases are written with points.
 */
#include "database/i_sql_calculated.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "foundation/testing/foundation_fixture.h"

namespace {

struct Case {
    // Counts from 0 while [#] counts from 1, so INT_MAX has to give 2147483648 without
    // overflowing.
    int row;
    const char* formula;
    // What cannot be worked out comes back as text: 1+2-4 gives -1, but 2*3*4 stays as written.
    const char* expected;
};

// Numbers are written with a point; the comma run reads and expects them with a comma.
const Case kCases[] = {
    {0, "[#]", "1"},
    {0, "[#+10]", "11"},
    {0, "[#-1]", "0"},
    {4, "[# + 2.5]", "7.5"},
    {0, "[#+0.12345]", "1.123"},
    {0, "[#-10]", "-9"},
    {6, "[#5]", "7"},
    {2, "[#+many]", "3"},
    {0, "[#ab]", "b"},
    {0, "[#\xC3\xA9]", "1"},
    {0, "[#\xC3\xA9x]", "x"},
    {INT_MAX, "[#]", "2147483648"},
    {0, "[#]-[#+1]", "-1"},
    {0, "[price]*[count]", "10"},
    {0, "[price]/[count]", "0.625"},
    {0, "[price]/0", "0"},
    {0, "10/3", "3.33333"},
    {0, "*4", "0"},
    {0, "1+2-4", "-1"},
    {0, "-5+3", "-2"},
    {0, "1.5 + 2.25", "3.75"},
    {0, "2*3*4", "2*3*4"},
    {0, "-2*3", "-2*3"},
    {0, "12", "12"},
    {0, "[width]*2", "[width]*2"},
    {0, "Hill", "Hill"},
    {0, "[name] road", "Hill road"},
    {0, "[note]", "a[b]"},
    {0, "abc[price", "abc"},
    {0, "[a[count]", "4"},
    {0, "x]", "x]"},
    {0, "", ""},
};

class CalculatedTest : public FoundationTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        comma = GetParam();
        if (comma) setSeparators(u',', u'.');
        else setSeparators(u'.', u',');
    }
    std::string local(const std::string& text) const { return comma ? replaceAll(text, ".", ",") : text; }
    // The columns of the current row.
    TcolumnValue columns() const {
        return [values = std::map<std::string, std::string>{{"price", local("2.5")}, {"count", "4"}, {"name", "Hill"},
                                                            {"note", "a[b]"}}](const std::string& name) {
            const auto found = values.find(name);
            // nullopt means there is no such column, and the reference then keeps its brackets:
            // [width]*2 comes back unchanged.
            return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
        };
    }
    bool comma = false;
};

}  // namespace

TEST_P(CalculatedTest, FormulasGiveTheirValues) {
    for (const Case& c : kCases)
        EXPECT_EQ(calculated(c.row, local(c.formula), columns()), local(c.expected)) << c.formula << " row " << c.row;
}

TEST_P(CalculatedTest, OnlyTheLocaleSeparatorIsArithmetic) {
    const std::string other = comma ? "1.5+1" : "1,5+1";
    // A number with the other separator is no number, so the whole formula is returned as text.
    EXPECT_EQ(calculated(0, other, columns()), other);
}

INSTANTIATE_TEST_SUITE_P(Separators, CalculatedTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "comma" : "point"; });
