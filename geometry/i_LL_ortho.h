#pragma once
// The orthographic view of the globe about a centre point: the near hemisphere as a disc,
// far points on its rim. Angles in degrees, longitude first; map values in metres.
#include "foundation/i_base_types.h"
#include "geometry/i_LL_datum.h"
#include "geometry/i_LL_origin.h"

// Where orthoGrid draws its polylines, in device pixels.
class TorthoPen {
public:
    virtual ~TorthoPen() = default;
    virtual void moveTo(int x, int y) = 0;
    virtual void lineTo(int x, int y) = 0;
};

// The centre is the origin base's reference latitude and longitude.
class Tortho : public TprojOrigin {
public:
    // Each clears initialized; the longitude is brought into -180..180 by one step of 360.
    void setreflong(double value) override;
    void setreflat(double value) override;

    // False, with x and y unchanged, for a latitude outside -90..90.
    bool getXY(double lon, double lat, double& x, double& y);
    // False, with (0, 0), outside the globe's disc.
    bool getLL(double& lon, double& lat, double x, double y) const;
    // Rotates the point so that the centre becomes (0, 0); degrees in, radians out.
    bool CentreLL(double& lon, double& lat) const;
    // The point at (x, y) from the centre of the disc, degrees out.
    bool doOrthoLL(double& lon, double& lat, double x, double y) const;
    void orthoInit() { hidden = false; }

    // The bearing, -180..180 degrees, of the second point seen from the first; moves the centre there.
    double OrthoBearing(double long0, double lat0, double long1, double lat1);
    // The bearing, 0..360 degrees, of the point seen from the centre.
    double OrthoBearing(double long1, double lat1);
    // The rim point in the direction of the bearing (degrees clockwise from up).
    void OrthoPerimeter(double& lon, double& lat, double bearing) const;
    // The point at factor x ER in that direction; hiddenLong, hiddenLat get the rim point
    // in that direction seen from the antipode.
    void OrthoPerimeter(double& lon, double& lat, double bearing, double factor);
    // A whole-degree graticule for the window (x1, y1)-(x2, y2) looking towards bearing and
    // elevation with the half field of view scope; leaves the centre there and ER at earthRadius.
    void orthoGrid(TorthoPen& dc, int x1, int y1, int x2, int y2, double elevation, double bearing, double scope);
    void OrthoPath(double lon, double lat, double bearing);

    Tdatum* fdatum = nullptr;  // not owned
    bool initialized = false;  // cleared whenever the centre changes
    bool hidden = false;  // the last projected point lies on the far side
    double hiddenLong = 0, hiddenLat = 0;
    double refeasting = 0, refnorthing = 0;
    double ER = earthRadius;

private:
    double bearingRadians(double lon, double lat);
    void gridLine(TorthoPen& dc, double cx, double cy, int from, int to, int fixed, bool alongRow);
};
