// Delaunay triangulation of uniformly random nodes (items are nodes): the whole of setXY,
// with the edges, the perimeter and every triangle's circumcircle.
#include <benchmark/benchmark.h>

#include <random>

#include "foundation/i_base_trig.h"
#include "geometry/i_Geom_triangles.h"

namespace {

Txyvalues randomNodes(int count) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> coordinate(0, 100000);
    Txyvalues xy(static_cast<std::size_t>(count));
    for (xyrec& p : xy) p = {coordinate(rng), coordinate(rng)};
    return xy;
}

void BM_triangulateRandomNodes(benchmark::State& state) {
    const Txyvalues nodes = randomNodes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Ttriangles triangles;
        triangles.setXY(nodes);
        benchmark::DoNotOptimize(triangles.tri.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_triangulateRandomNodes)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
