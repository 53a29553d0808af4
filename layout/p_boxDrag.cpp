/*
 * Moves a box's edges with the cursor, and turns a rectangle drawn on the page into a box. Each
 * adjustbox call adds the step since the last one, so the caller keeps the values and the down
 * pixel between calls. Snapping is left to snapbox, which draggedBox calls itself.
 */
#include "layout/p_boxDrag.h"

#include <cmath>
#include <cstdlib>

#include "foundation/i_base_round.h"

namespace {

// The hit code holds all the bits of the edge.
bool has(int hit, int bits) { return (hit & bits) == bits; }

double snapped(double v) { return roundEven(v / TboxDrag::snapMM) * TboxDrag::snapMM; }

}  // namespace

void TboxDrag::adjustbox(double& leftmm, double& topmm, double& widthmm, double& heightmm, int& downx, int& downy,
                         int cursorx, int cursory, int hit, double mmPerPixel) {
    // Once past the threshold an axis stays free, even if the cursor comes back. 4 pixels do not
    // pass; at 5 the box moves by all 5.
    if (!xmoved_) xmoved_ = std::abs(cursorx - downx) > threshold;
    if (!ymoved_) ymoved_ = std::abs(cursory - downy) > threshold;
    double dx = 0, dy = 0;
    if (xmoved_) {
        dx = (cursorx - downx) * mmPerPixel;
        downx = cursorx;
    }
    if (ymoved_) {
        dy = (cursory - downy) * mmPerPixel;
        downy = cursory;
    }
    // The width loses what left gains, so the right edge stays put.
    if (has(hit, boxHit::left)) {
        leftmm += dx;
        widthmm -= dx;
    }
    if (has(hit, boxHit::right)) widthmm += dx;
    if (has(hit, boxHit::top)) {
        topmm += dy;
        heightmm -= dy;
    }
    if (has(hit, boxHit::bottom)) heightmm += dy;
    if (hit == boxHit::inside) {
        leftmm += dx;
        topmm += dy;
    }
}

void TboxDrag::snapbox(double& leftmm, double& topmm, double& widthmm, double& heightmm) {
    leftmm = snapped(leftmm);
    topmm = snapped(topmm);
    widthmm = snapped(widthmm);
    heightmm = snapped(heightmm);
}

// On a 297 mm page, y from 200 to 250 with parentY 10 gives top 297 - 250 - 10 = 37 and height 50.
TboxMM draggedBox(double wx1, double wy1, double wx2, double wy2, double pageHeightMM, double parentX,
                  double parentY) {
    const double left = std::fmin(wx1, wx2), right = std::fmax(wx1, wx2);
    const double top = std::fmax(wy1, wy2), bottom = std::fmin(wy1, wy2);
    TboxMM b{left - parentX, pageHeightMM - top - parentY, right - left, top - bottom};
    TboxDrag::snapbox(b.leftmm, b.topmm, b.widthmm, b.heightmm);
    return b;
}

