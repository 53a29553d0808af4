// Each scale-bar design and each north-arrow design drawn at 600 dpi: a bar of 120 by 15 mm
// and an arrow of 30 by 30 mm, into bitmaps of those sizes.
#include <benchmark/benchmark.h>

#include "furniture/i_North_draw.h"
#include "furniture/i_scalebar_draw.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "services_support.h"

namespace {

constexpr double kPpmm = 600 / 25.4;

int px(double mm) { return static_cast<int>(mm * kPpmm); }

void BM_scalebar(benchmark::State& state) {
    const OsScope services;
    plat::Bitmap bm(px(120), px(15));
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    plat::Canvas canvas(bm);
    Tscalebar bar;
    bar.scale = 50000;
    bar.scaleType = static_cast<int>(state.range(0));
    bar.colour.setcol(0xFF0000);
    for (auto _ : state) {
        bar.major = 0;  // the steps chosen anew each time
        bm.fill(0xFFFFFF);
        TscalebarDraw().Draw(bar, canvas, {0, 0, bm.width(), bm.height()}, kPpmm);
        benchmark::DoNotOptimize(bm.pixel(10, 10));
    }
}
BENCHMARK(BM_scalebar)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_northArrow(benchmark::State& state) {
    const OsScope services;
    plat::Bitmap bm(px(30), px(30));
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    plat::Canvas canvas(bm);
    Tnorth north;
    north.northType = static_cast<int>(state.range(0));
    north.colour1 = 0x0000FF;
    north.colour2 = 0xFF0000;
    north.latitude = 50;
    for (auto _ : state) {
        bm.fill(0xFFFFFF);
        TnorthDraw().Draw(north, canvas, {0, 0, bm.width(), bm.height()}, kPpmm);
        benchmark::DoNotOptimize(bm.pixel(10, 10));
    }
}
BENCHMARK(BM_northArrow)->DenseRange(0, 16)->DenseRange(100, 104)->Unit(benchmark::kMillisecond);

}  // namespace
