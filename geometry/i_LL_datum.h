#pragma once
// Datums: an ellipsoid and its shift to WGS84, the table of named datums and the shift
// of an EPSG system.
#include <cstdint>
#include <string>

#include "foundation/i_base_types.h"

struct TdatumParam {
    double a = 0;    // semi-major axis, metres
    double b = 0;    // semi-minor axis, metres
    double e2 = 0;   // first eccentricity squared
    double n = 0;    // (a - b) / (a + b)
    double dx = 0, dy = 0, dz = 0;  // shift of the datum origin to WGS84, metres
    double da = 0;   // WGS84 semi-major axis minus this datum's
    double df = 0;   // WGS84 flattening minus this datum's
    double rx = 0, ry = 0, rz = 0;  // rotations, radians
    double ppm = 0;  // scale difference, parts per million
    std::uint8_t transform = 0;     // 0: three-parameter Molodensky shift; 1: seven-parameter shift
};

// Sets a, b, e2 and n from the semi-major axis and the inverse flattening (0 for a sphere).
void setEllipsoid(TdatumParam& p, double a, double inverseFlattening);

class Tdatum : public TObject {
public:
    double scalingfactor() const { return sfactor; }
    // Sets the scale factor and makes `scaled` from `param`; the current factor changes nothing.
    void setfactor(double value);
    // Makes `scaled` again from `param` and the current factor, after `param` changed.
    void rescale();

    double sfactor = 1;
    TdatumParam param;   // the datum as read
    TdatumParam scaled;  // param with a and b times sfactor, e2 from them
    std::int32_t mifcode = 0;  // MapInfo datum number, 0 when none
};

// The ellipsoid table and the datum table: the built-in rows, then those of
// "custom datums.txt" and "custom ellipsoids.txt" in the configuration folder.
class Tdatums : public TObject {
public:
    Tdatums();
    ~Tdatums() override;
    Tdatums(const Tdatums&) = delete;
    Tdatums& operator=(const Tdatums&) = delete;

    // Reads a definition (ellipsoid name, df x 10000, dx, dy, dz, da[, ppm, rx, ry, rz])
    // into the record; missing or bad items leave the rest of the record as it was.
    void loaddatum(TdatumParam& datum, std::string def) const;
    // The default record gets the ellipsoid (semi-major axis, inverse flattening) and factor 1.
    void setDefault(double a, double f);
    // Shifts a position (radians, metres) from one datum to another through WGS84.
    void transform(const Tdatum* source, const Tdatum* target, double& lon, double& lat, double& altitude) const;
    // The same in degrees, the height starting at 0.
    void transformdegrees(const Tdatum* source, const Tdatum* target, double& lon, double& lat) const;
    // The record of a row of `datums`.
    Tdatum* datum(int row) const { return reinterpret_cast<Tdatum*>(datums.object(row)); }
    Tdatum* defaultDatum() const { return fdefault; }
    // The first record in table order with the MapInfo datum number; nullptr for a number
    // that no row carries (0 included, which marks rows without one).
    Tdatum* mifDatum(std::int32_t number) const;

    std::int32_t index = 0;
    Tdatum* wgs84 = nullptr;  // the record of "WGS84: Global"
    TStringList ellipsoids;   // name=semi-major axis,inverse flattening
    TStringList datums;       // name=definition, each with its Tdatum as object

private:
    void addEllipsoids();
    void addDatumRows();
    Tdatum* fdefault = nullptr;  // used for ellipsoids given by value
};

// The datum shift of an EPSG system, from its ellipsoid to WGS84.
class TtoWGS84 : public TObject {
public:
    TtoWGS84();
    // Loads dx,dy,dz or dx,dy,dz,rx,ry,rz,ppm (arc-seconds, parts per million) for the
    // ellipsoid (semi-major axis, inverse flattening); an empty or incomplete text leaves
    // no valid shift.
    void loadTowgs(double a, double flattening, std::string def);
    // Loaded datum to WGS84 and back; radians, or degrees. Nothing happens unless valid.
    void transform(double& lon, double& lat) const;
    void transformDegrees(double& lon, double& lat) const;
    void reverseTransform(double& lon, double& lat) const;
    void reverseTransformDegrees(double& lon, double& lat) const;
    // Seven-parameter shift of geocentric coordinates in place, and its reverse.
    void BursaWolf(double& x, double& y, double& z) const;
    void ReverseBursaWolf(double& x, double& y, double& z) const;
    // Geographic (radians, metres) to geocentric on the ellipsoid and back.
    static void GeoToXYZ(const TdatumParam& e, double lon, double lat, double h, double& x, double& y, double& z);
    static void XYZtoGeo(const TdatumParam& e, double x, double y, double z, double& lon, double& lat, double& h);

    bool valid = false;
    bool param3 = false;  // three translations only
    TdatumParam p;        // the source ellipsoid and the shift
    TdatumParam wgs84;
    bool negativeParams = false;  // the translations are negated when loaded
};

// The datum table of the run, created by the first coordinate system.
extern Tdatums* datumMan;
