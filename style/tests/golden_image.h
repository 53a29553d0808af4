#pragma once
// Drawn bitmaps compared with golden PNG images in style/tests/golden/, so that a change of
// look shows. A pixel differs when one of its channels is off by more than `tolerance`; the
// image matches while at most `share` of its pixels differ. With QV_WRITE_GOLDEN=1 in the
// environment the images are written afresh instead (then look at them before committing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/decoded_image.h"
#include "platform/testing/build_paths.h"

namespace golden {

inline std::string path(const std::string& name) {
    return std::string(plat::testing::testDir()) + "golden/" + name + ".png";
}

inline bool updating() {
    const char* value = std::getenv("QV_WRITE_GOLDEN");
    return value && std::strcmp(value, "1") == 0;
}

inline testing::AssertionResult write(const plat::Bitmap& bm, const std::string& name) {
    std::vector<std::uint8_t> bytes;
    if (!plat::encodeBitmap(bm, "png", 0, 0, bytes)) return testing::AssertionFailure() << "cannot encode " << name;
    std::ofstream out(path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return out ? testing::AssertionSuccess() : testing::AssertionFailure() << "cannot write " << path(name);
}

inline int channelGap(int a, int b) {
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int gap = std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF));
        most = gap > most ? gap : most;
    }
    return most;
}

inline testing::AssertionResult matches(const plat::Bitmap& bm, const std::string& name, int tolerance = 16,
                                        double share = 0.005) {
    if (updating()) return write(bm, name);
    plat::DecodedImage image;
    if (!image.loadFromFile(path(name)))
        return testing::AssertionFailure() << "no golden image " << path(name) << " (QV_WRITE_GOLDEN=1 makes it)";
    if (image.width() != bm.width() || image.height() != bm.height())
        return testing::AssertionFailure() << name << ": " << bm.width() << "x" << bm.height() << " drawn, "
                                           << image.width() << "x" << image.height() << " golden";
    plat::ImageLock lock;
    if (!image.convertToBits(32) || !image.lock({0, 0, image.width(), image.height()}, lock))
        return testing::AssertionFailure() << name << ": golden image unreadable";
    int differing = 0;
    std::ostringstream first;
    for (int y = 0; y < bm.height(); ++y) {
        const std::uint8_t* row = lock.data + std::size_t(y) * lock.stride;
        for (int x = 0; x < bm.width(); ++x) {
            const std::uint8_t* p = row + 4 * x;
            const int expected = p[2] | p[1] << 8 | p[0] << 16;
            if (channelGap(bm.pixel(x, y), expected) <= tolerance) continue;
            if (differing++ == 0)
                first << " first at (" << x << ", " << y << "): " << std::hex << bm.pixel(x, y) << " drawn, "
                      << expected << " golden";
        }
    }
    if (differing <= share * bm.width() * bm.height()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << name << ": " << differing << " pixels differ;" << first.str();
}

}  // namespace golden
