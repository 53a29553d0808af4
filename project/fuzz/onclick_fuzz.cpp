// A layer's click action over any text: the input's first line as the "on click" value and
// the rest as further lines of the layer's group, read by the map (initOnClick with the
// group as section), then the layer's section written and read again: after one round
// what is written is a fixed point, and the click option stays within 1 to 7.
#include <cstdint>
#include <string>

#include "foundation/testing/fuzz_support.h"
#include "project/fuzz/input_folder.h"
#include "project/testing/map_layer.h"

namespace {

constexpr std::size_t kMaxInput = 8 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    const TinputFolder folder(bytes);
    if (!folder.entered()) return 0;

    TfuzzMap fuzz;
    Tlayer* lay = fuzz.read("on click=" + bytes);
    if (!lay) return 0;
    fuzzCheck(lay->clickOption >= 1 && lay->clickOption <= 7, "a click option outside 1 to 7");
    fuzz.read(fuzz.written());
    const std::string once = fuzz.written();
    lay = fuzz.read(once);
    fuzzCheck(lay && fuzz.written() == once, "the written click keys are no fixed point");
    return 0;
}
