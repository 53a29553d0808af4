// All crossings between two random chains of 100,000 segments each: the toolbox's chain
// intersection beside GEOS's intersection of the two line strings and GEOS's noding of both
// (which also nodes each with itself); items are segments.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "foundation/i_base_trig.h"
#include "foundation/i_base_util.h"
#include "geometry/i_Geom.h"
#include "geos_support.h"

namespace {

constexpr int kSegments = 100'000;

// A walk of steps up to 10 long inside a 1000 by 1000 square, turned back at its sides;
// two such walks cross about 150,000 times.
Txyvalues randomWalk(unsigned seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    Txyvalues walk{{500, 500}};
    walk.reserve(kSegments + 1);
    while (std::ssize(walk) <= kSegments) {
        const double angle = 2 * std::numbers::pi * unit(rng), length = 10 * unit(rng);
        xyrec next{walk.back().x + length * std::cos(angle), walk.back().y + length * std::sin(angle)};
        next.x = std::clamp(next.x, 0.0, 1000.0);
        next.y = std::clamp(next.y, 0.0, 1000.0);
        if (next == walk.back()) continue;
        walk.push_back(next);
    }
    return walk;
}

void BM_chainCrossings(benchmark::State& state) {
    const Txyvalues a = randomWalk(1), b = randomWalk(2);
    TlineMan man;
    std::size_t crossings = 0;
    for (auto _ : state) {
        man.polyIntersect->intersects(a, b);
        crossings = man.polyIntersect->results.size();
        benchmark::DoNotOptimize(crossings);
    }
    state.counters["crossings"] = static_cast<double>(crossings);
    state.SetItemsProcessed(state.iterations() * 2 * kSegments);
}
BENCHMARK(BM_chainCrossings)->Unit(benchmark::kMillisecond);

// The two walks as GEOS line strings.
struct GeosWalks {
    GeosContext geos;
    GEOSGeometry* a = geos.lineString(randomWalk(1));
    GEOSGeometry* b = geos.lineString(randomWalk(2));
};

// The number of parts of a result, which is then freed; -1 when GEOS failed.
int partsOf(GeosContext& geos, GEOSGeometry* result) {
    if (!result) return -1;
    const int parts = GEOSGetNumGeometries_r(geos.handle, result);
    geos.discard(result);
    return parts;
}

void BM_chainCrossingsGeosIntersection(benchmark::State& state) {
    GeosWalks walks;
    int crossings = 0;
    for (auto _ : state) {
        crossings = partsOf(walks.geos, GEOSIntersection_r(walks.geos.handle, walks.a, walks.b));
        benchmark::DoNotOptimize(crossings);
    }
    state.counters["crossings"] = crossings;
    state.SetItemsProcessed(state.iterations() * 2 * kSegments);
}
BENCHMARK(BM_chainCrossingsGeosIntersection)->Unit(benchmark::kMillisecond);

void BM_chainNodingGeos(benchmark::State& state) {
    GeosWalks walks;
    GEOSGeometry* both[] = {GEOSGeom_clone_r(walks.geos.handle, walks.a), GEOSGeom_clone_r(walks.geos.handle, walks.b)};
    GEOSGeometry* lines = walks.geos.keep(GEOSGeom_createCollection_r(walks.geos.handle, GEOS_MULTILINESTRING, both, 2));
    int pieces = 0;
    for (auto _ : state) {
        pieces = partsOf(walks.geos, GEOSNode_r(walks.geos.handle, lines));
        benchmark::DoNotOptimize(pieces);
    }
    state.counters["pieces"] = pieces;
    state.SetItemsProcessed(state.iterations() * 2 * kSegments);
}
BENCHMARK(BM_chainNodingGeos)->Unit(benchmark::kMillisecond);

}  // namespace
