#pragma once
// One drawing element of a vector symbol (Telement): a line, polygon, text, circle,
// rectangle, ellipse, nested symbol or image on the symbol grid, which runs from -100 to 100
// on both axes with y up. Its definition lines are key=value texts; the symbol prefixes
// them with "element.<index>.".
//
// Colours are kept twice: as the definition gives them (linec, fillc … with their tints,
// -1 for none) and as effective colours, the colour faded from white by the tint; an
// effective colour of -1 is not fixed, and the element takes the symbol's drawing colour.
// Keys other than "type" are read by the element's current kind, so "type" comes first.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/i_base_records.h"

namespace plat {
class Bitmap;
}
class Tsymbol;

class Telement {
public:
    // Element kinds.
    static constexpr int kLine = 0, kPolygon = 1, kText = 3, kCircle = 4, kRectangle = 6, kEllipse = 7,
                         kSymbol = 8, kImage = 9;

    // Every default: kind -1, box 200 by 200 at 0, 0, size 10, font height 100, font
    // "Arial", no rotation, one repeat, no colours (tints 100), halftones on, no points.
    Telement() = default;
    // Back to the defaults; the position and the owner stay.
    void clear();
    // Every property of e; the point lists and the metafile bytes are copied, the bitmap
    // reference shared.
    void assign(const Telement& e);

    // Radians, brought into 0 up to a full turn and snapped to 0, 90, 180 or 270 degrees
    // when less than 1 degree from one of them.
    void setRotation(double radians);
    double rotationDegrees() const;

    // The extent on the grid; lines and polygons also set width, height and cx, cy (the
    // lower-left corner). Without points the outputs stay as they came.
    void getboundingbox(double& x1, double& y1, double& x2, double& y2);
    // Fits the element to the box; lines and polygons scale about (fixedx, fixedy).
    void setboundingbox(double x1, double y1, double x2, double y2, double fixedx, double fixedy);

    // The definition lines, "type=…" first, then the keys that differ from their defaults.
    std::vector<std::string> getdef() const;
    void setproperty(const std::string& key, const std::string& value);

    int index = 0;
    bool changed = false;
    Tsymbol* parent = nullptr;
    std::string symbolName;
    plat::Bitmap* bm = nullptr;  // not owned
    std::vector<std::uint8_t> meta;  // the embedded metafile, kept as read
    int obType = -1;
    std::string text;
    std::string fontname = "Arial";
    std::string bitmapfile;
    double frotation = 0;
    double size = 10;
    double fontsize = 100;
    double width = 200, height = 200;
    double cx = 0, cy = 0;
    bool bold = false, italic = false, underline = false, outline = false;
    bool transparent = false;
    bool HalfTones = true;
    int linecolour = -1, fillcolour = -1, fontcolour = -1, symbolcolour = -1, transparentColour = -1;
    int outlinewidth = 5;
    int linec = -1, fillc = -1, fontc = -1, symbolc = -1, tranc = -1;
    int linet = 100, fillt = 100, fontt = 100, symbolt = 100, trant = 100;
    int repeats = 1;
    TpolyXyValues xy;

private:
    void applyKey(const std::string& key, const std::string& value);
    void setPoints(const std::string& value);
    void afterKey();
    void boxCorners();
    void writeShapeLines(std::vector<std::string>& lines) const;
};
