#pragma once
// The platform's date-time value, the system-time record, the clock and the calendar names
// of the user's locale.
#include <cstdint>
#include <string>

namespace plat {

// Days since 30 December 1899 00:00, the fraction being the time of day. Before that day
// the whole part is still the date and the fraction counts away from zero: -1.25 is
// 29 December 1899 06:00. Dates run from 1 January 0001 to 31 December 9999 (Gregorian).
using DateTime = double;

// A moment as the system clock reports it (16 bytes, in this order).
struct SystemTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;      // 1..12
    std::uint16_t dayOfWeek = 0;  // 0 Sunday .. 6 Saturday
    std::uint16_t day = 0;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t milliseconds = 0;
};

// Gregorian rule: divisible by 4, and not by 100 unless by 400.
bool isLeapYear(int year);
// 28..31 for a Gregorian month; 0 for a month outside 1..12.
int daysInMonth(int year, int month);

// False, leaving dt alone, when a part is out of range (years 1..9999).
bool tryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                       DateTime& dt);
// The parts of dt to the nearest millisecond, day of week included; false for a value
// outside the date range or not a number.
bool tryDecodeDateTime(DateTime dt, SystemTime& parts);

// The current universal time.
SystemTime systemTimeNow();

// The user's locale name of a weekday (0 Monday .. 6 Sunday) or a month (0 January .. 11);
// empty for an index out of range.
std::string localeDayName(int index);
std::string localeMonthName(int index);

}  // namespace plat
