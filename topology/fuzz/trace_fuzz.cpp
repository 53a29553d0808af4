// Raster tracing of 1-bit bitmaps of any content: two bytes of size (1 to 64 pixels a side),
// a byte of options (polygons, smallest polygon, dangles, tidying, islands, the image border,
// which colour the table holds first), then the rows' bytes. convert answers by its error,
// delivers lines (or polygons) inside the image's box, and without islands one ring a polygon.
#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/testing/desktop_fuzz.h"
#include "foundation/testing/fuzz_support.h"
#include "platform/bitmap.h"
#include "topology/p_geomBits.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr std::size_t kMaxInput = 3 + 64 * 8;
constexpr double kLeft = 1000, kTop = 5000, kPixel = 0.5;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes) || bytes.size() < 3) return 0;
    startDesktopServices();
    const int width = 1 + static_cast<std::uint8_t>(bytes[0]) % 64, height = 1 + static_cast<std::uint8_t>(bytes[1]) % 64;
    const std::uint8_t options = static_cast<std::uint8_t>(bytes[2]);
    plat::Bitmap bm(width, height);
    bm.setPixelFormat(plat::PixelFormat::pf1bit);
    bm.setColourTable(options & 0x40 ? std::vector<int>{0xFFFFFF, 0} : std::vector<int>{0, 0xFFFFFF});
    std::size_t at = 3;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bm.scanLine(y);
        for (int i = 0; i < (width + 7) / 8; ++i) row[i] = at < bytes.size() ? static_cast<std::uint8_t>(bytes[at++]) : 0;
    }
    Tr2v r2v;
    r2v.asPolys = options & 1;
    r2v.smallestPoly = options & 2 ? 4 * kPixel * kPixel : 0;
    r2v.deleteDangles = options & 4;
    r2v.tidyLines = options & 8;
    r2v.withIslands = options & 16;
    r2v.withBounds = options & 32;
    TgobArray g;
    const bool done = r2v.convert(bm, kLeft, kTop, kPixel, g);
    fuzzCheck(done == (r2v.error == 0), "the answer is not the error");
    fuzzCheck(r2v.error == 0 || r2v.error == 3 || r2v.error == 4, "an error convert cannot give here");
    fuzzCheck(done || g.getcount() == 0 || r2v.error == 4, "objects left after a failure");
    const double slack = 1e-6;
    for (int i = 0; i < g.getcount(); ++i) {
        const Tgob& ob = *g.getItem(i);
        fuzzCheck(ob.obType() == (r2v.asPolys && done ? 6 : 2), "an object of the wrong type");
        fuzzCheck(r2v.withIslands || ob.obType() != 6 || ob.xy.size() == 1, "a polygon with islands");
        for (const Txyvalues& part : ob.xy)
            for (const xyrec& q : part)
                fuzzCheck(std::isfinite(q.x) && std::isfinite(q.y) && q.x >= kLeft - slack &&
                              q.x <= kLeft + width * kPixel + slack && q.y <= kTop + slack &&
                              q.y >= kTop - height * kPixel - slack,
                          "a point outside the image");
    }
    return 0;
}
