// XML documents from text (the UTF-8 route), walked and searched.
#include <cstdint>
#include <string>

#include "foundation/fuzz/xml_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text;
    if (!fuzzInput(data, size, kMaxXmlInput, text)) return 0;
    startFuzzServices();
    Txml xml;
    xml.settext(text);
    walkXml(xml);
    return 0;
}
