#pragma once
// Datums: an ellipsoid and its shift to WGS84.
#include <cstdint>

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

class Tdatum : public TObject {
public:
    double scalingfactor() const { return sfactor; }
    // Sets the scale factor and makes `scaled` from `param`.
    void setfactor(double value);

    double sfactor = 1;
    TdatumParam param;   // the datum as read
    TdatumParam scaled;  // param with a and b times sfactor, e2 from them
    std::int32_t mifcode = 0;  // MapInfo datum number, 0 when none
};

class Tdatums;
