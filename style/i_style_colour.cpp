#include "style/i_style_colour.h"

#include "foundation/i_base_os.h"
#include "style/i_style.h"

TColor Tcolour::gettint(int tint) const {
    return tint >= 100 ? base : Tos::FadeColour(0xFFFFFF, base, tint);  // none stays none
}

void Tcolour::setcol(TColor value) {
    base = value;
    tint = 100;
}

std::string Tcolour::getS() const {
    if (base == -1) return "none";
    return tint == 100 ? std::to_string(base) : std::to_string(base) + ":" + std::to_string(tint);
}

void Tcolour::setS(const std::string& value) { styleman->colourFromName(value, base, tint); }
