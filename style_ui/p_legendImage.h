#pragma once
// The pixel size of a legend saved as an image at 300 dots per inch, and whether such an
// image may be made at all.
//
// Rules:
// - Each side is the size in millimetres × 300 / 25.4, rounded.
// - A size that is not finite or not above 0, or whose bitmap passes the image limit
//   (platform/image_limits.h), is refused with the reason; nothing is saved then.
#include <string>

struct TlegendImageSize {
    int width = 0, height = 0;
    std::string refusal;  // empty when the image may be made
};

constexpr double legendImageDpi = 300;

TlegendImageSize legendImageSize(double widthMm, double heightMm);
