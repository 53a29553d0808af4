/*
 * Looks up time zones, reads the clock, converts times between zones, and works out daylight
 * saving, seasons and zodiac signs. A zone name is first resolved to a database id, which loads
 * the zone list on first use; the time then travels as a system-time record through the platform's
 * conversion and is encoded again as a date-time. Conversions that fail yield defaultdate, which
 * callers can't tell from a real 1 December 2010. The clock methods also overwrite the manager's
 * current fields.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "foundation/i_date.h"
#include "platform/time_zone.h"

namespace {

// The zone that an unknown zone name stands for, as its Windows key name.
constexpr const char* kFallbackZone = "GMT Standard Time";
// Used without a lookup in the list, so getTzi has an answer even when the list is empty.
constexpr const char* kLastResortZone = "UTC";

// Days between the same season's start in successive years; each year moves it on by 365 days and
// nearly 5 hours 51 minutes.
constexpr double kTropicalYear = 365.2437;

// "(UTC+05:30) Asia/Kolkata", with the zone's standard (lowest) offset of the year.
std::string displayName(const std::string& id, int year) {
    int lowest = 0, highest = 0;
    plat::zoneOffsetRange(id, year, lowest, highest);
    // Offsets come in seconds. The sign is printed separately, so -1800 gives "-00:30" rather than
    // losing its minus with the zero hour.
    const int minutes = std::abs(lowest) / 60;
    char offset[24];
    std::snprintf(offset, sizeof offset, "(UTC%c%02d:%02d) ", lowest < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return offset + id;
}

struct Sign {
    const char* name;
    int startmonth, startday, endmonth, endday;
};

// The ranges meet without gap or overlap, and each runs from one month into the next, Capricorn
// across the year's end. ZodiacFromDate relies on both.
const Sign kSigns[12] = {
    {"Aries", 3, 21, 4, 19},      {"Taurus", 4, 20, 5, 20},      {"Gemini", 5, 21, 6, 20},
    {"Cancer", 6, 21, 7, 22},     {"Leo", 7, 23, 8, 22},         {"Virgo", 8, 23, 9, 22},
    {"Libra", 9, 23, 10, 23},     {"Scorpio", 10, 24, 11, 21},   {"Sagittarius", 11, 22, 12, 21},
    {"Capricorn", 12, 22, 1, 19}, {"Aquarius", 1, 20, 2, 18},    {"Pisces", 2, 19, 3, 20},
};
constexpr char kFirstSignChar = 94;

}  // namespace

// ---------------------------------------------------------------- built once

const TStringList& TdateMan::TimeZones() const {
    // Reading the database takes a while: most runs never ask for a zone by name.
    std::call_once(zonesRead, [this] { readTimeZones(); });
    // The list is complete here, whichever thread read it: concurrent first callers wait for the
    // one that reads.
    return ftimezones;
}

// Runs inside the call_once of TimeZones(), so it must not call that method itself. It appends
// without clearing, which is right for a single run.
void TdateMan::readTimeZones() const {
    std::vector<std::string> ids = plat::timeZoneIds();
    // The computer's zone may go by an alias that the database does not list.
    if (!fTZname.empty() && std::find(ids.begin(), ids.end(), fTZname) == ids.end() &&
        plat::isTimeZone(fTZname))
        ids.push_back(fTZname);
    const int year = plat::systemTimeNow().year;
    for (const std::string& id : ids) {
        auto* tz = new Ttz();
        tz->id = id;
        // The count before the add is the position the new line takes.
        tz->index = ftimezones.count();
        tz->zone = displayName(id, year);
        ftimezones.add(id, reinterpret_cast<std::intptr_t>(tz));
    }
}

// Adds the signs in table order, so a sign's list index is its number: 0 Aries to 11 Pisces, with
// characters 94 to 105.
void TdateMan::buildZodiac() {
    for (int i = 0; i < 12; ++i) {
        auto* sign = new Tzodiac();
        sign->name = kSigns[i].name;
        sign->ch = static_cast<char>(kFirstSignChar + i);
        sign->startmonth = kSigns[i].startmonth;
        sign->startday = kSigns[i].startday;
        sign->endmonth = kSigns[i].endmonth;
        sign->endday = kSigns[i].endday;
        // The list carries the pointer as an integer; readers must cast it back to Tzodiac.
        fzodiac.add(sign->name, reinterpret_cast<std::intptr_t>(sign));
    }
}

// ---------------------------------------------------------------- clock

TSystemTime TdateMan::gmtSystemTime() {
    const TSystemTime now = plat::systemTimeNow();
    setCurrentFields(now);
    return now;
}

// The result is in whole seconds, though fmilli receives the milliseconds.
TDateTime TdateMan::GMT() { return SysTimeToDateTime(gmtSystemTime()); }

TDateTime TdateMan::LocalTime() {
    const TSystemTime now = plat::systemTimeNow();
    TSystemTime local;
    // Without a usable local zone, universal time stands in for local time.
    if (!plat::utcToLocalTime(now, local)) local = now;
    setCurrentFields(local);
    return SysTimeToDateTime(local);
}

// Each call overwrites and returns the same record. The manager owns it, so callers copy what they
// want to keep and must not delete it.
TlongTime* TdateMan::localNow() {
    flocal->setDateTime(LocalTime());
    return flocal.get();
}

// ---------------------------------------------------------------- conversions

TDateTime TdateMan::SysTimeToDateTime(const TSystemTime& sys) const {
    TDateTime dt = 0;
    return plat::tryEncodeDateTime(sys.year, sys.month, sys.day, sys.hour, sys.minute, sys.second, 0, dt)
               ? dt
               : defaultdate;
}

TDateTime TdateMan::dateTimeWithMs(const TSystemTime& sys) const {
    TDateTime dt = 0;
    return plat::tryEncodeDateTime(sys.year, sys.month, sys.day, sys.hour, sys.minute, sys.second,
                                   sys.milliseconds, dt)
               ? dt
               : defaultdate;
}

TDateTime TdateMan::SysTimeToLocalTime(const TSystemTime& sys) const {
    TSystemTime local;
    return plat::utcToLocalTime(sys, local) ? dateTimeWithMs(local) : defaultdate;
}

// An invalid gmtDT turns into 1 December 2010 00:00 universal time first and is then shifted, so
// the result can differ from defaultdate.
TDateTime TdateMan::LocalTimeFromGMT(TDateTime gmtDT) const { return SysTimeToLocalTime(DateTimeToSysTime(gmtDT)); }

std::string TdateMan::getTzi(const std::string& value) const {
    const TStringList& zones = TimeZones();
    // Two rounds, first the name asked for, then the fallback, each tried as a listed id and then
    // as a Windows key name.
    for (const std::string& name : {value, std::string(kFallbackZone)}) {
        int index = zones.indexOf(name);
        if (index < 0) index = zones.indexOf(plat::timeZoneIdOfWindowsName(name));
        // Returns the list's own line, which is the database id, not the name passed in.
        if (index >= 0) return zones[index];
    }
    return kLastResortZone;
}

TDateTime TdateMan::zoneTimeOf(const std::string& id, const TSystemTime& utc) const {
    TSystemTime local;
    return plat::utcToZoneTime(id, utc, local) ? dateTimeWithMs(local) : defaultdate;
}

// The way back from localtimeFromName. Local times that the clocks skip or repeat at a change are
// left to plat::zoneTimeToUtc.
TDateTime TdateMan::GMTfromLocalTime(const std::string& windowsname, TDateTime localDT) const {
    TSystemTime utc;
    return plat::zoneTimeToUtc(getTzi(windowsname), DateTimeToSysTime(localDT), utc) ? dateTimeWithMs(utc)
                                                                                     : defaultdate;
}

TDateTime TdateMan::localtimeFromName(const std::string& windowsname, const TSystemTime& sys) const {
    return zoneTimeOf(getTzi(windowsname), sys);
}

TDateTime TdateMan::localtimeFromName(const std::string& windowsname, TDateTime gmtDt) const {
    return zoneTimeOf(getTzi(windowsname), DateTimeToSysTime(gmtDt));
}

TDateTime TdateMan::localtimeFromNameJD(const std::string& windowsname, double gmtJ) const {
    return localtimeFromName(windowsname, DateTimeFromJulian(gmtJ));
}

// ---------------------------------------------------------------- daylight saving

// The zone's standard offset is the lowest it keeps in the year and its daylight bias the
// step up to the highest; daylight saving is in force while the offset is that highest.
bool TdateMan::isDaylightSaving(const std::string& windowsname, TDateTime gmt, double& timeDiffHrs) {
    const std::string id = getTzi(windowsname);
    const TSystemTime universal = DateTimeToSysTime(gmt);
    TSystemTime local;
    if (!plat::utcToZoneTime(id, universal, local)) local = universal;
    // Rounded because differences of Julian dates held as doubles are not exact.
    const int timeDiffMins = static_cast<int>(std::lround((julianOf(local) - julianOf(universal)) * 24 * 60));
    timeDiffHrs = timeDiffMins / 60.0;
    // Starting both at the current offset means that, if the call leaves them alone, the step is 0
    // and the answer false.
    int lowest = timeDiffMins * 60, highest = timeDiffMins * 60;
    plat::zoneOffsetRange(id, universal.year, lowest, highest);
    // Biases are minutes to add to local time to reach universal time, hence the minus signs.
    // Paris in July has offsets 3600 and 7200 and a difference of 120: bias -60 plus daylight bias
    // -60 equals -120, so true. In January the difference is 60 and the test fails.
    const int bias = -lowest / 60;
    lastDaylightBias = -((highest - lowest) / 60);
    return lastDaylightBias != 0 && bias + lastDaylightBias == -timeDiffMins;
}

bool TdateMan::isDaylightSaving(const std::string& windowsname, TDateTime gmt) {
    double timeDiffHrs = 0;
    return isDaylightSaving(windowsname, gmt, timeDiffHrs);
}

// Reads the clock through GMT(), so it replaces the current fields as well as lastDaylightBias.
bool TdateMan::isDaylightSaving(const std::string& windowsname) { return isDaylightSaving(windowsname, GMT()); }

// ---------------------------------------------------------------- seasons

double TdateMan::springEquiox(int year) { return (year - 2010) * kTropicalYear + 2455276.230555; }
// Like the other seasons, counts from its moment in 2010, here 21 June 11:28 universal time.
double TdateMan::summerSolstice(int year) { return (year - 2010) * kTropicalYear + 2455368.977777; }
// Counted from 23 September 2010 03:09.
double TdateMan::autumnEquiox(int year) { return (year - 2010) * kTropicalYear + 2455462.63125; }
// Counted from 21 December 2010 23:38.
double TdateMan::winterSolstice(int year) { return (year - 2010) * kTropicalYear + 2455552.484722; }

// ---------------------------------------------------------------- zodiac

const Tzodiac* TdateMan::getZodiac(int index) const {
    // The second modulo brings negative indexes into range: -1 gives 11, Pisces, and 12 gives 0,
    // Aries.
    return reinterpret_cast<const Tzodiac*>(fzodiac.object(((index % 12) + 12) % 12));
}

int TdateMan::ZodiacFromDate(int month, int day) const {
    for (int i = 0; i < fzodiac.count(); ++i) {
        const auto* sign = reinterpret_cast<const Tzodiac*>(fzodiac.object(i));
        // Testing the two months separately handles the year's end: 3 January matches Capricorn by
        // its end month. Every month from 1 to 12 ends one sign and starts the next, so only a
        // month outside that range gives -1.
        if ((month == sign->startmonth && day >= sign->startday) || (month == sign->endmonth && day <= sign->endday))
            return i;
    }
    return -1;
}
