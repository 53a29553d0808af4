// XML documents from text (the UTF-8 route), walked and searched.
#include <cstdint>
#include <string>

#include "foundation/fuzz/xml_walk.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput) return 0;
    startFuzzServices();
    Txml xml;
    xml.settext(std::string(reinterpret_cast<const char*>(data), size));
    walkXml(xml);
    return 0;
}
