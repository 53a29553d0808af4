#include "geometry/i_LL_gridref.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

constexpr double kSquare = 100000;     // a second letter's square
constexpr double kBigSquare = 500000;  // a first letter's square

// The 5 x 5 letters of the 100 km squares, rows from the north, without I.
constexpr std::string_view kSquareLetters = "ABCDEFGHJKLMNOPQRSTUVWXYZ";

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

std::string upperCase(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The file name without folder (either slash) and extension, upper-cased.
std::string tileName(const std::string& name) {
    std::string s = name.substr(name.find_last_of("\\/") + 1);
    s = s.substr(0, s.find('.'));
    return upperCase(s);
}

// The south-west corner of a first letter's 500 km square; false for a letter not in
// `allowed`.
bool addFirstLetter(char c, std::string_view allowed, double& e, double& n) {
    if (allowed.find(c) == std::string_view::npos) return false;
    e = (c == 'T' || c == 'O' || c == 'J') ? kBigSquare : 0;
    n = (c == 'N' || c == 'O') ? kBigSquare : (c == 'H' || c == 'J') ? 2 * kBigSquare : 0;
    return true;
}

// Adds the offsets of a second letter; a letter outside the table adds nothing.
void addSecondLetter(char c, double& e, double& n) {
    const std::size_t i = kSquareLetters.find(c);
    if (i == std::string_view::npos) return;
    e += static_cast<double>(i % 5) * kSquare;
    n += static_cast<double>(4 - i / 5) * kSquare;
}

// The two letters of the 100 km square holding (|x|, |y|), from the first letter's corner.
std::string squareLetters(double ax, double ay) {
    std::string letters(1, ax >= kBigSquare ? (ay >= 2 * kBigSquare ? 'J' : ay >= kBigSquare ? 'O' : 'T')
                                            : (ay >= 2 * kBigSquare ? 'H' : ay >= kBigSquare ? 'N' : 'S'));
    const auto column = static_cast<std::size_t>(std::fmod(ax, kBigSquare) / kSquare);
    const auto row = static_cast<std::size_t>(std::fmod(ay, kBigSquare) / kSquare);
    letters += kSquareLetters[(4 - row) * 5 + column];
    return letters;
}

// The five digits of a coordinate within its 100 km square, "-" first when it is negative.
std::string fiveDigits(double v) {
    const auto metres = static_cast<long long>(std::fmod(std::trunc(std::fabs(v)), kSquare));
    std::string digits = std::to_string(metres);
    digits.insert(0, 5 - digits.size(), '0');
    return (v < 0 ? "-" : "") + digits;
}

std::string last(const std::string& s, std::size_t count) { return s.substr(s.size() - count); }

// The value of a digit at a position; false when the character there is not a digit.
bool digitAt(const std::string& s, std::size_t i, double& value) {
    if (i >= s.size() || !isDigit(s[i])) return false;
    value = s[i] - '0';
    return true;
}

// Adds `half` northwards for N and eastwards for E of a quadrant such as "NE"; false
// unless the two characters are N or S, then E or W.
bool addQuadrant(const std::string& s, std::size_t i, double half, double& e, double& n) {
    const char ns = s[i], ew = s[i + 1];
    if ((ns != 'N' && ns != 'S') || (ew != 'E' && ew != 'W')) return false;
    if (ns == 'N') n += half;
    if (ew == 'E') e += half;
    return true;
}

// Adds tens and units of kilometres from digits at i, i + 1 (easting) and j, j + 1 (northing).
bool addKilometres(const std::string& s, std::size_t i, std::size_t j, double& e, double& n) {
    double e10 = 0, e1 = 0, n10 = 0, n1 = 0;
    if (!digitAt(s, i, e10) || !digitAt(s, i + 1, e1) || !digitAt(s, j, n10) || !digitAt(s, j + 1, n1))
        return false;
    e += e10 * 10000 + e1 * 1000;
    n += n10 * 10000 + n1 * 1000;
    return true;
}

// A text of digits only, as a number.
bool digitsValue(const std::string& s, double& value) {
    if (s.empty()) return false;
    for (char c : s)
        if (!isDigit(c)) return false;
    value = std::strtod(s.c_str(), nullptr);
    return true;
}

// The digits 0-3 of a sub-tile.
bool quarterDigit(char c, double& value) {
    if (c < '0' || c > '3') return false;
    value = c - '0';
    return true;
}

// The eight-digit kilometre tile: hundreds of metres east, then north.
bool numericTile(const std::string& s, double& x, double& y, double& width) {
    if (s.size() != 8 || !digitsValue(s.substr(0, 4), x) || !digitsValue(s.substr(4), y)) return false;
    x *= 100;
    y *= 100;
    width = 1000;
    return true;
}

// The 500 m quadrant or 250 m tile that characters 7 and 8 of a name pick in its kilometre.
bool addSubTile(const std::string& s, double& x, double& y, double& width) {
    if (s.size() == 7) {
        double quarter = 0;
        if (!quarterDigit(s[6], quarter)) return false;
        if (quarter == 1 || quarter == 3) x += 500;
        if (quarter >= 2) y += 500;
        width = 500;
        return true;
    }
    double east = 0, north = 0;
    if (!quarterDigit(s[6], east)) {
        width = 500;
        return addQuadrant(s, 6, 500, x, y);
    }
    if (!quarterDigit(s[7], north)) return false;
    x += east * 250;
    y += north * 250;
    width = 250;
    return true;
}

}  // namespace

bool TukGridRef::getTileSW(const std::string& name, double& x, double& y, double& width) const {
    const std::string s = tileName(name);
    if (s.size() < 2 || !addFirstLetter(s[0], "STNH", x, y)) return false;
    addSecondLetter(s[1], x, y);
    double e = 0, n = 0;
    switch (s.size()) {
        case 2:
            width = 100000;
            return true;
        case 4:
            if (isDigit(s[2])) {
                if (!digitAt(s, 2, e) || !digitAt(s, 3, n)) return false;
                x += e * 10000;
                y += n * 10000;
                width = cell;
                return true;
            }
            width = 50000;
            return addQuadrant(s, 2, 50000, x, y);
        case 6:
            if (!isDigit(s[4])) {
                if (!digitAt(s, 2, e) || !digitAt(s, 3, n)) return false;
                x += e * 10000;
                y += n * 10000;
                width = 5000;
                return addQuadrant(s, 4, 5000, x, y);
            }
            width = 1000;
            return addKilometres(s, 2, 4, x, y);
        case 8:
            width = 500;
            return addKilometres(s, 2, 4, x, y) && addQuadrant(s, 6, 500, x, y);
        default:
            return false;
    }
}

bool TukGridRef::getTileBox(const std::string& prefix, double& x1, double& y1, double& x2, double& y2) const {
    const std::string s = tileName(prefix);
    double width = 0;
    bool ok = false;
    if (!s.empty() && isDigit(s[0])) {
        ok = numericTile(s, x1, y1, width);
    } else if (s.size() == 2 || s.size() == 4 || s.size() == 6) {
        ok = getTileSW(s, x1, y1, width);
    } else if (s.size() == 7 || s.size() == 8) {
        ok = getTileSW(s.substr(0, 6), x1, y1, width) && isDigit(s[5]) && addSubTile(s, x1, y1, width);
    }
    if (!ok) return false;
    x2 = x1 + width;
    y2 = y1 + width;
    return true;
}

std::string TukGridRef::OScoord(double x, double y, int figures, bool withsubref) const {
    if (!std::isfinite(x) || !std::isfinite(y)) return "";
    const std::string L = squareLetters(std::fabs(x), std::fabs(y)) + " ";
    const std::string E = fiveDigits(x), N = fiveDigits(y);
    const auto firstOf = [&](std::size_t count, const std::string& between) {
        return L + E.substr(0, count) + between + N.substr(0, count);
    };
    const auto subref = [&](std::size_t count) { return "  (" + last(E, count) + ", " + last(N, count) + ")"; };
    switch (figures) {
        case 0: return withsubref ? firstOf(3, "") : firstOf(3, " ");
        case 4: return withsubref ? firstOf(2, "") + subref(3) : firstOf(2, " ");
        case 6: return withsubref ? firstOf(3, " ") + subref(2) : firstOf(3, " ");
        case 8: return withsubref ? firstOf(4, " ") + subref(1) : firstOf(4, " ");
        case 10: return L + E + (withsubref ? ", " : " ") + N;
        default: return "";
    }
}

bool TukGridRef::GridReftoXY(const std::string& ref, double& x, double& y) {
    std::string s;
    for (char c : ref)
        if (isDigit(c) || isUpper(c)) s += c;
    double e = 0, n = 0;
    if (s.size() < 2 || !isUpper(s[1]) || !addFirstLetter(s[0], "STNOHJ", e, n)) return false;
    addSecondLetter(s[1], e, n);
    const std::string digits = s.substr(2);
    const std::size_t half = digits.size() / 2;
    if (!digits.empty()) {
        double de = 0, dn = 0;
        if (digits.size() % 2 != 0 || digits.size() > 10) return false;
        if (!digitsValue(digits.substr(0, half) + std::string(5 - half, '0'), de) ||
            !digitsValue(digits.substr(half) + std::string(5 - half, '0'), dn))
            return false;
        e += de;
        n += dn;
    }
    x = e;
    y = n;
    lastFormat = static_cast<std::int32_t>(digits.size());
    return true;
}
