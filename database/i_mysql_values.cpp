// Tmysql: field types and the conversions between cell texts and values.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "database/i_mysql.h"
#include "database/i_sqlite_column.h"
#include "foundation/i_base_os.h"
#include "platform/date_time.h"

namespace {

// Converts cells between the text MySQL sends and typed values, steered by the program's field
// type codes. getFieldType turns the library's column type into such a code; asVar reads a text by
// it and valueText writes a value back. Text handed in for a date field passes through asVar
// first, so both directions share one parser and its fallback to the current local time. Dates are
// day counts whose fraction is the time of day.
TDateTime nowLocal(bool date, bool time) {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    plat::DateTime dt = 0;
    plat::tryEncodeDateTime(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, 0, 0, 0, 0, dt);
    plat::DateTime clock = 0;
    // Encoded on day zero, the clock time is a pure fraction that can be added to the date.
    plat::tryEncodeDateTime(1899, 12, 30, parts.tm_hour, parts.tm_min, parts.tm_sec, 0, clock);
    return (date ? dt : 0) + (time ? clock : 0);
}

// A MySQL date (9), time (10) or date and time (11) in the forms of DateTimeString.
bool parseDateTime(int ftType, const std::string& text, TDateTime& dt) {
    // Parts the pattern does not fill stay at 30 December 1899, day zero, so the time "18:00:00"
    // becomes 0.75.
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0, used = -1;
    const char* s = text.c_str();
    if (ftType == 9) std::sscanf(s, "%4d-%2d-%2d%n", &year, &month, &day, &used);
    if (ftType == 10) std::sscanf(s, "%2d:%2d:%2d%n", &hour, &minute, &second, &used);
    if (ftType == 11) std::sscanf(s, "%4d-%2d-%2d %2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second, &used);
    // The count is stored only once everything before it has matched, so used stays -1 after a
    // partial match. Comparing it with the length also refuses trailing text: "2024-03-05x" uses
    // 10 of 11 characters.
    return used == static_cast<int>(text.size()) && plat::tryEncodeDateTime(year, month, day, hour, minute, second, 0, dt);
}

}  // namespace

// from_chars ignores the locale and takes neither leading blanks nor a plus sign, so "1,5" and
// "+1" fail. A false result can still have changed value: "12abc" leaves 12 in it.
bool Tmysql::readNumber(const std::string& text, double& value) {
    const char* end = text.data() + text.size();
    const auto [stop, fault] = std::from_chars(text.data(), end, value);
    return fault == std::errc() && stop == end && !text.empty() && std::isfinite(value);
}

bool Tmysql::isDateType(int ftType) { return ftType == 9 || ftType == 10 || ftType == 11; }

// Several library types share one code, so the way back is not unique. Types without a code give
// 0, which asVar reads as Null.
std::uint8_t Tmysql::getFieldType(int type, unsigned long length) {
    switch (type) {
        case 0: return 8;
        case 1: return 4;
        case 2: return 2;
        case 3:
        case 13: return 3;
        case 4:
        case 5: return 6;
        case 7: return 36;
        case 8:
        case 9: return 25;
        case 10: return 9;
        case 11: return 10;
        case 12:
        case 14: return 11;
        case 249:
        case 250:
        case 251:
        case 252: return 15;
        case 254: return length == 1 ? 5 : 1;
        case 253: return 1;
        default: return 0;
    }
}

std::string TmysqlMan::DateTimeString(int ftType, TDateTime dt) {
    plat::SystemTime t;
    if (!plat::tryDecodeDateTime(dt, t)) return {};
    // Rounds to the nearest second, with the carry running through to the date: 23:59:59.700 gets
    // 300 ms added and becomes 00:00:00 of the next day.
    if (t.milliseconds >= 500) plat::tryDecodeDateTime(dt + (1000 - t.milliseconds) / 86400000.0, t);
    char text[64];
    switch (ftType) {
        case 9: std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day); break;
        case 10: std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second); break;
        case 11:
            std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                          t.second);
            break;
        // Seconds since 1 January 1970, which is day 25569: 25570.5 gives 1.5 * 86400 = 129600. No
        // time zone is applied.
        case 36: return std::to_string(std::llround((dt - 25569.0) * 86400.0));
        default: return {};
    }
    return text;
}

TmysqlValue Tmysql::asVar(const std::string& text, int col) const {
    const int type = datatypeOf(col);
    // Holds for text fields as well: an empty cell is read as Null, not as an empty string.
    if (text.empty()) return {};
    double number = 0;
    switch (type) {
        case 1:
        case 24: return text;
        case 2:
        case 3:
        case 4:
            if (!readNumber(text, number)) return {};
            // Type 4 is unsigned, so the sign is dropped: "-7" gives 7. Halves round away from
            // zero, "2.5" to 3.
            return static_cast<std::int64_t>(std::llround(type == 4 ? std::fabs(number) : number));
        case 5: return Tos::StrAsBool(text);
        case 6:
        case 8:
            if (!readNumber(text, number)) return {};
            return number;
        case 25: {
            // Read as a whole number first, because a double is exact only up to 2^53:
            // 9007199254740993 would come out as 9007199254740992. Texts such as "1.5e3" take the
            // way through the double and give 1500.
            std::int64_t whole = 0;
            const auto [stop, fault] = std::from_chars(text.data(), text.data() + text.size(), whole);
            if (fault == std::errc() && stop == text.data() + text.size()) return whole;
            if (!readNumber(text, number)) return {};
            return static_cast<std::int64_t>(std::llround(number));
        }
        case 9:
        case 10:
        case 11: {
            TDateTime dt = 0;
            // A plain number is taken as a day count. "2024-03-05" is not caught here, since
            // reading stops at the first hyphen.
            if (readNumber(text, number)) return TmysqlDate{number};
            if (parseDateTime(type, text, dt)) return TmysqlDate{dt};
            return TmysqlDate{nowLocal(type != 10, type != 9)};
        }
        default: return {};
    }
}

std::string Tmysql::valueText(const TmysqlValue& value, int col) const {
    const int type = datatypeOf(col);
    const bool null = std::holds_alternative<std::monostate>(value);
    // Stays 0 for Null, so the number types write a Null as zero.
    double number = 0;
    if (const auto* i = std::get_if<std::int64_t>(&value)) number = static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&value)) number = *d;
    if (const auto* b = std::get_if<bool>(&value)) number = *b;
    TDateTime dt = number;
    if (const auto* date = std::get_if<TmysqlDate>(&value)) dt = date->value;
    if (const auto* s = std::get_if<std::string>(&value)) {
        if (type == 1 || type == 24) return *s;
        // For date types asVar returns a date or Null, not a string, so this calls itself just
        // once.
        if (isDateType(type)) return valueText(asVar(*s, col), col);
        readNumber(*s, number);
    }
    switch (type) {
        case 1:
        case 24: return null ? std::string() : exactDoubleText(number);
        case 2:
        case 3:
        case 4: return std::to_string(std::llround(number));
        case 5:
            if (null) return {};
            return number != 0 ? "yes" : "no";
        case 6: {
            char text[64];
            // A negative precision would make snprintf fall back to six decimals, hence the lower
            // bound of 0.
            std::snprintf(text, sizeof text, "%.*f", std::max(ffields[col]->decplaces, 0), number);
            return text;
        }
        case 8: return exactDoubleText(number);
        case 25: {
            const auto* whole = std::get_if<std::int64_t>(&value);
            return std::to_string(whole ? *whole : std::llround(number));
        }
        case 9:
        case 10:
        // A Null date or date-time becomes today, the latter at 00:00:00; a Null time becomes the
        // current time.
        case 11: return TmysqlMan::DateTimeString(type, null ? nowLocal(type != 10, type == 10) : dt);
        case 36: return null ? "0" : std::string();
        default: return {};
    }
}

std::string Tmysql::asStr(const TmysqlValue& value, int col) const {
    const std::string text = valueText(value, col);
    return datatypeOf(col) == 11 ? "\"" + text + "\"" : text;
}
