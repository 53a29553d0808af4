// Furniture sections of any text, read into a project's page by the furniture manager and
// written with the project: the written sections read back as the same sections.
#include <cstdint>
#include <string>

#include "foundation/testing/desktop_fuzz.h"
#include "foundation/testing/fuzz_support.h"
#include "layout/p_furniture.h"
#include "project/p_map.h"
#include "project/p_pageItem.h"
#include "project/p_project.h"

// Caches that the system's font library keeps for the life of the process are no leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

struct TpageScope {
    TpageScope() : map(&own), root(&own) {
        project = &own;
        own.onNeedFurniture = [this](TObject* sender) { manager.doNeedFurniture(sender); };
        own.onSaveFurniture = [this](TStringList& list) { manager.doSaveFurniture(list); };
    }
    ~TpageScope() { project = nullptr; }
    std::string sections() {
        TStringList list;
        manager.doSaveFurniture(list);
        return list.text();
    }
    Tfurniture manager;
    Tproject own;
    Tmap map;
    TpageItem root;
};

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
    fuzzCheck(b.sections() == a.sections(), "the furniture changed on the way back");
    return 0;
}
