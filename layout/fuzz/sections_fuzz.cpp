// Furniture sections of any text, read into a project's page by the furniture manager and
// written with the project: the written sections read back as the same sections.
#include <cstdint>
#include <string>

#include "foundation/testing/desktop_fuzz.h"
#include "foundation/testing/fuzz_support.h"
#include "layout/fuzz/page_scope.h"

// Caches that the system's font library keeps for the life of the process are no leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

std::string sections(Tfurniture& manager) {
    TStringList list;
    manager.doSaveFurniture(list);
    return list.text();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startDesktopServices();
    dropReports();
    TpageScope a;
    fuzzCheck(a.own.loadFromFile(&a.root, inputFile("first.geo", bytes)), "an existing file did not load");
    const std::string second = (freshFuzzFolder() / "second.geo").string();
    if (!a.own.saveToFile(second)) return 0;
    TpageScope b;
    fuzzCheck(b.own.loadFromFile(&b.root, second), "the written file did not load");
    fuzzCheck(sections(b.manager) == sections(a.manager), "the furniture changed on the way back");
    return 0;
}
