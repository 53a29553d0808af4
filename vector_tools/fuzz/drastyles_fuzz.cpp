// Style sets from drawing data over any drawing and any style set: the bytes before the line
// "=====" as a drawing, those after it as a style-set file. The set made from the drawing's
// captions reads back with a number for each style, and style names from the set fill a
// new column of the drawing's objects.
#include <cstdint>
#include <string>

#include "foundation/testing/fuzz_support.h"
#include "style/i_styleset.h"
#include "style_ui/p_styleSource.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"
#include "vector_tools/p_draStyles.h"
#include "vector_tools/p_vecTextList.h"

namespace {

constexpr std::size_t kMaxInput = 256 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    const std::size_t cut = bytes.find("\n=====\n");
    const std::string drawingBytes = cut == std::string::npos ? bytes : bytes.substr(0, cut);
    const std::string setBytes = cut == std::string::npos ? std::string() : bytes.substr(cut + 7);
    const std::string drawing = inputFile("source.dra", drawingBytes);
    const std::string set = inputFile("names.QVstyles", setBytes);
    const std::string target = inputFile("made.QVstyles", "");
    TDraStyles styles(drawing);
    styles.chooseSource(1);
    if (styles.opened() && styles.saveToFile(target)) {
        const auto back = readStyleSource(target);
        if (back)
            for (int i = 0; i < back->getcount(); ++i) fuzzCheck(!back->list[i].empty(), "a style without a number");
    }
    TvecStyleNamesRules names;
    if (!names.chooseSet(set)) return 0;
    TgobArray g;
    if (!readDra(g, drawing)) return 0;
    const TStringList fields = TvecStyleNamesRules::fields(g);
    names.typeName("style name", fields);
    const int columns = g.columns() ? g.columns()->count() : 0;
    names.apply(g);
    fuzzCheck(names.field != 0 || g.columns()->count() == columns + 1, "no new column for the names");
    return 0;
}
