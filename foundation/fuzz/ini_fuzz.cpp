// INI stores as the program keeps its settings: a file read (a writable store leaves it in
// the normalised layout), values added and changed, each change saving the file, and the
// file read again: it holds what the store saved, with the changed value, and no temporary
// file of a save is left beside it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "foundation/testing/fuzz_support.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;
constexpr const char* kChanged = "changed";

// The section and key of the store's first value under a key that callers could name:
// trimmed, and not starting with "[", which would make its line a section header.
std::pair<std::string, std::string> firstValue(const TQVini& ini) {
    for (const TQVini::Tsection& s : ini.sections()) {
        for (int i = 0; i < s.lines->count(); ++i) {
            const std::string key = Tos::Trim(nameOfLine((*s.lines)[i]));
            if (!key.empty() && key.front() != '[') return {s.name, key};
        }
    }
    return {};
}

bool onlyFileOfItsFolder(const std::string& file) {
    const fs::path path(file);
    for (const fs::directory_entry& entry : fs::directory_iterator(path.parent_path()))
        if (entry.path() != path) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    const std::string file = inputFile("store.ini", bytes);
    std::string saved;
    std::pair<std::string, std::string> changed;
    {
        TQVini ini(file);
        ini.writeInteger("fuzz", "size", static_cast<int>(bytes.size()));
        changed = firstValue(ini);  // the input's own when it has one, else the one added
        ini.writestring(changed.first, changed.second, kChanged);
        saved = ini.asText();
    }
    TQVini again(file, true);
    fuzzCheck(again.asText() == saved, "the file does not read back as it was saved");
    fuzzCheck(again.readString(changed.first, changed.second, "") == kChanged, "a changed value does not read back");
    fuzzCheck(onlyFileOfItsFolder(file), "a save left a temporary file");
    return 0;
}
