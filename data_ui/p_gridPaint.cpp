/*
 * Drawing steps that set the pen, brush or font they need on the caller's canvas and leave it set,
 * except glyphIn, which puts the earlier font back.
 */
#include "data_ui/p_gridPaint.h"

#include <cstdlib>

#include "foundation/i_base_os.h"

namespace gridPaint {

plat::Pen pen(TColor colour, plat::PenStyle style) {
    plat::Pen p;
    p.colour = colour;
    p.style = style;
    return p;
}

void fill(plat::Canvas& c, const plat::Rect& box, TColor colour) {
    c.setBrushStyle(plat::BrushStyle::Solid);
    c.setBrushColour(colour);
    c.fillRect(box);
}

void line(plat::Canvas& c, int x1, int y1, int x2, int y2, TColor colour) {
    c.setPen(pen(colour));
    c.polyline({{x1, y1}, {x2, y2}});
}

// Right and bottom are taken as just outside the box, so the lines run one pixel inside them: for
// 0, 0, 10, 5 the far corner is 9, 4.
void frame(plat::Canvas& c, const plat::Rect& box, TColor colour) {
    c.setPen(pen(colour));
    c.polyline({{box.left, box.top}, {box.right - 1, box.top}, {box.right - 1, box.bottom - 1}, {box.left, box.bottom - 1},
                {box.left, box.top}});
}

void interfaceFont(plat::Canvas& c) {
    c.setFontName(os->fontname());
    c.setFontSize(os->fontsize());
    c.setOpaqueText(false);
    c.setTextAlign(plat::taLeft | plat::taTop);
}

void glyphIn(plat::Canvas& c, const std::string& face, const std::string& text, const plat::Rect& box, TColor colour) {
    const plat::Font saved = c.font();
    c.setFontName(face);
    c.setFontHeight(-std::max(6, box.height()));
    c.setFontColour(colour);
    // Measured after face and height are set, as the centring needs this glyph's own size: a box
    // 20 wide and a text 8 wide leave 6 on the left.
    const plat::TextMetrics m = c.textMetrics();
    const int h = m.ascent + m.descent;
    c.textOut(box.left + (box.width() - c.textWidth(text)) / 2, box.top + (box.height() - h) / 2, text);
    c.setFont(saved);
}

}  // namespace gridPaint
