// The toolbox's linear operations on a ring of a million vertices (items are vertices), and
// point in polygon of a million points against a ring of ten thousand (items are points).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>

#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"

namespace {

// A clockwise, closed star-shaped ring about the origin with radii between 500 and 1000.
Txyvalues starRing(int vertices) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> radius(500, 1000);
    Txyvalues ring;
    ring.reserve(static_cast<std::size_t>(vertices) + 1);
    for (int i = 0; i < vertices; ++i) {
        const double angle = -2 * std::numbers::pi * i / vertices;
        const double r = radius(rng);
        ring.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    ring.push_back(ring.front());
    return ring;
}

constexpr int kLongRing = 1'000'000;

void BM_inPolygonLongRing(benchmark::State& state) {
    const TpolyXyValues polygon = {starRing(kLongRing)};
    TlineMan man;
    for (auto _ : state) benchmark::DoNotOptimize(man.inPolygon(1.5, 2.5, polygon));
    state.SetItemsProcessed(state.iterations() * kLongRing);
}
BENCHMARK(BM_inPolygonLongRing)->Unit(benchmark::kMillisecond);

void BM_areaLongRing(benchmark::State& state) {
    const Txyvalues ring = starRing(kLongRing);
    TlineMan man;
    for (auto _ : state) benchmark::DoNotOptimize(man.area(ring));
    state.SetItemsProcessed(state.iterations() * kLongRing);
}
BENCHMARK(BM_areaLongRing)->Unit(benchmark::kMillisecond);

void BM_distanceToLongRing(benchmark::State& state) {
    const Txyvalues ring = starRing(kLongRing);
    TlineMan man;
    for (auto _ : state) benchmark::DoNotOptimize(man.DistanceTo(1.5, 2.5, ring));
    state.SetItemsProcessed(state.iterations() * kLongRing);
}
BENCHMARK(BM_distanceToLongRing)->Unit(benchmark::kMillisecond);

void BM_inPolygonManyPoints(benchmark::State& state) {
    constexpr int kPoints = 1'000'000;
    const TpolyXyValues polygon = {starRing(10'000)};
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> coordinate(-1000, 1000);
    Txyvalues points(kPoints);
    for (xyrec& p : points) p = {coordinate(rng), coordinate(rng)};
    TlineMan man;
    for (auto _ : state) {
        int inside = 0;
        for (const xyrec& p : points) inside += man.inPolygon(p.x, p.y, polygon) ? 1 : 0;
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_inPolygonManyPoints)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
