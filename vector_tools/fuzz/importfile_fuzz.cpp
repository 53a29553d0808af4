// The dispatcher's imports by file type over any bytes, joined to a table of any bytes, and
// its conversion keys. The first byte chooses the type and the link; the rest holds the file,
// the table and the keys apart by lines of "=====". Every import keeps the layer whole: each
// object's values fit the columns, and a conversion never writes over its source.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "foundation/testing/fuzz_support.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"
#include "vector_tools/p_vecAct.h"

namespace {

constexpr std::size_t kMaxInput = 128 * 1024;
constexpr const char* kTypes[] = {"dra", "csv", "loc", "shp", "dxf", "mif", "gml", "ps", "kml", "gpx", "osm"};
constexpr const char* kLinks[] = {"", "caption", "data id", "name"};

// The parts of the text between separator lines.
std::string part(const std::string& text, int index) {
    std::size_t from = 0;
    for (int i = 0; i < index; ++i) {
        const std::size_t at = text.find("\n=====\n", from);
        if (at == std::string::npos) return {};
        from = at + 7;
    }
    return text.substr(from, text.find("\n=====\n", from) - from);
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
    dropReports();
    const auto choice = static_cast<unsigned char>(bytes[0]);
    const std::string text = bytes.substr(1);
    const std::string type = kTypes[choice % std::size(kTypes)];
    const std::string source = inputFile("source." + type, part(text, 0));
    freeVecAct();
    TvecAct& act = vecActor();
    act.dataFile = inputFile("table.csv", part(text, 1));
    act.extLink = (choice & 0x40) ? "name" : "";
    act.intLink = kLinks[(choice >> 4) % std::size(kLinks)];
    TgobArray g;
    act.ImportFile(g, source);
    const int columns = g.columns() ? g.columns()->count() : 0;
    for (int i = 0; i < g.getcount(); ++i)
        fuzzCheck(g.getItem(i)->dataList.count() <= columns || type == "loc" || type == "csv", "more values than columns");

    // the conversion keys of the input, with source and target in the fuzz folder
    TStringList keys;
    for (const std::string& line : fuzzLines(part(text, 2)))
        if (line.rfind("source", 0) != 0 && line.rfind("target", 0) != 0) keys.add(line);
    const auto folder = freshFuzzFolder();
    const std::string drawing = (folder / "in.dra").string();
    TwriteDra().write(g, drawing);
    const std::string before = bytesOf(drawing);
    keys.add("source=" + drawing);
    keys.add(std::string("target=") + ((choice & 0x80) ? drawing : (folder / "out.csv").string()));
    act.convertfile(keys);
    fuzzCheck(bytesOf(drawing) == before, "a conversion wrote over its source");
    freeVecAct();
    return 0;
}
