#pragma once
// Pens with GDI meaning: cosmetic pens are one device pixel wide whatever the transform,
// geometric pens have a width in logical units, flat ends and an optional dash pattern.
#include <vector>

namespace plat {

enum class PenStyle { Solid, Alternate, UserDash };

struct Pen {
    bool cosmetic = true;
    int width = 1;
    int colour = 0;
    PenStyle style = PenStyle::Solid;
    std::vector<int> dashes;  // user dash pattern: dash, gap, … in pixels
    bool operator==(const Pen&) const = default;
};

// A cosmetic pen, width 1, that sets every other pixel along the line.
inline Pen alternatePen(int colour) { return Pen{true, 1, colour, PenStyle::Alternate, {}}; }
// A cosmetic solid pen, width 1.
inline Pen solidPen(int colour) { return Pen{true, 1, colour, PenStyle::Solid, {}}; }
// A geometric pen with flat ends and the user dash pattern.
inline Pen dashedPen(int colour, int width, std::vector<int> dashes) {
    return Pen{false, width, colour, PenStyle::UserDash, std::move(dashes)};
}

}  // namespace plat
