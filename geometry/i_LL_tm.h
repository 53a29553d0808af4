#pragma once
// Transverse Mercator projections by the Ordnance Survey series, and the fixed grids
// built on it: UTM, Irish Transverse Mercator, the Australian grids and the Irish
// National Grid reached through a Helmert shift. Angles at the interface are degrees,
// longitude first; grid coordinates are metres.
#include <cstdint>
#include <limits>

#include "foundation/i_base_object.h"
#include "geometry/i_LL_datum.h"
#include "geometry/i_LL_origin.h"

// The true origin is the base's reference latitude and longitude, read and set here
// under the transverse Mercator's own names.
class Ttm : public TprojOrigin {
public:
    // The arc residual (metres) at which the inverse stops, and the most arc evaluations.
    static constexpr double kArcTolerance = 0.00001;
    static constexpr int kMaxArcEvaluations = 10;

    // Sets the ellipsoid from its semi-axes.
    void init(double a, double b);
    Tdatum* datum() const { return fdatum; }
    // Keeps the datum and takes the unscaled ellipsoid of its parameters.
    void setDatum(Tdatum* value);
    double RefLatitude() const { return reflatitude(); }
    double RefLongitude() const { return reflongitude(); }
    void setRefLat(double value) { setreflat(value); }
    void setRefLong(double value) { setreflong(value); }
    double RefEasting() const { return e0; }
    double RefNorthing() const { return n0; }
    double scalefactor() const { return F0; }

    void getXY(double lon, double lat, double& x, double& y);
    void getLL(double& lon, double& lat, double x, double y);

    static double rp(double base, int power);
    // The meridional arc from the origin latitude to phi (radians), times F0.
    double getM(double phi) const;
    // The same with the sine and cosine of phi already at hand.
    double getM(double phi, double sinPhi, double cosPhi) const;
    // rho, nu and eta squared at phi (radians).
    void getPvn2(double phi, double& rho, double& nu, double& eta2) const;
    void getPvn2FromSine(double sinPhi, double& rho, double& nu, double& eta2) const;

    double e0 = 0, n0 = 0;  // false easting and northing
    double a = 0, b = 0;
    double F0 = 0;
    double n = 0;
    double v = 0, p = 0, n2 = 0;  // nu, rho and eta squared of the last conversion
    double e2 = 0;
    Tdatum* fdatum = nullptr;  // not owned
    bool southPositive = false;  // south-orientated: x and y grow west and south

private:
    // The constants of the arc series for the ellipsoid's n and the origin latitude, made
    // again on the first conversion after either changed (both are public fields).
    struct ArcSeries {
        double n = std::numeric_limits<double>::quiet_NaN(), reflat = 0;
        double c0 = 0, c1 = 0, c2 = 0, c3 = 0;  // the terms of d, sin d cos s, sin 2d cos 2s, sin 3d cos 3s
        double sinLat0 = 0, cosLat0 = 0;
        double arcToOrigin = 0;                 // the arc from the equator to the origin, over b F0
        double f1 = 0, f2 = 0, f3 = 0, f4 = 0;  // the footpoint latitude's terms in sin 2mu .. sin 8mu
    };
    const ArcSeries& arcSeries() const;
    static void setFootpointTerms(ArcSeries& k);
    // The latitude whose arc from the origin is y - n0, with its sine and cosine.
    double footpointLatitude(double y, double& sinPhi, double& cosPhi) const;
    mutable ArcSeries arc;
};

// UTM zones of WGS84, north or south.
class TuTM : public Ttm {
public:
    TuTM();
    std::int32_t zone() const { return fzone; }
    void setZone(std::int32_t value);  // central meridian zone x 6 - 183
    bool south() const { return fsouth; }
    void setSouth(bool value);  // false northing 10000000 in the south

    bool fsouth = false;
    std::int32_t fzone = 30;
};

// Irish Transverse Mercator (GRS80).
class TirishTM : public Ttm {
public:
    TirishTM();
};

// The Australian grids: 1994 on GRS80, 1984 on the Australian National ellipsoid.
class Taus : public Ttm {
public:
    Taus();
    std::int32_t zone() const { return fzone; }
    void setZone(std::int32_t value);
    bool is94() const { return f94; }
    // Sets every parameter of the edition, zone 54 included.
    void set94(bool value);

    std::int32_t fzone = 54;
    bool f94 = true;
};

// The Irish National Grid from ETRS89 (GRS80) latitude and longitude, through a fixed
// seven-parameter shift to the modified Airy ellipsoid.
class TIrishHelmert : public TqvObject {
public:
    TIrishHelmert();
    void getXY(double lon, double lat, double& x, double& y);
    void getLL(double& lon, double& lat, double x, double y);

    Ttm tm;  // the Irish National Grid projection
    double a = 0, b = 0, e2 = 0;  // GRS80
    double aa = 0, ae2 = 0;       // modified Airy
    double h = 0;                 // ellipsoidal height of the Cartesian step
};
