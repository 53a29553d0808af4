/*
 * Holds a base colour and its intensity as two values and mixes them only when a tint or a text is
 * asked for, so fading never loses the base colour. The setters for the colour and for the
 * palette's two modifiers end in a new search for the matching cell, while readPreferences leaves
 * that search to a later call. The static readers and the writer work on their arguments alone, so
 * a caller passes their results to the setters itself.
 */
#include "controls/i_colourchoice.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "style/i_style_colour.h"

namespace {

constexpr TColor kWhite = 0xFFFFFF, kBlack = 0;
constexpr const char* kPreferences = "preferences";

int red(TColor c) { return c & 0xFF; }
int green(TColor c) { return (c >> 8) & 0xFF; }
int blue(TColor c) { return (c >> 16) & 0xFF; }
// Red sits in the lowest byte: 255:128:0 becomes 255 + 128 x 256 = 33023. Channels must already
// lie in 0..255, or they run into their neighbours.
TColor rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// Level k of five: k x 64, with 256 taken as 255.
int level(int k) { return std::min(255, k * 64); }

// A whole number 0..255 written in digits alone.
bool readChannel(std::string_view text, int& value) {
    text = trimmedView(text);
    // At most three characters keep from_chars far from overflow; the end check below rejects a
    // rest such as the "x" in "12x".
    if (text.empty() || text.size() > 3) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 0 && value <= 255;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The remainder in C++ takes the sign of the dividend, so 256 is added before the second one: -1
// gives 255, and 300 gives 44.
int byteOf(int value) { return ((value % 256) + 256) % 256; }

}  // namespace

void TcolourChoice::readPreferences() {
    whiteness = settings()->readInteger(kPreferences, "whiteness", 0);
    blackness = settings()->readInteger(kPreferences, "blackness", 0);
}

void TcolourChoice::setWhiteness(int value) {
    whiteness = value;
    settings()->writeInteger(kPreferences, "whiteness", value);
    findSpot();
}

void TcolourChoice::setBlackness(int value) {
    blackness = value;
    settings()->writeInteger(kPreferences, "blackness", value);
    findSpot();
}

TColor TcolourChoice::paletteColour(int column, int row) const {
    // Column 7, row 4: 7 / 5 = 1 and 7 % 5 = 2, so the cell is 255:64:128 before the fades. Black
    // then works on the result of white, so the order of the two matters.
    TColor c = rgb(level(row), level(column / 5), level(column % 5));
    if (whiteness > 0) c = Tos::FadeColour(c, kWhite, whiteness);
    if (blackness > 0) c = Tos::FadeColour(c, kBlack, blackness);
    return c;
}

void TcolourChoice::findSpot() {
    spotx = -1;
    spoty = 5;
    // Cells are compared after fading, and the loops run on after a hit, which lets a later cell
    // win where fading has made several equal.
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            if (paletteColour(c, r) == fcolour) {
                spotx = c;
                spoty = r;
            }
}

void TcolourChoice::setColour(TColor value) {
    fcolour = value;
    fNoColour = value == -1;
    findSpot();
}

void TcolourChoice::setIntensity(int value) { fintensity = std::clamp(value, 0, 100); }

// The percentage is the share of fcolour: 0 gives white, 100 the base colour itself.
TColor TcolourChoice::fadedColour() const { return Tos::FadeColour(kWhite, fcolour, fintensity); }

std::string TcolourChoice::rgbText() const {
    const TColor c = fNoColour ? kWhite : fadedColour();
    return std::to_string(red(c)) + ":" + std::to_string(green(c)) + ":" + std::to_string(blue(c));
}

std::string TcolourChoice::hexText() const {
    const TColor c = fNoColour ? kWhite : fadedColour();
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", red(c), green(c), blue(c));
    return text;
}

std::string TcolourChoice::colourStr() const {
    if (fNoColour) return "none";
    return styleColours::colourNameFromRGB(fcolour) + ":" + std::to_string(fintensity);
}

void TcolourChoice::setColourStr(const std::string& text) {
    TColor colour = 0;
    int tint = 100;
    styleColours::colourFromName(text, colour, tint);
    setIntensity(tint);
    setColour(colour);
}

TColor TcolourChoice::lighter() const { return Tos::FadeColour(fcolour, kWhite, 2); }

TColor TcolourChoice::darker() const { return Tos::FadeColour(fcolour, kBlack, 2); }

bool TcolourChoice::readRGB(const std::string& text, TColor& colour) {
    int channels[3];
    std::string_view rest = text;
    for (int i = 0; i < 3; ++i) {
        const std::size_t colon = rest.find(':');
        // A colon has to follow the first two numbers and must not follow the third: "1:2" fails
        // at the second number, "1:2:3:4" at the third.
        if ((colon == std::string_view::npos) != (i == 2)) return false;
        if (!readChannel(rest.substr(0, colon), channels[i])) return false;
        if (colon != std::string_view::npos) rest.remove_prefix(colon + 1);
    }
    colour = rgb(channels[0], channels[1], channels[2]);
    return true;
}

bool TcolourChoice::readHex(const std::string& text, TColor& colour) {
    if (text.size() != 6) return false;
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        // In "FF8000" the pair FF gives 15 x 16 + 15 = 255 and 80 gives 128. Both letter cases
        // pass, but blanks do not.
        const int high = hexDigit(text[2 * i]), low = hexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        channels[i] = high * 16 + low;
    }
    colour = rgb(channels[0], channels[1], channels[2]);
    return true;
}

void TcolourChoice::readColourFile(const std::string& filename, TColor& colour, int& intensity) {
    // Set before the test, so the early return leaves defined values. This form of is_regular_file
    // reports a failed lookup through error instead of throwing.
    colour = kBlack;
    intensity = 100;
    std::error_code error;
    if (!std::filesystem::is_regular_file(filename, error)) return;
    TQVini ini(filename, true);
    readColour(ini, colour, intensity);
}

void TcolourChoice::readColour(TQVini& ini, TColor& colour, int& intensity) {
    colour = rgb(byteOf(ini.readInteger(colourSection, "red", 0)), byteOf(ini.readInteger(colourSection, "green", 0)),
                 byteOf(ini.readInteger(colourSection, "blue", 0)));
    intensity = std::clamp(ini.readInteger(colourSection, "intensity", 100), 0, 100);
}

// The intensity goes out as given; it is readColour that limits it to 0..100.
bool TcolourChoice::writeColourFile(const std::string& filename, TColor colour, int intensity) {
    TQVini ini;
    ini.writeInteger(colourSection, "red", red(colour));
    ini.writeInteger(colourSection, "green", green(colour));
    ini.writeInteger(colourSection, "blue", blue(colour));
    ini.writeInteger(colourSection, "intensity", intensity);
    return ini.saveAs(filename);
}
