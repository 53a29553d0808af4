// The preview box over a 4000 x 3000 picture in a 1920 x 1080 canvas: one drag frame (the
// picture copied at an offset, with an onPrePaint overlay drawn on a copy first) and one
// full redraw with an empty onRedraw, so that only the box's own work is measured. Beside
// them, one plain block copy of the canvas-sized picture: the least any frame can cost.
#include <benchmark/benchmark.h>

#include "controls/i_preview.h"
#include "foundation/i_base_os.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/form.h"
#include "platform/scroll_bar.h"
#include "controls_support.h"

namespace {

constexpr int kCanvasWidth = 1920, kCanvasHeight = 1080, kImageWidth = 4000, kImageHeight = 3000;

struct PreviewScene {
    PreviewScene() {
        form.setBounds(0, 0, kCanvasWidth + 100, kCanvasHeight + 100);
        form.show();  // a hidden form lays nothing out
        box = new TpreviewBox(&form);
        const int s = os->gp(plat::ScrollBar::systemWidth());
        box->setBounds(0, 0, kCanvasWidth + s + 3, kCanvasHeight + s + 3);
        box->withBackground = true;
        box->margin = 100;
        box->setWid(kImageWidth);
        box->setHei(kImageHeight);
        box->setzoom(1);
    }
    plat::Form form;
    TpreviewBox* box = nullptr;
};

void BM_PreviewDragFrame(benchmark::State& state) {
    ControlsScope services;
    PreviewScene scene;
    scene.box->onRedraw = [](plat::Canvas&) {};
    scene.box->redraw();
    scene.box->onPrePaint = [](plat::Canvas& c) {
        c.setBrushColour(0x0000FF);
        c.fillRect({900, 500, 1020, 580});
    };
    int step = 0;
    for (auto _ : state) {
        int px = 40 + step % 20, py = -30 + step % 15;
        scene.box->Drag(px, py);
        ++step;
        benchmark::DoNotOptimize(scene.box->screenBitmap()->scanLine(0));
    }
}
BENCHMARK(BM_PreviewDragFrame)->Unit(benchmark::kMillisecond);

void BM_PreviewFullRedraw(benchmark::State& state) {
    ControlsScope services;
    PreviewScene scene;
    scene.box->onRedraw = [](plat::Canvas&) {};
    for (auto _ : state) {
        scene.box->redraw();
        benchmark::DoNotOptimize(scene.box->screenBitmap()->scanLine(0));
    }
}
BENCHMARK(BM_PreviewFullRedraw)->Unit(benchmark::kMillisecond);

void BM_PlainCanvasCopy(benchmark::State& state) {
    ControlsScope services;
    plat::Bitmap picture(kCanvasWidth, kCanvasHeight), target(kCanvasWidth, kCanvasHeight);
    picture.setPixelFormat(plat::PixelFormat::pf32bit);
    target.setPixelFormat(plat::PixelFormat::pf32bit);
    plat::Canvas c(target);
    const plat::Rect r{0, 0, kCanvasWidth, kCanvasHeight};
    for (auto _ : state) {
        c.copyRect({40, -30, kCanvasWidth + 40, kCanvasHeight - 30}, picture, r, plat::Canvas::srcCopy);
        benchmark::DoNotOptimize(target.scanLine(0));
    }
}
BENCHMARK(BM_PlainCanvasCopy)->Unit(benchmark::kMillisecond);

}  // namespace
