// Metafiles as other programs write them: the bytes are kept as read and played onto
// bitmaps of two sizes, which steps over what the player does not draw, and into a box far
// larger than its bitmap, as a page zoomed in shows a picture.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/testing/desktop_fuzz.h"
#include "foundation/testing/fuzz_support.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/metafile.h"

// Caches that the system's font library keeps for the life of the process are no leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr std::size_t kMaxInput = 256 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startDesktopServices();
    plat::Metafile meta;
    if (!meta.load({bytes.begin(), bytes.end()})) return 0;
    fuzzCheck(meta.bytes() == std::vector<std::uint8_t>(bytes.begin(), bytes.end()), "the bytes are not kept as read");
    meta.recordCount();
    for (const plat::Rect box : {plat::Rect{0, 0, 64, 64}, plat::Rect{10, 5, 210, 105}, plat::Rect{0, 0, 40000, 40000}}) {
        plat::Bitmap bm(std::min(box.right, 256), std::min(box.bottom, 256));
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
        plat::Canvas canvas(bm);
        meta.play(canvas, box);
    }
    return 0;
}
