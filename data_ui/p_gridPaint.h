#pragma once
// The few drawing steps the grid, its headers and the table view share: solid fills, one-pixel
// lines, the interface font on a canvas and a glyph centred in a box.
#include <string>

#include "foundation/i_base_types.h"
#include "platform/canvas.h"

namespace gridPaint {

constexpr TColor black = 0, grey = 0x808080, silver = 0xC0C0C0, white = 0xFFFFFF, red = 0x0000FF, blue = 0xFF0000,
                 green = 0x008000, maroon = 0x000080, navy = 0x800000, yellow = 0x00FFFF;
constexpr TColor createBlue = 234 << 16 | 200 << 8 | 172;  // RGB(172, 200, 234)

plat::Pen pen(TColor colour, plat::PenStyle style = plat::PenStyle::Solid);
void fill(plat::Canvas& c, const plat::Rect& box, TColor colour);
void line(plat::Canvas& c, int x1, int y1, int x2, int y2, TColor colour);
// The outline of a box in the colour, nothing filled.
void frame(plat::Canvas& c, const plat::Rect& box, TColor colour);
// The interface font at the default size, transparent, aligned at its top left.
void interfaceFont(plat::Canvas& c);
// The text centred in the box in the face and colour; the font is restored after.
void glyphIn(plat::Canvas& c, const std::string& face, const std::string& text, const plat::Rect& box, TColor colour);

}  // namespace gridPaint
