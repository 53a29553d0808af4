// The overlays beside GEOS's intersection, difference and union of the same shapes, all
// three in one run: two polygons of 10,000 vertices each overlaid (TTwoPolys, with A only, B
// and A read), and two layers of 10,000 polygons each tidied into the polygons of their
// overlay (TvertexTidy, those outside both left out). Items are polygon vertices.
#include <benchmark/benchmark.h>

#include <vector>

#include "geos_support.h"
#include "topology/p_VecTidy.h"
#include "topology/p_VecTidy_two.h"
#include "topology_shapes.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr int kVertices = 10000;
constexpr int kCells = 100;         // a layer is kCells x kCells polygons
constexpr int kEdgeVertices = 4;    // vertices along each side of a layer's polygon
constexpr double kCell = 100, kGap = 2;

struct Pair {
    Txyvalues a = wavyRing(0, 0, 1000, kVertices, 40), b = wavyRing(600, 300, 1000, kVertices, 37);
};

const Pair& pair() {
    static const Pair p;
    return p;
}

struct Layers {
    std::vector<Txyvalues> a = cellLayer(0, 0, kCells, kEdgeVertices, kCell, kGap),
                           b = cellLayer(37, 61, kCells, kEdgeVertices, kCell, kGap);
};

const Layers& layers() {
    static const Layers l;
    return l;
}

// Times GEOS's intersection, difference and union of a and b, one of each a run.
void measureGeos(benchmark::State& state, GeosContext& geos, const GEOSGeometry* a, const GEOSGeometry* b) {
    int parts = 0;
    for (auto _ : state) {
        for (GEOSGeometry* result : {GEOSIntersection_r(geos.handle, a, b), GEOSDifference_r(geos.handle, a, b),
                                     GEOSUnion_r(geos.handle, a, b)}) {
            parts = GEOSGetNumGeometries_r(geos.handle, result);
            geos.discard(result);
        }
    }
    state.counters["parts"] = parts;
}

void BM_twoPolygonsTwoPolys(benchmark::State& state) {
    int regions = 0;
    for (auto _ : state) {
        TTwoPolys two;
        two.load(TpolyXyValues{pair().a}, TpolyXyValues{pair().b});
        TpolyPolyXYvalues onlyA, inB, inA;
        two.Aonly(onlyA);
        two.BorAandBonly(inB);
        two.AorAandBonly(inA);
        benchmark::DoNotOptimize(regions = two.regions()->getcount());
    }
    state.counters["regions"] = regions;
    state.SetItemsProcessed(state.iterations() * 2 * kVertices);
}
BENCHMARK(BM_twoPolygonsTwoPolys)->Unit(benchmark::kMillisecond);

void BM_twoPolygonsGeos(benchmark::State& state) {
    GeosContext geos;
    GEOSGeometry* a = geos.polygon(pair().a);
    GEOSGeometry* b = geos.polygon(pair().b);
    measureGeos(state, geos, a, b);
    state.SetItemsProcessed(state.iterations() * 2 * kVertices);
}
BENCHMARK(BM_twoPolygonsGeos)->Unit(benchmark::kMillisecond);

void BM_layersVertexTidy(benchmark::State& state) {
    int polygons = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TgobArray g, out;
        for (const auto* cells : {&layers().a, &layers().b})
            for (const Txyvalues& ring : *cells) g.add(6, TpolyXyValues{ring});
        state.ResumeTiming();
        TvertexTidy tidy;
        tidy.setg(g);
        tidy.SaveAsPolygons(out, true);
        benchmark::DoNotOptimize(polygons = out.getcount());
    }
    state.counters["polygons"] = polygons;
    state.SetItemsProcessed(state.iterations() * 2 * kCells * kCells * (4 * kEdgeVertices + 1));
}
BENCHMARK(BM_layersVertexTidy)->Unit(benchmark::kMillisecond);

void BM_layersGeos(benchmark::State& state) {
    GeosContext geos;
    const auto multipolygon = [&geos](const std::vector<Txyvalues>& cells) {
        std::vector<GEOSGeometry*> parts;
        for (const Txyvalues& ring : cells) parts.push_back(GEOSGeom_clone_r(geos.handle, geos.polygon(ring)));
        return geos.keep(GEOSGeom_createCollection_r(geos.handle, GEOS_MULTIPOLYGON, parts.data(),
                                                     static_cast<unsigned>(parts.size())));
    };
    GEOSGeometry* a = multipolygon(layers().a);
    GEOSGeometry* b = multipolygon(layers().b);
    measureGeos(state, geos, a, b);
    state.SetItemsProcessed(state.iterations() * 2 * kCells * kCells * (4 * kEdgeVertices + 1));
}
BENCHMARK(BM_layersGeos)->Unit(benchmark::kMillisecond);

}  // namespace
