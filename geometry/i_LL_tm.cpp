#include "geometry/i_LL_tm.h"

#include <cmath>

#include "foundation/i_base_trig.h"

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;

// Sets the projection's ellipsoid from a and the inverse flattening.
void initFlattening(Ttm& tm, double a, double inverseFlattening) { tm.init(a, a * (1 - 1 / inverseFlattening)); }

// Latitude on an ellipsoid of a geocentric point, by fixed-point steps from a start.
double geocentricLatitude(double x, double y, double z, double a, double e2, double start, int steps) {
    double phi = start;
    const double p = std::sqrt(x * x + y * y);
    for (int i = 0; i < steps; ++i) {
        const double nu = a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
        phi = trig->arcTan(z + e2 * nu * std::sin(phi), p);
    }
    return phi;
}

// Irish grid Helmert shift: rotations (radians) and scale.
constexpr double kRx = 5.051758557161365e-6, kRy = 1.037501277574407e-6, kRz = 3.059174327801172e-6;
constexpr double kS = 8.15e-6;
constexpr double kTx = -482.53, kTy = 130.596, kTz = -564.557;

}  // namespace

// --- Ttm ---

void Ttm::init(double a, double b) {
    this->a = a;
    this->b = b;
    n = (a - b) / (a + b);
    e2 = 1 - (b / a) * (b / a);
}

void Ttm::setDatum(Tdatum* value) {
    fdatum = value;
    if (value) init(value->param.a, value->param.b);
}

double Ttm::rp(double base, int power) {
    double result = base;
    for (int i = 1; i < power; ++i) result *= base;
    return result;
}

double Ttm::getM(double phi) const { return getM(phi, std::sin(phi), std::cos(phi)); }

double Ttm::getM(double phi, double sinPhi, double cosPhi) const {
    const double n3 = rp(n, 3), n2sq = n * n;
    const double d = phi - reflat;
    // The angles d = phi - reflat and s = phi + reflat from phi's and reflat's sines and
    // cosines, the double and triple angles from the single ones.
    const double sinLat0 = std::sin(reflat), cosLat0 = std::cos(reflat);
    const double sd = sinPhi * cosLat0 - cosPhi * sinLat0, cd = cosPhi * cosLat0 + sinPhi * sinLat0;
    const double cs = cosPhi * cosLat0 - sinPhi * sinLat0;
    const double sin2d = 2 * sd * cd, cos2s = 2 * cs * cs - 1;
    const double sin3d = sd * (3 - 4 * sd * sd), cos3s = cs * (4 * cs * cs - 3);
    return b * F0 *
           ((1 + n + 1.25 * n2sq + 1.25 * n3) * d - (3 * n + 3 * n2sq + 21.0 / 8 * n3) * sd * cs +
            (15.0 / 8 * n2sq + 15.0 / 8 * n3) * sin2d * cos2s - 35.0 / 24 * n3 * sin3d * cos3s);
}

void Ttm::getPvn2(double phi, double& rho, double& nu, double& eta2) const {
    getPvn2FromSine(std::sin(phi), rho, nu, eta2);
}

void Ttm::getPvn2FromSine(double sinPhi, double& rho, double& nu, double& eta2) const {
    const double w = 1 - e2 * sinPhi * sinPhi;
    nu = a * F0 / std::sqrt(w);
    rho = a * F0 * (1 - e2) / (w * std::sqrt(w));
    eta2 = nu / rho - 1;
}

void Ttm::getXY(double lon, double lat, double& x, double& y) {
    // South-orientated: the mirrored point's easting and northing are the westing and
    // southing.
    if (southPositive) {
        lat = -lat;
        lon = reflongd - (lon - reflongd);
    }
    const double phi = lat * kDegToRad;
    const double P = lon * kDegToRad - reflong;
    const double s = std::sin(phi), c = std::cos(phi), t2 = rp(s / c, 2), t4 = t2 * t2;
    getPvn2FromSine(s, p, v, n2);
    const double I = getM(phi, s, c) + n0;
    const double II = v / 2 * s * c;
    const double III = v / 24 * s * rp(c, 3) * (5 - t2 + 9 * n2);
    const double IIIA = v / 720 * s * rp(c, 5) * (61 - 58 * t2 + t4);
    const double IV = v * c;
    const double V = v / 6 * rp(c, 3) * (v / p - t2);
    const double VI = v / 120 * rp(c, 5) * (5 - 18 * t2 + t4 + 14 * n2 - 58 * t2 * n2);
    y = I + II * rp(P, 2) + III * rp(P, 4) + IIIA * rp(P, 6);
    x = e0 + IV * P + V * rp(P, 3) + VI * rp(P, 5);
}

void Ttm::getLL(double& lon, double& lat, double x, double y) {
    double phi = (y - n0) / (a * F0) + reflat;
    for (int evaluations = 1;; ++evaluations) {
        const double d = y - n0 - getM(phi);
        if (std::abs(d) <= kArcTolerance || evaluations >= kMaxArcEvaluations) break;
        phi += d / (a * F0);
    }
    getPvn2(phi, p, v, n2);
    const double t = std::tan(phi), t2 = t * t, t4 = t2 * t2, sec = 1 / std::cos(phi);
    const double E = x - e0;
    const double VII = t / (2 * p * v);
    const double VIII = t / (24 * p * rp(v, 3)) * (5 + 3 * t2 + n2 - 9 * t2 * n2);
    const double IX = t / (720 * p * rp(v, 5)) * (61 + 90 * t2 + 45 * t4);
    const double X = sec / v;
    const double XI = sec / (6 * rp(v, 3)) * (v / p + 2 * t2);
    const double XII = sec / (120 * rp(v, 5)) * (5 + 28 * t2 + 24 * t4);
    const double XIIA = sec / (5040 * rp(v, 7)) * (61 + 662 * t2 + 1320 * t4 + 720 * t4 * t2);
    lat = (phi - VII * rp(E, 2) + VIII * rp(E, 4) - IX * rp(E, 6)) * kRadToDeg;
    lon = (reflong + X * E - XI * rp(E, 3) + XII * rp(E, 5) - XIIA * rp(E, 7)) * kRadToDeg;
    if (southPositive) {
        lat = -lat;
        lon = reflongd - (lon - reflongd);
    }
}

// --- TuTM ---

TuTM::TuTM() {
    initFlattening(*this, earthRadius, 298.257223563);
    F0 = 0.9996;
    setRefLat(0);
    e0 = 500000;
    setZone(30);
    setSouth(false);
}

void TuTM::setZone(std::int32_t value) {
    fzone = value;
    setRefLong(value * 6 - 183);
}

void TuTM::setSouth(bool value) {
    fsouth = value;
    n0 = value ? 10000000 : 0;
}

// --- TirishTM ---

TirishTM::TirishTM() {
    initFlattening(*this, earthRadius, 298.257222101);
    F0 = 0.99982;
    setRefLat(53.5);
    setRefLong(-8);
    e0 = 600000;
    n0 = 750000;
}

// --- Taus ---

Taus::Taus() { set94(true); }

void Taus::set94(bool value) {
    f94 = value;
    if (value)
        initFlattening(*this, earthRadius, 298.257222101);
    else
        initFlattening(*this, 6378160, 298.25);
    F0 = 0.9996;
    setRefLat(0);
    e0 = 500000;
    n0 = 10000000;
    setZone(54);
}

void Taus::setZone(std::int32_t value) {
    fzone = value;
    setRefLong(value * 6 - 183);
}

// --- TIrishHelmert ---

TIrishHelmert::TIrishHelmert() {
    a = Torigin::earthRadius;
    b = a * (1 - 1 / 298.257222101);
    e2 = 1 - (b / a) * (b / a);
    aa = 6377340.189;
    ae2 = 0.00667054015;
    initFlattening(tm, 6377340.189, 299.3249646);
    tm.F0 = 1.000035;
    tm.setRefLat(53.5);
    tm.setRefLong(-8);
    tm.e0 = 200000;
    tm.n0 = 250000;
}

void TIrishHelmert::getXY(double lon, double lat, double& x, double& y) {
    const double phi = lat * kDegToRad, lambda = lon * kDegToRad;
    const double nu = a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
    const double X = (nu + h) * std::cos(phi) * std::cos(lambda);
    const double Y = (nu + h) * std::cos(phi) * std::sin(lambda);
    const double Z = ((1 - e2) * nu + h) * std::sin(phi);
    const double X1 = (1 - kS) * X - kRz * Y + kRy * Z + kTx;
    const double Y1 = kRz * X + (1 - kS) * Y - kRx * Z + kTy;
    const double Z1 = -kRy * X + kRx * Y + (1 - kS) * Z + kTz;
    const double lambda1 = trig->arcTan(Y1, X1);
    const double phi1 = geocentricLatitude(X1, Y1, Z1, aa, ae2, phi, 5);
    tm.getXY(lambda1 * kRadToDeg, phi1 * kRadToDeg, x, y);
}

void TIrishHelmert::getLL(double& lon, double& lat, double x, double y) {
    double airyLon = 0, airyLat = 0;
    tm.getLL(airyLon, airyLat, x, y);
    h = 0;
    const double phi = airyLat * kDegToRad, lambda = airyLon * kDegToRad;
    const double nu = aa / std::sqrt(1 - ae2 * std::sin(phi) * std::sin(phi));
    const double X = (nu + h) * std::cos(phi) * std::cos(lambda);
    const double Y = (nu + h) * std::cos(phi) * std::sin(lambda);
    const double Z = ((1 - ae2) * nu + h) * std::sin(phi);
    const double X1 = (1 + kS) * X + kRz * Y - kRy * Z - kTx;
    const double Y1 = -kRz * X + (1 + kS) * Y + kRx * Z - kTy;
    const double Z1 = kRy * X - kRx * Y + (1 + kS) * Z - kTz;
    lon = trig->arcTan(Y1, X1) * kRadToDeg;
    lat = geocentricLatitude(X1, Y1, Z1, a, e2, phi, 4) * kRadToDeg;
}
