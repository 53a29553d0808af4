// XML files as the program loads them: bytes in the encoding their declaration names (the
// code-page route), loaded on the worker thread, then walked and searched. Each load takes
// at least the 200 milliseconds of the worker-thread job.
#include <cstdint>
#include <string>

#include "foundation/fuzz/xml_walk.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput) return 0;
    startFuzzServices();
    const std::string file = (freshFuzzFolder() / "document.xml").string();
    writeFuzzFile(file, std::string(reinterpret_cast<const char*>(data), size));
    Txml xml;
    xml.setname(file);
    fuzzCheck(xml.valid(), "a file load did not run");
    walkXml(xml);
    return 0;
}
