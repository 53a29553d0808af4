// Screen scale and the interface font of Tos.
#include <algorithm>
#include <cmath>

#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "platform/desktop.h"

int Tos::fontsize(int height, double fonttypefactor) const {
    return static_cast<int>(std::trunc(fonttypefactor * height * ffontMagnification / fcorrect * UImagnify));
}

int Tos::fontsize() const { return std::max(5, fontsize(8)); }

void Tos::setMagnify(double value) {
    oldmagnification = ffontMagnification;
    ffontMagnification = value;
}

// Looks for an installed family in order: the name asked for, then fdeffontname passed through
// fontman, last the desktop's menu font. An installed name is taken as it is, without asking
// fontman.
void Tos::setfontname(const std::string& value) {
    std::string name = value;
    if (name.empty() || !plat::hasFontFamily(name)) {
        if (!fdeffontname.empty()) name = fdeffontname;
        if (fontman) name = fontman->getFontName(name);
        if (!plat::hasFontFamily(name)) name = plat::menuFontFamily();
    }
    ffontname = name;
    // The factor belongs to the font just chosen, so both change together; without fontman the
    // earlier factor stays.
    if (fontman) {
        double pttomm = 0, lower = 0;
        fontTypeFactor = fontman->fontfactor(ffontname, fontTypeTopFactor, fontTypeBaseline, pttomm, lower);
    }
}

int Tos::pixels(double mms) const {
    // A positive length keeps at least one pixel: 0.1 mm at 4 pixels a mm rounds to 0 and becomes
    // 1.
    const int result = roundEven(screenPPMM() * mms);
    return result == 0 && mms > 0 ? 1 : result;
}

int Tos::growPixels(int pixels) {
    // This reset outlasts the call: later sizes also use the ratio 1.
    if (fiddlefontsize) ffontMagnification = fcorrect;
    return roundEven(pixels * ffontMagnification / fcorrect * UImagnify);
}

int Tos::gp(double pixels) { return roundEven(pixels * ffontMagnification / fcorrect); }

int Tos::shrinkPixels(double pixels) const { return roundEven(pixels / ffontMagnification * fcorrect); }

int Tos::fontsize(const std::string& name, int height) {
    const std::string previous = ffontname;
    setfontname(name);
    const int result = fontsize(height);
    // Going back through setfontname also restores the font factor, not just the name.
    setfontname(previous);
    return result;
}

int Tos::ArialFontSize(double height) const {
    return roundEven(height * 96 / fdpi * ffontMagnification / fcorrect * UImagnify);
}
