#pragma once
// GEOS beside our geometry in the benchmarks: a context for the length of one benchmark,
// making GEOS geometry of our chains and freeing it with itself.
#include <geos_c.h>

#include <vector>

#include "foundation/i_base_records.h"

class GeosContext {
public:
    GeosContext() : handle(GEOS_init_r()) {
        GEOSContext_setErrorMessageHandler_r(handle, [](const char*, void*) {}, nullptr);
    }
    ~GeosContext() {
        for (GEOSGeometry* geometry : owned_) GEOSGeom_destroy_r(handle, geometry);
        GEOS_finish_r(handle);
    }
    GeosContext(const GeosContext&) = delete;
    GeosContext& operator=(const GeosContext&) = delete;

    GEOSGeometry* lineString(const Txyvalues& xy) { return keep(GEOSGeom_createLineString_r(handle, sequence(xy))); }
    // The polygon of one closed ring.
    GEOSGeometry* polygon(const Txyvalues& ring) {
        return keep(GEOSGeom_createPolygon_r(handle, GEOSGeom_createLinearRing_r(handle, sequence(ring)), nullptr, 0));
    }
    // Freed with the context.
    GEOSGeometry* keep(GEOSGeometry* geometry) {
        owned_.push_back(geometry);
        return geometry;
    }
    // A result of one run, freed at once.
    void discard(GEOSGeometry* geometry) { GEOSGeom_destroy_r(handle, geometry); }

    GEOSContextHandle_t handle;

private:
    GEOSCoordSequence* sequence(const Txyvalues& xy) {
        GEOSCoordSequence* points = GEOSCoordSeq_create_r(handle, static_cast<unsigned>(xy.size()), 2);
        for (std::size_t i = 0; i < xy.size(); ++i)
            GEOSCoordSeq_setXY_r(handle, points, static_cast<unsigned>(i), xy[i].x, xy[i].y);
        return points;
    }
    std::vector<GEOSGeometry*> owned_;
};

// How many of the points fall in one of the polygons (their first rings), asked of GEOS as
// a peer would: the polygons prepared in an STRtree, each point's candidates tested by the
// prepared predicate (GEOSPreparedIntersects_r, GEOSPreparedContains_r) until one holds.
template <class Predicate>
int pointsInPreparedPolygons(const std::vector<Txyvalues>& polygons, const std::vector<xyrec>& points,
                             Predicate predicate) {
    GeosContext geos;
    GEOSSTRtree* tree = GEOSSTRtree_create_r(geos.handle, 10);
    std::vector<const GEOSPreparedGeometry*> prepared;
    for (const Txyvalues& ring : polygons) {
        GEOSGeometry* p = geos.polygon(ring);
        prepared.push_back(GEOSPrepare_r(geos.handle, p));
        GEOSSTRtree_insert_r(geos.handle, tree, p, const_cast<GEOSPreparedGeometry*>(prepared.back()));
    }
    struct Tquery {
        GEOSContextHandle_t handle;
        const GEOSGeometry* point;
        Predicate* predicate;
        bool hit;
    };
    int hits = 0;
    for (const xyrec& p : points) {
        GEOSGeometry* point = GEOSGeom_createPointFromXY_r(geos.handle, p.x, p.y);
        Tquery q{geos.handle, point, &predicate, false};
        GEOSSTRtree_query_r(geos.handle, tree, point,
                            [](void* item, void* data) {
                                auto* query = static_cast<Tquery*>(data);
                                if (!query->hit)
                                    query->hit = (*query->predicate)(query->handle,
                                                                     static_cast<const GEOSPreparedGeometry*>(item),
                                                                     query->point) == 1;
                            },
                            &q);
        hits += q.hit;
        geos.discard(point);
    }
    for (const GEOSPreparedGeometry* p : prepared) GEOSPreparedGeom_destroy_r(geos.handle, p);
    GEOSSTRtree_destroy_r(geos.handle, tree);
    return hits;
}

