// Screen scale and the interface font of Tos.
#include <algorithm>
#include <cmath>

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
    if ((name.empty() || !plat::hasFontFamily(name)) && !fdeffontname.empty()) name = fdeffontname;
    if (!plat::hasFontFamily(name)) name = plat::menuFontFamily();
    ffontname = name;
}
