// The region map on the stroke engine's 1000 x 1000 bitmaps (aim: a full trace in 10 ms):
// a mask to its region and traced rings for a mask painted whole, a brushed disc with fifty
// unpainted holes, and 2,000 scattered dabs; and a region of rectangles (as the engine's stroke
// less its neighbours comes) traced through its runs.
#include <benchmark/benchmark.h>

#include <optional>
#include <random>

#include "editing/e_rgnMap.h"
#include "editing_masks.h"
#include "platform/region.h"

namespace {

using editing_bench::blankMask;
using editing_bench::strokeMask;

void BM_maskTrace(benchmark::State& state) {
    const plat::Bitmap source = strokeMask(static_cast<int>(state.range(0)));
    plat::Bitmap canvas = blankMask();
    TrgnMap rm;
    std::size_t rings = 0, points = 0;
    for (auto _ : state) {
        const std::optional<plat::MonoRegion> region = rm.MaskToRgn(source);
        TpolyPoints xy;
        rm.RgnToXY(canvas, region ? &*region : nullptr, xy);
        rings = xy.size();
        points = 0;
        for (const Tpoints& ring : xy) points += ring.size();
        benchmark::DoNotOptimize(points);
    }
    state.counters["rings"] = static_cast<double>(rings);
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_maskTrace)->Arg(0)->Arg(1)->Arg(2)->ArgName("whole/holes/dabs")->Unit(benchmark::kMillisecond);

void BM_regionTrace(benchmark::State& state) {
    plat::Region r(plat::Rect{10, 10, 990, 990});
    std::mt19937 random(11);
    std::uniform_int_distribution<int> at(20, 900);
    for (int i = 0; i < 50; ++i) {
        const int x = at(random), y = at(random);
        r = plat::Region::combined(r, plat::Region(plat::Rect{x, y, x + 60, y + 45}), plat::rgnDiff);
    }
    plat::Bitmap canvas = blankMask();
    TrgnMap rm;
    std::size_t rings = 0;
    for (auto _ : state) {
        TpolyPoints xy;
        rm.RgnToXY(canvas, &r, xy);
        benchmark::DoNotOptimize(rings = xy.size());
    }
    state.counters["rings"] = static_cast<double>(rings);
}
BENCHMARK(BM_regionTrace)->Unit(benchmark::kMillisecond);

}  // namespace
