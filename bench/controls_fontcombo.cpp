// The font combo's first drop-down (one iteration: a new combo lists the installed fonts,
// opens its list with the recent block and draws every item, its sample in the item's own
// face), beside the toolkit's own font combo box drawing every item of its list. Aim: 300 ms.
// The font manager's measures of the faces and the toolkit's font caches stay warm after the
// first iteration.
#include <benchmark/benchmark.h>

#include "controls/i_fontpick.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/form.h"
#include "platform/standard_font_combo.h"
#include "controls_support.h"

namespace {

constexpr int kWidth = 250;

class DrawnFontPick : public TfontPick {
public:
    using TfontPick::TfontPick;
    void drawAll(plat::Bitmap& bm) {
        plat::Canvas canvas(bm);
        const int h = itemHeight();
        for (int i = 0, y = 0; i < count(); ++i, y += h) {
            if (y + h > bm.height()) y = 0;
            DrawItem(canvas, i, {0, y, kWidth, y + h}, i == itemIndex());
        }
    }
};

void BM_FontComboFirstDropDown(benchmark::State& state) {
    ControlsScope services;
    const RecentScope recentFiles;
    plat::Form form;
    form.setBounds(0, 0, 300, 100);
    form.show();
    plat::Bitmap bm(kWidth, 600);
    for (auto _ : state) {
        auto* pick = new DrawnFontPick(&form);
        pick->setBounds(0, 0, kWidth, pick->height());
        pick->setfontname("Liberation Sans");
        pick->setDroppedDown(true);
        pick->drawAll(bm);
        pick->setDroppedDown(false);
        state.counters["fonts"] = pick->count();
        delete pick;
    }
}
BENCHMARK(BM_FontComboFirstDropDown)->Unit(benchmark::kMillisecond);

void BM_ToolkitFontComboFirstDropDown(benchmark::State& state) {
    ControlsScope services;
    plat::Bitmap bm(kWidth, 600);
    for (auto _ : state) state.counters["fonts"] = plat::standardFontComboFirstDropDown(bm, kWidth);
}
BENCHMARK(BM_ToolkitFontComboFirstDropDown)->Unit(benchmark::kMillisecond);

}  // namespace
