#include "geometry/i_LL_tm.h"

#include <cmath>
#include <numbers>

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

struct Geocentric {
    double x, y, z;
};

// A point (radians) at height h above the ellipsoid of semi-major axis a and squared
// eccentricity e2, in geocentric coordinates.
Geocentric geocentricOf(double phi, double lambda, double h, double a, double e2) {
    const double nu = a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
    return {(nu + h) * std::cos(phi) * std::cos(lambda), (nu + h) * std::cos(phi) * std::sin(lambda),
            ((1 - e2) * nu + h) * std::sin(phi)};
}

// The Irish grid Helmert shift (direction 1) or its reverse (direction -1).
Geocentric helmertShifted(const Geocentric& p, double direction) {
    const double s = direction;
    return {(1 - s * kS) * p.x - s * kRz * p.y + s * kRy * p.z + s * kTx,
            s * kRz * p.x + (1 - s * kS) * p.y - s * kRx * p.z + s * kTy,
            -s * kRy * p.x + s * kRx * p.y + (1 - s * kS) * p.z + s * kTz};
}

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
    const ArcSeries& k = arcSeries();
    const double d = phi - reflat;
    // The angles d = phi - reflat and s = phi + reflat from phi's and reflat's sines and
    // cosines, the double and triple angles from the single ones.
    const double sd = sinPhi * k.cosLat0 - cosPhi * k.sinLat0, cd = cosPhi * k.cosLat0 + sinPhi * k.sinLat0;
    const double cs = cosPhi * k.cosLat0 - sinPhi * k.sinLat0;
    const double sin2d = 2 * sd * cd, cos2s = 2 * cs * cs - 1;
    const double sin3d = sd * (3 - 4 * sd * sd), cos3s = cs * (4 * cs * cs - 3);
    return b * F0 * (k.c0 * d - k.c1 * sd * cs + k.c2 * sin2d * cos2s - k.c3 * sin3d * cos3s);
}

const Ttm::ArcSeries& Ttm::arcSeries() const {
    if (arc.n == n && arc.reflat == reflat) return arc;
    ArcSeries& k = arc;
    const double n2 = n * n, n3 = n2 * n;
    k.n = n, k.reflat = reflat;
    k.c0 = 1 + n + 1.25 * n2 + 1.25 * n3;
    k.c1 = 3 * n + 3 * n2 + 21.0 / 8 * n3;
    k.c2 = 15.0 / 8 * n2 + 15.0 / 8 * n3;
    k.c3 = 35.0 / 24 * n3;
    k.sinLat0 = std::sin(reflat), k.cosLat0 = std::cos(reflat);
    // From the equator sin d cos s is sin 2phi / 2, and so on for the multiple angles.
    k.arcToOrigin = k.c0 * reflat - k.c1 / 2 * std::sin(2 * reflat) + k.c2 / 2 * std::sin(4 * reflat) -
                    k.c3 / 2 * std::sin(6 * reflat);
    setFootpointTerms(k);
    return k;
}

void Ttm::setFootpointTerms(ArcSeries& k) {
    // The arc from the equator over b F0 c0 is mu = phi + sum of beta_j sin 2j phi. Its inverse
    // phi - mu is odd with period pi: its sine terms are taken from samples of the inverse,
    // each found by Newton steps, so that the start matches this arc series' own root.
    const double beta[3] = {-k.c1 / (2 * k.c0), k.c2 / (2 * k.c0), -k.c3 / (2 * k.c0)};
    constexpr int kSamples = 32;
    double terms[4] = {};
    for (int i = 0; i < kSamples; ++i) {
        const double mu = std::numbers::pi * (i + 0.5) / kSamples;
        double phi = mu;
        for (int step = 0; step < 6; ++step) {
            double g = phi - mu, slope = 1;
            for (int j = 1; j <= 3; ++j)
                g += beta[j - 1] * std::sin(2 * j * phi), slope += 2 * j * beta[j - 1] * std::cos(2 * j * phi);
            phi -= g / slope;
        }
        for (int j = 1; j <= 4; ++j) terms[j - 1] += 2.0 / kSamples * (phi - mu) * std::sin(2 * j * mu);
    }
    k.f1 = terms[0], k.f2 = terms[1], k.f3 = terms[2], k.f4 = terms[3];
}

double Ttm::footpointLatitude(double y, double& sinPhi, double& cosPhi) const {
    const ArcSeries& k = arcSeries();
    // Start from the inverse series of the arc, then correct by the arc's residual.
    const double mu = ((y - n0) / (b * F0) + k.arcToOrigin) / k.c0;
    const double s2 = std::sin(2 * mu), c2 = std::cos(2 * mu);
    const double s4 = 2 * s2 * c2, c4 = 1 - 2 * s2 * s2;
    const double s6 = s4 * c2 + c4 * s2, s8 = 2 * s4 * c4;
    double phi = mu + k.f1 * s2 + k.f2 * s4 + k.f3 * s6 + k.f4 * s8;
    for (int evaluations = 1;; ++evaluations) {
        sinPhi = std::sin(phi), cosPhi = std::cos(phi);
        const double d = y - n0 - getM(phi, sinPhi, cosPhi);
        if (std::abs(d) <= kArcTolerance || evaluations >= kMaxArcEvaluations) return phi;
        phi += d / (a * F0);
    }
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
    double sinPhi = 0, cosPhi = 0;
    const double phi = footpointLatitude(y, sinPhi, cosPhi);
    getPvn2FromSine(sinPhi, p, v, n2);
    const double sec = 1 / cosPhi, t = sinPhi * sec, t2 = t * t, t4 = t2 * t2;
    // The series in u = E / nu: VII E^2 is (nu / rho) t u^2 / 2, X E is sec u, and so on.
    const double u = (x - e0) / v, u2 = u * u;
    const double latSeries = u2 / 2 * (1 - u2 / 12 * (5 + 3 * t2 + n2 - 9 * t2 * n2 - u2 / 30 * (61 + 90 * t2 + 45 * t4)));
    const double lonSeries =
        u * (1 - u2 / 6 *
                     (v / p + 2 * t2 -
                      u2 / 20 * (5 + 28 * t2 + 24 * t4 - u2 / 42 * (61 + 662 * t2 + 1320 * t4 + 720 * t4 * t2))));
    lat = (phi - v / p * t * latSeries) * kRadToDeg;
    lon = (reflong + sec * lonSeries) * kRadToDeg;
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
    a = TprojOrigin::earthRadius;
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
    const Geocentric p = helmertShifted(geocentricOf(phi, lambda, h, a, e2), 1);
    const double lambda1 = trig->arcTan(p.y, p.x);
    const double phi1 = geocentricLatitude(p.x, p.y, p.z, aa, ae2, phi, 5);
    tm.getXY(lambda1 * kRadToDeg, phi1 * kRadToDeg, x, y);
}

void TIrishHelmert::getLL(double& lon, double& lat, double x, double y) {
    double airyLon = 0, airyLat = 0;
    tm.getLL(airyLon, airyLat, x, y);
    h = 0;
    const double phi = airyLat * kDegToRad, lambda = airyLon * kDegToRad;
    const Geocentric p = helmertShifted(geocentricOf(phi, lambda, h, aa, ae2), -1);
    lon = trig->arcTan(p.y, p.x) * kRadToDeg;
    lat = geocentricLatitude(p.x, p.y, p.z, a, e2, phi, 4) * kRadToDeg;
}
