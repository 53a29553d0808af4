// Style-set files as other programs and people write them: the set loaded from the file,
// saved into a second file beside a section of its own, and loaded again: both loads give
// the same styles, and the other section is kept.
#include <cstdint>
#include <filesystem>
#include <string>

#include "foundation/i_base_ini.h"
#include "foundation/testing/fuzz_support.h"
#include "style/fuzz/project_form.h"
#include "style/i_styleset.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    const std::string file = inputFile("styles.QVstyles", bytes);
    const std::string copy = (std::filesystem::path(file).parent_path() / "copy.qvp").string();
    writeFuzzFile(copy, "[layers]\r\nkept=1\r\n");
    std::string first;
    {
        Tstylesetrec set(file);
        fuzzCheck(!set.changed, "loading counts as a change");
        fuzzCheck(set.savetofile(copy), "the set could not be saved");
        first = projectForm(set);
    }
    Tstylesetrec again(copy);
    fuzzCheck(projectForm(again) == first, "the saved set does not read back as it was");
    TQVini ini(copy, true);
    fuzzCheck(ini.readString("layers", "kept", "") == "1", "saving lost another section");
    return 0;
}
