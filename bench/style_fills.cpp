// 20,000 cross-hatched polygons drawn into a 1920 x 1080 bitmap as the styled drawing of
// objects draws them (style_scenes.h). The fill drawer is loaded once.
#include <benchmark/benchmark.h>

#include "services_support.h"
#include "style_scenes.h"

namespace {

void CrossHatchedPolygons(benchmark::State& state) {
    OsScope services;
    const std::vector<Tpoints> rings = styleScenes::makeRings();
    Tstyledef sd;
    TfillDraw fill;
    styleScenes::loadCrossHatch(fill, sd);
    TrgnMake rm;
    plat::Bitmap bm(styleScenes::kWidth, styleScenes::kHeight);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    for (auto _ : state) styleScenes::drawHatches(bm, fill, rm, rings);
    state.counters["polygons"] = styleScenes::kPolygons;
}
BENCHMARK(CrossHatchedPolygons)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
