// Image headers as the probes take them: the same bytes as a JPEG, a PNG and a BMP, and
// through the raster manager's answers. A size found is one the format can hold; a probe
// that finds none leaves its outputs as they were.
#include <cstdint>
#include <string>

#include "foundation/testing/fuzz_support.h"
#include "raster/i_BitBase.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;
constexpr std::int32_t kUnset = -12345;

using Tprobe = bool (*)(const std::string&, std::int32_t&, std::int32_t&);

void probe(const std::string& file, Tprobe sizeOf, std::int32_t limit) {
    std::int32_t w = kUnset, h = kUnset;
    if (!sizeOf(file, w, h)) {
        fuzzCheck(w == kUnset && h == kUnset, "a probe that found nothing changed its outputs");
        return;
    }
    fuzzCheck(h >= 0 && h <= limit && (w >= 0 || sizeOf == static_cast<Tprobe>(GetBmpSize)) && w <= limit,
              "a size the format cannot hold");
    std::int32_t w2 = kUnset, h2 = kUnset, depth = 0;
    fuzzCheck(getWidthHeight(file, w2, h2) && w2 == w && h2 == h, "the manager answers another size");
    fuzzCheck(getBitDepth(file, depth) && depth > 0, "a bit depth that is not positive");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    probe(inputFile("image.jpg", bytes), GetJPGSize, 65535);
    probe(inputFile("image.png", bytes), GetPNGSize, INT32_MAX);
    probe(inputFile("image.bmp", bytes), static_cast<Tprobe>(GetBmpSize), INT32_MAX);
    return 0;
}
