// The page layout view on 1920 x 1080 whose map box holds one layer of 100,000 filled and
// outlined polygons: the whole page redrawn and painted (aim: 150 ms beyond the map's own
// draw), beside the map's own draw at the same view into a bitmap of the map box's size and
// the page redrawn with a hatched box in place of the map; and
// a refresh of the layer column down the same height (aim 2 ms); and one step of a box
// dragged on a page of 200 items over a map of 1,000 polygons (aim 8 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/m_layerColumn.h"
#include "app/m_pagePanel.h"
#include "foundation/i_base_control.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_view.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_pageItem.h"
#include "project/p_project.h"
#include "project/p_styleLink.h"
#include "raster/i_Render.h"
#include "map_scope.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kPolygons = 100'000, kVertices = 20;
constexpr double kWorld = 100'000;  // the polygons' square, in map units

// The page view on a form over a new project's page, fitted, its map box showing all the
// polygons in a grid, filled green and outlined black.
class PageScope : public MapScope {
public:
    explicit PageScope(int polygons = kPolygons) {
        form.setBounds(0, 0, kWidth + 40, kHeight);
        form.setVisible(true);
        panel_ = new TpagePanel(&form);
        own.loadFromFile(panel_->root.get(), "");
        addFields(polygons, kVertices, kWorld, kWorld);
        panel_->setBounds(0, 0, kWidth, kHeight);
        panel_->setVisible(true);
        panel_->ZoomToExtent();
        Tview& view = *map.view;
        view.neatScale = false;
        view.centrex = view.centrey = kWorld / 2;
        const TpageItem& box = *own.mapBox;
        view.setppmm(box.fppmm);
        view.setmp(kWorld / std::min(box.screenBox.width(), box.screenBox.height()));
        panel_->redraw();
        column_ = new TlayerColumn(&form);
        column_->map = &map;
        column_->setBounds(kWidth, 0, 20, kHeight);
        column_->setVisible(true);
        plat::Application::processEvents(0);
    }
    ~PageScope() {
        delete column_;
        delete panel_;
    }
    TpagePanel& panel() { return *panel_; }
    TlayerColumn& column() { return *column_; }

    TqvForm form;

private:
    TpagePanel* panel_ = nullptr;
    TlayerColumn* column_ = nullptr;
};

void skipOnReports(benchmark::State& state, const PageScope& scope) {
    if (!scope.reports.empty()) state.SkipWithError(scope.firstReport().c_str());
}

// The page redrawn: every item, the map box's map, its collar, and the copy to the screen.
void BM_pageRedraw(benchmark::State& state) {
    PageScope scope;
    for (auto _ : state) {
        scope.panel().redraw();
        plat::Application::paintPending();
    }
    skipOnReports(state, scope);
}
BENCHMARK(BM_pageRedraw)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same without the map (a hatched box): what the page view adds to the map's draw.
void BM_pageRedrawWithoutMap(benchmark::State& state) {
    PageScope scope;
    scope.panel().showmap = false;
    for (auto _ : state) {
        scope.panel().redraw();
        plat::Application::paintPending();
    }
    skipOnReports(state, scope);
}
BENCHMARK(BM_pageRedrawWithoutMap)->Unit(benchmark::kMillisecond)->Iterations(20);

// The map's own draw at the map box's view into a bitmap of its size, as the page view draws
// it.
void BM_pageMapOwnDraw(benchmark::State& state) {
    PageScope scope;
    Tview& effective = *scope.panel().mapItemVw;
    plat::Bitmap bm;
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    bm.setSize(effective.box.width(), effective.box.height());
    Tview& view = *scope.map.view;
    ViewRec saved;
    view.saveView(saved);
    for (auto _ : state) {
        plat::Canvas c(bm);
        view.box = effective.box;
        view.centrex = effective.centrex;
        view.centrey = effective.centrey;
        view.setppmm(effective.ppmm());
        view.setscale(effective.scale());
        view.canvas = &c;
        view.bm = &bm;
        scope.map.Draw(view);
    }
    view.restoreView(saved);
    skipOnReports(state, scope);
}
BENCHMARK(BM_pageMapOwnDraw)->Unit(benchmark::kMillisecond)->Iterations(20);

// The layer column refreshed, 20 x 1080, with one layer and live objects.
void BM_layerColumnRefresh(benchmark::State& state) {
    PageScope scope;
    scope.map.liveLayer->newObject(2, {{0, 0}, {10, 10}});
    for (auto _ : state) {
        scope.column().refresh();
        plat::Application::paintPending();
    }
    skipOnReports(state, scope);
}
BENCHMARK(BM_layerColumnRefresh)->Unit(benchmark::kMillisecond)->Iterations(200);

// One step of a box dragged with the edit tool on a page of 200 items: the box moved and
// snapped, the boxes' screen places worked out again, the page painted.
void BM_pageDragStep(benchmark::State& state) {
    PageScope scope(1'000);
    TpagePanel& panel = scope.panel();
    for (int i = 0; i < 200; ++i)
        scope.own.mapBox->add(i % 2 ? TpageItem::text : TpageItem::blank, 5 + (i % 20) * 12, 5 + (i / 20) * 15, 10, 12);
    panel.redraw();
    panel.hooks.tool = [] { return pageTool::edit; };
    panel.hooks.pageTab = [] { return true; };
    TpageItem& dragged = *scope.own.mapBox->getItem(105);
    const plat::Rect box = dragged.screenBox;
    const int x = (box.left + box.right) / 2, y = (box.top + box.bottom) / 2;
    panel.fitem = &dragged;
    panel.itemHit = 512;  // inside: the whole box moves
    panel.doDown(nullptr, plat::MouseButton::Left, {}, x, y);
    int step = 0;
    for (auto _ : state) {
        ++step;
        panel.doMove(nullptr, {}, x + step % 60, y + step % 7);
        plat::Application::paintPending();
    }
    panel.doUp(nullptr, plat::MouseButton::Left, {}, x, y);
    skipOnReports(state, scope);
}
BENCHMARK(BM_pageDragStep)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
