// XML files as the program loads them: bytes in the encoding their declaration names (the
// code-page route), loaded on the worker thread, then walked and searched. Each load takes
// at least the 200 milliseconds of the worker-thread job.
#include <cstdint>
#include <string>

#include "foundation/fuzz/xml_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxXmlInput, bytes)) return 0;
    startFuzzServices();
    const std::string file = inputFile("document.xml", bytes);
    Txml xml;
    xml.setname(file);
    fuzzCheck(xml.valid(), "a file load did not run");
    walkXml(xml);
    return 0;
}
