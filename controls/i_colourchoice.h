#pragma once
// The colour chooser's state without its controls (TcolourChoice): a base colour (-1 none)
// with an intensity of 0..100 that fades it from white, the "No colour" flag, the palette of
// 25 by 5 cells with its whiteness and blackness, the cell that holds the colour (the spot),
// the colour's texts and the colour files (".QVcolour").
//
// Texts: the RGB text is the tinted colour's channels joined by ":" ("255:0:0"), the
// hexadecimal text its channels as two upper-case digits each, red first ("FF0000"); both
// describe white while "No colour" is chosen. colourStr is "none" then, else the style
// manager's name of the base colour, ":" and the intensity ("197121:100").
//
// A colour file holds one section "unnamed colour" with "red", "green", "blue" (the base
// colour's channels) and "intensity".
#include <string>

#include "foundation/i_base_types.h"

class TQVini;

class TcolourChoice {
public:
    static constexpr int columns = 25, rows = 5;
    static constexpr const char* colourSection = "unnamed colour";

    // whiteness and blackness from the main settings, section "preferences".
    void readPreferences();
    // Stores the modifier and writes it to the settings.
    void setWhiteness(int value);
    void setBlackness(int value);

    // The cell's colour: five levels a channel (red by row, green by column div 5, blue by
    // column mod 5), faded whiteness percent toward white, then blackness toward black.
    TColor paletteColour(int column, int row) const;
    // spotx, spoty := the last cell, column by column, that holds fcolour; -1 and 5 for none.
    void findSpot();
    bool hasSpot() const { return spotx >= 0; }

    // fcolour := value, "No colour" := (value = -1); the spot is searched again.
    void setColour(TColor value);
    // Clamped to 0..100.
    void setIntensity(int value);
    TColor fadedColour() const;
    std::string rgbText() const;
    std::string hexText() const;
    std::string colourStr() const;
    // Reads a colour text: its tint becomes the intensity, then its colour the colour.
    void setColourStr(const std::string& text);
    // The base colour 2 % of the way toward white, and toward black.
    TColor lighter() const;
    TColor darker() const;

    // A typed RGB text: three whole numbers 0..255 separated by ":" (blanks around each are
    // allowed). False, colour unchanged, for any other text.
    static bool readRGB(const std::string& text, TColor& colour);
    // Exactly six hexadecimal digits, red first.
    static bool readHex(const std::string& text, TColor& colour);

    // A colour file's colour: a missing channel is 0, each channel is taken modulo 256, a
    // missing intensity is 100, and a file that does not exist gives black at 100.
    static void readColourFile(const std::string& filename, TColor& colour, int& intensity);
    static void readColour(TQVini& ini, TColor& colour, int& intensity);
    // Replaces the file through a temporary file; false when it could not be written.
    static bool writeColourFile(const std::string& filename, TColor colour, int intensity);

    TColor fcolour = 0;
    int fintensity = 100;
    bool fNoColour = false;
    int whiteness = 0, blackness = 0;
    int spotx = -1, spoty = 5;
};
