/*
 * Builds the one-bit pictures that the tracing benchmarks share. strokeMask starts from a cleared
 * bitmap and sets or clears round patches in it through dab, which clips them at the bitmap's
 * sides. Its generator is seeded afresh, so a kind gives the same pixels at every call.
 */
#pragma once
// Stroke masks of the stroke engine's 1000 x 1000 bitmaps for the region map's benchmarks:
// 0 painted whole, 1 a brushed disc with fifty unpainted holes, 2 2,000 scattered dabs.
#include <algorithm>
#include <cmath>
#include <random>

#include "platform/bitmap.h"

namespace editing_bench {

constexpr int kSide = 1000;

inline plat::Bitmap blankMask() {
    plat::Bitmap bm(kSide, kSide);
    bm.setPixelFormat(plat::PixelFormat::pf1bit);
    for (int y = 0; y < kSide; ++y) std::fill_n(bm.scanLine(y), bm.bytesPerLine(), 0);
    return bm;
}

inline void dab(plat::Bitmap& bm, double cx, double cy, double r, bool on) {
    for (int y = std::max(0, int(cy - r)); y <= std::min(kSide - 1, int(cy + r)); ++y) {
        const double half = std::sqrt(std::max(0.0, r * r - (y - cy) * (y - cy)));
        std::uint8_t* row = bm.scanLine(y);
        for (int x = std::max(0, int(cx - half)); x <= std::min(kSide - 1, int(cx + half)); ++x) {
            // The leftmost pixel is the highest bit of its byte: x = 10 is bit 0x20 of byte 1.
            const auto bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
            row[x >> 3] = on ? row[x >> 3] | bit : row[x >> 3] & static_cast<std::uint8_t>(~bit);
        }
    }
}

inline plat::Bitmap strokeMask(int kind) {
    plat::Bitmap bm = blankMask();
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(0, kSide);
    if (kind == 0) {
        for (int y = 0; y < kSide; ++y) std::fill_n(bm.scanLine(y), kSide / 8, 0xFF);
    } else if (kind == 1) {
        dab(bm, 500, 500, 490, true);
        // Centres fall between 250 and 750, at most about 354 from the disc's centre, so a hole of
        // radius 12 stays within the radius of 490.
        for (int i = 0; i < 50; ++i) dab(bm, 250 + at(random) / 2, 250 + at(random) / 2, 12, false);
    } else {
        for (int i = 0; i < 2000; ++i) dab(bm, at(random), at(random), 6, true);
    }
    return bm;
}

}  // namespace editing_bench
