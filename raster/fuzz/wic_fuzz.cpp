// The codec on any bytes, from memory and from a file (which TIFFs and BMPs are read from a
// rectangle at a time): an image it opens has a supported output form, its largest 16-bit
// sample is the one measured on loading, and rectangles of any box (taken from the input's
// last bytes) decode within the bitmap, or are refused when they miss the image or, read
// windowed, cannot be decoded.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/testing/desktop_fuzz.h"
#include "foundation/testing/fuzz_support.h"
#include "raster/i_wic.h"

// Caches that the system's font library keeps for the life of the process are no leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr std::size_t kMaxInput = 256 * 1024;
constexpr int kBoxes = 4;

// A signed coordinate from two bytes of the tail, around the image's size.
int coordinate(const std::string& bytes, std::size_t at) {
    if (at + 1 >= bytes.size()) return 0;
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8) / 64;
}

void extractBoxes(Twic& wic, const std::string& bytes) {
    const std::size_t tail = bytes.size() >= 8 * kBoxes ? bytes.size() - 8 * kBoxes : 0;
    for (int i = 0; i < kBoxes; ++i) {
        const std::size_t at = tail + 8 * static_cast<std::size_t>(i);
        const int x = coordinate(bytes, at), y = coordinate(bytes, at + 2);
        const int width = coordinate(bytes, at + 4), height = coordinate(bytes, at + 6);
        const bool inside = x < static_cast<int>(wic.fwid) && y < static_cast<int>(wic.fhei) && width > 0 && height > 0;
        const bool done = wic.extract(x, y, width, height);
        fuzzCheck(!done || inside, "a rectangle decoded outside the image");
        // A file read windowed decodes only what is locked: damaged pixels refuse there.
        fuzzCheck(done || !inside || (wic.wic->isWindowed() && !wic.err().empty()),
                  "a rectangle inside refused");
        // The rectangle is cut to the image from its corner, a negative one counting as 0.
        if (done)
            fuzzCheck(wic.fbm->width() >= std::min(width, static_cast<int>(wic.fwid) - std::max(x, 0)) &&
                          wic.fbm->height() >= std::min(height, static_cast<int>(wic.fhei) - std::max(y, 0)),
                      "a bitmap smaller than the rectangle decoded");
    }
}

void checkLoaded(Twic& wic, bool loaded, const std::string& bytes) {
    if (!loaded) {
        fuzzCheck(!wic.fbm && wic.format() == plat::PixelFormat::pf32bit, "a refused image left open");
        return;
    }
    fuzzCheck(wic.format() != plat::PixelFormat::pf32bit && wic.fbm, "an open image without an output form");
    fuzzCheck(wic.getMaxWord() == wic.maxword, "the largest sample differs from the one measured on loading");
    extractBoxes(wic, bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startDesktopServices();
    const std::vector<std::uint8_t> mem(bytes.begin(), bytes.end());
    Twic fromMemory, fromFile;
    checkLoaded(fromMemory, fromMemory.loadFromStream(&mem), bytes);
    checkLoaded(fromFile, fromFile.loadFromFile(inputFile("image", bytes)), bytes);
    return 0;
}
