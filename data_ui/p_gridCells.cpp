/*
 * Turns a cell's stored text into what the grid shows and works out the column tints. The text
 * helpers cut first and trim afterwards, so blanks left in front of the cut go too.
 */
#include "data_ui/p_gridCells.h"

#include <cmath>

#include "foundation/i_base_os.h"

namespace {

std::string trimmed(const std::string& s) {
    const std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

int channel(TColor colour, int shift) { return colour >> shift & 0xFF; }

}  // namespace

std::string shownText(const std::string& value) { return trimmed(value.substr(0, value.find('|'))); }

// A bar at the very end does not count: "a|" gives false, "a|b" gives true.
bool hasMoreLines(const std::string& value) {
    const std::size_t bar = value.find('|');
    return bar != std::string::npos && bar + 1 < value.size();
}

std::string toggledYesNo(const std::string& value) { return Tos::StrAsBool(shownText(value)) ? "no" : "yes"; }

std::string shownDateTime(const std::string& value) { return trimmed(value.substr(0, value.find("00:00:00"))); }

std::string fileNamePart(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Each channel goes the given share of its way to 255, rounded: 0x0000FF at 0.96 keeps red at 255
// and lifts the other two from 0 to 245, giving 0xF5F5FF.
TColor fadedToWhite(TColor colour, double fraction) {
    auto fade = [&](int shift) {
        const int c = channel(colour, shift);
        return static_cast<int>(std::lround(c + (255 - c) * fraction)) << shift;
    };
    return fade(0) | fade(8) | fade(16);
}

TColor columnColour(int ftType) {
    constexpr TColor red = 0x0000FF, green = 0x008000, salmon = 200 << 16 | 220 << 8 | 255;
    switch (ftType) {
    case ftInteger: return fadedToWhite(red, 0.96);
    case ftYesNo: return fadedToWhite(salmon, 0.95);
    case ftDecimal: return fadedToWhite(red, 0.94);
    case 9:
    case 10:
    case ftDateTime: return fadedToWhite(green, 0.95);
    default: return 0xFFFFFF;
    }
}
