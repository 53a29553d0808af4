/*
 * Projects the globe onto a disc of radius ER and back, and builds bearings, rim points and a
 * graticule on those two conversions. A point is first rotated so that the centre lies at (0, 0);
 * the inverse adds the reference angles back. Some methods move the centre or change ER, and getXY
 * records in hidden the side of its last point, so the order of calls on one object matters.
 */
#include "geometry/i_LL_ortho.h"

#include <cmath>
#include <numbers>

#include "foundation/i_base_round.h"
#include "foundation/i_base_trig.h"

namespace {

constexpr double pi = std::numbers::pi;
constexpr double toRad = pi / 180;
constexpr double toDeg = 180 / pi;
// Slightly beyond a right angle, so that the rim itself stays visible.
constexpr double hiddenBeyond = 1.5723671231216915;

double into180(double lon) {
    while (lon < -180) lon += 360;
    while (lon > 180) lon -= 360;
    return lon;
}

}  // namespace

void Tortho::setreflong(double value) {
    if (value < -180)
        value += 360;
    else if (value > 180)
        value -= 360;
    TprojOrigin::setreflong(value);
    initialized = false;
}

void Tortho::setreflat(double value) {
    TprojOrigin::setreflat(value);
    initialized = false;
}

bool Tortho::CentreLL(double& lon, double& lat) const {
    if (lat < -90 || lat > 90) return false;
    const double d = (lon - reflongd) * toRad, phi = lat * toRad;
    const double X = ER * std::cos(phi) * std::cos(d), Z = ER * std::sin(phi);
    // g is the point's length within the centre's meridian plane and o its angle above the centre
    // there; the centre itself gives o = 0.
    const double g = std::sqrt(X * X + Z * Z);
    const double o = trig->arcTan(Z, X) - reflat;
    lat = trig->ArcSin(std::sin(o) * g / ER);
    lon = trig->arcTan(ER * std::cos(phi) * std::sin(d), g * std::cos(o));
    return true;
}

bool Tortho::getXY(double lon, double lat, double& x, double& y) {
    if (!CentreLL(lon, lat)) return false;
    hidden = std::fabs(lon) > hiddenBeyond;
    double px = ER * std::cos(lat) * std::sin(lon), py = ER * std::sin(lat);
    // A far point keeps its direction from the centre but is moved out to radius ER.
    if (hidden) {
        const double g = trig->arcTan(px, py);
        px = ER * std::sin(g);
        py = ER * std::cos(g);
    }
    x = px + refeasting;
    y = py + refnorthing;
    return true;
}

bool Tortho::getLL(double& lon, double& lat, double x, double y) const {
    const double dx = x - refeasting, dy = y - refnorthing;
    if (dx * dx + dy * dy > ER * ER) {
        lon = lat = 0;
        return false;
    }
    return doOrthoLL(lon, lat, dx, dy);
}

bool Tortho::doOrthoLL(double& lon, double& lat, double x, double y) const {
    // a is the radius of the globe's slice at this x, and b the angle along that slice, tilted by
    // the centre's latitude.
    const double a = ER * std::sin(trig->ArcCos(x / ER));
    const double b = a == 0 ? 0 : trig->inPi(trig->ArcSin(y / a) + reflat);
    lat = trig->ArcSin(a * std::sin(b) / ER) * toDeg;
    const double cosLat = std::cos(lat * toRad);
    lon = cosLat == 0 ? 1.5707963267948966 : trig->ArcSin(x / (ER * cosLat)) * toDeg;
    // The slice has passed over a pole. With the centre at 60 N, a point 50 degrees straight up
    // has b = 110 degrees, so its latitude is 70 and its longitude lies 180 degrees from the
    // centre's.
    if (std::fabs(b) > pi / 2) lon = lon > 0 ? 180 - lon : -180 - lon;
    lon += reflongd;
    if (lon < -180)
        lon += 360;
    else if (lon > 180)
        lon -= 360;
    return true;
}

double Tortho::bearingRadians(double lon, double lat) {
    const double savedRadius = ER;
    ER = 100;
    double x = 0, y = 0;
    getXY(lon, lat, x, y);
    ER = savedRadius;
    // This holds for far points too, since getXY moves them to the rim along the same direction.
    return trig->arcTan(x, y);
}

double Tortho::OrthoBearing(double long0, double lat0, double long1, double lat1) {
    long0 = into180(long0);
    long1 = into180(long1);
    // Tested before the centre moves, so a latitude out of range returns 0 and keeps the old
    // centre.
    if (lat0 < -90 || lat0 > 90 || lat1 < -90 || lat1 > 90) return 0;
    setreflong(long0);
    setreflat(lat0);
    return bearingRadians(long1, lat1) * toDeg;
}

double Tortho::OrthoBearing(double long1, double lat1) { return trig->in2pi(bearingRadians(long1, lat1)) * toDeg; }

void Tortho::OrthoPerimeter(double& lon, double& lat, double bearing) const {
    doOrthoLL(lon, lat, ER * std::sin(bearing * toRad), ER * std::cos(bearing * toRad));
}

void Tortho::OrthoPerimeter(double& lon, double& lat, double bearing, double factor) {
    const double s = std::sin(bearing * toRad), c = std::cos(bearing * toRad);
    doOrthoLL(lon, lat, factor * ER * s, factor * ER * c);
    const double centreLong = reflongd, centreLat = reflatd;
    setreflong(centreLong + 180);
    setreflat(-centreLat);
    // At the antipode east is reversed while north still points up, so only the sine changes sign.
    // The centre is then put back.
    doOrthoLL(hiddenLong, hiddenLat, -ER * s, ER * c);
    setreflong(centreLong);
    setreflat(centreLat);
}

void Tortho::gridLine(TorthoPen& dc, double cx, double cy, int from, int to, int fixed, bool alongRow) {
    bool started = false;
    for (int i = from; i <= to; ++i) {
        double lon = alongRow ? i : fixed, lat = alongRow ? fixed : i;
        if (lat > 90) {
            // Carries a meridian over the north pole: latitude 100 becomes 80 on the opposite
            // meridian.
            lat = 180 - lat;
            lon += 180;
        }
        double x = 0, y = 0;
        if (!getXY(into180(lon), lat, x, y) || hidden) continue;
        const int px = roundEven(cx + x), py = roundEven(cy - y);
        if (started)
            dc.lineTo(px, py);
        else
            dc.moveTo(px, py);
        started = true;
    }
}

void Tortho::orthoGrid(TorthoPen& dc, int x1, int y1, int x2, int y2, double elevation, double bearing,
                       double scope) {
    setreflong(bearing);
    setreflat(elevation);
    // Puts a point scope degrees sideways from the centre on the window's edge: a width of 800 and
    // a scope of 30 give 400 / 0.5 = 800.
    ER = (x2 - x1) / 2.0 / std::sin(scope * toRad);
    const double E = std::trunc(elevation), B = std::trunc(bearing);
    const int rowFrom = roundEven(E - 2 * scope), rowTo = roundEven(E + 2 * scope + 1);
    const int colFrom = roundEven(B - 2 * scope), colTo = roundEven(B + 2 * scope + 1);
    const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0;
    for (int row = rowFrom; row <= rowTo; ++row) gridLine(dc, cx, cy, colFrom, colTo, row, true);
    for (int col = colFrom; col <= colTo; ++col) gridLine(dc, cx, cy, rowFrom, rowTo, col, false);
    ER = earthRadius;
}

void Tortho::OrthoPath(double lon, double lat, double /*bearing*/) {
    // The setters also clear initialized.
    setreflong(lon);
    setreflat(lat);
    hidden = false;
}
