/*
 * Checks time zone names and the conversions between universal time and zone time. Names are
 * tested first as database entries and as Windows names, then used to convert moments in both
 * directions, including those around clock changes. Further tests cover refused input, the zone
 * taken from TZ and the range of offsets within a year.
 */
#include "platform/time_zone.h"

#include <gtest/gtest.h>

#include "platform/testing/system_time_at.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/testing/scoped_tz.h"

namespace {

// Writes the date and time down to the millisecond, so that one comparison covers those fields.
// The day of the week is not part of it and needs a check of its own.
std::string text(const plat::SystemTime& t) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second, t.milliseconds);
    return buffer;
}

}  // namespace

TEST(TimeZone, TheDatabaseListsItsZonesOnly) {
    const std::vector<std::string> ids = plat::timeZoneIds();
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    for (const char* id : {"Europe/London", "America/New_York", "Asia/Tokyo", "UTC"})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    EXPECT_EQ(std::find(ids.begin(), ids.end(), "UTC+01:00"), ids.end());
}

TEST(TimeZone, NamesThatAreZones) {
    EXPECT_TRUE(plat::isTimeZone("Europe/Paris"));
    EXPECT_TRUE(plat::isTimeZone("UTC"));
    // A name is more than a path that happens to lead to a zone: "Europe/../Europe/Paris" would
    // resolve to a real entry but is refused all the same.
    for (const char* bad : {"", "Nowhere/Atall", "../../../etc/passwd", "/etc/localtime", "Europe/../Europe/Paris"})
        EXPECT_FALSE(plat::isTimeZone(bad)) << bad;
    EXPECT_EQ(plat::timeZoneIdOfWindowsName("GMT Standard Time"), "Europe/London");
    EXPECT_EQ(plat::timeZoneIdOfWindowsName("Tokyo Standard Time"), "Asia/Tokyo");
    EXPECT_EQ(plat::timeZoneIdOfWindowsName("Eastern Standard Time"), "America/New_York");
    // An unknown Windows name gives an empty id, so callers have to test for that.
    EXPECT_EQ(plat::timeZoneIdOfWindowsName("No Such Time"), "");
    EXPECT_EQ(plat::timeZoneIdOfWindowsName(""), "");
}

TEST(TimeZone, UniversalToZoneTime) {
    struct Case {
        const char* zone;
        plat::SystemTime utc;
        const char* local;
        int dayOfWeek;
    } const cases[] = {
        {"Europe/London", systemTimeAt(2010, 7, 1, 12, 0, 0, 250), "2010-07-01 13:00:00.250", 4},
        {"Europe/London", systemTimeAt(2010, 1, 1, 12, 0), "2010-01-01 12:00:00.000", 5},
        {"America/New_York", systemTimeAt(2011, 1, 1, 3, 0), "2010-12-31 22:00:00.000", 5},
        {"Asia/Kolkata", systemTimeAt(2010, 12, 31, 20, 0), "2011-01-01 01:30:00.000", 6},
        {"UTC", systemTimeAt(2010, 7, 1, 12, 0), "2010-07-01 12:00:00.000", 4},
    };
    for (const auto& c : cases) {
        plat::SystemTime local;
        ASSERT_TRUE(plat::utcToZoneTime(c.zone, c.utc, local)) << c.zone;
        EXPECT_EQ(text(local), c.local) << c.zone;
        EXPECT_EQ(local.dayOfWeek, c.dayOfWeek) << c.zone;
    }
}

TEST(TimeZone, ZoneTimeToUniversal) {
    struct Case {
        const char* zone;
        plat::SystemTime local;
        const char* utc;
    } const cases[] = {
        {"Europe/London", systemTimeAt(2010, 7, 1, 13, 0, 0, 5), "2010-07-01 12:00:00.005"},
        {"America/New_York", systemTimeAt(2010, 12, 31, 22, 0), "2011-01-01 03:00:00.000"},
        // skipped by the clocks: read with the offset before the change (-5 hours)
        {"America/New_York", systemTimeAt(2024, 3, 10, 2, 30), "2024-03-10 07:30:00.000"},
    };
    for (const auto& c : cases) {
        plat::SystemTime utc;
        ASSERT_TRUE(plat::zoneTimeToUtc(c.zone, c.local, utc)) << c.zone;
        EXPECT_EQ(text(utc), c.utc) << c.zone;
    }
    // a time that happens twice reads back to itself
    plat::SystemTime utc, back;
    // The clocks go back on this night, so 01:30 is both 05:30 and 06:30 universal time. Either
    // answer passes, because only the way back is compared.
    ASSERT_TRUE(plat::zoneTimeToUtc("America/New_York", systemTimeAt(2024, 11, 3, 1, 30), utc));
    ASSERT_TRUE(plat::utcToZoneTime("America/New_York", utc, back));
    EXPECT_EQ(text(back), "2024-11-03 01:30:00.000");
}

TEST(TimeZone, ConversionsRefuseWhatIsNoMomentOrNoZone) {
    // One preset value serves all the calls below. The check at the end shows that none of the
    // refusals wrote to it.
    plat::SystemTime out = systemTimeAt(1999, 9, 9, 9, 9);
    EXPECT_FALSE(plat::utcToZoneTime("Nowhere/Atall", systemTimeAt(2010, 1, 1, 0, 0), out));
    EXPECT_FALSE(plat::utcToZoneTime("Europe/London", systemTimeAt(2010, 2, 30, 0, 0), out));
    EXPECT_FALSE(plat::utcToZoneTime("Europe/London", systemTimeAt(2010, 1, 1, 24, 0), out));
    EXPECT_FALSE(plat::zoneTimeToUtc("Europe/London", systemTimeAt(0, 1, 1, 0, 0), out));
    // Tokyo is nine hours ahead, so a valid input still fails when its result would be 08:00 on
    // the first day of year 10000.
    EXPECT_FALSE(plat::utcToZoneTime("Asia/Tokyo", systemTimeAt(9999, 12, 31, 23, 0), out));  // into year 10000
    EXPECT_FALSE(plat::utcToLocalTime(systemTimeAt(2010, 13, 1, 0, 0), out));
    EXPECT_EQ(text(out), "1999-09-09 09:09:00.000");
}

TEST(TimeZone, TheComputersZoneFollowsTZ) {
    const ScopedTZ zone("Asia/Tokyo");
    EXPECT_EQ(plat::systemTimeZoneId(), "Asia/Tokyo");
    plat::SystemTime local;
    ASSERT_TRUE(plat::utcToLocalTime(systemTimeAt(2010, 7, 1, 20, 0, 0, 9), local));
    // 20:00 plus nine hours is 05:00 on the next day, and the milliseconds carry over unchanged.
    EXPECT_EQ(text(local), "2010-07-02 05:00:00.009");
}

TEST(TimeZone, OffsetsKeptInAYear) {
    struct Case {
        const char* zone;
        int year, lowest, highest;
    } const cases[] = {
        {"Europe/London", 2024, 0, 3600},       {"Europe/Dublin", 2024, 0, 3600},
        {"Asia/Tokyo", 2024, 32400, 32400},     {"Australia/Sydney", 2024, 36000, 39600},
        {"Australia/Lord_Howe", 2024, 37800, 39600}, {"America/New_York", 2024, -18000, -14400},
        {"UTC", 2024, 0, 0},
    };
    for (const auto& c : cases) {
        // No case expects 1, so an output left unwritten would show up.
        int lowest = 1, highest = 1;
        ASSERT_TRUE(plat::zoneOffsetRange(c.zone, c.year, lowest, highest)) << c.zone;
        EXPECT_EQ(lowest, c.lowest) << c.zone;
        EXPECT_EQ(highest, c.highest) << c.zone;
    }
    int lowest = 0, highest = 0;
    EXPECT_FALSE(plat::zoneOffsetRange("Nowhere/Atall", 2024, lowest, highest));
    EXPECT_FALSE(plat::zoneOffsetRange("Europe/London", 0, lowest, highest));
}
