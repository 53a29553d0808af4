/*
 * Gives a date record its special values and its conversions, comparisons and arithmetic. The
 * text, date-time, Julian and comparison methods look at the mode first and turn to the fields
 * only for an ordinary date; an empty timestamp sets the undefined flag together with the always
 * mode. Calendar work is passed to TdateMan, partly through the global dateman, which must exist
 * by then. The time zone enters only through the Julian conversions; the other methods take the
 * fields as they stand.
 */
#include <algorithm>
#include <tuple>

#include "foundation/i_base_text.h"
#include "foundation/i_date.h"

namespace {

constexpr TDateTime kDateTimeOf1900 = 2;        // 1 January 1900
// Matches kJulianForever: 5373119.5 less 2415018.5, the Julian date of 30 December 1899, is
// 2958101.
constexpr TDateTime kDateTimeOf9999 = 2958101;  // 1 January 9999
constexpr double kUndecided = 9999;             // days when always or forever decides

// A historical year moved by whole years, passing over the missing year 0.
int addYears(int year, int years) {
    // Counts 1 BC as 0 so that plain addition works: year -1 plus 1 gives 0 + 1 = 1, and year 1
    // less 1 gives 0, which goes back as -1.
    const int astronomical = (year < 0 ? year + 1 : year) + years;
    return astronomical <= 0 ? astronomical - 1 : astronomical;
}

}  // namespace

TlongTime::TlongTime() {
    const TSystemTime now = plat::systemTimeNow();
    year = now.year;
    month = now.month;
    day = now.day;
    hour = now.hour;
    minute = now.minute;
    second = now.second;
    millisecond = now.milliseconds;
}

// Clearing the flag yields an ordinary date even if the record was forever; the fields keep their
// old values and count again.
void TlongTime::setAlways(bool value) {
    mode = value ? kAlways : kDate;
    fundefined = false;
}

void TlongTime::setForever(bool value) {
    mode = value ? kForever : kDate;
    fundefined = false;
}

std::string TlongTime::timestamp() const {
    // Must come before the mode, since a record made undefined by an empty text is also in the
    // always mode.
    if (fundefined) return {};
    switch (mode) {
        case kAlways: return TdateMan::SQLtimestamp(-9999, 1, 1, 0, 0, 0);
        case kForever: return TdateMan::SQLtimestamp(9999, 1, 1, 0, 0, 0);
        default: return TdateMan::SQLtimestamp(year, month, day, hour, minute, second);
    }
}

void TlongTime::setTimestamp(const std::string& value) {
    fundefined = value.empty();
    if (fundefined) {
        // Lets comparisons place an undefined record before every date without testing the flag;
        // the fields stay as they were.
        mode = kAlways;
        return;
    }
    const std::string text = lowerAscii(value);
    // Accepts the words and the years that timestamp() writes for the two special values, so its
    // texts read back to the same mode. Any text beginning with 9999 counts as forever, whatever
    // its month and day.
    if (text == "always" || text.starts_with("-9999")) {
        mode = kAlways;
    } else if (text == "forever" || text.starts_with("9999")) {
        mode = kForever;
    } else {
        TdateMan::SQLdate(text, year, month, day, hour, minute, second);
        millisecond = 0;
        mode = kDate;
    }
}

TDateTime TlongTime::dateTime() const {
    switch (mode) {
        case kAlways: return kDateTimeOf1900;
        case kForever: return kDateTimeOf9999;
        default: return dateman->EncodeDateTime(year, month, day, hour, minute, second);
    }
}

void TlongTime::setDateTime(TDateTime value) {
    TdateMan::DecodeDateTime(value, year, month, day, hour, minute, second);
    millisecond = 0;
    mode = kDate;
    fundefined = false;
}

double TlongTime::julian() const {
    switch (mode) {
        case kAlways: return kJulianAlways;
        case kForever: return kJulianForever;
        // Fields of 14:00 with timeZone 2 give 12:00 universal time; setJulian adds the same shift
        // back.
        default: return TdateMan::EncodeJulian(year, month, day, hour, minute, second) - timeZone / 24;
    }
}

void TlongTime::setJulian(double value) {
    // Also overwrites dateman's current fields.
    dateman->DecodeJulian(value + timeZone / 24, year, month, day, hour, minute, second);
    millisecond = 0;
    mode = kDate;
    fundefined = false;
}

std::string TlongTime::LongDateTimeStr() const {
    if (fundefined) return "undefined";
    if (mode == kAlways) return "always";
    if (mode == kForever) return "forever";
    return dateman->LongDateTimestr(year, month, day, hour, minute, second);
}

std::string TlongTime::LongDateStr() const {
    if (fundefined) return "undefined";
    if (mode == kAlways) return "always";
    if (mode == kForever) return "forever";
    return dateman->LongDateStr(year, month, day);
}

// Compares from year down to second, the first difference deciding. Milliseconds and timeZone take
// no part, so records to be compared should share a zone.
int TlongTime::compareFields(const TlongTime& a) const {
    const auto mine = std::tie(year, month, day, hour, minute, second);
    const auto theirs = std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second);
    return mine < theirs ? -1 : (theirs < mine ? 1 : 0);
}

// An undefined record is in the always mode, so it is never greater and every date is
// greater than it.
bool TlongTime::Greater(const TlongTime& a) const {
    if (mode == kAlways) return false;
    if (mode == kForever) return !a.forever();
    if (a.always()) return true;
    if (a.forever()) return false;
    return compareFields(a) > 0;
}

bool TlongTime::GreaterOrEqual(const TlongTime& a) const {
    if (mode == kAlways) return a.always();
    if (mode == kForever) return true;
    // The mode test keeps a forever record whose leftover fields happen to match from counting as
    // equal.
    return Greater(a) || (a.mode == kDate && compareFields(a) == 0);
}

double TlongTime::DaysGreaterThan(const TlongTime& a) const {
    if (mode == kAlways) return a.always() ? 0 : -kUndecided;
    if (mode == kForever) return a.forever() ? 0 : kUndecided;
    if (a.always()) return kUndecided;
    if (a.forever()) return -kUndecided;
    // If either year is before 1900 both sides go through Julian dates, which also cover years BC.
    if (year < 1900 || a.year < 1900) return julian() - a.julian();
    return dateTime() - a.dateTime();
}

void TlongTime::addTime(double days) {
    // Always, forever and records undefined by an empty text have no date to move. Days may be
    // fractional: 0.25 adds six hours.
    if (mode != kDate) return;
    if (year < 1900)
        setJulian(julian() + days);
    else
        setDateTime(dateTime() + days);
}

void TlongTime::addMonth(int months) {
    const long long months0 = static_cast<long long>(month) - 1 + months;  // months since January
    // Division rounded down, so that going back from January borrows a year: month 1 less 1 gives
    // months0 -1, yearsCarried -1 and month 12.
    const long long yearsCarried = months0 >= 0 ? months0 / 12 : -((11 - months0) / 12);
    month = static_cast<int>(months0 - yearsCarried * 12) + 1;
    year = addYears(year, static_cast<int>(yearsCarried));
    // Needs the new year and month: 31 January plus one month ends on the last day of February.
    day = std::min(day, TdateMan::DaysInMonth(year, month));
}

double TlongTime::timeInHours() const { return hour + minute / 60.0 + second / 3600.0; }

void TlongTime::asSysTime(TSystemTime& sys) const {
    int y = year, m = month, d = day, h = hour, mi = minute, s = second;
    // The shift can change the day, month or year, so the whole date is worked out again through
    // the Julian date.
    if (timeZone != 0) dateman->DecodeJulian(julian(), y, m, d, h, mi, s);
    sys.year = static_cast<std::uint16_t>(y);
    sys.month = static_cast<std::uint16_t>(m);
    sys.day = static_cast<std::uint16_t>(d);
    sys.hour = static_cast<std::uint16_t>(h);
    sys.minute = static_cast<std::uint16_t>(mi);
    sys.second = static_cast<std::uint16_t>(s);
    sys.milliseconds = 0;
    if (timeZone != 0) sys.dayOfWeek = static_cast<std::uint16_t>(TdateMan::dayOfWeek(y, m, d));
}

// A null source leaves the record unchanged. The target keeps its own timeZone, so the copied
// clock reading may stand for another universal time.
void TlongTime::assign(const TlongTime* source) {
    if (!source) return;
    year = source->year;
    month = source->month;
    day = source->day;
    hour = source->hour;
    minute = source->minute;
    second = source->second;
    millisecond = source->millisecond;
    mode = source->mode;
    fundefined = source->fundefined;
}
