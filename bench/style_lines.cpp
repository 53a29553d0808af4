// 100,000 styled lines of 50 vertices, dashed over an opaque back line, drawn into a
// 1920 x 1080 bitmap: the line drawer's load once, then Draw for each chain.
#include <benchmark/benchmark.h>

#include "services_support.h"
#include "style_scenes.h"

namespace {

void StyledDashedLines(benchmark::State& state) {
    OsScope services;
    const std::vector<Tpoints> chains = styleScenes::makeChains();
    Tstyledef sd;
    TlineDraw drawer;
    styleScenes::loadDashedLine(drawer, sd);
    plat::Bitmap bm(styleScenes::kWidth, styleScenes::kHeight);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    for (auto _ : state) styleScenes::drawLines(bm, drawer, chains);
    state.counters["lines"] = styleScenes::kLines;
}
BENCHMARK(StyledDashedLines)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
