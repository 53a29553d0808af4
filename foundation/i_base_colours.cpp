// The named colours of util, the reading of colour texts and the fading of colours.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_util.h"

namespace {

// Red sits in the low byte, so shifts 0, 8 and 16 pick red, green and blue: 0x0000FF is pure red.
int channel(int colour, int shift) { return (colour >> shift) & 0xFF; }

struct NamedColour {
    const char* name;
    int red, green, blue;
};

constexpr int kFirstCode = 2001;
// Must stay the code of the "light gray" entry, the fourth of the table (2001 + 3), because it is
// the fallback for unknown names and colours. Inserting or reordering entries shifts the codes.
constexpr int kLightGrayCode = 2004;

// Codes 2001 onwards, in order.
constexpr std::array<NamedColour, 23> kNamedColours = {{
    {"blue", 0, 0, 255},           {"mid gray", 128, 128, 128},   {"gray", 192, 192, 192},
    {"light gray", 220, 220, 220}, {"dark gray", 64, 64, 64},     {"dark blue", 0, 0, 128},
    {"cyan", 0, 255, 255},         {"light cyan", 220, 255, 255}, {"dark green", 0, 128, 0},
    {"green", 0, 255, 0},          {"light green", 220, 255, 220}, {"yellow", 255, 255, 0},
    {"light yellow", 255, 255, 220}, {"blue gray", 172, 200, 234}, {"pale blue", 220, 255, 255},
    {"light blue", 220, 240, 255}, {"dark yellow", 128, 128, 0},  {"orange", 255, 220, 200},
    {"white", 255, 255, 255},      {"black", 0, 0, 0},            {"red", 255, 0, 0},
    {"dark red", 128, 0, 0},       {"purple", 254, 3, 253},
}};

// The parts are not masked, so each must already lie in 0 to 255 or it spills into its neighbour.
TColor rgb(int red, int green, int blue) { return red | (green << 8) | (blue << 16); }

// Gives null for a code outside 2001 to 2023, so the callers supply their own fallback.
const NamedColour* namedColour(int code) {
    const int i = code - kFirstCode;
    return i >= 0 && i < static_cast<int>(kNamedColours.size()) ? &kNamedColours[i] : nullptr;
}

// The last code whose colour is value; 0 when none.
int lastCodeOfColour(TColor value) {
    // The loop runs on after a match, so the later of two equal colours wins: 220, 255, 255 is
    // both "light cyan" (2008) and "pale blue" (2015), and gives 2015. Zero can mean none because
    // codes start at 2001.
    int found = 0;
    for (int code = kFirstCode; const NamedColour& c : kNamedColours) {
        if (rgb(c.red, c.green, c.blue) == value) found = code;
        ++code;
    }
    return found;
}

bool readDigits(std::string_view digits, int base, std::uint32_t& value) {
    if (digits.empty()) return false;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // Fails on overflow and on leftover characters, so "12a" is no number in base 10.
    return error == std::errc() && end == digits.data() + digits.size();
}

// A whole integer as the platform's integer reader takes it: leading blanks, an optional sign,
// then decimal digits, or hexadecimal digits after "$" or "0x" (up to 32 bits, taken as their
// bit pattern).
bool readInteger(std::string_view text, std::int32_t& value) {
    while (text.starts_with(' ')) text.remove_prefix(1);
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    std::uint32_t magnitude = 0;
    if (text.starts_with('$') || text.starts_with("0x") || text.starts_with("0X")) {
        if (!readDigits(text.substr(text.front() == '$' ? 1 : 2), 16, magnitude)) return false;
    } else if (!readDigits(text, 10, magnitude) || magnitude > (negative ? 2147483648u : 2147483647u)) {
        return false;
    }
    // Negating in unsigned arithmetic lets -2147483648 through without signed overflow;
    // "$FFFFFFFF" comes out as -1.
    value = static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
    return true;
}

// The whole number at the start of text (after blanks); 0 when there is none.
int leadingInteger(const std::string& text) {
    const std::string trimmed = Tos::Trim(text);
    int value = 0;
    // Reading stops at the first character that is no digit, so "50%" gives 50; on failure or
    // overflow value keeps its 0.
    std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    return value;
}

int channelOf(const std::string& item) {
    std::int32_t value = 0;
    // Only the low byte counts, so 300 becomes 44 and -1 becomes 255; an unreadable item counts as
    // 0.
    return readInteger(Tos::Trim(item), value) ? value & 0xFF : 0;
}

// The fade from white towards the colour by tint percent.
TColor tinted(TColor colour, int tint) {
    // At full tint the colour passes through untouched, including the -1 that "none" stands for.
    if (tint >= 100) return colour;
    return Tos::FadeColour(0xFFFFFF, colour, tint);
}

}  // namespace

// The match is exact, capitals included; an unknown name gives the light gray code.
int Tutil::colourCodeFromName(const std::string& name) const {
    for (int code = kFirstCode; const NamedColour& c : kNamedColours) {
        if (name == c.name) return code;
        ++code;
    }
    return kLightGrayCode;
}

TColor Tutil::colourFromCode(int code) const {
    const NamedColour* c = namedColour(code);
    return c ? rgb(c->red, c->green, c->blue) : rgb(220, 220, 220);
}

std::string Tutil::colourNameFromCode(int code) const {
    const NamedColour* c = namedColour(code);
    return c ? c->name : "light gray";
}

std::string Tutil::colourNameFromRGB(TColor value) const {
    const int code = lastCodeOfColour(value);
    // A colour without a name is written as a decimal number, which colourFromName reads back as
    // the same value.
    return code ? colourNameFromCode(code) : std::to_string(value);
}

int Tutil::colourCodeFromRGB(TColor value) const {
    const int code = lastCodeOfColour(value);
    return code ? code : kLightGrayCode;
}

// Takes "none", a number, a table name or a "red,green,blue" list, each but "none" with an
// optional ":tint". It returns true even for an unknown name, which becomes light gray. The colour
// comes back unfaded, with the tint beside it.
bool Tutil::colourFromName(const std::string& name, TColor& colour, int& tint) const {
    if (name == "none") {
        colour = -1;
        tint = 100;
        return true;
    }
    const std::size_t colon = name.find(':');
    tint = colon == std::string::npos ? 100 : leadingInteger(name.substr(colon + 1));
    std::string text = name.substr(0, colon);
    // Comes before the comma test: a list such as "255,0,0" fails here because the whole text must
    // be one number, and colour is then left unset.
    if (readInteger(text, colour)) return true;
    if (text.find(',') == std::string::npos) {
        colour = colourFromCode(colourCodeFromName(text));
        return true;
    }
    // Separate statements fix the order red, green, blue; as arguments of one call they could be
    // evaluated in any order.
    const int red = channelOf(Tos::getnext(text));
    const int green = channelOf(Tos::getnext(text));
    const int blue = channelOf(Tos::getnext(text));
    colour = rgb(red, green, blue);
    return true;
}

TColor Tutil::colourFromName(const std::string& name) const {
    TColor colour = 0;
    int tint = 100;
    colourFromName(name, colour, tint);
    // Here the tint is applied: "red:20" keeps red at 255 and brings green and blue to 204, giving
    // 0xCCCCFF.
    return tinted(colour, tint);
}

int Tos::colourCodeFromName(const std::string& name) const { return util->colourCodeFromName(name); }
TColor Tos::colourFromCode(int code) const { return util->colourFromCode(code); }
bool Tos::colourFromName(const std::string& name, TColor& colour, int& tint) const {
    return util->colourFromName(name, colour, tint);
}
TColor Tos::colourFromName(const std::string& name) const { return util->colourFromName(name); }

int Tos::FadeColour(int original, int target, double percent) {
    // A negative target means no colour and stays so at any percent.
    if (target < 0) return -1;
    percent = std::clamp(percent, 0.0, 100.0);
    // The ends, as the mix below gives them.
    if (percent == 100) return target & 0xFFFFFF;
    if (percent == 0) return original & 0xFFFFFF;
    int result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        // Each channel is mixed by itself, so rounding in one cannot carry into the next.
        const int from = channel(original, shift), to = channel(target, shift);
        result |= std::min(255, roundEven((to - from) * percent / 100 + from)) << shift;
    }
    return result;
}

// The fade is complete from a level of about 33.3, as FadeColour caps the percent at 100; level 10
// gives 30 percent.
int Tos::levelcolour(double level) const { return FadeColour(baseColourHigh, basecolour, level * 3); }
