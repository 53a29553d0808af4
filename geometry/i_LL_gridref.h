#pragma once
// British National Grid references: coordinates in metres to and from two letters and
// digits, and the boxes of map-sheet and tile names.
#include <cstdint>
#include <string>

#include "foundation/i_base_types.h"

class TukGridRef : public TObject {
public:
    TukGridRef() = default;

    // South-west corner and width of a tile name (a folder and an extension may surround
    // it); false when the name breaks the tile forms.
    bool getTileSW(const std::string& name, double& x, double& y, double& width) const;
    // The box of a tile name, including the 500 m, 250 m and eight-digit kilometre forms.
    bool getTileBox(const std::string& prefix, double& x1, double& y1, double& x2, double& y2) const;
    // The grid reference of a point with 0, 4, 6, 8 or 10 figures; empty for other figures.
    std::string OScoord(double x, double y, int figures, bool withsubref) const;
    std::string OScoord(double x, double y, int figures) const { return OScoord(x, y, figures, true); }
    // Reads a reference such as "TQ 123 456"; sets lastFormat to the number of digits.
    bool GridReftoXY(const std::string& ref, double& x, double& y);

    std::uint32_t cell = 10000;   // size of a four-figure tile, metres
    std::int32_t lastFormat = 0;  // digits of the last reference read
};
