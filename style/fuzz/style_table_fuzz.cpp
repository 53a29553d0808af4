// Style tables as other programs and people write them: a table imported into a set leaves
// the set as it was when it fails, and importing it a second time changes nothing (a row
// replaces the style of its number).
#include <cstdint>
#include <string>

#include "foundation/testing/fuzz_support.h"
#include "style/fuzz/project_form.h"
#include "style/i_style.h"
#include "style/i_styleset.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    const std::string table = inputFile("styles.csv", bytes);
    Tstylesetrec set;
    const std::string before = projectForm(set);
    if (!styleman->importStyles(table, set)) {
        fuzzCheck(projectForm(set) == before, "a failed import changed the set");
        return 0;
    }
    const std::string once = projectForm(set);
    fuzzCheck(styleman->importStyles(table, set), "a table read once does not read again");
    fuzzCheck(projectForm(set) == once, "importing the same table again changed the set");
    return 0;
}
