// Numbers in the point form (files) and the display form (people), and yes/no words.
#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "foundation/i_base_unicode.h"
#include "platform/system.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Parses [blanks][sign]digits[.digits][exponent], or with the digits after the point
// only, to a finite number; the whole text must be used.
bool parseDecimal(const std::string& s, double& d) {
    // Checks the whole syntax by hand first, so that forms the library parsers would take, such as
    // "inf" or "nan", are refused.
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    // Conversion starts here, past the blanks, which from_chars does not skip.
    const std::size_t signAt = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    // Digits on either side of the point will do: "5." and ".5" pass, "." and "-" do not.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < s.size() && isDigit(s[i])) ++i, ++exponentDigits;
        // An exponent mark needs digits after it, so "1e" and "1e+" are refused.
        if (exponentDigits == 0) return false;
    }
    if (i != s.size()) return false;
    // The correctly rounded value, as strtod gives it (from_chars takes no "+"); strtod
    // itself where from_chars finds the number beyond its range.
    const char* first = s.data() + signAt + (s[signAt] == '+' ? 1 : 0);
    const char* last = s.data() + s.size();
    double value = 0;
    if (const auto [end, error] = std::from_chars(first, last, value); error == std::errc() && end == last) {
        d = value;
        return true;
    }
    // Made once and kept, so the point is the decimal sign whatever the process locale. A tiny
    // number such as 1e-400 comes out as zero here and is accepted, while 1e400 turns infinite and
    // is refused.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    // A number beyond the range of a double is not one: it would come out infinite.
    value = strtod_l(s.c_str() + signAt, nullptr, cLocale);
    if (!std::isfinite(value)) return false;
    d = value;
    return true;
}

// A number of units of 10^-places in the fixed form, with at least one digit before the separator.
std::string fixedText(std::uint64_t units, int places, bool negative, char16_t separator) {
    // Digits are collected from the last one, and the loop goes on until there are more than
    // places of them. Units 5 with 2 places collects 5, 0, 0 and is written "0.05". Callers keep
    // places at 19 or less, which the buffer relies on.
    char digits[24];  // from the last, at most 20
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + units % 10);
        units /= 10;
    } while (units != 0 || count <= places);
    std::string text;
    if (negative) text += '-';
    for (int i = count - 1; i >= places; --i) text += digits[i];
    if (places == 0) return text;
    if (separator > 0 && separator < 0x80) text += static_cast<char>(separator);
    else text += utf8OfChar(separator);
    for (int i = places - 1; i >= 0; --i) text += digits[i];
    return text;
}

// Halves go to the even neighbour in the default rounding mode, so 2.5 gives 2. The limits are
// tested before the cast because converting a double outside the range of int is undefined.
int roundToInt(double d) {
    const double r = std::nearbyint(d);
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}

}  // namespace

char16_t Tos::GetLocaleChar(LocaleType type, char16_t Default) const {
    const plat::LocaleItem item = type == LocaleType::DecimalSeparator    ? plat::LocaleItem::DecimalSeparator
                                  : type == LocaleType::ThousandSeparator ? plat::LocaleItem::ThousandSeparator
                                                                          : plat::LocaleItem::ListSeparator;
    const std::u16string value = utf8ToUtf16(plat::localeValue(item));
    // Only a value of exactly one UTF-16 unit is taken; an empty or longer one gives Default.
    return value.size() == 1 ? value[0] : Default;
}

std::string Tos::LocalCommaText(const TStringList& list) const {
    const std::string separator = separatorText(listSeparator);
    std::string text;
    for (int i = 0; i < list.count(); ++i) {
        if (i > 0) text += separator;
        const std::string& item = list[i];
        // With ";" as separator, the items a and b;c become a;"b;c", so the inner separator is not
        // taken for a boundary.
        text += item.find(separator) == std::string::npos ? item : "\"" + item + "\"";
    }
    return text;
}

std::string Tos::separatorText(char16_t c) { return utf8OfChar(c); }

// Computes |d| × 10^places in whole-number arithmetic, rounding exact halves to even. 0.125 with 2
// places is 12.5 units and gives 12; 0.375 is 37.5 and gives 38. False means the value is not
// finite, places is outside 0 to 19 or the result reaches 2^53; units is then left unset and the
// caller must format another way.
bool Tos::fixedUnits(double d, int places, std::uint64_t& units) {
    constexpr std::uint64_t kExact = std::uint64_t(1) << 53;
    constexpr std::uint64_t kFraction = (std::uint64_t(1) << 52) - 1;
    static constexpr std::array<std::uint64_t, 20> kPowers = [] {
        std::array<std::uint64_t, 20> powers{1};
        for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
        return powers;
    }();
    if (!std::isfinite(d) || places < 0 || places > 19) return false;
    // |d| = mantissa × 2^shift exactly, the mantissa a whole number below 2^53.
    const auto bits = std::bit_cast<std::uint64_t>(d);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    // Normal numbers have an implied leading bit, added here; zero and subnormals, with exponent
    // field 0, have none and share the scale of field 1.
    const std::uint64_t mantissa = (bits & kFraction) | (biased ? kFraction + 1 : 0);
    // 1075 is the exponent bias 1023 plus the 52 fraction bits, since the mantissa is taken as a
    // whole number.
    const int shift = (biased ? biased : 1) - 1075;
    const std::uint64_t power = kPowers[static_cast<std::size_t>(places)];
    // mantissa × 10^places stays below 2^117.
    const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * power;
    if (shift >= 0) {  // |d| is 2^52 or more, so is a whole number
        if (shift > 0 || scaled >= kExact) return false;
        units = static_cast<std::uint64_t>(scaled);
        return true;
    }
    // Tested before the shifts below, because shifting a 128-bit value by 128 or more is
    // undefined.
    if (shift <= -128) {  // below half a unit
        units = 0;
        return true;
    }
    const int drop = -shift;
    const unsigned __int128 whole = scaled >> drop;
    const unsigned __int128 rest = scaled - (whole << drop);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (drop - 1);
    // The dropped bits decide: above half goes up, below half goes down, and an exact half goes up
    // only from an odd whole.
    const bool up = rest > half || (rest == half && (whole & 1) != 0);
    if (whole + up >= kExact) return false;
    units = static_cast<std::uint64_t>(whole + up);
    return true;
}

std::string Tos::DoubleToStr(double d, int decplaces, char16_t separator) {
    const int places = std::max(decplaces, 0);
    std::uint64_t units = 0;
    // The usual path. The sign is kept only when some unit remains, so -0.001 with 2 places is
    // "0.00".
    if (fixedUnits(d, places, units)) return fixedText(units, places, std::signbit(d) && units != 0, separator);
    // A double has at most 309 digits before the point, so 330 leaves room for these, the sign and
    // the point beside the decimals.
    std::string text(std::size_t(330 + places), '\0');
    const auto written = std::to_chars(text.data(), text.data() + text.size(), d, std::chars_format::fixed, places);
    text.resize(static_cast<std::size_t>(written.ptr - text.data()));
    // Infinities and NaN have no point to replace, so they must leave before the separator step.
    if (!std::isfinite(d)) return text;
    // A value that rounds to zero is written without a sign.
    if (text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
    // The point stands just before the last places characters: in "12.34" with 2 places it is at
    // index 5 - 2 - 1 = 2.
    if (places > 0) text.replace(text.size() - places - 1, 1, separatorText(separator));
    return text;
}

std::string Tos::DoubleToStr(double d, int decplaces) const {
    return DoubleToStr(d, decplaces, UKformatDecimals ? u'.' : decimalseparator);
}

// Formats with max decimals and takes off the trailing zeros: 0.25 with max 4 is "0.2500", so 2.
// The count stops at max, which keeps it from passing the point into the whole part.
int Tos::getdecplaces(double d, int max) {
    if (max <= 0 || d == std::trunc(d)) return 0;
    const std::string text = DoubleToStrUK(d, max);
    int zeros = 0;
    for (auto c = text.rbegin(); c != text.rend() && *c == '0' && zeros < max; ++c) ++zeros;
    return max - zeros;
}

std::string Tos::DoubleToString(double d, int maxdecplaces, char16_t separator) {
    return DoubleToStr(d, getdecplaces(d, maxdecplaces), separator);
}

std::string Tos::DoubleToString(double d, int maxdecplaces) const {
    return DoubleToStr(d, getdecplaces(d, maxdecplaces));
}

std::string Tos::DoubleToStringUK(double d, int maxdecplaces) {
    return DoubleToStrUK(d, getdecplaces(d, maxdecplaces));
}

bool Tos::StrToDouble(const std::string& s, double& d) const {
    if (UKformatDecimals) return StrToDoubleUK(s, d);
    if (s.empty()) return false;
    // A text without either separator (the point aside) is read as it stands, with no copy.
    const auto absent = [&s](char16_t c) { return c != 0 && c < 0x80 && s.find(static_cast<char>(c)) == std::string::npos; };
    if (absent(thousandseparator) && (decimalseparator == u'.' || absent(decimalseparator))) return parseDecimal(s, d);
    // Thousand separators must go first. With "." for thousands and "," for decimals, "1.234,5"
    // becomes "1234,5" and then "1234.5"; in the other order the new decimal point would be
    // removed as well.
    std::string text = replaceAll(s, separatorText(thousandseparator), "");
    text = replaceAll(text, separatorText(decimalseparator), ".");
    return parseDecimal(text, d);
}

double Tos::StrToDouble(const std::string& s) const {
    double d = 0;
    // An unreadable text gives 0, just like "0"; the form with two arguments tells them apart.
    return StrToDouble(s, d) ? d : 0;
}

bool Tos::StrToDoubleUK(const std::string& s, double& d) {
    if (s.empty()) return false;
    if (s.find(',') == std::string::npos) return parseDecimal(s, d);
    // Commas are dropped wherever they stand: "1,234.5" gives 1234.5, and "1,5" gives 15.
    return parseDecimal(replaceAll(s, ",", ""), d);
}

double Tos::StrToDoubleUK(const std::string& s) {
    double d = 0;
    return StrToDoubleUK(s, d) ? d : 0;
}

bool Tos::IsNumeric(const std::string& s) const {
    double d = 0;
    return StrToDouble(s, d);
}

bool Tos::IsNumericUK(const std::string& s) {
    double d = 0;
    return StrToDoubleUK(s, d);
}

// Rounds and clamps instead of refusing: "2.6" gives 3, "1e10" gives INT_MAX and unreadable text
// gives 0.
int Tos::StrToInt(const std::string& s) const { return roundToInt(StrToDouble(s)); }

bool Tos::StrToInt(const std::string& s, int& i) const {
    double d = 0;
    // Takes only whole values within int, in whatever notation: "1e3" passes, "2.5" does not. On
    // failure i keeps its value.
    if (!StrToDouble(s, d) || d != std::trunc(d) || d > INT_MAX || d < INT_MIN) return false;
    i = static_cast<int>(d);
    return true;
}

// The comparison is strict, so a snap of 0 makes even equal numbers differ.
bool Tos::isEqual(double a, double b, double snap) { return std::fabs(a - b) < snap; }

std::string Tos::BoolAsStr(bool value) { return value ? "yes" : "no"; }

// False covers "no" as well as "maybe" and unrecognised words.
bool Tos::StrAsBool(const std::string& value) { return StrAsFuzzyBool(value) == 1; }

std::string Tos::fuzzyBoolAsStr(std::uint8_t value) {
    switch (value) {
        case 0: return "no";
        case 1: return "yes";
        case 2: return "unknown";
        case 3: return "maybe";
        default: return "";
    }
}

std::uint8_t Tos::StrAsFuzzyBool(const std::string& value) {
    const std::string word = lowerAscii(value);
    for (const char* yes : {"yes", "true", "1", "y", "t"})
        if (word == yes) return 1;
    for (const char* no : {"no", "false", "0", "n", "f"})
        if (word == no) return 0;
    // Any other word, the empty text included, counts as 2, so "unknown" needs no case of its own.
    return word == "maybe" ? 3 : 2;
}
