/*
 * Checks the texts that the unit system makes from lengths, areas, angles and scales held in
 * metres, square metres and degrees, and the way back from typed text. Expected texts are written
 * once with point decimals and passed through shown(), so the same tables serve both locales.
 * Calls come in two kinds: some name the unit code and decimals, others take them from the
 * settings in units, which the tests set first. Texts without a separator are compared directly.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "foundation/i_base_units.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/tests/locale_fixture.h"

namespace {

// The texts below are written in the point locale; the comma locale swaps the two characters.
class UnitsTextTest : public SeparatorsTest {
protected:
    // The expected text in the test's locale.
    std::string shown(std::string text) const {
        // The swap has to happen in a single pass. Replacing points first and commas second would
        // turn "1,234.5" into a text with only one kind of separator.
        if (comma)
            for (char& c : text) c = c == '.' ? ',' : c == ',' ? '.' : c;
        return text;
    }
};

INSTANTIATE_TEST_SUITE_P(Locales, UnitsTextTest, testing::Values(false, true), separatorsName);

// One row of a table for LengthStrEx or areaStrEx: value is in metres or square metres, and code
// picks the unit, with 0 choosing it by size. An empty text is a real expectation.
struct LengthCase {
    double value;
    int decPlaces, code;
    bool withUnits;
    const char* text;
};

}  // namespace

// The input also goes through shown(), as commaize expects the decimal character of the current
// format. Neither the sign nor the decimals count when grouping, so -123 gets no separator and
// 0.12345 stays whole.
TEST_P(UnitsTextTest, Commaize) {
    const std::pair<const char*, const char*> cases[] = {
        {"1234567.891", "1,234,567.891"},
        {"-123", "-123"},
        {"-1234", "-1,234"},
        {"12", "12"},
        {"123", "123"},
        {"1234", "1,234"},
        {"123456", "123,456"},
        {"0.12345", "0.12345"},
        {"-12", "-12"},
        {"1000000", "1,000,000"},
    };
    for (const auto& [number, text] : cases) EXPECT_EQ(units->commaize(shown(number)), shown(text)) << number;
}

// The expected texts skip shown() on purpose: with this flag they must be the same in the comma
// locale too.
TEST_P(UnitsTextTest, UKFormatUsesPointAndComma) {
    os->UKformatDecimals = true;
    EXPECT_EQ(units->commaize("1234.5"), "1,234.5");
    EXPECT_EQ(units->simpleareaStrEx(12345.678, 2), "12,345.68");
}

// The smaller the number, the more decimals it gets: 150.4 shows none, 45.26 one, 12.346 two and
// 5.12345 three. Zeros at the end are not shown.
TEST_P(UnitsTextTest, ScaleTexts) {
    const std::pair<double, const char*> cases[] = {
        {25000, "1: 25,000"}, {2.5, "1: 2.5"},      {0.25, "1: 0.25"},     {150.4, "1: 150"},
        {45.26, "1: 45.3"},   {12.346, "1: 12.35"}, {5.12345, "1: 5.123"}, {0.123456789, "1: 0.123457"},
    };
    for (const auto& [scale, text] : cases) EXPECT_EQ(units->scalestr(scale), shown(text)) << scale;
}

TEST_P(UnitsTextTest, SimpleNumbers) {
    EXPECT_EQ(units->simplelengthStrEx(1234.5, 2), shown("1,234.50"));
    EXPECT_EQ(units->simplelengthStrEx(0.125, -1), shown("0.125"));
    // From here on, trailing zeros are dropped from lengths only; the area text in the last check
    // keeps them.
    units->fixedDecimal = false;
    EXPECT_EQ(units->simplelengthStrEx(1234.5, 3), shown("1,234.5"));
    EXPECT_EQ(units->simplelengthStrEx(2, 3), "2");
    EXPECT_EQ(units->simpleareaStrEx(2, 3), shown("2.000"));
}

// Code 0 chooses the unit by size and overrides the asked decimals for kilometres, while code 1
// keeps them: 1,500 m gives 1.500 km, but 2,000 m in code 1 gives 2.00 km. Zero, or a value too
// small to show, gives an empty text in code 0. The two spaces before "miles" belong to the
// expected text.
TEST_P(UnitsTextTest, Lengths) {
    const LengthCase cases[] = {
        {1500, 2, 0, true, "1.500 km"},  // 3 decimals below 100 km
        {123456, 2, 0, true, "123 km"},
        {0.5, 2, 0, true, "500.00 mm"},
        {0, 2, 0, true, ""},
        {2.5, 1, 0, true, "2.5 m"},
        {5e-6, 1, 0, true, "5.0 µm"},
        {5e-12, 1, 0, false, "5.0"},
        {-1e-15, 2, 0, true, ""},  // no lone minus
        {-2, 2, 2, true, "-2.00 m"},
        {1234.5, 1, 2, true, "1,234.5 m"},
        {2000, 2, 51, true, "1.24  miles"},
        {2000, 2, 1, true, "2.00 km"},
        {0.015, 1, 3, true, "1.5 cm"},
        {1, 2, 52, true, "1.09 yd"},
        {1, 2, 53, true, "3.28 ft"},
        {0.0254, 1, 54, true, "1.0 \""},
        {0.0254, 0, 55, true, "72 pt"},
        {1, 3, 62, true, "3.281 ft US"},
        {40.2336, 1, 63, true, "2.0 chains"},
        {1, 2, 83, true, "1.00"},  // grid-reference codes are bare metres
        {1, 2, -1000, true, "1.00"},
        {1, 2, 53, false, "3.28"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(units->LengthStrEx(c.value, c.decPlaces, c.code, c.withUnits), shown(c.text))
            << c.value << " in " << c.code;
}

// Code 50 goes from miles through yards and feet to inches as the value falls. Its yards read
// "yds", while code 52 writes "yd". Without the unit, the reader cannot tell which one was chosen.
TEST_P(UnitsTextTest, AutomaticImperialLengths) {
    const LengthCase cases[] = {
        {500000, 2, 50, true, "311 miles"},  // from 100 miles without decimals
        {5000, 2, 50, true, "3.11 miles"},  {100, 2, 50, true, "109.36 yds"}, {10, 2, 50, true, "32.81 ft"},
        {0.1, 2, 50, true, "3.94 \""},      {0.1, 2, 50, false, "3.94"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(units->LengthStrEx(c.value, c.decPlaces, c.code, c.withUnits), shown(c.text)) << c.value;
}

// Only the last part gets the asked decimals; the parts before it are whole. Rounding must come
// before the split is final: 12 ft less 0.001 inch is 11 ft 11.999", which would read 11 ft 12.00"
// without the carry. The carry can pass through several parts, as a mile less 0.01 inch becomes 1
// mile, 0 ft and 0.0". Without units the parts are joined by colons, except in code 57, which
// keeps its units.
TEST_P(UnitsTextTest, CompoundImperialLengths) {
    const double inch = 0.0254, foot = 0.3048, yard = 0.9144, mile = 1609.344;
    const LengthCase cases[] = {
        {3.81, 2, 56, true, "12 ft 6.00 \""},
        {3.81, 2, 56, false, "12:6.00"},
        {-3.81, 2, 56, false, "-12:6.00"},
        {12 * foot, 2, 56, true, "12 ft 0.00 \""},
        {12 * foot - 0.001 * inch, 2, 56, true, "12 ft 0.00 \""},  // a rest shown as 12 inches is carried
        {12 * yard + 6 * inch, 2, 57, true, "12 yd6.00\""},
        {12 * yard + 6 * inch, 2, 57, false, "12 yd6.00\""},
        {mile + 10 * yard, 1, 58, true, "1 miles10.0 yd"},
        {mile + 10 * yard, 1, 58, false, "1:10.0"},
        {2 * mile - 0.01 * yard, 1, 58, true, "2 miles0.0 yd"},
        {mile + 10 * foot, 1, 59, true, "1 miles10.0 ft"},
        {mile + 10 * foot + 3 * inch, 1, 60, true, "1 miles10 ft3.0\""},
        {mile + 10 * foot + 3 * inch, 1, 60, false, "1:10:3.0"},
        {mile - 0.01 * inch, 1, 60, true, "1 miles0 ft0.0\""},
        {2 * mile + 5 * yard + 7 * inch, 0, 61, true, "2 miles5 yd7\""},
        {2 * mile + 5 * yard + 7 * inch, 0, 61, false, "2:5:7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(units->LengthStrEx(c.value, c.decPlaces, c.code, c.withUnits), shown(c.text))
            << c.value << " in " << c.code;
}

// The custom factor is the number of units in one metre, so 50.292 m at 1/5.0292 is 10 rods. Angle
// codes are accepted too, but differ in their input: 200 takes radians, so π/2 gives 90°, while
// 206 takes 45 as degrees and uses the decimals of the angle settings instead of the given 0.
TEST_P(UnitsTextTest, LengthsInOtherCodes) {
    units->customLengthUnit = "rods";
    units->customLengthFactor = 1 / 5.0292;
    EXPECT_EQ(units->LengthStrEx(50.292, 2, 79, true), shown("10.00  rods"));
    EXPECT_EQ(units->LengthStrEx(50.292, 2, 79, false), shown("10.00"));
    EXPECT_EQ(units->LengthStrEx(std::numbers::pi / 2, 2, 200, true), shown("90.00°"));
    EXPECT_EQ(units->LengthStrEx(45, 0, 206, true), shown("45.00°"));  // in the angle settings
}

// With the flag set, automatic kilometres follow the call. Without it the same values would read
// 1.500 km and 123 km.
TEST_P(UnitsTextTest, AutomaticKilometresKeepDecimalsWhenAsked) {
    units->wantdecplaces = true;
    EXPECT_EQ(units->LengthStrEx(1500, 2, 0, true), shown("1.50 km"));
    EXPECT_EQ(units->LengthStrEx(123456, 1, 0, true), shown("123.5 km"));
}

// The decimal character goes as well when nothing is left behind it.
TEST_P(UnitsTextTest, TrailingZerosWithoutFixedDecimals) {
    units->fixedDecimal = false;
    EXPECT_EQ(units->LengthStrEx(2.5, 3, 2, true), shown("2.5 m"));
    EXPECT_EQ(units->LengthStrEx(2, 3, 2, true), "2 m");
}

// LengthStr takes unit and decimals from the settings, while this LengthStrEx overload takes only
// the unit from them. Altitudes have a unit and decimals of their own: they still show 3 decimals
// while LinearDecPlaces is 1.
TEST_P(UnitsTextTest, LengthsInTheSettings) {
    units->LinearUnits = 53;
    units->LinearDecPlaces = 1;
    EXPECT_EQ(units->LengthStr(1, true), shown("3.3 ft"));
    EXPECT_EQ(units->LengthStrEx(1, 2, false), shown("3.28"));
    EXPECT_EQ(units->LinearDim(1), shown("3.3"));
    EXPECT_EQ(units->LinearDim(1, 3), shown("3.281"));
    units->altitudeUnits = 2;
    EXPECT_EQ(units->altitudeStr(12.3456, true), shown("12.346 m"));
    EXPECT_EQ(units->altitudeStr(12.3456, 1, false), shown("12.3"));
    // Paper sizes are held in metres and shown in millimetres. For fonts, a sixth of an inch is 72
    // / 6 = 12 points.
    EXPECT_EQ(units->PaperDim(0.21), shown("210.00"));
    units->FontUnits = 55;
    units->FontDecplaces = 1;
    EXPECT_EQ(units->FontDim(0.0254 / 6), shown("12.0"));
}

TEST_P(UnitsTextTest, TrimmedDimensions) {
    EXPECT_EQ(units->LinearDim(12.5, 3, true), shown("12.5"));
    EXPECT_EQ(units->LinearDim(12, 3, true), "12");
    EXPECT_EQ(units->LinearDim(12.5, 1, true), shown("12.5"));
    EXPECT_EQ(units->LinearDim(12, 1, true), shown("12.0"));  // trimmed only beyond one decimal
    // The text may already have lost its decimals before trimming starts, so trimming must stop at
    // the decimal character. Otherwise 100 would shrink to 1.
    units->fixedDecimal = false;
    EXPECT_EQ(units->LinearDim(100, 3, true), "100");  // a whole number keeps its zeros
}

// Only positive whole kilometres are shortened: 2000 becomes "2 Km", but 2500 and -2000 stay in
// metres. The capital K differs from the "km" of LengthStrEx. Trailing zeros are dropped from the
// decimals only.
TEST_P(UnitsTextTest, ShortestLength) {
    units->LinearDecPlaces = 3;
    EXPECT_EQ(units->LengthStrLeast(2000, true), "2 Km");
    EXPECT_EQ(units->LengthStrLeast(1e6, true), shown("1,000 Km"));
    EXPECT_EQ(units->LengthStrLeast(2500, true), shown("2,500 m"));
    EXPECT_EQ(units->LengthStrLeast(2.5, true), shown("2.5 m"));
    EXPECT_EQ(units->LengthStrLeast(100, true), "100 m");
    EXPECT_EQ(units->LengthStrLeast(-2000, true), shown("-2,000 m"));
    EXPECT_EQ(units->LengthStrLeast(2000, false), shown("2,000"));  // kilometres only with the unit
    units->LinearUnits = 53;
    EXPECT_EQ(units->LengthStrLeast(1, true), shown("3.281 ft"));
}

// Automatic metric areas (100, and 0 for 5 m²) and imperial ones (150, and 50) choose the unit by
// size. They give an empty text for zero and negative areas, whereas a fixed unit such as 103
// keeps the sign. A length code and an area code can thus mean the same, but the angle code 200
// gives nothing.
TEST_P(UnitsTextTest, Areas) {
    const LengthCase cases[] = {
        {25000, 2, 100, true, "2.50 ha"},
        {5e7, 2, 100, true, "50.00 km²"},
        {2e8, 2, 100, true, "200 km²"},
        {0.5, 2, 100, true, "5,000.00 cm²"},
        {5, 1, 0, true, "5.0 m²"},
        {5e-6, 1, 100, true, "5.0 mm²"},
        {5e-12, 1, 100, true, "5.0 µm²"},
        {5e-18, 1, 100, true, "5.0 nm²"},
        {0, 2, 100, true, ""},
        {-5, 2, 100, true, ""},
        {25000, 2, 100, false, "2.50"},
        {12345, 1, 103, true, "12,345.0 m²"},
        {-12345, 1, 103, true, "-12,345.0 m²"},
        {40468.564224, 2, 152, true, "10.00 acre"},
        {0.092903411, 2, 156, true, "1.00 ft² US"},
        {5e-18, 1, 107, true, "5.0 nm²"},
        {1e5, 2, 50, true, "24.71 acres"},
        {1e5, 2, 150, true, "24.71 acres"},  // imperial automatic areas
        {1e9, 2, 150, true, "386 mile²"},
        {1e7, 2, 150, true, "3.86 mile²"},
        {3000, 2, 150, true, "3,587.97 yd²"},
        {0.5, 2, 150, true, "5.38 ft²"},
        {0.05, 2, 150, true, "77.50 inch²"},
        {5, 2, 200, true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(units->areaStrEx(c.value, c.decPlaces, c.code, c.withUnits), shown(c.text))
            << c.value << " in " << c.code;
    units->customAreaUnit = "roods";
    // The factor is again units per square metre: 2023.4282112 / 1011.7141056 = 2. The name
    // follows one space here, not two as with custom lengths.
    units->customAreaFactor = 1 / 1011.7141056;
    EXPECT_EQ(units->areaStrEx(2023.4282112, 1, 199, true), shown("2.0 roods"));
    units->AreaUnits = 103;
    units->areaDecPlaces = 0;
    EXPECT_EQ(units->areaStr(1234.4, true), shown("1,234 m²"));
    EXPECT_EQ(units->areaStrEx(1234.4, 1, false), shown("1,234.4"));
}

// Values are in degrees. 51.9999999° is 51° 59' 59.9996", whose seconds round to 60.00, so the
// carry has to reach the degrees. Minutes are padded in code 202, with or without units, but
// seconds never are, and the sign appears once at the front. Code 206 means grads here, unlike in
// LengthStrEx.
TEST_P(UnitsTextTest, Angles) {
    const struct {
        double value;
        int decplaces, code;
        bool withUnits;
        const char* text;
    } cases[] = {
        {51.9999999, 2, 202, true, "52° 00' 0.00\""},  // rounded 60 seconds carried into minutes and degrees
        {51.12, 2, 202, true, "51° 07' 12.00\""},
        {51.12, 0, 202, false, "51:07:12"},
        {-51.12, 1, 202, false, "-51:07:12.0"},
        {51.5, 2, 201, true, "51°30.00'"},
        {51.9999999, 1, 201, true, "52°0.0'"},
        {5.25, 0, 201, false, "5:15"},
        {12.345, 2, 200, true, "12.35°"},
        {-12.345, 1, 200, false, "-12.3"},
        {180, 4, 203, true, "3.1416 radians"},
        {90, 1, 206, true, "100.0 grads"},
        {90, 1, 206, false, "100.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(units->anglestr(c.value, c.decplaces, c.withUnits, c.code), shown(c.text)) << c.value;
    units->angleUnits = 202;
    units->angleDecPlaces = 1;
    EXPECT_EQ(units->anglestr(10.5, true), shown("10° 30' 0.0\""));
    EXPECT_EQ(units->angleStr(10.5, 0, false), "10:30:0");
}

// The sign chooses the direction and is then dropped, with 0 counting as east. The last argument
// chooses between the whole word and its first letter.
TEST_P(UnitsTextTest, LongitudesAndLatitudes) {
    EXPECT_EQ(units->EastWestStr(-1.5), shown("1.500000° W"));
    EXPECT_EQ(units->EastWestStr(0, 1), shown("0.0° E"));
    EXPECT_EQ(units->NorthSouthStr(-33.5, 2), shown("33.50° S"));
    EXPECT_EQ(units->NorthSouthStr(51.5, 202, 0, true), "51° 30' 0\" North");
    EXPECT_EQ(units->EastWestStr(-0.25, 201, 1, true), shown("0°15.0' West"));
    // The calls above used codes 202 and 201, and neither may stay behind in the settings.
    EXPECT_EQ(units->angleUnits, 200);
    // The handler translates in place: it finds the term in linguaTerm and overwrites it, and
    // terms it leaves alone stay English. The replacement starts with a letter outside ASCII, so
    // taking one byte in place of one whole character would fail the check below.
    os->onLingua = [](TObject* sender) {
        auto* services = static_cast<Tos*>(sender);
        if (services->linguaTerm == "West") services->linguaTerm = "Ösztlich";
    };
    EXPECT_EQ(units->EastWestStr(-1, 200, 0, false), "1° Ö");
}

// Reading is the reverse of the texts above: separators follow the locale, and the settings name
// the unit typed. Text that is not a number, or is empty, gives 0, which cannot be told from a
// typed zero.
TEST_P(UnitsTextTest, TypedValuesBecomeMetric) {
    units->LinearUnits = 53;
    EXPECT_DOUBLE_EQ(units->LinearValue(shown("1,000.5")), 1000.5 * 0.3048);
    EXPECT_EQ(units->LinearValue("ten"), 0);
    EXPECT_EQ(units->LinearValue(""), 0);
    units->AreaUnits = 102;
    EXPECT_DOUBLE_EQ(units->AreaValue(shown("2.5")), 25000);
    EXPECT_DOUBLE_EQ(units->PaperValue("210"), 0.21);
    units->FontUnits = 55;
    EXPECT_DOUBLE_EQ(units->FontValue("72"), 0.0254);
}
