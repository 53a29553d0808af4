// Images and printing beside their aims: an A4 page at 300 dpi rendered into the page bitmap
// (aim 1 s) with a map box of 100,000 polygons, without it (the routine's own share) and the
// map box's draw alone; a drawing extract of 100,000 live-layer objects (aim 0.5 s) and the
// system page's facts gathered (aim 100 ms); beside the page the floor of any render, the
// page bitmap filled white once.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/m_about.h"
#include "app/m_imagePrint.h"
#include "app/testing/print_recorders.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_view.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "project/p_styleLink.h"
#include "map_scope.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr int kPolygons = 100'000, kVertices = 20;

// A page whose map box, 10 mm in from every edge, shows the whole map.
class MapBoxPage : public RecordingPage {
public:
    explicit MapBoxPage(Tmap& map) : RecordingPage(&map), map_(map) {}
    void drawPage(Tview& view) override {
        const double d = view.ppmm();
        Tview box;
        box.box = {int(10 * d), int(10 * d), view.box.right - int(10 * d), view.box.bottom - int(10 * d)};
        box.canvas = view.canvas;
        box.bm = view.bm;
        box.fIsScreen = false;
        box.centrex = 500;
        box.centrey = 350;
        box.setppmm(d);
        box.setmp(1000.0 / box.box.width());
        map_.Draw(box);
    }

private:
    Tmap& map_;
};

// 100,000 twenty-sided polygons in a grid over a 1000 x 700 world box, seen whole.
class PrintScope : public MapScope {
public:
    PrintScope() {
        addFields(kPolygons, kVertices, 1000, 700);
        map.view->box = {0, 0, 1000, 700};
        viewAt(1, 500, 350);
    }
};

void BM_a4PageAt300Dpi(benchmark::State& state) {
    PrintScope scope;
    RecordingPrinter printer;
    MapBoxPage page(scope.map);
    TimagePrint jobs(scope.map, nullptr, printer);
    jobs.page = &page;
    for (auto _ : state) {
        printer.requested = 300 / 25.4;
        jobs.printpage(0, "");
    }
    state.counters["pixels"] = printer.bm ? printer.bm->width() : 0;
    if (!scope.reports.empty()) state.SkipWithError(scope.firstReport().c_str());
}
BENCHMARK(BM_a4PageAt300Dpi)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same page without its map: the routine's own share.
void BM_a4PageWithoutMapAt300Dpi(benchmark::State& state) {
    PrintScope scope;
    RecordingPrinter printer;
    RecordingPage page(&scope.map);
    TimagePrint jobs(scope.map, nullptr, printer);
    jobs.page = &page;
    for (auto _ : state) {
        printer.requested = 300 / 25.4;
        jobs.printpage(0, "");
    }
}
BENCHMARK(BM_a4PageWithoutMapAt300Dpi)->Unit(benchmark::kMillisecond)->Iterations(5);

// The map box's draw alone, into a page bitmap of the same size.
void BM_mapBoxAloneAt300Dpi(benchmark::State& state) {
    PrintScope scope;
    RecordingPrinter printer;
    MapBoxPage page(scope.map);
    for (auto _ : state) {
        printer.requested = 300 / 25.4;
        plat::Canvas* canvas = printer.startPage(297, 210);
        Tview view;
        view.box = {0, 0, printer.bm->width(), printer.bm->height()};
        view.canvas = canvas;
        view.bm = printer.bm.get();
        view.setppmm(printer.effective);
        page.drawPage(view);
    }
}
BENCHMARK(BM_mapBoxAloneAt300Dpi)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor: the 3508 x 2480 page bitmap filled white.
void BM_a4PageBitmapFill(benchmark::State& state) {
    plat::Bitmap bm(3508, 2480);
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    for (auto _ : state) {
        bm.fill(0xFFFFFF);
        benchmark::DoNotOptimize(bm.scanLine(0));
    }
}
BENCHMARK(BM_a4PageBitmapFill)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_extractOf100000Objects(benchmark::State& state) {
    PrintScope scope;
    addPolygonGrid(*scope.map.liveLayer, kPolygons, kVertices, 1000, 700);
    scope.map.liveLayer->updateBounds();
    RecordingPrinter printer;
    TimagePrint jobs(scope.map, nullptr, printer);
    const std::string file = scope.path("extract.dra");
    jobs.hooks.pickFile = [&](const TimagePick&) { return file; };
    for (auto _ : state) jobs.doSaveView("live");
    if (!scope.reports.empty()) state.SkipWithError(scope.firstReport().c_str());
}
BENCHMARK(BM_extractOf100000Objects)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_systemPageGathered(benchmark::State& state) {
    OsScope scope;
    for (auto _ : state) benchmark::DoNotOptimize(systemLines(gatherSystemFacts()).count());
}
BENCHMARK(BM_systemPageGathered)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
