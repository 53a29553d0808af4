// The data utilities' readers over any bytes: a data template (one column definition a line)
// applied to a drawing as "Apply a data template to a DRA" does, and a CSV style table
// imported into a style set as "Import style set" does. The input's first byte chooses the
// reader. The drawing keeps one value a column in every object and reads back whole; the
// style set written reads again.
#include <cstdint>
#include <string>

#include "foundation/testing/fuzz_support.h"
#include "style/i_style.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

void applyTemplate(const std::string& text) {
    const std::string templ = inputFile("columns.txt", text);
    TgobArray g;
    g.addColumn("old", "x", 1);
    g.add(1, Txyvalues{{1, 2}});
    g.getColumns().setcount(0);
    for (int i = 0; i < g.getcount(); ++i) g.getItem(i)->dataList.clear();
    if (!g.getColumns().LoadFromTxt(templ)) return;
    const std::string dra = (freshFuzzFolder() / "t.dra").string();
    TwriteDra writer;
    writer.withPercent = false;
    fuzzCheck(writer.write(g, dra), "the drawing with the template's columns was not written");
    TgobArray back;
    fuzzCheck(readDra(back, dra), "the drawing did not read back");
    for (int i = 0; i < back.getcount(); ++i)
        fuzzCheck(back.getItem(i)->dataList.count() <= (back.columns() ? back.columns()->count() : 0),
                  "more values than columns");
}

void importStyleTable(const std::string& text) {
    const std::string csv = inputFile("styles.csv", text);
    const std::string target = (fuzzRoot() / "imported.QVstyles").string();
    if (!styleman->importStyles(csv, target)) return;
    Tstylesetrec back(target);
    for (int i = 0; i < back.getcount(); ++i) fuzzCheck(!back.list[i].empty(), "a style without a number");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes) || bytes.empty()) return 0;
    startFuzzServices();
    dropReports();
    if (bytes[0] & 1) importStyleTable(bytes.substr(1));
    else applyTemplate(bytes.substr(1));
    return 0;
}
