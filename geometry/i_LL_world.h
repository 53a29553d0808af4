#pragma once
// Mercator and the world projections, the Lambert conformal conic with the French zones,
// and latitude/longitude on a chosen datum. Angles in degrees, grid values in metres.
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/i_base_types.h"
#include "geometry/i_LL_projection.h"

// Mercator (code 64) and the world projections (codes 3001 to 3007).
class Tglobe : public TmapProjection {
public:
    // Projects by fcode; any other code leaves x and y unchanged.
    void getXY(double lon, double lat, double& x, double& y);
    // Codes 64 and 3007 only; every other code gives (0, 0).
    void getLL(double& lon, double& lat, double x, double y) const;
    // The name shown for a code; empty for codes this class does not project.
    static std::string getDisplayName(std::int32_t code);
    // Mercator on the scaled ellipsoid of fdatum, radians in; x and y unchanged without a datum.
    void MercatorXY(double lon, double lat, double& x, double& y) const;
    void MercatorLL(double& lon, double& lat, double x, double y) const;

    std::int32_t fcode = 64;
    bool vertexhidden = false;  // code 3007: the last point lay on the far hemisphere
    double refeasting = 0, refnorthing = 0;

private:
    void azimuthalXY(double lon, double lat, double& x, double& y);
    void azimuthalLL(double& lon, double& lat, double x, double y) const;
    void bonneXY(double lon, double lat, double& x, double& y) const;
};

// Lambert conformal conic with two standard parallels (code 62).
class TLambertsConic : public TmapProjection {
public:
    void setps(double degrees);  // southern standard parallel
    void setpn(double degrees);  // northern standard parallel
    // On the scaled ellipsoid of fdatum; nothing happens without a datum.
    void getXY(double lon, double lat, double& x, double& y);
    void getLL(double& lon, double& lat, double x, double y);
    // On the unscaled ellipsoid of the datum given.
    void getXY(const Tdatum& datum, double lon, double lat, double& x, double& y);
    void getLL(const Tdatum& datum, double& lon, double& lat, double x, double y);

    double parallel1 = 0;            // southern standard parallel, radians
    double parallel2 = 0;            // northern standard parallel, radians
    double refeasting = 0, refnorthing = 0;

private:
    // The cone of an ellipsoid and the parallels and origin latitude, made again on the
    // first conversion after any of them changed (they are public fields).
    struct Cone {
        double keyA = 0, keyE2 = -1, keyParallel1 = 0, keyParallel2 = 0, keyReflat = 0;
        double a = 0, e = 0, n = 0, F = 0, aF = 0;
        double t0 = 0, rho0 = 0;  // at the origin latitude
        std::string failure;      // the first set-up step whose values are not finite
        double m(double phi) const;
        double t(double phi) const;
    };
    const Cone& cone(const TdatumParam& ellipsoid);
    void forward(const TdatumParam& ellipsoid, double lon, double lat, double& x, double& y);
    void inverse(const TdatumParam& ellipsoid, double& lon, double& lat, double x, double y);
    Cone fcone;
};

// The nine French conic zones (codes 542 to 550) on the French datum.
class Tfrance : public TLambertsConic {
public:
    static constexpr const char* datumName = "RGF93: France";

    // Zone 42. frenchDatum is the row named datumName of the datum list, looked up by the caller.
    Tfrance(Tdatums* datumList, Tdatum* frenchDatum);
    std::int32_t zone() const { return fzone; }
    // Clamps the zone to 42..50 and sets the cone of that zone.
    void setZone(std::int32_t value);

    std::int32_t fzone = 42;
    Tdatum* datum = nullptr;  // not owned
};

// Latitude and longitude on fdatum (code 100).
class Traw : public TObject {
public:
    // Shifts a position in radians from one datum to another through WGS84.
    using Tshift = std::function<void(const Tdatum& source, const Tdatum& target, double& lon, double& lat)>;

    // WGS84 to fdatum, degrees.
    void getRaw(double long84, double lat84, double& lon, double& lat) const;
    // fdatum to WGS84, degrees.
    void getWGS84(double& long84, double& lat84, double lon, double lat) const;

    Tdatum* fdatum = nullptr;   // not owned
    Tdatums* datums = nullptr;  // not owned
    Tdatum* wgs84 = nullptr;    // the WGS84 record of the datum list, not owned
    Tshift shift;               // the datum list's shift; positions pass unchanged without it

private:
    bool shifts() const;
};
