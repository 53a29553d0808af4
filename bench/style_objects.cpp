// Layers drawn as the layer draw loop draws them, into a 1920 x 1080 bitmap through a view:
// 1,000,000 points, the style selected once and every point converted by the view and drawn
// by the style manager, once as the silver disc that stands in without a symbol plotter and
// once with a plotter that fills each symbol's square; and 100,000 polygons with a solid
// fill, an outline and a caption at their centre.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "foundation/i_base_view.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "services_support.h"
#include "style/i_style.h"
#include "style/i_style_parts.h"
#include "style/i_styledef.h"
#include "style/i_symboldraw.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kPoints = 1000000;

// Every point of the layer through the style manager; plot, when given, stands in for the
// renderer's symbol plotter.
// 2.5 metres a pixel: the bitmap shows 4800 x 2700 metres.
void setView(Tview& view) {
    view.setppmm(4.0);
    view.setscale(10000);
    view.box = {0, 0, kWidth, kHeight};
    view.centrex = 2400;
    view.centrey = 1350;
}

void drawLayer(benchmark::State& state, const std::function<void(TsymbolDraw&)>& plot) {
    OsScope services;
    styleman->onSymbolDraw = plot;
    Tview view;
    setView(view);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(0, 4800), y(0, 2700);
    Txyvalues points(kPoints);
    for (xyrec& p : points) p = {x(random), y(random)};
    Tstyledef sd;
    sd.Symbol = std::make_unique<TSymbolData>();
    sd.Symbol->create(&sd);
    sd.Symbol->size = 1.5;  // millimetres: discs 6 pixels across
    plat::Bitmap bm(kWidth, kHeight);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    for (auto _ : state) {
        plat::Canvas canvas(bm);
        view.canvas = &canvas;
        styleman->beginDraw();
        styleman->setStyleDef(&sd);
        for (const xyrec& p : points) {
            std::int32_t xi = 0, yi = 0;
            view.screenXY(p.x, p.y, xi, yi);
            styleman->Point(view, xi, yi);
        }
        view.canvas = nullptr;
    }
    styleman->setStyleDef(nullptr);
    styleman->onSymbolDraw = nullptr;
    state.counters["points"] = kPoints;
}

// The silver disc that stands in while no plotter is installed: a smoothed ellipse each.
void PointLayerOfDiscs(benchmark::State& state) { drawLayer(state, nullptr); }
BENCHMARK(PointLayerOfDiscs)->Unit(benchmark::kMillisecond)->Iterations(1);

// A plotter that fills the symbol's square: the cost of the draw loop itself.
void PointLayerOfSquares(benchmark::State& state) {
    drawLayer(state, [](TsymbolDraw& sender) { sender.canvas->fillRect(sender.extent); });
}
BENCHMARK(PointLayerOfSquares)->Unit(benchmark::kMillisecond)->Iterations(3);

void CaptionedPolygons(benchmark::State& state) {
    constexpr int kPolygons = 100000;
    OsScope services;
    Tview view;
    setView(view);
    std::mt19937 random(5);
    std::uniform_real_distribution<double> x(0, 4800), y(0, 2700), radius(10, 40);
    std::vector<TpolyXyValues> polygons(kPolygons);
    for (TpolyXyValues& polygon : polygons) {
        const double cx = x(random), cy = y(random), r = radius(random);
        Txyvalues ring;
        for (int k = 0; k <= 6; ++k) ring.push_back({cx + r * std::cos(k * M_PI / 3), cy + r * std::sin(k * M_PI / 3)});
        polygon.push_back(ring);
    }
    Tstyledef sd;
    for (const auto& [key, value] : {std::pair{"fill.colour", "200,230,200"}, {"fill.opacity", "100"},
                                     {"caption.height", "2"}})
        sd.setProperty(key, value);
    plat::Bitmap bm(kWidth, kHeight);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    Tpoints a;
    TiList polys;
    for (auto _ : state) {
        plat::Canvas canvas(bm);
        view.canvas = &canvas;
        styleman->beginDraw();
        styleman->setStyleDef(&sd);
        for (const TpolyXyValues& polygon : polygons) {
            view.screenXY(polygon, a, polys);
            styleman->Polygon(view, a, polys);
            const plat::Rect& box = view.xyBox;
            const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
            styleman->DrawCaption(view, cx, cy, cx, cy, "Field");
        }
        view.canvas = nullptr;
    }
    styleman->setStyleDef(nullptr);
    state.counters["polygons"] = kPolygons;
    state.counters["per_second"] = benchmark::Counter(kPolygons, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(CaptionedPolygons)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
