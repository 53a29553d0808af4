#pragma once
// Pixel loops on 1-bit bitmaps, exact to the pixel, on their colour-table indexes (0 or 1):
// GDI's border flood fill and the exclusive-or combine of two bitmaps (SRCINVERT).
#include "platform/bitmap.h"

namespace plat {

// Fills with index fill every pixel 4-connected to (x, y) through pixels whose index is not
// border, as a border flood fill does. False, nothing changed, when the bitmap is not 1-bit,
// (x, y) lies outside it or has the border index.
bool borderFill(Bitmap& bitmap, int x, int y, int border, int fill);

// Each pixel of target becomes its index exclusive-or the index of source's pixel at the same
// place, over the size both have; nothing unless both are 1-bit.
void xorCombine(Bitmap& target, const Bitmap& source);

}  // namespace plat
