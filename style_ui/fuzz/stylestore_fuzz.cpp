// Files of any bytes opened by the style set dialog as a drawing and as a settings file:
// a save that succeeds reads back as the set saved, one that fails leaves the bytes as they were.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "foundation/testing/fuzz_support.h"
#include "style/i_styleset.h"
#include "style_ui/p_styleStore.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

std::string bytesOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string numbers(const Tstylesetrec& set) {
    std::string out;
    for (int i = 0; i < set.list.count(); ++i) out += set.list[i] + ",";
    return out;
}

void openAndSave(const std::string& file, const std::string& bytes) {
    std::string saved;
    bool written = false;
    {
        TstyleStore store;
        store.open(file);
        store.set()->add(2);
        saved = numbers(*store.set());
        written = store.save();
    }
    if (!written) {
        fuzzCheck(bytesOf(file) == bytes, "a failed save changed the file");
        return;
    }
    TstyleStore again;
    again.open(file);
    fuzzCheck(numbers(*again.set()) == saved, "the saved set did not read back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    for (const char* name : {"input.dra", "input.QVstyles"}) openAndSave(inputFile(name, bytes), bytes);
    return 0;
}
