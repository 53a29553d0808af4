// The renderer's style lists and legends, without a peer: 2,000 style items measured and
// drawn, and a legend of 1,000 entries in four columns measured and drawn. Aims: 0.5 ms an
// item, 50 ms a legend. The legend's trace is off (logging), as the log file is not what is
// timed.
//   taskset -c 3 build/release/bench/raster_peers_legend
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_report.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "raster/i_Render.h"
#include "style/i_legend.h"
#include "style/i_style.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"
#include "renderer_support.h"

namespace {

// Both benchmarks share one set of inputs, built once: styles are written as ini text and parsed
// into a style set, and the legend's entries refer to them by number. Each benchmark draws into a
// bitmap of its own.
constexpr int kItems = 2000, kEntries = 1000;

class BenchInputs : public RendererScope {
public:
    BenchInputs() {
        logging = false;
        std::string text = "[styles]\r\n";
        for (int i = 1; i <= kItems; ++i) {
            const std::string n = std::to_string(i);
            // The largest colour is 2000 * 7919 = 15,838,000, still below 16,777,216, so the
            // modulo changes nothing until kItems passes 2,118.
            text += n + ".type=polygon\r\n" + n + ".name=Style " + n + "\r\n" + n + ".fill.colour=" +
                    std::to_string(i * 7919 % 16777216) + "\r\n" + n + ".fill.opacity=100\r\n";
            // Every third style, 666 of the 2,000, has a description, so items with and without
            // one are both timed.
            if (i % 3 == 0) text += n + ".description=A description of style " + n + " long enough to wrap once\r\n";
        }
        TStringList lines;
        lines.setText(text);
        TQVini ini(lines);
        set.loadFromFile(ini);
        legend.fontname = legend.titlefontname = "Arial";
        legend.title = "Legend";
        legend.columns = 4;
        // The uids run from 1 to 1,000 and match style numbers, so kEntries must not exceed
        // kItems.
        for (int i = 1; i <= kEntries; ++i) legend.getItem(legend.add()).uid = std::to_string(i);
    }
    Tstylesetrec set;
    Tlegend legend;
};

BenchInputs& inputs() {
    // Built on the first call, which both benchmarks make ahead of their timed loops.
    static BenchInputs in;
    return in;
}

void BM_styleItems(benchmark::State& state) {
    BenchInputs& in = inputs();
    plat::Bitmap bm(320, 60);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    plat::Canvas canvas(bm);
    Tstyledef sd;
    for (auto _ : state) {
        for (int i = 1; i <= kItems; ++i) {
            styleman->getStyle(in.set, i, sd);
            const int h = renderMan->DrawitemHeight(canvas, sd, 320);
            renderMan->DrawItem(canvas, {0, 0, 320, h}, sd, sd.name, i % 7 == 0, true, true);
        }
    }
    // The time shown is for a whole pass, so 0.5 ms an item reads as 1,000 ms.
    state.SetItemsProcessed(state.iterations() * kItems);
    if (!in.reports.empty()) state.SkipWithError(in.firstReport().c_str());
}
BENCHMARK(BM_styleItems)->Unit(benchmark::kMillisecond);

void BM_legend(benchmark::State& state) {
    BenchInputs& in = inputs();
    plat::Bitmap bm(900, 2800);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    plat::Canvas canvas(bm);
    for (auto _ : state) {
        double w = 0, h = 0;
        renderMan->MeasureLegend(canvas, w, h, in.legend, in.set);
        // The measured size is not passed on; both calls are timed as one figure.
        renderMan->DrawLegend(canvas, 0, 0, 2, 0, in.legend, in.set);
    }
    // The reports belong to the shared inputs, so one recorded while drawing items fails this row
    // too.
    if (!in.reports.empty()) state.SkipWithError(in.firstReport().c_str());
}
BENCHMARK(BM_legend)->Unit(benchmark::kMillisecond);

}  // namespace
