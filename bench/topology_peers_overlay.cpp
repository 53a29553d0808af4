// The overlays and graphs of the topology beside GEOS through its C API, in this process:
// - two layers of 10,000 cells of 17 vertices tidied into the polygons of their overlay
//   (TvertexTidy, those outside both left out) beside GEOS's A and B, A not B and B not A;
// - the edges of a coverage of 100 x 100 cells made into faces (TlinksLite) beside
//   GEOSPolygonize;
// - two polygons of 10,000 vertices overlaid (TTwoPolys, with A only, B and A read) beside
//   GEOS's intersection, difference and union;
// - 100,000 random chains of four points made into a graph (cut, ends checked, loops
//   traced) beside GEOS's noding of them.
// Processor time, best of a few runs, and the peak resident memory of each side's runs; each
// row is followed by what both sides made (pieces, areas, lengths) and whether they agree.
// Run on one core:
//   taskset -c 6 build/release/bench/topology_peers_overlay
#include <geos_c.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"
#include "geos_support.h"
#include "peers_support.h"
#include "topology/p_VecTidy.h"
#include "topology/p_VecTidy_two.h"
#include "topology/p_nodesLinks.h"
#include "topology/p_nodesLinks_lite.h"
#include "topology_shapes.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr int kRuns = 3;

// The fastest of runs of task; each run's peak resident memory counts from what the process
// holds once the heap has handed back its free pages, so that one side's peak is not the
// other's left-over.
template <class Task>
Tmeasure measure(int runs, Task&& task) {
    Tmeasure best{1e300, 0};
    for (int i = 0; i < runs; ++i) {
        malloc_trim(0);
        const Tmeasure run = bestOf(1, task);
        best = {std::min(best.seconds, run.seconds), std::max(best.peakMiB, run.peakMiB)};
    }
    return best;
}

// --- the data ---

// Two layers of 100 x 100 cells of side 100, each 2 inside its square with 4 vertices along
// its sides, the second shifted off the first.
constexpr int kLayerCells = 100, kLayerEdgeVertices = 4;
constexpr double kLayerCell = 100, kGap = 2;
// A coverage of 100 x 100 cells of side 100 whose edges carry 20 vertices each.
constexpr int kCoverCells = 100, kCoverEdgeVertices = 20;
constexpr double kCoverCell = 100;
constexpr int kPolygonVertices = 10000;
// Random walks of four points over the field.
constexpr int kChains = 100000;
constexpr double kChainField = 2000, kChainStep = 6;

std::vector<Txyvalues> layer(double x0, double y0) {
    return cellLayer(x0, y0, kLayerCells, kLayerEdgeVertices, kLayerCell, kGap);
}

TpolyXyValues coverageEdges() {
    TpolyXyValues edges;
    for (int i = 0; i < kCoverCells; ++i)
        for (int j = 0; j <= kCoverCells; ++j) {
            const double a = i * kCoverCell, b = (i + 1) * kCoverCell, c = j * kCoverCell;
            edges.push_back(coverageEdge({a, c}, {b, c}, kCoverEdgeVertices, kCoverCell));
            edges.push_back(coverageEdge({c, a}, {c, b}, kCoverEdgeVertices, kCoverCell));
        }
    return edges;
}

// --- what both sides give ---

struct Tsums {
    int pieces = 0;
    double area = 0;    // of polygons, holes taken off
    double length = 0;  // of lines
};

double ourArea(TpolyXyView xy) { return polygonArea(xy); }

double ourLength(const Txyvalues& xy) { return sharedToolbox().linelength(xy); }

Tsums geosSums(GeosContext& geos, const GEOSGeometry* g) {
    Tsums sums;
    sums.pieces = GEOSGetNumGeometries_r(geos.handle, g);
    GEOSArea_r(geos.handle, g, &sums.area);
    GEOSLength_r(geos.handle, g, &sums.length);
    return sums;
}

Tsums& operator+=(Tsums& a, const Tsums& b) {
    a.pieces += b.pieces;
    a.area += b.area;
    a.length += b.length;
    return a;
}

bool near(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max({std::fabs(a), std::fabs(b), 1.0}); }

// Prints the two sides' sums, and whether they agree in pieces and area or length.
void check(const char* what, const Tsums& ours, const Tsums& theirs, bool byArea) {
    const bool same =
        ours.pieces == theirs.pieces && (byArea ? near(ours.area, theirs.area) : near(ours.length, theirs.length));
    std::printf("  %-42s ours %6d pieces %.6f | GEOS %6d pieces %.6f  %s\n", what, ours.pieces,
                byArea ? ours.area : ours.length, theirs.pieces, byArea ? theirs.area : theirs.length,
                same ? "same" : "DIFFERENT");
}

GEOSGeometry* multipolygon(GeosContext& geos, const std::vector<Txyvalues>& rings) {
    std::vector<GEOSGeometry*> parts;
    for (const Txyvalues& ring : rings) parts.push_back(GEOSGeom_clone_r(geos.handle, geos.polygon(ring)));
    return geos.keep(
        GEOSGeom_createCollection_r(geos.handle, GEOS_MULTIPOLYGON, parts.data(), static_cast<unsigned>(parts.size())));
}

GEOSGeometry* multilinestring(GeosContext& geos, TpolyXyView chains) {
    std::vector<GEOSGeometry*> parts;
    for (const Txyvalues& xy : chains) parts.push_back(GEOSGeom_clone_r(geos.handle, geos.lineString(xy)));
    return geos.keep(GEOSGeom_createCollection_r(geos.handle, GEOS_MULTILINESTRING, parts.data(),
                                                 static_cast<unsigned>(parts.size())));
}

// --- the rows ---

void layersOverlaid(GeosContext& geos) {
    const std::vector<Txyvalues> a = layer(0, 0), b = layer(37, 61);
    Tsums ours;
    const Tmeasure oursTime = measure(kRuns, [&] {
        TgobArray g, out;
        for (const auto* cells : {&a, &b})
            for (const Txyvalues& ring : *cells) g.add(6, TpolyXyValues{ring});
        TvertexTidy tidy;
        tidy.setg(g);
        tidy.SaveAsPolygons(out, true);
        ours = {out.getcount(), 0, 0};
        for (int i = 0; i < out.getcount(); ++i) ours.area += ourArea(out.getItem(i)->xy);
    });
    GEOSGeometry* ga = multipolygon(geos, a);
    GEOSGeometry* gb = multipolygon(geos, b);
    Tsums theirs;
    const Tmeasure theirTime = measure(kRuns, [&] {
        theirs = {};
        for (GEOSGeometry* piece : {GEOSIntersection_r(geos.handle, ga, gb), GEOSDifference_r(geos.handle, ga, gb),
                                    GEOSDifference_r(geos.handle, gb, ga)}) {
            theirs += geosSums(geos, piece);
            geos.discard(piece);
        }
    });
    printSideBySide("two layers of 10,000 cells overlaid", oursTime, "GEOS overlay", theirTime);
    check("polygons of the overlay", ours, theirs, true);
}

void linesToFaces(GeosContext& geos) {
    const TpolyXyValues edges = coverageEdges();
    Tsums ours;
    const Tmeasure oursTime = measure(kRuns, [&] {
        TpolyXyValues lines = edges;
        TlinksLite nl;
        nl.MakeFromLines(lines);
        const TgobArray& faces = nl.allPolys();
        ours = {faces.getcount(), 0, 0};
        for (int i = 0; i < faces.getcount(); ++i) ours.area += ourArea(faces.getItem(i)->xy);
    });
    std::vector<const GEOSGeometry*> lines;
    for (const Txyvalues& xy : edges) lines.push_back(geos.lineString(xy));
    Tsums theirs;
    const Tmeasure theirTime = measure(kRuns, [&] {
        GEOSGeometry* faces = GEOSPolygonize_r(geos.handle, lines.data(), static_cast<unsigned>(lines.size()));
        theirs = geosSums(geos, faces);
        geos.discard(faces);
    });
    printSideBySide("lines of 100 x 100 cells to faces", oursTime, "GEOSPolygonize", theirTime);
    check("faces", ours, theirs, true);
}

void twoPolygons(GeosContext& geos) {
    const Txyvalues a = wavyRing(0, 0, 1000, kPolygonVertices, 40), b = wavyRing(600, 300, 1000, kPolygonVertices, 37);
    constexpr int kPolygonRuns = 20;
    double onlyA = 0, both = 0, either = 0;
    const Tmeasure oursTime = measure(kPolygonRuns, [&] {
        TTwoPolys two;
        two.load(TpolyXyValues{a}, TpolyXyValues{b});
        TpolyPolyXYvalues inAonly, inB, inA;
        two.Aonly(inAonly);
        two.BorAandBonly(inB);
        two.AorAandBonly(inA);
        onlyA = both = either = 0;
        for (const TpolyXyValues& p : inAonly) onlyA += ourArea(p);
        for (const TpolyXyValues& p : inA) both += ourArea(p);
        either = onlyA;
        for (const TpolyXyValues& p : inB) either += ourArea(p);
        both -= onlyA;
    });
    const GEOSGeometry* ga = geos.polygon(a);
    const GEOSGeometry* gb = geos.polygon(b);
    double geosBoth = 0, geosOnlyA = 0, geosEither = 0;
    const Tmeasure theirTime = measure(kPolygonRuns, [&] {
        GEOSGeometry* i = GEOSIntersection_r(geos.handle, ga, gb);
        GEOSGeometry* d = GEOSDifference_r(geos.handle, ga, gb);
        GEOSGeometry* u = GEOSUnion_r(geos.handle, ga, gb);
        GEOSArea_r(geos.handle, i, &geosBoth);
        GEOSArea_r(geos.handle, d, &geosOnlyA);
        GEOSArea_r(geos.handle, u, &geosEither);
        for (GEOSGeometry* g : {i, d, u}) geos.discard(g);
    });
    printSideBySide("two polygons of 10,000 vertices overlaid", oursTime, "GEOS overlay", theirTime);
    const bool same = near(onlyA, geosOnlyA) && near(both, geosBoth) && near(either, geosEither);
    std::printf("  %-42s ours %.6f %.6f %.6f | GEOS %.6f %.6f %.6f  %s\n", "areas of A not B, A and B, A or B", onlyA,
                both, either, geosOnlyA, geosBoth, geosEither, same ? "same" : "DIFFERENT");
}

void chainsToGraph(GeosContext& geos) {
    const TpolyXyValues chains = randomWalks(kChains, kChainField, kChainStep);
    Tsums ours;
    const Tmeasure oursTime = measure(kRuns, [&] {
        TpolyXyValues lines = chains;
        TnodesAndLinks nl;
        nl.checkforcuts = nl.CheckForInternalCuts = nl.checkends = true;
        nl.endSnap = trig->DefaultSnap(0, 0, kChainField, kChainField);
        nl.wantDangles = true;
        nl.make(lines);
        ours = {static_cast<int>(nl.links.size()), 0, 0};
        for (const auto& link : nl.links) ours.length += ourLength(link->xy);
    });
    GEOSGeometry* all = multilinestring(geos, chains);
    Tsums theirs;
    const Tmeasure theirTime = measure(kRuns, [&] {
        GEOSGeometry* noded = GEOSNode_r(geos.handle, all);
        theirs = geosSums(geos, noded);
        geos.discard(noded);
    });
    printSideBySide("100,000 chains into a graph", oursTime, "GEOS noding", theirTime);
    // The timed graph also moves ends onto chains within the snap and joins the pieces of a
    // chain at nodes of two: the check cuts alone, as the noding does.
    TpolyXyValues lines = chains;
    TnodesAndLinks cut;
    cut.checkforcuts = cut.CheckForInternalCuts = cut.wantDangles = cut.wantRedundantNodes = true;
    cut.wantLoops = false;
    cut.make(lines);
    Tsums pieces{static_cast<int>(cut.links.size()), 0, 0};
    for (const auto& link : cut.links) pieces.length += ourLength(link->xy);
    std::printf("  %-42s ours %6d pieces %.6f (graph as timed)\n", "links", ours.pieces, ours.length);
    check("links cut alone", pieces, theirs, false);
}

}  // namespace

// With arguments, only the rows whose names hold one of them: layers, lines, polygons, chains.
int main(int argc, char** argv) {
    const auto wanted = [&](const char* row) {
        if (argc < 2) return true;
        for (int i = 1; i < argc; ++i)
            if (std::strstr(row, argv[i])) return true;
        return false;
    };
    std::printf("Topology beside GEOS %s (processor seconds, best of %d)\n", GEOSversion(), kRuns);
    GeosContext geos;
    if (wanted("layers")) layersOverlaid(geos);
    if (wanted("lines")) linesToFaces(geos);
    if (wanted("polygons")) twoPolygons(geos);
    if (wanted("chains")) chainsToGraph(geos);
    return 0;
}
