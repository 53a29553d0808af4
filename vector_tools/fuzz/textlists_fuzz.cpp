// The text lists over any file: the file read as the list of texts and as name=number lines
// (UTF-8, else Windows-1252), run over objects of each type captioned by the list's own
// lines. An object whose caption stands in the list is kept, and every style number given
// stays in its type's band.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/testing/fuzz_support.h"
#include "vector/i_Dra_layer.h"
#include "vector_tools/p_vecTextList.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;
constexpr int kObjects = 12;
constexpr int kTypes[] = {1, 2, 6, 20};

int bandStart(int obType) {
    switch (obType) {
        case 1: return 20000;
        case 2: return 10000;
        case 20: return 30000;
        default: return 0;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    const std::string file = inputFile("list.txt", bytes);
    TvecTextRules texts;
    TvecStyleNumRules numbers;
    if (!texts.loadList(file) || !numbers.loadList(file)) return 0;
    TgobArray g;
    for (int i = 0; i < kObjects; ++i) {
        const int type = kTypes[i % 4];
        Tgob& gob = *g.getItem(g.add(type, TpolyXyValues{{{0, 0}, {1, 0}, {1, 1}, {0, 0}}}));
        const std::string& line = texts.lines.count() > 0 ? texts.lines[i % texts.lines.count()] : std::string();
        const std::size_t eq = line.find('=');
        gob.setCaption(i % 2 == 0 ? line : line.substr(0, eq == std::string::npos ? 0 : eq));
    }
    texts.markAll(g);
    for (int i = 0; i < g.getcount(); ++i) {
        const Tgob& gob = *g.getItem(i);
        bool listed = false;
        for (int k = 0; k < texts.lines.count(); ++k) listed = listed || texts.lines[k] == gob.caption();
        fuzzCheck(gob.state == 0 || gob.state == 3, "a state other than kept or not");
        fuzzCheck(!listed || gob.state == 3, "a listed caption was not kept");
    }
    numbers.apply(g);
    for (int i = 0; i < g.getcount(); ++i) {
        const Tgob& gob = *g.getItem(i);
        fuzzCheck(std::abs(gob.styleNumber - bandStart(gob.obType())) < 10000, "a style number left its band");
    }
    return 0;
}
