// Scrolling a list box of 10,000 owner-drawn items one row at a time (one iteration is one
// scroll and the repaint of the list that follows it, 150 x 400 pixels), in normal and in
// check-list mode. Frames a second are 1 / the time of one iteration.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "controls/i_listbox.h"
#include "platform/bitmap.h"
#include "platform/form.h"
#include "controls_support.h"

namespace {

void BM_ListBoxScroll(benchmark::State& state) {
    ControlsScope services;
    plat::Form form;
    form.setBounds(0, 0, 200, 450);
    form.show();
    auto* list = new TlistBox(&form);
    list->setBounds(0, 0, 150, 400);
    std::vector<std::string> items;
    for (int i = 0; i < 10000; ++i) items.push_back("Layer item " + std::to_string(i));
    list->setItems(items);
    list->setcheckList(state.range(0) == 1);
    plat::Bitmap bm(150, 400);
    int top = 0;
    for (auto _ : state) {
        top = (top + 1) % 9000;
        list->setTopIndex(top);
        list->renderTo(bm, true);
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListBoxScroll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
