// The data grid at 1920 x 1080 over 1,000,000 rows of 20 columns from a synthetic owner: a
// scroll step (every visible cell asked for and drawn into the bitmap), a hover repaint (the
// bitmap copied with the row tint and cell frame over it, the owner not asked) and a yes/no
// toggle (one cell rewritten and redrawn). The counters give the cells asked per step.
#include <benchmark/benchmark.h>

#include <string>

#include "controls/i_Edit.h"
#include "data_ui/p_grid.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/event_hooks.h"
#include "platform/form.h"
#include "services_support.h"

namespace {

constexpr int kRows = 1000000, kCols = 20, kWidth = 1920, kHeight = 1080;

class GridScope {
public:
    GridScope() {
        form.setBounds(0, 0, kWidth, kHeight);
        grid = new TQVgrid(&form);
        for (int c = 0; c < kCols; ++c) {
            const int i = grid->addCol(kWidth / kCols, 0xFFFFFF, [this](TObject* s) { grid->doStringClick(s); }, nullptr);
            grid->col(i).ftType = c == 0 ? 5 : c % 5 == 3 ? 6 : 1;
        }
        grid->onNeedValue = [this](TObject*) {
            ++asked;
            const int r = grid->pendingrow, c = grid->pendingcol;
            grid->pendingValue = c == 0 ? (r % 2 ? "yes" : "no") : "row " + std::to_string(r) + " col " + std::to_string(c);
            grid->pendingValid = true;
        };
        grid->onEdited = [this](TObject*) { ++edits; };
        grid->setRows(kRows);
        grid->setBounds(0, 0, kWidth, kHeight);
        form.show();
        plat::Application::processEvents(0);
    }
    ~GridScope() { finalizeEdit(); }

    OsScope services;
    plat::Form form;
    TQVgrid* grid = nullptr;
    long asked = 0, edits = 0;
};

void BM_gridScrollStep(benchmark::State& state) {
    GridScope scope;
    int top = 0;
    scope.asked = 0;
    for (auto _ : state) scope.grid->scrollToRow(top = (top + 1) % (kRows - 100));
    state.counters["cells asked a step"] = static_cast<double>(scope.asked) / static_cast<double>(state.iterations());
    state.counters["cells cached"] = scope.grid->layout().cacheSize();
}
BENCHMARK(BM_gridScrollStep)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_gridHoverRepaint(benchmark::State& state) {
    GridScope scope;
    plat::Bitmap shot(scope.grid->width(), scope.grid->height());
    const int rowHt = scope.grid->rowHt();
    int k = 0;
    scope.asked = 0;
    for (auto _ : state) {
        plat::sendMouseMove(*scope.grid, 300, (k++ % 20) * rowHt + rowHt / 2);
        scope.grid->renderTo(shot, false);
    }
    state.counters["cells asked"] = static_cast<double>(scope.asked);
}
BENCHMARK(BM_gridHoverRepaint)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_gridToggle(benchmark::State& state) {
    GridScope scope;
    const int rowHt = scope.grid->rowHt();
    plat::sendMouseMove(*scope.grid, 20, rowHt * 3 + rowHt / 2);
    for (auto _ : state) {
        plat::sendMouseButton(*scope.grid, plat::MouseButton::Left, true, 20, rowHt * 3 + rowHt / 2);
        plat::sendMouseButton(*scope.grid, plat::MouseButton::Left, false, 20, rowHt * 3 + rowHt / 2);
    }
    if (scope.edits != static_cast<long>(state.iterations())) state.SkipWithError("a click did not toggle");
}
BENCHMARK(BM_gridToggle)->Unit(benchmark::kMicrosecond)->Iterations(500);

}  // namespace
