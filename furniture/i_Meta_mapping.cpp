/*
 * Works out the window and viewport of a metafile page by arithmetic alone, asking no device, so
 * equal arguments give equal mappings.
 */
#include "furniture/i_Meta_mapping.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/i_base_round.h"

int gdiMulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    // The product is formed in 64 bits, so it cannot overflow before the division. A quotient
    // beyond 2147483647 either way gives -1, which can also be a true result.
    const double v = std::round(static_cast<double>(std::int64_t(a) * b) / c);
    constexpr double kLargest = std::numeric_limits<int>::max();
    return v > kLargest || v < -kLargest ? -1 : static_cast<int>(v);
}

TmetaMapping metaMapping(double ppmm, double height, int invert, const TmetaDevice& device) {
    // With ppmm 100 and a screen of 508 mm over 1920 pixels, x is 100000 * 508 / 1920 = 26458.
    const int units = roundEven(ppmm * 1000);
    const int x = gdiMulDiv(units, device.horzSizeMm, device.horzRes);
    const int y = gdiMulDiv(units, device.vertSizeMm, device.vertRes);
    const int pageHmm = roundEven(height * 100);
    TmetaMapping m;
    m.mapMode = invert <= 10 ? TmetaMapping::anisotropic : 0;
    m.viewportExt = {1000, 1000};
    switch (invert) {
        case 1:
        case 10: m.windowExt = {x, y}; break;
        case 2:
            m.windowExt = {x, y};
            m.viewportExt = {1000, -1000};
            // A very small ppmm can round y to 0; the origin then stays 0 instead of being divided
            // by it.
            m.viewportOrg = {0, y != 0 ? roundEven(double(pageHmm) / y * 100) : 0};
            break;
        case 3:
            m.windowExt = {x, y};
            m.windowOrg = {0, roundEven(height * 100)};
            m.viewportOrg = {0, y != 0 ? roundEven(height * 100 / (y / 1000.0)) : 0};
            break;
        default:
            m.windowExt = {x, -y};
            m.windowOrg = {0, roundEven(pageHmm / 10.0)};
            break;
    }
    return m;
}
