#pragma once
// A sprite of premultiplied 32-bit pixels (TspriteStamp), read once and laid straight into
// the pixels a canvas lends, pixel for pixel as the canvas's alphaBlend at full strength by
// the sprite's own alpha lays it on an untransformed RGB32 bitmap: in each row the pixels
// from the first to the last one of the sprite that is not empty (all four bytes 0) within
// the bitmap, inside the clip; each channel the sprite's plus the pixel's times what the
// sprite's alpha leaves of it (rounded), at most 255, and the fourth byte 255.
#include <cstdint>
#include <vector>

#include "platform/canvas.h"
#include "style/i_style_spans.h"

namespace plat {
class Bitmap;
}

class TspriteStamp {
public:
    // The 32-bit sprite's pixels, its fourth bytes the alpha.
    void take(const plat::Bitmap& sprite);
    // Lays it with its top-left pixel at (left, top).
    void lay(const plat::Canvas::DirectPixels& pixels, int left, int top);
    // Asks for the pixels it would lay there to be fetched, ahead of laying it.
    void prefetch(const plat::Canvas::DirectPixels& pixels, int left, int top) const;

private:
    struct Tpixel {
        std::uint32_t ink;   // the sprite's pixel as it lies in memory
        std::uint32_t keep;  // 255 less its alpha
    };
    // Mixes count sprite pixels over as many target pixels.
    static void mix(std::uint32_t* target, const Tpixel* sprite, int count);

    int width_ = 0, height_ = 0;
    std::vector<Tpixel> pixels_;  // row by row
    std::vector<int> first_, last_;  // the row's first and last pixel that is not empty; last < first: none
    TspanClip clip_;
};
