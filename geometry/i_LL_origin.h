#pragma once
// Base of the projection objects: the reference latitude and longitude of the transverse
// Mercator, world, conic and orthographic projections, kept in degrees as set and in
// radians, and the earth radius.
#include "foundation/i_base_object.h"

class TprojOrigin : public TqvObject {
public:
    // The WGS84 (and GRS80) semi-major axis, also the sphere of the spherical projections.
    static constexpr double earthRadius = 6378137;

    // Degrees; each keeps the degrees and the radians.
    virtual void setreflat(double degrees);
    virtual void setreflong(double degrees);
    double reflatitude() const { return reflatd; }
    double reflongitude() const { return reflongd; }

    double reflat = 0, reflong = 0;    // radians
    double reflatd = 0, reflongd = 0;  // degrees
};
