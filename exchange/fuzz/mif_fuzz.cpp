// MapInfo interchange files over any bytes: the bytes before the first NUL are the .mif,
// those after it the .mid. Every object read is checked against what the reader promises.
#include <cmath>
#include <cstdint>
#include <string>

#include "exchange/p_mitab.h"
#include "foundation/testing/fuzz_support.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr std::size_t kMaxInput = 256 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    const std::size_t split = bytes.find('\0');
    const std::string mif = bytes.substr(0, split);
    inputFile("table.mid", split == std::string::npos ? std::string() : bytes.substr(split + 1));
    TreadMapInfo reader;
    reader.open(inputFile("table.mif", mif));
    const TgobArray& layer = *reader.g;
    for (int i = 0; i < layer.getcount(); ++i) {
        const Tgob& g = *layer.getItem(i);
        fuzzCheck(g.obType() == 1 || g.obType() == 2 || g.obType() == 6 || g.obType() == 20, "an unknown object type");
        fuzzCheck(!g.xy.empty(), "an object without a part");
        for (const Txyvalues& part : g.xy) {
            fuzzCheck(!part.empty(), "an empty part");
            for (const xyrec& p : part) fuzzCheck(std::isfinite(p.x) && std::isfinite(p.y), "a vertex not a number");
        }
        fuzzCheck(g.dataList.count() <= layer.columns()->count(), "more values than columns");
    }
    return 0;
}
