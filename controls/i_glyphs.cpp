#include "controls/i_glyphs.h"

#include <algorithm>
#include <iterator>

#include "foundation/i_base_unicode.h"

const char* const glyphFontName = "DejaVu Sans";

namespace {

struct Tglyph {
    TsymbolFont font;
    int code;
    char32_t symbol;
};

constexpr Tglyph kGlyphs[] = {
    {TsymbolFont::Wingdings, 0x30, U'\u25A3'},  // folder
    {TsymbolFont::Wingdings, 0x33, U'\u25A4'},  // page
    {TsymbolFont::Wingdings, 0x6E, U'\u25A0'},  // filled box: various
    {TsymbolFont::Wingdings, 0xA1, U'\u25CB'},  // empty circle
    {TsymbolFont::Wingdings, 0xA4, U'\u25C9'},  // circle with a dot: chosen
    {TsymbolFont::Wingdings, 0xA5, U'\u25CE'},  // circle in a circle: various
    {TsymbolFont::Wingdings, 0xA8, U'\u2610'},  // empty box
    {TsymbolFont::Wingdings, 0xB0, U'\u2295'},  // target
    {TsymbolFont::Wingdings, 0xC3, U'\u21B2'},  // save
    {TsymbolFont::Wingdings, 0xC4, U'\u21B3'},
    {TsymbolFont::Wingdings, 0xC5, U'\u21B0'},
    {TsymbolFont::Wingdings, 0xC6, U'\u21E8'},  // white arrow: internal link field
    {TsymbolFont::Wingdings, 0xC7, U'\u21E6'},
    {TsymbolFont::Wingdings, 0xCA, U'\u21B1'},  // open
    {TsymbolFont::Wingdings, 0xE1, U'\u2191'},  // up arrow: north
    {TsymbolFont::Wingdings, 0xF3, U'\u21D4'},  // double arrow: link field
    {TsymbolFont::Wingdings, 0xF8, U'\u21D8'},
    {TsymbolFont::Wingdings, 0xFB, U'\u2715'},  // cross: close
    {TsymbolFont::Wingdings, 0xFC, U'\u2713'},  // check mark
    {TsymbolFont::Wingdings, 0xFD, U'\u2612'},  // crossed box: delete
    {TsymbolFont::Wingdings, 0xFE, U'\u2611'},  // checked box
    {TsymbolFont::Webdings, 0x33, U'\u25C0'},   // previous
    {TsymbolFont::Webdings, 0x34, U'\u25B6'},   // next
    {TsymbolFont::Webdings, 0x35, U'\u25B2'},   // up
    {TsymbolFont::Webdings, 0x36, U'\u25BC'},   // down
    {TsymbolFont::Webdings, 0x39, U'\u21E4'},   // first
    {TsymbolFont::Webdings, 0x3A, U'\u21E5'},   // last
    {TsymbolFont::Webdings, 0x3B, U'\u25AE'},   // pause
    {TsymbolFont::Webdings, 0x40, U'\u270E'},   // pencil
    {TsymbolFont::Webdings, 0x48, U'\u2302'},   // home
    {TsymbolFont::Webdings, 0x69, U'\u2139'},   // information
    {TsymbolFont::Webdings, 0x71, U'\u21BB'},   // refresh
    {TsymbolFont::Webdings, 0x72, U'\u2716'},   // cross
    {TsymbolFont::Webdings, 0x73, U'\u003F'},   // question
    {TsymbolFont::Webdings, 0x7E, U'\u2699'},   // settings
    {TsymbolFont::Webdings, 0xCA, U'\u25CE'},   // globe
};

}  // namespace

char32_t glyphCodePoint(TsymbolFont font, int code) {
    const auto it = std::find_if(std::begin(kGlyphs), std::end(kGlyphs),
                                 [&](const Tglyph& g) { return g.font == font && g.code == code; });
    return it == std::end(kGlyphs) ? static_cast<char32_t>(code) : it->symbol;
}

std::string glyphOf(TsymbolFont font, int code) { return codePointsToUtf8(std::u32string(1, glyphCodePoint(font, code))); }
