// The style macro over any style set and any macro lines: the set's file before the line
// "=====", the macro's key=value lines after it, run on the file and on a set in memory.
// The file the macro writes back reads again, and every style of the set keeps a number.
#include <cstdint>
#include <string>

#include "foundation/i_base_types.h"
#include "foundation/testing/fuzz_support.h"
#include "style/i_styleset.h"
#include "vector_tools/p_styleMacro.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

void checkNumbers(Tstylesetrec& set) {
    for (int i = 0; i < set.getcount(); ++i) fuzzCheck(!set.list[i].empty(), "a style without a number");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    const std::size_t cut = bytes.find("\n=====\n");
    const std::string setText = cut == std::string::npos ? bytes : bytes.substr(0, cut);
    const std::string macro = cut == std::string::npos ? std::string() : bytes.substr(cut + 7);
    const std::string file = inputFile("set.QVstyles", setText);
    TStringList lines;
    lines.add("filename=" + file);
    for (const std::string& line : fuzzLines(macro)) lines.add(line);
    fuzzCheck(styleMacro(lines, nullptr, nullptr), "a style-set file ended the macro");
    Tstylesetrec back(file);
    checkNumbers(back);
    Tstylesetrec memory;
    lines.remove(0);
    int redraws = 0;
    styleMacro(lines, &memory, [&redraws] { ++redraws; });
    fuzzCheck(redraws == 1, "the map's set was not redrawn once");
    checkNumbers(memory);
    return 0;
}
