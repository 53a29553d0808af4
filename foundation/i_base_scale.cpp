// Screen scale and the interface font of Tos.
#include <algorithm>
#include <cmath>

#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "platform/system.h"

int Tos::fontsize(int height, double fonttypefactor) const {
    return static_cast<int>(std::trunc(fonttypefactor * height * ffontMagnification / fcorrect * UImagnify));
}

int Tos::fontsize() const { return std::max(5, fontsize(8)); }

void Tos::setMagnify(double value) {
    oldmagnification = ffontMagnification;
    ffontMagnification = value;
}

void Tos::setfontname(const std::string& value) {
    std::string name = value;
    if (name.empty() || !plat::hasFontFamily(name)) {
        if (!fdeffontname.empty()) name = fdeffontname;
        if (fontman) name = fontman->getFontName(name);
        if (!plat::hasFontFamily(name)) name = plat::menuFontFamily();
    }
    ffontname = name;
    if (fontman) {
        double pttomm = 0, lower = 0;
        fontTypeFactor = fontman->fontfactor(ffontname, fontTypeTopFactor, fontTypeBaseline, pttomm, lower);
    }
}
