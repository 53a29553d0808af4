// The style editor over a set of 10,000 styles: the "Edit style set" dialog's file opened
// (aim 300 ms), the style list refilled as a search is typed (aim 30 ms a key; its rules, and
// the tab's rows drawn with their previews, laid out and painted), one change
// routed through a style at the end of a 5-deep "based on" chain (aim 0.2 ms, preview left
// out), and a hatched, labelled polygon drawn by the preview (aim 5 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/application.h"
#include "platform/form.h"
#include "services_support.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"
#include "style_ui/p_styleItemState.h"
#include "style_ui/p_styleList.h"
#include "style_ui/p_styleListState.h"
#include "style_ui/p_stylePreview.h"
#include "style_ui/p_styleStore.h"

namespace {

constexpr int kStyles = 10000;

// Polygon styles of 12 lines each; style n is based on n - 1 within runs of six, so every
// sixth style ends a chain five deep.
std::string writeStyleFile(const BenchServices& services) {
    std::string text = "[styles]\r\npolygon style=1\r\n";
    for (int n = 1; n <= kStyles; ++n) {
        const std::string p = std::to_string(n) + ".";
        text += p + "type=polygon\r\n" + p + "id=" + std::to_string(100000 + n) + "\r\n";
        text += p + "name=style " + std::to_string(n) + "\r\n";
        if (n % 6 != 1) text += p + "based on=" + std::to_string(n - 1) + "\r\n";
        for (int k = 0; k < 8; ++k) text += p + "caption.key" + std::to_string(k) + "=" + std::to_string(n * k) + "\r\n";
    }
    const std::string path = services.path("styles.QVstyles");
    os->WriteTextFile(path, text);
    return path;
}

void BM_OpenStyleSetDialogFile(benchmark::State& state) {
    const WidgetFreeScope services;
    const std::string file = writeStyleFile(services);
    for (auto _ : state) {
        TstyleStore store;
        store.open(file);
        benchmark::DoNotOptimize(store.set()->getcount());
    }
}
BENCHMARK(BM_OpenStyleSetDialogFile)->Unit(benchmark::kMillisecond);

void BM_ListRefilledOnEachKey(benchmark::State& state) {
    const WidgetFreeScope services;
    const std::string file = writeStyleFile(services);
    Tstylesetrec set(file);
    TstyleListState list;
    list.setSSR(&set);
    const std::string typed[] = {"s", "st", "sty", "styl", "style", "style ", "style 1", "style 12", "*9", ""};
    std::size_t k = 0;
    for (auto _ : state) {
        list.setNameSearch(typed[k++ % std::size(typed)]);
        benchmark::DoNotOptimize(list.rows().size());
    }
}
BENCHMARK(BM_ListRefilledOnEachKey)->Unit(benchmark::kMillisecond);

void BM_ListRowsRefilledAndPaintedOnEachKey(benchmark::State& state) {
    const OsScope services;
    const std::string file = writeStyleFile(services);
    Tstylesetrec set(file);
    plat::Form form;
    form.setBounds(0, 0, 640, 520);
    Tstylesetedit list(&form);
    list.setBounds(0, 0, 640, 520);
    form.show();
    list.setSSR(&set);
    const std::string typed[] = {"s", "st", "sty", "styl", "style", "style ", "style 1", "style 12", "*9", ""};
    std::size_t k = 0;
    for (auto _ : state) {
        list.state.setNameSearch(typed[k++ % std::size(typed)]);
        list.showState();
        plat::Application::paintPending();
        benchmark::DoNotOptimize(list.list->count());
    }
    set.changed = false;
}
BENCHMARK(BM_ListRowsRefilledAndPaintedOnEachKey)->Unit(benchmark::kMillisecond);

void BM_ChangeThroughFiveDeepChain(benchmark::State& state) {
    const WidgetFreeScope services;
    const std::string file = writeStyleFile(services);
    Tstylesetrec set(file);
    TstyleItemState item;
    item.setSSR(&set);
    item.setSR(set.getrec(set.IndexOf(6)));  // based on 5, 4, 3, 2, 1
    bool bold = false;
    for (auto _ : state) {
        item.ed.setProperty("caption.bold", Tos::BoolAsStr(bold = !bold));
        benchmark::DoNotOptimize(item.sd);
    }
    set.changed = false;
}
BENCHMARK(BM_ChangeThroughFiveDeepChain)->Unit(benchmark::kMicrosecond);

void BM_PreviewHatchedLabelledPolygon(benchmark::State& state) {
    const OsScope services;
    Tstylesetrec set;
    Tstylerec* rec = set.add(6);
    rec->a.setText("name=Hatched\nfill.type=diagonal\nfill.colour=red\nline.width=0.5\ncaption.bold=yes\n");
    TpropEdit ed;
    TStylePreview preview(nullptr, ed);
    preview.setBounds(0, 0, 250, 300);
    Tstyledef& sd = set.apply(*rec);
    for (auto _ : state) preview.setsd(&sd);
    set.changed = false;
}
BENCHMARK(BM_PreviewHatchedLabelledPolygon)->Unit(benchmark::kMillisecond);

}  // namespace
