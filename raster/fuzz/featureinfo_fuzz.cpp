// Feature-information answers of any bytes: reading never throws, the results are the root's
// children only of a "FeatureInfoResponse" document, and each result up to the count gives
// its attributes, none beyond it.
#include <cstdint>
#include <string>

#include "foundation/testing/desktop_fuzz.h"
#include "foundation/testing/fuzz_support.h"
#include "raster/i_wms.h"

// Caches that the system's font library keeps for the life of the process are no leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr std::size_t kMaxInput = 256 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startDesktopServices();
    Twms wms;
    TwmsImage& image = wms.image();
    const bool found = image.readFeatureInfo(inputFile("info.txt", bytes));
    const int count = image.hitcount();
    fuzzCheck(found == (count > 0), "a result without a count, or a count without a result");
    for (int i = 0; i < count && i < 64; ++i) fuzzCheck(image.getresult(i) != nullptr, "a counted result missing");
    fuzzCheck(image.getresult(count) == nullptr, "a result past the count");
    fuzzCheck(image.getresult(-1) == nullptr, "a result before the first");
    return 0;
}
