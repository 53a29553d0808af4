// The editing controller's painting on a 3840 x 2160 top bitmap over 100,000 live objects:
// a cursor paint (the patch under the last cursor put back, the pixels under the new one
// saved and the brush outline drawn; aim 1 ms) and a full overlay repaint (aim 5 ms) of the
// polygon tool drawing a line of 30 points with guides, length labels and near vertices, of
// the tape with bearing labels, and of the edit tool dragging a vertex.
#include <benchmark/benchmark.h>

#include <memory>

#include "editing/e_overlayPainter.h"
#include "editing/e_rgnUI.h"
#include "foundation/i_base_view.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "services_support.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr int kWidth = 3840, kHeight = 2160, kObjects = 100000;

// A controller over 100,000 squares in a grid, one map unit a pixel, with the painter on
// the top bitmap.
class EditScope : public OsScope {
public:
    EditScope() {
        top.setPixelFormat(plat::PixelFormat::pf32bit);
        top.setSize(kWidth, kHeight);
        top.fill(0xFFFFFF);
        canvas = std::make_unique<plat::Canvas>(top);
        view = std::make_unique<Tview>();
        view->box = {0, 0, kWidth, kHeight};
        view->centrex = kWidth / 2.0;
        view->centrey = kHeight / 2.0;
        view->setmp(1);
        view->canvas = canvas.get();
        layer.reserveObjects(kObjects);
        const int columns = 400;
        for (int i = 0; i < kObjects; ++i) {
            const double x = (i % columns) * 9.6, y = (i / columns) * 8.6;
            layer.add(6, TpolyXyValues{{{x, y}, {x + 6, y}, {x + 6, y + 6}, {x, y + 6}, {x, y}}});
        }
        ui = std::make_unique<TrgnUI>();
        ui->setView(view.get());
        ui->g = &layer;
        ui->setPainter(&painter);
    }
    ~EditScope() {
        ui.reset();
        layer.clearObjects();
    }
    void cursorAt(int x, int y) {
        view->worldXY(view->worldx, view->worldy, x, y);
        view->cursorx = x;
        view->cursory = y;
    }
    void moveTo(int x, int y, plat::ShiftState shift = 0) {
        cursorAt(x, y);
        ui->MouseMove(nullptr, shift, x, y);
    }
    void press(int x, int y) {
        cursorAt(x, y);
        ui->MouseDown(nullptr, plat::MouseButton::Left, 0, x, y);
    }

    plat::Bitmap top;
    std::unique_ptr<plat::Canvas> canvas;
    std::unique_ptr<Tview> view;
    TgobArray layer;
    ToverlayPainter painter;
    std::unique_ptr<TrgnUI> ui;
};

void BM_CursorPaint(benchmark::State& state) {
    EditScope s;
    s.ui->setTool(TrgnUI::toolBrush);
    int step = 0;
    for (auto _ : state) {
        s.cursorAt(1000 + step % 400, 900 + step % 300);
        s.ui->showCursor();
        ++step;
    }
}
BENCHMARK(BM_CursorPaint)->Unit(benchmark::kMicrosecond);

void BM_RepaintPolygonTool(benchmark::State& state) {
    EditScope s;
    s.ui->setTool(TrgnUI::toolPolygon);
    s.ui->withLengthLabel = s.ui->withRtAngleGuidesPoly = s.ui->withProximity = true;
    for (int k = 0; k < 30; ++k) {
        s.moveTo(1000 + 37 * k, 800 + (k % 2) * 45);
        s.press(1000 + 37 * k, 800 + (k % 2) * 45);
    }
    s.moveTo(2150, 900);
    for (auto _ : state) s.ui->doRepaint();
    state.counters["near"] = static_cast<double>(s.ui->nearBy.size());
}
BENCHMARK(BM_RepaintPolygonTool)->Unit(benchmark::kMicrosecond);

void BM_RepaintTapeWithBearings(benchmark::State& state) {
    EditScope s;
    s.ui->setTool(TrgnUI::toolTape);
    s.ui->withAngleLabel = true;
    for (int k = 0; k < 30; ++k) {
        s.moveTo(1000 + 37 * k, 800 + (k % 2) * 45);
        s.press(1000 + 37 * k, 800 + (k % 2) * 45);
    }
    s.moveTo(2150, 900);
    for (auto _ : state) s.ui->doRepaint();
}
BENCHMARK(BM_RepaintTapeWithBearings)->Unit(benchmark::kMicrosecond);

void BM_RepaintEditDrag(benchmark::State& state) {
    EditScope s;
    s.ui->setTool(TrgnUI::toolEdit);
    // A vertex of a square in the middle, dragged 20 pixels.
    const plat::Point vertex{static_cast<int>(200 * 9.6), kHeight - static_cast<int>(120 * 8.6)};
    s.moveTo(vertex.x, vertex.y);
    s.press(vertex.x, vertex.y);
    for (int k = 1; k <= 4; ++k) s.moveTo(vertex.x + 5 * k, vertex.y, plat::ssLeft);
    for (auto _ : state) s.ui->doRepaint();
    state.counters["dragged"] = static_cast<double>(s.ui->dragVertex.size());
}
BENCHMARK(BM_RepaintEditDrag)->Unit(benchmark::kMicrosecond);

}  // namespace
