// Older style files over any bytes, converted into a store and a text file: a file either
// holds styles, four for each record, or is refused and writes nothing.
#include <cstdint>
#include <filesystem>
#include <string>

#include "foundation/i_base_ini.h"
#include "foundation/testing/fuzz_support.h"
#include "project/i_QV3_stl.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    Tstl stl([](const std::string& font) { return font.empty() ? 0.0 : 1.0 + static_cast<double>(font.size()); });
    stl.setSource(inputFile("old.stl", bytes));
    fuzzCheck(stl.names().count() == stl.count(), "names and records differ");
    if (stl.count() > 2000) return 0;  // one byte records: bounded work
    TQVini ini;
    const bool saved = stl.save(ini);
    fuzzCheck(saved == (stl.count() > 0), "a save of no styles, or none of some");
    const TStringList* section = ini.getSection("styles");
    fuzzCheck(!saved || section, "no section written");
    if (section) {
        int names = 0;
        for (int i = 0; i < section->count(); ++i)
            if ((*section)[i].find(".name=") != std::string::npos) ++names;
        fuzzCheck(names >= 4 * stl.count(), "a style without its name");
    }
    const std::string text = (freshFuzzFolder() / "styles.txt").string();
    fuzzCheck(stl.save(text) == saved && std::filesystem::exists(text) == saved, "the text file and the store differ");
    return 0;
}
