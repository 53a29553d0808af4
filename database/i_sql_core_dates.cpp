/*
 * Turns day numbers into date and time texts and reads such texts back, both counted from the same
 * day zero. Writing rounds to whole minutes first and takes the day and the clock time from that
 * one integer, so the two cannot disagree. Reading cuts the outer blanks, then runs a scanner over
 * the rest, the date before the time, and accepts the text only when nothing is left over.
 */
#include "database/i_sql_core_dates.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace {

using std::chrono::day;
using std::chrono::days;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

constexpr int kMinutesPerDay = 24 * 60;
const sys_days kDayZero = year{1899} / 12 / 30;

// A cursor over the text; every read takes digits only.
struct Scanner {
    // Only a view, so the string it was made from must outlive the scanner.
    std::string_view text;
    std::size_t at = 0;

    bool done() const { return at == text.size(); }
    bool take(char c) {
        if (done() || text[at] != c) return false;
        ++at;
        return true;
    }
    // Between minDigits and maxDigits decimal digits.
    bool number(int minDigits, int maxDigits, int& value) {
        int count = 0;
        value = 0;
        // Digits beyond maxDigits stay unread for the next step to refuse: "2024-011-05" gives
        // month 01 and then fails, as a "1" stands where the "-" is due.
        while (!done() && count < maxDigits && text[at] >= '0' && text[at] <= '9') {
            value = value * 10 + (text[at++] - '0');
            ++count;
        }
        return count >= minDigits;
    }
};

std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool readDate(Scanner& in, double& result) {
    int y = 0, m = 0, d = 0;
    if (!in.number(1, 4, y) || !in.take('-') || !in.number(1, 2, m) || !in.take('-') || !in.number(1, 2, d)) return false;
    const year_month_day date{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    // The check has to come before the conversion to sys_days, which would quietly turn 2023-02-30
    // into 2 March.
    if (y < 1 || !date.ok()) return false;
    result = static_cast<double>((sys_days{date} - kDayZero).count());
    return true;
}

bool readTime(Scanner& in, double& result) {
    int h = 0, m = 0, s = 0;
    if (!in.number(1, 2, h) || !in.take(':') || !in.number(1, 2, m)) return false;
    // Seconds may be missing, but once the second colon is taken at least one digit must follow.
    if (in.take(':') && !in.number(1, 2, s)) return false;
    if (h > 23 || m > 59 || s > 59) return false;
    result = (h * 3600.0 + m * 60.0 + s) / 86400.0;
    return true;
}

}  // namespace

std::string dayNumberText(double daysSince, int type) {
    if (type < 9 || type > 11 || !std::isfinite(daysSince)) return {};
    // Days 1 January 0001 and 31 December 9999 from day zero.
    if (daysSince < -693593.0 || daysSince >= 2958466.0) return {};
    const long long minutes = std::llround(daysSince * kMinutesPerDay);
    // Rounds down below zero too, which keeps ofDay within 0 to 1439. Day number -0.25 is -360
    // minutes: whole becomes -((360 + 1439) / 1440) = -1 and ofDay -360 + 1440 = 1080, so the text
    // is 1899-12-29 18:00.
    const long long whole = minutes >= 0 ? minutes / kMinutesPerDay : -((-minutes + kMinutesPerDay - 1) / kMinutesPerDay);
    const int ofDay = static_cast<int>(minutes - whole * kMinutesPerDay);
    const year_month_day date{kDayZero + days{whole}};
    char text[32];
    if (type == 10) {
        std::snprintf(text, sizeof text, "%02d:%02d", ofDay / 60, ofDay % 60);
    } else {
        const int n = std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                                    static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
        if (type == 11) std::snprintf(text + n, sizeof text - n, " %02d:%02d", ofDay / 60, ofDay % 60);
    }
    return text;
}

bool readDateText(const std::string& text, double& result) {
    const std::string_view body = trimmed(text);
    // A colon with no dash means a time alone, since a date cannot be read without its dashes.
    if (body.find(':') != std::string_view::npos && body.find('-') == std::string_view::npos) {
        Scanner in{body};
        return readTime(in, result) && in.done();
    }
    Scanner in{body};
    double date = 0, time = 0;
    if (!readDate(in, date)) return false;
    if (!in.done()) {
        if (!in.take(' ')) return false;
        while (in.take(' ')) {
        }
        if (!readTime(in, time) || !in.done()) return false;
    }
    result = date + time;
    return true;
}
