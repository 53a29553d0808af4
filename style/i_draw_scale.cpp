/*
 * Turns style sizes into pixels: at 4 pixels per millimetre, 0.1 mm gives 0.4, raised to 1.
 */
#include "style/i_draw_scale.h"

#include "foundation/i_base_round.h"

double TdrawScale::pixelsD(double size, double min) const {
    const double pixels = onGround ? size / (mp == 0 ? 1.0 : mp) : size * ppmm;
    return pixels < min && size > 0 ? min : pixels;
}

int TdrawScale::pixels(double size) const { return roundEven(pixelsD(size)); }
