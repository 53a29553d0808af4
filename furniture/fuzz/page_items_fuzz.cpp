// Key lines of the location-map, legend and image items as other programs and people write
// them, hexadecimal picture data included: each item reads them, writes its lines, reads
// those and writes the same lines again; the image item draws what it read.
#include <cstdint>
#include <string>

#include "foundation/testing/desktop_fuzz.h"
#include "foundation/testing/fuzz_support.h"
#include "furniture/fuzz/key_lines_round_trip.h"
#include "furniture/i_imagedata.h"
#include "furniture/i_legdata.h"
#include "furniture/i_locdata.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

// Caches that the system's font library keeps for the life of the process are no leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

void drawImage(const std::string& text) {
    TStringList in;
    in.setText(text);
    TimageData item;
    item.dir = fuzzRoot().string() + "/";
    item.loadfromList(in);
    plat::Bitmap bm(80, 60);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    plat::Canvas canvas(bm);
    item.Draw(canvas, {0, 0, 80, 60});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text;
    if (!fuzzInput(data, size, kMaxInput, text)) return 0;
    startDesktopServices();
    checkRoundTrip<TlocData>(text, "the location map's lines do not read back as they were");
    checkRoundTrip<TlegData>(text, "the legend's lines do not read back as they were");
    checkRoundTrip<TimageData>(text, "the image item's lines do not read back as they were");
    drawImage(text);
    return 0;
}
