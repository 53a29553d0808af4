// The code table of the coordinate system object. Above it, by projection, the functions
// of its rows: each prepare makes or readies the TlatLong member that the range uses, the
// conversions read only that object and the code in force, and the written forms take
// their parameters as given.
#include "geometry/i_LL_table.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <type_traits>

#include "foundation/i_base_os.h"
#include "geometry/i_LL.h"
#include "geometry/i_LL_gridref.h"
#include "geometry/i_LL_interrupted.h"
#include "geometry/i_LL_ortho.h"
#include "geometry/i_LL_ostn.h"
#include "geometry/i_LL_tm.h"
#include "geometry/i_LL_world.h"

namespace {

constexpr double kRadToDeg = 57.29577951308232;

// The longitude taken within 180 degrees of a central meridian, so that points across the
// date line from it project beside it. Within 180 degrees the remainder is the difference.
double nearMeridian(double lon, double meridian) {
    const double difference = lon - meridian;
    return meridian + (std::abs(difference) <= 180 ? difference : std::remainder(difference, 360));
}

// --- shared by several rows ---

// Makes the projection object of a TlatLong member when it is missing.
template <auto member>
void makeMissing(TlatLong& ll) {
    auto& object = ll.*member;
    using Projection = typename std::remove_reference_t<decltype(object)>::element_type;
    if (!object) object = std::make_unique<Projection>();
}

// The conversions of a TlatLong member's projection object as they are.
template <auto member>
void objectXY(TlatLong& ll, double lon, double lat, double& x, double& y) {
    (ll.*member)->getXY(lon, lat, x, y);
}

template <auto member>
void objectLL(TlatLong& ll, double& lon, double& lat, double x, double y) {
    (ll.*member)->getLL(lon, lat, x, y);
}

// A transverse Mercator on the side of its central meridian nearer the point.
void nearMeridianXY(Ttm& tm, double lon, double lat, double& x, double& y) {
    tm.getXY(nearMeridian(lon, tm.RefLongitude()), lat, x, y);
}

std::string nameTerm(const char* name, std::int32_t) { return projectionTerm(name); }

std::string nameAlone(const char* name, std::int32_t, const TdefValues&, TdefDialect) { return name; }

// The datum of a written form: the object writes it only when it is not WGS84, the
// record always.
std::string datumPart(const TdefValues& v, TdefDialect dialect) {
    if (dialect == TdefDialect::object && v.datumName.empty()) return {};
    return ",datum=\"" + v.datumName + "\"";
}

std::string numberKey(const char* key, double value) { return std::string(",") + key + "=" + definitionNumber(value); }

std::string originKeys(const TdefValues& v) {
    return numberKey("lat", v.reflatitude) + numberKey("long", v.reflongitude) + numberKey("easting", v.refeasting) +
           numberKey("northing", v.refnorthing);
}

// The origin, false origin and datum of the Mercator, world and orthographic projections.
template <auto member>
TdefValues originValues(const TlatLong& ll) {
    TdefValues v;
    const auto& projection = ll.*member;
    if (!projection) return v;
    v.reflatitude = projection->reflatitude(), v.reflongitude = projection->reflongitude();
    v.refeasting = projection->refeasting, v.refnorthing = projection->refnorthing;
    v.datumName = ll.datumName(projection->fdatum);
    return v;
}

// A zone family's name and zone, the code mod 100.
std::string zoneText(const char* name, std::int32_t code, const TdefValues&, TdefDialect) {
    return std::string(name) + ",zone=" + std::to_string(code % 100);
}

// --- no projection (-1): the parameter record's "none" ---

std::string noneText(const char*, std::int32_t, const TdefValues&, TdefDialect dialect) {
    return dialect == TdefDialect::record ? "none" : "";
}

// --- British National Grid (0): the global grid converter ---

// The grid reference converter is made once, with the grid converter when that is missing.
void prepareBritish(TlatLong& ll) {
    if (ll.gridRef) return;
    if (!ostn) ostn = new Tostn02();
    ll.gridRef = std::make_unique<TukGridRef>();
}

void britishXY(TlatLong&, double lon, double lat, double& x, double& y) { ostn->getXY(lon, lat, x, y); }

// Outside the shift grid the conversion fails: (0, 0), which the system does not take as valid.
void britishLL(TlatLong& ll, double& lon, double& lat, double x, double y) {
    ll.validLL = ostn->getLL(lon, lat, x, y);
}

// --- UTM (1 to 60 north, 201 to 260 south) ---

// On every call: WGS84, the zone code mod 200, south above 200.
void prepareUtm(TlatLong& ll) {
    const std::int32_t code = ll.projection();
    if (!ll.utm) ll.utm = std::make_unique<TuTM>();
    ll.utm->setDatum(ll.datums->wgs84);
    ll.utm->setZone(code % 200);
    ll.utm->setSouth(code > 200);
}

// Each conversion sets the hemisphere of the code in force first.
void utmXY(TlatLong& ll, double lon, double lat, double& x, double& y) {
    ll.utm->setSouth(ll.projection() > 200);
    nearMeridianXY(*ll.utm, lon, lat, x, y);
}

void utmLL(TlatLong& ll, double& lon, double& lat, double x, double y) {
    ll.utm->setSouth(ll.projection() > 200);
    ll.utm->getLL(lon, lat, x, y);
}

std::string utmName(const char* name, std::int32_t code) {
    const std::string zone = projectionTerm(name) + " " + std::to_string(code % 200);
    return code > 200 ? zone + " " + projectionTerm("South") : zone;
}

std::string utmText(const char* name, std::int32_t code, const TdefValues& v, TdefDialect dialect) {
    const bool south = code > 200;
    const std::string zone = std::string(south ? "S" : "N") + std::to_string(code % 200);
    return std::string(name) + ",zone=" + zone + (dialect == TdefDialect::record ? datumPart(v, dialect) : "");
}

// --- transverse Mercator (61) ---

// Made once, on WGS84 with its scale factor; later calls keep its parameters.
void prepareTransverse(TlatLong& ll) {
    if (ll.tm) return;
    ll.tm = std::make_unique<Ttm>();
    ll.tm->setDatum(ll.datums->wgs84);
    ll.tm->F0 = ll.datums->wgs84->scalingfactor();
}

void transverseXY(TlatLong& ll, double lon, double lat, double& x, double& y) {
    nearMeridianXY(*ll.tm, lon, lat, x, y);
}

TdefValues transverseValues(const TlatLong& ll) {
    TdefValues v;
    if (!ll.tm) return v;
    const Ttm& tm = *ll.tm;
    v.reflatitude = tm.RefLatitude(), v.reflongitude = tm.RefLongitude();
    v.refeasting = tm.RefEasting(), v.refnorthing = tm.RefNorthing();
    v.scaling = tm.scalefactor();
    v.datumName = ll.datumName(tm.datum());
    return v;
}

std::string transverseText(const char* name, std::int32_t, const TdefValues& v, TdefDialect dialect) {
    std::string text = name + originKeys(v) + numberKey("scaling", v.scaling) + datumPart(v, dialect);
    if (dialect == TdefDialect::record && v.southPositive) text += ",south positive=yes";
    return text;
}

// --- Lambert conformal conic (62) ---

// Made once, on WGS84; later calls keep its parameters.
void prepareLambert(TlatLong& ll) {
    if (ll.lc) return;
    ll.lc = std::make_unique<TLambertsConic>();
    ll.lc->fdatum = ll.datums->wgs84;
    ll.lc->datums = ll.datums;
}

// The ellipsoid given by value carries an EPSG system's scale factor in its scaled
// ellipsoid; on the datums of the table the conic keeps unit scale on its parallels.
void lambertXY(TlatLong& ll, double lon, double lat, double& x, double& y) {
    TLambertsConic& lc = *ll.lc;
    lon = nearMeridian(lon, lc.reflong * kRadToDeg);
    if (lc.fdatum == &ll.epsgEllipsoid)
        lc.getXY(lon, lat, x, y);
    else if (lc.fdatum)
        lc.getXY(*lc.fdatum, lon, lat, x, y);
}

void lambertLL(TlatLong& ll, double& lon, double& lat, double x, double y) {
    TLambertsConic& lc = *ll.lc;
    if (lc.fdatum == &ll.epsgEllipsoid)
        lc.getLL(lon, lat, x, y);
    else if (lc.fdatum)
        lc.getLL(*lc.fdatum, lon, lat, x, y);
}

TdefValues lambertValues(const TlatLong& ll) {
    TdefValues v;
    if (!ll.lc) return v;
    const TLambertsConic& lc = *ll.lc;
    v.reflatitude = lc.reflat * kRadToDeg, v.reflongitude = lc.reflong * kRadToDeg;
    v.refeasting = lc.refeasting, v.refnorthing = lc.refnorthing;
    v.parallelSouth = lc.parallel1 * kRadToDeg, v.parallelNorth = lc.parallel2 * kRadToDeg;
    v.datumName = ll.datumName(lc.fdatum);
    return v;
}

std::string lambertText(const char* name, std::int32_t, const TdefValues& v, TdefDialect dialect) {
    return name + originKeys(v) + numberKey("south", v.parallelSouth) + numberKey("north", v.parallelNorth) +
           datumPart(v, dialect);
}

// --- Mercator and the world projections (64, 3001 to 3007) ---

// On every call: the datum table, WGS84 and the code.
void prepareGlobe(TlatLong& ll) {
    if (!ll.globe) ll.globe = std::make_unique<Tglobe>();
    ll.globe->datums = ll.datums;
    ll.globe->fdatum = ll.datums->wgs84;
    ll.globe->fcode = ll.projection();
}

std::string globeName(const char*, std::int32_t code) { return projectionTerm(Tglobe::getDisplayName(code)); }

std::string mercatorText(const char* name, std::int32_t, const TdefValues& v, TdefDialect dialect) {
    return name + numberKey("easting", v.refeasting) + numberKey("northing", v.refnorthing) + datumPart(v, dialect);
}

// The azimuthal equal-area projection writes no datum.
std::string azimuthText(const char* name, std::int32_t, const TdefValues& v, TdefDialect) {
    return name + originKeys(v);
}

// --- orthographic (65) ---

// Made once, on WGS84; later calls keep its centre.
void prepareOrtho(TlatLong& ll) {
    if (ll.ortho) return;
    ll.ortho = std::make_unique<Tortho>();
    ll.ortho->fdatum = ll.datums->wgs84;
}

std::string orthographicText(const char* name, std::int32_t, const TdefValues& v, TdefDialect dialect) {
    return name + originKeys(v) + datumPart(v, dialect);
}

// --- latitude and longitude (100 on a datum, 101 on WGS84) ---

void copyXY(TlatLong&, double lon, double lat, double& x, double& y) {
    x = lon;
    y = lat;
}

void copyLL(TlatLong&, double& lon, double& lat, double x, double y) {
    lon = x;
    lat = y;
}

// Made once, on WGS84 and shifting through the datum table; later calls keep its datum.
void prepareRaw(TlatLong& ll) {
    if (ll.raw) return;
    ll.raw = std::make_unique<Traw>();
    ll.raw->datums = ll.datums;
    ll.raw->wgs84 = ll.datums->wgs84;
    ll.raw->fdatum = ll.datums->wgs84;
    ll.raw->shift = [table = ll.datums](const Tdatum& source, const Tdatum& target, double& lon, double& lat) {
        double altitude = 0;
        table->transform(&source, &target, lon, lat, altitude);
    };
}

// The point itself, shifted when the datum is not WGS84.
void rawXY(TlatLong& ll, double lon, double lat, double& x, double& y) {
    copyXY(ll, lon, lat, x, y);
    ll.raw->getRaw(lon, lat, x, y);
}

void rawLL(TlatLong& ll, double& lon, double& lat, double x, double y) {
    copyLL(ll, lon, lat, x, y);
    ll.raw->getWGS84(lon, lat, x, y);
}

TdefValues rawValues(const TlatLong& ll) {
    TdefValues v;
    if (ll.raw) v.datumName = ll.datumName(ll.raw->fdatum);
    return v;
}

std::string latLongText(const char* name, std::int32_t, const TdefValues& v, TdefDialect dialect) {
    return name + datumPart(v, dialect);
}

// --- Australian National Grids (300, 347 to 358 of 1984; 400, 447 to 458 of 1994) ---

// Each conversion sets the edition (1994 above 400) and the zone (code mod 100) first.
void selectAustralian(TlatLong& ll) {
    ll.aus->set94(ll.projection() > 400);
    ll.aus->setZone(ll.projection() % 100);
}

void australianXY(TlatLong& ll, double lon, double lat, double& x, double& y) {
    selectAustralian(ll);
    nearMeridianXY(*ll.aus, lon, lat, x, y);
}

void australianLL(TlatLong& ll, double& lon, double& lat, double x, double y) {
    selectAustralian(ll);
    ll.aus->getLL(lon, lat, x, y);
}

std::string australianName(const char*, std::int32_t code) {
    const char* edition = code > 400 ? " (ANG 1994)" : " (ANG 1984)";
    return projectionTerm("Australia ") + " " + std::to_string(code % 100) + edition;
}

// --- French conic zones (500, 542 to 550) ---

// Made once, on the French datum (WGS84 when the table has none); a zone code sets its zone.
void prepareFrance(TlatLong& ll) {
    if (!ll.france) {
        const int row = Tos::IndexOfKey(&ll.datums->datums, Tfrance::datumName);
        ll.france = std::make_unique<Tfrance>(ll.datums, row >= 0 ? ll.datums->datum(row) : ll.datums->wgs84);
    }
    if (ll.projection() != 500) ll.france->setZone(ll.projection() - 500);
}

void frenchXY(TlatLong& ll, double lon, double lat, double& x, double& y) {
    ll.france->getXY(*ll.france->datum, lon, lat, x, y);
}

void frenchLL(TlatLong& ll, double& lon, double& lat, double x, double y) {
    ll.france->getLL(*ll.france->datum, lon, lat, x, y);
}

std::string frenchName(const char*, std::int32_t code) {
    return projectionTerm("France ") + " Zone " + std::to_string(code - 541);
}

// The record writes the name with a small c.
std::string frenchText(const char* name, std::int32_t code, const TdefValues& v, TdefDialect dialect) {
    return zoneText(dialect == TdefDialect::record ? "French conic" : name, code, v, dialect);
}

// --- interrupted world projection (3008) ---

void prepareInterrupted(TlatLong& ll) {
    if (!ll.sorvick) ll.sorvick = std::make_unique<Tsorvick>(0, 0);
}

// Its inverse gives radians.
void interruptedLL(TlatLong& ll, double& lon, double& lat, double x, double y) {
    ll.sorvick->getLL(lon, lat, x, y);
    lon *= kRadToDeg;
    lat *= kRadToDeg;
}

// --- the table ---

// Each row takes two lines: its codes, how the projection object is prepared and how a
// point converts each way; then its name, display name, definition text and the
// parameters that the text takes from the object.
constexpr TcodeRow kRows[] = {
    {-1, -1, nullptr, nullptr, nullptr,
     nullptr, nullptr, noneText, nullptr},
    {0, 0, prepareBritish, britishXY, britishLL,
     "UK National Grid", nameTerm, nameAlone, nullptr},
    {1, 60, prepareUtm, utmXY, utmLL,
     "UTM", utmName, utmText, nullptr},
    {61, 61, prepareTransverse, transverseXY, objectLL<&TlatLong::tm>,
     "Transverse Mercator", nameTerm, transverseText, transverseValues},
    {62, 62, prepareLambert, lambertXY, lambertLL,
     "Lamberts Conic", nameTerm, lambertText, lambertValues},
    {64, 64, prepareGlobe, objectXY<&TlatLong::globe>, objectLL<&TlatLong::globe>,
     "Mercator", globeName, mercatorText, originValues<&TlatLong::globe>},
    {65, 65, prepareOrtho, objectXY<&TlatLong::ortho>, objectLL<&TlatLong::ortho>,
     "Orthographic", nameTerm, orthographicText, originValues<&TlatLong::ortho>},
    {66, 66, makeMissing<&TlatLong::irish>, objectXY<&TlatLong::irish>, objectLL<&TlatLong::irish>,
     "Irish National Grid", nameTerm, nameAlone, nullptr},
    {67, 67, makeMissing<&TlatLong::irishTM>, objectXY<&TlatLong::irishTM>, objectLL<&TlatLong::irishTM>,
     "Irish Transverse Mercator", nameTerm, nameAlone, nullptr},
    {99, 99, nullptr, nullptr, nullptr,
     "Unspecified XY", nameTerm, nameAlone, nullptr},
    {100, 100, prepareRaw, rawXY, rawLL,
     "Lat/Long", nameTerm, latLongText, rawValues},
    {101, 101, nullptr, copyXY, copyLL,
     "Lat/Long (WGS84)", nameTerm, nameAlone, nullptr},
    {201, 260, prepareUtm, utmXY, utmLL,
     "UTM", utmName, utmText, nullptr},
    {300, 300, makeMissing<&TlatLong::aus>, nullptr, nullptr,
     nullptr, nullptr, nullptr, nullptr},
    {347, 358, makeMissing<&TlatLong::aus>, australianXY, australianLL,
     "Australian National Grid (1984)", australianName, zoneText, nullptr},
    {400, 400, makeMissing<&TlatLong::aus>, nullptr, nullptr,
     nullptr, nullptr, nullptr, nullptr},
    {447, 458, makeMissing<&TlatLong::aus>, australianXY, australianLL,
     "Australian National Grid (1994)", australianName, zoneText, nullptr},
    {500, 500, prepareFrance, nullptr, nullptr,
     nullptr, nullptr, nullptr, nullptr},
    {542, 550, prepareFrance, frenchXY, frenchLL,
     "French Conic", frenchName, frenchText, nullptr},
    {999, 999, nullptr, nullptr, nullptr,
     "Custom projection", nameTerm, nameAlone, nullptr},
    {3001, 3006, prepareGlobe, objectXY<&TlatLong::globe>, objectLL<&TlatLong::globe>,
     nullptr, globeName, nullptr, nullptr},
    {3007, 3007, prepareGlobe, objectXY<&TlatLong::globe>, objectLL<&TlatLong::globe>,
     "Azimuth Equal Area", globeName, azimuthText, originValues<&TlatLong::globe>},
    {3008, 3008, prepareInterrupted, objectXY<&TlatLong::sorvick>, interruptedLL,
     nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

const TcodeRow* codeRow(std::int32_t code) {
    const auto row = std::ranges::partition_point(kRows, [code](const TcodeRow& r) { return r.last < code; });
    return row != std::end(kRows) && row->first <= code ? row : nullptr;
}

std::span<const TcodeRow> codeRows() { return kRows; }

std::string projectionTerm(const std::string& english) { return os ? os->wd("projection", english) : english; }
