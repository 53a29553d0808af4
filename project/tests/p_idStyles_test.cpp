// The id-to-style table: first lines answer, blanks and the case of A-Z do not count, lines
// without "=" are left out, and a table made again forgets the old lines.
#include "project/p_idStyles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps the order of the texts, which the expected entry numbers below count from.
TStringList idLines(const std::vector<std::string>& texts) {
    TStringList lines;
    for (const std::string& text : texts) lines.add(text);
    return lines;
}

}  // namespace

TEST(IdStylesTest, LooksUpTheFirstLineOfALinkValue) {
    TidStyles table;
    // Eight lines make six entries: "a1=9" repeats the id of entry 0 and "no equals" has no "=",
    // so neither takes a number. "=5" is entry 2 under an empty id, and "Ab=x=y" is split at its
    // first "=".
    table.assign(idLines({"A1=7", " b2 =\t12 ", "a1=9", "no equals", "=5", "C3=", "Ab=x=y", "\xc3\x89t\xc3\xa9=4"}));
    EXPECT_EQ(table.count(), 6);
    struct Case {
        const char* linkValue;
        int entry;
        const char* value;
    };
    // The last link value differs from the stored id only in the case of its accented first
    // letter, which lies outside A-Z, so it misses.
    const Case cases[] = {
        {"A1", 0, "7"},         {"a1", 0, "7"},   {" A1\t", 0, "7"},   {"B2", 1, "12"},
        {"", 2, "5"},           {"  ", 2, "5"},   {"c3", 3, ""},       {"AB", 4, "x=y"},
        {"no equals", -1, ""},  {"A", -1, ""},    {"A1 x", -1, ""},    {"\xc3\xa9t\xc3\xa9", -1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.find(c.linkValue), c.entry) << '"' << c.linkValue << '"';
        EXPECT_EQ(table.value(table.find(c.linkValue)), c.value) << '"' << c.linkValue << '"';
    }
}

TEST(IdStylesTest, ManyValuesWithLaterDuplicatesKeepTheirFirstAnswers) {
    constexpr int kValues = 20'000;
    TStringList lines;
    for (int i = 0; i < kValues; ++i) lines.add("P" + std::to_string(i) + "=" + std::to_string(i % 50));
    // Every third id comes again in lower case with 999, a value i % 50 cannot give, so a later
    // line that won would show.
    for (int i = 0; i < kValues; i += 3) lines.add("p" + std::to_string(i) + "=999");
    TidStyles table;
    table.assign(lines);
    ASSERT_EQ(table.count(), kValues);
    for (int i = 0; i < kValues; ++i) {
        ASSERT_EQ(table.find("p" + std::to_string(i)), i);
        ASSERT_EQ(table.value(i), std::to_string(i % 50)) << i;
    }
    EXPECT_EQ(table.find("P" + std::to_string(kValues)), -1);
}

TEST(IdStylesTest, AnEmptyOrRemadeTableAnswersOnlyItsOwnLines) {
    TidStyles table;
    EXPECT_EQ(table.find("A1"), -1);
    // An entry of -1 has an empty value, so the answer of a failed find can be passed straight on.
    EXPECT_EQ(table.value(-1), "");
    table.assign(idLines({"A1=7"}));
    table.assign(idLines({"B2=8"}));
    EXPECT_EQ(table.find("A1"), -1);
    EXPECT_EQ(table.value(table.find("B2")), "8");
    table.clear();
    EXPECT_EQ(table.count(), 0);
    EXPECT_EQ(table.find("B2"), -1);
}
