// The toolbox's linear operations on a ring of a million vertices (items are vertices), and
// point in polygon of a million points against a ring of ten thousand (items are points),
// plain, prepared, and prepared beside GEOS's prepared geometry.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <random>

#include "foundation/i_base_trig.h"
#include "bench/geos_support.h"
#include "geometry/i_Geom.h"
#include "geometry/i_Geom_prepared.h"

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

constexpr int kManyPoints = 1'000'000;

// A million points, uniform in the square about the origin of half-width 1000.
const Txyvalues& manyPoints() {
    static const Txyvalues points = [] {
        std::mt19937_64 rng(11);
        std::uniform_real_distribution<double> coordinate(-1000, 1000);
        Txyvalues all(kManyPoints);
        for (xyrec& p : all) p = {coordinate(rng), coordinate(rng)};
        return all;
    }();
    return points;
}

// Closed, clockwise rings of ten thousand vertices about the origin: random radii (star),
// radii stepping between a few values (jagged), and radii of a few smooth lobes.
Txyvalues ringOfRadii(int vertices, const std::function<double(double angle, int i)>& radius) {
    Txyvalues ring;
    for (int i = 0; i < vertices; ++i) {
        const double angle = -2 * std::numbers::pi * i / vertices;
        const double r = radius(angle, i);
        ring.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    ring.push_back(ring.front());
    return ring;
}

Txyvalues testRing(int shape) {
    constexpr int kVertices = 10'000;
    std::mt19937_64 rng(5);
    std::uniform_int_distribution<int> step(0, 4);
    switch (shape) {
        case 0: return starRing(kVertices);
        case 1: return ringOfRadii(kVertices, [&](double, int) { return 500 + 120 * step(rng); });
        default: return ringOfRadii(kVertices, [](double a, int) { return 750 + 230 * std::sin(9 * a); });
    }
}

void BM_inPolygonManyPoints(benchmark::State& state) {
    const TpolyXyValues polygon = {starRing(10'000)};
    TlineMan man;
    for (auto _ : state) {
        int inside = 0;
        for (const xyrec& p : manyPoints()) inside += man.inPolygon(p.x, p.y, polygon) ? 1 : 0;
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(state.iterations() * kManyPoints);
}
BENCHMARK(BM_inPolygonManyPoints)->Unit(benchmark::kMillisecond)->Iterations(1);

// Ours prepared and GEOS's prepared geometry on the same points, the preparation included;
// the run fails unless every answer agrees. Arguments: 0 star, 1 jagged, 2 lobed.
void BM_preparedBesideGeos(benchmark::State& state) {
    const Txyvalues ring = testRing(static_cast<int>(state.range(0)));
    const TpolyXyValues polygon = {ring};
    const Txyvalues& points = manyPoints();
    GeosContext geos;
    GEOSGeometry* geosPolygon = geos.polygon(ring);
    std::vector<char> ours(points.size()), theirs(points.size());
    double oursSeconds = 0, geosSeconds = 0;
    auto seconds = [](auto&& run) {
        const auto start = std::chrono::steady_clock::now();
        run();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state) {
        oursSeconds += seconds([&] {
            const TpreparedPolygon prepared(polygon);
            for (std::size_t i = 0; i < points.size(); ++i) ours[i] = prepared.contains(points[i].x, points[i].y);
        });
        geosSeconds += seconds([&] {
            const GEOSPreparedGeometry* prepared = GEOSPrepare_r(geos.handle, geosPolygon);
            for (std::size_t i = 0; i < points.size(); ++i) {
                GEOSGeometry* point = GEOSGeom_createPointFromXY_r(geos.handle, points[i].x, points[i].y);
                theirs[i] = GEOSPreparedContains_r(geos.handle, prepared, point) == 1;
                geos.discard(point);
            }
            GEOSPreparedGeom_destroy_r(geos.handle, prepared);
        });
    }
    if (ours != theirs) state.SkipWithError("the answers differ from GEOS's");
    const double n = double(points.size()) * double(state.iterations());
    state.counters["ours_Mpts"] = n / oursSeconds / 1e6;
    state.counters["geos_Mpts"] = n / geosSeconds / 1e6;
    state.counters["ratio"] = geosSeconds / oursSeconds;
}
BENCHMARK(BM_preparedBesideGeos)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
