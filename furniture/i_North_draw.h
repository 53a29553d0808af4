#pragma once
// Drawing of north arrows (TnorthDraw) into a pixel box: h is the smaller side of the box
// and the designs are centred in it. The canvas's font, pen and brush colours are the
// arrow's colour while a design draws and the style layer's defaults afterwards.
//
// The symbol font's arrows (codes 217, 225, 233 and 241) are drawn as vector shapes of the
// same form; design 14 draws its character from the font, a symbol-font code taken as the
// Unicode symbol of the same form. A sun path has no sector beyond the polar circles.
// Design 15 fits its bitmap into the box, white see-through; design 16 its metafile, the
// margins untouched. A picture that is missing or cannot be read shows as a white box
// outlined in silver.
#include <string>

#include "furniture/i_North.h"
#include "platform/rect.h"

namespace plat {
class Canvas;
}

class TnorthDraw {
public:
    void Draw(Tnorth& north, plat::Canvas& canvas, const plat::Rect& box, double ppmm);
    // The character index of fontname fitted into box, bold and italic as the arrow has them.
    void NorthFont(const Tnorth& north, plat::Canvas& canvas, const plat::Rect& box, const std::string& fontname,
                   int index);
    void Rose(const Tnorth& north, plat::Canvas& canvas, const plat::Rect& box, int choice);

    // The Unicode symbol of a symbol-font code; other codes stand for themselves.
    static char32_t symbolOf(int code);
    // The sun path's half-angle A (radians) for a latitude in degrees; false beyond the polar
    // circles, where the sun path has no sector.
    static bool sunPathAngle(double latitude, double& angle);
    static constexpr double obliquity = 0.41015237421866746;  // 23.5 degrees

private:
    void symbolWithLabel(const Tnorth& north, plat::Canvas& canvas, const plat::Rect& box, int code, double factor);
    void letterWithArrow(const Tnorth& north, plat::Canvas& canvas, const plat::Rect& box);
    void sunPath(const Tnorth& north, plat::Canvas& canvas, const plat::Rect& box);
    void picture(const Tnorth& north, plat::Canvas& canvas, const plat::Rect& box);
    void older(const Tnorth& north, plat::Canvas& canvas, const plat::Rect& box, int choice);
    // The symbol-font arrow of code in a square cell of side size, top centre at (x, y).
    void arrowSymbol(plat::Canvas& canvas, int code, int x, int y, int size, TColor colour);
    void pointGroup(plat::Canvas& canvas, TColor colour, int penWidth, double w, double a, double b, double s,
                    bool shortDiagonals);
    void label(plat::Canvas& canvas, const Tnorth& north, int charHeight);

    double cx = 0, cy = 0;  // the centre
};
