#pragma once
// Drawing of a scale bar (TscalebarDraw) at the top left of a pixel box: the steps of its
// design, the labels above the bar, the unit name after the end label and, optionally, the
// numeric scale below. Lengths in millimetres become pixels at ppmm, a positive length at
// least one pixel. Nothing is drawn below half a pixel a millimetre.
//
// The step is chosen anew when the screen is at least as fine as ppmm, or no step is known;
// on a finer target (a print) the steps and count of the last draw are repeated. The draw
// keeps the bar's working values and may change its settings as choosing the steps does;
// it also converts an older design choice once, switches the minor scale off for design 3
// and gives "fixed size" with no length a length of 10.
#include "furniture/i_scalebar.h"
#include "platform/rect.h"

namespace plat {
class Canvas;
}

class TscalebarDraw {
public:
    void Draw(Tscalebar& bar, plat::Canvas& canvas, const plat::Rect& box, double ppmm, double magnify = 1);

private:
    // The number of steps for this draw, bar.laststeps when repeating a print's steps.
    int stepCount(Tscalebar& bar, plat::Canvas& canvas, const plat::Rect& box, bool repeat);
    void drawSteps(const Tscalebar& bar, plat::Canvas& canvas, int count);
    // One step or division of the width from x1: its tick, its level line or its filled box.
    void drawStep(const Tscalebar& bar, plat::Canvas& canvas, int step, double x1, double width, int rowTop, int rowBottom);
    void drawDivisions(const Tscalebar& bar, plat::Canvas& canvas, double x1, int rowTop, int rowBottom);
    void flipFill(const Tscalebar& bar, plat::Canvas& canvas, double x1, double x2, int rowTop, int rowBottom);
    void drawEnd(const Tscalebar& bar, plat::Canvas& canvas, int count);
    void drawLabel(const Tscalebar& bar, plat::Canvas& canvas, int step, double x);
    void line(plat::Canvas& canvas, double x1, int y1, double x2, int y2) const;
    void fill(plat::Canvas& canvas, double x1, int y1, double x2, int y2, TColor colour) const;
    static std::string endText(const Tscalebar& bar, int lastStep);

    double pxPerMetre = 0; // pixels on paper of a metre (a degree) on the ground
    double stepPx = 0;     // the major step on paper, pixels
    double x0 = 0;         // the bar's start
    int th = 1;            // text height
    int top = 0, bottom = 0, middle = 0;
    bool minorOn = false;  // the first step is subdivided
    bool topLevel = true;  // the level of designs 1 to 3
    int labelTop = 0;      // the top of the labels
};
