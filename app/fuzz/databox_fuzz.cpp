// The stored "data box width" and "data box height" of any bytes (the first line the width,
// the rest the height): the size always lies between the least and the most.
#include <cstdint>
#include <string>

#include "app/m_dataHitRules.h"
#include "foundation/testing/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, 4096, bytes)) return 0;
    const std::size_t cut = bytes.find('\n');
    const std::string width = bytes.substr(0, cut), height = cut == std::string::npos ? "" : bytes.substr(cut + 1);
    const auto gp = [](double pixels) { return static_cast<int>(pixels); };
    const dataBox::Tsize s = dataBox::storedSize(width, height, gp);
    fuzzCheck(s.width >= dataBox::minWidth && s.width <= dataBox::maxLength, "a width out of its range");
    fuzzCheck(s.height >= dataBox::minHeight && s.height <= dataBox::maxLength, "a height out of its range");
    const int natural = dataBox::storedLength(height, 0);
    const dataBox::Tsize held = dataBox::heldSize(dataBox::resized(dataBox::corner, s, -natural, natural), natural, gp);
    fuzzCheck(held.height >= dataBox::minHeight && held.width >= dataBox::minWidth, "a resize below the least");
    return 0;
}
