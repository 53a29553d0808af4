// The style manager's global and its colour texts, which util's name table reads.
#include "style/i_style.h"

#include "foundation/i_base_util.h"
#include "style/i_stylesetman.h"

TonDemand<TstyleMan> styleman;

TstyleMan::TstyleMan() : styleSetMan(std::make_unique<TstyleSetMan>()) {}

TstyleMan::~TstyleMan() = default;

bool TstyleMan::colourFromName(const std::string& name, TColor& colour, int& tint) const {
    return util->colourFromName(name, colour, tint);
}

TColor TstyleMan::colourFromName(const std::string& name) const { return util->colourFromName(name); }

int TstyleMan::colourCodeFromName(const std::string& name) const { return util->colourCodeFromName(name); }

TColor TstyleMan::colourFromCode(int code) const { return util->colourFromCode(code); }

std::string TstyleMan::colourNameFromCode(int code) const { return util->colourNameFromCode(code); }

std::string TstyleMan::colourNameFromRGB(TColor rgb) const { return util->colourNameFromRGB(rgb); }

TColor TstyleMan::colourToGray(TColor rgb) const {
    const auto value = static_cast<std::uint32_t>(rgb);
    const std::uint32_t gray = ((value & 0xFF) + ((value >> 8) & 0xFF) + ((value >> 16) & 0xFF)) / 3;
    return static_cast<TColor>(gray * 0x010101);
}

std::uint32_t TstyleMan::newGlobalUid() {
    return std::uniform_int_distribution<std::uint32_t>(0, 1999999999)(globalUids_) + 100000;
}
