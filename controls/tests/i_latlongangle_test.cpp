// The lat/long picker's value: its parts, rounded to thousandths of an arc second, and the
// numbers typed into the editor's three fields.
#include <gtest/gtest.h>

#include "controls/i_latlongangle.h"
#include "foundation/testing/foundation_fixture.h"

namespace {

using Field = TlatLongAngle::Field;

// Checks how one signed angle in degrees is split into unsigned parts and rebuilt from typed text.
// Most tests set an angle, type into a field or change the hemisphere, and then read the angle or
// its parts back. The sign is held apart from the parts and comes from the tick passed along with
// the text. Separators are fixed after the services start, so that decimals are read with a point.
class LatLongAngleTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        setSeparators(u'.', u',');
    }
};

TEST_F(LatLongAngleTest, TheAngleSplitsIntoUnsignedParts) {
    struct Case {
        double angle;
        int degrees, minutes;
        double decMinutes, seconds;
        bool positive;
    };
    // 12.999999999 falls short of 13 by 0.0000036 arc seconds, which rounds away and carries
    // through to 13 whole degrees, not 12 with 59 minutes. For 51.5125 the rest is 0.5125 * 60 =
    // 30.75 minutes, and 0.75 * 60 = 45 seconds.
    const Case cases[] = {
        {-0.5, 0, 30, 30, 0, false},
        {12.999999999, 13, 0, 0, 0, true},
        {51.5125, 51, 30, 30.75, 45, true},
        {-179.0000001, 179, 0, 0, 0, false},
        {0, 0, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        TlatLongAngle a;
        a.setAngle(c.angle);
        // The comparison is exact because rounding applies to the parts and not to the stored
        // angle.
        EXPECT_EQ(a.angle(), c.angle);
        EXPECT_EQ(a.degrees(), c.degrees) << c.angle;
        EXPECT_EQ(a.minutes(), c.minutes) << c.angle;
        EXPECT_NEAR(a.decMinutes(), c.decMinutes, 1e-9) << c.angle;
        EXPECT_NEAR(a.seconds(), c.seconds, 1e-9) << c.angle;
        EXPECT_EQ(a.positive(), c.positive) << c.angle;
    }
}

TEST_F(LatLongAngleTest, TypedMinutesKeepTheWholeDegreesAndTheTickedSign) {
    TlatLongAngle a;
    a.setAngle(-0.5);
    // The whole degrees are 0, which cannot carry a sign, so the tick supplies it: 0 + 30.5 / 60 =
    // 0.508333, made negative.
    ASSERT_TRUE(a.type(Field::Minutes, "30.5", true));
    EXPECT_NEAR(a.angle(), -0.508333, 1e-6);
    // The field shows the size of the angle without its sign. The half minute typed above appears
    // as 30 seconds.
    EXPECT_EQ(a.fieldText(Field::Degrees, 0), "0.508333");
    EXPECT_EQ(a.fieldText(Field::Seconds, 0), "30.000");
}

TEST_F(LatLongAngleTest, TypedSecondsKeepTheWholeDegreesAndMinutes) {
    TlatLongAngle a;
    a.setAngle(10.5);
    // 10 degrees and 30 minutes are kept, and 36 / 3600 adds 0.01.
    ASSERT_TRUE(a.type(Field::Seconds, "36", false));
    EXPECT_NEAR(a.angle(), 10.51, 1e-12);
}

TEST_F(LatLongAngleTest, NumbersOutOfRangeOrNoNumbersChangeNothing) {
    struct Case {
        bool northSouth;
        Field field;
        const char* text;
        bool taken;
    };
    // Degrees reach 90 for north-south and 180 otherwise, with the limits themselves allowed.
    // Minutes and seconds run from 0 up to but not including 60. Texts such as "nan" and "inf" are
    // refused along with letters and the empty string.
    const Case cases[] = {
        {true, Field::Degrees, "95", false},   {false, Field::Degrees, "95", true},
        {false, Field::Degrees, "-180", true}, {false, Field::Degrees, "180.5", false},
        {true, Field::Degrees, "-90", true},   {true, Field::Minutes, "60", false},
        {true, Field::Minutes, "-1", false},   {true, Field::Minutes, "59.99", true},
        {true, Field::Seconds, "60", false},   {true, Field::Seconds, "0", true},
        {true, Field::Degrees, "abc", false},  {true, Field::Degrees, "nan", false},
        {true, Field::Minutes, "", false},     {false, Field::Degrees, "inf", false},
    };
    for (const Case& c : cases) {
        TlatLongAngle a;
        // The direction decides the limit for degrees, so it is set before the text is typed.
        a.northSouth = c.northSouth;
        a.setAngle(1.25);
        EXPECT_EQ(a.type(c.field, c.text, false), c.taken) << c.text;
        if (!c.taken) {
            // A refused text must leave the earlier angle exactly as it was.
            EXPECT_EQ(a.angle(), 1.25) << c.text;
        }
    }
}

TEST_F(LatLongAngleTest, ANegativeDegreeTypedWhileTickedTurnsPositive) {
    TlatLongAngle a;
    a.setAngle(-5);
    // The tick reverses the sign of the typed number, so -10 becomes 10.
    ASSERT_TRUE(a.type(Field::Degrees, "-10", true));
    EXPECT_EQ(a.angle(), 10);
    EXPECT_TRUE(a.positive());
}

TEST_F(LatLongAngleTest, TheHemisphereSetsTheSignAndKeepsTheParts) {
    TlatLongAngle a;
    a.setAngle(20.25);
    // True selects the negative side. 20.25 still reads as 20 degrees and 15 minutes, since the
    // parts carry no sign.
    a.setHemisphere(true);
    EXPECT_EQ(a.angle(), -20.25);
    EXPECT_FALSE(a.positive());
    EXPECT_EQ(a.degrees(), 20);
    EXPECT_EQ(a.minutes(), 15);
    a.setHemisphere(false);
    EXPECT_EQ(a.angle(), 20.25);
}

TEST_F(LatLongAngleTest, FieldDecimalsFollowDecplaces) {
    // With decplaces at 0 or below, the fields fall back to their own 6, 5 and 3 decimals.
    EXPECT_EQ(TlatLongAngle::fieldDecimals(Field::Degrees, 0), 6);
    EXPECT_EQ(TlatLongAngle::fieldDecimals(Field::Minutes, 0), 5);
    EXPECT_EQ(TlatLongAngle::fieldDecimals(Field::Seconds, -1), 3);
    // A positive decplaces is used as given for minutes and seconds, while degrees get one more.
    EXPECT_EQ(TlatLongAngle::fieldDecimals(Field::Degrees, 2), 3);
    EXPECT_EQ(TlatLongAngle::fieldDecimals(Field::Minutes, 2), 2);
    EXPECT_EQ(TlatLongAngle::fieldDecimals(Field::Seconds, 2), 2);
}

}  // namespace
