// The editing controller's mouse movement over 100,000 live objects (aim 2 ms a move): the
// polygon tool drawing with guides, edge snapping and near vertices with proximity, the same
// tracing with Shift, and the edit tool's hover; the cursor runs over edges, vertices and gaps.
#include <benchmark/benchmark.h>

#include <memory>

#include "editing/e_rgnUI.h"
#include "foundation/i_base_view.h"
#include "services_support.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr int kWidth = 3840, kHeight = 2160, kObjects = 100000, kColumns = 400;

// A controller over 100,000 squares of 6 map units in a grid, one map unit a pixel.
class MoveScope : public WidgetFreeScope {
public:
    MoveScope() {
        view = std::make_unique<Tview>();
        view->box = {0, 0, kWidth, kHeight};
        view->setmp(1);
        view->centrex = kWidth / 2.0;
        view->centrey = kHeight / 2.0;
        layer.reserveObjects(kObjects);
        for (int i = 0; i < kObjects; ++i) {
            const double x = (i % kColumns) * 9.6, y = (i / kColumns) * 8.6;
            layer.add(6, TpolyXyValues{{{x, y}, {x, y + 6}, {x + 6, y + 6}, {x + 6, y}, {x, y}}});
        }
        layer.updateBounds();
        ui = std::make_unique<TrgnUI>();
        ui->setView(view.get());
        ui->g = &layer;
    }
    ~MoveScope() {
        ui.reset();
        layer.clearObjects();
    }
    // A cutter of ten points along a row of squares, its guide at the last point.
    void drawing(int tool) {
        ui->setTool(tool);
        ui->withRtAngleGuidesPoly = ui->snapToGuidesPoly = ui->withRtAngleGuidesLine = ui->snapToGuidesLine = true;
        ui->withProximity = true;
        for (int i = 0; i < 10; ++i) {
            const double x = 1000 + i * 19.2, y = 1000.0 + (i % 2) * 8.6;
            ui->cutter.push_back({x, y});
            TPoint p;
            view->screenXY(x, y, p.x, p.y);
            ui->cutterPts.push_back(p);
        }
        const xyrec a = ui->cutter[8], b = ui->cutter[9];
        ui->guideX = (b.x - a.x) * 100;
        ui->guideY = (b.y - a.y) * 100;
        ui->guideX0 = b.x;
        ui->guideY0 = b.y;
    }
    // The next of a cycle of pixels over an edge, a vertex and a gap, near the cutter's end.
    void step(plat::ShiftState shift) {
        static constexpr int offsets[][2] = {{3, 0}, {0, 0}, {5, 4}, {1, 2}, {7, 7}, {9, 3}};
        const auto& o = offsets[n_++ % std::size(offsets)];
        const int x = 1180 + o[0], y = kHeight - 1004 - o[1];
        view->worldXY(view->worldx, view->worldy, x, y);
        ui->MouseMove(nullptr, shift, x, y);
    }

    std::unique_ptr<Tview> view;
    TgobArray layer;
    std::unique_ptr<TrgnUI> ui;

private:
    std::size_t n_ = 0;
};

MoveScope& scope() {
    static MoveScope s;
    return s;
}

void BM_moveDrawingSnapsAndNearVertices(benchmark::State& state) {
    MoveScope& s = scope();
    s.drawing(TrgnUI::toolPolygon);
    for (auto _ : state) {
        s.step(0);
        benchmark::DoNotOptimize(s.ui->nearBy.size());
    }
    s.ui->emptyCutter();
}
BENCHMARK(BM_moveDrawingSnapsAndNearVertices)->Unit(benchmark::kMillisecond);

// Shift tracing appends the vertices it reaches: the cutter is put back after each move.
void BM_moveTracingWithShift(benchmark::State& state) {
    MoveScope& s = scope();
    s.drawing(TrgnUI::toolLine);
    const Txyvalues cutter = s.ui->cutter;
    const Tpoints pixels = s.ui->cutterPts;
    for (auto _ : state) {
        s.step(plat::ssShift);
        state.PauseTiming();
        s.ui->cutter = cutter;
        s.ui->cutterPts = pixels;
        state.ResumeTiming();
    }
    s.ui->emptyCutter();
}
BENCHMARK(BM_moveTracingWithShift)->Unit(benchmark::kMillisecond);

void BM_moveEditHover(benchmark::State& state) {
    MoveScope& s = scope();
    s.ui->setTool(TrgnUI::toolEdit);
    s.ui->withProximity = true;
    for (auto _ : state) {
        s.step(0);
        benchmark::DoNotOptimize(s.layer.hits().count());
    }
}
BENCHMARK(BM_moveEditHover)->Unit(benchmark::kMillisecond);

}  // namespace
