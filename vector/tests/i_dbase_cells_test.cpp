/*
 * Checks the helpers for dBase cells on plain strings, with no table or file: trimming and
 * padding, strict number reading, date stamps and little-endian integers.
 */
#include "vector/i_dbase_cells.h"

#include <gtest/gtest.h>

TEST(DbaseCells, TrimmingAndPadding) {
    // The length is given because the text starts with a zero byte, which would otherwise end it
    // at once.
    EXPECT_EQ(trimmedCell(std::string("\0 ab c \t\0", 9)), "ab c");
    EXPECT_EQ(trimmedCell("   "), "");
    EXPECT_EQ(trimmedCell("\x81x"), "\x81x");  // code-page letters are kept
    EXPECT_EQ(paddedCell("42", 5, true), "   42");
    EXPECT_EQ(paddedCell("42", 5, false), "42   ");
    EXPECT_EQ(paddedCell("123456", 4, true), "1234");
    EXPECT_EQ(paddedCell("x", 0, false), "");
}

TEST(DbaseCells, NumbersAreWholeTextsWithAPoint) {
    struct Case {
        const char* text;
        bool integer;
        int i;
        bool number;
        double d;
    } const cases[] = {
        {"42", true, 42, true, 42},    {"-7", true, -7, true, -7},      {"+5", true, 5, true, 5},
        {"1.25", false, 0, true, 1.25}, {"1e3", false, 0, true, 1000},  {"1,5", false, 0, false, 0},
        {"", false, 0, false, 0},       {"+", false, 0, false, 0},      {"inf", false, 0, false, 0},
        {"nan", false, 0, false, 0},    {"4 2", false, 0, false, 0},    {"2147483648", false, 0, true, 2147483648.0},
    };
    // Values are compared only for accepted texts. 2147483648 is one above the largest int, so it
    // is refused as an integer but read as a number.
    for (const Case& c : cases) {
        int i = 0;
        double d = 0;
        EXPECT_EQ(readInteger(c.text, i), c.integer) << c.text;
        if (c.integer) {
            EXPECT_EQ(i, c.i) << c.text;
        }
        EXPECT_EQ(readNumber(c.text, d), c.number) << c.text;
        if (c.number) {
            EXPECT_EQ(d, c.d) << c.text;
        }
    }
}

TEST(DbaseCells, DateStampsAndCounts) {
    EXPECT_EQ(dateStamp(2024, 3, 5), "20240305");
    // The year is not padded, so 987 gives seven characters.
    EXPECT_EQ(dateStamp(987, 3, 5), "9870305");
    EXPECT_EQ(dateStamp(2024, 12, 31), "20241231");
    EXPECT_EQ(littleEndian32(0x01020304), std::string("\x04\x03\x02\x01", 4));
    // 4000000000 exceeds the int range, so the result must stay unsigned.
    EXPECT_EQ(get32(littleEndian32(4000000000u), 0), 4000000000u);
    EXPECT_EQ(get16(std::string("\xA1\x00", 2), 0), 161u);
}
