// The analysis utilities beside GEOS through its C API, in this process:
// - 100,000 points against 10,000 squares: "A in B polygons" (TspatialSelect) beside GEOS's
//   prepared intersects on the candidates of an STRtree;
// - two sets of 2,500 squares overlaid into pieces with their A and B indices (Toverlay) beside
//   GEOS's intersections and differences of the STRtree candidates;
// - 10,000 squares buffered outward in 3 zones (TbufZones over Tbuffer2) beside GEOSBuffer_r at
//   the three widths.
// Processor time, best of three, and the peak resident memory; each row is followed by what
// both sides counted. Run on one core:
//   taskset -c 6 build/release/bench/vector_tools_peers_analysis
#include <geos_c.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "geos_support.h"
#include "peers_support.h"
#include "services_support.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_layers.h"
#include "vector_tools/p_vecBufZones.h"
#include "vector_tools/p_vecOverlay.h"
#include "vector_tools/p_vecSpatial.h"

namespace {

constexpr int kRuns = 3;

Txyvalues square(double x, double y, double side) {
    return {{x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}, {x, y}};
}

// n x n squares of the side, one a cell of 100, moved off the cell's corner by shift.
void squares(TgobArray& g, int n, double side, double shift) {
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            Tgob& gob = *g.getItem(g.add(6, TpolyXyValues{square(i * 100 + shift, j * 100 + shift, side)}));
            gob.updateBounds();
        }
    g.updateBounds();
}

void spatialRow() {
    TgobArray polygons, points;
    squares(polygons, 100, 60, 10);
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> at(0, 10000);
    for (int k = 0; k < 100000; ++k) points.getItem(points.addPoint(at(rng), at(rng)))->updateBounds();
    points.updateBounds();
    int ours = 0, theirs = 0;
    const Tmeasure mine = bestOf(kRuns, [&] {
        TspatialSelect sel;
        TgobArrays layers;
        layers.owned = false;
        layers.add(&points);
        sel.setA(layers);
        auto b = std::make_unique<TgobArray>();
        b->copy(polygons);
        sel.setB(std::move(b));
        sel.refreshSelection(1);
        ours = 0;
        for (int i = 0; i < sel.ga.getcount(); ++i) ours += sel.ga.getItem(i)->state == 3;
    });
    std::vector<Txyvalues> rings;
    for (int i = 0; i < polygons.getcount(); ++i) rings.push_back(polygons.getItem(i)->xy[0]);
    std::vector<xyrec> spots;
    for (int k = 0; k < points.getcount(); ++k) spots.push_back(points.getItem(k)->xy[0][0]);
    const Tmeasure peer = bestOfAbove(kRuns, [&] { theirs = pointsInPreparedPolygons(rings, spots, GEOSPreparedIntersects_r); });
    printSideBySide("100,000 points in 10,000 squares", mine, "GEOS prepared", peer);
    std::printf("  selected: ours %d, GEOS %d\n", ours, theirs);
}

void overlayRow() {
    TgobArray a, b;
    squares(a, 50, 80, 0);
    squares(b, 50, 80, 40);
    int pieces = 0, both = 0, geosBoth = 0, geosOnly = 0;
    const Tmeasure mine = bestOf(kRuns, [&] {
        Toverlay over;
        TgobArrays layers;
        layers.owned = false;
        layers.add(&a);
        over.setA(layers);
        auto second = std::make_unique<TgobArray>();
        second->copy(b);
        over.setB(std::move(second));
        over.choose(7);
        pieces = over.ga3->getcount();
        both = over.selectedCount();
    });
    const Tmeasure peer = bestOfAbove(kRuns, [&] {
        GeosContext geos;
        GEOSSTRtree* tree = GEOSSTRtree_create_r(geos.handle, 10);
        std::vector<GEOSGeometry*> bs;
        for (int i = 0; i < b.getcount(); ++i) {
            bs.push_back(geos.polygon(b.getItem(i)->xy[0]));
            GEOSSTRtree_insert_r(geos.handle, tree, bs.back(), bs.back());
        }
        geosBoth = geosOnly = 0;
        struct Tquery {
            GeosContext* geos;
            GEOSGeometry* rest;
            int* both;
        };
        for (int i = 0; i < a.getcount(); ++i) {
            GEOSGeometry* pa = geos.polygon(a.getItem(i)->xy[0]);
            Tquery q{&geos, GEOSGeom_clone_r(geos.handle, pa), &geosBoth};
            GEOSSTRtree_query_r(geos.handle, tree, pa,
                                [](void* item, void* data) {
                                    auto* query = static_cast<Tquery*>(data);
                                    auto* other = static_cast<GEOSGeometry*>(item);
                                    GEOSGeometry* common = GEOSIntersection_r(query->geos->handle, query->rest, other);
                                    double area = 0;
                                    GEOSArea_r(query->geos->handle, common, &area);
                                    *query->both += area > 0;
                                    query->geos->discard(common);
                                    GEOSGeometry* left = GEOSDifference_r(query->geos->handle, query->rest, other);
                                    query->geos->discard(query->rest);
                                    query->rest = left;
                                },
                                &q);
            geosOnly += GEOSisEmpty_r(geos.handle, q.rest) == 0;
            geos.discard(q.rest);
        }
        GEOSSTRtree_destroy_r(geos.handle, tree);
    });
    printSideBySide("2 x 2,500 squares overlaid and classified", mine, "GEOS cut", peer);
    std::printf("  pieces in both: ours %d (of %d pieces), GEOS %d; A pieces left over by GEOS %d\n", both, pieces,
                geosBoth, geosOnly);
}

void bufferRow() {
    TgobArray g;
    squares(g, 100, 60, 10);
    int ours = 0;
    double oursArea = 0, theirsArea = 0;
    // The settings chosen first (each choice runs the engine), then the one run timed.
    TbufZones zones;
    TgobArrays layers;
    layers.owned = false;
    layers.add(&g);
    zones.load(layers);
    zones.setMerge(false);
    zones.setLines(false);
    zones.chooseNumber(2);
    zones.typeWidth("5");
    zones.chooseType(1);  // external buffers
    const Tmeasure mine = bestOf(kRuns, [&] {
        zones.refresh();
        ours = zones.gb.getcount();
        oursArea = 0;
        for (int i = 0; i < ours; ++i) oursArea += std::fabs(zones.gb.getItem(i)->area());
    });
    const Tmeasure peer = bestOfAbove(kRuns, [&] {
        GeosContext geos;
        theirsArea = 0;
        for (int i = 0; i < g.getcount(); ++i) {
            GEOSGeometry* p = geos.polygon(g.getItem(i)->xy[0]);
            double inner = 0;
            GEOSArea_r(geos.handle, p, &inner);
            for (int zone = 1; zone <= 3; ++zone) {
                GEOSGeometry* grown = GEOSBuffer_r(geos.handle, p, 5.0 * zone, 22);
                double area = 0;
                GEOSArea_r(geos.handle, grown, &area);
                if (zone == 3) theirsArea += area - inner;  // the three zones together
                geos.discard(grown);
            }
        }
    });
    printSideBySide("10,000 squares buffered in 3 zones", mine, "GEOSBuffer", peer);
    std::printf("  zones: ours %d objects, area %.0f; GEOS's outermost buffers less the squares %.0f\n", ours, oursArea,
                theirsArea);
}

}  // namespace

int main() {
    const WidgetFreeScope services;
    spatialRow();
    overlayRow();
    bufferRow();
    return 0;
}
