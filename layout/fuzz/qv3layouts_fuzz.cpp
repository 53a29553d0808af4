// Version-3 layouts of any text read into a project's page by the furniture manager: the
// layout is never written, and a layout read makes a template that reads back.
#include <cstdint>
#include <string>

#include "foundation/testing/desktop_fuzz.h"
#include "foundation/testing/fuzz_support.h"
#include "layout/fuzz/page_scope.h"
#include "platform/text_encoding.h"

// Caches that the system's font library keeps for the life of the process are no leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startDesktopServices();
    dropReports();
    const std::string input = inputFile("layout.ptp", bytes);
    TpageScope a;
    const bool read = a.manager.LoadFromQV3(a.root, input);
    std::string after;
    plat::readFileBytes(input, after);
    fuzzCheck(after == bytes, "the layout was written");
    if (!read) return 0;
    const std::string converted = (freshFuzzFolder() / "converted.QVpage").string();
    fuzzCheck(a.manager.SaveBoxes(a.root, converted), "the template could not be written");
    fuzzCheck(a.manager.LoadBoxes(a.root, converted), "the template made did not load");
    return 0;
}
