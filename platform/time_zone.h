#pragma once
// The system's time-zone database: zone names, conversions between universal time and a
// zone's local time, and the offsets a zone keeps in a year. Zones are named by their
// database ids ("Europe/London").
#include <string>
#include <vector>

#include "platform/date_time.h"

namespace plat {

// Every zone of the database, sorted.
std::vector<std::string> timeZoneIds();
// The zone the computer's clock runs in (TZ, else the system setting); empty when unknown.
std::string systemTimeZoneId();
bool isTimeZone(const std::string& id);
// The database id that a Windows zone key name ("GMT Standard Time") stands for; empty
// when the name is not one.
std::string timeZoneIdOfWindowsName(const std::string& windowsName);

// Each conversion is false, leaving its result alone, for an unknown zone, an invalid
// record or a result outside the years 1..9999. Milliseconds are kept.
bool utcToZoneTime(const std::string& id, const SystemTime& utc, SystemTime& local);
// A local time that the clocks skip is read with the offset in force before the skip.
bool zoneTimeToUtc(const std::string& id, const SystemTime& local, SystemTime& utc);
// Universal time to the computer's local time.
bool utcToLocalTime(const SystemTime& utc, SystemTime& local);

// The lowest and highest offsets from universal time (seconds, east positive) that the
// zone keeps in the universal calendar year; false for an unknown zone.
bool zoneOffsetRange(const std::string& id, int year, int& lowest, int& highest);

}  // namespace plat
