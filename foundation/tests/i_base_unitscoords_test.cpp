/*
 * Checks how coordinate pairs are written as text, how British grid references are written and
 * read, and which round numbers, grid steps and decimals suit a map scale. The tests on
 * CoordTextTest run once per locale and build their expected texts from dec() and grouping(),
 * while those on GridTest run once and mostly call static members of Tunits. Several CoordStr
 * calls take their own format and decimals although the unit system holds settings for both, so
 * those tests also check that the settings are unchanged afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/i_base_units.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/tests/locale_fixture.h"

namespace {

// Coordinate texts in the point locale, or in the comma locale that groups with points.
class CoordTextTest : public SeparatorsTest {
protected:
    // The decimal character of the test's locale.
    std::string dec() const { return comma ? "," : "."; }
    // Both characters come from the one flag, so they can never be the same. Only the length pairs
    // need this one, as degrees stay below 1,000.
    std::string grouping() const { return comma ? "." : ","; }
};

// Each TEST_P of this suite runs twice, with the parameter false and then true.
INSTANTIATE_TEST_SUITE_P(Locales, CoordTextTest, testing::Values(false, true), separatorsName);

// For tests whose expected texts or numbers do not depend on the locale.
class GridTest : public FoundationTest {
protected:
    void SetUp() override {
        // The base fixture has to be set up before startOs(), which it does not call itself.
        FoundationTest::SetUp();
        startOs();
    }
};

// Compares with the values the fixture starts with, not with a saved copy. A test that changes one
// of these four fields first cannot use it and has to check the field itself.
void expectSettingsKept(const Tunits& u) {
    EXPECT_EQ(u.LinearDecPlaces, 3);
    EXPECT_EQ(u.latlongDecPlaces, 6);
    EXPECT_EQ(u.latlongUnits, 200);
    EXPECT_FALSE(u.wantdecplaces);
}

}  // namespace

// The sign turns into a letter and the rest is split by sixties: 0.2345678° is 14.074', and 0.074'
// is 4.44". Format 202 pads the minutes to two digits (07'), format 201 does not (7.4').
TEST_P(CoordTextTest, LongitudeAndLatitude) {
    const double x = -1.2345678, y = 51.1234567;
    EXPECT_EQ(units->CoordStr(x, y, 0, 202, true, 2), "1° 14' 4" + dec() + "44\" W,  51° 07' 24" + dec() + "44\" N");
    expectSettingsKept(*units);
    EXPECT_EQ(units->CoordStr(x, y, 200, true), "1° W,  51° N");  // the decimals given, also none
    // The false flag does not remove the degree signs or the W and N here, whereas for lengths it
    // removes the "m".
    EXPECT_EQ(units->CoordStr(x, y, 1000, 201, false, 1), "1°14" + dec() + "1' W,  51°7" + dec() + "4' N");
    expectSettingsKept(*units);
}

// The type of the third argument picks the overload: false is the unit flag, 1 is a number of
// decimals and 25000.0 is a scale. Changing a literal's type can therefore test another function
// without any compiler error.
TEST_P(CoordTextTest, LengthPairs) {
    EXPECT_EQ(units->CoordStr(530000.25, -180000.5),
              "530" + grouping() + "000" + dec() + "250 m, -180" + grouping() + "000" + dec() + "500 m");
    EXPECT_EQ(units->CoordStr(1.25, 2.5, false), "1" + dec() + "250, 2" + dec() + "500");
    EXPECT_EQ(units->CoordStr(1.25, 2.5, 1), "1" + dec() + "2 m, 2" + dec() + "5 m");  // 1.25 to even
    EXPECT_EQ(units->CoordStr(1.25, 2.75, 25000.0, 0, true), "1 m, 3 m");              // 0 decimals at 1: 25,000
    // Scale 50 alone would suggest 2 decimals for metres, as in DecimalsForAScale, so this shows
    // that the given decimals win even when negative. The tie 2.5 goes to the even 2.
    EXPECT_EQ(units->CoordStr(1.25, 2.5, 50.0, 0, true, -2), "1 m, 2 m");              // negative decimals are 0
    expectSettingsKept(*units);
}

// Unit code 0 picks the unit for each value, so one pair can mix km and m. Automatic kilometres
// normally get 3 decimals. The call's 1 is respected here, and wantdecplaces, the flag that asks
// for this, must be false again afterwards.
TEST_P(CoordTextTest, AutomaticKilometresKeepTheDecimals) {
    units->LinearUnits = 0;
    EXPECT_EQ(units->CoordStr(1500, 250, 0, 0, true, 1), "1" + dec() + "5 km, 250" + dec() + "0 m");
    EXPECT_FALSE(units->wantdecplaces);
    EXPECT_EQ(units->LengthStr(1500, true), "1" + dec() + "500 km");
}

// Without a format argument, coordinateFormat decides between grid references, degrees and
// lengths. The 2 in the degrees call does not show in the text: 1.5 becomes 2 and 51.25 becomes
// 51.
TEST_P(CoordTextTest, TheDefaultFormatIsTheUnitSystems) {
    units->coordinateFormat = 82;
    EXPECT_EQ(units->CoordStr(530000, 180000), "TQ30008000");
    units->coordinateFormat = 200;
    units->LinearDecPlaces = 4;
    EXPECT_EQ(units->CoordStr(-1.5, 51.25, 2), "2° W,  51° N");  // lat/long decimals follow the call's 0
    EXPECT_EQ(units->LinearDecPlaces, 4);
}

// The formats differ in digits per axis: 80 writes 2 (kilometres), 81 and 85 write 3, 82 and 86
// write 4, and 83 writes 5 (metres), with 85 and 86 adding spaces. Format 84 has no letters and
// gives the tens of metres inside the kilometre: 532170 leaves 170, so 17, and 181450 leaves 450,
// so 45. The sign of a negative value comes before the padding, so -100 becomes -0010.
TEST_F(GridTest, GridReferences) {
    const struct {
        double x, y;
        int format;
        const char* text;
    } cases[] = {
        {530000, 180000, 83, "TQ3000080000"},
        {530000, 180000, 81, "TQ300800"},
        {530000, 180000, 85, "TQ 300 800"},
        {530000, 180000, 86, "TQ 3000 8000"},
        {530000, 180000, 80, "TQ3080"},
        {530000, 180000, 84, "0000"},
        {532170, 181450, 84, "1745"},
        {100, 200, 82, "SV00100020"},
        {99960, 0, 80, "SV10000"},  // rounded up without a carry into the next square
        {325000, 673000, 80, "NT2573"},
        {450000, 1150000, 83, "HU5000050000"},
        {650000, 750000, 81, "OM500500"},
        {550000, 1050000, 80, "JV5050"},
        {330050, 673150, 81, "NT300732"},  // 300.5 and 731.5 to even
        {-100, 200, 82, "SV-00100020"},
    };
    for (const auto& c : cases) EXPECT_EQ(Tunits::OrdnanceSurveyStr(c.x, c.y, c.format), c.text) << c.text;
    // A value that is not finite has no square, and one such coordinate is enough to give an empty
    // text.
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Tunits::OrdnanceSurveyStr(inf, 0, 83), "");
    EXPECT_EQ(Tunits::OrdnanceSurveyStr(0, std::nan(""), 83), "");
}

// Case and spaces do not matter, and the digits are split into two halves whose length sets their
// unit: 300 means 30,000 m, but 50 means 50,000 m. One digit per axis counts as metres and an odd
// last digit is dropped, so SV123 gives 1 and 2. In SZ12ab34 the halves are "12a" and "b34", which
// give 12 hundreds and 0.
TEST_F(GridTest, ReadingGridReferences) {
    const struct {
        const char* name;
        double x, y;
    } cases[] = {
        {"tq 300 800", 530000, 180000},
        {"NT2573", 325000, 673000},
        {"TQ3000080000", 530000, 180000},
        {"Tq 3000 8000", 530000, 180000},
        {"HU5050", 450000, 1150000},
        {"SV1", 0, 0},
        {"SV123", 1, 2},
        {"SZ12ab34", 401200, 0},
        {"S", 0, 0},
        {"SI1234", 12000, 34000},  // a letter outside the grid adds nothing
    };
    for (const auto& c : cases) {
        // Starting from -1 shows that results of 0 are really written.
        double x = -1, y = -1;
        EXPECT_TRUE(Tunits::OrdnanceSurveyToXY(c.name, x, y)) << c.name;
        EXPECT_EQ(x, c.x) << c.name;
        EXPECT_EQ(y, c.y) << c.name;
    }
    // On failure both outputs keep their old values. JV is refused here although OrdnanceSurveyStr
    // writes JV5050, so not every written reference can be read back.
    for (const char* name : {"OV1234", "JV1234", "", "  ", "1234"}) {
        double x = 7, y = 8;
        EXPECT_FALSE(Tunits::OrdnanceSurveyToXY(name, x, y)) << name;
        EXPECT_EQ(x, 7);
        EXPECT_EQ(y, 8);
    }
    // Format 84 is left out because it has no letters to read. Format 80 turns 412340 into 12
    // within its square and so back into 412000, hence the wider tolerance.
    for (int format : {80, 81, 82, 83, 85, 86}) {
        double x = 0, y = 0;
        ASSERT_TRUE(Tunits::OrdnanceSurveyToXY(Tunits::OrdnanceSurveyStr(412340, 556780, format), x, y));
        EXPECT_NEAR(x, 412340, format == 80 ? 1000 : 100) << format;
        EXPECT_NEAR(y, 556780, format == 80 ? 1000 : 100) << format;
    }
}

// Options 0, 1 and 2 round up through ever coarser steps: 3.2 becomes 3.5, 3.5 and 5. Options 3, 4
// and 12 round down. Option 0 keeps a number that is already neat (25000), but option 3 goes below
// it (2.5 to 1.25). Tiny numbers stop at a smallest value when going up and become 0 when going
// down.
TEST_F(GridTest, NeatNumbers) {
    const struct {
        double number;
        int option;
        double neat;
    } cases[] = {
        {24000, 0, 25000}, {25000, 0, 25000}, {26000, 0, 30000}, {10001, 0, 12500}, {101, 0, 125},  {0.0005, 0, 0.001},
        {3.2, 0, 3.5},     {8.5, 0, 9},       {9.5, 0, 10},      {61000, 1, 75000}, {3.2, 1, 3.5},  {3.6, 1, 5},
        {3.2, 2, 5},       {1e-7, 2, 1e-6},   {0.13, 2, 0.25},   {3.2, 12, 2.5},    {3.2, 3, 2.5},  {2.5, 3, 1.25},
        {0.0005, 12, 0},   {0.001, 12, 0},    {3.2, 4, 2.5},     {12, 4, 10},       {0.0005, 4, 0}, {3.2, 7, 0.001},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Tunits::NeatNumber(c.number, c.option), c.neat) << c.number;
    EXPECT_EQ(Tunits::NeatScale(123456), 125000);
    EXPECT_EQ(Tunits::NeatNumber(std::nan(""), 0), 0.001);
}

// The interval is the largest round step that fits in maxmm of paper at the scale, and never above
// 500,000. At 1:50,000, 45 mm is 2,250 m, which gives 2,000.
TEST_F(GridTest, GridIntervals) {
    const struct {
        double scale, maxmm, interval;
        int subdivs;
    } cases[] = {
        {25000, 100, 2500, 5},  {1e6, 1000, 500000, 5}, {1e6, 400, 250000, 5}, {1e6, 200, 200000, 4},
        {1e6, 150, 100000, 10}, {1e6, 60, 50000, 5},    {50000, 45, 2000, 4},  {500, 20, 10, 10},
    };
    for (const auto& c : cases) {
        int subdivs = 0;
        EXPECT_EQ(Tunits::appropriateGrid(c.scale, c.maxmm, subdivs), c.interval) << c.scale << " " << c.maxmm;
        EXPECT_EQ(subdivs, c.subdivs) << c.scale << " " << c.maxmm;
    }
    EXPECT_EQ(Tunits::appropriateGrid(25000, 100), 2500);
    int subdivs = 0;
    EXPECT_EQ(Tunits::appropriateGrid(0, 100, subdivs), 500000);  // no endless stepping
    EXPECT_EQ(Tunits::appropriateGrid(25000, -1, subdivs), 500000);
    EXPECT_EQ(subdivs, 5);
}

// The leading digits decide, not the size: 200 and 2000 both give 4, so the parts are 50 and 500.
// Steps without a round division, and those not above 0, give 1, which means undivided.
TEST_F(GridTest, Subdivisions) {
    const std::pair<double, int> cases[] = {
        {0.25, 5}, {2000, 4}, {700, 1}, {50, 5},   {125, 5},  {250, 5}, {100, 10}, {1e6, 10},
        {120, 4},  {200, 4},  {400, 4}, {0.15, 3}, {3000, 3}, {75, 1},  {0, 1},    {-5, 1},
    };
    for (const auto& [step, subdivs] : cases) EXPECT_EQ(Tunits::appropriateSubDivs(step), subdivs) << step;
}

// The metre rows set the pattern, and smaller units need fewer decimals: at 1:50, code 2 gets 2
// and code 3 gets 0. The count does not fall below 0, as code 4 at 1:50 shows. The fine flag keeps
// decimals at smaller scales, such as 1 at 1:4000, where the plain rule already gives 0 at 1:1000.
// Codes 53 and 62 differ although both are feet.
TEST_F(GridTest, DecimalsForAScale) {
    const struct {
        int linearUnits;
        double scale;
        bool fine;
        int places;
    } cases[] = {
        {2, 25000, false, 0}, {1, 25000, false, 3}, {2, 50, false, 2},    {2, 0.5, false, 4}, {2, 5, false, 3},
        {2, 500, false, 1},   {2, 1000, false, 0},  {2, 2, true, 4},      {2, 20, true, 3},   {2, 400, true, 2},
        {2, 4000, true, 1},   {2, 5000, true, 0},   {0, 25000, false, 3}, {3, 50, false, 0},  {3, 0.5, false, 2},
        {4, 0.5, false, 1},   {4, 50, false, 0},    {50, 0.5, false, 2},  {53, 50, false, 1}, {53, 5000, false, 0},
        {62, 50, false, 2},
    };
    for (const auto& c : cases) {
        units->LinearUnits = c.linearUnits;
        EXPECT_EQ(units->appropriateDecPlaces(c.scale, c.fine), c.places) << c.linearUnits << " at " << c.scale;
    }
}
