#pragma once
// Pens with GDI meaning: cosmetic pens are one device pixel wide whatever the transform,
// geometric pens have a width in logical units, flat ends and an optional dash pattern.
#include <vector>

namespace plat {

enum class PenStyle { Solid, Alternate, UserDash, Clear };

// Ends and joins of a pen wider than 1 pixel: standard ones are flat with mitre joins; an
// ordinary GDI pen has round ends and joins (a stroke of no length is a round dot); a
// geometric pen may have flat ends with round joins.
enum class PenShape { Standard, Round, FlatRound };

struct Pen {
    bool cosmetic = true;
    int width = 1;
    int colour = 0;
    PenStyle style = PenStyle::Solid;
    std::vector<int> dashes;  // user dash pattern: dash, gap, … in pixels
    PenShape shape = PenShape::Standard;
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

// A pen that draws nothing: shapes are only filled.
inline Pen clearPen() { return Pen{true, 1, 0, PenStyle::Clear, {}}; }
// A solid pen of the width with round ends and joins.
inline Pen roundPen(int colour, int width) {
    return Pen{width <= 1, width, colour, PenStyle::Solid, {}, PenShape::Round};
}
// A solid geometric pen of the width with flat ends and round joins.
inline Pen flatRoundPen(int colour, int width) {
    return Pen{false, width, colour, PenStyle::Solid, {}, PenShape::FlatRound};
}

}  // namespace plat
