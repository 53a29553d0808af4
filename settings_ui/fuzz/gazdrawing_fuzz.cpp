// A drawing's objects imported as gazetteer locations, on any drawing file: the name sources
// chosen by the input's first byte (captions, ids, attribute values of any text). Every entry
// keeps the form name=x,y,10000 with a name free of "=" and line breaks, one entry an object.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/testing/fuzz_support.h"
#include "project/p_gaz.h"
#include "settings_ui/p_gazFiles.h"
#include "settings_ui/p_gazState.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, 65536, bytes) || bytes.empty()) return 0;
    startFuzzServices();
    dropReports();
    const int choice = static_cast<unsigned char>(bytes[0]);
    TgobArray drawing;
    if (!readDra(drawing, inputFile("places.dra", bytes.substr(1)))) return 0;
    const std::vector<TgazNameSource> sources = gazDrawingSources(drawing, true);
    std::vector<int> codes;
    for (std::size_t i = 0; i < sources.size() && i < 8; ++i)
        if (choice & (1 << i)) codes.push_back(sources[i].code);
    Tgaz gaz;
    const int group = gazImportDrawing(gaz, drawing, "places.dra", codes);
    fuzzCheck((group >= 0) == !codes.empty(), "an import without name sources, or none with them");
    if (group < 0) return 0;
    const TStringList& entries = *gaz.getgaz(group);
    int objects = 0;
    for (int i = 0; i < drawing.getcount(); ++i) objects += drawing.getItem(i) != nullptr;
    fuzzCheck(entries.count() == objects, "not one entry an object");
    for (int i = 0; i < entries.count(); ++i) {
        const std::string& line = entries[i];
        fuzzCheck(line.find_first_of("\r\n") == std::string::npos, "a line break in an entry");
        const TgazEntry e = gazEntry(line);
        fuzzCheck(e.scale == "10000" && line.size() >= 6 && line.compare(line.size() - 6, 6, ",10000") == 0,
                  "an entry without its scale");
    }
    return 0;
}
