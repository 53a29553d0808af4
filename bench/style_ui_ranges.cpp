// Ranges and legends in the style editor: the band bar of a 200-band range redrawn (aim
// 5 ms) and one drag move on it (aim 1 ms); a legend list entry of a set of 500 legend
// definitions measured and drawn (aim 3 ms an entry), with the legend pass's trace and
// without it; a 300-dpi A4 legend rendered and
// saved as TIFF (aim 200 ms), beside gdal_translate writing the same pixels as TIFF.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "controls/i_listbox.h"
#include "foundation/i_base_log.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "raster/i_Render.h"
#include "services_support.h"
#include "style/i_colour_range.h"
#include "style/i_legend.h"
#include "style/i_styleset.h"
#include "style_ui/p_legendSave.h"
#include "style_ui/p_legendTabs.h"
#include "style_ui/p_rangeEdit.h"

namespace {

// A colour range of 200 bands from 0 to 2000, graded and solid in turn.
void fillRange(TcolourRange& cr) {
    cr.bands.clear();
    for (int i = 0; i < 200; ++i) {
        Tbandrec b;
        b.min = i * 10;
        b.mode = i % 2 ? TcolourRange::useMax : TcolourRange::solid;
        b.minColour = i * 1237 & 0xFFFFFF;
        b.maxColour = i * 7919 & 0xFFFFFF;
        if (i % 10 == 0) b.caption = "band " + std::to_string(i);
        cr.bands.push_back(b);
    }
    cr.topvalue = 2000;
}

void BM_BarOf200BandsRedrawn(benchmark::State& state) {
    const OsScope services;
    TcolourRange cr;
    fillRange(cr);
    TrangeBands bands;
    bands.setRange(&cr, nullptr);
    TrPage page(nullptr, bands);
    page.setBounds(0, 0, 640, 900);
    page.showRange();
    for (auto _ : state) page.redraw();
}
BENCHMARK(BM_BarOf200BandsRedrawn)->Unit(benchmark::kMillisecond);

void BM_BarDragMove(benchmark::State& state) {
    const OsScope services;
    TcolourRange cr;
    fillRange(cr);
    TrangeBands bands;
    bands.setRange(&cr, nullptr);
    TrangeBar bar(bands);
    bar.layout(640, 900);
    const int x = (bar.box().left + bar.box().right) / 2;
    bar.move(x, cr.getItem(100).y);
    bar.down();
    int k = 0;
    for (auto _ : state) {
        bar.move(x, cr.getItem(100).y + (k++ % 5) - 2);
        benchmark::DoNotOptimize(bar.dy());
    }
}
BENCHMARK(BM_BarDragMove)->Unit(benchmark::kMicrosecond);

// A set of 500 legends of 12 items each over 12 polygon styles.
std::string legendSet() {
    std::string text = "[styles]\n";
    for (int s = 1; s <= 12; ++s)
        text += std::to_string(s) + ".type=polygon\n" + std::to_string(s) + ".name=Style " + std::to_string(s) + "\n" +
                std::to_string(s) + ".fill.colour=" + std::to_string(s * 20000) + "\n";
    for (int n = 1; n <= 500; ++n) {
        const std::string p = std::to_string(70000 + n) + ".";
        text += p + "type=legend\n" + p + "name=Legend " + std::to_string(n) + "\n" + p + "title=Key\n";
        for (int i = 1; i <= 12; ++i)
            text += p + "item " + std::to_string(i) + "=style=" + std::to_string(i) + ",type=polygon\n";
    }
    return text;
}

// Argument 1: with the legend pass's trace to log.txt, as the program runs; 0: without it.
void BM_LegendListEntryMeasuredAndDrawn(benchmark::State& state) {
    const OsScope services;
    const TscopedValue<bool> trace(logging, state.range(0) != 0);
    const std::string file = services.path("legends.QVstyles");
    os->WriteTextFile(file, legendSet());
    Tstylesetrec set(file);
    TlegPage page(nullptr);
    page.setBounds(0, 0, 600, 400);
    page.state.setSsr(&set);
    TlistBox& list = *page.listBox;
    plat::Bitmap bm(600, 200);
    plat::Canvas canvas(bm);
    int k = 0;
    for (auto _ : state) {
        const int index = k++ % 500;
        const int h = list.onMeasureItem(list, index);
        list.onDrawItem(list, canvas, index, {0, 0, 560, h}, false);
    }
    set.changed = false;
}
BENCHMARK(BM_LegendListEntryMeasuredAndDrawn)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// An A4 legend (210 x 297 mm at 300 dpi: 2480 x 3508 pixels) of 40 items in two columns.
void BM_A4LegendImageSaved(benchmark::State& state) {
    const OsScope services;
    const std::string file = services.path("legends.QVstyles");
    os->WriteTextFile(file, legendSet());
    Tstylesetrec set(file);
    Tlegend legend;
    legend.ssr = &set;
    legend.columns = 2;
    legend.title = "Key";
    for (int i = 0; i < 40; ++i) {
        TlegendItem& item = legend.getItem(legend.add());
        item.uid = std::to_string(i % 12 + 1);
        item.obtype = 6;
    }
    const std::string out = services.path("a4.tif");
    for (auto _ : state) {
        const bool saved = saveLegendImage(legendImageSize(210, 297), [&](plat::Canvas& canvas, double ppmm) {
            makeRenderMan().DrawLegend(canvas, 0, 0, ppmm, 0, legend, set);
        }, out);
        benchmark::DoNotOptimize(saved);
    }
    set.changed = false;
}
BENCHMARK(BM_A4LegendImageSaved)->Unit(benchmark::kMillisecond);

// The peer: gdal_translate writing the same pixels (read from a BMP of them) as TIFF.
void BM_GdalTranslateA4Tiff(benchmark::State& state) {
    const OsScope services;
    const std::string bmp = services.path("a4.bmp"), tif = services.path("peer.tif");
    saveLegendImage(legendImageSize(210, 297), [](plat::Canvas&, double) {}, bmp);
    const std::string command = "gdal_translate -q -of GTiff '" + bmp + "' '" + tif + "'";
    for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
}
BENCHMARK(BM_GdalTranslateA4Tiff)->Unit(benchmark::kMillisecond);

}  // namespace
