#pragma once
// Where a page of widthmm by heightmm lies when fitted into a pixel box (TpageFit): the
// pixels a millimetre that fit it whole, and the page's rectangle centred in the box. A page
// without width or height fits at 0 into an empty rectangle at the box's centre.
#include "platform/rect.h"

struct TpageFit {
    double ppmm = 0;
    plat::Rect page;
};
TpageFit fitPage(double widthmm, double heightmm, const plat::Rect& box);
