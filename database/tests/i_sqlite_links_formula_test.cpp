/*
 * Tests the formula evaluator on two levels. FormulaTest sends formula texts through TliteLinks,
 * which checks them against a table's columns, follows links to other tables and computes a value
 * for a row. BracketTest feeds ready-made items straight into Tbracket, the nested calculator.
 * Operators have no precedence and run from left to right, and a validity flag travels beside the
 * value because an empty text can also be a proper result.
 */
#include <gtest/gtest.h>

#include "database/i_formula_bracket.h"
#include "database/i_sqlite_links.h"
#include "database/tests/sqlite_fixture.h"
#include "foundation/i_base_os.h"

namespace {

// items: price, count, name and code, with shop linked to shops.id, and shops.region
// linked to regions.id.
class FormulaTest : public SqliteFileTest {
protected:
    void SetUp() override {
        SqliteFileTest::SetUp();
        // Row 1 has a value in each column and a full chain from shop 7 through region 1 to
        // 'North'. Row 2 holds the awkward cases: brackets inside its name, a NULL unit size, and
        // shop 8, whose region 2 has no row in regions.
        run(db, {"CREATE TABLE items (price DOUBLE, count INTEGER, name TEXT, code TEXT, shop INTEGER, `unit size` "
                 "INTEGER, `a.b` INTEGER)",
                 "INSERT INTO items VALUES (2.5, 4, 'Hill', 'ABCDEF', 7, 3, 5)",
                 "INSERT INTO items VALUES (1.5, 2, 'Lane (old)', 'xy', 8, NULL, NULL)",
                 "CREATE TABLE shops (id INTEGER, town TEXT, region INTEGER)",
                 "INSERT INTO shops VALUES (7, 'Ayr', 1), (8, 'Bath', 2)",
                 "CREATE TABLE regions (id INTEGER, label TEXT)", "INSERT INTO regions VALUES (1, 'North')"});
        links.setDb(&db);
        // Each link is stored on the row that findOrAdd returns for the column, so that row has to
        // exist before setLink can fill it.
        links.setLink(links.findOrAdd("items", "shop"), "shops", "id");
        links.setLink(links.findOrAdd("shops", "region"), "regions", "id");
    }
    void TearDown() override {
        // Detaches the links before the base class tears the database down, so they do not keep
        // pointing at it.
        links.setDb(nullptr);
        SqliteFileTest::TearDown();
    }
    TliteLinks links;
};

struct Case {
    const char* formula;
    const char* value;  // for row 1; nullptr: invalid
};

// Without precedence 2 + 3 * 4 is (2 + 3) * 4 = 20, and brackets are needed to get 14. A bracket
// hands on its value with six decimals, so (1 / 3) * 3 is 0.333333 * 3 = 0.999999. Angles are in
// degrees. There is no unary minus, so -2 + 3 is invalid while 0 - 2 + 3 gives 1. Out of range,
// arccos(2) still yields a valid 0, but sqrt(0 - 4), log(0) and 1 / 0 are invalid.
const Case kCases[] = {
    {"2 + 3 * 4", "20"},
    {"2 + (3 * 4)", "14"},
    {"10 / 4", "2.5"},
    {"1 / 0", nullptr},
    {"(1 / 3) * 3", "0.999999"},
    {"sin(30)", "0.5"},
    {"SIN(30)", "0.5"},
    {"tan(45)", "1"},
    {"cos(60)", "0.5"},
    {"exp(0)", "1"},
    {"log(1)", "0"},
    {"sqrt(9)", "3"},
    {"arcsin(1)", "90"},
    {"arccos(2)", "0"},
    {"sqr(3)", "9"},
    {"sqrt(0 - 4)", nullptr},
    {"log(0)", nullptr},
    {"-2 + 3", nullptr},
    {"0 - 2 + 3", "1"},
    {"(price * count) + 1", "11"},
    {"price * count + 1", "11"},
    {"price > 2", "1"},
    {"price <= 2", "0"},
    {"count <> 4", "0"},
    {"count = 4", "1"},
    {"count >= 4", "1"},
    {"name + \" road\"", "Hill road"},
    {"upper(name)", "HILL"},
    {"lower(code)", "abcdef"},
    {"sub(code,2,3)", "BCD"},
    {"sub(code, 5, 9)", "EF"},
    {"sub(code,9,1)", ""},
    {"sub(code,2)", nullptr},
    {"name * 2", nullptr},
    {"name - \"x\"", nullptr},
    {"shop.town", "Ayr"},
    {"shop.region.label", "North"},
    {"`shop`.`town` + \"!\"", "Ayr!"},
    {"name.town", nullptr},
    {"shop.nothing", nullptr},
    {"nothing + 1", nullptr},
    {"unit size * 2", "6"},
    {"`a.b` + 1", "6"},
    {"()", nullptr},
    {"( ) + 1", nullptr},
    {"1 + ()", nullptr},
    {"\"abc", nullptr},
    {"`name", nullptr},
    {"(1 + 2", nullptr},
    {"\"a\" + ) + \"b\"", nullptr},
    {"\"(\" + name + \")\"", "(Hill)"},
    {"1 2", nullptr},
    {"", nullptr},
};

// The services object, for the number texts of the evaluator.
class BracketTest : public SqliteTest {};

}  // namespace

TEST_F(FormulaTest, FormulasGiveTheirValuesLeftToRight) {
    for (const Case& c : kCases) {
        bool valid = true;
        const std::string value = links.Formula(1, "items", c.formula, valid);
        // Validity is compared separately from the value because sub(code,9,1) is valid and still
        // gives an empty text.
        EXPECT_EQ(valid, c.value != nullptr) << c.formula;
        EXPECT_EQ(value, c.value ? c.value : "") << c.formula;
    }
}

TEST_F(FormulaTest, ValidationLeavesItsItemsAndMarksComparisons) {
    ASSERT_TRUE(links.validFormula("items", "sub(code, 2, 3) + \"x\""));
    EXPECT_FALSE(links.isBoolean);
    // The five items are the opening function, the column, the closing bracket, the plus and the
    // text. The numeric arguments 2 and 3 move into the opening item, so that the column is left
    // as the sole operand inside the bracket.
    ASSERT_EQ(links.items.count(), 5);
    EXPECT_EQ(links.items[0], "sub, 2, 3(");
    EXPECT_EQ(links.items[1], "LINK:code");
    EXPECT_EQ(links.items[2], ")");
    EXPECT_EQ(links.items[4], "\"x\"");
    ASSERT_TRUE(links.validFormula("items", "shop.town <> \"Ayr\""));
    // The flag belongs to the latest validation: the formula before this one left it false.
    EXPECT_TRUE(links.isBoolean);
    EXPECT_EQ(links.items[0], "LINK:shop.town");
    EXPECT_EQ(links.items[1], "<>");
}

TEST_F(FormulaTest, TextValuesHoldingBracketsStayOneOperand) {
    EXPECT_EQ(links.Formula(2, "items", "name + \"!\""), "Lane (old)!");
    EXPECT_EQ(links.Formula(2, "items", "upper(name)"), "LANE (OLD)");
}

TEST_F(FormulaTest, EachRowIdGetsItsValueAndValidity) {
    TStringList results;
    // Results follow the order of the ids given: row 2 yields 1.5 * 2 + 1 = 4 and row 1 yields 11.
    // The object stored beside a result is 1 when that row's value is valid and 0 when not. The
    // call itself returns true even though row 99 does not exist.
    ASSERT_TRUE(links.Formula(TiList{2, 1, 99}, "items", "(price * count) + 1", results));
    ASSERT_EQ(results.count(), 3);
    EXPECT_EQ(results[0], "4");
    EXPECT_EQ(results.object(0), 1);
    EXPECT_EQ(results[1], "11");
    EXPECT_EQ(results[2], "");
    EXPECT_EQ(results.object(2), 0) << "a row id no row holds";
    ASSERT_TRUE(links.Formula(TiList{1, 2}, "items", "shop.region.label", results));
    EXPECT_EQ(results[0], "North");
    EXPECT_EQ(results.object(1), 0) << "region 2 has no row";
    EXPECT_TRUE(links.Formula(TiList{1, 2}, "items", "unit size * 2", results));
    EXPECT_EQ(results.object(1), 0) << "a NULL number";
    results.add("kept");
    // A formula that fails validation leaves the list alone: the two results of the previous call
    // and "kept" make three.
    EXPECT_FALSE(links.Formula(TiList{1}, "items", "1 +", results));
    EXPECT_EQ(results.count(), 3);
}

TEST_F(FormulaTest, RealsOfTheTableAreReadInTheUsersNumberFormat) {
    // With a comma as decimal sign the stored 2.5 must still be read as two and a half, and
    // results and typed numbers use the comma: 1,5 * 4 = 6.
    setSeparators(u',', u'.');
    EXPECT_EQ(links.Formula(1, "items", "price * 2"), "5");
    EXPECT_EQ(links.Formula(1, "items", "price / 2"), "1,25");
    EXPECT_EQ(links.Formula(1, "items", "price + \" \""), "2,5 ");
    EXPECT_EQ(links.Formula(1, "items", "1,5 * count"), "6");
}

TEST_F(FormulaTest, SerialAddsTheManagersNumber) {
    LinkMan = &links;
    links.serialNumber = 100;
    // The column's number is added to serialNumber, 100 + 4 = 104. A name is no number and adds
    // nothing, which leaves 100.
    EXPECT_EQ(links.Formula(1, "items", "serial(count)"), "104");
    EXPECT_EQ(links.Formula(1, "items", "serial(name)"), "100");
    // The global pointer has to be cleared here, since links is destroyed with the fixture.
    LinkMan = nullptr;
}

TEST_F(FormulaTest, BracketsNestUpToTheEvaluatorsDepth) {
    const auto nested = [](int depth) { return std::string(depth, '(') + "1 + 1" + std::string(depth, ')'); };
    EXPECT_EQ(links.Formula(1, "items", nested(Tbracket::maxDepth)), "2");
    EXPECT_FALSE(links.validFormula("items", nested(Tbracket::maxDepth + 1)));
    // A hundred thousand open brackets must be turned down with an empty text instead of
    // exhausting the stack.
    EXPECT_EQ(links.Formula(1, "items", std::string(100000, '(') + "1"), "");
}

TEST_F(BracketTest, FeedsItemsLevelByLevel) {
    Tbracket numbers;
    // Works out as 2 * (1 + 3 * 3) = 20, with sqr( opening a second level inside the first
    // bracket.
    for (const char* item : {"2", "*", "(", "1", "+", "sqr(", "3", ")", ")"}) numbers.add(item);
    EXPECT_DOUBLE_EQ(numbers.value(), 20);
    EXPECT_TRUE(numbers.valid);

    Tbracket open;
    open.add("(");
    open.add("1");
    EXPECT_EQ(open.value(), 0);
    EXPECT_FALSE(open.valid) << "an inner bracket still open";

    Tbracket stray;
    for (const char* item : {"1", "+", ")"}) stray.add(item);
    // Called for its effect on valid; the number it returns does not matter here.
    stray.value();
    EXPECT_FALSE(stray.valid) << "a closing bracket with none open";

    Tbracket text(true);
    // Position and length count characters, not bytes: from the three characters of the UTF-8
    // text, two starting at the second are kept. The second argument of add marks an item as a
    // text operand, so "(x)" is not taken for a bracket.
    text.add("sub,2,2(");
    text.add("\xC3\xA9t\xC3\xA9", true);
    text.add(")");
    text.add("+");
    text.add("(x)", true);
    EXPECT_EQ(text.StrValue(), "t\xC3\xA9(x)");
    EXPECT_TRUE(text.valid);
}
