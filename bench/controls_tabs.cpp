// The tab strip with 200 tabs beside the toolkit's own tab bar with the same captions: a
// layout of the row, and a selection of each tab in turn with the row painted. And the
// scrolling menu of 10,000 items scrolled by its wheel step by step, painted each time.
#include <benchmark/benchmark.h>

#include <string>

#include "controls/i_menu.h"
#include "controls/i_tabs.h"
#include "platform/bitmap.h"
#include "platform/form.h"
#include "platform/tab_bar.h"
#include "controls_support.h"

namespace {

constexpr int kTabs = 200, kWidth = 800, kHeight = 300;

// Both strips take their texts from here, "Layer 0" to "Layer 199", so their layouts measure the
// same strings.
std::string caption(int i) { return "Layer " + std::to_string(i); }

// The strip is built on the caller's form and filled before any timing starts; callers use the
// pointer only while that form is alive and never delete it themselves.
Ttabs* stripOn(plat::Form& form) {
    auto* tabs = new Ttabs(&form);
    tabs->setBounds(0, 0, kWidth, kHeight);
    for (int i = 0; i < kTabs; ++i) tabs->add(caption(i));
    return tabs;
}

plat::TabBar* barOn(plat::Form& form) {
    auto* bar = new plat::TabBar(&form);
    bar->setBounds(0, 0, kWidth, 24);
    for (int i = 0; i < kTabs; ++i) bar->addTab(caption(i));
    return bar;
}

// The tabs are added outside the loop, so an iteration times only redrawtabs() on a full strip;
// reading extent() keeps the result in use.
void BM_TabStripLayout(benchmark::State& state) {
    ControlsScope services;
    plat::Form form;
    Ttabs* tabs = stripOn(form);
    for (auto _ : state) {
        tabs->redrawtabs();
        benchmark::DoNotOptimize(tabs->extent());
    }
}
BENCHMARK(BM_TabStripLayout)->Unit(benchmark::kMicrosecond);

void BM_ToolkitTabBarLayout(benchmark::State& state) {
    ControlsScope services;
    plat::Form form;
    plat::TabBar* bar = barOn(form);
    for (auto _ : state) benchmark::DoNotOptimize(bar->relayout());
}
BENCHMARK(BM_ToolkitTabBarLayout)->Unit(benchmark::kMicrosecond);

void BM_TabStripSelectAcross(benchmark::State& state) {
    ControlsScope services;
    plat::Form form;
    Ttabs* tabs = stripOn(form);
    // The bitmap is as high as the tab row, not the 300 pixels of the control, which keeps the
    // painted area close to the row itself.
    plat::Bitmap bm(kWidth, tabs->tabHeight);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    int i = 0;
    for (auto _ : state) {
        tabs->setSel(tabs->gettab(i));
        tabs->renderTo(bm, false);
        // Wraps from 199 to 0, so every iteration selects a different tab from the one before.
        i = (i + 1) % kTabs;
    }
}
BENCHMARK(BM_TabStripSelectAcross)->Unit(benchmark::kMicrosecond);

void BM_ToolkitTabBarSelectAcross(benchmark::State& state) {
    ControlsScope services;
    plat::Form form;
    plat::TabBar* bar = barOn(form);
    plat::Bitmap bm(kWidth, 24);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    int i = 0;
    for (auto _ : state) {
        bar->setCurrent(i);
        bar->renderTo(bm, true);
        i = (i + 1) % kTabs;
    }
}
BENCHMARK(BM_ToolkitTabBarSelectAcross)->Unit(benchmark::kMicrosecond);

// Its wheel handler, reached from here.
class WheeledMenu : public TQVmenu {
public:
    using TQVmenu::TQVmenu;
    using TQVmenu::MouseWheel;
};

void BM_MenuScroll10000(benchmark::State& state) {
    ControlsScope services;
    WheeledMenu menu(nullptr);
    for (int i = 0; i < 10000; ++i) menu.add("Style " + std::to_string(i), i);
    menu.setBounds(0, 0, 200, 100);  // lays the menu out
    // Takes its size from the menu, so it has to follow setBounds.
    plat::Bitmap bm(menu.width(), menu.height());
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    int delta = -120;
    for (auto _ : state) {
        // The direction turns only at the ends and is kept in between: with 5 rows shown, -120 is
        // sent until topIndex reaches 9995, then 120 until it is back at 0. Testing before the
        // wheel call means that no step is spent pushing against an end.
        if (menu.topIndex == 0) delta = -120;
        if (menu.topIndex + menu.rowsShown() >= 10000) delta = 120;
        menu.MouseWheel(0, delta, 10, 10);
        menu.renderTo(bm, false);
    }
    state.counters["vstep"] = menu.vstep;
}
BENCHMARK(BM_MenuScroll10000)->Unit(benchmark::kMicrosecond);

}  // namespace
