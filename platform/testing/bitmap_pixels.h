#pragma once
// Tests: a bitmap's pixels row by row (0x00BBGGRR, as plat::Bitmap::pixel reads them), to
// compare pictures whole.
#include <vector>

#include "platform/bitmap.h"

namespace plat::testing {

inline std::vector<int> pixelsOf(const Bitmap& bitmap) {
    std::vector<int> pixels;
    pixels.reserve(static_cast<std::size_t>(bitmap.width()) * static_cast<std::size_t>(bitmap.height()));
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) pixels.push_back(bitmap.pixel(x, y));
    return pixels;
}

}  // namespace plat::testing
