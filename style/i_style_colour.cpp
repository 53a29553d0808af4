/*
 * Keeps a colour as a base value and a tint, and converts colours to and from text, codes and
 * gray. Parsing through setS fills both members, and the fade toward white is computed on each
 * request, so base is never altered by it. Names and codes are resolved by util.
 */
#include "style/i_style_colour.h"

#include <cstdint>

#include "foundation/i_base_os.h"
#include "foundation/i_base_util.h"

TColor Tcolour::gettint(int tint) const {
    return tint >= 100 ? base : Tos::FadeColour(0xFFFFFF, base, tint);  // none stays none
}

void Tcolour::setcol(TColor value) {
    base = value;
    tint = 100;
}

std::string Tcolour::getS() const {
    // The tint is dropped for none; otherwise base 255 at tint 40 gives "255:40".
    if (base == -1) return "none";
    return tint == 100 ? std::to_string(base) : std::to_string(base) + ":" + std::to_string(tint);
}

void Tcolour::setS(const std::string& value) { styleColours::colourFromName(value, base, tint); }

namespace styleColours {

bool colourFromName(const std::string& name, TColor& colour, int& tint) {
    return util->colourFromName(name, colour, tint);
}

TColor colourFromName(const std::string& name) { return util->colourFromName(name); }

int colourCodeFromName(const std::string& name) { return util->colourCodeFromName(name); }

TColor colourFromCode(int code) { return util->colourFromCode(code); }

std::string colourNameFromCode(int code) { return util->colourNameFromCode(code); }

std::string colourNameFromRGB(TColor rgb) { return util->colourNameFromRGB(rgb); }

TColor colourToGray(TColor rgb) {
    const auto value = static_cast<std::uint32_t>(rgb);
    const std::uint32_t gray = ((value & 0xFF) + ((value >> 8) & 0xFF) + ((value >> 16) & 0xFF)) / 3;
    // The mean is at most 255, so the multiplication copies it into three bytes without carry:
    // 0xFF0000 gives 85, hence 0x555555.
    return static_cast<TColor>(gray * 0x010101);
}

}  // namespace styleColours
