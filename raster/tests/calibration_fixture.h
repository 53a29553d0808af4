#pragma once
// Trailer blocks made byte by byte for the calibration tests.
#include <gtest/gtest.h>

#include <cstdint>

#include "raster_fixture.h"
#include "vector/i_Dra_real48.h"

inline Tbytes real48Bytes(double v) {
    std::uint8_t b[6];
    EXPECT_TRUE(toReal48(v, b));
    return Tbytes(reinterpret_cast<const char*>(b), 6);
}

// A main block of x1, y, S and dpi with the version's end (version 4: the height 300 too).
inline Tbytes trailerBlock(double x1, double y, double scale, std::uint16_t dpi, int version) {
    Tbytes b = real48Bytes(x1) + real48Bytes(y) + real48Bytes(scale);
    putNumber(b, dpi, 2, false);
    if (version == 4) putNumber(b, 300, 2, false);
    return b + char(version) + '\xED';
}

inline Tbytes trailerExtensionBlock() { return Tbytes(24, '\0') + "\x04\xED"; }

// S of a trailer of pixel size mp.
inline double trailerScaleOf(double mp) { return 300 * mp / 25.4 * 1000; }
