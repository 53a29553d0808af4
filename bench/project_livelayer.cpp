// The live layer: a full pass over 100,000 labelled polygons of 20 vertices on a 3840 x 2160
// bitmap (aim: 0.3 s), one object added and drawn (aim: 5 ms), the crash copy of 100,000
// objects (aim: 50 ms), and the summary of a million objects (aim: 0.5 s).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_view.h"
#include "platform/bitmap.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "project/p_styleLink.h"
#include "renderer_support.h"
#include "style/i_styleset.h"

namespace {

constexpr int kWidth = 3840, kHeight = 2160;

// A project with its map and style set, and the live layer's surface.
class LiveScope : public RendererScope {
public:
    // Polygons filled solid green at the opacity (the style default is 60), their captions on
    // the default panel or on none.
    explicit LiveScope(int opacity = 60, bool panel = true) : map(&own) {
        project = &own;
        const std::string text =
            "[styles]\r\n5.type=polygon\r\n5.name=fields\r\n5.fill.type=solid\r\n5.fill.colour=65280\r\n"
            "5.fill.opacity=" + std::to_string(opacity) + "\r\n" + (panel ? "" : "5.caption.panel.type=none\r\n") +
            "10001.type=line\r\n10001.name=lanes\r\n20001.type=point\r\n20001.name=wells\r\n";
        TQVini ini(std::vector<std::uint8_t>(text.begin(), text.end()));
        map.ssr->loadFromFile(ini);
        base = plat::Bitmap(kWidth, kHeight);
        base.setPixelFormat(plat::PixelFormat::pf24bit);
        base.fill(0xFFFFFF);
        live().basebm = &base;
        live().dontBackUp = true;
        Tview& view = *map.view;
        view.neatScale = false;
        view.box = {0, 0, kWidth, kHeight};
        view.setppmm(4);
    }
    ~LiveScope() { project = nullptr; }
    Tlivelayer& live() { return *map.liveLayer; }
    // n polygons of 20 vertices in a grid over the view, each captioned.
    void polygons(int n) {
        const int columns = static_cast<int>(std::ceil(std::sqrt(n * double(kWidth) / kHeight)));
        const double cell = double(kWidth) / columns;
        live().reserveObjects(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const double cx = (i % columns + 0.5) * cell, cy = (i / columns + 0.5) * cell;
            Txyvalues ring;
            for (int k = 19; k >= 0; --k) {
                const double a = 2 * std::numbers::pi * k / 19;
                ring.push_back({cx + 0.4 * cell * std::cos(a), cy + 0.4 * cell * std::sin(a)});
            }
            ring.back() = ring.front();
            Tgob& g = *live().getItem(live().add(6, ring));
            g.styleNumber = 5;
            g.setCaption(std::to_string(i));
        }
        Tview& view = *map.view;
        view.centrex = kWidth / 2.0;
        view.centrey = kHeight / 2.0;
        view.setmp(1);
    }

    Tproject own;
    Tmap map;
    plat::Bitmap base;
};

void BM_livePass100kPolygons(benchmark::State& state) {
    LiveScope scope(static_cast<int>(state.range(0)), state.range(1) != 0);
    scope.polygons(100'000);
    scope.live().withBlueDots = false;
    // The map's first draw makes the layer's surfaces; every pass after draws on them.
    scope.live().Draw(*scope.map.view);
    for (auto _ : state)
        if (!scope.live().Draw(*scope.map.view)) state.SkipWithError("nothing drawn");
    if (!scope.reports.empty()) state.SkipWithError(scope.firstReport().c_str());
    state.SetItemsProcessed(state.iterations() * 100'000);
}
// Arguments: the fill's opacity, and whether captions stand on the default panel.
BENCHMARK(BM_livePass100kPolygons)->Args({60, 1})->Args({100, 0})->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_liveAddOneObject(benchmark::State& state) {
    LiveScope scope;
    scope.polygons(100'000);
    scope.live().Draw(*scope.map.view);
    scope.live().fview = scope.map.view.get();
    const Txyvalues ring = {{100, 100}, {100, 140}, {140, 140}, {140, 100}, {100, 100}};
    for (auto _ : state) scope.live().newObject(6, ring);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_liveAddOneObject)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_liveCrashCopy100k(benchmark::State& state) {
    LiveScope scope;
    scope.polygons(100'000);
    scope.live().Draw(*scope.map.view);
    scope.live().dontBackUp = false;
    liveLayerFileName = scope.path("live layer 1.dra");
    for (auto _ : state) scope.live().setChanged(true);
    liveLayerFileName.clear();
    state.SetItemsProcessed(state.iterations() * 100'000);
}
BENCHMARK(BM_liveCrashCopy100k)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_liveSummary1M(benchmark::State& state) {
    LiveScope scope;
    Tlivelayer& live = scope.live();
    live.reserveObjects(1'000'000);
    for (int i = 0; i < 1'000'000; ++i) {
        const double x = i % 1000, y = i / 1000;
        const int kind = i % 3;
        Tgob& g = kind == 0   ? *live.getItem(live.add(6, Txyvalues{{x, y}, {x, y + 1}, {x + 1, y + 1}, {x + 1, y}, {x, y}}))
                  : kind == 1 ? *live.getItem(live.add(2, Txyvalues{{x, y}, {x + 3, y + 4}}))
                              : *live.getItem(live.addPoint(x, y));
        g.styleNumber = kind == 0 ? 5 : kind == 1 ? 10001 : 20001 + i % 7;
    }
    TStringList list;
    for (auto _ : state) live.GenerateSummary(list, true, false);
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_liveSummary1M)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
namespace {
void BM_livePassNoLabels(benchmark::State& state) {
    LiveScope scope(static_cast<int>(state.range(0)));
    scope.polygons(100'000);
    scope.live().withBlueDots = false;
    scope.live().styleLink->labelOption = 0;
    scope.live().Draw(*scope.map.view);
    for (auto _ : state) scope.live().Draw(*scope.map.view);
    state.SetItemsProcessed(state.iterations() * 100'000);
}
BENCHMARK(BM_livePassNoLabels)->Arg(60)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2);
}  // namespace
