/*
 * Pins down TdateMan's conversions between calendar fields, Julian dates, platform date-times
 * (days counted from 30 December 1899) and texts. Most tests run a table of cases through a
 * conversion and, where it can be undone, back again. Moment carries the six calendar fields
 * through these comparisons. Many functions are static, but those called on dm() may read or
 * overwrite its current fields, defaultdate and format switches, so the order of statements
 * matters in tests that look at them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "date_fixture.h"
#include "foundation/i_date.h"

namespace {

// Years use the historical numbering: -1 is 1 BC and the next year is 1. Year 0 turns up where a
// text yields no usable year, or as an invalid input. Being a plain aggregate, it can be
// brace-initialised in the case tables.
struct Moment {
    int year, month, day, hour, minute, second;
};

// EXPECT_EQ finds this through the argument type, so it has to stay in the same namespace as
// Moment.
bool operator==(const Moment& a, const Moment& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second;
}

// Without this, googletest would print a failed Moment as raw bytes instead of a date.
std::ostream& operator<<(std::ostream& out, const Moment& m) {
    return out << m.year << "-" << m.month << "-" << m.day << " " << m.hour << ":" << m.minute << ":" << m.second;
}

// Goes through the dateman pointer and not through dm(), so that pointer must be set before the
// call. The six fields come back through reference parameters.
Moment decoded(double jd) {
    Moment m{};
    dateman->DecodeJulian(jd, m.year, m.month, m.day, m.hour, m.minute, m.second);
    return m;
}

// A time of day in hours, seconds possibly fractional.
double hours(int h, int m, double s) { return h + m / 60.0 + s / 3600.0; }

// Compares false with every number, so a range check of the form "below minimum or above maximum"
// lets it pass. The tests feed it in to show that the conversions fall back to a fixed date
// instead.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// ---------------------------------------------------------------- Julian dates

TEST_F(DateManTest, JulianDatesOfKnownMoments) {
    // Julian days begin at noon, so midnights end in .5: 17 February 1985 starts at 2446113.5, and
    // 06:00 adds 0.25. From 4 to 15 October 1582 the count rises by just 1, because the ten dates
    // between do not exist in this calendar.
    struct Case {
        Moment m;
        double jd;
    } const cases[] = {
        {{1985, 2, 17, 6, 0, 0}, 2446113.75},
        {{1899, 12, 30, 0, 0, 0}, 2415018.5},
        {{-4713, 1, 1, 12, 0, 0}, 0},  // 4713 BC is the astronomical year -4712
        {{1582, 10, 4, 0, 0, 0}, 2299159.5},
        {{1582, 10, 15, 0, 0, 0}, 2299160.5},  // the first Gregorian day
        {{1582, 10, 16, 0, 0, 0}, 2299161.5},
        {{2011, 0, 0, 0, 0, 0}, 2455561.5},  // day 0 of month 0: 31 December 2010
        {{2010, 12, 1, 0, 0, 0}, 2455531.5},
        {{2000, 1, 1, 12, 0, 0}, 2451545.0},
        {{-44, 3, 15, 12, 0, 0}, 1705426.0},
        {{-1, 12, 31, 0, 0, 0}, 1721422.5},  // 1 BC, then AD 1 with no year 0 between
        {{1, 1, 1, 0, 0, 0}, 1721423.5},
        {{9999, 1, 1, 0, 0, 0}, kJulianForever},
    };
    // Both overloads must agree: one takes hour, minute and second as integers, the other the time
    // of day as one fractional number of hours.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(TdateMan::EncodeJulian(c.m.year, c.m.month, c.m.day, c.m.hour, c.m.minute, c.m.second), c.jd)
            << c.m;
        EXPECT_DOUBLE_EQ(TdateMan::EncodeJulian(c.m.year, c.m.month, c.m.day, hours(c.m.hour, c.m.minute, c.m.second)),
                         c.jd)
            << c.m;
        // Day 0 of month 0 is accepted when encoding, but decoding gives the real date, 31
        // December 2010, and can't return the zeros. That case is therefore checked one way.
        if (c.m.month > 0) {
            EXPECT_EQ(decoded(c.jd), c.m) << c.jd;
        }
    }
}

// Two neighbouring midnights, 2299159.5 and 2299160.5, must decode to 4 and 15 October 1582, with
// no date from the gap in between.
TEST_F(DateManTest, DecodingAroundTheCalendarReform) {
    EXPECT_EQ(decoded(2299160.5), (Moment{1582, 10, 15, 0, 0, 0}));
    EXPECT_EQ(decoded(2299159.5), (Moment{1582, 10, 4, 0, 0, 0}));
    EXPECT_EQ(decoded(2446113.75), (Moment{1985, 2, 17, 6, 0, 0}));
    EXPECT_EQ(decoded(0), (Moment{-4713, 1, 1, 12, 0, 0}));
    // Neither value has a usable day number, and converting such a double to an integer is
    // undefined in C++. The decoder has to catch them first, and answers with 1 December 2010.
    EXPECT_EQ(decoded(kNaN), (Moment{2010, 12, 1, 0, 0, 0}));
    EXPECT_EQ(decoded(1e300), (Moment{2010, 12, 1, 0, 0, 0}));
}

// Decoding rounds to the nearest second, and the carry has to run through minute, hour, day, month
// and year. 31 December 2010 23:59:59.7 becomes 1 January 2011 00:00:00, while 12:00:00.4 rounds
// down and stays at 12:00:00. From 31 December of year -1 the carry must land in year 1, not year
// 0.
TEST_F(DateManTest, DecodingCarriesRoundedSecondsIntoTheNextDay) {
    struct Case {
        double jd;
        Moment m;
    } const cases[] = {
        {TdateMan::EncodeJulian(2010, 12, 31, hours(23, 59, 59.7)), {2011, 1, 1, 0, 0, 0}},
        {TdateMan::EncodeJulian(2010, 6, 30, hours(23, 59, 59.6)), {2010, 7, 1, 0, 0, 0}},
        {TdateMan::EncodeJulian(2010, 6, 30, hours(10, 59, 59.6)), {2010, 6, 30, 11, 0, 0}},
        {TdateMan::EncodeJulian(-1, 12, 31, hours(23, 59, 59.7)), {1, 1, 1, 0, 0, 0}},
        // 1500 was a leap year of the Julian calendar: its 29 February is kept
        {TdateMan::EncodeJulian(1500, 2, 28, hours(23, 59, 59.8)), {1500, 2, 29, 0, 0, 0}},
        {TdateMan::EncodeJulian(2010, 12, 1, hours(12, 0, 0.4)), {2010, 12, 1, 12, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(decoded(c.jd), c.m) << c.m;
}

TEST_F(DateManTest, JulianDatesRoundTripOverEveryEra) {
    // midnights from long before "always" to after "forever"
    for (double day = -2'000'000; day < 5'400'000; day += 997) {
        // Whole Julian numbers are noons. The added half day makes each sample a midnight, which
        // is why it can be encoded again with a time of 0:00:00.
        const double jd = day + 0.5;
        const Moment m = decoded(jd);
        // ASSERT ends the test at the first bad sample, where EXPECT could print thousands of
        // failures.
        ASSERT_NE(m.year, 0) << jd;
        ASSERT_DOUBLE_EQ(TdateMan::EncodeJulian(m.year, m.month, m.day, 0, 0, 0), jd) << m;
    }
    // every day of some years, the reform year included
    for (int year : {-4713, -45, -1, 1, 1500, 1582, 1600, 1900, 2000, 2100}) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= 31; ++day) {
                // The time 15:30 lies after noon, where the whole part of the Julian date is
                // already one higher than in the morning of the same calendar day.
                const double jd = TdateMan::EncodeJulian(year, month, day, 15, 30, 0);
                const Moment m = decoded(jd);
                // The day loop runs to 31 for every month, so a date such as 31 April comes back
                // in another month and is skipped.
                if (m.month != month) continue;  // past the month's end
                // These ten dates have no Julian date of their own, so whatever they encode to
                // can't be expected to decode to them again.
                if (year == 1582 && month == 10 && day > 4 && day < 15) continue;  // dropped by the reform
                EXPECT_EQ(m, (Moment{year, month, day, 15, 30, 0}));
            }
        }
    }
}

// The one-argument DecodeJulian stores its result in the manager's current fields, and
// EncodeJulian without arguments reads the same fields. The 77 is there so that a final 0 proves
// the decode cleared the milliseconds.
TEST_F(DateManTest, DecodingSetsTheCurrentFields) {
    dm().fmilli = 77;
    dm().DecodeJulian(2446113.75);
    EXPECT_EQ((Moment{dm().fyear, dm().fmonth, dm().fday, dm().fhour, dm().fmin, dm().fsec}),
              (Moment{1985, 2, 17, 6, 0, 0}));
    EXPECT_EQ(dm().fmilli, 0);
    EXPECT_DOUBLE_EQ(dm().EncodeJulian(), 2446113.75);
}

TEST_F(DateManTest, JulianDatesAndDateTimes) {
    TDateTime dt = -1;
    // Date-time 0 is Julian 2415018.5, so the two scales differ by that amount: 2455531.75 -
    // 2415018.5 = 40513.25.
    dm().DecodeJulian(2455531.5 + 0.25, dt);
    EXPECT_DOUBLE_EQ(dt, 40513.25);
    // Before 30 December 1899 the whole part counts days backwards, but the fraction still counts
    // forward from midnight. The difference of -0.75 days is therefore written as day -1 with a
    // time of 0.25, giving -1.25.
    dm().DecodeJulian(2415017.75, dt);  // 29 December 1899 06:00
    EXPECT_DOUBLE_EQ(dt, -1.25);
    // A moment before year 1 has no date-time, so the result is defaultdate, as it is for NaN.
    dm().DecodeJulian(1721000.5, dt);  // before AD 1
    EXPECT_DOUBLE_EQ(dt, dm().defaultdate);
    dm().DecodeJulian(kNaN, dt);
    EXPECT_DOUBLE_EQ(dt, dm().defaultdate);

    EXPECT_DOUBLE_EQ(TdateMan::DateTimeFromJulian(2415018.5), 0);
    // This conversion has another rule for early dates than DecodeJulian: anything before 30
    // December 1899 becomes 0, so negative date-times never come out in these cases.
    EXPECT_DOUBLE_EQ(TdateMan::DateTimeFromJulian(2415018.4), 0);
    EXPECT_DOUBLE_EQ(TdateMan::DateTimeFromJulian(0), 0);
    EXPECT_DOUBLE_EQ(TdateMan::DateTimeFromJulian(2455531.75), 40513.25);

    dm().fmilli = 5;
    // The returned Julian date keeps the quarter second, while the current fields hold whole
    // seconds and fmilli goes from 5 to 0. A quarter second is about 2.9e-6 days, so the tolerance
    // of 1e-9 would expose its loss.
    EXPECT_NEAR(dm().DateTimeToJulian(40513.5 + 0.25 / 86400), 2455532.0 + 0.25 / 86400, 1e-9);
    EXPECT_EQ((Moment{dm().fyear, dm().fmonth, dm().fday, dm().fhour, dm().fmin, dm().fsec}),
              (Moment{2010, 12, 1, 12, 0, 0}));
    EXPECT_EQ(dm().fmilli, 0);
    // NaN is read as the default date, 1 December 2010, which is Julian 2455531.5.
    EXPECT_DOUBLE_EQ(dm().DateTimeToJulian(kNaN), 2455531.5);
    EXPECT_DOUBLE_EQ(dm().DateTimeToJulian(-1.25), 2415017.75);
}

TEST_F(DateManTest, NowInJulianDays) {
    const TSystemTime t = plat::systemTimeNow();
    const double expected =
        TdateMan::EncodeJulian(t.year, t.month, t.day, hours(t.hour, t.minute, t.second + t.milliseconds / 1000.0));
    // NowJD reads the clock again, a little after the reading above, so a difference of up to two
    // seconds is accepted.
    EXPECT_NEAR(dm().NowJD(), expected, 2.0 / 86400);
}

TEST_F(DateManTest, WholeDays) {
    // WholeDay asks whether a Julian date is a midnight, with some slack for rounding: 0.4 seconds
    // to either side still counts, a full second does not.
    EXPECT_TRUE(TdateMan::WholeDay(2455531.5));
    EXPECT_TRUE(TdateMan::WholeDay(2455531.5 + 0.4 / 86400));
    EXPECT_TRUE(TdateMan::WholeDay(2455531.5 - 0.4 / 86400));
    EXPECT_FALSE(TdateMan::WholeDay(2455531.5 + 1.0 / 86400));
    EXPECT_FALSE(TdateMan::WholeDay(2455531.75));
    EXPECT_FALSE(TdateMan::WholeDay(0));  // noon
    TlongTime t;
    t.setTimestamp("2010-12-01 00:00:00");
    // For a TlongTime the test is exact, and a single millisecond is enough to make it fail.
    EXPECT_TRUE(TdateMan::wholeday(t));
    t.second = 1;
    EXPECT_FALSE(TdateMan::wholeday(t));
    t.second = 0;
    t.millisecond = 1;
    EXPECT_FALSE(TdateMan::wholeday(t));
}

// ---------------------------------------------------------------- calendar arithmetic

TEST_F(DateManTest, DaysInMonths) {
    // A month outside 1 to 12 has 0 days, so no day number can be valid in it. By the Gregorian
    // century rule 1900 has no 29 February, while 2000 does.
    struct Case {
        int year, month, days;
    } const cases[] = {{-4, 2, 28}, {-1, 2, 28}, {0, 2, 29}, {2000, 2, 29}, {1900, 2, 28}, {2012, 2, 29},
                       {2011, 2, 28}, {2011, 1, 31}, {2011, 4, 30}, {2011, 12, 31}, {2011, 13, 0}, {2011, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(TdateMan::DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST_F(DateManTest, DaysOfYearAndWeek) {
    // Counting starts at 1, so 1 March is 31 + 29 + 1 = 61 in a leap year and 60 otherwise.
    EXPECT_EQ(TdateMan::dayOfyear(2000, 3, 1), 61);
    EXPECT_EQ(TdateMan::dayOfyear(2001, 3, 1), 60);
    EXPECT_EQ(TdateMan::dayOfyear(2010, 12, 31), 365);
    EXPECT_EQ(TdateMan::dayOfyear(2010, 1, 1), 1);

    // Here 0 is Sunday, while DayName counts from Monday as 0, so the result can't be passed to
    // DayName as it is. The week ran on across the reform: Thursday 4 October 1582 was followed by
    // Friday 15 October.
    struct Case {
        int year, month, day, weekday;
    } const cases[] = {{2010, 12, 1, 3}, {1985, 2, 17, 0}, {2000, 1, 1, 6}, {1899, 12, 30, 6},
                       {1582, 10, 15, 5}, {1582, 10, 4, 4}, {2024, 3, 4, 1}};
    for (const auto& c : cases) EXPECT_EQ(TdateMan::dayOfWeek(c.year, c.month, c.day), c.weekday) << c.year;
    // Late in the evening the value is close to 40514, but it must not be rounded up to Thursday.
    EXPECT_EQ(TdateMan::dayOfWeekDt(40513.9), 3);
}

// ---------------------------------------------------------------- names

TEST_F(DateManTest, EnglishNames) {
    EXPECT_EQ(dm().DayName(0), "Monday");
    EXPECT_EQ(dm().DayName(3), "Thursday");
    EXPECT_EQ(dm().DayName(6), "Sunday");
    // Day indexes wrap in both directions. The % operator in C++ keeps the sign, so -15 % 7 is -1
    // and has to be shifted by 7 to reach 6, Sunday.
    EXPECT_EQ(dm().DayName(7), "Monday");
    EXPECT_EQ(dm().DayName(-1), "Sunday");
    EXPECT_EQ(dm().DayName(-15), "Sunday");
    EXPECT_EQ(dm().MonthName(0), "January");
    EXPECT_EQ(dm().MonthName(11), "December");
    // Month indexes do not wrap: outside 0 to 11 the name is empty.
    EXPECT_EQ(dm().MonthName(12), "");
    EXPECT_EQ(dm().MonthName(-1), "");
}

// Three letters decide, in either case, and the rest of the text is ignored. "Ma" is too short to
// tell March from May and gives -1. Results count from 1, while MonthName takes an index from 0.
TEST_F(DateManTest, MonthNumbersFromTheFirstThreeLetters) {
    const std::pair<const char*, int> cases[] = {{"FEBRUARY", 2}, {"dec", 12}, {"Sept.", 9}, {"jun 2010", 6},
                                                 {"Ma", -1},       {"xyz", -1}, {"", -1}};
    for (const auto& [text, number] : cases) EXPECT_EQ(dm().StrToMonthNumber(text), number) << text;
}

TEST_F(DateManTest, LocaleNamesCoverTheWeekAndTheYear) {
    // These names depend on the machine's locale, so the test can't compare them with fixed texts.
    // It checks that they exist and that days repeat after seven.
    dm().inEnglish = false;
    for (int i = 0; i < 7; ++i) {
        EXPECT_FALSE(dm().DayName(i).empty()) << i;
        EXPECT_EQ(dm().DayName(i), dm().DayName(i + 7));
    }
    for (int i = 0; i < 12; ++i) EXPECT_FALSE(dm().MonthName(i).empty()) << i;
    EXPECT_EQ(dm().MonthName(12), "");
}

// ---------------------------------------------------------------- texts for people

TEST_F(DateManTest, DateTexts) {
    EXPECT_EQ(dm().LongDateStr(1985, 2, 17), "17 February 1985");
    EXPECT_EQ(dm().shortDateStr(1985, 2, 17), "17 Feb 1985");
    // Short dates cut the month to three letters, except June and July, which are written in full.
    EXPECT_EQ(dm().shortDateStr(2010, 6, 1), "1 June 2010");
    EXPECT_EQ(dm().shortDateStr(2010, 7, 4), "4 July 2010");
    EXPECT_EQ(dm().shortDateStr(2010, 9, 4), "4 Sep 2010");
    EXPECT_EQ(dm().LongDateStr(-44, 3, 15), "15 March -44");
    // Without a seconds argument the text stops at the minutes, instead of showing :00.
    EXPECT_EQ(dm().LongDateTimestr(1985, 2, 17, 6, 5), "17 February 1985 06:05");
    EXPECT_EQ(dm().LongDateTimestr(1985, 2, 17, 6, 5, 9), "17 February 1985 06:05:09");
}

TEST_F(DateManTest, TimeTexts) {
    EXPECT_EQ(dm().TimeStr(9, 5, 7), "09:05:07");
    EXPECT_EQ(dm().TimeStr(19, 45), "19:45");
    // Hour 0 is shown as 12 a.m., 12 stays 12 p.m., and from 13 on 12 is subtracted. The hour has
    // no leading zero, but the minutes keep theirs.
    struct Case {
        int hour, minute;
        const char* text;
    } const cases[] = {{0, 5, "12:05 a.m."}, {9, 5, "9:05 a.m."}, {11, 59, "11:59 a.m."},
                       {12, 0, "12:00 p.m."}, {13, 30, "1:30 p.m."}, {23, 59, "11:59 p.m."}};
    for (const auto& c : cases) EXPECT_EQ(TdateMan::TimeStrAMPM(c.hour, c.minute), c.text);
    EXPECT_EQ(TdateMan::TimeStrAMPM(12, 30, 7), "12:30:07 p.m.");
    // This switch changes TimeStr and the time part of LongDateTimestr. TimeStrAMPM is static and
    // gave the twelve-hour form before it was set.
    dm().useAmPm = true;
    EXPECT_EQ(dm().TimeStr(9, 5, 7), "9:05:07 a.m.");
    EXPECT_EQ(dm().TimeStr(0, 5), "12:05 a.m.");
    EXPECT_EQ(dm().LongDateTimestr(1985, 2, 17, 18, 5), "17 February 1985 6:05 p.m.");
}

TEST_F(DateManTest, TextsOfJulianDates) {
    // The two limit values stand for open ends, so date texts show a word for them and leave out
    // the time.
    EXPECT_EQ(dm().LongDateStr(kJulianAlways), "Always");
    EXPECT_EQ(dm().LongDateStr(kJulianForever), "Forever");
    EXPECT_EQ(dm().LongDateStr(2446113.75), "17 February 1985");
    EXPECT_EQ(dm().LongDateTimestr(kJulianAlways), "Always");
    EXPECT_EQ(dm().LongDateTimestr(kJulianForever), "Forever");
    EXPECT_EQ(dm().LongDateTimestr(2446113.75), "17 February 1985 06:00:00");
    EXPECT_EQ(dm().TimeStr(2446113.75), "06:00:00");
}

TEST_F(DateManTest, TextsOfDateTimes) {
    // The functions with DT in their names take a date-time. The same number handed to the Julian
    // versions would mean a quite different day.
    const TDateTime dt = dm().EncodeDateTime(2010, 12, 1, 14, 5, 9);
    EXPECT_EQ(dm().LongDateTimestrDT(dt), "1 December 2010 14:05:09");
    EXPECT_EQ(dm().LongDateTimestrDT(dt, false), "1 December 2010 14:05");
    EXPECT_EQ(dm().LongDateStrDT(dt), "1 December 2010");
    EXPECT_EQ(dm().shortDateStrDT(dt), "1 Dec 2010");
    EXPECT_EQ(dm().TimeStrDTampm(dt), "2:05:09 p.m.");
    EXPECT_EQ(dm().TimeStrDTampm(dt, false), "2:05 p.m.");
    // For -1.25 the day is -1, 29 December, and the time is the size of the fraction, 06:00.
    // Rounding down to -2 would show the wrong day.
    EXPECT_EQ(dm().LongDateStrDT(-1.25), "29 December 1899");
    EXPECT_EQ(dm().TimeStrDT(-1.25), "06:00:00");
}

TEST_F(DateManTest, TimeOfDayTextsRoundOnlyWithSeconds) {
    // Builds a time on 1 December 2010 (day 40513) to the millisecond.
    const auto at = [](int h, int m, int s, int ms) { return 40513 + (((h * 60 + m) * 60 + s) * 1000 + ms) / 86400000.0; };
    // The same value is shown three ways. With true, 12:30:59.600 rounds to 12:31:00; by default
    // it is cut to 12:30:59; with false the seconds are dropped and the minute stays 12:30.
    // Rounding 23:59:59.700 gives 00:00:00, as a time text has no day to carry into.
    struct Case {
        TDateTime dt;
        const char* rounded;
        const char* asDecoded;
        const char* noSeconds;
    } const cases[] = {
        {at(12, 30, 7, 400), "12:30:07", "12:30:07", "12:30"},
        {at(12, 30, 7, 600), "12:30:08", "12:30:07", "12:30"},
        {at(12, 30, 59, 600), "12:31:00", "12:30:59", "12:30"},
        {at(23, 59, 59, 700), "00:00:00", "23:59:59", "23:59"},
        {kNaN, "00:00:00", "00:00:00", "00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dm().TimeStrDT(c.dt, true), c.rounded);
        EXPECT_EQ(dm().TimeStrDT(c.dt), c.asDecoded);
        EXPECT_EQ(dm().TimeStrDT(c.dt, false), c.noSeconds);
    }
}

// ---------------------------------------------------------------- platform date-times

TEST_F(DateManTest, EncodingDateTimes) {
    EXPECT_DOUBLE_EQ(dm().defaultdate, 40513);
    EXPECT_DOUBLE_EQ(dm().EncodeDateTime(2010, 12, 1, 0, 0, 0), 40513);
    EXPECT_DOUBLE_EQ(dm().EncodeDateTime(2010, 12, 1, 18, 0, 0), 40513.75);
    EXPECT_DOUBLE_EQ(dm().EncodeDateTime(1899, 12, 29, 6, 0, 0), -1.25);
    // Out-of-range fields are not carried over, as EncodeJulian does with day 0 of month 0. Any
    // such field gives defaultdate, and so does a year outside 1 to 9999.
    const Moment invalid[] = {{2010, 2, 29, 0, 0, 0}, {2010, 13, 1, 0, 0, 0}, {2010, 1, 1, 24, 0, 0},
                              {2010, 1, 1, 0, 60, 0}, {2010, 1, 1, 0, 0, 60}, {0, 1, 1, 0, 0, 0},
                              {10000, 1, 1, 0, 0, 0}};
    for (const Moment& m : invalid)
        EXPECT_DOUBLE_EQ(dm().EncodeDateTime(m.year, m.month, m.day, m.hour, m.minute, m.second), 40513) << m;
    // The fallback is looked up at the time of the call, so a changed defaultdate takes effect at
    // once.
    dm().defaultdate = 2;
    EXPECT_DOUBLE_EQ(dm().EncodeDateTime(2010, 2, 29, 0, 0, 0), 2);
}

TEST_F(DateManTest, DecodingDateTimes) {
    Moment m{};
    // Fractions of a second are cut off here, while DecodeJulian rounds: 18:00:00.9 stays
    // 18:00:00.
    TdateMan::DecodeDateTime(40513.75 + 0.9 / 86400, m.year, m.month, m.day, m.hour, m.minute, m.second);
    EXPECT_EQ(m, (Moment{2010, 12, 1, 18, 0, 0}));  // milliseconds dropped
    // Day -363 is 1 January 1899, and the fraction .5 is noon.
    TdateMan::DecodeDateTime(-363.5, m.year, m.month, m.day, m.hour, m.minute, m.second);
    EXPECT_EQ(m, (Moment{1899, 1, 1, 12, 0, 0}));
    for (double bad : {kNaN, 1e12, -1e12}) {
        TdateMan::DecodeDateTime(bad, m.year, m.month, m.day, m.hour, m.minute, m.second);
        EXPECT_EQ(m, (Moment{2010, 12, 1, 0, 0, 0})) << bad;
    }
    dm().fmilli = 42;
    dm().DecodeDateTime(40513.5);
    EXPECT_EQ((Moment{dm().fyear, dm().fmonth, dm().fday, dm().fhour, dm().fmin, dm().fsec}),
              (Moment{2010, 12, 1, 12, 0, 0}));
    // Unlike DecodeJulian, this call leaves fmilli as it was.
    EXPECT_EQ(dm().fmilli, 42);
    EXPECT_DOUBLE_EQ(dm().EncodeDateTime(), 40513.5);
}

// ---------------------------------------------------------------- SQL texts

TEST_F(DateManTest, SqlStamps) {
    EXPECT_EQ(TdateMan::SQLtimestamp(2010, 12, 1, 0, 0, 0), "2010-12-01 00:00:00");
    // Month, day and time are padded to two digits, but the year is not. Stamps with years of
    // different lengths therefore don't sort as text in date order.
    EXPECT_EQ(TdateMan::SQLtimestamp(-44, 3, 15, 12, 0, 0), "-44-03-15 12:00:00");
    EXPECT_EQ(TdateMan::SQLtimestamp(985, 10, 11, 9, 8, 7), "985-10-11 09:08:07");
    EXPECT_EQ(dm().SQLtimestamp(kJulianAlways), "-4713-01-01 12:00:00");
    EXPECT_EQ(dm().SQLtimestamp(2446113.75), "1985-02-17 06:00:00");
    // The versions ending in 2 write words for the two limits; the plain ones write them as
    // ordinary dates.
    EXPECT_EQ(dm().SQLtimestamp2(kJulianAlways), "Always");
    EXPECT_EQ(dm().SQLtimestamp2(kJulianForever), "Forever");
    EXPECT_EQ(dm().SQLtimestamp2(2446113.75), "1985-02-17 06:00:00");
    EXPECT_EQ(dm().SQLdatestamp(2446113.75), "1985-02-17");
    EXPECT_EQ(dm().SQLdatestamp2(kJulianAlways), "Always");
    EXPECT_EQ(dm().SQLdatestamp2(kJulianForever), "Forever");
    EXPECT_EQ(dm().SQLdatestamp2(1705426.0), "-44-03-15");
    EXPECT_EQ(TdateMan::SQLtimestampDT(40513.75 + 0.9 / 86400), "2010-12-01 18:00:00");
    EXPECT_EQ(TdateMan::SQLdatestampDT(40513.75), "2010-12-01");
}

TEST_F(DateManTest, ReadingSqlTimes) {
    // Reading stops at the first part that isn't a plain number. Parts read before it are kept,
    // and the rest become 1 for month and day and 0 for the time: "2010-12-01 06:3x:10" is read as
    // 06:00:00. A T between date and time isn't accepted, so the time is lost.
    struct Case {
        const char* text;
        double jd;
    } const cases[] = {
        {"", 0},
        {"always", 0},
        {"2010-12-01", 2455531.5},
        {"2010-12-01 06:00:00", 2455531.75},
        {"2010-12-01 06:00", 2455531.75},
        {"-44-03-15 12:00:00", 1705426.0},
        {"-4713-01-01 12:00:00", 0},
        {"9999-01-01 00:00:00", kJulianForever},
        {"2010-xx-05 10:00:00", TdateMan::EncodeJulian(2010, 1, 1, 0, 0, 0)},  // stops at the month
        {"2010-12-01 06:3x:10", TdateMan::EncodeJulian(2010, 12, 1, 6, 0, 0)},
        {"2010-12-01T06:00:00", TdateMan::EncodeJulian(2010, 12, 1, 0, 0, 0)},
        {"Always", TdateMan::EncodeJulian(0, 1, 1, 0, 0, 0)},  // case counts
        {"2010-+12-01", TdateMan::EncodeJulian(2010, 1, 1, 0, 0, 0)},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(dm().SQLtime(c.text), c.jd) << c.text;

    dm().SQLtime("1985-02-17 06:05:09");
    EXPECT_EQ((Moment{dm().fyear, dm().fmonth, dm().fday, dm().fhour, dm().fmin, dm().fsec}),
              (Moment{1985, 2, 17, 6, 5, 9}));
    // The word returns Julian 0, but the current fields are left at 1 January of year 0. Encoding
    // from those fields would not give the returned value.
    dm().SQLtime("always");
    EXPECT_EQ((Moment{dm().fyear, dm().fmonth, dm().fday, dm().fhour, dm().fmin, dm().fsec}),
              (Moment{0, 1, 1, 0, 0, 0}));

    EXPECT_DOUBLE_EQ(dm().SQLtimeDT("2010-12-01"), 40513);
    // Dates before 30 December 1899 become 0, so negative date-times do not come from this call.
    EXPECT_DOUBLE_EQ(dm().SQLtimeDT("1800-01-01"), 0);
    EXPECT_DOUBLE_EQ(dm().SQLtimeDT(""), 0);
}

TEST_F(DateManTest, SqlStampsReadBackToTheirJulianDates) {
    // A stamp holds whole seconds, so rounding may move a value by up to half a second.
    // 2455532.123456 is 14:57:46.6 and is written as 14:57:47; cutting it to 46 would miss by 0.6
    // seconds and fail.
    for (double jd : {0.0, 1705426.0, 2299160.5, 2446113.75, 2455531.5, 2455532.123456, kJulianForever}) {
        const double back = dm().SQLtime(dm().SQLtimestamp(jd));
        EXPECT_NEAR(back, jd, 0.5 / 86400) << jd;
    }
}

TEST_F(DateManTest, ReadingSqlDatesIntoParts) {
    // SQLdate turns "always" and the empty text into year -9999, where SQLtime uses Julian 0 in
    // 4713 BC, so the two readers are not interchangeable. Case counts here too, and missing parts
    // become 1 in a date and 0 in a time.
    struct Case {
        const char* text;
        Moment m;
    } const cases[] = {
        {"forever", {9999, 1, 1, 0, 0, 0}},     {"always", {-9999, 1, 1, 0, 0, 0}},
        {"", {-9999, 1, 1, 0, 0, 0}},           {"Forever", {0, 1, 1, 0, 0, 0}},
        {"2010-12-01", {2010, 12, 1, 0, 0, 0}}, {"-44-03-15 12:30:15", {-44, 3, 15, 12, 30, 15}},
        {"2010-12", {2010, 12, 1, 0, 0, 0}},    {"2010-12-01 7", {2010, 12, 1, 7, 0, 0}},
    };
    for (const auto& c : cases) {
        Moment m{};
        TdateMan::SQLdate(c.text, m.year, m.month, m.day, m.hour, m.minute, m.second);
        EXPECT_EQ(m, c.m) << c.text;
    }
}

TEST_F(DateManTest, FriendlySqlStamps) {
    // Stamps of the two limits become words, a midnight time is dropped, and other texts pass
    // through unchanged, the empty one included.
    const std::pair<const char*, const char*> cases[] = {
        {"-4713-01-01 12:00:00", "Always"},         {"2010-12-01 00:00:00", "2010-12-01"},
        {"9999-01-01 00:00:00", "Forever"},         {"9999-01-01", "Forever"},
        {"2010-12-01 10:00:00", "2010-12-01 10:00:00"}, {"", ""},
    };
    for (const auto& [stamp, friendly] : cases) EXPECT_EQ(TdateMan::SQLfriendly(stamp), friendly) << stamp;
}

TEST_F(DateManTest, StampsOfNowAreLocal) {
    const ScopedTZ zone("Asia/Tokyo");
    // Tokyo keeps no daylight saving, so nine hours is the right offset on whatever day the test
    // runs.
    const TDateTime tokyo = dm().GMT() + 9.0 / 24;
    EXPECT_NEAR(dm().SQLtimeDT(dm().SQLtimestamp()), tokyo, 2.0 / 86400);
    // A date stamp has no time of day, so it reads back as a whole number of days; hence the
    // floor.
    EXPECT_EQ(dm().SQLtimeDT(dm().SQLdatestamp()), std::floor(tokyo + 1.0 / 86400));
}
