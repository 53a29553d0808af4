// The floating panels over a 1600 x 1000 map view: a data-tool click that hits 1,000 rings of
// the click layer round one point, taken and shown with a row each (aim 200 ms); the
// highlights of a box over 1,000 small polygons drawn (aim 20 ms), beside the toolkit's
// painter stroking the same rings with a 3-pixel and a 1-pixel pen; and the selection panel
// filled for 10,000 selected objects (aim 100 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "app/m_dataHit2.h"
#include "app/m_mapView.h"
#include "app/m_selOptions.h"
#include "editing/e_rgnUI.h"
#include "foundation/i_base_control.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_view.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/testing/painter_peer.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "renderer_support.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

namespace {

constexpr int kWidth = 1600, kHeight = 1000, kHits = 1000, kSelected = 10000, kVertices = 20;

Txyvalues ring(double cx, double cy, double r) {
    Txyvalues xy;
    for (int k = kVertices - 1; k >= 0; --k) {
        const double a = 2 * std::numbers::pi * k / (kVertices - 1);
        xy.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    xy.back() = xy.front();
    return xy;
}

// The polygons of the drawing scene: 40 x 25 rings of radius 15 pixels, 40 pixels apart.
Txyvalues gridRing(int i) { return ring(20 + 40.0 * (i % 40), 20 + 40.0 * (i / 40), 15); }

// A map view over a click layer of 1,000 rings, round the view's centre or in a grid, one
// world unit a pixel, with both panels on it.
class PanelsScope : public RendererScope {
public:
    explicit PanelsScope(bool grid = false) : map(&own) {
        project = &own;
        const std::string text = "[styles]\r\n5.type=polygon\r\n5.fill.type=none\r\n5.line.colour=0\r\n";
        TQVini ini(std::vector<std::uint8_t>(text.begin(), text.end()));
        map.ssr->loadFromFile(ini);
        TgobArray g;
        for (int i = 0; i < kHits; ++i)
            g.getItem(g.add(6, grid ? gridRing(i) : ring(kWidth / 2.0, kHeight / 2.0, 20 + 0.45 * i)))->styleNumber = 5;
        TwriteDra().write(g, path("rings.dra"));
        map.setClickLayer(map.addLayer("rings", path("rings.dra")));
        Tview& view = *map.view;
        view.neatScale = false;
        view.setppmm(4);
        view.setmp(1);
        view.centrex = kWidth / 2.0;
        view.centrey = kHeight / 2.0;
        form.setBounds(0, 0, kWidth, kHeight);
        form.setVisible(true);
        view_ = new TMapPanel2(&form);
        view_->setBounds(0, 0, kWidth, kHeight);
        view_->setMap(&map);
        box = new TdataHit2(*view_);
        panel = new TselOptions(*view_);
        plat::Application::processEvents(0);
    }
    ~PanelsScope() {
        delete view_;
        project = nullptr;
    }
    TMapPanel2& view() { return *view_; }
    int click() { return box->getHits(*map.view, 0, {{kWidth / 2.0, kHeight / 2.0}}); }
    int boxOverAll() { return box->getHits(*map.view, 1, {{0, 0}, {kWidth, kHeight}}); }

    Tproject own;
    Tmap map;
    TqvForm form;
    TdataHit2* box = nullptr;
    TselOptions* panel = nullptr;

private:
    TMapPanel2* view_ = nullptr;
};

void skipOnReports(benchmark::State& state, const PanelsScope& scope) {
    if (!scope.reports.empty()) state.SkipWithError(scope.firstReport().c_str());
}

// The click's hits taken, the panel laid out, shown and painted.
void BM_dataHitsShown1000(benchmark::State& state) {
    PanelsScope scope;
    for (auto _ : state) {
        if (scope.click() != kHits) state.SkipWithError("not every ring was hit");
        scope.box->show();
        plat::Application::paintPending();
    }
    skipOnReports(state, scope);
}
BENCHMARK(BM_dataHitsShown1000)->Unit(benchmark::kMillisecond)->Iterations(20);

// The 1,000 highlights of the grid drawn onto a bitmap of the view's size.
void BM_dataHitsDrawn1000(benchmark::State& state) {
    PanelsScope scope(true);
    if (scope.boxOverAll() != kHits) state.SkipWithError("not every polygon was hit");
    scope.box->show();
    plat::Bitmap bm(kWidth, kHeight);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    plat::Canvas canvas(bm);
    for (auto _ : state) scope.box->DrawCurrent(*scope.map.view, canvas);
    skipOnReports(state, scope);
}
BENCHMARK(BM_dataHitsDrawn1000)->Unit(benchmark::kMillisecond)->Iterations(20);

// The toolkit's painter: the same rings stroked with a 3-pixel aqua pen, then a 1-pixel black one.
void BM_dataHitsDrawn1000Painter(benchmark::State& state) {
    std::vector<std::vector<plat::Point>> chains;
    for (int i = 0; i < kHits; ++i) {
        std::vector<plat::Point> chain;
        for (const xyrec& p : gridRing(i))
            chain.push_back({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(kHeight - p.y))});
        chains.push_back(chain);
    }
    plat::testing::PeerPicture picture{kWidth, kHeight, {}};
    for (auto _ : state) plat::testing::painterLines(picture, chains, {3, 0x00FFFF, false, {}}, {1, 0, false, {}});
}
BENCHMARK(BM_dataHitsDrawn1000Painter)->Unit(benchmark::kMillisecond)->Iterations(20);

// The selection panel filled for 10,000 selected polygons of the live layer.
void BM_selectionPanelFilled10000(benchmark::State& state) {
    PanelsScope scope;
    Tlivelayer& live = *scope.map.liveLayer;
    TrgnUI& ui = *scope.view().ui;
    for (int i = 0; i < kSelected; ++i) {
        Tgob& g = *live.getItem(live.add(6, ring(10.0 * (i % 100), 10.0 * (i / 100), 4)));
        g.styleNumber = 5;
        g.setCaption("field " + std::to_string(i % 7));
        g.state = 3;
        ui.selection.add(&g);
    }
    for (auto _ : state) {
        scope.panel->setcnt(kSelected);
        plat::Application::paintPending();
    }
    skipOnReports(state, scope);
}
BENCHMARK(BM_selectionPanelFilled10000)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
