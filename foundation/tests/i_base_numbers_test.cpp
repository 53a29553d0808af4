#include <gtest/gtest.h>

#include <cmath>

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
    EXPECT_EQ(os->DoubleToStr(-0.04, 1), "0,0");
    EXPECT_EQ(os->DoubleToStr(-1.25, 1, u'#'), "-1#2");
    EXPECT_EQ(os->DoubleToString(0.125, 6), "0,125");
    EXPECT_EQ(os->DoubleToStringUK(0.125, 6), "0.125");
    EXPECT_EQ(os->DoubleToString(3.0, 6), "3");
    os->UKformatDecimals = true;
    EXPECT_EQ(os->DoubleToStr(1234.5, 1), "1234.5");
}

TEST_F(NumbersTest, WritingInAPointLocale) {
    pointLocale();
    EXPECT_EQ(os->DoubleToStr(1234.5, 1), "1234.5");
    EXPECT_EQ(os->DoubleToString(0.125, 6), "0.125");
    EXPECT_EQ(os->DoubleToStr(1e6, 2), "1000000.00");  // never a thousands separator
    EXPECT_EQ(os->DoubleToStr(1.5, -3), "2");
}

TEST_F(NumbersTest, DecimalPlacesNeeded) {
    pointLocale();
    EXPECT_EQ(os->getdecplaces(0.125, 6), 3);
    EXPECT_EQ(os->getdecplaces(3.0, 6), 0);
    EXPECT_EQ(os->getdecplaces(0.5, 0), 0);
    EXPECT_EQ(os->getdecplaces(1.0 / 3.0), 10);
    EXPECT_EQ(os->getdecplaces(2.0000001, 6), 0);
}

TEST_F(NumbersTest, ReadingInACommaLocale) {
    commaLocale();
    struct Case {
        const char* text;
        bool ok;
        double value;
    } const cases[] = {
        {"1.234,5", true, 1234.5}, {"1,5", true, 1.5},   {"-2,25", true, -2.25}, {"  7", true, 7},
        {",5", true, 0.5},         {"1e3", true, 1000},  {"1,5e-2", true, 0.015}, {"", false, 0},
        {"abc", false, 0},         {"1,5x", false, 0},   {"7 ", false, 0},        {"inf", false, 0},
        {"+3", true, 3},           {"e5", false, 0},     {"1e", false, 0},        {"0x10", false, 0},
    };
    for (const auto& c : cases) {
        double d = -99;
        EXPECT_EQ(os->StrToDouble(c.text, d), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(d, c.value) << c.text;
        } else {
            EXPECT_DOUBLE_EQ(os->StrToDouble(c.text), 0) << c.text;
        }
    }
    double untouched = 42;
    EXPECT_FALSE(os->StrToDouble("", untouched));
    EXPECT_EQ(untouched, 42);
}

TEST_F(NumbersTest, ThePointFormDropsCommas) {
    commaLocale();
    EXPECT_DOUBLE_EQ(os->StrToDoubleUK("1,5"), 15);
    EXPECT_DOUBLE_EQ(os->StrToDoubleUK("1,234.5"), 1234.5);
    EXPECT_TRUE(os->IsNumericUK("2.5"));
    EXPECT_TRUE(os->IsNumeric("2,5"));
    EXPECT_FALSE(os->IsNumeric("two"));
    os->UKformatDecimals = true;  // the display form becomes the point form
    EXPECT_DOUBLE_EQ(os->StrToDouble("1,5"), 15);
}

TEST_F(NumbersTest, IntegersRoundHalvesToEven) {
    pointLocale();
    const std::pair<const char*, int> cases[] = {{"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"2.6", 3},
                                                 {"x", 0},   {"1e20", 2147483647}};
    for (const auto& [text, value] : cases) EXPECT_EQ(os->StrToInt(text), value) << text;
    int i = -1;
    EXPECT_TRUE(os->StrToInt("12", i));
    EXPECT_EQ(i, 12);
    EXPECT_FALSE(os->StrToInt("12.5", i));
    EXPECT_FALSE(os->StrToInt("1e20", i));
    EXPECT_EQ(i, 12);
}

TEST_F(NumbersTest, RoundTripsThroughTheDisplayForm) {
    commaLocale();
    for (double d : {0.0, -1.5, 123456.789, 1e-5, 98765.4321})
        EXPECT_NEAR(os->StrToDouble(os->DoubleToString(d, 6)), d, 1e-6) << d;
}

TEST_F(NumbersTest, Comparison) {
    EXPECT_TRUE(Tos::isEqual(1.0, 1.0 + 5e-7));
    EXPECT_FALSE(Tos::isEqual(1.0, 1.0 + 1e-6 * 1.01));
    EXPECT_TRUE(Tos::isEqual(1.0, 1.4, 0.5));
}

TEST(Words, YesNoAndFuzzyWords) {
    EXPECT_EQ(Tos::BoolAsStr(true), "yes");
    EXPECT_EQ(Tos::BoolAsStr(false), "no");
    for (const char* yes : {"yes", "YES", "True", "1", "y", "T"}) EXPECT_TRUE(Tos::StrAsBool(yes)) << yes;
    for (const char* no : {"no", "", "on", "2", " yes"}) EXPECT_FALSE(Tos::StrAsBool(no)) << no;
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
    list.add("b;c");
    list.add("d");
    EXPECT_EQ(os->LocalCommaText(list), "a;\"b;c\";d");
    EXPECT_EQ(os->LocalCommaText(TStringList()), "");
}
