#pragma once
// Logical fonts with GDI meaning, and the faces installed on the machine.
#include <string>
#include <vector>

namespace plat {

// The largest em and cell height, in pixels, that text is drawn at; fonts asked larger are
// drawn at it. The toolkit leaves larger glyphs out (from about 16,000 pixels on, sooner in
// some faces), and the font library draws none beyond 65,535.
constexpr int kMostFontPixels = 12000;

struct Font {
    std::string name;  // face name; empty for the platform's default face
    // Negative: character (em) height in pixels; positive: cell height (ascent + descent)
    // in pixels; 0: the platform's default size.
    int height = 0;
    int weight = 400;  // 100 to 900; 700 and more is bold
    bool italic = false;
    bool underline = false;
    int escapement = 0;  // tenths of a degree, anticlockwise on screen
    bool antialiased = true;
    bool operator==(const Font&) const = default;
};

// Names of the installed font families.
std::vector<std::string> fontFamilies();
// The installed family the desktop's font configuration draws a requested name with (the
// metric-compatible substitute of a font that is not installed).
std::string substituteFamily(const std::string& name);

// Code points from 33 up of the basic multilingual plane that the font's own character map
// holds and whose advance is at least half a pixel, ascending.
std::vector<char32_t> fontCharacters(const Font& font);

// What the font's kerning adds to the advance of the first character when the second
// follows it, in pixels (negative draws the pair together).
int kerningAmount(const Font& font, char32_t first, char32_t second);

}  // namespace plat
