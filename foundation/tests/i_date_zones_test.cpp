/*
 * Exercises the parts of TdateMan that rest on tables, zone data or the clock: zodiac signs,
 * equinoxes, the zone list, conversion between universal and local time, and daylight saving. Zone
 * cases pair a universal time with the local time expected from it, pass it through the overloads
 * and convert it back. Moments are written as TSystemTime and compared as date-times, with dt()
 * keeping the milliseconds. Zones may be given by names like "Europe/London" or Windows names like
 * "Eastern Standard Time".
 */
#include <gtest/gtest.h>

#include "platform/testing/system_time_at.h"

#include <string>
#include <vector>

#include "date_fixture.h"
#include "foundation/i_date.h"

namespace {

// The date-time of a record, milliseconds included.
TDateTime dt(const TSystemTime& t) {
    // The outcome of the try call is not looked at, so dt() is meant for valid times.
    TDateTime value = 0;
    plat::tryEncodeDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second, t.milliseconds, value);
    return value;
}

// One millisecond as a fraction of a day. Half of it is the usual tolerance below: it absorbs
// floating-point noise but still notices a result that is a millisecond off.
constexpr double kMs = 1.0 / 86400000;

// The list keeps its records as untyped objects, so they have to be cast back to Ttz. The pointer
// refers to the manager's own record and is not the caller's to free; an unlisted id gives null.
const Ttz* zoneRecord(const TdateMan& dm, const std::string& id) {
    const int index = dm.TimeZones().indexOf(id);
    return index < 0 ? nullptr : reinterpret_cast<const Ttz*>(dm.TimeZones().object(index));
}

}  // namespace

// ---------------------------------------------------------------- zodiac and seasons

TEST_F(DateManTest, SignsOfTheZodiac) {
    // Signs count from 0 for Aries, which starts on 21 March, so 20 March still belongs to 11,
    // Pisces. A month outside 1 to 12 gives -1.
    struct Case {
        int month, day, sign;
    } const cases[] = {{3, 21, 0},  {3, 20, 11}, {1, 5, 9},  {13, 1, -1}, {12, 22, 9}, {12, 21, 8},
                       {4, 19, 0},  {4, 20, 1},  {2, 18, 10}, {2, 19, 11}, {0, 0, -1},  {10, 23, 6}};
    for (const auto& c : cases) EXPECT_EQ(dm().ZodiacFromDate(c.month, c.day), c.sign) << c.month << "/" << c.day;

    const char* const names[12] = {"Aries", "Taurus",      "Gemini",    "Cancer",   "Leo",    "Virgo",
                                   "Libra", "Scorpio",     "Sagittarius", "Capricorn", "Aquarius", "Pisces"};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(dm().getZodiac(i)->name, names[i]);
        EXPECT_EQ(dm().getZodiac(i)->ch, 94 + i);
    }
    // Unlike ZodiacFromDate, which reports bad input, getZodiac wraps its index both ways: -13 +
    // 24 = 11, Pisces.
    EXPECT_EQ(dm().getZodiac(-1)->name, "Pisces");
    EXPECT_EQ(dm().getZodiac(12)->name, "Aries");
    EXPECT_EQ(dm().getZodiac(-13)->name, "Pisces");
    // Capricorn starts in December and ends in January. Its start month is larger than its end
    // month, so a simple "between start and end" test would never match it.
    const Tzodiac* capricorn = dm().getZodiac(9);
    EXPECT_EQ((std::vector<int>{capricorn->startmonth, capricorn->startday, capricorn->endmonth, capricorn->endday}),
              (std::vector<int>{12, 22, 1, 19}));
}

TEST_F(DateManTest, EquinoxesAndSolstices) {
    // The times for 2010 are the base, and each year away adds or subtracts 365.2437 days. For
    // 2000 that is ten years back, or 3652.437 days.
    EXPECT_DOUBLE_EQ(TdateMan::springEquiox(2010), 2455276.230555);
    EXPECT_NEAR(TdateMan::springEquiox(2011) - TdateMan::springEquiox(2010), 365.2437, 1e-6);
    EXPECT_NEAR(TdateMan::springEquiox(2000), 2455276.230555 - 3652.437, 1e-6);
    EXPECT_DOUBLE_EQ(TdateMan::summerSolstice(2010), 2455368.977777);
    EXPECT_DOUBLE_EQ(TdateMan::autumnEquiox(2010), 2455462.63125);
    EXPECT_DOUBLE_EQ(TdateMan::winterSolstice(2010), 2455552.484722);
    EXPECT_NEAR(TdateMan::winterSolstice(2012) - TdateMan::winterSolstice(2010), 2 * 365.2437, 1e-6);
}

// ---------------------------------------------------------------- the zone list

TEST_F(DateManTest, TheZoneListHoldsARecordForEachZone) {
    const TStringList& zones = dm().TimeZones();
    // ASSERT stops here if the list came out nearly empty, as the checks below would then say
    // little.
    ASSERT_GT(zones.count(), 300);
    for (int i = 0; i < zones.count(); ++i) {
        const auto* tz = reinterpret_cast<const Ttz*>(zones.object(i));
        ASSERT_NE(tz, nullptr) << zones[i];
        // A record's index has to equal its place in the list, so that either one leads to the
        // other.
        EXPECT_EQ(tz->index, i);
        EXPECT_EQ(tz->id, zones[i]);
    }
    // The offset shown is the zone's standard one, without daylight saving. London therefore reads
    // +00:00 in whatever season the test runs.
    const std::pair<const char*, const char*> displays[] = {
        {"Europe/London", "(UTC+00:00) Europe/London"},
        {"Asia/Kolkata", "(UTC+05:30) Asia/Kolkata"},
        {"America/New_York", "(UTC-05:00) America/New_York"},
        {"UTC", "(UTC+00:00) UTC"},
    };
    for (const auto& [id, display] : displays) {
        const Ttz* tz = zoneRecord(dm(), id);
        ASSERT_NE(tz, nullptr) << id;
        EXPECT_EQ(tz->zone, display);
    }
}

TEST_F(DateManTest, TheComputersZoneIsReadOnceAndListed) {
    for (const char* zone : {"Asia/Tokyo", "Etc/GMT-3"}) {
        const ScopedTZ tz(zone);
        // The zone must be set before this manager is built, because it is the constructed object
        // that is asked for the computer's zone. A fresh one is needed for each round.
        const TdateMan manager;
        EXPECT_EQ(manager.TimeZone(), zone);
        EXPECT_NE(zoneRecord(manager, zone), nullptr) << zone;
    }
}

// ---------------------------------------------------------------- conversions

TEST_F(DateManTest, SystemTimesAndDateTimes) {
    EXPECT_DOUBLE_EQ(dm().SysTimeToDateTime(systemTimeAt(1899, 1, 1, 12, 0)), -363.5);
    EXPECT_DOUBLE_EQ(dm().SysTimeToDateTime(systemTimeAt(1899, 12, 29, 6, 0)), -1.25);
    EXPECT_DOUBLE_EQ(dm().SysTimeToDateTime(systemTimeAt(2010, 12, 1, 18, 0, 0, 999)), 40513.75);  // milliseconds ignored
    for (const TSystemTime& bad : {systemTimeAt(2010, 2, 30, 0, 0), systemTimeAt(2010, 1, 1, 25, 0), systemTimeAt(0, 1, 1, 0, 0)})
        EXPECT_DOUBLE_EQ(dm().SysTimeToDateTime(bad), dm().defaultdate);

    // In a negative date-time the fraction grows away from zero, so taking off 250 ms moves the
    // clock forward to 06:00:00.250. Weekday 5 is Friday, counting from Sunday as 0.
    const TSystemTime t = TdateMan::DateTimeToSysTime(-1.25 - 250 * kMs);
    EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.dayOfWeek, t.hour, t.minute, t.second, t.milliseconds}),
              (std::vector<int>{1899, 12, 29, 5, 6, 0, 0, 250}));
}

TEST_F(DateManTest, UniversalTimeInNamedZones) {
    // Several cases cross a date line in the calendar: 03:00 on 1 January 2011 is 22:00 on 31
    // December 2010 in New York. Zone names are matched without regard to case, as "europe/paris"
    // shows.
    struct Case {
        const char* zone;
        TSystemTime utc;
        TSystemTime local;
    } const cases[] = {
        {"Europe/London", systemTimeAt(2010, 7, 1, 12, 0, 0, 250), systemTimeAt(2010, 7, 1, 13, 0, 0, 250)},
        {"Europe/London", systemTimeAt(2010, 1, 1, 12, 0), systemTimeAt(2010, 1, 1, 12, 0)},
        {"europe/paris", systemTimeAt(2010, 7, 1, 12, 0), systemTimeAt(2010, 7, 1, 14, 0)},
        {"Eastern Standard Time", systemTimeAt(2011, 1, 1, 3, 0), systemTimeAt(2010, 12, 31, 22, 0)},
        {"Tokyo Standard Time", systemTimeAt(2010, 7, 1, 20, 0), systemTimeAt(2010, 7, 2, 5, 0)},
        {"Asia/Kolkata", systemTimeAt(2010, 12, 31, 20, 0), systemTimeAt(2011, 1, 1, 1, 30)},
        {"GMT Standard Time", systemTimeAt(2010, 7, 1, 12, 0), systemTimeAt(2010, 7, 1, 13, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(dm().localtimeFromName(c.zone, c.utc), dt(c.local), 0.5 * kMs) << c.zone;
        EXPECT_NEAR(dm().localtimeFromName(c.zone, dt(c.utc)), dt(c.local), 0.5 * kMs) << c.zone;
        // A Julian date is a much larger number than a date-time and keeps the time only to about
        // 40 microseconds, so this path gets a wider tolerance.
        EXPECT_NEAR(dm().localtimeFromNameJD(c.zone, dm().DateTimeToJulian(dt(c.utc))), dt(c.local), 1 * kMs)
            << c.zone;
        EXPECT_NEAR(dm().GMTfromLocalTime(c.zone, dt(c.local)), dt(c.utc), 0.5 * kMs) << c.zone;
    }
    // Julian dates before the date-time range are read as 30 December 1899
    EXPECT_DOUBLE_EQ(dm().localtimeFromNameJD("Asia/Tokyo", 2400000.5), 9.0 / 24);
}

TEST_F(DateManTest, AnUnknownZoneIsGmtStandardTime) {
    // The fallback is the British zone with its summer time, not plain universal time, so a July,
    // a January and a changeover moment are all compared. Read as local time, 01:30 on 31 March
    // 2024 lies in the hour London's clocks skipped; what counts is that both names give the same
    // answer.
    for (const TSystemTime& utc : {systemTimeAt(2010, 7, 1, 12, 0), systemTimeAt(2010, 1, 1, 12, 0), systemTimeAt(2024, 3, 31, 1, 30)}) {
        EXPECT_DOUBLE_EQ(dm().localtimeFromName("Mars/Olympus", utc), dm().localtimeFromName("GMT Standard Time", utc));
        EXPECT_DOUBLE_EQ(dm().localtimeFromName("", utc), dm().localtimeFromName("Europe/London", utc));
        EXPECT_DOUBLE_EQ(dm().GMTfromLocalTime("Mars/Olympus", dt(utc)), dm().GMTfromLocalTime("Europe/London", dt(utc)));
        double unknownHrs = 0, londonHrs = 0;
        EXPECT_EQ(dm().isDaylightSaving("Mars/Olympus", dt(utc), unknownHrs),
                  dm().isDaylightSaving("GMT Standard Time", dt(utc), londonHrs));
        EXPECT_DOUBLE_EQ(unknownHrs, londonHrs);
    }
    EXPECT_DOUBLE_EQ(dm().localtimeFromName("../../etc/passwd", systemTimeAt(2010, 7, 1, 12, 0)), dt(systemTimeAt(2010, 7, 1, 13, 0)));
}

TEST_F(DateManTest, InvalidTimesConvertToTheDefaultDate) {
    EXPECT_DOUBLE_EQ(dm().localtimeFromName("Europe/London", systemTimeAt(2010, 2, 30, 0, 0)), dm().defaultdate);
    EXPECT_DOUBLE_EQ(dm().SysTimeToLocalTime(systemTimeAt(2010, 13, 1, 0, 0)), dm().defaultdate);
    // The input itself is valid, but nine hours later it is in the year 10000, which a date-time
    // can't hold.
    EXPECT_DOUBLE_EQ(dm().localtimeFromName("Asia/Tokyo", systemTimeAt(9999, 12, 31, 23, 0)), dm().defaultdate);
}

// ---------------------------------------------------------------- daylight saving

TEST_F(DateManTest, DaylightSavingInNamedZones) {
    // The hours are the full offset from universal time at that moment: 10 + 1 = 11 for Sydney in
    // January, 10.5 + 0.5 = 11 for Lord Howe. The bias is the daylight shift in negated minutes,
    // reported in winter too, and 0 for zones without one. Dublin needs care, as zone data may
    // describe its winter time as the shifted one; the expected answer is still daylight in
    // summer.
    struct Case {
        const char* zone;
        TSystemTime utc;
        bool daylight;
        double hours;
        int bias;
    } const cases[] = {
        {"Europe/London", systemTimeAt(2010, 7, 1, 12, 0), true, 1, -60},
        {"Europe/London", systemTimeAt(2010, 1, 1, 12, 0), false, 0, -60},
        {"Europe/Dublin", systemTimeAt(2024, 7, 1, 12, 0), true, 1, -60},
        {"Europe/Dublin", systemTimeAt(2024, 1, 15, 12, 0), false, 0, -60},
        {"Australia/Sydney", systemTimeAt(2024, 1, 15, 12, 0), true, 11, -60},
        {"Australia/Sydney", systemTimeAt(2024, 7, 15, 12, 0), false, 10, -60},
        {"Australia/Lord_Howe", systemTimeAt(2024, 1, 15, 12, 0), true, 11, -30},
        {"Eastern Standard Time", systemTimeAt(2024, 7, 15, 12, 0), true, -4, -60},
        {"Asia/Kolkata", systemTimeAt(2024, 7, 15, 12, 0), false, 5.5, 0},
        // zones without daylight saving never keep it
        {"Asia/Tokyo", systemTimeAt(2024, 1, 15, 12, 0), false, 9, 0},
        {"Asia/Tokyo", systemTimeAt(2024, 7, 15, 12, 0), false, 9, 0},
        {"UTC", systemTimeAt(2024, 7, 15, 12, 0), false, 0, 0},
    };
    for (const auto& c : cases) {
        // No case expects -99 or 123, so a match proves that the call wrote both values.
        double hours = -99;
        dm().lastDaylightBias = 123;
        EXPECT_EQ(dm().isDaylightSaving(c.zone, dt(c.utc), hours), c.daylight) << c.zone;
        EXPECT_DOUBLE_EQ(hours, c.hours) << c.zone;
        EXPECT_EQ(dm().lastDaylightBias, c.bias) << c.zone;
        EXPECT_EQ(dm().isDaylightSaving(c.zone, dt(c.utc)), c.daylight) << c.zone;
    }
    // No moment is passed here, so the zones are ones whose answer is the same all year.
    EXPECT_FALSE(dm().isDaylightSaving("Asia/Tokyo"));
    EXPECT_EQ(dm().isDaylightSaving("UTC"), false);
}

TEST_F(DateManTest, DaylightSavingChangesAtTheTransition) {
    // London's clocks went forward at 01:00 universal time on 31 March 2024
    EXPECT_FALSE(dm().isDaylightSaving("Europe/London", dt(systemTimeAt(2024, 3, 31, 0, 59, 59))));
    // The instant of the change already counts as daylight time; one second earlier does not.
    EXPECT_TRUE(dm().isDaylightSaving("Europe/London", dt(systemTimeAt(2024, 3, 31, 1, 0, 0))));
}

// ---------------------------------------------------------------- clock

TEST_F(DateManTest, TheClockInUniversalAndLocalTime) {
    const ScopedTZ zone("Asia/Tokyo");
    // The call returns the time and also stores it in the current fields, milliseconds included.
    // They are compared before another call on dm() can overwrite them.
    const TSystemTime gmt = dm().gmtSystemTime();
    EXPECT_EQ((std::vector<int>{dm().fyear, dm().fmonth, dm().fday, dm().fhour, dm().fmin, dm().fsec, dm().fmilli}),
              (std::vector<int>{gmt.year, gmt.month, gmt.day, gmt.hour, gmt.minute, gmt.second, gmt.milliseconds}));
    const TDateTime universal = dm().GMT();
    EXPECT_NEAR(universal, dt(gmt), 2.0 / 86400);

    // LocalTime replaces the universal time in the current fields, so the check of those fields
    // below has to follow before any further clock call.
    const TDateTime local = dm().LocalTime();
    EXPECT_NEAR(local, universal + 9.0 / 24, 2.0 / 86400);
    EXPECT_DOUBLE_EQ(dm().EncodeDateTime(), local);  // the current fields hold the local time

    // The 9 milliseconds must survive this conversion, whereas SysTimeToDateTime drops them.
    EXPECT_NEAR(dm().SysTimeToLocalTime(systemTimeAt(2010, 7, 1, 20, 0, 0, 9)), dt(systemTimeAt(2010, 7, 2, 5, 0, 0, 9)), 0.5 * kMs);
    EXPECT_NEAR(dm().LocalTimeFromGMT(40513.25), 40513.25 + 9.0 / 24, 0.5 * kMs);
}
