// The map view on 3840 x 2160 over one layer of 100,000 filled and outlined polygons: a repaint
// (the top bitmap composed and painted once; aim 8 ms), a wheel-preview frame (aim 10 ms) and
// a partial redraw of one object (aim 5 ms), the live layer of 10,000 polygons drawn again
// (aim 60 ms); beside them a plain copy of the top bitmap's bytes,
// the floor of any repaint.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/m_mapView.h"
#include "foundation/i_base_control.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_view.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "project/p_styleLink.h"
#include "polygon_grid.h"
#include "map_scope.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

namespace {

constexpr int kWidth = 3840, kHeight = 2160, kPolygons = 100'000, kVertices = 20, kMargin = 120;

// The map view on a form, drawn once, one world unit a pixel, the polygons in a grid over
// the view, filled green and outlined black.
class MapViewScope : public MapScope {
public:
    MapViewScope() {
        cell = polygonGridCell(kPolygons, kWidth, kHeight);
        addFields(kPolygons, kVertices, kWidth, kHeight);
        map.dragMargin = kMargin;
        viewAt(1, kWidth / 2.0, kHeight / 2.0);
        form.setBounds(0, 0, kWidth, kHeight);
        form.setVisible(true);
        view_ = new TMapPanel2(&form);
        view_->setBounds(0, 0, kWidth, kHeight);
        view_->setMap(&map);
        plat::Application::processEvents(0);
    }
    ~MapViewScope() { delete view_; }
    TMapPanel2& view() { return *view_; }

    TqvForm form;
    double cell = 0;

private:
    TMapPanel2* view_ = nullptr;
};

void skipOnReports(benchmark::State& state, const MapViewScope& scope) {
    if (!scope.reports.empty()) state.SkipWithError(scope.firstReport().c_str());
}

// The top bitmap composed again and painted on the screen once.
void BM_mapViewRepaint(benchmark::State& state) {
    MapViewScope scope;
    for (auto _ : state) {
        scope.view().doRePaint(nullptr);
        plat::Application::paintPending();
    }
    skipOnReports(state, scope);
}
BENCHMARK(BM_mapViewRepaint)->Unit(benchmark::kMillisecond)->Iterations(50);

// One preview frame of a wheel gesture: the live bitmap stretched about the anchor and
// painted, zooming in and out by turns.
void BM_mapViewWheelPreviewFrame(benchmark::State& state) {
    MapViewScope scope;
    Tview& view = *scope.map.view;
    view.downx = kWidth / 3;
    view.downy = kHeight / 3;
    bool in = true;
    for (auto _ : state) {
        scope.view().ZoomPreview(view.scale() * (in ? 1 / 1.3 : 1.3));
        plat::Application::paintPending();
        in = !in;
    }
    skipOnReports(state, scope);
}
BENCHMARK(BM_mapViewWheelPreviewFrame)->Unit(benchmark::kMillisecond)->Iterations(50);

// The partial redraw of one polygon in the middle of the view, as after a style drop.
void BM_mapViewPartialRedrawOneObject(benchmark::State& state) {
    MapViewScope scope;
    const double half = 0.4 * scope.cell;
    const double cx = (std::floor(kWidth / 2.0 / scope.cell) + 0.5) * scope.cell;
    const double cy = (std::floor(kHeight / 2.0 / scope.cell) + 0.5) * scope.cell;
    for (auto _ : state) {
        scope.view().Redraw(cx - half, cy - half, cx + half, cy + half);
        plat::Application::paintPending();
    }
    skipOnReports(state, scope);
}
BENCHMARK(BM_mapViewPartialRedrawOneObject)->Unit(benchmark::kMillisecond)->Iterations(50);

// The live layer drawn again over the base with 10,000 live polygons in a grid over the view
// (aim 60 ms).
void BM_mapViewLiveLayerRedraw(benchmark::State& state) {
    MapViewScope scope;
    addPolygonGrid(*scope.map.liveLayer, 10'000, kVertices, kWidth, kHeight);
    scope.map.liveLayer->updateBounds();
    for (auto _ : state) {
        scope.view().doRedrawLivelayer(nullptr);
        plat::Application::paintPending();
    }
    skipOnReports(state, scope);
}
BENCHMARK(BM_mapViewLiveLayerRedraw)->Unit(benchmark::kMillisecond)->Iterations(20);

// The floor: the top bitmap's bytes copied once.
void BM_topBitmapCopy(benchmark::State& state) {
    plat::Bitmap from(kWidth, kHeight), to(kWidth, kHeight);
    from.setPixelFormat(plat::PixelFormat::pf32bit);
    to.setPixelFormat(plat::PixelFormat::pf32bit);
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y) std::memcpy(to.scanLine(y), from.scanLine(y), kWidth * 4);
        benchmark::DoNotOptimize(to.scanLine(0));
    }
}
BENCHMARK(BM_topBitmapCopy)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
