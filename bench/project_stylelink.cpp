// The style link's applyStyle over a million objects of one style, as a layer's draw calls
// it once an object (aim: 50 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/i_base_ini.h"
#include "project/p_styleLink.h"
#include "services_support.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr int kObjects = 1'000'000;

void BM_applyStyleOneStyle(benchmark::State& state) {
    const WidgetFreeScope services;
    const std::string text = "[styles]\r\n5.type=polygon\r\n5.name=fields\r\n5.fill.colour=red\r\n";
    TQVini ini(std::vector<std::uint8_t>(text.begin(), text.end()));
    Tstylesetrec set;
    set.loadFromFile(ini);
    TgobArray g;
    g.reserveObjects(kObjects);
    for (int i = 0; i < kObjects; ++i) {
        const double x = i % 1000, y = i / 1000;
        g.getItem(g.add(6, Txyvalues{{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y}}))->styleNumber = 5;
    }
    Tstyledef sd;
    TstyleLink link;
    link.ssr = &set;
    link.fsd = &sd;
    for (auto _ : state) {
        link.lastStyle = -1;
        link.prepareToDraw(g);
        int drawn = 0;
        for (int i = 0; i < kObjects; ++i) drawn += link.applyStyle(*g.getItem(i), false, true);
        if (drawn != kObjects) state.SkipWithError("an object was not drawn");
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_applyStyleOneStyle)->Unit(benchmark::kMillisecond);

}  // namespace
