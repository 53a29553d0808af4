// Imported tables from fuzz bytes, as a CSV file (first byte even) or a dBase file (odd),
// matched by caption into a drawing of three objects: no input may crash, the drawing keeps
// its objects, the data file stays as it was and the private copy goes with the import.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data_ui/p_draImportState.h"
#include "foundation/i_base_report.h"
#include "foundation/testing/fuzz_support.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

constexpr std::size_t kMaxInput = 1 << 14;

std::string threeObjects(const std::filesystem::path& folder) {
    TgobArray g;
    g.addColumn("name", "", 1);
    for (const char* caption : {"a", "B", "\xC3\xA9t\xC3\xA9"}) {
        Tgob& o = *g.getItem(g.add(6, Txyvalues{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}));
        o.setCaption(caption);
    }
    const std::string file = (folder / "a.dra").string();
    TwriteDra w;
    w.withPercent = false;
    w.write(g, file);
    return file;
}

std::string bytesOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes) || bytes.empty()) return 0;
    startFuzzServices();
    setReporter([](const Treport&) { return false; });
    const bool asDbase = (static_cast<unsigned char>(bytes[0]) & 1) != 0;
    const std::string table = inputFile(asDbase ? "t.dbf" : "t.csv", bytes.substr(1));
    const std::string drawing = threeObjects(std::filesystem::path(table).parent_path());
    std::string copy;
    {
        TdraImportState import(asDbase ? 15 : 27);
        if (!import.setDrawing(drawing) || !import.setDataFile(table)) return 0;
        copy = import.dataCopy();
        import.chooseDataLink(static_cast<int>(bytes.size() % 3));
        if (import.canImport()) import.run();
    }
    TgobArray back;
    fuzzCheck(readDra(back, drawing) && back.getcount() == 3, "the drawing lost its objects");
    fuzzCheck(bytesOf(table) == bytes.substr(1), "the data file changed");
    fuzzCheck(copy.empty() || !std::filesystem::exists(copy), "the private copy was left");
    return 0;
}
