/*
 * Turns calendar parts into the serial day number with a time fraction and back, and reads the
 * clock and the locale's names. Both directions go through a count of days since 1970, which
 * kEpochSerial shifts to the serial count. Decoding and the clock share fillParts, which expects a
 * whole day and a non-negative number of milliseconds into it, so each caller first splits its
 * value to suit.
 */
#include "platform/date_time.h"

#include <QLocale>

#include <chrono>
#include <cmath>

namespace plat {

namespace {

constexpr long long kMsPerDay = 86'400'000;
constexpr long long kEpochSerial = 25569;  // 1 January 1970 as a date-time
constexpr long long kFirstSerial = -693593;  // 1 January 0001
constexpr long long kLastSerial = 2958465;   // 31 December 9999

// Days since 1 January 1970 of a proleptic Gregorian date.
long long daysFromCivil(long long y, int m, int d) {
    // January and February count as the end of the previous year, which puts the leap day last. 1
    // January 1970 becomes year 1969, day 306, and the result is 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yearOfEra = y - era * 400;
    const long long dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// The inverse of daysFromCivil, on the same years that begin in March. The divisions for yearOfEra
// take the leap days out first: the last day of an era, 146096, gives 145999 / 365 = 399 and not
// 400.
void civilFromDays(long long z, SystemTime& parts) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long dayOfEra = z - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long mp = (5 * dayOfYear + 2) / 153;
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    parts.year = static_cast<std::uint16_t>(yearOfEra + era * 400 + (month <= 2));
    parts.month = static_cast<std::uint16_t>(month);
    parts.day = static_cast<std::uint16_t>(dayOfYear - (153 * mp + 2) / 5 + 1);
}

// Splits a serial day and the milliseconds into it into the record.
void fillParts(long long serial, long long timeMs, SystemTime& parts) {
    civilFromDays(serial - kEpochSerial, parts);
    // The remainder is -6..6, so adding 13 keeps the sum positive: serial 0 gives 6, serial -1
    // gives 5, a Friday.
    parts.dayOfWeek = static_cast<std::uint16_t>(((serial % 7) + 13) % 7);  // day 0 was a Saturday
    parts.hour = static_cast<std::uint16_t>(timeMs / 3'600'000);
    parts.minute = static_cast<std::uint16_t>(timeMs / 60'000 % 60);
    parts.second = static_cast<std::uint16_t>(timeMs / 1000 % 60);
    parts.milliseconds = static_cast<std::uint16_t>(timeMs % 1000);
}

bool inRange(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

bool isLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (!inRange(month, 1, 12)) return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool tryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                       DateTime& dt) {
    if (!inRange(year, 1, 9999) || !inRange(month, 1, 12) || !inRange(day, 1, daysInMonth(year, month)) ||
        !inRange(hour, 0, 23) || !inRange(minute, 0, 59) || !inRange(second, 0, 59) ||
        !inRange(millisecond, 0, 999))
        return false;
    const double date = static_cast<double>(daysFromCivil(year, month, day) + kEpochSerial);
    const double time = static_cast<double>(((hour * 60LL + minute) * 60 + second) * 1000 + millisecond) / kMsPerDay;
    // Before day 0 the time is subtracted: day -1 at 06:00 becomes -1.25.
    dt = date >= 0 ? date + time : date - time;
    return true;
}

bool tryDecodeDateTime(DateTime dt, SystemTime& parts) {
    // Bounds the value before it is multiplied and made an integer. The spare day lets in times on
    // the first and last dates; the exact test follows on the whole day.
    if (!std::isfinite(dt) || dt < kFirstSerial - 1 || dt > kLastSerial + 1) return false;
    const long long ms = static_cast<long long>(std::nearbyint(dt * kMsPerDay));
    const long long serial = ms / kMsPerDay;  // toward zero: the fraction counts away from it
    if (serial < kFirstSerial || serial > kLastSerial) return false;
    // For -1.25 the day is -1 and the absolute remainder 21600000 ms, which is 06:00.
    fillParts(serial, std::llabs(ms) % kMsPerDay, parts);
    return true;
}

SystemTime systemTimeNow() {
    using namespace std::chrono;
    const long long ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // Rounds down, so a moment before 1970 keeps a non-negative time: -1 ms is day -1 with
    // 86399999 ms.
    const long long days = ms >= 0 ? ms / kMsPerDay : (ms - kMsPerDay + 1) / kMsPerDay;
    SystemTime now;
    fillParts(days + kEpochSerial, ms - days * kMsPerDay, now);
    return now;
}

std::string localeDayName(int index) {
    if (!inRange(index, 0, 6)) return {};
    // QLocale numbers the days from 1 for Monday, hence the added 1.
    return QLocale::system().dayName(index + 1, QLocale::LongFormat).toStdString();
}

std::string localeMonthName(int index) {
    if (!inRange(index, 0, 11)) return {};
    return QLocale::system().monthName(index + 1, QLocale::LongFormat).toStdString();
}

}  // namespace plat
