// The vector Style pages at scale: the Style page bound to a live layer of 100 attribute
// columns (all five tabs' pages, the column and label source lists filled), and setFromData
// over a column of 1,000,000 objects (aims: 2 ms and 100 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "controls/i_tabs.h"
#include "foundation/i_File.h"
#include "manager/p_modRules.h"
#include "manager/p_stylePages.h"
#include "platform/application.h"
#include "platform/form.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "services_support.h"
#include "vector/i_Dra_gob.h"

namespace {

class StyleScope {
public:
    StyleScope(int columns, int objects) {
        ::project = &proj;
        Tlivelayer& live = *map.liveLayer;
        for (int c = 0; c < columns; ++c) live.addColumn("column " + std::to_string(c), "", 1);
        for (int i = 0; i < objects; ++i) live.getItem(live.addPoint(i, i))->setcol(0, std::to_string(i % 977));
    }
    ~StyleScope() {
        delete recent;  // the file buttons' recent files
        recent = nullptr;
        ::project = nullptr;
    }
    Tlivelayer& live() { return *map.liveLayer; }

    OsScope services;
    Tproject proj;
    Tmap map{&proj};
};

void BM_stylePageBoundTo100Columns(benchmark::State& state) {
    StyleScope s(100, 100);
    plat::Form form;
    form.setBounds(0, 0, 440, 460);
    auto* page = new TstylePage(&form);
    page->setBounds(0, 0, 440, 460);
    form.setVisible(true);
    page->setLive(&s.live());  // the style-set editor made once
    plat::Application::processEvents(0);
    for (auto _ : state) page->setLive(&s.live());
}
BENCHMARK(BM_stylePageBoundTo100Columns)->Unit(benchmark::kMillisecond);

void BM_setFromDataOver1M(benchmark::State& state) {
    StyleScope s(1, 1000000);
    TmodEditState mod;
    mod.setType(nullptr, &s.live(), 6, false);
    for (auto _ : state) {
        mod.pickSource(1);
        benchmark::DoNotOptimize(mod.maxText);
    }
}
BENCHMARK(BM_setFromDataOver1M)->Unit(benchmark::kMillisecond);

}  // namespace
