// DXF drawings over any bytes: the first byte chooses whether the drawing's scale applies,
// the rest is the file. Every object read is checked against what the reader promises.
#include <cmath>
#include <cstdint>
#include <string>

#include "exchange/p_dxf.h"
#include "foundation/testing/fuzz_support.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr std::size_t kMaxInput = 256 * 1024;
constexpr std::size_t kMaxPlaced = 100000;  // inserts of inserts multiply quickly

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes) || bytes.empty()) return 0;
    startFuzzServices();
    dropReports();
    TgobArray layer;
    TReadDxf reader(layer);
    reader.useOriginalUnits = (bytes[0] & 1) != 0;
    reader.maxPlaced = kMaxPlaced;
    reader.filename = inputFile("drawing.dxf", bytes.substr(1));
    reader.doImport();
    for (int i = 0; i < layer.getcount(); ++i) {
        const Tgob& g = *layer.getItem(i);
        fuzzCheck(g.obType() == 1 || g.obType() == 2 || g.obType() == 6 || g.obType() == 20, "an unknown object type");
        fuzzCheck(g.xy.size() == 1 && !g.xy[0].empty(), "an object without a vertex");
        for (const xyrec& p : g.xy[0]) fuzzCheck(std::isfinite(p.x) && std::isfinite(p.y), "a vertex not a number");
        fuzzCheck(g.dataList.count() <= layer.getColumns().count(), "more values than columns");
        fuzzCheck(g.styleNumber >= 0 && g.styleNumber % 10000 < reader.layers.count(), "a style past the layers");
    }
    return 0;
}
