// Forward and inverse transverse Mercator and British grid conversions of a million points.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "foundation/i_base_os.h"
#include "geometry/i_LL_ostn.h"
#include "geometry/i_LL_tm.h"
#include "platform/process.h"

namespace {

// Times conversions one point at a time over a shared set of random positions. The set is made
// once and kept, so all the benchmarks here see the same points. The inverse ones first send it
// through the matching forward conversion, untimed, and time only the way back. Each benchmark
// calls ensureOs before it constructs its converter.
constexpr int kPoints = 1'000'000;

struct LonLat {
    double lon, lat;
};

const std::vector<LonLat>& pointsInBritain() {
    static const std::vector<LonLat> points = [] {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> lon(-5.5, 1.5), lat(50.5, 58.5);
        std::vector<LonLat> all(kPoints);
        // Braces evaluate left to right, so each point draws its longitude before its latitude and
        // the seed fixes the whole sequence.
        for (LonLat& p : all) p = {lon(random), lat(random)};
        return all;
    }();
    return points;
}

void ensureOs() {
    // Created only when there is none yet, so the benchmarks can run in any order or be filtered
    // singly.
    if (!os) new Tos(plat::programFile(), Tos::widgetFree);
}

void BM_UtmForward(benchmark::State& state) {
    ensureOs();
    TuTM utm;
    double x = 0, y = 0;
    for (auto _ : state)
        for (const LonLat& p : pointsInBritain()) {
            utm.getXY(p.lon, p.lat, x, y);
            // Keeps the compiler from dropping a conversion whose result is otherwise unread.
            benchmark::DoNotOptimize(x);
        }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_UtmForward)->Unit(benchmark::kMillisecond);

// The grid coordinates of the points in Britain, then the inverse over them.
template <typename Forward, typename Inverse>
void inverseOverBritain(benchmark::State& state, Forward forward, Inverse inverse) {
    // LonLat carries grid coordinates here: x in lon and y in lat.
    std::vector<LonLat> grid;
    for (const LonLat& p : pointsInBritain()) {
        double x = 0, y = 0;
        forward(p.lon, p.lat, x, y);
        grid.push_back({x, y});
    }
    double lon = 0, lat = 0;
    for (auto _ : state)
        for (const LonLat& g : grid) {
            // Outputs come first, in getLL's order, whereas forward has them last.
            inverse(lon, lat, g.lon, g.lat);
            benchmark::DoNotOptimize(lon);
        }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_UtmInverse(benchmark::State& state) {
    ensureOs();
    TuTM utm;
    inverseOverBritain(
        state, [&](double lon, double lat, double& x, double& y) { utm.getXY(lon, lat, x, y); },
        [&](double& lon, double& lat, double x, double y) { utm.getLL(lon, lat, x, y); });
}
BENCHMARK(BM_UtmInverse)->Unit(benchmark::kMillisecond);

void BM_BritishGridWithShifts(benchmark::State& state) {
    ensureOs();
    Tostn02 grid;
    // Set before the first conversion.
    grid.dir = QV_DATA_DIR;
    double x = 0, y = 0;
    for (auto _ : state)
        for (const LonLat& p : pointsInBritain()) {
            grid.getXY(p.lon, p.lat, x, y);
            benchmark::DoNotOptimize(x);
        }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_BritishGridWithShifts)->Unit(benchmark::kMillisecond);

void BM_BritishGridWithShiftsInverse(benchmark::State& state) {
    ensureOs();
    // One object serves both directions, so whatever the untimed forward pass leaves in it is
    // there when the timed inverse starts.
    Tostn02 grid;
    grid.dir = QV_DATA_DIR;
    inverseOverBritain(
        state, [&](double lon, double lat, double& x, double& y) { grid.getXY(lon, lat, x, y); },
        [&](double& lon, double& lat, double x, double y) { grid.getLL(lon, lat, x, y); });
}
BENCHMARK(BM_BritishGridWithShiftsInverse)->Unit(benchmark::kMillisecond);

}  // namespace
