// Display texts of measures: numbers with thousands separators, scales, lengths, areas,
// angles, longitudes and latitudes.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/i_base_os.h"
#include "foundation/i_base_unicode.h"
#include "foundation/i_base_units.h"

namespace {

// The display form's decimal and thousands characters; the point and comma in UK format.
std::string decimalChar() { return os->UKformatDecimals ? "." : utf8OfChar(os->decimalseparator); }
std::string thousandsChar() { return os->UKformatDecimals ? "," : utf8OfChar(os->thousandseparator); }

// Cuts by code point, not by byte, since a translated word may begin with a character of several
// bytes.
std::string firstCharacter(const std::string& word) { return codePointsToUtf8(utf8ToCodePoints(word).substr(0, 1)); }

void removeEnding(std::string& text, const std::string& ending) {
    if (!ending.empty() && text.ends_with(ending)) text.erase(text.size() - ending.size());
}

// Trailing zeros of a number with decimals, then a bare decimal character.
void trimDecimals(std::string& number) {
    // Without a decimal character the number is left alone, or 100 would shrink to 1. With one,
    // 2.50 becomes 2.5, and 2.00 becomes 2 once the bare decimal character goes too.
    const std::string dec = decimalChar();
    if (number.find(dec) == std::string::npos) return;
    while (number.ends_with('0')) number.pop_back();
    removeEnding(number, dec);
}

// A negative count stands for no fixed number of decimals, so the carry test in takeParts then
// compares at 10.
int shownPlaces(int decplaces) { return decplaces < 0 ? 10 : decplaces; }

// Takes the whole parts of size part out of count and returns them; a rest that would show
// as a whole part at decplaces decimals is carried into the parts.
double takeParts(double& count, double part, int decplaces) {
    double whole = std::floor(count / part);
    // The floor at zero removes a tiny negative rest left by floating-point division.
    count = std::max(count - whole * part, 0.0);
    // The rest is compared as it will be displayed. With 23.996 inches, parts of 12 and 2
    // decimals, the rest 11.996 would show as 12.00, so the result is 2 parts and a rest of 0
    // instead of 1 part and 12.00.
    if (Tos::StrToDoubleUK(Tos::DoubleToStrUK(count, shownPlaces(decplaces))) >= part) {
        whole += 1;
        count = std::max(count - part, 0.0);
    }
    return whole;
}

// Codes that convert by one constant factor from ToMetric. LengthStrEx and lengthSuffix both rely
// on this list, so a new fixed unit must be added here to get its conversion and its name.
bool isFixedLength(int code) {
    return (code >= 1 && code <= 7) || (code >= 51 && code <= 55) || code == 62 || code == 63;
}

// Degrees, minutes and seconds of a non-negative angle, seconds with decplaces decimals.
std::string degreesMinutesSeconds(double a, int decplaces, bool withUnits) {
    double degrees = std::trunc(a);
    const double minutesExact = (a - degrees) * 60;
    int minutes = static_cast<int>(minutesExact);
    std::string seconds = os->DoubleToStr((minutesExact - minutes) * 60, decplaces);
    // The seconds are below 60 before rounding, so a text starting with 60 means they were rounded
    // up, and the carry may run on through the minutes. With 0 decimals, 9.99999 degrees has 59
    // minutes and 59.964 seconds, which becomes 10 degrees, 00 minutes and 0 seconds.
    if (seconds.starts_with("60")) {
        seconds = os->DoubleToStr(0, decplaces);
        if (++minutes == 60) {
            minutes = 0;
            degrees += 1;
        }
    }
    const std::string d = Tos::DoubleToStrUK(degrees, 0);
    const std::string m = (minutes < 10 ? "0" : "") + std::to_string(minutes);
    return withUnits ? d + "° " + m + "' " + seconds + "\"" : d + ":" + m + ":" + seconds;
}

// Degrees and minutes of a non-negative angle, minutes with decplaces decimals.
std::string degreesMinutes(double a, int decplaces, bool withUnits) {
    double degrees = std::trunc(a);
    std::string minutes = os->DoubleToStr((a - degrees) * 60, decplaces);
    // The same carry for minutes: 12.9999 degrees at 1 decimal has 59.994 minutes, which would
    // show as 60.0, so the text becomes 13 degrees and 0.0 minutes.
    if (minutes.starts_with("60")) {
        minutes = os->DoubleToStr(0, decplaces);
        degrees += 1;
    }
    const std::string d = Tos::DoubleToStrUK(degrees, 0);
    return withUnits ? d + "°" + minutes + "'" : d + ":" + minutes;
}

}  // namespace

std::string Tunits::unitText(bool withUnits, const std::string& term) { return withUnits ? " " + unitsWord(term) : ""; }

// --- numbers ---

std::string Tunits::commaize(const std::string& s) const {
    if (utf8ToCodePoints(s).size() <= 2) return s;
    const bool negative = s.front() == '-';
    // The sign is set aside so that it does not count as a digit; otherwise -123 would get a
    // separator right after the minus.
    const std::string digits = negative ? s.substr(1) : s;
    // When there is no decimal character, find returns npos and the minimum makes the whole text
    // the integer part.
    const std::size_t decimalAt = std::min(digits.find(decimalChar()), digits.size());
    const std::string separator = thousandsChar();
    std::string text = negative ? "-" : "";
    for (std::size_t i = 0; i < decimalAt; ++i) {
        // A separator goes in wherever a multiple of three digits remains before the decimals, so
        // 1234567.5 becomes 1,234,567.5 in UK format. The decimals are appended ungrouped.
        if (i > 0 && (decimalAt - i) % 3 == 0) text += separator;
        text += digits[i];
    }
    return text + digits.substr(decimalAt);
}

std::string Tunits::scalestr(double scale) const {
    // The smaller the scale number, the more decimals it gets, so that scales below 1 still show
    // useful figures: 250 gets none, 2.5 gets up to 4.
    const int places = scale >= 100   ? 0
                       : scale >= 40  ? 1
                       : scale >= 10  ? 2
                       : scale >= 4   ? 3
                       : scale >= 1   ? 4
                       : scale >= 0.5 ? 5
                                      : 6;
    return "1: " + commaize(os->DoubleToString(scale, places));
}

std::string Tunits::simplelengthStrEx(double value, int decplaces) const {
    const int places = decplaces < 0 ? Tos::getdecplaces(value, 10) : decplaces;
    return commaize(fixedDecimal ? os->DoubleToStr(value, places) : os->DoubleToString(value, places));
}

std::string Tunits::simpleareaStrEx(double value, int decplaces) const {
    // Areas show exactly the requested decimals; fixedDecimal affects lengths only.
    return commaize(os->DoubleToStr(value, decplaces));
}

// --- lengths ---

std::string Tunits::LengthStrEx(double value, int decPlaces, int linearUnits, bool withUnits) const {
    // The formatters choose units by comparing with positive limits, so they get the magnitude and
    // the sign is put back at the end.
    const double v = std::fabs(value);
    std::string text;
    if (linearUnits == 0)
        text = metricLengthStr(v, decPlaces, withUnits);
    else if (linearUnits == 50)
        text = imperialLengthStr(v, decPlaces, withUnits);
    else if (linearUnits >= 56 && linearUnits <= 61)
        text = compoundLengthStr(v, decPlaces, linearUnits, withUnits);
    else if (linearUnits == 79)
        text = simpleareaStrEx(v * customLengthFactor, decPlaces) + lengthSuffix(linearUnits, withUnits);
    else if (linearUnits >= 200 && linearUnits <= 202)
        text = anglestr(v * 180 / std::numbers::pi, withUnits);
    else if (linearUnits == 203 || linearUnits == 206)
        text = anglestr(v, withUnits);
    else if (isFixedLength(linearUnits))
        text = simplelengthStrEx(v / ToMetric(1, linearUnits), decPlaces) + lengthSuffix(linearUnits, withUnits);
    else
        text = simplelengthStrEx(v, decPlaces) + lengthSuffix(linearUnits, withUnits);
    // An empty text stays empty, so a length too small to show does not become a lone minus sign.
    return value < 0 && !text.empty() ? "-" + text : text;
}

std::string Tunits::metricLengthStr(double v, int decPlaces, bool withUnits) const {
    if (v >= 1000) {
        // Unless the caller insists on its own decimals, kilometres show 3 places, and none from
        // 100 km up. CoordStr sets wantdecplaces so that both coordinates of a pair keep the same
        // precision.
        const int places = wantdecplaces ? decPlaces : v >= 100000 ? 0 : 3;
        return simplelengthStrEx(v / 1000, places) + unitText(withUnits, "km");
    }
    if (v >= 1) return simplelengthStrEx(v, decPlaces) + unitText(withUnits, "m");
    static const struct {
        double limit, factor;
        const char* symbol;
    } kSmall[] = {{0.001, 1e3, "mm"}, {1e-6, 1e6, "µm"}, {1e-9, 1e9, "nm"}, {1e-12, 1e12, "pm"}};
    // The limits fall from row to row, so the first one reached gives the largest fitting unit:
    // 0.0025 m becomes 2.5 mm.
    for (const auto& unit : kSmall)
        if (v >= unit.limit) return simplelengthStrEx(v * unit.factor, decPlaces) + unitText(withUnits, unit.symbol);
    // Zero and lengths below a picometre reach no limit and give an empty text, without a unit.
    return "";
}

std::string Tunits::imperialLengthStr(double v, int decPlaces, bool withUnits) const {
    // All limits are tested in yards: 176000 yards are 100 miles, from where decimals are dropped.
    // Feet are used from 1 up to 100, so 30 yards show as 90 ft but 40 yards stay in yards.
    const double yards = v / ToMetric(1, 52);
    if (yards >= 176000) return simplelengthStrEx(yards / 1760, 0) + unitText(withUnits, "miles");
    if (yards >= 1760) return simplelengthStrEx(yards / 1760, decPlaces) + unitText(withUnits, "miles");
    if (3 * yards >= 100) return simplelengthStrEx(yards, decPlaces) + unitText(withUnits, "yds");
    if (3 * yards >= 1) return simplelengthStrEx(3 * yards, decPlaces) + unitText(withUnits, "ft");
    // There is no smaller unit, so zero also ends here and shows as inches.
    return simplelengthStrEx(36 * yards, decPlaces) + unitText(withUnits, "\"");
}

// Feet and inches (56), yards and inches (57), miles and yards (58), miles and feet (59),
// miles, feet and inches (60), miles, yards and inches (61).
std::string Tunits::compoundLengthStr(double v, int decPlaces, int code, bool withUnits) const {
    const auto whole = [this](double parts) { return simplelengthStrEx(parts, 0); };
    const auto rest = [this, decPlaces](double count) { return simplelengthStrEx(count, decPlaces); };
    if (code == 56 || code == 57) {
        double inches = v / ToMetric(1, 54);
        // takeParts lowers inches to the rest as it returns the larger unit, so this must run
        // before rest(inches): 75 inches become 6 feet and 3 inches.
        const double larger = takeParts(inches, code == 56 ? 12 : 36, decPlaces);
        if (code == 57) return whole(larger) + " " + unitsWord("yd") + rest(inches) + "\"";
        if (!withUnits) return whole(larger) + ":" + rest(inches);
        return whole(larger) + unitText(true, "ft") + " " + rest(inches) + unitText(true, "\"");
    }
    if (code == 58 || code == 59) {
        const char* unit = code == 58 ? "yd" : "ft";
        double count = v / ToMetric(1, code == 58 ? 52 : 53);
        const double miles = takeParts(count, code == 58 ? 1760 : 5280, decPlaces);
        if (!withUnits) return whole(miles) + ":" + rest(count);
        return whole(miles) + unitText(true, "miles") + rest(count) + unitText(true, unit);
    }
    const bool viaFeet = code == 60;
    double inches = v / ToMetric(1, 54);
    // The largest unit must come out first, as each call leaves its rest for the next. A rest that
    // would show as 63360 inches has then already gone into the miles, so the middle part cannot
    // reach a full mile. For code 60, 63374 inches give 1 mile, 1 foot and 2 inches.
    const double miles = takeParts(inches, 63360, decPlaces);
    const double middle = takeParts(inches, viaFeet ? 12 : 36, decPlaces);
    if (!withUnits) return whole(miles) + ":" + whole(middle) + ":" + rest(inches);
    return whole(miles) + unitText(true, "miles") + whole(middle) + unitText(true, viaFeet ? "ft" : "yd") +
           rest(inches) + "\"";
}

std::string Tunits::lengthSuffix(int code, bool withUnits) const {
    if (!withUnits) return "";
    switch (code) {
        case 51: return "  " + unitsWord("miles");
        case 54: return " " + unitsWord("\"");
        case 62: return " " + unitsWord("ft US");
        case 79: return "  " + customLengthUnit;
        // Codes outside the fixed list get no name; LengthStrEx shows such values as plain metres.
        default: return isFixedLength(code) ? " " + shortUnitName(code) : "";
    }
}

std::string Tunits::LengthStrLeast(double value, bool withUnits) const {
    const std::string text = LengthStr(value, withUnits);
    // The first blank separates number and unit. A second blank, as before miles, stays with the
    // unit and so survives the joining at the end.
    const std::size_t blank = withUnits ? text.find(' ') : std::string::npos;
    std::string number = text.substr(0, blank);
    std::string unit = blank == std::string::npos ? "" : text.substr(blank + 1);
    trimDecimals(number);
    const std::string thousands = thousandsChar() + "000";
    // The decimals must already be trimmed for this ending to match: 12,000.00 becomes 12,000,
    // then 12 Km. The separator is part of the ending, so only a grouped number is shortened.
    if (withUnits && LinearUnits == 2 && value > 0 && std::fmod(value, 1000) == 0 && number.ends_with(thousands)) {
        removeEnding(number, thousands);
        unit = "Km";
    }
    return unit.empty() ? number : number + " " + unit;
}

std::string Tunits::LinearDim(double metres, int decplaces, bool trim) const {
    std::string text = LengthStrEx(metres, decplaces, LinearUnits, false);
    // Trimming applies only when more than one decimal was asked for; a single decimal stays even
    // if it is zero.
    if (trim && decplaces > 1) trimDecimals(text);
    return text;
}

// --- areas ---

std::string Tunits::areaStrEx(double value, int decplaces, int areaUnits, bool withUnits) const {
    if (areaUnits == 0 || areaUnits == 100) return metricAreaStr(value, decplaces, withUnits);
    if (areaUnits == 50 || areaUnits == 150) return imperialAreaStr(value, decplaces, withUnits);
    if ((areaUnits >= 101 && areaUnits <= 107) || (areaUnits >= 151 && areaUnits <= 156)) {
        // Code 156 takes its own term instead of the short name that the other fixed area codes
        // use.
        const std::string unit = areaUnits == 156 ? unitsWord("ft² US") : shortUnitName(areaUnits);
        return simpleareaStrEx(value / ToMetric(1, areaUnits), decplaces) + (withUnits ? " " + unit : "");
    }
    if (areaUnits == 199)
        return simpleareaStrEx(value * customAreaFactor, decplaces) + (withUnits ? " " + customAreaUnit : "");
    // An unknown area code gives an empty text, unlike lengths, where an unknown code falls back
    // to the plain number.
    return "";
}

std::string Tunits::metricAreaStr(double v, int decplaces, bool withUnits) const {
    // Square kilometres ignore decplaces: none from 100 km² up, two below that. Hectares begin at
    // a tenth, so 2500 m² show as 0.25 ha.
    if (v >= 1e8) return simpleareaStrEx(v / 1e6, 0) + unitText(withUnits, "km²");
    if (v >= 1e6) return simpleareaStrEx(v / 1e6, 2) + unitText(withUnits, "km²");
    if (v >= 1000) return simpleareaStrEx(v / 1e4, decplaces) + unitText(withUnits, "ha");
    if (v >= 1) return simpleareaStrEx(v, decplaces) + unitText(withUnits, "m²");
    static const struct {
        double limit, factor;
        const char* symbol;
    } kSmall[] = {{1e-4, 1e4, "cm²"}, {1e-6, 1e6, "mm²"}, {1e-12, 1e12, "µm²"}, {1e-18, 1e18, "nm²"}};
    for (const auto& unit : kSmall)
        if (v >= unit.limit) return simpleareaStrEx(v * unit.factor, decplaces) + unitText(withUnits, unit.symbol);
    // Zero and negative areas reach no limit and end up empty.
    return "";
}

std::string Tunits::imperialAreaStr(double value, int decplaces, bool withUnits) const {
    // The limits are in square yards: 3097600 (1760 squared) to the square mile and 4840 to the
    // acre. They must be exceeded, so exactly 4840 still shows as square yards, while 9680 shows
    // as 2 acres.
    const double y = value / ToMetric(1, 153);
    if (y > 3.0976e8) return simpleareaStrEx(y / 3097600, 0) + unitText(withUnits, "mile²");
    if (y > 3097600) return simpleareaStrEx(y / 3097600, 2) + unitText(withUnits, "mile²");
    if (y > 4840) return simpleareaStrEx(y / 4840, decplaces) + unitText(withUnits, "acres");
    if (y > 1) return simpleareaStrEx(y, decplaces) + unitText(withUnits, "yd²");
    if (9 * y > 1) return simpleareaStrEx(9 * y, decplaces) + unitText(withUnits, "ft²");
    // One square yard holds 1296 (36 squared) square inches; zero also lands here.
    return simpleareaStrEx(1296 * y, decplaces) + unitText(withUnits, "inch²");
}

// --- angles and positions ---

std::string Tunits::anglestr(double value, int decplaces, bool withUnits, int angleUnits) const {
    // Splitting and rounding work on the magnitude, and the minus goes before the whole text. That
    // keeps the sign of -0.5 degrees, whose whole degrees are zero.
    const double a = std::fabs(value);
    std::string text;
    switch (angleUnits) {
        case 200: text = os->DoubleToStr(a, decplaces) + (withUnits ? "°" : ""); break;
        case 202: text = degreesMinutesSeconds(a, decplaces, withUnits); break;
        case 203: text = os->DoubleToStr(a * std::numbers::pi / 180, decplaces) + unitText(withUnits, "radians"); break;
        case 206: text = os->DoubleToStr(a * 400 / 360, decplaces) + unitText(withUnits, "grads"); break;
        default: text = degreesMinutes(a, decplaces, withUnits);
    }
    return value < 0 ? "-" + text : text;
}

std::string Tunits::latLongStr(double value, int latLongUnits, int decplaces, bool longformat, const char* positive,
                               const char* negative) const {
    // Zero counts as positive, so it reads East or North.
    const std::string word = unitsWord(value >= 0 ? positive : negative);
    // The word replaces the sign, hence the magnitude: -1.5 as a longitude with code 201 and no
    // decimals reads 1°30' W in English. Unit marks are written in every case.
    return anglestr(std::fabs(value), decplaces, true, latLongUnits) + " " + (longformat ? word : firstCharacter(word));
}
