// The print and page dialogs beside their aims: the panes of an A0 sheet on A4 paper rebuilt
// (aim 0.1 ms), the orientation dial redrawn (aim 5 ms), and the image size page's thumbnail
// of an 8000 x 6000 picture (aim 30 ms) beside the toolkit's QImage::scaled, smooth, of the
// same size.
#include <benchmark/benchmark.h>

#include "services_support.h"
#include "layout/p_imageSize.h"
#include "layout/p_northDlg.h"
#include "layout/p_printPanes.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/testing/painter_peer.h"

namespace {

void RefreshPanesA0OnA4(benchmark::State& state) {
    TprintOut po;
    po.sheetwidth = 841;
    po.sheetheight = 1189;
    po.paperwidth = 210;
    po.paperheight = 297;
    po.previewBox = {300, 10, 690, 290};
    for (auto _ : state) {
        po.RefreshPanes();
        benchmark::DoNotOptimize(po.panes);
    }
}
BENCHMARK(RefreshPanesA0OnA4)->Unit(benchmark::kMicrosecond);

void DialRedrawn(benchmark::State& state) {
    OsScope scope;
    TnorthDlg dial;
    double north = 0;
    for (auto _ : state) {
        dial.setNorth(north += 7);  // draws the dial again
        benchmark::ClobberMemory();
    }
}
BENCHMARK(DialRedrawn)->Unit(benchmark::kMillisecond);

constexpr int kSourceWidth = 8000, kSourceHeight = 6000;

void ThumbnailOf8000x6000(benchmark::State& state) {
    OsScope scope;
    plat::Bitmap source;
    source.setPixelFormat(plat::PixelFormat::pf24bit);
    source.setSize(kSourceWidth, kSourceHeight);
    {
        plat::Canvas c(source);
        for (int x = 0; x < kSourceWidth; x += 200) {
            c.setBrushColour(x * 37 % 0xFFFFFF);
            c.fillRect({x, 0, x + 200, kSourceHeight});
        }
    }
    const TimageSizeRules size(kSourceWidth, kSourceHeight);
    plat::Bitmap thumb;
    thumb.setPixelFormat(plat::PixelFormat::pf24bit);
    thumb.setSize(TimageSizeRules::kThumbWidth, size.thumbHeight());
    for (auto _ : state) {
        plat::Canvas c(thumb);
        c.stretchDraw({0, 0, TimageSizeRules::kThumbWidth, size.thumbHeight()}, source, {0, 0, kSourceWidth, kSourceHeight},
                      plat::stretchHalftone);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ThumbnailOf8000x6000)->Unit(benchmark::kMillisecond);

void ToolkitScaledSmooth8000x6000(benchmark::State& state) {
    const plat::testing::PeerScaler peer(kSourceWidth, kSourceHeight);
    for (auto _ : state) benchmark::DoNotOptimize(peer.scale(400, 300));
}
BENCHMARK(ToolkitScaledSmooth8000x6000)->Unit(benchmark::kMillisecond);

}  // namespace
