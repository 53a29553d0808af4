// Page templates of any text read into a project's page by the furniture manager: a template
// read is written again, and what is written reads back as the same template.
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

std::string bytesOf(const std::string& file) {
    std::string bytes;
    plat::readFileBytes(file, bytes);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startDesktopServices();
    dropReports();
    const std::string input = inputFile("first.QVpage", bytes);
    TpageScope a;
    if (!a.manager.LoadBoxes(a.root, input)) return 0;
    fuzzCheck(bytesOf(input) == bytes, "the template read was written");
    const std::string folder = freshFuzzFolder().string();
    const std::string second = folder + "/second.QVpage", third = folder + "/third.QVpage";
    fuzzCheck(a.manager.SaveBoxes(a.root, second), "the template could not be written");
    TpageScope b;
    fuzzCheck(b.manager.LoadBoxes(b.root, second), "the written template did not load");
    fuzzCheck(b.manager.SaveBoxes(b.root, third), "the template read back could not be written");
    fuzzCheck(bytesOf(third) == bytesOf(second), "the template changed on the way back");
    return 0;
}
