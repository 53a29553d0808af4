// The heights file of a GML conversion over any bytes, decoded as the manager reads it:
// every entry has a fid and a finite height, and no line gives more than one entry.
#include <cmath>
#include <cstdint>
#include <string>

#include "exchange/p_gml.h"
#include "foundation/testing/fuzz_support.h"
#include "platform/text_encoding.h"

namespace {

constexpr std::size_t kMaxInput = 1024 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    const std::string text = plat::decodeText(bytes);
    const auto heights = gmlHeights(text);
    TStringList lines;
    lines.setText(text);
    fuzzCheck(heights.size() <= static_cast<std::size_t>(lines.count()), "more heights than lines");
    for (const auto& [fid, height] : heights) {
        fuzzCheck(!fid.empty(), "a height without a fid");
        fuzzCheck(std::isfinite(height), "a height that is not finite");
    }
    return 0;
}
