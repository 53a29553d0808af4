// Files of any bytes chosen as the source of an import: read as a drawing, a project, a
// style table and a style-set file they give a set without a file name or none; as an older
// style file (.stl) they convert into a set and into a new style-set file that reads back
// with the same styles, or change and write nothing. The source's bytes stay as they were.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "foundation/i_base_ini.h"
#include "foundation/testing/fuzz_support.h"
#include "style/i_styleset.h"
#include "style_ui/p_stl3importState.h"
#include "style_ui/p_styleSource.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

std::string bytesOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string numbers(Tstylesetrec& set) {
    std::string out;
    for (int i = 0; i < set.getcount(); ++i) out += set.list[i] + ",";
    return out;
}

void older(const std::string& bytes) {
    const std::string source = inputFile("input.stl", bytes);
    Tstl3importState state([](const std::string& font) { return font.empty() ? 0.5 : 1.0; });
    state.lines = state.texts = true;
    TQVini none;
    Tstylesetrec target(none, true);
    target.add(6);
    const std::string before = numbers(target);
    state.target = &target;
    const bool into = state.importInto(source);
    if (!into) fuzzCheck(numbers(target) == before, "a failed import changed the target");
    target.changed = false;
    const std::string file = (std::filesystem::path(source).parent_path() / "out.QVstyles").string();
    if (state.importTo(source, file)) {
        fuzzCheck(into, "only one of the two imports succeeded");
        Tstylesetrec back(file);
        back.changed = false;
        fuzzCheck(numbers(back) == numbers(target), "the written set did not read back");
    } else {
        fuzzCheck(!std::filesystem::exists(file), "a failed import wrote a file");
    }
    fuzzCheck(bytesOf(source) == bytes, "the source was written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    for (const char* name : {"input.dra", "input.geo", "input.csv", "input.QVstyles"}) {
        const std::unique_ptr<Tstylesetrec> set = readStyleSource(inputFile(name, bytes));
        if (set) fuzzCheck(set->fileName().empty(), "a source set kept a file name");
    }
    older(bytes);
    return 0;
}
