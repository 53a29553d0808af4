// Clipping a polygon of a million vertices to a box (items are vertices): the clipper beside
// GEOS's rectangle clip and general intersection, on the same ring and box; the clipper also on
// a quarter and four times as many vertices, to show the time growing linearly.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "foundation/i_base_trig.h"
#include "foundation/i_base_util.h"
#include "geometry/i_Geom.h"
#include "geometry/i_Geom_clip.h"
#include "geos_support.h"

namespace {

constexpr int kVertices = 1'000'000;
// The box cuts the ring's five lobes: about twenty crossings.
constexpr double kBoxMin = -600, kBoxMax = 600;

// A clockwise, closed ring about the origin with five smooth lobes, radius 550 to 950.
Txyvalues lobedRing(int vertices) {
    Txyvalues ring;
    ring.reserve(static_cast<std::size_t>(vertices) + 1);
    for (int i = 0; i < vertices; ++i) {
        const double angle = -2 * std::numbers::pi * i / vertices;
        const double r = 750 + 200 * std::sin(5 * angle);
        ring.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    ring.push_back(ring.front());
    return ring;
}

void BM_clipToBoxLongRing(benchmark::State& state) {
    const int vertices = static_cast<int>(state.range(0));
    const TpolyXyValues polygon = {lobedRing(vertices)};
    TlineMan man;  // creates the clipper
    int code = 0;
    for (auto _ : state) {
        code = clipper->clipToBox(kBoxMin, kBoxMin, kBoxMax, kBoxMax, polygon, 6);
        benchmark::DoNotOptimize(clipper->results.data());
    }
    state.counters["pieces"] = static_cast<double>(clipper->results.size());
    state.counters["code"] = code;
    state.SetItemsProcessed(state.iterations() * vertices);
}
BENCHMARK(BM_clipToBoxLongRing)->Unit(benchmark::kMillisecond)->Arg(kVertices / 4)->Arg(kVertices)->Arg(4 * kVertices);

// The same ring and box in GEOS.
struct GeosInput {
    GeosContext geos;
    GEOSGeometry* polygon = geos.polygon(lobedRing(kVertices));
    GEOSGeometry* box = geos.keep(GEOSGeom_createRectangle_r(geos.handle, kBoxMin, kBoxMin, kBoxMax, kBoxMax));
};

void BM_geosClipByRectLongRing(benchmark::State& state) {
    GeosInput input;
    for (auto _ : state) {
        GEOSGeometry* result = GEOSClipByRect_r(input.geos.handle, input.polygon, kBoxMin, kBoxMin, kBoxMax, kBoxMax);
        benchmark::DoNotOptimize(result);
        input.geos.discard(result);
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_geosClipByRectLongRing)->Unit(benchmark::kMillisecond);

void BM_geosIntersectionLongRing(benchmark::State& state) {
    GeosInput input;
    for (auto _ : state) {
        GEOSGeometry* result = GEOSIntersection_r(input.geos.handle, input.polygon, input.box);
        benchmark::DoNotOptimize(result);
        input.geos.discard(result);
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_geosIntersectionLongRing)->Unit(benchmark::kMillisecond);

}  // namespace
