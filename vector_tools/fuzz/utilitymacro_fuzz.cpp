// The utility macros over any key lines: the first line picks the command, the others are
// its "key=value" lines, every file they name kept in a fresh folder that holds a drawing
// "a.dra" of parcels and a table "t.csv". Every drawing left in the folder reads whole.
#include <cstdint>
#include <filesystem>
#include <string>

#include "foundation/i_base_text.h"
#include "foundation/i_base_types.h"
#include "foundation/testing/fuzz_support.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"
#include "vector_tools/p_utility.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxInput = 16 * 1024;
constexpr int kCodes[] = {22, 38, 44, 46, 53, 54, 55, 56, 57, 58};

void writeParcels(const fs::path& file) {
    TgobArray g;
    g.addColumn("owner", "", 1);
    g.addColumn("n", "", 3);
    for (int i = 0; i < 3; ++i) {
        const double x = i * 200.0;
        Tgob& gob = *g.getItem(g.add(6, {{x, 0}, {x + 100, 0}, {x + 100, 100}, {x, 100}, {x, 0}}));
        gob.setCaption("parcel " + std::to_string(i));
        gob.setcol(0, i == 1 ? "O'Hara" : "Smith");
        gob.setcol(1, std::to_string(i));
        gob.updateBounds();
    }
    g.add(1, {{50, 50}});
    TwriteDra().write(g, file.string());
}

// A file key's value as a name inside the folder.
std::string inside(const fs::path& folder, std::string name) {
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    return (folder / (name.empty() || name == "." || name == ".." ? "x" : name)).string();
}

bool namesFile(const std::string& key) {
    return key == "filename" || key == "source" || key == "target" || key == "database";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    const fs::path folder = freshFuzzFolder();
    writeParcels(folder / "a.dra");
    writeFuzzFile(folder / "t.csv", "n,owner,phone\n0,Grey,1\n1,White,2\n");
    const std::vector<std::string> input = fuzzLines(bytes);
    if (input.empty()) return 0;
    const int code = kCodes[static_cast<unsigned char>(input[0].empty() ? 0 : input[0][0]) % std::size(kCodes)];
    TStringList list;
    for (std::size_t i = 1; i < input.size(); ++i) {
        const std::size_t eq = input[i].find('=');
        const std::string key = input[i].substr(0, eq);
        if (eq != std::string::npos && namesFile(key))
            list.add(key + "=" + inside(folder, input[i].substr(eq + 1)));
        else
            list.add(input[i]);
    }
    TutilityMan man;
    man.runMacro(code, list);
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        if (e.path().extension() != ".dra") continue;
        TreadDra reader;
        fuzzCheck(reader.read(reader, e.path().string()) && reader.complete(), "a drawing left unreadable");
    }
    return 0;
}
