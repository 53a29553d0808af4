/*
 * Checks the conversion between a DateTime, a count of days from 30 December 1899 whose fraction
 * is the time of day, and calendar parts. Known values, rounding and refusals are tried one by
 * one, then each whole day from year 1 to year 9999 is decoded and encoded again. Decoded times
 * are copied into Parts, which the tests can compare and print in one go. Leap years, month
 * lengths, the current time and the locale's names are checked separately.
 */
#include "platform/date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>

namespace {

// Months and days count from 1, and dayOfWeek from 0 for Sunday. The tests fill this by position,
// so the order of the fields matters; encoding takes no dayOfWeek.
struct Parts {
    int year, month, day, hour, minute, second, ms, dayOfWeek;
};

bool operator==(const Parts& a, const Parts& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second && a.ms == b.ms && a.dayOfWeek == b.dayOfWeek;
}

// Lets a failed comparison print the date in readable form.
std::ostream& operator<<(std::ostream& out, const Parts& p) {
    return out << p.year << "-" << p.month << "-" << p.day << " " << p.hour << ":" << p.minute << ":" << p.second
               << "." << p.ms << " dow " << p.dayOfWeek;
}

Parts partsOf(const plat::SystemTime& t) {
    return {t.year, t.month, t.day, t.hour, t.minute, t.second, t.milliseconds, t.dayOfWeek};
}

}  // namespace

TEST(DateTime, KnownValuesBothWays) {
    struct Case {
        plat::DateTime dt;
        Parts parts;
    } const cases[] = {
        {0, {1899, 12, 30, 0, 0, 0, 0, 6}},
        {40513.75, {2010, 12, 1, 18, 0, 0, 0, 3}},
        {-1.25, {1899, 12, 29, 6, 0, 0, 0, 5}},  // the fraction counts away from zero
        {-363.5, {1899, 1, 1, 12, 0, 0, 0, 0}},
        {2.0, {1900, 1, 1, 0, 0, 0, 0, 1}},
        {-693593, {1, 1, 1, 0, 0, 0, 0, 1}},
        {2958465 + 0.5, {9999, 12, 31, 12, 0, 0, 0, 5}},
        {2958101, {9999, 1, 1, 0, 0, 0, 0, 5}},
    };
    for (const auto& c : cases) {
        plat::SystemTime t;
        ASSERT_TRUE(plat::tryDecodeDateTime(c.dt, t)) << c.dt;
        EXPECT_EQ(partsOf(t), c.parts) << c.dt;
        // A value found in none of the cases, so an encode that reports success without writing
        // its result is caught.
        plat::DateTime dt = -99;
        const Parts& p = c.parts;
        ASSERT_TRUE(plat::tryEncodeDateTime(p.year, p.month, p.day, p.hour, p.minute, p.second, p.ms, dt));
        EXPECT_DOUBLE_EQ(dt, c.dt) << c.parts;
    }
}

TEST(DateTime, DecodingRoundsToTheMillisecond) {
    plat::SystemTime t;
    // This is about 0.009 ms short of midnight, so it rounds up, and the carry has to reach the
    // day and the weekday too.
    ASSERT_TRUE(plat::tryDecodeDateTime(40513 + 0.9999999999, t));
    EXPECT_EQ(partsOf(t), (Parts{2010, 12, 2, 0, 0, 0, 0, 4}));
    ASSERT_TRUE(plat::tryDecodeDateTime(40513 + 1234.0 / 86400000, t));
    EXPECT_EQ(partsOf(t), (Parts{2010, 12, 1, 0, 0, 1, 234, 3}));
}

// Each row breaks one field, just past its limit or by a day the month lacks; the final 0 is not
// passed on.
TEST(DateTime, InvalidPartsAreRefused) {
    const Parts invalid[] = {{0, 1, 1, 0, 0, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0, 0}, {2010, 2, 29, 0, 0, 0, 0, 0},
                             {2010, 0, 1, 0, 0, 0, 0, 0},  {2010, 1, 0, 0, 0, 0, 0, 0},  {2010, 1, 1, 24, 0, 0, 0, 0},
                             {2010, 1, 1, 0, 60, 0, 0, 0}, {2010, 1, 1, 0, 0, 60, 0, 0}, {2010, 1, 1, 0, 0, 0, 1000, 0},
                             {2010, 1, 1, -1, 0, 0, 0, 0}};
    for (const Parts& p : invalid) {
        plat::DateTime dt = 7;
        EXPECT_FALSE(plat::tryEncodeDateTime(p.year, p.month, p.day, p.hour, p.minute, p.second, p.ms, dt)) << p;
        // A refused call leaves the caller's value as it was.
        EXPECT_EQ(dt, 7);
    }
    // The finite bounds are one day outside the range at either end. NaN fails every ordered
    // comparison, so a check that only looks for too small or too large would let it through.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -693594.0,
                       2958466.0, 1e300}) {
        plat::SystemTime t;
        EXPECT_FALSE(plat::tryDecodeDateTime(bad, t)) << bad;
    }
}

TEST(DateTime, EveryDayRoundTrips) {
    // ASSERT rather than EXPECT stops at the first bad day instead of reporting up to 3.6 million
    // of them.
    for (long long serial = -693593; serial <= 2958465; serial += 1) {
        plat::SystemTime t;
        ASSERT_TRUE(plat::tryDecodeDateTime(static_cast<double>(serial), t)) << serial;
        plat::DateTime dt = 0;
        ASSERT_TRUE(plat::tryEncodeDateTime(t.year, t.month, t.day, 0, 0, 0, 0, dt)) << serial;
        ASSERT_EQ(dt, static_cast<double>(serial));
        // Day 0 is a Saturday, 6. The remainder of a negative serial is negative, down to -6, and
        // adding 13 keeps the sum positive: -1 gives 12 % 7 = 5, Friday.
        ASSERT_EQ(t.dayOfWeek, ((serial % 7) + 13) % 7);
    }
}

TEST(DateTime, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(plat::isLeapYear(2000));
    EXPECT_TRUE(plat::isLeapYear(2012));
    EXPECT_FALSE(plat::isLeapYear(1900));
    EXPECT_FALSE(plat::isLeapYear(2011));
    EXPECT_EQ(plat::daysInMonth(2012, 2), 29);
    EXPECT_EQ(plat::daysInMonth(2011, 2), 28);
    EXPECT_EQ(plat::daysInMonth(2011, 9), 30);
    // A month that does not exist has no days.
    EXPECT_EQ(plat::daysInMonth(2011, 13), 0);
}

TEST(DateTime, TheClockIsUniversal) {
    const plat::SystemTime now = plat::systemTimeNow();
    const std::time_t seconds = std::time(nullptr);
    plat::DateTime dt = 0;
    ASSERT_TRUE(plat::tryEncodeDateTime(now.year, now.month, now.day, now.hour, now.minute, now.second,
                                        now.milliseconds, dt));
    // The two clocks are read one after the other and time() drops the fraction of a second, hence
    // two seconds' leeway; a local time would be off by its zone's offset.
    EXPECT_NEAR((dt - 25569) * 86400, static_cast<double>(seconds), 2.0);  // 25569: 1 January 1970
    plat::SystemTime decoded;
    ASSERT_TRUE(plat::tryDecodeDateTime(dt, decoded));
    EXPECT_EQ(now.dayOfWeek, decoded.dayOfWeek);
}

TEST(DateTime, LocaleNames) {
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(plat::localeDayName(i).empty()) << i;
    // Month names are indexed from 0, unlike the month in SystemTime. The names depend on the
    // locale, so they are only checked for not being empty.
    for (int i = 0; i < 12; ++i) EXPECT_FALSE(plat::localeMonthName(i).empty()) << i;
    EXPECT_EQ(plat::localeDayName(7), "");
    EXPECT_EQ(plat::localeDayName(-1), "");
    EXPECT_EQ(plat::localeMonthName(12), "");
}
