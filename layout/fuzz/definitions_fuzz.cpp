// Definition files of any bytes, imported into a legend and a map box through the edit
// dialog's Import: an item's exported definition imports into a new item as the same lines.
#include <cstdint>
#include <string>

#include "foundation/testing/desktop_fuzz.h"
#include "foundation/testing/fuzz_support.h"
#include "layout/p_furnitureEdit.h"
#include "layout/fuzz/page_scope.h"

// Caches that the system's font library keeps for the life of the process are no leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

// An item's lines as the manager writes them.
std::string lines(Tfurniture& manager, TpageItem& item) {
    TStringList list;
    manager.saveToList(item, list);
    return list.text();
}

// Imports the file into a new item of the type, exports it and imports that into another.
void roundTrip(TpageScope& scope, int type, const std::string& file) {
    TpageItem& first = *scope.root.getItem(scope.root.add(type, 10, 10, 50, 40));
    TfurnitureEdit edit(scope.manager, first);
    fuzzCheck(edit.importFrom(file), "an existing file was not imported");
    const std::string exported = file + ".exported";
    if (!edit.exportTo(exported)) return;
    TpageItem& second = *scope.root.getItem(scope.root.add(type, 0, 0, 100, 100));
    fuzzCheck(TfurnitureEdit(scope.manager, second).importFrom(exported), "the exported file was not imported");
    fuzzCheck(lines(scope.manager, second) == lines(scope.manager, first), "the definition changed on the way back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startDesktopServices();
    dropReports();
    const std::string file = inputFile("definition", bytes);
    for (int type : {TpageItem::legend, TpageItem::mapBox}) {
        TpageScope scope;
        roundTrip(scope, type, file);
    }
    return 0;
}
