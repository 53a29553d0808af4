// The macro command "modify layer" over any lines (ModifyLayer) on a layer of one drawing,
// then the layer's section written and read again: after one round what is written is a
// fixed point. Style and mask files look in the input's own, empty folder; inputs naming
// other folders are skipped.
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
    Tlayer* lay = fuzz.read("");
    if (!lay) return 0;
    TStringList lines;
    lines.setText(bytes);
    fuzz.map.ModifyLayer(*lay, lines);
    fuzzCheck(lay->opacity >= 0 && lay->opacity <= 100, "an opacity outside 0 to 100");
    fuzz.read(fuzz.written());
    const std::string once = fuzz.written();
    lay = fuzz.read(once);
    fuzzCheck(lay && fuzz.written() == once, "the written layer keys are no fixed point");
    return 0;
}
