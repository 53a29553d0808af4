// The style editor's leaf editors: the symbol type list of a set of 2,000 custom symbols
// filled (aim 50 ms) and its entries drawn into the one work bitmap (aim 0.5 ms an entry), a
// simple line editor loaded (aim 2 ms), and one change through the property protocol with
// the preview drawn again (aim 5 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "controls/i_combobox.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/form.h"
#include "services_support.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"
#include "style_ui/p_lineEditors.h"
#include "style_ui/p_styleItemState.h"
#include "style_ui/p_stylePreview.h"
#include "style_ui/p_symboldataEdit.h"

namespace {

constexpr int kSymbols = 2000;

// Custom symbols of a triangle each, then a point style naming the last.
std::unique_ptr<Tstylesetrec> symbolSet() {
    auto set = std::make_unique<Tstylesetrec>();
    for (int n = 0; n < kSymbols; ++n) {
        Tstylerec* rec = set->add(17);
        rec->a.setText("name=symbol " + std::to_string(n) +
                       "\ncount=1\nelement.0.type=polygon\nelement.0.xy=-80 -60,80 -60,0 90\n");
    }
    // The benchmarks below fetch this record as the one at getcount() - 1, so it has to stay the
    // last in the set.
    Tstylerec* point = set->add(1);
    point->a.setText("name=Church\nsymbol.colour=red\n");
    return set;
}

void BM_SymbolTypeListFilled(benchmark::State& state) {
    const OsScope services;
    // The set is declared before the item and the editor because the item is given a bare pointer
    // to it: locals are destroyed in reverse order, so the set outlives both.
    auto set = symbolSet();
    TstyleItemState item;
    item.setSSR(set.get());
    item.setSR(set->getrec(set->getcount() - 1));
    plat::Form form;
    TsymboldataEdit editor(&form, "symbol", item.ed);
    for (auto _ : state) {
        // The form and editor are built once outside the loop, so a pass times just the handing
        // over of the style and the reading of the entry count.
        editor.setsd(item.sd);
        benchmark::DoNotOptimize(editor.Typebox->count());
    }
    set->changed = false;
}
BENCHMARK(BM_SymbolTypeListFilled)->Unit(benchmark::kMillisecond);

void BM_SymbolEntryDrawn(benchmark::State& state) {
    const OsScope services;
    auto set = symbolSet();
    TstyleItemState item;
    item.setSSR(set.get());
    item.setSR(set->getrec(set->getcount() - 1));
    plat::Form form;
    TsymboldataEdit editor(&form, "symbol", item.ed);
    // Fills the list once, untimed. It must leave at least one entry, since the loop takes the
    // index modulo count().
    editor.setsd(item.sd);
    plat::Bitmap list(200, 40);
    plat::Canvas canvas(list);
    const plat::Rect entry{0, 0, 200, 40};
    int index = 0;
    for (auto _ : state) {
        // The draw handler is called directly, without a window being painted. The last argument
        // is true at indexes 0, 7, 14 and so on, so both of its cases are in the measured mean.
        editor.Typebox->onDrawItem(*editor.Typebox, canvas, index, entry, index % 7 == 0);
        // Wraps to 0 after the last entry, so the index stays valid however many passes the
        // library runs.
        index = (index + 1) % editor.Typebox->count();
    }
    set->changed = false;
}
BENCHMARK(BM_SymbolEntryDrawn)->Unit(benchmark::kMicrosecond);

void BM_SimpleLineEditorLoaded(benchmark::State& state) {
    const OsScope services;
    Tstylesetrec set;
    Tstylerec* rec = set.add(2);
    rec->a.setText("name=Road\nline.type=dot dash\nline.width=0.5\nline.back line=yes\nline.back extra width=0.4\n");
    TstyleItemState item;
    item.setSSR(&set);
    item.setSR(rec);
    plat::Form form;
    TsimpleLineEdit editor(&form, "line", item.ed);
    editor.setBounds(0, 0, 300, 400);
    for (auto _ : state) editor.setsd(item.sd);
    set.changed = false;
}
BENCHMARK(BM_SimpleLineEditorLoaded)->Unit(benchmark::kMicrosecond);

void BM_ChangeWithPreview(benchmark::State& state) {
    const OsScope services;
    Tstylesetrec set;
    Tstylerec* rec = set.add(2);
    rec->a.setText("name=Road\nline.type=solid\nline.width=0.5\ncaption.bold=yes\n");
    TstyleItemState item;
    item.setSSR(&set);
    TStylePreview preview(nullptr, item.ed);
    preview.setBounds(0, 0, 142, 210);
    // Set before setSR, so the hook is already in place when the style is loaded. It captures
    // locals by reference and is valid only within this function.
    item.onPreview = [&] { preview.setsd(item.sd); };
    item.setSR(rec);
    bool wide = false;
    // The flag flips before it is tested: the first pass writes 1.500000 over the loaded 0.5, the
    // second 0.500000, and so on. Each pass therefore writes a width different from the one before
    // it.
    for (auto _ : state) item.ed.setProperty("line.width", (wide = !wide) ? "1.500000" : "0.500000");
    set.changed = false;
}
BENCHMARK(BM_ChangeWithPreview)->Unit(benchmark::kMillisecond);

}  // namespace
