// The legend and map box tabs' work: the items tab filled over a live layer's set of 10,000
// styles and one tick with its legend refresh (aims 60 ms and 5 ms), the option tab's list
// of 200 ranges and legends measured (aim 3 ms an entry), and the collar tab's preview with
// grid and graticule redrawn (aim 15 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_view.h"
#include "furniture/i_Collar.h"
#include "furniture/i_Collar_draw.h"
#include "furniture/i_legdata.h"
#include "geometry/i_LL.h"
#include "layout/p_collarPreview.h"
#include "layout/p_collarRules.h"
#include "layout/p_legendItemsRules.h"
#include "layout/p_legendOptionRules.h"
#include "platform/bitmap.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "raster/i_Render.h"
#include "services_support.h"
#include "style/i_styleset.h"

namespace {

// Indexed with i % 4 for styles numbered from 1, so style 1 is a line, style 4 a polygon, and
// 10,000 styles give 2,500 of each type.
const char* const kTypes[] = {"polygon", "line", "point", "text"};

// A project whose map's set (the live layer's) holds the styles.
struct Tsetup {
    // The member initialisers have already built the project and the map when this body starts, so
    // the render manager and the global project are set up after them.
    explicit Tsetup(const std::string& styles) {
        makeRenderMan();
        ::project = proj.get();
        TStringList lines;
        lines.setText("[styles]\r\n" + styles);
        TQVini ini(lines);
        map->ssr->loadFromFile(ini);
    }
    ~Tsetup() {
        // The map goes first, while the project, the global pointer and the render manager still
        // exist; proj is destroyed after this body.
        map.reset();
        ::project = nullptr;
        freeRenderMan();
    }
    // Declared before map, whose initialiser takes proj.get(); swapping the two would read a
    // pointer not yet built.
    std::unique_ptr<Tproject> proj = std::make_unique<Tproject>();
    std::unique_ptr<Tmap> map = std::make_unique<Tmap>(proj.get());
};

void BM_legendItemsFill(benchmark::State& state) {
    const OsScope services;
    std::string styles;
    for (int i = 1; i <= 10000; ++i) {
        const std::string n = std::to_string(i);
        styles += n + ".type=" + kTypes[i % 4] + "\r\n" + n + ".name=Style " + n + "\r\n";
    }
    Tsetup setup(styles);
    TlegData leg;
    leg.option = "selected";
    for (auto _ : state) {
        // Built anew in each pass, so the time covers the page's constructor and destructor, while
        // leg is shared by the passes.
        TlegendItemsRules page(leg, setup.map.get());
        benchmark::DoNotOptimize(page.styles.size());
    }
}
BENCHMARK(BM_legendItemsFill)->Unit(benchmark::kMillisecond);

void BM_legendItemsTick(benchmark::State& state) {
    const OsScope services;
    std::string styles;
    for (int i = 1; i <= 10000; ++i) styles += std::to_string(i) + ".type=" + kTypes[i % 4] + "\r\n";
    Tsetup setup(styles);
    TlegData leg;
    leg.option = "selected";
    // Built once outside the loop, so filling the page is left out of the time.
    TlegendItemsRules page(leg, setup.map.get());
    for (auto _ : state) {
        page.tickStyles({"1", "2", "3"});
        leg.refresh();
        benchmark::DoNotOptimize(leg.styleList.count());
    }
}
BENCHMARK(BM_legendItemsTick)->Unit(benchmark::kMillisecond);

void BM_legendOptionList(benchmark::State& state) {
    const OsScope services;
    std::string styles = "1.type=polygon\r\n1.name=Woods\r\n";
    for (int i = 0; i < 100; ++i) {
        // The first pass makes range 50001 and legend 60001, the last 50100 and 60100; each
        // legend's item refers to style 1, the polygon above.
        const std::string r = std::to_string(50001 + i), l = std::to_string(60001 + i);
        styles += r + ".type=range\r\n" + r + ".band 0=mincolour=red,maxcolour=green\r\n";
        styles += l + ".type=legend\r\n" + l + ".title=Key\r\n" + l + ".item 0=style=1,caption=Woods\r\n";
    }
    Tsetup setup(styles);
    TlegData leg;
    leg.predefined = "50001";
    leg.layerName2 = "live";
    for (auto _ : state) {
        TlegendOptionRules page(leg, setup.map.get(), 4);
        benchmark::DoNotOptimize(page.maxwid);
    }
    // 100 ranges and 100 legends; the polygon is not counted. At 3 ms an entry a pass takes 600
    // ms, about 333 items a second.
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_legendOptionList)->Unit(benchmark::kMillisecond);

void BM_collarPreview(benchmark::State& state) {
    const OsScope services;
    Tmap map;
    map.LL->setcode(31);
    // The code is set before the conversion, whose result goes into the view's centre;
    // TcollarRules is given the same 31.
    map.LL->getXY(3.4, 51.9, map.view->centrex, map.view->centrey);
    map.view->setscale(25000);
    TcollarData data;
    data.collarType = 5;
    data.withgrid = data.withLLgrid = true;
    TcollarRules rules(data, 31);
    Tcollar collar;
    plat::Bitmap bm(420, 260);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    for (auto _ : state) {
        drawCollarPreview(bm, &rules, collar, &map, 4);
        benchmark::DoNotOptimize(bm.pixel(50, 50));
    }
}
BENCHMARK(BM_collarPreview)->Unit(benchmark::kMillisecond);

}  // namespace
