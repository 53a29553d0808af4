/*
 * Maps longitude and latitude onto an interrupted sheet and back, and cuts polylines where the
 * sheet is split. The forward projection is polar about an apex above the map: latitude gives the
 * radius p and longitude the angle theta, with one formula north of 15 degrees, another for the
 * southern lobes and a separate one for Antarctica. The inverse tries the conic part first and
 * falls back on the Antarctic piece. The lobe limits -25 and 70 are repeated in lobeOf, the
 * inverse and the cutting code, and have to agree.
 */
#include "geometry/i_LL_interrupted.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "foundation/i_base_trig.h"

namespace {

constexpr double pi = std::numbers::pi;
constexpr double toRad = pi / 180;
constexpr double toDeg = 180 / pi;
constexpr double minus15 = -0.2617993877991494;  // -15 degrees in radians

// The centre meridian of a lobe, degrees.
double lobeCentre(std::int32_t lobe) { return lobe == 0 ? -65 : lobe == 1 ? 20 : 135; }

// The lobe of a longitude alone.
std::int32_t lobeOf(double lon) { return lon <= -25 ? 0 : lon <= 70 ? 1 : 3; }

// The shift of a southern lobe's apex angle (phi2 is the latitude offset, at least -15 degrees).
double lobeCorrection(std::int32_t lobe, double phi2) {
    // phi2 counts from 15 N, so -15 degrees is the equator. Both shifts start at 0 and reach 0.04
    // for lobe 3 and -0.02 for lobe 0 there; the callers clamp phi2, which holds them constant
    // farther south.
    if (lobe == 3) return 0.04 * std::cos(6 * phi2 + pi / 2);
    if (lobe == 0) return 0.02 * std::sin(6 * phi2);
    return 0;
}

}  // namespace

Tsorvick::Tsorvick(double centreX, double centreY) : centrex(centreX), centrey(centreY) {
    long0 = -20 * toRad;
    p0 = ear * c;
    k = 15 * toRad;
    rk = std::cos(k) * ear;
    // started is still false, so getXY uses the lobe formula even at the pole; the Antarctic
    // formula needs the ax, ay and step that are being computed here.
    getXY(20, -90, ax, ay);
    double x60 = 0, y60 = 0;
    getXY(20, -60, x60, y60);
    step = (y60 - ay) / 30;
    getXY(0, -90, polex, poley);
    started = true;
}

void Tsorvick::clear() {
    results.clear();
    lookup.clear();
}

// ---------------------------------------------------------------- the shape

double Tsorvick::SorvickEdge(double lon) {
    // Longitude is counted eastwards from 20 E, so the boundary falls from -40 there to nearly -64
    // just west of it. For example, -100 becomes 260 and gives -56.
    const double L = lon >= 20 ? lon : lon + 360;
    return -40 - (L - 20) / 15;
}

bool Tsorvick::InAntarctica(double lon, double lat) { return SorvickEdge(lon) > lat; }

double Tsorvick::Getalaska(double lat) {
    // The two arcs meet at -190 at latitude 52, and their outer ends join the other pieces of
    // SorvickLeftedge: -169 at 67 and about -148 at 0.
    if (lat >= 52) return -190 - 10.5 * std::cos((lat - 52) * pi / 15) + 10.5;
    return (1 - std::cos((52 - lat) * pi / 80)) * 28.88 - 190;
}

double Tsorvick::SorvickLeftedge(double lat) {
    if (lat >= 0 && lat <= 67) return Getalaska(lat);
    if (lat >= -56 && lat < 0) return -148 - lat;
    return -169;
}

std::int32_t Tsorvick::inZone(double lon, double lat) {
    if (InAntarctica(lon, lat)) return 4;
    const std::int32_t lobe = lobeOf(lon);
    const double edge = SorvickLeftedge(lat);
    // The edge wanders across the 180 degree meridian, so longitude alone can name the wrong side.
    // At latitude 0 it is about -148, so -150 goes to lobe 3; at 52 it is -190, so 175 goes to
    // lobe 0.
    if (lobe == 0 && lon < edge) return 3;
    if (lobe == 3 && lon > edge + 360) return 0;
    return lobe;
}

double Tsorvick::integral(double lat) const {
    const double d = lat - k;
    return (1 + 0.007 * std::sin(3.5 * d)) * d * (1 + 0.0003 * d * toDeg);
}

double Tsorvick::factor(double d) { return 1 + 0.025 * std::cos(3.5 * d + pi / 2); }

// ---------------------------------------------------------------- forward

void Tsorvick::getXY(double lon, double lat, double& x, double& y) const {
    if (started && InAntarctica(lon, lat)) {
        antArcticLLtoXY(lon, lat, x, y);
        return;
    }
    const double phi = lat * toRad, dphi = phi - k, lambda = lon * toRad + long0;
    double p = 0, theta = 0;
    if (dphi >= 0) {
        // integral reaches about 1.33 at the north pole, below c = 1.6, so p stays positive and
        // can be divided by.
        p = p0 - integral(phi) * ear;
        theta = factor(dphi) * std::cos(phi) * ear * lambda / p;
    } else {
        const std::int32_t lobe = lobeOf(lon);
        const double centre = lobeCentre(lobe) * toRad + long0;
        p = p0 - dphi * ear;
        // At 15 N the centre terms cancel and the shift is 0, leaving lambda * rk / p0 as in the
        // northern branch, so the two halves join without a gap.
        theta = std::cos(phi) * ear * (lambda - centre) / p + centre * rk / p0;
        theta -= lobeCorrection(lobe, std::max(dphi, minus15));
    }
    x = p * std::sin(theta) + centrex;
    y = p0 - p * std::cos(theta) + centrey;
}

void Tsorvick::antArcticLLtoXY(double lon, double lat, double& x, double& y) const {
    if (lon > 360) lon -= 360;
    double L = (lon - 20) * toRad;
    // The tolerance keeps 20 E at the start of the turn when rounding puts it just below 0.
    if (L < -0.0001) L += 2 * pi;
    const double b = (lat + 90) * step;
    // Gives each parallel its true length, which makes s less than 1 away from the pole and leaves
    // a wedge open beside 20 E. At the pole b is 0, so s is set directly.
    const double s = b == 0 ? 1 : std::cos(lat * toRad) * ear / b;
    x = b * std::sin(L * s) + ax;
    y = b * std::cos(L * s) + ay;
}

// ---------------------------------------------------------------- inverse

void Tsorvick::buildLookup() {
    lookup.resize(76);
    // The radii shrink from p0 at 15 N to the north pole at index 75; the search in northernLL
    // depends on that order.
    for (int n = 0; n <= 75; ++n) lookup[n] = p0 - integral((n + 15) * toRad) * ear;
    auto apexAngle = [&](double lonDeg) { return (lonDeg * toRad + long0) * rk / p0; };
    zone1 = apexAngle(-25);
    zone3 = apexAngle(70);
    zone0centre = apexAngle(-65);
    zone1centre = apexAngle(20);
    zone3centre = apexAngle(135);
}

bool Tsorvick::getLL(double& lon, double& lat, double x, double y) {
    // Built on first use, and again after clear or processLine, which empty the table.
    if (lookup.empty()) buildLookup();
    const double dx = x - centrex, dy = p0 - (y - centrey);
    const double theta = trig->arcTan(dx, dy), p = std::sqrt(dx * dx + dy * dy);
    bool onMap = false;
    if (p >= p0)
        onMap = southernLL(lon, lat, theta, p);
    else if (p >= lookup[75])
        onMap = northernLL(lon, lat, theta, p);
    else
        return false;  // beyond the north pole
    // southernLL leaves lon unset when it fails, so onMap has to be tested before lon is read.
    if (!onMap || InAntarctica(lon * toDeg, lat * toDeg)) onMap = antarcticLL(lon, lat, x, y);
    return onMap;
}

bool Tsorvick::southernLL(double& lon, double& lat, double theta, double p) const {
    const double dphi = (p0 - p) / ear;
    const double r = std::cos(dphi + k) * ear;
    const std::int32_t lobe = theta >= zone3 ? 3 : theta >= zone1 ? 1 : 0;
    const double centreAngle = lobe == 3 ? zone3centre : lobe == 1 ? zone1centre : zone0centre;
    const double q = lobeCorrection(lobe, std::max(dphi, minus15));
    const double longitude = lobeCentre(lobe) + (theta - centreAngle + q) * p / r * toDeg;
    lat = dphi + k;
    const double edge = SorvickLeftedge(lat * toDeg);
    // A longitude outside the limits of the lobe chosen by angle means a gap between lobes. As in
    // lobeOf, -25 belongs to lobe 0 and 70 to lobe 1.
    const bool valid = lobe == 0   ? longitude >= edge && longitude <= -25
                       : lobe == 1 ? longitude > -25 && longitude <= 70
                                   : longitude > 70 && longitude <= edge + 360;
    if (valid) lon = longitude * toRad;
    return valid;
}

bool Tsorvick::northernLL(double& lon, double& lat, double theta, double p) const {
    int n = 75;
    for (int i = 1; i <= 75; ++i)
        if (p > lookup[i]) {
            n = i;
            break;
        }
    // n is the first parallel with a radius below p, or 75 at the pole, and the fraction is taken
    // back from it linearly. Halfway between indices 30 and 31, n is 31 and the offset 30.5, so
    // the latitude is 45.5.
    const double dphi = (n - (p - lookup[n]) / (lookup[n - 1] - lookup[n])) * toRad;
    const double r = std::cos(dphi + k) * ear;
    lon = theta * p / (factor(dphi) * r) - long0;
    lat = dphi + k;
    const double edge = SorvickLeftedge(lat * toDeg) * toRad;
    return lon >= edge && lon <= edge + 2 * pi;
}

bool Tsorvick::antarcticLL(double& lon, double& lat, double x, double y) const {
    const double R = std::hypot(x - polex, y - poley);
    // 60 degrees from the pole is latitude -30, already north of the boundary's highest value,
    // -40.
    if (R / step > 60) return false;
    lat = (R / step - 90) * toRad;
    const double angle = trig->in2pi(trig->arcTan(x - ax, y - ay));
    const double s = R == 0 ? 1 : std::cos(lat) * ear / R;
    const double lambda = angle / s;
    // At 70 S, s is about 0.98 and the parallel ends near 352.7 degrees; a larger angle gives more
    // than a full turn and lies in the open wedge.
    if (lambda >= 2 * pi) return false;
    const bool inside = InAntarctica(trig->in2pi(lambda - long0) * toDeg, lat * toDeg);
    lon = trig->inPi(lambda - long0);
    return inside;
}

// ---------------------------------------------------------------- cutting lines

void Tsorvick::addPoint(std::size_t chain, double lon, double lat) {
    // getXY picks the lobe by longitude alone, so the point is first moved to the side inZone
    // gives it: at latitude 52, 175 becomes -185 and lands in lobe 0.
    const double edge = SorvickLeftedge(lat);
    if (lon < edge)
        lon += 360;
    else if (lon > edge + 360)
        lon -= 360;
    if (results.size() <= chain) results.resize(chain + 1);
    xyrec point;
    getXY(lon, lat, point.x, point.y);
    results[chain].push_back(point);
}

bool Tsorvick::crossing(const xyrec& a, std::int32_t za, const xyrec& b, std::int32_t zb, xyrec& first,
                        xyrec& second) {
    // The points come on the sides of the ends named first and second; the one on the
    // segment's start side goes first.
    auto ordered = [&](bool swapped, const xyrec& firstSide, const xyrec& secondSide) {
        first = swapped ? secondSide : firstSide;
        second = swapped ? firstSide : secondSide;
    };
    if (za == 4 || zb == 4) {
        const bool swapped = za == 4;
        const xyrec& P = swapped ? b : a;
        const xyrec& Q = swapped ? a : b;
        const double span = P.y - Q.y;
        // Averages the fractions found with the boundary at either end's longitude. From P (50,
        // -32) to Q (80, -52) these are 0.5 and 0.6, so u is 0.55 and the cut lies at (66.5,
        // -43.1), with its partner 0.001 farther south, inside Antarctica.
        const double u = ((P.y - SorvickEdge(P.x)) / span + (P.y - SorvickEdge(Q.x)) / span) / 2;
        const double lonc = P.x + u * (Q.x - P.x);
        const double edge = SorvickEdge(lonc);
        ordered(swapped, {lonc, edge}, {lonc, edge - 0.001});
    } else {
        const std::int32_t low = std::min(za, zb), high = std::max(za, zb);
        // A becomes the lower zone for 0-1 and 1-3, but lobe 3 for 0-3, so that A always lies west
        // of the cut.
        const bool swapped = (za == high) != (low == 0 && high == 3);  // A is the lobe named first
        const xyrec& A = swapped ? b : a;
        const xyrec& B = swapped ? a : b;
        if (low == 0 && high == 1) {
            const double u = (-25 - A.x) / (B.x - A.x);
            const double lat = A.y + u * (B.y - A.y);
            // -25 still counts as lobe 0, so the partner point is nudged east for getXY to place
            // it in lobe 1.
            ordered(swapped, {-25, lat}, {-24.99, lat});
        } else if (low == 1 && high == 3) {
            const double u = (70 - A.x) / (B.x - A.x);
            const double lat = A.y + u * (B.y - A.y);
            ordered(swapped, {70, lat}, {swapped ? 70.01 : 70.019, lat});
        } else {  // the western interruption, A in lobe 3 and B in lobe 0
            // Positive longitudes drop by 360 to put both ends on one scale across the 180 degree
            // meridian. From -158 to -118 at latitude -10 the edge is -138, and the cut points are
            // 221.999 and -137.999.
            const double west = A.x > 0 ? A.x - 360 : A.x;
            const double d = (B.x > 0 ? B.x - 360 : B.x) - west;
            const double u = ((SorvickLeftedge(A.y) - west) / d + (SorvickLeftedge(B.y) - west) / d) / 2;
            const double lat = A.y + u * (B.y - A.y);
            const double edge = SorvickLeftedge(lat);
            ordered(swapped, {edge + 360 - 0.001, lat}, {edge + 0.001, lat});
        }
    }
    // A zero span divides by zero above; the non-finite result is reported as failure.
    return std::isfinite(first.x) && std::isfinite(first.y) && std::isfinite(second.x) && std::isfinite(second.y);
}

void Tsorvick::processLine(const Txyvalues& xy) {
    clear();
    if (xy.empty()) return;
    std::size_t chain = 0;
    for (std::size_t n = 0; n + 1 < xy.size(); ++n) {
        addPoint(chain, xy[n].x, xy[n].y);
        const std::int32_t za = inZone(xy[n].x, xy[n].y), zb = inZone(xy[n + 1].x, xy[n + 1].y);
        if (za == zb) continue;
        xyrec first, second;
        // first closes the current chain and second opens the next. The chain number advances even
        // on failure, so the line is still broken there, only without cut points.
        if (crossing(xy[n], za, xy[n + 1], zb, first, second)) {
            addPoint(chain, first.x, first.y);
            addPoint(chain + 1, second.x, second.y);
        }
        ++chain;
    }
    // The loop adds only segment starts; this adds the end, or the sole point of a one-point line.
    addPoint(chain, xy.back().x, xy.back().y);
}
