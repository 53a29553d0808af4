// The item editor's Line, Fill and Label tabs: the line tab's six editors loaded for a line
// style (aim 10 ms), a fill type chosen with the reload of every fill page (aim 10 ms), and
// the overlay list over a set of 2,000 polygon styles, each entry drawn fill-only (aim
// 0.5 ms an entry).
#include <benchmark/benchmark.h>

#include <string>

#include "controls/i_combobox.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "services_support.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"
#include "style_ui/p_fillTabs.h"
#include "style_ui/p_lineTabs.h"
#include "style_ui/p_styleItemState.h"

namespace {

constexpr int kPolygons = 2000;

void BM_LineTabLoaded(benchmark::State& state) {
    const OsScope services;
    Tstylesetrec set;
    Tstylerec* rec = set.add(2);
    rec->a.setText("name=Road\nline.type=dashed\nline.left.type=solid\nline.left.effect.type=beads\n"
                   "line.finish.type=fine arrow\nline.width=0.5\n");
    TstyleItemState item;
    item.setSSR(&set);
    item.setSR(rec);
    TlineEdit page(nullptr, item.ed);
    page.setBounds(0, 0, 480, 360);
    page.setsd(item.sd);  // the editors are made on the first load
    for (auto _ : state) page.setsd(item.sd);
    set.changed = false;
}
BENCHMARK(BM_LineTabLoaded)->Unit(benchmark::kMillisecond);

void BM_FillTypeChangedAndPagesReloaded(benchmark::State& state) {
    const OsScope services;
    Tstylesetrec set;
    for (int n = 0; n < 50; ++n) set.add(6)->a.setText("name=field " + std::to_string(n) + "\nfill.colour=green\n");
    TstyleItemState item;
    item.setSSR(&set);
    item.setSR(set.getrec(0));
    TfillEdit page(nullptr, item.ed);
    page.setBounds(0, 0, 480, 360);
    page.setsd(item.sd);
    int k = 0;
    for (auto _ : state) page.fill->state.chooseType(k++ % 2 ? 3 : 10);  // right hatch, dots
    set.changed = false;
}
BENCHMARK(BM_FillTypeChangedAndPagesReloaded)->Unit(benchmark::kMillisecond);

void BM_OverlayEntryDrawnFillOnly(benchmark::State& state) {
    const OsScope services;
    Tstylesetrec set;
    for (int n = 0; n < kPolygons; ++n)
        set.add(6)->a.setText("name=field " + std::to_string(n) + "\nfill.type=" + (n % 2 ? "cross hatch" : "dots") +
                              "\nfill.colour=" + std::to_string(n * 977 % 0xFFFFFF) + "\nline.width=0.4\n");
    TstyleItemState item;
    item.setSSR(&set);
    item.setSR(set.getrec(0));
    TfilldataEdit page(nullptr, "fill", item.ed);
    page.setBounds(0, 0, 240, 360);
    page.setsd(item.sd);
    TcomboBox& list = *page.secondBox;
    plat::Bitmap bm;
    bm.setSize(200, 40);
    plat::Canvas canvas(bm);
    int k = 1;
    for (auto _ : state) {
        list.onDrawItem(list, canvas, k, plat::Rect(0, 0, 200, 40), false);
        k = k % (list.count() - 1) + 1;
    }
    state.counters["entries"] = list.count();
    set.changed = false;
}
BENCHMARK(BM_OverlayEntryDrawnFillOnly)->Unit(benchmark::kMillisecond);

}  // namespace
