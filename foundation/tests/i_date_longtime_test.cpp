/*
 * Checks TlongTime, a time record that holds an ordinary date and time or one of the modes always,
 * forever and undefined, along with the conversions of TdateMan it relies on. Tests mostly build
 * records from text through stamped, apply one operation and compare the resulting text or day
 * number. The tables concentrate on the edges: years before 1, the calendar change of 1582, the
 * days around 1900 and the two open ends of time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "date_fixture.h"
#include "foundation/i_date.h"

namespace {

TlongTime stamped(const char* stamp) {
    TlongTime t;
    t.setTimestamp(stamp);
    return t;
}

// The timestamp text has no milliseconds, so they are appended, without padding: 12 gives ".12".
std::string fields(const TlongTime& t) {
    return TdateMan::SQLtimestamp(t.year, t.month, t.day, t.hour, t.minute, t.second) + "." +
           std::to_string(t.millisecond);
}

}  // namespace

TEST_F(DateManTest, TimestampTextsChooseTheMode) {
    struct Case {
        const char* text;
        bool always, forever, undefined;
        const char* stamp;
        const char* longText;
        const char* longDate;
    } const cases[] = {
        {"FOREVER", false, true, false, "9999-01-01 00:00:00", "forever", "forever"},
        {"", true, false, true, "", "undefined", "undefined"},
        {"Always", true, false, false, "-9999-01-01 00:00:00", "always", "always"},
        {"-9999-06-01 10:00:00", true, false, false, "-9999-01-01 00:00:00", "always", "always"},
        {"9999-12-31 10:00:00", false, true, false, "9999-01-01 00:00:00", "forever", "forever"},
        {"2010-12-01 06:05:09", false, false, false, "2010-12-01 06:05:09", "1 December 2010 06:05:09",
         "1 December 2010"},
        {"-44-03-15 12:00:00", false, false, false, "-44-03-15 12:00:00", "15 March -44 12:00:00", "15 March -44"},
        {"2010-12-01", false, false, false, "2010-12-01 00:00:00", "1 December 2010 00:00:00", "1 December 2010"},
    };
    // The words are accepted in any case. The years -9999 and 9999 also select always and forever,
    // and the rest of such a date is replaced by 1 January at midnight. Empty text sets undefined
    // and always together, yet gives an empty timestamp.
    for (const auto& c : cases) {
        const TlongTime t = stamped(c.text);
        EXPECT_EQ(t.always(), c.always) << c.text;
        EXPECT_EQ(t.forever(), c.forever) << c.text;
        EXPECT_EQ(t.undefined(), c.undefined) << c.text;
        EXPECT_EQ(t.timestamp(), c.stamp) << c.text;
        EXPECT_EQ(t.LongDateTimeStr(), c.longText) << c.text;
        EXPECT_EQ(t.LongDateStr(), c.longDate) << c.text;
    }
}

TEST_F(DateManTest, ParsedTimestampsCarryNoMilliseconds) {
    TlongTime t;
    // A value left over from before makes sure that parsing clears it; otherwise the date would
    // not count as a whole day.
    t.millisecond = 537;
    t.setTimestamp("2010-12-01 00:00:00");
    EXPECT_EQ(t.millisecond, 0);
    EXPECT_TRUE(TdateMan::wholeday(t));
}

TEST_F(DateManTest, ModeSettersClearUndefined) {
    TlongTime t = stamped("");
    t.setForever(true);
    EXPECT_TRUE(t.forever());
    EXPECT_FALSE(t.undefined());
    // Switching a mode off does not bring the undefined state back; the record becomes an ordinary
    // date.
    t.setForever(false);
    EXPECT_FALSE(t.forever());
    EXPECT_FALSE(t.always());
    t.setAlways(true);
    EXPECT_TRUE(t.always());
    t.setAlways(false);
    EXPECT_FALSE(t.always());
    EXPECT_FALSE(t.undefined());
}

TEST_F(DateManTest, DateTimesAndJulianDatesByMode) {
    const TlongTime always = stamped("always"), forever = stamped("forever"), date = stamped("2010-12-01");
    EXPECT_DOUBLE_EQ(always.dateTime(), 2);  // 1 January 1900
    EXPECT_DOUBLE_EQ(always.julian(), kJulianAlways);
    EXPECT_DOUBLE_EQ(forever.dateTime(), dm().EncodeDateTime(9999, 1, 1, 0, 0, 0));
    EXPECT_DOUBLE_EQ(forever.julian(), kJulianForever);
    EXPECT_DOUBLE_EQ(date.dateTime(), 40513);
    // Julian days begin at noon, so midnight ends in .5.
    EXPECT_DOUBLE_EQ(date.julian(), 2455531.5);

    TlongTime t = stamped("");
    // The fraction .75 is 18:00, and the extra 0.9 seconds are cut off instead of rounding up to
    // 18:00:01.
    t.setDateTime(40513.75 + 0.9 / 86400);
    EXPECT_FALSE(t.undefined());
    EXPECT_FALSE(t.always());
    EXPECT_EQ(fields(t), "2010-12-01 18:00:00.0");
    t.setForever(true);
    // A whole Julian number means noon. Setting it also ends the forever mode from the line
    // before.
    t.setJulian(1705426.0);
    EXPECT_FALSE(t.forever());
    EXPECT_EQ(fields(t), "-44-03-15 12:00:00.0");
}

TEST_F(DateManTest, TheTimeZoneShiftsToUniversalTime) {
    TlongTime t = stamped("2010-12-01 02:00:00");
    // The zone is in hours ahead of universal time and is subtracted on the way out, so 02:00
    // becomes 00:00.
    t.timeZone = 2;
    EXPECT_DOUBLE_EQ(t.julian(), 2455531.5);  // midnight universal
    // On the way in the zone is added: noon universal time is stored as 14:00.
    t.setJulian(2455532.0);
    EXPECT_EQ(fields(t), "2010-12-01 14:00:00.0");

    struct Case {
        const char* stamp;
        double zone;
        const char* universal;
        int dayOfWeek;
    } const cases[] = {
        {"2010-12-01 02:00:00", 2, "2010-12-01 00:00:00", 3},
        {"2010-12-31 22:00:00", -5, "2011-01-01 03:00:00", 6},
        {"1899-12-29 01:00:00", 3, "1899-12-28 22:00:00", 4},
    };
    for (const auto& c : cases) {
        TlongTime shifted = stamped(c.stamp);
        shifted.timeZone = c.zone;
        TSystemTime sys;
        // A value other than 0 shows that asSysTime really writes this field.
        sys.milliseconds = 99;
        shifted.asSysTime(sys);
        EXPECT_EQ(TdateMan::SQLtimestamp(sys.year, sys.month, sys.day, sys.hour, sys.minute, sys.second), c.universal)
            << c.stamp;
        // Days count from Sunday as 0 and belong to the shifted date: 22:00 on 31 December at zone
        // -5 is already Saturday 1 January, hence 6.
        EXPECT_EQ(sys.dayOfWeek, c.dayOfWeek) << c.stamp;
        EXPECT_EQ(sys.milliseconds, 0);
    }

    TlongTime plain = stamped("2010-12-01 02:03:04");
    plain.millisecond = 500;
    TSystemTime sys;
    // No weekday has this number, so it can only survive if the field is left untouched.
    sys.dayOfWeek = 9;
    plain.asSysTime(sys);
    EXPECT_EQ(TdateMan::SQLtimestamp(sys.year, sys.month, sys.day, sys.hour, sys.minute, sys.second),
              "2010-12-01 02:03:04");
    EXPECT_EQ(sys.milliseconds, 0);
    EXPECT_EQ(sys.dayOfWeek, 9);  // not set without a shift
}

TEST_F(DateManTest, RecordsCompareInTimeOrder) {
    // in ascending order; the first two are equal
    const std::vector<TlongTime> ordered = {
        stamped("always"),
        stamped(""),
        stamped("-100-01-01 00:00:00"),
        stamped("-44-03-15 12:00:00"),
        stamped("-44-03-16 00:00:00"),
        stamped("-1-12-31 23:59:59"),
        stamped("1-01-01 00:00:00"),
        stamped("999-01-01 00:00:00"),
        stamped("2010-12-01 00:00:00"),
        stamped("2010-12-01 00:00:01"),
        stamped("forever"),
    };
    // Gives the first two records the same rank, because undefined sorts like always; the others
    // keep their index.
    const auto rank = [](std::size_t i) { return i == 0 ? 1 : i; };
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        // Each pair is tried in both directions and each record against itself, so a comparison
        // that is right only one way round is caught.
        for (std::size_t j = 0; j < ordered.size(); ++j) {
            EXPECT_EQ(ordered[i].Greater(ordered[j]), rank(i) > rank(j)) << i << " > " << j;
            EXPECT_EQ(ordered[i].GreaterOrEqual(ordered[j]), rank(i) >= rank(j)) << i << " >= " << j;
        }
    }
    // A separate record equal to ordered[8], so equality is tested on values and not on the same
    // object.
    const TlongTime same = stamped("2010-12-01 00:00:00");
    EXPECT_FALSE(ordered[8].Greater(same));
    EXPECT_TRUE(ordered[8].GreaterOrEqual(same));
}

TEST_F(DateManTest, DaysBetweenRecords) {
    struct Case {
        const char *a, *b;
        double days;
    } const cases[] = {
        {"always", "always", 0},
        {"always", "2010-12-01", -9999},
        {"always", "forever", -9999},
        {"2010-12-01", "always", 9999},
        {"2010-12-01", "forever", -9999},
        {"forever", "always", 9999},
        {"forever", "2010-12-01", 9999},
        {"forever", "forever", 0},
        {"2010-12-02 12:00:00", "2010-12-01", 1.5},
        {"2010-12-01", "2010-12-02 12:00:00", -1.5},
        {"1800-01-02", "1800-01-01", 1},
        {"1582-10-15", "1582-10-04", 1},
        {"1900-01-01", "1899-12-31", 1},
        {"-1-12-31", "1-01-01", -1},
    };
    // With an open end on either side the result is a fixed 9999 or -9999, and 0 when both are the
    // same. Otherwise days are counted by the calendar: 15 October 1582 follows 4 October
    // directly, and year 1 follows year -1, so both pairs are one day apart.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(stamped(c.a).DaysGreaterThan(stamped(c.b)), c.days) << c.a << " - " << c.b;
}

TEST_F(DateManTest, AddingTime) {
    struct Case {
        const char* stamp;
        double days;
        const char* after;
    } const cases[] = {
        {"2010-12-01 00:00:00", 1.5, "2010-12-02 12:00:00"},
        {"2010-12-01 00:00:00", -0.25, "2010-11-30 18:00:00"},
        {"1582-10-04 00:00:00", 1, "1582-10-15 00:00:00"},
        {"-1-12-31 12:00:00", 1, "1-01-01 12:00:00"},
        {"1899-12-31 00:00:00", 1, "1900-01-01 00:00:00"},
    };
    for (const auto& c : cases) {
        TlongTime t = stamped(c.stamp);
        // The same gaps apply when adding: one day after 4 October 1582 is 15 October.
        t.addTime(c.days);
        EXPECT_EQ(t.timestamp(), c.after) << c.stamp;
    }
    // Always has no position that could be shifted, so adding days must leave the mode as it is.
    TlongTime always = stamped("always");
    always.addTime(5);
    EXPECT_TRUE(always.always());
}

TEST_F(DateManTest, AddingMonths) {
    struct Case {
        const char* stamp;
        int months;
        const char* after;
    } const cases[] = {
        {"2010-01-31", 1, "2010-02-28"},  {"2012-01-31", 1, "2012-02-29"},   {"2010-12-15", 1, "2011-01-15"},
        {"2010-01-15", -1, "2009-12-15"}, {"2010-03-31", -13, "2009-02-28"}, {"2010-05-10", 24, "2012-05-10"},
        {"2010-05-10", 0, "2010-05-10"},  {"1-01-10", -1, "-1-12-10"},       {"-1-12-10", 1, "1-01-10"},
        {"-4-03-31", -1, "-4-02-28"},     {"2010-01-10", -120, "2000-01-10"},
    };
    for (const auto& c : cases) {
        TlongTime t = stamped(c.stamp);
        // A day that the target month lacks is cut to its last day: 31 March 2010 less 13 months
        // is 28 February 2009. Going back a month from January of year 1 leads to December of year
        // -1, as there is no year 0.
        t.addMonth(c.months);
        // Only the part before the blank is compared, which is the date.
        EXPECT_EQ(t.timestamp().substr(0, t.timestamp().find(' ')), c.after) << c.stamp << " " << c.months;
    }
}

TEST_F(DateManTest, HoursOfTheDay) {
    // 6 + 30/60 + 36/3600 = 6.51.
    EXPECT_DOUBLE_EQ(stamped("2010-12-01 06:30:36").timeInHours(), 6.51);
    EXPECT_DOUBLE_EQ(stamped("2010-12-01").timeInHours(), 0);
}

TEST_F(DateManTest, AssigningCopiesModeAndFieldsButNotTheZone) {
    TlongTime target = stamped("2010-12-01 06:30:36");
    target.timeZone = 3;
    // Assigning null is allowed and changes nothing.
    target.assign(nullptr);
    EXPECT_EQ(target.timestamp(), "2010-12-01 06:30:36");

    TlongTime source = stamped("1985-02-17 06:00:00");
    source.millisecond = 12;
    source.timeZone = -7;
    target.assign(&source);
    EXPECT_EQ(fields(target), "1985-02-17 06:00:00.12");
    // The zone stays with the target: it keeps 3, although the source has -7 and its fields are
    // taken over unshifted.
    EXPECT_DOUBLE_EQ(target.timeZone, 3);

    const TlongTime undefined = stamped("");
    target.assign(&undefined);
    EXPECT_TRUE(target.undefined());
    const TlongTime forever = stamped("forever");
    // The target is still undefined from the step before, so this also shows that the flag is
    // cleared along with the mode change.
    target.assign(&forever);
    EXPECT_TRUE(target.forever());
    EXPECT_FALSE(target.undefined());
}

TEST_F(DateManTest, ANewRecordIsNowInUniversalTime) {
    const TlongTime t;
    EXPECT_FALSE(t.always() || t.forever() || t.undefined());
    EXPECT_DOUBLE_EQ(t.timeZone, 0);
    const TSystemTime now = plat::systemTimeNow();
    const double expected = TdateMan::EncodeJulian(now.year, now.month, now.day, now.hour, now.minute, now.second);
    // The clock is read twice, once by the record and once here, so two seconds of difference are
    // allowed.
    EXPECT_NEAR(t.julian(), expected, 2.0 / 86400);
}

TEST_F(DateManTest, LocalNowIsTheOwnedRecordAtLocalTime) {
    // Tokyo is nine hours ahead all year without daylight saving, so the expected offset is a
    // constant.
    const ScopedTZ zone("Asia/Tokyo");
    TlongTime* first = dm().localNow();
    EXPECT_NEAR(first->dateTime(), dm().GMT() + 9.0 / 24, 2.0 / 86400);
    // Both calls return the same record, so a caller does not get a copy of its own and must not
    // delete it.
    EXPECT_EQ(dm().localNow(), first);
}
