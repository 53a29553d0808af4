// Formula texts through set values over a small layer of a polygon, a line and a point, on
// the caption, a text and a number column: no input may crash, the rows stay, and the
// object type never changes.
#include <cstdint>
#include <string>

#include "data_ui/p_dataStr.h"
#include "foundation/i_base_report.h"
#include "foundation/testing/fuzz_support.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr std::size_t kMaxInput = 1 << 10;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string formula;
    if (!fuzzInput(data, size, kMaxInput, formula)) return 0;
    startFuzzServices();
    setReporter([](const Treport&) { return false; });
    TgobArray layer;
    layer.getColumns().Add(1)->name = "name";
    layer.getColumns().Add(3)->name = "n";
    layer.add(6, TpolyXyValues{{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}});
    layer.add(2, TpolyXyValues{{{0, 0}, {3, 4}}});
    layer.addPoint(1, 1);
    TdataStr ds;
    ds.setGob(&layer);
    for (const int col : {2, 3, 4}) {
        ds.setValues(col, formula);
        fuzzCheck(ds.getrows() == 3, "set values changed the rows");
    }
    fuzzCheck(layer.getItem(0)->obType() == 6 && layer.getItem(2)->obType() == 1, "an object type changed");
    return 0;
}
