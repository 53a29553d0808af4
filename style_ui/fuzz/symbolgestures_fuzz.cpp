// The custom symbol editor and the symbol maker over inputs of any bytes: a symbol definition
// (odd "xy" counts, lone separators, huge reals) opened in the editor and worked by a sequence
// of pointer gestures and keys with every tool, then read back equal from its record; and the
// same bytes as figures of characters and as a drawing for the maker, whose symbol, when it
// saves one, reads back with one element per outline.
//
// Input: a symbol definition; the bytes also give the gestures and the figures.
#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/i_base_ini.h"
#include "foundation/testing/fuzz_support.h"
#include "style/i_symbol.h"
#include "style/i_styleset.h"
#include "style_ui/p_makeSymbol.h"
#include "style_ui/p_symbPageState.h"
#include "style_ui/p_symbolEditState.h"

namespace {

constexpr std::size_t kMaxInput = 8 * 1024;
const int kTools[] = {12, 7, 6, 5, 9, 10, 8, 11, 33};

void gestures(TsymbolEditState& ed, TsymbPageState& page, Tbytes& in) {
    for (int step = 0; step < 40 && !in.done(); ++step) {
        const int x = in.take<std::uint8_t>() * 2 - 50, y = in.take<std::uint8_t>() * 2 - 50;
        switch (in.take<std::uint8_t>() % 9) {
            case 0: ed.setTool(kTools[in.take<std::uint8_t>() % 9]); break;
            case 1: ed.mouseMove(x, y); break;
            case 2: ed.mouseDown(x, y, in.take<std::uint8_t>() % 4 != 0); break;
            case 3: ed.mouseUp(x, y); break;
            case 4: ed.keyUp(in.take<std::uint8_t>() % 2 ? TsymbolEditState::kKeyDelete : TsymbolEditState::kKeyBackspace); break;
            case 5: in.take<std::uint8_t>() % 2 ? page.bringToFront() : page.sendBack(); break;
            case 6: in.take<std::uint8_t>() % 2 ? ed.duplicateEle() : ed.deleteEle(); break;
            case 7: ed.setele(ed.sy.getcount() ? &ed.sy.element(in.take<std::uint8_t>() % ed.sy.getcount()) : nullptr); break;
            default: page.rename(std::string(1, char('a' + in.take<std::uint8_t>() % 26))); break;
        }
        fuzzCheck(ed.box.size() == std::size_t(ed.sy.getcount()), "box records that are not the elements");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    TStringList section;
    section.setText("[styles]\n40001.type=symbol\n40001.name=Mark\n40002.type=symbol\n40002.name=b\n");
    TQVini ini(section);
    Tstylesetrec set(ini, true);
    Tstylerec* rec = set.getrec(0);
    rec->a.setText(bytes);
    Tsymbol probe;
    probe.setdef(bytes);
    if (probe.getcount() > 200) return 0;
    TsymbolEditState ed;
    TsymbPageState page(ed);
    ed.setSsr(&set);
    ed.setSr(rec);
    ed.setSide(400);
    Tbytes in{bytes};
    gestures(ed, page, in);
    ed.storeDefinition();
    Tsymbol back;
    back.setdef(rec->a.text());
    fuzzCheck(back.getcount() == ed.sy.getcount(), "a stored definition that reads back otherwise");

    // The bytes as figures in bitmap pixels, and as a drawing.
    std::vector<Txyvalues> figures(1);
    Tbytes pts{bytes};
    while (!pts.done() && figures.size() < 20) {
        const std::int16_t x = pts.take<std::int16_t>(), y = pts.take<std::int16_t>();
        if (x == 999) figures.emplace_back();
        else figures.back().push_back({double(x), double(y)});
    }
    TmakeSymbol maker;
    maker.loadFigures(figures, [](int x, int y) { return (x + y) % 3 != 0; });
    std::vector<std::string> lines;
    if (maker.saveTo(40001, lines)) {
        std::string def;
        for (std::size_t i = 1; i < lines.size(); ++i) def += lines[i].substr(6) + "\n";
        Tsymbol made;
        made.setdef(def);
        fuzzCheck(made.getcount() == maker.g.getcount(), "a made symbol of another element count");
    }
    maker.Load(inputFile("in.dra", bytes));
    return 0;
}
