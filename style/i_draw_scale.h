#pragma once
// The pixel rule of style sizes (TdrawScale): a size is millimetres on paper, or metres on
// the ground for a style sized on the ground. A value: it belongs to one draw.
#include "foundation/i_base_types.h"

struct TdrawScale {
    double ppmm = 4.0;      // pixels per millimetre of the output drawn
    double mp = 1.0;        // metres on the ground per pixel of the view drawn; 0 reads as 1
    bool onGround = false;  // the style drawn is sized on the ground

    // The size in pixels; a positive size is at least min.
    double pixelsD(double size, double min = 1) const;
    // Rounded, halves to even.
    int pixels(double size) const;
};
