// The node-link topology and the spaghetti clean-up beside GEOS: 10,000 overlapping polygons
// of 16 vertices (each overlapping its eight neighbours) cleaned into a coverage beside GEOS's
// union of their boundaries polygonized; and 100,000 random chains of four points made into
// a graph (cut, ends checked, loops traced) beside GEOS's noding of them. Items are polygons
// and chains.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"
#include "geos_support.h"
#include "topology/p_nodesLinks.h"
#include "topology/p_nodesLinks_spag.h"
#include "topology_shapes.h"
#include "vector/i_Dra_layer.h"

namespace {

// Each workload is timed twice, once through the topology classes and once through GEOS, in paired
// benchmarks that read the same static data. polygons() and chains() build that data on first use
// and return it by const reference, so a run must not alter it. A new topology object is made in
// each iteration, while the GEOS collections are built once before the loop and only their results
// are made and freed inside it.
constexpr int kRows = 100;
constexpr int kVertices = 16;
constexpr double kSpacing = 10;
// Wobbled radii run from 6.8 to 8. Rings 10 apart along a row or column reach at least 6.8 + 6.8 =
// 13.6 towards each other and so overlap, while rings 20 apart reach at most 16 and stay clear.
constexpr double kRadius = 8;
constexpr int kChains = 100000;
constexpr double kChainField = 2000;
constexpr double kChainStep = 6;

// Rings round the points of a grid, clockwise, each vertex a little off the circle.
const std::vector<Txyvalues>& polygons() {
    static const std::vector<Txyvalues> rings = [] {
        // The fixed seed gives the same rings on each run, so timings can be compared between
        // runs.
        std::mt19937_64 rng(73);
        std::uniform_real_distribution<double> wobble(0.85, 1.0);
        std::vector<Txyvalues> out;
        for (int i = 0; i < kRows; ++i)
            for (int j = 0; j < kRows; ++j) {
                Txyvalues ring;
                for (int k = 0; k < kVertices; ++k) {
                    const double a = 2 * std::numbers::pi * k / kVertices, r = kRadius * wobble(rng);
                    // Sine for x and cosine for y start the ring at the top and turn it clockwise
                    // with y upwards: k = 0 lies at (0, r) from the centre, k = 4 at (r, 0).
                    ring.push_back({i * kSpacing + r * std::sin(a), j * kSpacing + r * std::cos(a)});
                }
                // The first point is copied, not computed again, because another wobble would
                // leave the ring open. A ring thus holds 17 points for its 16 vertices.
                ring.push_back(ring.front());
                out.push_back(std::move(ring));
            }
        return out;
    }();
    return rings;
}

// Random walks of four points over the field.
const TpolyXyValues& chains() {
    static const TpolyXyValues lines = randomWalks(kChains, kChainField, kChainStep);
    return lines;
}

void BM_spaghettiOfTenThousandPolygons(benchmark::State& state) {
    TgobArray g;
    for (const Txyvalues& ring : polygons()) g.add(6, TpolyXyValues{ring});
    int faces = 0;
    for (auto _ : state) {
        Tspag spag;
        // The address of g is handed over, so g has to outlive spag; it is filled once, outside
        // the timing.
        spag.setG(&g);
        benchmark::DoNotOptimize(faces = spag.result().getcount());
    }
    state.counters["faces"] = faces;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(polygons().size()));
}
BENCHMARK(BM_spaghettiOfTenThousandPolygons)->Unit(benchmark::kMillisecond);

void BM_spaghettiOfTenThousandPolygonsGeos(benchmark::State& state) {
    GeosContext geos;
    std::vector<GEOSGeometry*> boundaries;
    // A GEOS collection takes ownership of its members, so it is given clones and not the line
    // strings that geos made.
    for (const Txyvalues& ring : polygons()) boundaries.push_back(GEOSGeom_clone_r(geos.handle, geos.lineString(ring)));
    GEOSGeometry* all = geos.keep(GEOSGeom_createCollection_r(geos.handle, GEOS_MULTILINESTRING, boundaries.data(),
                                                              static_cast<unsigned>(boundaries.size())));
    int faces = 0;
    for (auto _ : state) {
        // Polygonizing needs lines that meet only at their ends. The union cuts the rings where
        // they cross and merges shared stretches, which is why it comes first and counts in the
        // time.
        GEOSGeometry* noded = GEOSUnaryUnion_r(geos.handle, all);
        const GEOSGeometry* input[] = {noded};
        GEOSGeometry* result = GEOSPolygonize_r(geos.handle, input, 1);
        benchmark::DoNotOptimize(faces = GEOSGetNumGeometries_r(geos.handle, result));
        geos.discard(result);
        geos.discard(noded);
    }
    state.counters["faces"] = faces;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(polygons().size()));
}
BENCHMARK(BM_spaghettiOfTenThousandPolygonsGeos)->Unit(benchmark::kMillisecond);

void BM_makeOfHundredThousandChains(benchmark::State& state) {
    std::size_t links = 0;
    for (auto _ : state) {
        // A copy for each iteration keeps the shared chains as they were whatever make does to its
        // argument. The copying is part of the measured time.
        TpolyXyValues lines = chains();
        TnodesAndLinks nl;
        // The options and the snap have to be set before make, which does the work with them. The
        // snap is derived from the extent of the whole field, 0 to 2000 both ways.
        nl.checkforcuts = nl.CheckForInternalCuts = nl.checkends = true;
        nl.endSnap = trig->DefaultSnap(0, 0, kChainField, kChainField);
        nl.wantDangles = true;
        nl.make(lines);
        benchmark::DoNotOptimize(links = nl.links.size());
    }
    state.counters["links"] = static_cast<double>(links);
    state.SetItemsProcessed(state.iterations() * kChains);
}
BENCHMARK(BM_makeOfHundredThousandChains)->Unit(benchmark::kMillisecond);

void BM_makeOfHundredThousandChainsGeos(benchmark::State& state) {
    GeosContext geos;
    std::vector<GEOSGeometry*> lines;
    for (const Txyvalues& xy : chains()) lines.push_back(GEOSGeom_clone_r(geos.handle, geos.lineString(xy)));
    GEOSGeometry* all = geos.keep(GEOSGeom_createCollection_r(geos.handle, GEOS_MULTILINESTRING, lines.data(),
                                                              static_cast<unsigned>(lines.size())));
    int pieces = 0;
    for (auto _ : state) {
        // Noding only cuts the lines where they meet and has no end snap, so this count of links
        // need not equal that of the graph above.
        GEOSGeometry* noded = GEOSNode_r(geos.handle, all);
        benchmark::DoNotOptimize(pieces = GEOSGetNumGeometries_r(geos.handle, noded));
        geos.discard(noded);
    }
    state.counters["links"] = pieces;
    state.SetItemsProcessed(state.iterations() * kChains);
}
BENCHMARK(BM_makeOfHundredThousandChainsGeos)->Unit(benchmark::kMillisecond);

}  // namespace
