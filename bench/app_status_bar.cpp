// The status bar's readout of one mouse move (aim 0.5 ms): setView on the National Grid,
// with the metres, the grid reference and the latitude and longitude drawn and the bar
// painted; beside it the same with the map turned at every move, so that the north arrow is
// drawn again each time (the cache's worth), and the position texts alone.
#include <benchmark/benchmark.h>

#include "app/m_statusPanel.h"
#include "app/m_statusState.h"
#include "foundation/i_base_control.h"
#include "foundation/i_base_view.h"
#include "geometry/i_LL.h"
#include "geometry/i_LL_ostn.h"
#include "platform/application.h"
#include "services_support.h"

namespace {

// A bar 1,400 pixels wide on a form, over a view on the National Grid.
class StatusBarScope : public OsScope {
public:
    StatusBarScope() {
        delete ostn;
        ostn = new Tostn02();
        ostn->dir = QV_DATA_DIR;
        form.setBounds(0, 0, 1400, 100);
        form.setVisible(true);
        bar = new TstatusPanel(&form);
        bar->setBounds(0, 0, 1400, 21);
        bar->mapLL = &ll;
        view.box = {0, 0, 1200, 800};
        view.setscale(10000);
        view.centrex = 530000, view.centrey = 180000;
        plat::Application::processEvents(0);
    }
    ~StatusBarScope() { delete bar; }
    // The world cursor of the next move, wandering over a few hundred metres.
    void move() {
        step = (step + 1) % 400;
        view.worldx = 529800 + step * 1.37;
        view.worldy = 180200 - step * 0.91;
    }

    TqvForm form;
    TstatusPanel* bar = nullptr;
    TlatLong ll;
    Tview view;
    int step = 0;
};

void BM_statusBarMouseMove(benchmark::State& state) {
    StatusBarScope scope;
    for (auto _ : state) {
        scope.move();
        scope.bar->setView(&scope.view);
        plat::Application::paintPending();
    }
}
BENCHMARK(BM_statusBarMouseMove)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_statusBarMouseMoveTurning(benchmark::State& state) {
    StatusBarScope scope;
    for (auto _ : state) {
        scope.move();
        scope.view.rotation = scope.step;
        scope.bar->setView(&scope.view);
        plat::Application::paintPending();
    }
}
BENCHMARK(BM_statusBarMouseMoveTurning)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_statusPositionTexts(benchmark::State& state) {
    StatusBarScope scope;
    for (auto _ : state) {
        scope.move();
        benchmark::DoNotOptimize(positionTexts(scope.view, &scope.ll));
    }
}
BENCHMARK(BM_statusPositionTexts)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
