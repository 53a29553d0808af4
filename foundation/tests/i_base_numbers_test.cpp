/*
 * Writes numbers to text and reads them back, in the display form that follows the locale's
 * separators and in the UK form, which always uses a point. The fixture picks a point or a comma
 * locale after startOs, since the separators belong to a running os. Fixed-form output is checked
 * against std::to_chars and point-form input against strtod, so rounding has to agree to the last
 * digit. Yes, no and fuzzy words and list text are covered at the end.
 */
#include <gtest/gtest.h>

#include <locale.h>
#include <stdlib.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "foundation/testing/foundation_fixture.h"

namespace {

// os with a point locale, or with a comma locale that groups with points.
class NumbersTest : public FoundationTest {
protected:
    void pointLocale() {
        startOs();
        setSeparators(u'.', u',');
        os->listSeparator = u',';
    }
    void commaLocale() {
        startOs();
        setSeparators(u',', u'.');
        // A semicolon, because the comma already marks the decimals in this locale.
        os->listSeparator = u';';
    }
};

}  // namespace

TEST_F(NumbersTest, WritingInACommaLocale) {
    commaLocale();
    EXPECT_EQ(os->DoubleToStr(1234.5, 1), "1234,5");
    EXPECT_EQ(os->DoubleToStrUK(1234.5, 1), "1234.5");
    EXPECT_EQ(os->DoubleToStr(1234.5, 0), "1234");  // halves to even
    EXPECT_EQ(os->DoubleToStr(1235.5, 0), "1236");
    EXPECT_EQ(os->DoubleToStr(2.0), "2,000000");
    // Rounds to zero, and a zero is written without the minus sign.
    EXPECT_EQ(os->DoubleToStr(-0.04, 1), "0,0");
    // The third argument replaces the decimal character. -1.25 is an exact half at one decimal and
    // goes to the even digit 2.
    EXPECT_EQ(os->DoubleToStr(-1.25, 1, u'#'), "-1#2");
    // DoubleToString takes its number as an upper limit and drops trailing zeros, whereas
    // DoubleToStr above fills up to six decimals.
    EXPECT_EQ(os->DoubleToString(0.125, 6), "0,125");
    EXPECT_EQ(os->DoubleToStringUK(0.125, 6), "0.125");
    EXPECT_EQ(os->DoubleToString(3.0, 6), "3");
    // From here the display form writes a point even though the locale has a comma.
    os->UKformatDecimals = true;
    EXPECT_EQ(os->DoubleToStr(1234.5, 1), "1234.5");
}

TEST_F(NumbersTest, WritingInAPointLocale) {
    pointLocale();
    EXPECT_EQ(os->DoubleToStr(1234.5, 1), "1234.5");
    EXPECT_EQ(os->DoubleToString(0.125, 6), "0.125");
    EXPECT_EQ(os->DoubleToStr(1e6, 2), "1000000.00");  // never a thousands separator
    // A negative number of decimals counts as 0, and 1.5 then goes to the even 2.
    EXPECT_EQ(os->DoubleToStr(1.5, -3), "2");
}

TEST_F(NumbersTest, FixedFormAtItsEdges) {
    const struct {
        double d;
        int places;
        const char* text;
    } cases[] = {
        {0.125, 2, "0.12"},                 // an exact half, to even
        {0.375, 2, "0.38"},
        {2.5, 0, "2"},
        {-2.5, 0, "-2"},
        {0.1, 20, "0.10000000000000000555"},  // more decimals than whole units can hold
        {1.005, 2, "1.00"},                 // the binary value lies below the half
        {-0.0, 3, "0.000"},
        {-1e-9, 6, "0.000000"},
        {5e-324, 6, "0.000000"},
        {9007199254740991.0, 0, "9007199254740991"},
        {9007199254740993.0, 0, "9007199254740992"},
        {4503599627370495.5, 0, "4503599627370496"},
        {1e22, 1, "10000000000000000000000.0"},
        {-123456.7890625, 6, "-123456.789062"},
        {0.0000025, 6, "0.000003"},
    };
    for (const auto& c : cases) EXPECT_EQ(Tos::DoubleToStrUK(c.d, c.places), c.text) << c.d << " " << c.places;
    // The units are the value times 10 to the number of decimals, without its sign: 12.125 gives
    // 1212.5, rounded to the even 1212. From 2 to the power 53 on, and for a NaN, the function
    // refuses, and the writer still has to produce the right text.
    std::uint64_t units = 0;
    EXPECT_TRUE(Tos::fixedUnits(-12.125, 2, units));
    EXPECT_EQ(units, 1212u);
    EXPECT_FALSE(Tos::fixedUnits(9007199254740992.0, 0, units));
    EXPECT_FALSE(Tos::fixedUnits(std::nan(""), 2, units));
    EXPECT_EQ(Tos::DoubleToStrUK(-INFINITY, 2), "-inf");
}

// Every value and number of decimals as the standard fixed form writes them, but a value
// that rounds to zero without its sign.
TEST_F(NumbersTest, FixedFormAsTheStandardWritesIt) {
    const auto standard = [](double d, int places) {
        // Large enough: the greatest double has 309 digits before the point, and a sign, the point
        // and 19 decimals make 330.
        std::array<char, 400> text{};
        const auto end = std::to_chars(text.data(), text.data() + text.size(), d, std::chars_format::fixed, places).ptr;
        std::string written(text.data(), end);
        // Drops the minus when just zeros and a point follow it, so "-0.00" becomes "0.00" as the
        // helper writes it.
        if (written[0] == '-' && written.find_first_not_of("0.", 1) == std::string::npos) written.erase(0, 1);
        return written;
    };
    std::mt19937_64 random(51);
    std::vector<double> values;
    for (int i = 0; i < 20000; ++i) {
        const double fraction = std::uniform_real_distribution<double>(-1, 1)(random);
        // The exponent runs from -70 to 49, so values that vanish at 19 decimals are drawn as well
        // as large ones.
        values.push_back(std::ldexp(fraction, static_cast<int>(random() % 120) - 70));
        // A number ending in .5 divided by a power of ten up to 10^7, so that it lies on or next
        // to a rounding half: 12.5 / 10 = 1.25 is a tie at one decimal.
        const double half = (static_cast<double>(random() % 2000000) - 1e6 + 0.5) / std::pow(10.0, random() % 8);
        values.push_back(half);
        // The neighbouring double towards zero shows whether a value just short of the half is
        // taken for the half.
        values.push_back(std::nextafter(half, 0.0));
    }
    // Counts each difference among 60,000 values at 20 numbers of decimals, but just the first
    // nine are printed.
    int differing = 0;
    for (double d : values)
        for (int places = 0; places <= 19; ++places)
            if (Tos::DoubleToStrUK(d, places) != standard(d, places) && ++differing < 10)
                ADD_FAILURE() << std::hexfloat << d << " to " << places;
    EXPECT_EQ(differing, 0);
}

TEST_F(NumbersTest, DecimalPlacesNeeded) {
    pointLocale();
    EXPECT_EQ(os->getdecplaces(0.125, 6), 3);
    EXPECT_EQ(os->getdecplaces(3.0, 6), 0);
    EXPECT_EQ(os->getdecplaces(0.5, 0), 0);
    // One third never ends, so the default limit of ten decimals is returned.
    EXPECT_EQ(os->getdecplaces(1.0 / 3.0), 10);
    // The digit 1 stands at the seventh decimal, beyond the limit of six, so the value counts as
    // whole.
    EXPECT_EQ(os->getdecplaces(2.0000001, 6), 0);
}

TEST_F(NumbersTest, ReadingInACommaLocale) {
    commaLocale();
    // Blanks before the number are accepted and blanks after it are not. In "1.234,5" the point
    // groups thousands and is dropped.
    struct Case {
        const char* text;
        bool ok;
        double value;
    } const cases[] = {
        {"1.234,5", true, 1234.5}, {"1,5", true, 1.5},   {"-2,25", true, -2.25}, {"  7", true, 7},
        {",5", true, 0.5},         {"1e3", true, 1000},  {"1,5e-2", true, 0.015}, {"", false, 0},
        {"abc", false, 0},         {"1,5x", false, 0},   {"7 ", false, 0},        {"inf", false, 0},
        {"+3", true, 3},           {"e5", false, 0},     {"1e", false, 0},        {"0x10", false, 0},
        // Beyond the range of a double no number is read; below it, 0 is.
        {"1e999", false, 0},       {"-2e400", false, 0}, {"1e-999", true, 0},
    };
    for (const auto& c : cases) {
        // A value that no case expects, so a call that reports success without storing a number is
        // noticed.
        double d = -99;
        EXPECT_EQ(os->StrToDouble(c.text, d), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(d, c.value) << c.text;
        } else {
            // The form that returns the number has no way to report failure and gives 0.
            EXPECT_DOUBLE_EQ(os->StrToDouble(c.text), 0) << c.text;
        }
    }
    double untouched = 42;
    EXPECT_FALSE(os->StrToDouble("", untouched));
    EXPECT_EQ(untouched, 42);
}

TEST_F(NumbersTest, ThePointFormDropsCommas) {
    commaLocale();
    // The comma is a thousands mark in this form and is dropped wherever it stands, so "1,5" reads
    // as 15 and not as one and a half.
    EXPECT_DOUBLE_EQ(os->StrToDoubleUK("1,5"), 15);
    EXPECT_DOUBLE_EQ(os->StrToDoubleUK("1,234.5"), 1234.5);
    EXPECT_TRUE(os->IsNumericUK("2.5"));
    EXPECT_TRUE(os->IsNumeric("2,5"));
    EXPECT_FALSE(os->IsNumeric("two"));
    os->UKformatDecimals = true;  // the display form becomes the point form
    EXPECT_DOUBLE_EQ(os->StrToDouble("1,5"), 15);
}

// The point form gives the C library's correctly rounded value, bit for bit, sign of zero,
// subnormals and the last digits of long texts included.
TEST_F(NumbersTest, ThePointFormReadsWhatStrtodReads) {
    // A "C" locale of its own keeps strtod_l independent of the locale the process runs in.
    const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    for (const char* text : {"0.1", "+0.1", "5.", ".5", "-0", " 12.5", "0.30000000000000004", "-7.25e-3",
                             "123456789012345678901234567890", "2.2250738585072011e-308", "4.9e-324",
                             "1.7976931348623157e308", "9007199254740993", "1e-330"}) {
        double read = -99;
        ASSERT_TRUE(Tos::StrToDoubleUK(text, read)) << text;
        const double expected = strtod_l(text, nullptr, c);
        // Compared as bits, because -0 and 0 are equal as doubles.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(expected)) << text;
    }
    freelocale(c);
}

TEST_F(NumbersTest, IntegersRoundHalvesToEven) {
    pointLocale();
    // The returning form rounds halves to even, gives 0 for text that is no number and stops at
    // the largest int when the value is too big.
    const std::pair<const char*, int> cases[] = {{"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"2.6", 3},
                                                 {"x", 0},   {"1e20", 2147483647}};
    for (const auto& [text, value] : cases) EXPECT_EQ(os->StrToInt(text), value) << text;
    int i = -1;
    EXPECT_TRUE(os->StrToInt("12", i));
    EXPECT_EQ(i, 12);
    // The form that reports success refuses 12.5, which is not whole, and 1e20, which does not
    // fit. In both cases i keeps its 12.
    EXPECT_FALSE(os->StrToInt("12.5", i));
    EXPECT_FALSE(os->StrToInt("1e20", i));
    EXPECT_EQ(i, 12);
}

TEST_F(NumbersTest, RoundTripsThroughTheDisplayForm) {
    commaLocale();
    // Six decimals shift a value by at most 0.0000005, within the tolerance of 0.000001.
    for (double d : {0.0, -1.5, 123456.789, 1e-5, 98765.4321})
        EXPECT_NEAR(os->StrToDouble(os->DoubleToString(d, 6)), d, 1e-6) << d;
}

TEST_F(NumbersTest, Comparison) {
    EXPECT_TRUE(Tos::isEqual(1.0, 1.0 + 5e-7));
    // The difference of 1.01e-6 lies just outside the default tolerance. The third argument below
    // widens it to 0.5, which covers 0.4.
    EXPECT_FALSE(Tos::isEqual(1.0, 1.0 + 1e-6 * 1.01));
    EXPECT_TRUE(Tos::isEqual(1.0, 1.4, 0.5));
}

TEST(Words, YesNoAndFuzzyWords) {
    EXPECT_EQ(Tos::BoolAsStr(true), "yes");
    EXPECT_EQ(Tos::BoolAsStr(false), "no");
    for (const char* yes : {"yes", "YES", "True", "1", "y", "T"}) EXPECT_TRUE(Tos::StrAsBool(yes)) << yes;
    // The word is not trimmed, so " yes" is false, as is any word not known as a yes.
    for (const char* no : {"no", "", "on", "2", " yes"}) EXPECT_FALSE(Tos::StrAsBool(no)) << no;
    // No is 0, yes is 1 and maybe is 3; a word that is not recognised gives 2, which is written
    // back as "unknown".
    const std::pair<const char*, int> fuzzy[] = {{"Yes", 1}, {"f", 0}, {"FALSE", 0}, {"maybe", 3}, {"perhaps", 2}};
    for (const auto& [word, value] : fuzzy) EXPECT_EQ(Tos::StrAsFuzzyBool(word), value) << word;
    EXPECT_EQ(Tos::fuzzyBoolAsStr(2), "unknown");
    EXPECT_EQ(Tos::fuzzyBoolAsStr(3), "maybe");
    EXPECT_EQ(Tos::fuzzyBoolAsStr(4), "");
}

TEST_F(NumbersTest, LocaleCharactersAndCommaText) {
    commaLocale();
    EXPECT_EQ(os->GetLocaleChar(LocaleType::DecimalSeparator, u'?') != 0, true);
    TStringList list;
    list.add("a");
    // Contains the list separator, so it has to be quoted in the joined text or it would read back
    // as two items.
    list.add("b;c");
    list.add("d");
    EXPECT_EQ(os->LocalCommaText(list), "a;\"b;c\";d");
    EXPECT_EQ(os->LocalCommaText(TStringList()), "");
}
