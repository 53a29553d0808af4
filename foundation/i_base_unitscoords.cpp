// Coordinate pairs as text, and British National Grid references written and read.
#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/i_base_units.h"

namespace {

bool isGridReference(int format) { return format >= 80 && format <= 86; }
bool isLatLong(int format) { return format >= 200 && format <= 202; }

// The 100 km squares of a 500 km square, rows from the south.
constexpr const char* kSquareRows[] = {"VWXYZ", "QRSTU", "LMNOP", "FGHJK", "ABCDE"};
// The same letters in reading order, from the north-west.
constexpr const char* kSquareLetters = "ABCDEFGHJKLMNOPQRSTUVWXYZ";

// Metres inside the 100 km square, in the format's steps, padded to its digit count.
std::string gridDigits(double metres, double step, int digits, bool negative) {
    // The quotient is rounded to the nearest step, not cut off: 1234 m in 100 m steps gives 12,
    // and three digits make it 012. The zeros matter because a reader splits the figures in the
    // middle.
    std::string text = std::to_string(static_cast<long long>(std::nearbyint(metres / step)));
    if (text.size() < static_cast<std::size_t>(digits)) text.insert(0, digits - text.size(), '0');
    return negative ? "-" + text : text;
}

// The number made of the leading digits of text; 0 when there are none.
double leadingNumber(const std::string& text) {
    double number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        number = number * 10 + (c - '0');
    }
    return number;
}

}  // namespace

std::string Tunits::CoordStr(double x, double y, double scale, int format, bool withunits, int decplaces) {
    // The guard puts back LinearDecPlaces and the latlong settings, which the branches below
    // change so that the shorter overloads pick them up.
    const TunitsGuard keep(*this);
    wantdecplaces = true;
    // Zero decimals means none were given. The scale then decides, and with no scale either the
    // current LinearDecPlaces stays: a scale of 500 with LinearUnits 2 gives 1 decimal.
    if (decplaces != 0)
        LinearDecPlaces = decplaces;
    else if (scale != 0)
        LinearDecPlaces = appropriateDecPlaces(scale);
    // A negative count would make simplelengthStrEx work out the places from the value.
    LinearDecPlaces = std::max(LinearDecPlaces, 0);
    std::string text;
    if (isGridReference(format)) {
        text = OrdnanceSurveyStr(x, y, format);
    } else if (isLatLong(format)) {
        latlongUnits = format;
        latlongDecPlaces = decplaces;
        text = EastWestStr(x) + ",  " + NorthSouthStr(y);
    } else {
        text = LengthStr(x, withunits) + ", " + LengthStr(y, withunits);
    }
    // The guard keeps only the TunitsRec part, so this Tunits member has to be reset by hand.
    wantdecplaces = false;
    return text;
}

std::string Tunits::CoordStr(double x, double y, int decplaces) {
    const TunitsGuard keep(*this, decplaces);
    return CoordStr(x, y);
}

std::string Tunits::OrdnanceSurveyStr(double x, double y, int format) {
    // NaN or infinity could not be turned into the row and column indexes below.
    if (!std::isfinite(x) || !std::isfinite(y)) return "";
    const double ax = std::fabs(x), ay = std::fabs(y);
    const char* bigSquares = ax < 500000 ? "SNH" : "TOJ";
    std::string letters(1, bigSquares[ay < 500000 ? 0 : ay < 1000000 ? 1 : 2]);
    const double e = std::fmod(ax, 500000), n = std::fmod(ay, 500000);
    // Both remainders are under 500000, so the indexes run from 0 to 4. For x 530000 and y 180000
    // the first letter is T, row 1 and column 0 give Q, and format 81 returns TQ300800.
    letters += kSquareRows[static_cast<int>(n) / 100000][static_cast<int>(e) / 100000];

    const bool tenMetres = format == 82 || format == 86;
    const bool hundredMetres = format == 81 || format == 85;
    const double step = format == 80 ? 1000 : hundredMetres ? 100 : tenMetres ? 10 : 1;
    const int digits = format == 80 ? 2 : hundredMetres ? 3 : tenMetres ? 4 : 5;
    const std::string east = gridDigits(std::fmod(e, 100000), step, digits, x < 0);
    const std::string north = gridDigits(std::fmod(n, 100000), step, digits, y < 0);
    // Characters 2 and 3 of the five are the hundreds and tens of metres: 12345 and 67890 give
    // 3489.
    if (format == 84) return east.substr(2, 2) + north.substr(2, 2);
    if (format == 85 || format == 86) return letters + " " + east + " " + north;
    return letters + east + north;
}

bool Tunits::OrdnanceSurveyToXY(const std::string& name, double& x, double& y) {
    std::string ref;
    for (char c : name)
        if (c != ' ') ref += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (ref.empty()) return false;
    double east = 0, north = 0;
    switch (ref[0]) {
        case 'H': north = 1000000; break;
        case 'N': north = 500000; break;
        case 'S': break;
        case 'T': east = 500000; break;
        default: return false;
    }
    // Q is at index 15: row 3 from the north adds 100000 to the north, column 0 adds nothing to
    // the east.
    const std::size_t square = ref.size() > 1 ? std::string(kSquareLetters).find(ref[1]) : std::string::npos;
    if (square != std::string::npos) {
        north += (4 - static_cast<int>(square / 5)) * 100000.0;
        east += static_cast<int>(square % 5) * 100000.0;
    }
    const std::string figures = ref.size() > 2 ? ref.substr(2) : "";
    const std::size_t half = figures.size() / 2;
    // The number of figures per half tells the step: 300 has three, so it stands for 30000 m.
    const double factor = half == 2 ? 1000 : half == 3 ? 100 : half == 4 ? 10 : 1;
    x = east + leadingNumber(figures.substr(0, half)) * factor;
    y = north + leadingNumber(figures.substr(half, half)) * factor;
    return true;
}
