// Our projection kernels and PROJ's side by side on the same million points, both ways:
// UTM zone 30 north, Lambert 93 and the British National Grid's transverse Mercator (on
// GRS80, without the grid shift). Each run times both and reports their rates in points
// a second and the ratio ours / PROJ; run on one core, e.g.
//   taskset -c 0 build/release/bench/geometry_bench --benchmark_filter=Proj --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <proj.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

#include "geometry/i_LL_datum.h"
#include "geometry/i_LL_tm.h"
#include "geometry/i_LL_world.h"

namespace {

// Draws a fixed random set of points for a system, converts it with the toolbox's kernel and with
// PROJ, and times the two separately within the same benchmark iteration. A System bundles the
// toolbox conversions as callbacks with the matching PROJ definition; sideBySide runs whichever
// system and direction a BM_ function hands it. Inverse runs take their input from the system's
// own forward conversion, done before timing. The converters are function-local statics, built on
// first use and shared by both directions.
constexpr int kPoints = 1'000'000;
constexpr double kToRad = std::numbers::pi / 180;

struct Points {
    std::vector<double> x, y;
};

// A million longitudes and latitudes, degrees, uniformly in a box.
Points lonLatBox(double west, double east, double south, double north) {
    // The fixed seed yields the same points for the same box, so repetitions and both directions
    // of a system work on equal data.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> lon(west, east), lat(south, north);
    Points p;
    p.x.resize(kPoints), p.y.resize(kPoints);
    for (int i = 0; i < kPoints; ++i) p.x[i] = lon(random), p.y[i] = lat(random);
    return p;
}

using Convert = std::function<void(double, double, double&, double&)>;

// One system: our forward and inverse, PROJ's definition, and the area of its points.
struct System {
    // Both take their inputs first and write the last two arguments: forward turns lon, lat into
    // x, y, and inverse turns x, y into lon, lat. The lambdas below reorder the arguments for
    // getLL, which has its outputs first.
    Convert forward, inverse;
    const char* definition;
    double west, east, south, north;
};

class Proj {
public:
    explicit Proj(const char* definition) : context(proj_context_create()), pj(proj_create(context, definition)) {}
    ~Proj() {
        // The transformation goes before the context it was created in.
        proj_destroy(pj);
        proj_context_destroy(context);
    }
    // A copy would hold the same two handles and destroy them a second time.
    Proj(const Proj&) = delete;
    Proj& operator=(const Proj&) = delete;
    // Converts in place: radians to metres forward, metres to radians inverse.
    void trans(PJ_DIRECTION direction, Points& p) const {
        // Strides are in bytes, so sizeof(double) walks packed vectors. The null arrays with count
        // 0 stand for height and time, which these points do not have.
        proj_trans_generic(pj, direction, p.x.data(), sizeof(double), kPoints, p.y.data(), sizeof(double), kPoints,
                           nullptr, 0, 0, nullptr, 0, 0);
    }

private:
    // Declared before pj because members are initialised in this order and proj_create needs the
    // context.
    PJ_CONTEXT* context;
    PJ* pj;
};

double secondsOf(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void sideBySide(benchmark::State& state, const System& system, bool forward) {
    const Points lonLat = lonLatBox(system.west, system.east, system.south, system.north);
    Points grid = lonLat;
    // Filled in both directions but read only by the inverse, as its input for both libraries.
    for (int i = 0; i < kPoints; ++i) system.forward(lonLat.x[i], lonLat.y[i], grid.x[i], grid.y[i]);
    const Points& ourInput = forward ? lonLat : grid;
    Points projInput = ourInput;
    // Only PROJ takes radians; the toolbox takes degrees. Inverse input is in metres for both and
    // stays as it is.
    if (forward)
        for (int i = 0; i < kPoints; ++i) projInput.x[i] *= kToRad, projInput.y[i] *= kToRad;
    const Convert& ours = forward ? system.forward : system.inverse;
    const Proj proj(system.definition);
    Points out = ourInput, projOut;
    double oursSeconds = 0, projSeconds = 0;
    for (auto _ : state) {
        oursSeconds += secondsOf([&] {
            for (int i = 0; i < kPoints; ++i) ours(ourInput.x[i], ourInput.y[i], out.x[i], out.y[i]);
        });
        benchmark::DoNotOptimize(out.x.data());
        // trans overwrites its points, so each iteration starts from a fresh copy; otherwise the
        // second one would convert results of the first. The copy stays outside secondsOf and so
        // out of PROJ's time.
        projOut = projInput;
        projSeconds += secondsOf([&] { proj.trans(forward ? PJ_FWD : PJ_INV, projOut); });
        benchmark::DoNotOptimize(projOut.x.data());
    }
    // For 10 iterations this is 10 million points: 0.5 s for ours gives 20 Mpts, 1 s for PROJ
    // gives 10, and the ratio is 2. Above 1, ours is faster.
    const double points = double(kPoints) * double(state.iterations());
    state.counters["ours_Mpts"] = points / oursSeconds / 1e6;
    state.counters["proj_Mpts"] = points / projSeconds / 1e6;
    state.counters["ratio"] = projSeconds / oursSeconds;
}

// Scale, origin and offsets must stay equal to those in britain()'s PROJ string. The run compares
// times, not coordinates, so a mismatch would not show.
Ttm nationalGridOnGrs80() {
    Ttm tm;
    tm.init(6378137, 6356752.314);
    tm.F0 = 0.9996012717;
    tm.setRefLat(49);
    tm.setRefLong(-2);
    tm.e0 = 400000;
    tm.n0 = -100000;
    return tm;
}

Tdatum& grs80() {
    static Tdatum datum = [] {
        Tdatum d;
        // Semi-major axis and inverse flattening; 6378137 * (1 - 1 / 298.257222101) gives the
        // 6356752.314 passed as the semi-minor axis in nationalGridOnGrs80.
        setEllipsoid(d.param, 6378137, 298.257222101);
        d.setfactor(1);
        d.rescale();
        return d;
    }();
    return datum;
}

TLambertsConic lambert93() {
    TLambertsConic lc;
    lc.setreflat(46.5);
    lc.setreflong(3);
    // The parallels 44 and 49 are lat_2 and lat_1 in france()'s definition; change both places
    // together.
    lc.setps(44);
    lc.setpn(49);
    lc.refeasting = 700000;
    lc.refnorthing = 6600000;
    return lc;
}

const System& utm30() {
    static TuTM utm;
    // The lambdas capture nothing and can name utm only because it is static.
    static const System s{[](double lon, double lat, double& x, double& y) { utm.getXY(lon, lat, x, y); },
                          [](double x, double y, double& lon, double& lat) { utm.getLL(lon, lat, x, y); },
                          "+proj=utm +zone=30 +ellps=WGS84", -9, 3, 36, 60};
    return s;
}

const System& france() {
    static TLambertsConic lc = lambert93();
    static const System s{
        [](double lon, double lat, double& x, double& y) { lc.getXY(grs80(), lon, lat, x, y); },
        [](double x, double y, double& lon, double& lat) { lc.getLL(grs80(), lon, lat, x, y); },
        "+proj=lcc +lat_0=46.5 +lon_0=3 +lat_1=49 +lat_2=44 +x_0=700000 +y_0=6600000 +ellps=GRS80", -5, 10, 41, 51.5};
    return s;
}

const System& britain() {
    static Ttm tm = nationalGridOnGrs80();
    static const System s{[](double lon, double lat, double& x, double& y) { tm.getXY(lon, lat, x, y); },
                          [](double x, double y, double& lon, double& lat) { tm.getLL(lon, lat, x, y); },
                          "+proj=tmerc +lat_0=49 +lon_0=-2 +k=0.9996012717 +x_0=400000 +y_0=-100000 +ellps=GRS80",
                          -5.5, 1.5, 50.5, 58.5};
    return s;
}

// The library may call a benchmark function several times while it settles the iteration count;
// the points are then drawn again, but the static systems are kept.
void BM_ProjUtm30Forward(benchmark::State& state) { sideBySide(state, utm30(), true); }
void BM_ProjUtm30Inverse(benchmark::State& state) { sideBySide(state, utm30(), false); }
void BM_ProjLambert93Forward(benchmark::State& state) { sideBySide(state, france(), true); }
void BM_ProjLambert93Inverse(benchmark::State& state) { sideBySide(state, france(), false); }
void BM_ProjBritishTmForward(benchmark::State& state) { sideBySide(state, britain(), true); }
void BM_ProjBritishTmInverse(benchmark::State& state) { sideBySide(state, britain(), false); }
BENCHMARK(BM_ProjUtm30Forward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjUtm30Inverse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjLambert93Forward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjLambert93Inverse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjBritishTmForward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjBritishTmInverse)->Unit(benchmark::kMillisecond);

}  // namespace
