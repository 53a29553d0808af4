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
