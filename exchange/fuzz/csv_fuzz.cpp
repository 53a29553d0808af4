// CSV tables and location files over any bytes: the first byte chooses the file kind (.csv
// or .loc) and the number format, the rest is the file. Every object read is checked
// against what the reader promises.
#include <cmath>
#include <cstdint>
#include <string>

#include "exchange/i_csv.h"
#include "foundation/testing/fuzz_support.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr std::size_t kMaxInput = 256 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes) || bytes.empty()) return 0;
    startFuzzServices();
    dropReports();
    const auto choice = static_cast<unsigned char>(bytes[0]);
    TgobArray layer;
    TreadCsv reader(layer);
    reader.delimiter = ',';
    if (!reader.setFilename(inputFile((choice & 1) ? "rows.loc" : "rows.csv", bytes.substr(1)))) return 0;
    reader.numFormat = (choice >> 1) % 6;
    if (reader.xfield.empty() && reader.fields.count() >= 2) {
        reader.xfield = reader.fields[0];
        reader.yField = reader.fields[1];
    }
    reader.doImport();
    for (int i = 0; i < layer.getcount(); ++i) {
        const Tgob& g = *layer.getItem(i);
        fuzzCheck(g.obType() == 1 || g.obType() == 2 || g.obType() == 6, "an unknown object type");
        fuzzCheck(!g.xy.empty() && !g.xy[0].empty(), "an object without a vertex");
        for (const xyrec& p : g.xy[0]) fuzzCheck(std::isfinite(p.x) && std::isfinite(p.y), "a vertex not a number");
        fuzzCheck(reader.containsLines() || g.dataList.count() <= layer.getColumns().count(), "more values than columns");
    }
    return 0;
}
