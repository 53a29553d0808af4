// Stroke masks and regions from bytes through the region map: a byte of width and one of height
// (1 to 64 pixels), the mask's rows (leftmost pixel the top bit), then rectangles of five bytes
// (left, top, right, bottom, the mode combining it into a region). The mask's region holds
// exactly the pixels with a white pixel at, left of, above or above-left of them; tracing it and
// the rectangles' region always ends, gives true exactly for a region with pixels, and every
// ring is closed, of four points or more, in steps of one pixel over pixels of its region.
#include <cstdint>
#include <optional>
#include <string>

#include "editing/e_rgnMap.h"
#include "foundation/testing/fuzz_support.h"
#include "platform/bitmap.h"
#include "platform/region.h"

namespace {

constexpr int kMaxSide = 64;
constexpr std::size_t kMaxInput = 2 + kMaxSide * kMaxSide / 8 + 5 * 32;

bool white(const plat::Bitmap& bm, int x, int y) {
    return x >= 0 && y >= 0 && x < bm.width() && y < bm.height() && (bm.scanLine(y)[x >> 3] >> (7 - (x & 7)) & 1);
}

template <class TRegion>
void checkRings(const TRegion& region, const TpolyPoints& xy) {
    for (const Tpoints& ring : xy) {
        fuzzCheck(ring.size() >= 4 && ring.front() == ring.back(), "a ring not closed or too short");
        for (std::size_t i = 0; i < ring.size(); ++i) {
            fuzzCheck(region.contains(ring[i].x, ring[i].y), "a ring point outside its region");
            if (i == 0) continue;
            const int step = std::abs(ring[i].x - ring[i - 1].x) + std::abs(ring[i].y - ring[i - 1].y);
            fuzzCheck(step == 1, "a step of other than one pixel");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes) || bytes.size() < 2) return 0;
    const auto byteAt = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    const int width = 1 + byteAt(0) % kMaxSide, height = 1 + byteAt(1) % kMaxSide;
    plat::Bitmap mask(width, height);
    mask.setPixelFormat(plat::PixelFormat::pf1bit);
    std::size_t at = 2;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = mask.scanLine(y);
        for (int i = 0; i < (width + 7) / 8; ++i) row[i] = at < bytes.size() ? byteAt(at++) : 0;
    }
    TrgnMap rm;
    const std::optional<plat::MonoRegion> region = rm.MaskToRgn(mask);
    bool any = false;
    for (int y = 0; y <= height; ++y)
        for (int x = 0; x <= width + 8; ++x) {
            const bool expected = white(mask, x, y) || white(mask, x - 1, y) || white(mask, x, y - 1) ||
                                  white(mask, x - 1, y - 1);
            any = any || expected;
            fuzzCheck((region && region->contains(x, y)) == expected, "a region pixel without a mask pixel by it");
        }
    fuzzCheck(region.has_value() == any, "a region without white pixels or none with them");
    plat::Bitmap canvas(kMaxSide + 2, kMaxSide + 2);
    canvas.setPixelFormat(plat::PixelFormat::pf1bit);
    TpolyPoints xy;
    fuzzCheck(rm.RgnToXY(canvas, region ? &*region : nullptr, xy) == any, "traced without a region");
    if (region) checkRings(*region, xy);

    plat::Region r;
    for (; at + 5 <= bytes.size(); at += 5) {
        const auto side = [&](std::size_t i) { return byteAt(at + i) % (kMaxSide + 2); };
        r = plat::Region::combined(r, plat::Region(plat::Rect{side(0), side(1), side(2), side(3)}),
                                   1 + byteAt(at + 4) % 4);
    }
    xy.clear();
    fuzzCheck(rm.RgnToXY(canvas, &r, xy) == !r.isEmpty(), "traced without a region");
    checkRings(r, xy);
    return 0;
}
