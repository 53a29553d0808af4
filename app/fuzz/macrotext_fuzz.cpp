// Macro texts of any bytes: split into items (never more than its commas allow, none holding a
// double quote) and run through the processor with a main window that only counts.
#include <algorithm>
#include <cstdint>
#include <string>

#include "app/p_macro.h"
#include "foundation/testing/fuzz_support.h"
#include "fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text;
    if (!fuzzInput(data, size, 16 * 1024, text)) return 0;
    startFuzzServices();
    dropReports();
    TStringList items;
    TMapMacro::splitItems(text, items);
    fuzzCheck(items.count() <= static_cast<int>(std::count(text.begin(), text.end(), ',')) + 1, "more items than commas allow");
    for (int i = 0; i < items.count(); ++i) fuzzCheck(items[i].find('"') == std::string::npos, "a quote left in an item");
    TfuzzHost host;
    TMapMacro macro(host);
    int mapView = 0;
    macro.onMapViewMacro = [&](int code, const TStringList&) { mapView += code >= 0; };
    macro.processMacro(text);
    fuzzCheck(macro.list.count() == items.count(), "the processor's items differ from the split");
    return 0;
}
