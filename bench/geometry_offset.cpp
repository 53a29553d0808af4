// Offset lines of a meandering line of 100,000 vertices (items are vertices), and GEOS's
// offset curve of the same line with the same 15-degree arc steps beside them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>

#include "foundation/i_base_trig.h"
#include "foundation/i_base_util.h"
#include "geometry/i_Geom_buffer.h"
#include "geos_support.h"

namespace {

constexpr int kVertices = 100'000;

// A meandering line of sides 0.5 to 2 long, turning up to 20 degrees at each vertex either
// way; the offset distances reach over several sides, so the offsets cut themselves often.
Txyvalues meanderingLine(int vertices) {
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> turn(-std::numbers::pi / 9, std::numbers::pi / 9), length(0.5, 2);
    Txyvalues line;
    line.reserve(static_cast<std::size_t>(vertices));
    xyrec p{0, 0};
    double heading = 0;
    for (int i = 0; i < vertices; ++i) {
        line.push_back(p);
        heading += turn(rng);
        const double d = length(rng);
        p = {p.x + d * std::sin(heading), p.y + d * std::cos(heading)};
    }
    return line;
}

void BM_offsetLine(benchmark::State& state) {
    const Txyvalues line = meanderingLine(kVertices);
    TbufferLite buffer;
    for (auto _ : state) {
        buffer.execute(line, static_cast<double>(state.range(0)), false);
        benchmark::DoNotOptimize(buffer.results.data());
    }
    state.counters["chains"] = static_cast<double>(buffer.results.size());
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_offsetLine)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_geosOffsetCurve(benchmark::State& state) {
    const Txyvalues line = meanderingLine(kVertices);
    GeosContext geos;
    GEOSGeometry* geometry = geos.lineString(line);
    // GEOS offsets to the left for a positive distance; quadrant segments 6 are 15 degrees.
    const double distance = -static_cast<double>(state.range(0));
    for (auto _ : state) {
        GEOSGeometry* offset = GEOSOffsetCurve_r(geos.handle, geometry, distance, 6, GEOSBUF_JOIN_ROUND, 5);
        benchmark::DoNotOptimize(offset);
        geos.discard(offset);
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_geosOffsetCurve)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace
