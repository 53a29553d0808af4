/*
 * Converts between calendar fields, Julian dates (days counted from noon, as a double) and the
 * platform's date-times (days from 30 December 1899), and writes them as texts for people and for
 * SQL. Julian dates are taken apart by calendarOfJulian, date-times by DateTimeToSysTime; both
 * fall back to 1 December 2010 for values they cannot decode. The current fields, fyear to fmilli,
 * are shared state: the DecodeJulian forms that give clock fields, SQLtime and DateTimeToJulian
 * overwrite them, so even formatting a Julian date changes what EncodeJulian and EncodeDateTime
 * without arguments return next.
 */
#include "foundation/i_date.h"

#include <cmath>

#include "foundation/i_base_round.h"
#include "foundation/i_base_unicode.h"
#include "platform/text.h"
#include "platform/time_zone.h"

TdateMan* dateman = nullptr;

namespace {

// The date manager outlives os; it is freed when the program ends.
struct DateUnitEnd {
    ~DateUnitEnd() {
        delete dateman;
        dateman = nullptr;
    }
} dateUnitEnd;

constexpr double kJulianOfDateTimeZero = 2415018.5;  // 30 December 1899 00:00
// The same moment as Julian date 2455531.5 in calendarOfJulian (2415018.5 + 40513) and as
// fallbackMoment; the three belong together.
constexpr TDateTime kDefaultDate = 40513;              // 1 December 2010 00:00

// Monday is 0 here, while dayOfWeek answers 0 for Sunday. DayName(dayOfWeek(...) - 1) bridges the
// two, since DayName wraps -1 round to Sunday.
const char* const kEnglishDays[7] = {"Monday", "Tuesday", "Wednesday", "Thursday",
                                     "Friday", "Saturday", "Sunday"};
const char* const kEnglishMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};

// A one-digit number with a leading "0".
std::string str2(int n) {
    std::string text = std::to_string(n);
    if (n >= 0 && n < 10) text.insert(0, 1, '0');
    return text;
}

// 1 December 2010 00:00:00, a Wednesday: what a failed decoding gives.
TSystemTime fallbackMoment() {
    TSystemTime t;
    t.year = 2010;
    t.month = 12;
    t.day = 1;
    t.dayOfWeek = 3;
    return t;
}

// Whole date plus or minus a time of day, by the sign convention of date-times.
TDateTime withTimeOfDay(TDateTime date, double days) { return date >= 0 ? date + days : date - days; }

struct CalendarDay {
    // There is no year 0: 1 BC is -1.
    int year = 0, month = 0, day = 0;
    double hours = 0;  // time of day
};

// Julian dates decoded: some 2.7 million years either side of 4713 BC.
constexpr double kJulianLimit = 1e9;

// The calendar day of a Julian date (Julian calendar up to 4 October 1582, Gregorian from
// 15 October). Floors rather than truncates, so that dates before 4713 BC decode too.
// A date out of the limits decodes as 1 December 2010.
CalendarDay calendarOfJulian(double jd) {
    // Written as a negated "less than" so that NaN, which fails every such comparison, is caught
    // too. The limit also keeps the later casts to int in range.
    if (!(std::fabs(jd) < kJulianLimit)) jd = 2455531.5;
    const double z = std::floor(jd + 0.5);
    const double f = jd + 0.5 - z;
    double a = z;
    // 2299160 is 4 October 1582, the last day of the Julian calendar. Later days get back the
    // century leap days that the Gregorian calendar leaves out, so that the 365.25-day years below
    // fit both.
    if (z > 2299160) {
        const double alpha = std::floor((z - 1867216.25) / 36524.25);
        a = z + 1 + alpha - std::floor(alpha / 4);
    }
    // Counts in years that start in March, with the leap day last. For 2455531.5: z = 2455532,
    // alpha = 16, a = 2455545, b = 2457069, c = 6726, d = 2456671, e = 13; the day is 398 - 397 =
    // 1, the month 12 and the year 2010.
    const double b = a + 1524;
    const double c = std::floor((b - 122.1) / 365.25);
    const double d = std::floor(365.25 * c);
    const double e = std::floor((b - d) / 30.6001);
    CalendarDay r;
    r.day = static_cast<int>(b - d - std::floor(30.6001 * e));
    r.hours = f * 24;
    // e runs from 4 for March to 15 for February; 14 and 15 are January and February, which belong
    // to the following calendar year, hence the smaller subtraction below.
    r.month = static_cast<int>(e >= 13.5 ? e - 13 : e - 1);
    r.year = static_cast<int>(r.month > 2.5 ? c - 4716 : c - 4715);
    if (r.year <= 0) r.year -= 1;
    return r;
}

struct SqlParts {
    int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// The text before the first sep, cut off with the sep; all of it when there is none.
std::string cutTo(std::string& rest, char sep) {
    const std::size_t at = rest.find(sep);
    std::string piece = rest.substr(0, at);
    rest = at == std::string::npos ? std::string() : rest.substr(at + 1);
    return piece;
}

// A whole number of ASCII digits, blanks around it allowed.
bool wholeNumber(const std::string& text, int& n) {
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    // At most nine characters between the blanks, so the value stays below 1000000000 and cannot
    // overflow an int. n is untouched on failure, which is how readSqlParts keeps its defaults.
    if (first == std::string::npos || last - first >= 9) return false;
    int value = 0;
    for (std::size_t i = first; i <= last; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    n = value;
    return true;
}

// Year-month-day, then hour:minute:second when text follows the day; reading stops at
// the first part that is no whole number, which keeps its default like those after it.
SqlParts readSqlParts(std::string rest) {
    SqlParts parts;
    // A leading minus is the year's sign and has to go first, since "-" also separates the parts:
    // "-4713-01-01" would otherwise yield an empty year.
    const bool negative = !rest.empty() && rest.front() == '-';
    if (negative) rest.erase(0, 1);
    struct Step {
        int SqlParts::*field;
        char sep;
    } const steps[] = {{&SqlParts::year, '-'}, {&SqlParts::month, '-'}, {&SqlParts::day, ' '},
                       {&SqlParts::hour, ':'}, {&SqlParts::minute, ':'}, {&SqlParts::second, '\0'}};
    for (const Step& step : steps) {
        if (step.field == &SqlParts::hour && rest.empty()) break;
        // The seconds have no separator and take all that is left. "2010-12" stops at the day and
        // gives 1 December 2010, midnight.
        const std::string piece = step.sep ? cutTo(rest, step.sep) : rest;
        if (!wholeNumber(piece, parts.*step.field)) break;
    }
    if (negative) parts.year = -parts.year;
    return parts;
}

}  // namespace

// ---------------------------------------------------------------- life

TdateMan::TdateMan()
    : defaultdate(kDefaultDate), fTZname(plat::systemTimeZoneId()), flocal(std::make_unique<TlongTime>()) {
    buildZodiac();
}

TdateMan::~TdateMan() {
    for (int i = 0; i < ftimezones.count(); ++i) delete reinterpret_cast<Ttz*>(ftimezones.object(i));
    for (int i = 0; i < fzodiac.count(); ++i) delete reinterpret_cast<Tzodiac*>(fzodiac.object(i));
}

void TdateMan::setCurrentFields(const TSystemTime& t) {
    fyear = t.year;
    fmonth = t.month;
    fday = t.day;
    fhour = t.hour;
    fmin = t.minute;
    fsec = t.second;
    fmilli = t.milliseconds;
}

// ---------------------------------------------------------------- names and arithmetic

std::string TdateMan::DayName(int index) const {
    index = ((index % 7) + 7) % 7;
    return inEnglish ? kEnglishDays[index] : plat::localeDayName(index);
}

std::string TdateMan::MonthName(int index) const {
    if (index < 0 || index > 11) return {};
    return inEnglish ? kEnglishMonths[index] : plat::localeMonthName(index);
}

int TdateMan::StrToMonthNumber(const std::string& s) const {
    // Only the first three code points count, in the language that MonthName currently gives, so
    // "Dec", "december" and "December" all yield 12 in English. The first match in calendar order
    // is taken.
    const std::string start = firstCodePoints(s, 3);
    for (int i = 0; i < 12; ++i)
        if (plat::sameTextNoCase(start, firstCodePoints(MonthName(i), 3))) return i + 1;
    return -1;
}

int TdateMan::DaysInMonth(int year, int month) {
    if (month == 2) return year >= 0 && plat::isLeapYear(year) ? 29 : 28;
    return plat::daysInMonth(year, month);
}

int TdateMan::dayOfyear(int year, int month, int day) {
    for (int m = 1; m < month; ++m) day += DaysInMonth(year, m);
    return day;
}

int TdateMan::dayOfWeek(int year, int month, int day) {
    // 11 o'clock puts the fraction near 0.46, away from the points where rounding would tip to a
    // neighbouring day. 1 December 2010 leaves a remainder of 3.46, which gives 3, Wednesday, with
    // Sunday as 0.
    const double j = EncodeJulian(year, month, day, 11.0);
    const double weeks = (j + 1.5) / 7;
    return roundEven((weeks - std::floor(weeks)) * 7) % 7;
}

int TdateMan::dayOfWeekDt(TDateTime dt) {
    const TSystemTime t = DateTimeToSysTime(dt);
    return dayOfWeek(t.year, t.month, t.day);
}

// ---------------------------------------------------------------- Julian dates

double TdateMan::EncodeJulian(int year, int month, int day, double gmt) {
    double y = year < 0 ? year + 1 : year;  // astronomical year: 1 BC is 0
    double m = month;
    if (month == 0 && day == 0) day = 31;  // day 0 of month 0: 31 December of the year before
    // January and February count as months 13 and 14 of the year before, so the leap day closes
    // the year. 1 December 2010 gives c = 734152, d = 397, b = -13 and, with the day and the
    // constant, 2455531.5.
    if (m < 3) {
        m += 12;
        y -= 1;
    }
    // trunc cuts towards zero; taking off 0.75 makes it round down for negative years: -365.25
    // becomes -366.
    const double c = y < 0 ? std::trunc(365.25 * y - 0.75) : std::trunc(365.25 * y);
    const double d = std::trunc(30.6001 * (m + 1));
    // Tested after the shift above: January 1583 is month 13 of 1582 here and still counts as
    // Gregorian. 5 to 14 October 1582, which the calendar reform skipped, are counted as Julian.
    const bool gregorian = y > 1582 || (y == 1582 && (m > 10 || (m == 10 && day >= 15)));
    double b = 0;
    if (gregorian) {
        const double a = std::trunc(y / 100);
        b = 2 - a + std::trunc(a / 4);
    }
    return b + c + d + day + 1720994.5 + gmt / 24;
}

double TdateMan::EncodeJulian(int year, int month, int day, int hour, int minute, int second) {
    return EncodeJulian(year, month, day, hour + minute / 60.0 + second / 3600.0);
}

double TdateMan::EncodeJulian() const { return EncodeJulian(fyear, fmonth, fday, fhour, fmin, fsec); }

void TdateMan::DecodeJulian(double jd, int& year, int& month, int& day, int& hour, int& minute, int& second) {
    CalendarDay date = calendarOfJulian(jd);
    hour = static_cast<int>(date.hours);
    const double minutes = (date.hours - hour) * 60;
    minute = static_cast<int>(minutes);
    // A double holds a present-day Julian date to some 0.04 ms, so a whole second may come back as
    // 59.99997; rounding repairs that but can reach 60, which is carried upwards. 13:59:59.7
    // becomes 14:00:00.
    second = roundEven((minutes - minute) * 60);
    if (second == 60) {
        second = 0;
        ++minute;
    }
    if (minute == 60) {
        minute = 0;
        ++hour;
    }
    if (hour == 24) {
        hour = 0;
        date = calendarOfJulian(std::floor(jd + 0.5) + 0.5);  // midnight starting the next day
    }
    year = date.year;
    month = date.month;
    day = date.day;
    fyear = year;
    fmonth = month;
    fday = day;
    fhour = hour;
    fmin = minute;
    fsec = second;
    fmilli = 0;
}

// Unlike the form above, this keeps fractions of a second and leaves the current fields alone. A
// year that the platform cannot encode gives defaultdate.
void TdateMan::DecodeJulian(double jd, TDateTime& dt) {
    const CalendarDay date = calendarOfJulian(jd);
    TDateTime day = 0;
    dt = plat::tryEncodeDateTime(date.year, date.month, date.day, 0, 0, 0, 0, day)
             ? withTimeOfDay(day, date.hours / 24)
             : defaultdate;
}

void TdateMan::DecodeJulian(double jd) {
    int year, month, day, hour, minute, second;
    DecodeJulian(jd, year, month, day, hour, minute, second);
}

double TdateMan::DateTimeToJulian(TDateTime dt) {
    const TSystemTime t = DateTimeToSysTime(dt);
    setCurrentFields(t);
    // Only the field loses its milliseconds; the result is computed from t and keeps them.
    fmilli = 0;
    return julianOf(t);
}

TDateTime TdateMan::DateTimeFromJulian(double jd) {
    const double dt = jd - kJulianOfDateTimeZero;
    // Moments before 30 December 1899 all become 0. 2455531.5 gives 40513.
    return dt < 0 ? 0 : dt;
}

double TdateMan::NowJD() { return julianOf(gmtSystemTime()); }

double TdateMan::julianOf(const TSystemTime& sys) {
    return EncodeJulian(sys.year, sys.month, sys.day,
                        sys.hour + sys.minute / 60.0 + sys.second / 3600.0 + sys.milliseconds / 3600000.0);
}

bool TdateMan::WholeDay(double jd) {
    // Julian days begin at noon, so adding 0.5 makes the fraction count from midnight. Half a
    // second on either side passes, because encoding leaves small rounding errors.
    const double fromMidnight = jd + 0.5 - std::floor(jd + 0.5);  // 0..1 day
    const double seconds = fromMidnight * 86400;
    return seconds < 0.5 || seconds >= 86400 - 0.5;
}

bool TdateMan::wholeday(const TlongTime& longtime) {
    return longtime.hour == 0 && longtime.minute == 0 && longtime.second == 0 && longtime.millisecond == 0;
}

// ---------------------------------------------------------------- platform date-times

TDateTime TdateMan::EncodeDateTime(int year, int month, int day, int hour, int minute, int second) const {
    TDateTime dt = 0;
    // Fields the platform refuses give defaultdate instead of an error, so the caller cannot tell
    // them from that date.
    return plat::tryEncodeDateTime(year, month, day, hour, minute, second, 0, dt) ? dt : defaultdate;
}

TDateTime TdateMan::EncodeDateTime() const { return EncodeDateTime(fyear, fmonth, fday, fhour, fmin, fsec); }

TSystemTime TdateMan::DateTimeToSysTime(TDateTime dt) {
    TSystemTime t;
    return plat::tryDecodeDateTime(dt, t) ? t : fallbackMoment();
}

void TdateMan::DecodeDateTime(TDateTime dt, int& year, int& month, int& day, int& hour, int& minute,
                              int& second) {
    const TSystemTime t = DateTimeToSysTime(dt);
    year = t.year;
    month = t.month;
    day = t.day;
    hour = t.hour;
    minute = t.minute;
    second = t.second;
}

void TdateMan::DecodeDateTime(TDateTime dt) { DecodeDateTime(dt, fyear, fmonth, fday, fhour, fmin, fsec); }

// ---------------------------------------------------------------- texts for people

std::string TdateMan::LongDateStr(int year, int month, int day) const {
    return std::to_string(day) + " " + MonthName(month - 1) + " " + std::to_string(year);
}

std::string TdateMan::shortDateStr(int year, int month, int day) const {
    std::string name = MonthName(month - 1);
    // Four code points stay whole, so June and July are not cut while September becomes Sep.
    // Counting bytes would cut a name such as "März", which has five.
    if (utf8ToCodePoints(name).size() > 4) name = firstCodePoints(name, 3);
    return std::to_string(day) + " " + name + " " + std::to_string(year);
}

std::string TdateMan::TimeStr(int hour, int min, int sec) const {
    if (useAmPm) return TimeStrAMPM(hour, min, sec);
    return str2(hour) + ":" + str2(min) + ":" + str2(sec);
}

std::string TdateMan::TimeStr(int hour, int min) const {
    if (useAmPm) return TimeStrAMPM(hour, min);
    return str2(hour) + ":" + str2(min);
}

namespace {

// The 12-hour clock's hour and its " a.m." or " p.m.".
std::pair<int, const char*> twelveHour(int hour) {
    if (hour < 12) return {hour == 0 ? 12 : hour, " a.m."};
    return {hour == 12 ? 12 : hour - 12, " p.m."};
}

}  // namespace

std::string TdateMan::TimeStrAMPM(int hour, int min, int sec) {
    const auto [h, suffix] = twelveHour(hour);
    return std::to_string(h) + ":" + str2(min) + ":" + str2(sec) + suffix;
}

std::string TdateMan::TimeStrAMPM(int hour, int min) {
    const auto [h, suffix] = twelveHour(hour);
    return std::to_string(h) + ":" + str2(min) + suffix;
}

std::string TdateMan::LongDateTimestr(int year, int month, int day, int hour, int minute) const {
    return LongDateStr(year, month, day) + " " + TimeStr(hour, minute);
}

std::string TdateMan::LongDateTimestr(int year, int month, int day, int hour, int minute, int second) const {
    return LongDateStr(year, month, day) + " " + TimeStr(hour, minute, second);
}

std::string TdateMan::LongDateStr(double jd) {
    // Compared exactly: only the constants themselves count as markers, not a date computed to lie
    // near them.
    if (jd == kJulianAlways) return "Always";
    if (jd == kJulianForever) return "Forever";
    int year, month, day, hour, minute, second;
    DecodeJulian(jd, year, month, day, hour, minute, second);
    return LongDateStr(year, month, day);
}

std::string TdateMan::LongDateTimestr(double jd) {
    if (jd == kJulianAlways || jd == kJulianForever) return LongDateStr(jd);
    int year, month, day, hour, minute, second;
    DecodeJulian(jd, year, month, day, hour, minute, second);
    return LongDateTimestr(year, month, day, hour, minute, second);
}

std::string TdateMan::TimeStr(double jd) {
    int year, month, day, hour, minute, second;
    DecodeJulian(jd, year, month, day, hour, minute, second);
    return TimeStr(hour, minute, second);
}

std::string TdateMan::LongDateTimestrDT(TDateTime dt, bool withseconds) const {
    const TSystemTime t = DateTimeToSysTime(dt);
    return withseconds ? LongDateTimestr(t.year, t.month, t.day, t.hour, t.minute, t.second)
                       : LongDateTimestr(t.year, t.month, t.day, t.hour, t.minute);
}

std::string TdateMan::LongDateTimestrDT(TDateTime dt) const { return LongDateTimestrDT(dt, true); }

std::string TdateMan::LongDateStrDT(TDateTime dt) const {
    const TSystemTime t = DateTimeToSysTime(dt);
    return LongDateStr(t.year, t.month, t.day);
}

std::string TdateMan::shortDateStrDT(TDateTime dt) const {
    const TSystemTime t = DateTimeToSysTime(dt);
    return shortDateStr(t.year, t.month, t.day);
}

namespace {

struct ClockTime {
    int hour = 0, minute = 0, second = 0;
};

// The time of day of dt (midnight when it has none), rounded to the nearest second or
// with the seconds as decoded.
ClockTime clockTimeOf(TDateTime dt, bool rounded) {
    TSystemTime t;
    if (!plat::tryDecodeDateTime(dt, t)) return {};
    // Works in seconds of the day so that rounding carries by itself. 23:59:59.600 reaches 86400,
    // which the modulo turns into 00:00:00; the date is not moved on.
    int seconds = t.hour * 3600 + t.minute * 60 + t.second;
    if (rounded) seconds = (seconds + roundEven(t.milliseconds / 1000.0)) % 86400;
    return {seconds / 3600, seconds / 60 % 60, seconds % 60};
}

}  // namespace

std::string TdateMan::TimeStrDT(TDateTime dt, bool withseconds) const {
    // Rounds only when seconds are shown: 13:59:59.700 reads 14:00:00 with them and 13:59 without,
    // so a minute is not announced before it begins.
    const ClockTime c = clockTimeOf(dt, withseconds);
    return withseconds ? TimeStr(c.hour, c.minute, c.second) : TimeStr(c.hour, c.minute);
}

std::string TdateMan::TimeStrDT(TDateTime dt) const {
    // Shows seconds yet does not round them: 13:59:59.700 stays 13:59:59 here.
    const ClockTime c = clockTimeOf(dt, false);
    return TimeStr(c.hour, c.minute, c.second);
}

std::string TdateMan::TimeStrDTampm(TDateTime dt, bool withseconds) const {
    const ClockTime c = clockTimeOf(dt, withseconds);
    return withseconds ? TimeStrAMPM(c.hour, c.minute, c.second) : TimeStrAMPM(c.hour, c.minute);
}

std::string TdateMan::TimeStrDTampm(TDateTime dt) const {
    const ClockTime c = clockTimeOf(dt, false);
    return TimeStrAMPM(c.hour, c.minute, c.second);
}

// ---------------------------------------------------------------- SQL texts

std::string TdateMan::SQLtimestamp(int year, int month, int day, int hour, int minute, int second) {
    return std::to_string(year) + "-" + str2(month) + "-" + str2(day) + " " + str2(hour) + ":" + str2(minute) +
           ":" + str2(second);
}

std::string TdateMan::SQLtimestamp(double julianDate) {
    int year, month, day, hour, minute, second;
    DecodeJulian(julianDate, year, month, day, hour, minute, second);
    return SQLtimestamp(year, month, day, hour, minute, second);
}

std::string TdateMan::SQLtimestamp2(double julianDate) {
    if (julianDate == kJulianAlways) return "Always";
    if (julianDate == kJulianForever) return "Forever";
    return SQLtimestamp(julianDate);
}

std::string TdateMan::SQLtimestamp() { return SQLtimestampDT(LocalTime()); }

std::string TdateMan::SQLtimestampDT(TDateTime dt) {
    const TSystemTime t = DateTimeToSysTime(dt);
    return SQLtimestamp(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

std::string TdateMan::SQLdatestamp() { return SQLdatestampDT(LocalTime()); }

std::string TdateMan::SQLdatestamp(double jd) {
    // Goes through SQLtimestamp, so a moment less than half a second before midnight already gives
    // the next day's date.
    const std::string stamp = SQLtimestamp(jd);
    return stamp.substr(0, stamp.find(' '));
}

std::string TdateMan::SQLdatestamp2(double jd) {
    if (jd == kJulianAlways) return "Always";
    if (jd == kJulianForever) return "Forever";
    return SQLdatestamp(jd);
}

std::string TdateMan::SQLdatestampDT(TDateTime dt) {
    const TSystemTime t = DateTimeToSysTime(dt);
    return std::to_string(t.year) + "-" + str2(t.month) + "-" + str2(t.day);
}

double TdateMan::SQLtime(const std::string& value) {
    // Both give the fields of 1 January of year 0 at midnight, while the returned value is the
    // marker that LongDateStr and SQLtimestamp2 turn back into "Always".
    const bool always = value.empty() || value == "always";
    const SqlParts p = always ? SqlParts() : readSqlParts(value);
    fyear = p.year;
    fmonth = p.month;
    fday = p.day;
    fhour = p.hour;
    fmin = p.minute;
    fsec = p.second;
    fmilli = 0;
    return always ? kJulianAlways : EncodeJulian();
}

TDateTime TdateMan::SQLtimeDT(const std::string& value) { return DateTimeFromJulian(SQLtime(value)); }

void TdateMan::SQLdate(const std::string& value, int& year, int& month, int& day, int& hour, int& minute,
                       int& second) {
    // Works without the current fields. The two markers come out as 1 January of -9999 and of
    // 9999, at midnight, since the other parts keep their defaults.
    SqlParts p;
    if (value.empty() || value == "always")
        p.year = -9999;
    else if (value == "forever")
        p.year = 9999;
    else
        p = readSqlParts(value);
    year = p.year;
    month = p.month;
    day = p.day;
    hour = p.hour;
    minute = p.minute;
    second = p.second;
}

std::string TdateMan::SQLfriendly(const std::string& SQLstamp) {
    if (SQLstamp == "-4713-01-01 12:00:00") return "Always";
    std::string stamp = SQLstamp;
    // Midnight is left out: "2010-12-01 00:00:00" becomes "2010-12-01". The test for 9999-01-01
    // comes after the cut, so it matches that stamp with or without a midnight time.
    if (stamp.find("00:00:00") != std::string::npos) stamp = stamp.substr(0, stamp.find(' '));
    return stamp == "9999-01-01" ? "Forever" : stamp;
}
