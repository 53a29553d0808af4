// Opening the colour chooser (one iteration: the chooser is made with its palette, sliders,
// edits and buttons, and drawn with its children into a bitmap of its size). Aim: 50 ms.
#include <benchmark/benchmark.h>

#include "controls/i_colourpick.h"
#include "platform/bitmap.h"
#include "platform/form.h"
#include "controls_support.h"

namespace {

void BM_ColourChooserOpened(benchmark::State& state) {
    ControlsScope services;
    const RecentScope recentFiles;
    plat::Form form;
    form.setBounds(0, 0, 800, 400);
    form.show();
    for (auto _ : state) {
        auto* pick = new TcolourPick(&form);
        pick->setintensity(60);
        pick->setcolour(0x3366CC);
        plat::Bitmap bm(pick->width(), pick->height());
        pick->renderTo(bm, true);
        delete pick;
    }
}
BENCHMARK(BM_ColourChooserOpened)->Unit(benchmark::kMillisecond);

}  // namespace
