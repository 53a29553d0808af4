// Range and legend definitions as other programs and people write them: each read, written
// and read again, the definition written from the second reading is the one the first wrote.
#include <cstdint>
#include <string>

#include "foundation/testing/fuzz_support.h"
#include "style/i_colour_range.h"
#include "style/i_legend.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

std::string rewrittenRange(const std::string& text) {
    TcolourRange range;
    range.setdef(text);
    fuzzCheck(range.getcount() > 0, "a range without bands");
    range.getColour(range.getmin());
    range.getSize(range.topvalue);
    range.legendBar(0, 100);
    return range.getdef();
}

std::string rewrittenLegend(const std::string& text) {
    Tlegend legend;
    legend.setDef(text);
    return legend.getDef();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text;
    if (!fuzzInput(data, size, kMaxInput, text)) return 0;
    startFuzzServices();
    const std::string range = rewrittenRange(rewrittenRange(text));
    fuzzCheck(rewrittenRange(range) == range, "the written range does not read back as it was");
    const std::string legend = rewrittenLegend(rewrittenLegend(text));
    fuzzCheck(rewrittenLegend(legend) == legend, "the written legend does not read back as it was");
    return 0;
}
