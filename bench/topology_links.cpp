// The light link topology and the polygon cutter on a coverage of 100 x 100 cells whose
// shared edges carry 20 vertices each (items are cells): the coverage build with its union
// (level 0) beside GEOS's coverage union, and its edges as lines made into faces beside
// GEOS's polygonize; and a cut across 10 polygons of a layer of 100,000.
#include <benchmark/benchmark.h>

#include <vector>

#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"
#include "geos_support.h"
#include "topology/p_cut2.h"
#include "topology/p_nodesLinks_lite.h"
#include "topology_shapes.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr int kCells = 100;
constexpr int kEdgeVertices = 20;
constexpr double kCell = 100;

// The edges of the grid, each a chain of kEdgeVertices points bent a little so that no
// vertex falls in line with its neighbours: across[i][j] runs from (i, j) to (i + 1, j),
// up[i][j] from (j, i) to (j, i + 1).
struct Coverage {
    std::vector<std::vector<Txyvalues>> across, up;
    std::vector<Txyvalues> cells;  // clockwise rings
    TpolyXyValues edges;

    Coverage() : across(kCells, std::vector<Txyvalues>(kCells + 1)), up(kCells, std::vector<Txyvalues>(kCells + 1)) {
        for (int i = 0; i < kCells; ++i)
            for (int j = 0; j <= kCells; ++j) {
                across[i][j] = edge({i * kCell, j * kCell}, {(i + 1) * kCell, j * kCell});
                up[i][j] = edge({j * kCell, i * kCell}, {j * kCell, (i + 1) * kCell});
                edges.push_back(across[i][j]);
                edges.push_back(up[i][j]);
            }
        for (int i = 0; i < kCells; ++i)
            for (int j = 0; j < kCells; ++j) {
                Txyvalues ring = up[j][i];
                append(ring, across[i][j + 1], false);
                append(ring, up[j][i + 1], true);
                append(ring, across[i][j], true);
                cells.push_back(std::move(ring));
            }
    }

    static Txyvalues edge(const xyrec& a, const xyrec& b) { return coverageEdge(a, b, kEdgeVertices, kCell); }
    static void append(Txyvalues& ring, const Txyvalues& xy, bool backwards) {
        if (backwards)
            ring.insert(ring.end(), xy.rbegin() + 1, xy.rend());
        else
            ring.insert(ring.end(), xy.begin() + 1, xy.end());
    }
};

const Coverage& coverage() {
    static const Coverage c;
    return c;
}

// Times run, which makes the faces and gives their number, a cell an item.
template <class Run>
void measureFaces(benchmark::State& state, Run run) {
    int faces = 0;
    for (auto _ : state) benchmark::DoNotOptimize(faces = run());
    state.counters["faces"] = faces;
    state.SetItemsProcessed(state.iterations() * kCells * kCells);
}

// The number of parts of a GEOS result, which is freed.
int partsOf(GeosContext& geos, GEOSGeometry* result) {
    const int parts = GEOSGetNumGeometries_r(geos.handle, result);
    geos.discard(result);
    return parts;
}

void BM_coverageUnionLinksLite(benchmark::State& state) {
    TgobArray g;
    for (const Txyvalues& ring : coverage().cells) g.add(6, TpolyXyValues{ring});
    measureFaces(state, [&] {
        TlinksLite nl;
        nl.MakeFromPolys2(g);
        return nl.levelPolys(0)->getcount();
    });
}
BENCHMARK(BM_coverageUnionLinksLite)->Unit(benchmark::kMillisecond);

void BM_coverageUnionGeos(benchmark::State& state) {
    GeosContext geos;
    std::vector<GEOSGeometry*> polygons;
    for (const Txyvalues& ring : coverage().cells)
        polygons.push_back(GEOSGeom_clone_r(geos.handle, geos.polygon(ring)));
    GEOSGeometry* collection = geos.keep(GEOSGeom_createCollection_r(geos.handle, GEOS_MULTIPOLYGON, polygons.data(),
                                                                     static_cast<unsigned>(polygons.size())));
    measureFaces(state, [&] { return partsOf(geos, GEOSCoverageUnion_r(geos.handle, collection)); });
}
BENCHMARK(BM_coverageUnionGeos)->Unit(benchmark::kMillisecond);

void BM_linesToFacesLinksLite(benchmark::State& state) {
    measureFaces(state, [] {
        TpolyXyValues lines = coverage().edges;
        TlinksLite nl;
        nl.MakeFromLines(lines);
        return nl.allPolys().getcount();
    });
}
BENCHMARK(BM_linesToFacesLinksLite)->Unit(benchmark::kMillisecond);

void BM_linesToFacesGeos(benchmark::State& state) {
    GeosContext geos;
    std::vector<const GEOSGeometry*> lines;
    for (const Txyvalues& xy : coverage().edges) lines.push_back(geos.lineString(xy));
    measureFaces(state, [&] {
        return partsOf(geos, GEOSPolygonize_r(geos.handle, lines.data(), static_cast<unsigned>(lines.size())));
    });
}
BENCHMARK(BM_linesToFacesGeos)->Unit(benchmark::kMillisecond);

// A layer of 1000 x 100 unit squares; each cut runs across 10 of them along a row not cut
// before.
void BM_cutAcrossTenOfAHundredThousand(benchmark::State& state) {
    constexpr int kColumns = 1000, kRows = 100;
    TgobArray g;
    for (int i = 0; i < kColumns; ++i)
        for (int j = 0; j < kRows; ++j)
            g.add(6, TpolyXyValues{{{1.0 * i, 1.0 * j},
                                    {1.0 * i, j + 1.0},
                                    {i + 1.0, j + 1.0},
                                    {i + 1.0, 1.0 * j},
                                    {1.0 * i, 1.0 * j}}});
    TpolyCut cutter;
    int run = 0;
    for (auto _ : state) {
        const double x = 10.0 * (run % (kColumns / 10)) + 0.3, y = run / (kColumns / 10) % kRows + 0.5;
        ++run;
        benchmark::DoNotOptimize(cutter.makeCut(g, {{x, y}, {x + 9.4, y + 0.01}}, TpolyCut::cut, false, 0.01));
    }
    state.counters["objects"] = g.getcount();
}
BENCHMARK(BM_cutAcrossTenOfAHundredThousand)->Unit(benchmark::kMillisecond);

}  // namespace
