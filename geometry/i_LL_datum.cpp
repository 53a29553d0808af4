/*
 * Shifts positions from one ellipsoid to another, with WGS84 as the meeting point. The datum table
 * is built once in a fixed order: ellipsoids first, because the datum rows name them, then the
 * rows, then the lookup of the WGS84 record. A shift between two table records runs as one forward
 * step to WGS84 and one backward step from it, each by Molodensky deltas or by a seven-parameter
 * shift through geocentric coordinates. The EPSG shift works apart from the table, on parameters
 * loaded from text, and does nothing until a load succeeds. The formulas work in radians; the
 * degree variants convert around them.
 */
#include "geometry/i_LL_datum.h"

#include <cmath>
#include <numbers>

#include "foundation/i_base_os.h"
#include "geometry/i_LL_datum_rows.h"

Tdatums* datumMan = nullptr;

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
// A rounded value (the full one is about 206264.806), used for the rotations of table rows. EPSG
// rotations are converted with pi instead, so the same arc-seconds differ by about one part in a
// million between the two paths.
constexpr double kArcSecondsPerRadian = 206265;
constexpr double kSinOneSecond = std::numbers::pi / 180 / 3600;  // sin 1" taken as 1" in radians

// name, semi-major axis, inverse flattening
const char* const builtinEllipsoids[] = {
    "Airy 1830=6377563.396,299.3249646",
    "Australian National=6378160,298.25",
    "Bessel 1841=6377397.155,299.1528128",
    "Bessel 1841 (Namibia)=6377483.865,299.1528128",
    "Clarke 1866=6378206.4,294.9786982",
    "Clarke 1880=6378249.145,293.465",
    "Clarke 1880 IGN=6378249.200,293.4660213",
    "Everest=6377298.556,300.8017",
    "Everest 1830=6377276.345,300.8017",
    "Everest 1956 (India and Nepal)=6377301.243,300.8017",
    "Everest (Pakistan)=6377309.613,300.8017",
    "Everest 1948 (W. Malaysia and Singapore)=6377304.063,300.8017",
    "Everest 1969 (W. Malaysia)=6377295.664,300.8017",
    "GRS 67=6378160,298.247167427",
    "GRS 80=6378137,298.257222101",
    "Helmert 1906=6378200,298.3",
    "Hough 1960=6378270,297",
    "Indonesian 1974=6378160,298.247",
    "International 1924=6378388,297",
    "Krassovsky 1940=6378245,298.3",
    "Modified Airy=6377340.189,299.3249646",
    "Modified Fischer 1960=6378155,298.3",
    "South American 1969=6378160,298.25",
    "WGS 1960=6378165,298.3",
    "WGS 1966=6378145,298.25",
    "WGS 1972=6378135,298.26",
    "WGS 1984=6378137,298.257223563",
};

// Reads the next comma item of s as a number with a point.
bool nextNumber(std::string& s, double& value) { return Tos::StrToDoubleUK(Tos::getnext(s), value); }

// The lines of a file of the configuration folder, none when there is no services object.
TStringList customLines(const std::string& filename) {
    TStringList lines;
    // The folder and the file name are joined without a separator, so configdir() has to end with
    // one.
    if (os && os->FileExists(os->configdir() + filename)) lines.loadFromFile(os->configdir() + filename);
    return lines;
}

// Splits "(number)rest" into the number and the rest; other texts give 0.
std::int32_t takeMifcode(std::string& row) {
    // "(79)name=def" gives 79 and leaves "name=def". Without an opening or a closing parenthesis
    // the row is left untouched.
    if (row.empty() || row.front() != '(') return 0;
    const std::size_t close = row.find(')');
    if (close == std::string::npos) return 0;
    const std::int32_t code = std::atoi(row.substr(1, close - 1).c_str());
    row.erase(0, close + 1);
    return code;
}

// The Molodensky deltas of latitude, longitude (radians) and height at a position.
void molodenskyDeltas(const TdatumParam& d, double lon, double lat, double h, double& dLat, double& dLon,
                      double& dH) {
    const double sinLat = std::sin(lat), cosLat = std::cos(lat);
    const double sinLon = std::sin(lon), cosLon = std::cos(lon);
    // rn is the radius of curvature across the meridian and rm the one along it. On the WGS84
    // ellipsoid at the equator w is 1, so rn is 6378137 and rm about 6335439.
    const double w = 1 - d.e2 * sinLat * sinLat;
    const double rn = d.a / std::sqrt(w);
    const double rm = d.a * (1 - d.e2) / std::pow(w, 1.5);
    const double seconds = (-d.dx * sinLat * cosLon - d.dy * sinLat * sinLon + d.dz * cosLat +
                            d.da * rn * d.e2 * sinLat * cosLat / d.a +
                            d.df * (rm * d.a / d.b + rn * d.b / d.a) * sinLat * cosLat) /
                           ((rm + h) * kSinOneSecond);
    // The quotient is in arc-seconds, and the factors here bring it back to radians. The longitude
    // delta also divides by cosLat, so it grows without bound towards the poles.
    dLat = seconds / 3600 * std::numbers::pi / 180;
    dLon = (-d.dx * sinLon + d.dy * cosLon) / ((rn + h) * cosLat * kSinOneSecond) / 3600 * std::numbers::pi / 180;
    dH = d.dx * cosLat * cosLon + d.dy * cosLat * sinLon + d.dz * sinLat - d.da * d.a / rn +
         d.df * (d.b / d.a) * rn * sinLat * sinLat;
}

// Seven-parameter shift of a datum row to WGS84 (m = 1 + ppm), or back (m = 1 - ppm).
void rowHelmert(const TdatumParam& d, bool forward, double& x, double& y, double& z) {
    // nx and ny hold the new values back because the z line still needs the old x and y. The
    // rotation matrix is the small-angle form, with the angles themselves in place of their sines.
    if (forward) {
        const double m = 1 + d.ppm / 1000000;
        const double nx = m * (x - d.rz * y + d.ry * z) + d.dx;
        const double ny = m * (d.rz * x + y - d.rx * z) + d.dy;
        z = m * (-d.ry * x + d.rx * y + z) + d.dz;
        x = nx, y = ny;
    } else {
        // The reverse negates the rotations and the ppm and subtracts the translation last. It is
        // a first-order inverse, so a round trip comes back close to the start, not exactly to it.
        const double m = 1 - d.ppm / 1000000;
        const double nx = m * (x + d.rz * y - d.ry * z) - d.dx;
        const double ny = m * (-d.rz * x + y + d.rx * z) - d.dy;
        z = m * (d.ry * x - d.rx * y + z) - d.dz;
        x = nx, y = ny;
    }
}

// One step of a named datum's shift: to WGS84 (forward) or from it.
void datumStep(const TdatumParam& d, const TdatumParam& wgs84, bool forward, double& lon, double& lat, double& h) {
    // In both directions the deltas are computed from the datum's own ellipsoid at the position
    // passed in, then added or subtracted. Going back they are therefore taken at the WGS84
    // position, a difference that matters little for small shifts.
    if (d.transform == 0) {
        double dLat = 0, dLon = 0, dH = 0;
        molodenskyDeltas(d, lon, lat, h, dLat, dLon, dH);
        const double sign = forward ? 1 : -1;
        lat += sign * dLat, lon += sign * dLon, h += sign * dH;
        return;
    }
    double x = 0, y = 0, z = 0;
    // The ellipsoids swap with the direction: the position is read on the one it comes from and
    // written on the one it goes to.
    TtoWGS84::GeoToXYZ(forward ? d : wgs84, lon, lat, h, x, y, z);
    rowHelmert(d, forward, x, y, z);
    TtoWGS84::XYZtoGeo(forward ? wgs84 : d, x, y, z, lon, lat, h);
}

}  // namespace

// Touches the four ellipsoid fields and leaves any shift in the record alone. For 6378137 and
// 298.257223563, b becomes about 6356752.314; an inverse flattening of 0 gives b = a, with e2 and
// n 0.
void setEllipsoid(TdatumParam& p, double a, double inverseFlattening) {
    p.a = a;
    p.b = inverseFlattening == 0 ? a : (1 - 1 / inverseFlattening) * a;
    p.e2 = a != 0 ? (a * a - p.b * p.b) / (a * a) : 0;
    p.n = a + p.b != 0 ? (a - p.b) / (a + p.b) : 0;
}

// --- Tdatum ---

void Tdatum::setfactor(double value) {
    // Because of this early return, a changed `param` does not reach `scaled` when the factor
    // stays the same; rescale() has to be called then.
    if (value == sfactor) return;
    sfactor = value;
    rescale();
}

// Copies everything first, so the shift and n carry over. With factor 0.9996 an axis of 6378137
// becomes 6375585.745; the factor cancels out of e2, which changes by rounding at most.
void Tdatum::rescale() {
    scaled = param;
    scaled.a = param.a * sfactor;
    scaled.b = param.b * sfactor;
    scaled.e2 = scaled.a != 0 ? (scaled.a * scaled.a - scaled.b * scaled.b) / (scaled.a * scaled.a) : 0;
}

// --- Tdatums ---

Tdatums::Tdatums() : fdefault(new Tdatum()) {
    addEllipsoids();
    addDatumRows();
    // The row must exist by now and keep this exact name: transform() reads the record's
    // parameters without checking the pointer.
    wgs84 = datum(Tos::IndexOfKey(&datums, "WGS84: Global"));
}

Tdatums::~Tdatums() {
    // wgs84 points at one of these row records, so it is freed here and must not be deleted on its
    // own.
    for (int i = 0; i < datums.count(); ++i) delete datum(i);
    delete fdefault;
}

void Tdatums::addEllipsoids() {
    for (const char* row : builtinEllipsoids) ellipsoids.add(row);
    const TStringList custom = customLines("custom ellipsoids.txt");
    for (int i = 0; i < custom.count(); ++i)
        if (!Tos::Trim(custom[i]).empty()) ellipsoids.add(custom[i]);
}

void Tdatums::addDatumRows() {
    for (const char* builtin : builtinDatumRows()) {
        std::string row = builtin;
        // The prefix has to go before the row is stored, or it would become part of the name used
        // for lookups. Rows of the custom file are not parsed this way and keep MapInfo number 0.
        const std::int32_t code = takeMifcode(row);
        datums.add(row);
        auto* record = new Tdatum();
        record->mifcode = code;
        datums.setObject(datums.count() - 1, reinterpret_cast<std::intptr_t>(record));
    }
    const TStringList custom = customLines("custom datums.txt");
    for (int i = 0; i < custom.count(); ++i)
        if (!Tos::Trim(custom[i]).empty())
            datums.add(custom[i], reinterpret_cast<std::intptr_t>(new Tdatum()));
    TdatumParam wgs84Ellipsoid;
    setEllipsoid(wgs84Ellipsoid, 6378137, 298.257223563);
    for (int i = 0; i < datums.count(); ++i) {
        // a row whose ellipsoid the table does not hold keeps the WGS84 ellipsoid
        datum(i)->param = wgs84Ellipsoid;
        const std::string& row = datums[i];
        const std::size_t eq = row.find('=');
        // A row without "=" passes an empty definition and so stays on WGS84 with no shift.
        loaddatum(datum(i)->param, eq == std::string::npos ? std::string() : row.substr(eq + 1));
        // A new record has factor 1, so this call gets past the early return in setfactor() and
        // builds `scaled`. It must follow loaddatum(), which fills `param`.
        datum(i)->setfactor(0.9996);
    }
}

// Takes `def` by value and eats it item by item. The ellipsoid is applied first and stays applied
// even when the numbers after it fail to read.
void Tdatums::loaddatum(TdatumParam& datum, std::string def) const {
    const std::string ellipsoid = Tos::ReadS(&ellipsoids, Tos::getnext(def), "");
    if (!ellipsoid.empty()) {
        std::string value = ellipsoid;
        double a = 0, f = 0;
        if (nextNumber(value, a) && nextNumber(value, f)) setEllipsoid(datum, a, f);
    }
    // The five numbers are gathered before any is stored, so a short list cannot leave half a
    // shift in the record.
    double values[5];
    for (double& value : values)
        if (!nextNumber(def, value)) return;
    // Rows hold the flattening difference times 10000: -0.14192702 stands for -0.000014192702.
    datum.df = values[0] / 10000;
    datum.dx = values[1], datum.dy = values[2], datum.dz = values[3], datum.da = values[4];
    datum.transform = 0;
    // A ppm that is absent, unreadable, zero or negative leaves the row on the three-parameter
    // shift.
    if (def.empty() || !nextNumber(def, datum.ppm) || datum.ppm <= 0) return;
    datum.transform = 1;
    // The record is already marked as seven-parameter here, so an unreadable rotation ends the
    // reading while that one and those after it keep their earlier values.
    for (double* rotation : {&datum.rx, &datum.ry, &datum.rz}) {
        if (!nextNumber(def, *rotation)) return;
        *rotation /= kArcSecondsPerRadian;
    }
}

Tdatum* Tdatums::mifDatum(std::int32_t number) const {
    if (number <= 0) return nullptr;
    for (int i = 0; i < datums.count(); ++i)
        if (datum(i)->mifcode == number) return datum(i);
    return nullptr;
}

// There is one default record, so each call changes the ellipsoid for everyone who holds its
// pointer. The explicit rescale() is needed because setfactor(1) returns early when the factor is
// already 1.
void Tdatums::setDefault(double a, double f) {
    setEllipsoid(fdefault->param, a, f);
    fdefault->setfactor(1);
    fdefault->rescale();
}

void Tdatums::transform(const Tdatum* source, const Tdatum* target, double& lon, double& lat,
                        double& altitude) const {
    // WGS84 is recognised by pointer, and a null datum counts as WGS84 too. The unscaled `param`
    // is used, since the scale factor belongs to the grid and not to the datum.
    if (source && source != wgs84) datumStep(source->param, wgs84->param, true, lon, lat, altitude);
    if (target && target != wgs84) datumStep(target->param, wgs84->param, false, lon, lat, altitude);
}

void Tdatums::transformdegrees(const Tdatum* source, const Tdatum* target, double& lon, double& lat) const {
    double altitude = 0;
    lon *= kDegToRad, lat *= kDegToRad;
    transform(source, target, lon, lat, altitude);
    lon *= kRadToDeg, lat *= kRadToDeg;
}

// --- TtoWGS84 ---

TtoWGS84::TtoWGS84() {
    // Each shift carries its own WGS84 ellipsoid and so works without the datum table.
    wgs84.a = 6378137;
    wgs84.b = 6356752.314245179;
    wgs84.e2 = (wgs84.a * wgs84.a - wgs84.b * wgs84.b) / (wgs84.a * wgs84.a);
    wgs84.n = (wgs84.a - wgs84.b) / (wgs84.a + wgs84.b);
}

void TtoWGS84::loadTowgs(double a, double flattening, std::string def) {
    // Validity is withdrawn and the old parameters are cleared first, so a failed load cannot
    // leave the previous shift in use.
    valid = false;
    p = TdatumParam();
    setEllipsoid(p, a, flattening);
    for (double* shift : {&p.dx, &p.dy, &p.dz})
        if (!nextNumber(def, *shift)) return;
    if (negativeParams) p.dx = -p.dx, p.dy = -p.dy, p.dz = -p.dz;
    // Nothing left after three numbers means a plain translation. Otherwise all four further
    // numbers must read: "100,-50,20" is valid, while the same text with two more numbers is not.
    param3 = def.empty();
    if (param3) {
        valid = true;
        return;
    }
    for (double* rotation : {&p.rx, &p.ry, &p.rz}) {
        if (!nextNumber(def, *rotation)) return;
        *rotation = *rotation / 3600 * std::numbers::pi / 180;
    }
    valid = nextNumber(def, p.ppm);
}

void TtoWGS84::transform(double& lon, double& lat) const {
    if (!valid) return;
    double x = 0, y = 0, z = 0, h = 0;
    // The position is taken at height 0 and the height that results is dropped, since callers pass
    // no height.
    GeoToXYZ(p, lon, lat, 0, x, y, z);
    if (param3)
        x += p.dx, y += p.dy, z += p.dz;
    else
        BursaWolf(x, y, z);
    XYZtoGeo(wgs84, x, y, z, lon, lat, h);
}

void TtoWGS84::reverseTransform(double& lon, double& lat) const {
    if (!valid) return;
    double x = 0, y = 0, z = 0, h = 0;
    GeoToXYZ(wgs84, lon, lat, 0, x, y, z);
    if (param3)
        x -= p.dx, y -= p.dy, z -= p.dz;
    else
        ReverseBursaWolf(x, y, z);
    XYZtoGeo(p, x, y, z, lon, lat, h);
}

void TtoWGS84::transformDegrees(double& lon, double& lat) const {
    // Checked before the degrees are converted, so that without a valid shift the values come back
    // unchanged, free of rounding from a trip through radians.
    if (!valid) return;
    lon *= kDegToRad, lat *= kDegToRad;
    transform(lon, lat);
    lon *= kRadToDeg, lat *= kRadToDeg;
}

void TtoWGS84::reverseTransformDegrees(double& lon, double& lat) const {
    if (!valid) return;
    lon *= kDegToRad, lat *= kDegToRad;
    reverseTransform(lon, lat);
    lon *= kRadToDeg, lat *= kRadToDeg;
}

// The rotations have the opposite sign to those in rowHelmert(), so parameters cannot be moved
// between a table row and an EPSG shift without negating them. As there, z is computed before x
// and y are overwritten.
void TtoWGS84::BursaWolf(double& x, double& y, double& z) const {
    const double m = 1 + p.ppm / 1000000;
    const double nx = m * (x + p.rz * y - p.ry * z) + p.dx;
    const double ny = m * (-p.rz * x + y + p.rx * z) + p.dy;
    z = m * (p.ry * x - p.rx * y + z) + p.dz;
    x = nx, y = ny;
}

void TtoWGS84::ReverseBursaWolf(double& x, double& y, double& z) const {
    const double m = 1 - p.ppm / 1000000;
    const double nx = m * (x - p.rz * y + p.ry * z) - p.dx;
    const double ny = m * (p.rz * x + y - p.rx * z) - p.dy;
    z = m * (-p.ry * x + p.rx * y + z) - p.dz;
    x = nx, y = ny;
}

void TtoWGS84::GeoToXYZ(const TdatumParam& e, double lon, double lat, double h, double& x, double& y, double& z) {
    const double sinLat = std::sin(lat);
    // nu is the radius of curvature across the meridian. At height 0 the equator gives a distance
    // of a from the axis, and the pole gives z = b.
    const double nu = e.a / std::sqrt(1 - e.e2 * sinLat * sinLat);
    x = (nu + h) * std::cos(lat) * std::cos(lon);
    y = (nu + h) * std::cos(lat) * std::sin(lon);
    z = ((1 - e.e2) * nu + h) * sinLat;
}

void TtoWGS84::XYZtoGeo(const TdatumParam& e, double x, double y, double z, double& lon, double& lat, double& h) {
    const double p = std::sqrt(x * x + y * y);
    // A closed formula without iteration: u is an auxiliary latitude from which the geodetic
    // latitude follows directly. atan2 keeps the longitude in the right quadrant.
    const double u = std::atan2(z * e.a, p * e.b);
    const double ep2 = e.e2 / (1 - e.e2);
    const double sinU = std::sin(u), cosU = std::cos(u);
    lon = std::atan2(y, x);
    lat = std::atan2(z + ep2 * e.b * sinU * sinU * sinU, p - e.e2 * e.a * cosU * cosU * cosU);
    const double sinLat = std::sin(lat);
    // Divides by the cosine of the latitude, so the height loses its meaning close to the poles.
    h = p / std::cos(lat) - e.a / std::sqrt(1 - e.e2 * sinLat * sinLat);
}
