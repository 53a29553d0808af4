#pragma once
// The north arrow (Tnorth): its design, colours, fonts and picture file, with their key lines.
// TnorthDraw (furniture_gui) draws the designs:
//   0 to 3    an arrow symbol over the word for north (symbol codes 217, 225, 233, 241 of
//             the symbol font; drawn as vector shapes, the symbol font not being installed)
//   4         the letter N with a thin arrow
//   5 to 12   compass roses, rose choices 0 to 7
//   13        a sun-path diagram for `latitude`
//   14        the character ch of symbolFont fitted into the box
//   15, 16    a bitmap or metafile image file
//   100+      older designs, older choice northType - 100
// Lines for the symbol are written for design 14 only, the file name for 15 and 16 only.
// A "filename" line is expanded against rootDir and taken only when that file exists; for
// a picture design read so far, the file's bytes become the picture (a bitmap file for 15,
// a metafile for 16), which the drawer decodes.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/i_base_types.h"

class Tnorth {
public:
    static constexpr int symbolDesign = 14, bitmapDesign = 15, metafileDesign = 16, olderDesigns = 100;

    // The word for north and the letters N, E, S, W from the interface texts.
    Tnorth();
    void loadfromList(const TStringList& list);
    void SaveToList(TStringList& list) const;

    // Takes the file when it exists: its path, and its bytes as the picture of a picture
    // design; false, nothing changed, when it does not.
    bool loadPicture(const std::string& path);
    bool isPictureDesign() const { return northType == bitmapDesign || northType == metafileDesign; }

    int ch() const { return fch; }
    void setch(int value) { fch = value; }

    int northType = 0;
    std::string fontname;
    bool bold = false, italic = false;
    TColor colour = 0, colour1 = 0, colour2 = 0;
    std::string symbolFont = "Wingdings";
    std::string northstring;
    std::string NESWstring;
    std::string filename;
    std::vector<std::uint8_t> picture;  // the bytes of the picture file of designs 15 and 16
    double latitude = 0;  // degrees, for the sun path; not stored
    double ppmm = 0;      // of the last draw
    std::string rootDir, parentDir;

private:
    int fch = 71;
};
