#pragma once
// The image size page's arithmetic (TimageSizeRules): the thumbnail of the source picture, the
// width typed in pixels with the height that keeps the picture's proportions, and the
// uncompressed size of the image at three bytes a pixel.
//
// Rules:
// - The thumbnail is 400 wide and as high as the source's proportions give (rounded, halves
//   to even); a source of no size makes none.
// - A width is taken when it is a whole number above 50 whose image keeps within the image
//   limit (plat::fitsImageLimit); any other text leaves the size as it was. Sizes are worked
//   in 64 bits.
#include <cstdint>
#include <string>

struct TimageSizeRules {
    static constexpr int kThumbWidth = 400;

    TimageSizeRules() = default;
    // wid, hei := the source's size.
    TimageSizeRules(int sourceWidth, int sourceHeight);
    // The width edit's text; true when it changed the size.
    bool typed(const std::string& text);
    int thumbHeight() const;
    // "1.43": megabytes with 2 decimals and a point.
    std::string megabytes() const;

    int sourceWidth = 0, sourceHeight = 0;
    int wid = 0, hei = 0;
};
