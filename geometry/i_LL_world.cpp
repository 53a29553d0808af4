/*
 * Converts positions between longitude and latitude and grid coordinates, and between two datums.
 * Callers mostly give degrees, which are turned into radians before the formulas run. Tglobe
 * chooses a formula by fcode, while TLambertsConic goes through cone(), which keeps the constants
 * of the last cone in fcone and rebuilds them when a parameter differs; Tfrance only supplies such
 * parameters. The Mercator and conic inverses both recover the conformal term t first and leave
 * the latitude to latitudeFromT.
 */
#include "geometry/i_LL_world.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"

namespace {

constexpr double pi = std::numbers::pi;
constexpr double toRad = pi / 180;
constexpr double toDeg = 180 / pi;

// The isometric-latitude factor ((1 - e sin phi) / (1 + e sin phi)) ^ power.
double eccentricTerm(double e, double phi, double power) {
    const double es = e * std::sin(phi);
    return std::pow((1 - es) / (1 + es), power);
}

// The logarithm of the conformal term t at phi, log tan(pi/4 - phi/2) being -atanh(sin phi);
// not a number beyond the poles.
double logT(double e, double phi) {
    // The sine folds back past a pole, so without this test 100 degrees would give the value of
    // 80.
    if (std::abs(phi) > pi / 2) return std::numeric_limits<double>::quiet_NaN();
    const double s = std::sin(phi);
    // At the north pole atanh(1) is infinite and the result is minus infinity, which exp() turns
    // into t = 0.
    return e * std::atanh(e * s) - std::atanh(s);
}

// The change of latitude below which the inverse of t has converged.
constexpr double kLatitudeConverged = 1e-11;  // radians

// The latitude whose conformal term is t: from the series inverse of the conformal latitude,
// by fixed-point rounds until converged or after the given rounds.
double latitudeFromT(double e, double t, int rounds) {
    // This is the conformal latitude, already the answer when e is 0: t = 1 gives the equator and
    // t = 0 the north pole.
    const double chi = pi / 2 - 2 * std::atan(t);
    const double e2 = e * e, e4 = e2 * e2, e6 = e4 * e2, e8 = e4 * e4;
    const double s2 = std::sin(2 * chi), c2 = std::cos(2 * chi);
    const double s4 = 2 * s2 * c2, c4 = 1 - 2 * s2 * s2;
    const double s6 = s4 * c2 + c4 * s2, s8 = 2 * s4 * c4;
    double phi = chi + (e2 / 2 + 5 * e4 / 24 + e6 / 12 + 13 * e8 / 360) * s2 +
                 (7 * e4 / 48 + 29 * e6 / 240 + 811 * e8 / 11520) * s4 + (7 * e6 / 120 + 81 * e8 / 1120) * s6 +
                 4279 * e8 / 161280 * s8;
    for (int i = 0; i < rounds; ++i) {
        const double next = pi / 2 - 2 * std::atan(t * eccentricTerm(e, phi, e / 2));
        // On an earth-sized ellipsoid 1e-11 radians is under a tenth of a millimetre. For a value
        // that is not a number the comparison stays false, so the loop uses up its rounds and
        // returns it.
        const bool converged = std::abs(next - phi) < kLatitudeConverged;
        phi = next;
        if (converged) break;
    }
    return phi;
}

}  // namespace

// ---------------------------------------------------------------- Tglobe

std::string Tglobe::getDisplayName(std::int32_t code) {
    switch (code) {
        case 64: return "Mercator";
        case 3001: return "Times";
        case 3002: return "Miller";
        case 3003: return "Gall";
        case 3004: return "Peters (Gall) Equal Area";
        case 3005: return "Cossin Equal Area";
        case 3006: return "Bonne Conic";
        case 3007: return "Azimuth Equal Area";
        default: return "";
    }
}

void Tglobe::getXY(double lon, double lat, double& x, double& y) {
    const double lambda = lon * toRad, phi = lat * toRad;
    const double R = earthRadius, c45 = std::cos(pi / 4);
    switch (fcode) {
        case 64: MercatorXY(lambda, phi, x, y); break;
        case 3001:
            // The bracket narrows the map towards the poles: the factor is 248 / 248 at the
            // equator and about 200 / 248 at 90 degrees.
            x = c45 * R * lambda * (248 - 164 * (1 - std::cos(phi / 2))) / 248 * 1.3;
            y = (1 + c45) * R * std::tan(phi / 2) * 1.3;
            break;
        case 3002:
            x = R * lambda;
            // Dividing by 2.5 keeps the pole finite: 90 degrees becomes 36 + 45 = 81 degrees,
            // whose tangent is about 6.3.
            y = std::log(std::tan(phi / 2.5 + pi / 4)) * 7972671.25;
            break;
        case 3003:
            x = c45 * R * lambda;
            y = (1 + c45) * R * std::tan(phi / 2);
            break;
        case 3004:
            x = c45 * R * lambda;
            y = R * std::sin(phi) / c45;
            break;
        case 3005:
            x = R * lambda * std::cos(phi);
            y = R * phi;
            break;
        case 3006: bonneXY(lambda, phi, x, y); break;
        case 3007: azimuthalXY(lambda, phi, x, y); break;
        default: break;
    }
}

void Tglobe::getLL(double& lon, double& lat, double x, double y) const {
    // The zeros are also the answer for Mercator without a datum, where MercatorLL returns before
    // writing.
    lon = 0;
    lat = 0;
    if (fcode == 64)
        MercatorLL(lon, lat, x, y);
    else if (fcode == 3007)
        azimuthalLL(lon, lat, x, y);
    lon *= toDeg;
    lat *= toDeg;
}

void Tglobe::MercatorXY(double lon, double lat, double& x, double& y) const {
    if (!fdatum) return;
    const double a = fdatum->scaled.a, e = std::sqrt(fdatum->scaled.e2);
    const double s = std::sin(lat);
    x = a * lon + refeasting;
    // This equals -a times logT, so MercatorLL gets t back as exp(-y / a) once the offset is
    // removed.
    y = a / 2 * std::log((1 + s) / (1 - s) * std::pow(eccentricTerm(e, lat, 1), e)) + refnorthing;
}

void Tglobe::MercatorLL(double& lon, double& lat, double x, double y) const {
    if (!fdatum) return;
    const double a = fdatum->scaled.a, e = std::sqrt(fdatum->scaled.e2);
    lon = (x - refeasting) / a;
    lat = latitudeFromT(e, std::exp(-(y - refnorthing) / a), 6);
}

void Tglobe::bonneXY(double lon, double lat, double& x, double& y) const {
    const double s0 = std::sin(reflat);
    const double N1 = earthRadius / std::sqrt(1 - 0.00669438 * s0 * s0);
    // rho is measured from the apex, which is the origin of x and y, so with a northern reflat the
    // central meridian has negative y. reflat must not be 0, because its tangent is a divisor.
    const double rho = N1 / std::tan(reflat) - N1 * (lat - reflat);
    const double E = N1 * std::cos(lat) * (lon - reflong) / rho;
    x = rho * std::sin(E);
    y = -rho * std::cos(E);
}

void Tglobe::azimuthalXY(double lon, double lat, double& x, double& y) {
    const double d = lon - reflong;
    const double cosc = std::sin(reflat) * std::sin(lat) + std::cos(reflat) * std::cos(lat) * std::cos(d);
    // The direction from the centre; k scales it only, so the far side takes it unscaled.
    const double east = std::cos(lat) * std::sin(d);
    const double north = std::cos(reflat) * std::sin(lat) - std::sin(reflat) * std::cos(lat) * std::cos(d);
    // The margin keeps rounding from flagging points on the rim: -0.001 is about 0.06 degrees past
    // it.
    vertexhidden = cosc < -0.001;
    if (cosc < 0) {
        // Far points go onto the rim in their own direction. Its radius, sqrt(2) * earthRadius, is
        // what k gives at cosc = 0, so a line running over the edge does not jump there.
        const double g = std::atan2(east, north);
        x = std::sqrt(2.0) * earthRadius * std::sin(g);
        y = std::sqrt(2.0) * earthRadius * std::cos(g);
    } else {
        // With c the angle from the centre, the distance comes out as 2R sin(c / 2), which
        // azimuthalLL undoes.
        const double k = earthRadius * std::sqrt(2 / (1 + cosc));
        x = k * east;
        y = k * north;
    }
    x += refeasting;
    y += refnorthing;
}

void Tglobe::azimuthalLL(double& lon, double& lat, double x, double y) const {
    const double dx = x - refeasting, dy = y - refnorthing;
    // At the centre rho is 0, and the latitude formula below would divide 0 by 0.
    if (dx == 0 && dy == 0) {
        lon = reflong;
        lat = reflat;
        return;
    }
    const double rho = std::sqrt(dx * dx + dy * dy);
    // A ratio of 0.5 gives c = 60 degrees. The clamp takes points beyond the largest radius as 180
    // degrees, where asin would otherwise give no number.
    const double c = 2 * std::asin(std::clamp(rho / 12756274, -1.0, 1.0));
    const double s0 = std::sin(reflat), c0 = std::cos(reflat);
    lat = std::asin(std::clamp(std::cos(c) * s0 + dy * std::sin(c) * c0 / rho, -1.0, 1.0));
    lon = reflong + std::atan2(dx * std::sin(c), rho * c0 * std::cos(c) - dy * s0 * std::sin(c));
}

// ---------------------------------------------------------------- TLambertsConic

double TLambertsConic::Cone::m(double phi) const {
    const double s = std::sin(phi);
    return std::cos(phi) / std::sqrt(1 - e * e * s * s);
}

double TLambertsConic::Cone::t(double phi) const { return std::tan(pi / 4 - phi / 2) / eccentricTerm(e, phi, e / 2); }

void TLambertsConic::setps(double degrees) { parallel1 = degrees * toRad; }
void TLambertsConic::setpn(double degrees) { parallel2 = degrees * toRad; }

void TLambertsConic::getXY(double lon, double lat, double& x, double& y) {
    if (fdatum) forward(fdatum->scaled, lon, lat, x, y);
}

void TLambertsConic::getLL(double& lon, double& lat, double x, double y) {
    if (fdatum) inverse(fdatum->scaled, lon, lat, x, y);
}

// The overloads taking a datum share fcone with those on fdatum, so alternating between different
// ellipsoids rebuilds the cone at each change.
void TLambertsConic::getXY(const Tdatum& datum, double lon, double lat, double& x, double& y) {
    forward(datum.param, lon, lat, x, y);
}

void TLambertsConic::getLL(const Tdatum& datum, double& lon, double& lat, double x, double y) {
    inverse(datum.param, lon, lat, x, y);
}

// The reference returned is to fcone, which the next rebuild overwrites. Equal parallels would
// make n 0 / 0; the parallel moved to prevent that stays changed in the public field.
const TLambertsConic::Cone& TLambertsConic::cone(const TdatumParam& ellipsoid) {
    // Parallels out of order make a one-parallel cone just south of the northern one.
    if (parallel1 >= parallel2) parallel1 = parallel2 - 0.001 * toRad;
    Cone& k = fcone;
    // The keys are compared exactly. keyE2 starts at -1, which no real ellipsoid has, so the first
    // call builds the cone.
    if (k.keyA == ellipsoid.a && k.keyE2 == ellipsoid.e2 && k.keyParallel1 == parallel1 &&
        k.keyParallel2 == parallel2 && k.keyReflat == reflat)
        return k;
    k.keyA = ellipsoid.a, k.keyE2 = ellipsoid.e2;
    k.keyParallel1 = parallel1, k.keyParallel2 = parallel2, k.keyReflat = reflat;
    k.a = ellipsoid.a;
    k.e = std::sqrt(ellipsoid.e2);
    const double m1 = k.m(parallel1), m2 = k.m(parallel2), t1 = k.t(parallel1), t2 = k.t(parallel2);
    // Parallels at -30 and 30 degrees give m1 = m2 and n = 0; F is then infinite, and the inverse
    // stops with "c2".
    k.n = std::log(m1 / m2) / std::log(t1 / t2);
    // F is chosen so that the radius at parallel1 is a * m1 / n, which makes the scale true there.
    k.F = m1 / (k.n * std::pow(t1, k.n));
    k.aF = k.a * k.F;
    k.t0 = k.t(reflat);
    k.rho0 = k.aF * std::pow(k.t0, k.n);
    // The inverse names the first step whose values are not finite.
    auto finite = [](std::initializer_list<double> values) {
        return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
    };
    // With the origin at the north pole t0 is 0, and a negative n would make rho0 infinite; the
    // inverse puts the origin at the apex instead.
    const double inverseRho0 = k.t0 == 0 ? 0 : k.rho0;
    // The same Cone is reused, so an old failure would otherwise outlive the parameters that
    // caused it.
    k.failure.clear();
    if (!finite({k.a, k.e}))
        k.failure = "a";
    else if (!finite({m1, m2}))
        k.failure = "b";
    else if (!finite({t1, t2}))
        k.failure = "c";
    else if (!finite({k.n}))
        k.failure = "c1";
    else if (!finite({k.t0, k.F}))
        k.failure = "c2 " + Tos::DoubleToStrUK(k.t0, 6) + " " + Tos::DoubleToStrUK(k.n, 6);
    else if (!finite({inverseRho0}))
        k.failure = "c2a " + Tos::DoubleToStrUK(k.n * std::log(k.t0), 6);
    return k;
}

void TLambertsConic::forward(const TdatumParam& ellipsoid, double lon, double lat, double& x, double& y) {
    const Cone& k = cone(ellipsoid);
    const double rho = k.aF * std::exp(k.n * logT(k.e, lat * toRad));
    const double theta = k.n * (lon * toRad - reflong);
    x = rho * std::sin(theta) + refeasting;
    // A point at the reference latitude and longitude has theta = 0 and rho = rho0, and so lands
    // on the offsets.
    y = k.rho0 - rho * std::cos(theta) + refnorthing;
}

void TLambertsConic::inverse(const TdatumParam& ellipsoid, double& lon, double& lat, double x, double y) {
    // A failure before the latitude is computed leaves both results at 0.
    lon = 0;
    lat = 0;
    const Cone& k = cone(ellipsoid);
    // Each step's values must be finite; the first that is not names its step in the caption.
    auto failed = [&](const std::string& step) {
        reportCaption("Conic error: " + step);
        lon *= toDeg;
        lat *= toDeg;
    };
    if (!k.failure.empty()) return failed(k.failure);
    const double rho0 = k.t0 == 0 ? 0 : k.rho0;
    // A southern cone (n < 0) opens downwards: its radii and angles take the sign of n.
    const double sign = k.n < 0 ? -1 : 1;
    const double dx = sign * (x - refeasting), dy = sign * (rho0 - (y - refnorthing));
    // aF has the sign of n too, so rho / aF is not negative and the fractional power below stays
    // real.
    const double rho = sign * std::sqrt(dx * dx + dy * dy);
    if (!std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(rho)) return failed("c3");
    const double theta = std::atan2(dx, dy);
    if (!std::isfinite(theta)) return failed("c4");
    const double t = std::pow(rho / k.aF, 1 / k.n);
    if (!std::isfinite(t)) return failed("c5");
    lat = latitudeFromT(k.e, t, 5);
    if (!std::isfinite(lat)) return failed("c6");
    lon = theta / k.n + reflong;
    if (!std::isfinite(lon)) return failed("d");
    lon *= toDeg;
    lat *= toDeg;
}

// ---------------------------------------------------------------- Tfrance

Tfrance::Tfrance(Tdatums* datumList, Tdatum* frenchDatum) : datum(frenchDatum) {
    datums = datumList;
    setZone(42);
}

void Tfrance::setZone(std::int32_t value) {
    fzone = std::clamp(value, 42, 50);
    setreflong(3);
    setreflat(fzone);
    setps(fzone - 0.75);
    setpn(fzone + 0.75);
    refeasting = 1700000;
    refnorthing = fzone * 1000000.0 - 40800000;
}

// ---------------------------------------------------------------- Traw

bool Traw::shifts() const { return fdatum && fdatum != wgs84 && wgs84 && shift; }

namespace {

// The position (degrees) from the source datum to the target, through the shift in radians.
void shiftDegrees(const Traw::Tshift& shift, const Tdatum& source, const Tdatum& target, double lon, double lat,
                  double& toLon, double& toLat) {
    // The shift works in place, so the outputs are first loaded with the source position in
    // radians.
    toLon = lon * toRad;
    toLat = lat * toRad;
    shift(source, target, toLon, toLat);
    toLon *= toDeg;
    toLat *= toDeg;
}

}  // namespace

// When shifts() is false nothing is assigned, and lon and lat keep what the caller put in them.
void Traw::getRaw(double long84, double lat84, double& lon, double& lat) const {
    if (shifts()) shiftDegrees(shift, *wgs84, *fdatum, long84, lat84, lon, lat);
}

void Traw::getWGS84(double& long84, double& lat84, double lon, double lat) const {
    if (shifts()) shiftDegrees(shift, *fdatum, *wgs84, lon, lat, long84, lat84);
}
