// Symbol definitions as other programs and people write them: read, written and read again,
// the definition written from the second reading is the one the first wrote once numbers
// have taken their written form, and the element count stays within its bound.
#include <cstdint>
#include <string>

#include "foundation/testing/fuzz_support.h"
#include "style/i_symbol.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

std::string rewritten(const std::string& text) {
    Tsymbol symbol;
    symbol.setdef(text);
    fuzzCheck(symbol.getcount() <= Tsymbol::kMaxElements, "more elements than the bound");
    return symbol.getdefText();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text;
    if (!fuzzInput(data, size, kMaxInput, text)) return 0;
    startFuzzServices();
    const std::string once = rewritten(rewritten(text));
    fuzzCheck(rewritten(once) == once, "the written definition does not read back as it was");
    return 0;
}
