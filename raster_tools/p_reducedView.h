#pragma once
// An image file beyond the image limit shown reduced, never held whole: the file read a band
// of rows at a time, each shown pixel the mean colour of the square block of file pixels it
// covers. The pages that work on such a file (calibration, clip, modify) show it so and keep
// their positions in file pixels.
//
// Rules:
// - The block's side (the factor) is 8 or a multiple of 8, the least that brings both sides
//   within kReducedSide shown pixels; blocks at the right and bottom edges cover what is
//   left of the file.
// - A monochrome file shows in grey, an 8-bit bitmap of the levels of its two colours; any
//   other in 24-bit colour.
// - Shown pixel (sx, sy) covers file pixels factor * sx up to factor * (sx + 1): a shown
//   position times the factor is the file position, and the shown image covers its size
//   times the factor in file pixels (past the file's own edge by less than a block).
#include <string>

#include "platform/rect.h"

namespace plat {
class Bitmap;
}

class TreducedView {
public:
    static constexpr int kReducedSide = 2048;

    // The factor for a file of w x h pixels.
    static int factorFor(int w, int h);
    // The shown pixels along a file's side of `side` pixels in blocks of `factor`.
    static int shownSide(int side, int factor);
    // Reads the file reduced into `into` (left as it was on failure, with the reason in err).
    bool load(const std::string& filename, plat::Bitmap& into);

    // The file pixels that the shown pixels of `shown` cover, and the shown pixels that hold
    // the file pixels of `file` (a partly covered block counts whole; file positions past
    // 2^31 - 1 held at it).
    plat::Rect fileBox(const plat::Rect& shown) const;
    plat::Rect shownBox(const plat::Rect& file) const;

    int factor = 1;
    std::string err;
};
