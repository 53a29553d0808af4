// The map's draw loop: one layer of 100,000 styled polygons of 20 vertices drawn into a
// 3840 x 2160 view (aim: 200 ms on one core), and a view showing 1 % of them (aim: 10 ms);
// beside them cairo filling and outlining the same screen polygons. The same layer with its
// fill coloured by a simple modifier on a column (aim: 1.2 times the unmodified draw). A
// layer of 1,000,000 lines of one segment loaded from its drawing file and drawn, with the
// peak resident memory of the load and draw beside the time (aim: at most 250 MB, the
// process's whole peak; run it alone for that figure: --benchmark_filter=Segments).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <malloc.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cairo_rings.h"
#include "peers_support.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_view.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "project/p_layer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "project/p_styleLink.h"
#include "polygon_grid.h"
#include "renderer_support.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

namespace {

constexpr int kWidth = 3840, kHeight = 2160, kPolygons = 100'000, kVertices = 20, kSegments = 1'000'000;

// The styles of the benchmarks' maps: polygons filled green (outlined black or not), lines black.
std::string mapStyles(bool outlined) {
    return "[styles]\r\n5.type=polygon\r\n5.name=fields\r\n5.fill.type=solid\r\n5.fill.colour=65280\r\n"
           "5.fill.opacity=100\r\n" + std::string(outlined ? "5.line.colour=0\r\n" : "5.line.type=none\r\n") +
           "10001.type=line\r\n10001.name=lanes\r\n10001.line.colour=0\r\n";
}

// count lines of one segment, 7.5 by 3.25 units, in rows over the view, style 10001.
void writeSegments(const std::string& file, int count) {
    TgobArray g;
    g.reserveObjects(count);
    const int columns = 2000;
    for (int i = 0; i < count; ++i) {
        const double x = (i % columns) * (kWidth / double(columns)), y = (i / columns) * (kHeight * double(columns) / count);
        g.getItem(g.add(2, Txyvalues{{x, y}, {x + 7.5, y + 3.25}}))->styleNumber = 10001;
    }
    TwriteDra().write(g, file);
}

// A map of one layer, unlabelled, drawn at one world unit a pixel: by default polygons in a
// grid over the view, filled green and outlined black.
class MapScope : public RendererScope {
public:
    // outlined: the polygons have a black line too.
    explicit MapScope(bool outlined = true) : MapScope(outlined, "fields") {
        writePolygonGrid(path("fields.dra"), kPolygons, kVertices, kWidth, kHeight);
        addLayer();
    }
    // The map without its layer, which addLayer adds from the drawing file named.
    MapScope(bool outlined, const std::string& name) : map(&own), layerName(name) {
        project = &own;
        const std::string text = mapStyles(outlined);
        TQVini ini(std::vector<std::uint8_t>(text.begin(), text.end()));
        map.ssr->loadFromFile(ini);
        screen = plat::Bitmap(kWidth, kHeight);
        screen.setPixelFormat(plat::PixelFormat::pf24bit);
        canvas = std::make_unique<plat::Canvas>(screen);
        Tview& view = *map.view;
        view.neatScale = false;
        view.box = {0, 0, kWidth, kHeight};
        view.canvas = canvas.get();
        view.bm = &screen;
        view.setppmm(4);
        show(1);
    }
    ~MapScope() {
        map.view->canvas = nullptr;
        project = nullptr;
    }
    void addLayer() {
        Tlayer& lay = *map.addLayer(layerName, path(layerName + ".dra"));
        lay.styleLink->setProperty("label option", "none");
    }
    // The view over the lower-left corner of the grid at this many world units a pixel.
    void show(double mp) {
        Tview& view = *map.view;
        view.setmp(mp);
        view.centrex = kWidth * mp / 2;
        view.centrey = kHeight * mp / 2;
    }
    Tproject own;
    Tmap map;
    std::string layerName;
    plat::Bitmap screen;
    std::unique_ptr<plat::Canvas> canvas;
};

// Arguments: 0 filled and outlined, 1 filled only, 2 nothing drawn (labels only, of
// which there are none): the loop's own share.
void BM_mapDraw100kPolygons(benchmark::State& state) {
    MapScope scope(state.range(0) != 1);
    scope.map.getitem(0)->hiddenObs = state.range(0) == 2;
    for (auto _ : state) scope.map.Draw();
    if (state.range(0) < 2 && scope.map.visiblepolys.size() != kPolygons) state.SkipWithError("not every polygon drawn");
    if (!scope.reports.empty()) state.SkipWithError(scope.firstReport().c_str());
    state.SetItemsProcessed(state.iterations() * kPolygons);
}
BENCHMARK(BM_mapDraw100kPolygons)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);

// Filled and outlined, the fill colour by a simple range on the column "pop" (0 to 100).
void BM_mapDraw100kPolygonsFillModified(benchmark::State& state) {
    MapScope scope;
    Tlayer& lay = *scope.map.getitem(0);
    TgobArray& g = *lay.drawingOf(0);
    g.addColumn("pop", "", 1);
    for (int i = 0; i < g.getcount(); ++i) g.getItem(i)->setcol(0, std::to_string(i % 101));
    lay.styleLink->setProperty("modify fill", "simple,min colour=white,min data=0,max colour=black:50,max data=100,data=pop");
    for (auto _ : state) scope.map.Draw();
    if (scope.map.visiblepolys.size() != kPolygons) state.SkipWithError("not every polygon drawn");
    // The first polygon (pop 0) lies at the lower left, filled white, not the style's green.
    const double cell = polygonGridCell(kPolygons, kWidth, kHeight);
    std::int32_t x = 0, y = 0;
    scope.map.view->screenXY(cell / 2, cell / 2, x, y);
    if ((scope.screen.pixel(x, y) & 0xFFFFFF) == 0x00FF00) state.SkipWithError("the modifier did not colour the fill");
    if (!scope.reports.empty()) state.SkipWithError(scope.firstReport().c_str());
    state.SetItemsProcessed(state.iterations() * kPolygons);
}
BENCHMARK(BM_mapDraw100kPolygonsFillModified)->Unit(benchmark::kMillisecond)->Iterations(5);

// A tenth of the width and height: 1 % of the polygons, drawn ten times larger.
void BM_mapDrawOnePercent(benchmark::State& state) {
    MapScope scope;
    scope.show(0.1);
    for (auto _ : state) scope.map.Draw();
    state.counters["drawn"] = static_cast<double>(scope.map.visiblepolys.size());
    if (!scope.reports.empty()) state.SkipWithError(scope.firstReport().c_str());
}
BENCHMARK(BM_mapDrawOnePercent)->Unit(benchmark::kMillisecond)->Iterations(20);

// The million segments: the layer loaded from its file, then drawn; before_MiB what was
// resident before the load (the program and its libraries, the view's bitmap), peak_MiB the
// high-water mark of both above it, process_peak_MiB the process's (the file's writing
// before excepted, its freed memory given back first).
void BM_mapDrawMillionSegments(benchmark::State& state) {
    MapScope scope(true, "lanes");
    writeSegments(scope.path("lanes.dra"), kSegments);
    malloc_trim(0);  // what the writing freed goes back to the system before the measure
    resetPeakResident();
    const double before = residentMiB(), start = processSeconds();
    scope.addLayer();
    state.counters["before_MiB"] = before;
    state.counters["load_s"] = processSeconds() - start;
    state.counters["loaded_MiB"] = residentMiB() - before;
    for (auto _ : state) scope.map.Draw();
    state.counters["held_MiB"] = residentMiB() - before;
    state.counters["peak_MiB"] = peakResidentMiB() - before;
    state.counters["process_peak_MiB"] = peakResidentMiB();
    if (scope.map.getitem(0)->drawingOf(0)->getcount() != kSegments) state.SkipWithError("not every line read");
    if (!scope.reports.empty()) state.SkipWithError(scope.firstReport().c_str());
    state.SetItemsProcessed(state.iterations() * kSegments);
}
BENCHMARK(BM_mapDrawMillionSegments)->Unit(benchmark::kMillisecond)->Iterations(3);

// cairo filling and outlining the screen polygons of the full view, without antialiasing.
void BM_cairo100kPolygons(benchmark::State& state) {
    MapScope scope;
    Tview& view = *scope.map.view;
    TgobArray& g = *scope.map.getitem(0)->drawingOf(0);
    std::vector<Tpoints> screens;
    screens.reserve(kPolygons);
    TiList polys;
    for (int i = 0; i < g.getcount(); ++i) {
        screens.emplace_back();
        view.screenXY(g.getItem(i)->xy, screens.back(), polys);
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_RGB24, kWidth, kHeight, kWidth * 4);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1);
    for (auto _ : state) {
        cairoFieldRings(cr, screens);
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    state.SetItemsProcessed(state.iterations() * kPolygons);
}
BENCHMARK(BM_cairo100kPolygons)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
