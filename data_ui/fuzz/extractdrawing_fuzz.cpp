// Drawings with odd columns, types and values through the extract: the bytes give columns
// (name, type code, width, decimals) and the objects' captions and values; both outputs are
// written, and the dBase table must open with one record per object.
#include <cstdint>
#include <string>

#include "data_ui/p_draExtractState.h"
#include "database/i_sql_core.h"
#include "foundation/i_base_report.h"
#include "foundation/testing/fuzz_support.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"
#include "vector/i_dbase.h"

namespace {

constexpr std::size_t kMaxInput = 1 << 12;

// A text of up to 40 bytes off the front of the bytes.
std::string text(Tbytes& in) {
    const std::size_t n = in.take<std::uint8_t>() % 41;
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>(in.take<std::uint8_t>());
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    setReporter([](const Treport&) { return false; });
    Tbytes in{bytes};
    TgobArray g;
    const int columns = in.take<std::uint8_t>() % 6;
    for (int c = 0; c < columns; ++c) {
        Tcolumn* col = g.getColumns().Add(in.take<std::uint8_t>() % 30);
        col->name = text(in);
        col->width = in.take<std::int16_t>();
        col->decplaces = in.take<std::int8_t>();
    }
    const int objects = 1 + in.take<std::uint8_t>() % 4;
    for (int n = 0; n < objects; ++n) {
        Tgob& o = *g.getItem(g.add(n % 2 ? 2 : 6, n % 2 ? Txyvalues{{0, 0}, {5, 5}}
                                                        : Txyvalues{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}));
        o.setCaption(text(in));
        o.setId(text(in));
        for (int c = 0; c < columns; ++c) o.setcol(c, text(in));
    }
    const std::string folder = freshFuzzFolder().string();
    const std::string drawing = folder + "/a.dra";
    TwriteDra w;
    w.withPercent = false;
    if (!w.write(g, drawing)) return 0;
    showQV3id = (bytes.size() & 1) != 0;
    TdraExtractState extract(drawing);
    if (!extract.valid()) return 0;
    extract.tickAll(true);
    const bool dbf = extract.saveAs(folder + "/t.dbf");
    extract.saveAs(folder + "/t.csv");
    if (dbf) {
        Tdbf table;
        fuzzCheck(table.setFilename(folder + "/t.dbf"), "the dBase table does not open");
        fuzzCheck(table.records() == objects, "the dBase table lost records");
    }
    return 0;
}
