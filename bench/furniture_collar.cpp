// A full collar with its graticule labels and true-north marks drawn round a map on an A0
// page at 300 dpi (9933 x 14043 pixels), the map at 1:25,000 on the UTM grid of zone 31.
// Arguments: the grid lines (1) and graticule lines (2) across the map; the collar's
// opacity (8: bands tinted, 100: filled); a 32-bit (0) or 24-bit (1) page bitmap. The aim is
// 50 ms a collar with grid and graticule.
#include <benchmark/benchmark.h>

#include "foundation/i_base_view.h"
#include "furniture/i_Collar_draw.h"
#include "geometry/i_LL.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "services_support.h"

namespace {

constexpr double kPpmm = 300 / 25.4;

void BM_collarA0(benchmark::State& state) {
    const OsScope services;
    plat::Bitmap page(static_cast<int>(841 * kPpmm), static_cast<int>(1189 * kPpmm));
    page.setPixelFormat(state.range(2) ? plat::PixelFormat::pf24bit : plat::PixelFormat::pf32bit);
    page.fill(0xFFFFFF);
    plat::Canvas canvas(page);
    TlatLong ll;
    ll.setcode(31);
    Tview view;
    view.setppmm(kPpmm);
    view.setscale(25000);
    ll.getXY(3.4, 51.9, view.centrex, view.centrey);
    view.canvas = &canvas;
    Tcollar collar;
    collar.LL = &ll;
    collar.withgrid = state.range(0) & 1;
    collar.withLLgrid = state.range(0) & 2;
    collar.opacity = static_cast<int>(state.range(1));
    collar.TLtext = "Top left";
    collar.BMtext = "Bottom middle";
    const plat::Rect item{static_cast<int>(10 * kPpmm), static_cast<int>(10 * kPpmm), page.width() - 118,
                          page.height() - 118};
    for (auto _ : state) {
        view.box = item;
        collar.ppmm = kPpmm;
        const double frame = collar.collarmmwidth();
        collar.innerWidthmm = item.width() / kPpmm - 2 * frame;
        collar.innerHeightmm = item.height() / kPpmm - 2 * frame;
        collar.DrawCollar(view);
        collar.DrawBorderText(canvas, item);
        benchmark::DoNotOptimize(page.pixel(10, 10));
    }
}
BENCHMARK(BM_collarA0)->ArgsProduct({{0, 1, 2, 3}, {8, 100}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
