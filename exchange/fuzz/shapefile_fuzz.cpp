// Shapefile trios over any bytes: the input holds the lengths of the index and of the table
// (4 bytes each, little-endian), then the index, the table and the main file. Every record
// read is checked against what the reader promises; a refused record ends the reading. A
// file read whole is written back, and that file must read.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "exchange/p_shp.h"
#include "foundation/testing/fuzz_support.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr std::size_t kMaxInput = 256 * 1024;

std::uint32_t lengthAt(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

bool knownType(int type) { return type == 1 || type == 2 || type == 6; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes) || bytes.size() < 8) return 0;
    startFuzzServices();
    dropReports();
    std::size_t rest = bytes.size() - 8;
    const std::size_t shxSize = std::min<std::size_t>(lengthAt(bytes, 0), rest);
    rest -= shxSize;
    const std::size_t dbfSize = std::min<std::size_t>(lengthAt(bytes, 4), rest);
    const std::string shp = inputFile("trio.shp", bytes.substr(8 + shxSize + dbfSize));
    const std::filesystem::path folder = std::filesystem::path(shp).parent_path();
    writeFuzzFile(folder / "trio.shx", bytes.substr(8, shxSize));
    writeFuzzFile(folder / "trio.dbf", bytes.substr(8 + shxSize, dbfSize));
    TgobArray layer;
    TReadShp reader(&layer);
    if (!reader.setFilename(shp)) return 0;
    int steps = 0;
    while (reader.getnext()) {
        ++steps;
        fuzzCheck(reader.index < reader.records, "a record past the index");
        fuzzCheck(reader.percent() >= 0 && reader.percent() <= 100, "a percent outside 0..100");
    }
    for (int i = 0; i < layer.getcount(); ++i) {
        const Tgob* g = layer.getItem(i);
        fuzzCheck(g != nullptr, "an empty slot left after the reading");
        fuzzCheck(knownType(g->obType()), "an unknown object type");
        fuzzCheck(!g->xy.empty() && !g->xy[0].empty(), "an object without a vertex");
    }
    // What was read whole is written back, and the reader takes what the writer wrote.
    if (!reader.err().empty()) return 0;
    const std::string again = (folder / "again.shp").string();
    TwriteSHP writer;
    if (!writer.Write(layer, again)) return 0;
    TgobArray back;
    TReadShp second(&back);
    fuzzCheck(second.Read(back, again), "a file written that the reader refuses");
    return 0;
}
