#include "geometry/i_LL.h"

#include <cmath>

#include "foundation/i_base_os.h"
#include "geometry/i_LL_epsg.h"
#include "geometry/i_LL_gridref.h"
#include "geometry/i_LL_interrupted.h"
#include "geometry/i_LL_ortho.h"
#include "geometry/i_LL_ostn.h"
#include "geometry/i_LL_projman.h"
#include "geometry/i_LL_stateplane.h"
#include "geometry/i_LL_tm.h"
#include "geometry/i_LL_world.h"

TprojMan* projMan = nullptr;

namespace {

constexpr double kRadToDeg = 57.29577951308232;

bool inRange(std::int32_t code, std::int32_t from, std::int32_t to) { return code >= from && code <= to; }
bool isUTM(std::int32_t code) { return inRange(code, 1, 60) || inRange(code, 201, 260); }
bool isAustralian(std::int32_t code) { return inRange(code, 347, 358) || inRange(code, 447, 458); }
bool isGlobe(std::int32_t code) { return code == 64 || inRange(code, 3001, 3007); }

// The longitude taken within 180 degrees of a central meridian, so that points across the
// date line from it project beside it.
double nearMeridian(double lon, double meridian) { return meridian + std::remainder(lon - meridian, 360); }

std::string term(const std::string& english) { return os ? os->wd("projection", english) : english; }

// The EPSG support of the run, when the projection manager has made it.
Tepsg* epsgSupport() { return projMan ? projMan->epsg.get() : nullptr; }

// Frees the unit's globals at the end of the run, in the order the unit made them known.
struct TunitGlobals {
    ~TunitGlobals() {
        delete datumMan;
        datumMan = nullptr;
        delete projMan;
        projMan = nullptr;
        delete ostn;
        ostn = nullptr;
    }
} unitGlobals;

}  // namespace

TlatLong::TlatLong() {
    if (!datumMan) datumMan = new Tdatums();
    datums = datumMan;
    epsgCode = -1;
    if (!ostn) ostn = new Tostn02();
    fp = std::make_unique<TProjParams>();
    setcode(0);
    fillStandardLists();
}

TlatLong::~TlatLong() = default;

void TlatLong::fillStandardLists() {
    customProjection.add(term("UTM"), 1);
    for (const std::int32_t code : {61, 62, 65, 3007, 64}) customProjection.add(getDisplayName(code), code);

    for (const std::int32_t code : {101, 99, 0, 66, 67}) standardProjections.add(getDisplayName(code), code);
    for (std::int32_t code = 1; code <= 260; code = code == 60 ? 201 : code + 1)
        standardProjections.add(getDisplayName(code) + " WGS84", code);
    for (std::int32_t code = 347; code <= 458; code = code == 358 ? 447 : code + 1)
        standardProjections.add(getDisplayName(code), code);
    for (std::int32_t code = 542; code <= 550; ++code) standardProjections.add(getDisplayName(code), code);
    standardProjections.add(getDisplayName(999), 999);
}

// --- the projection ---

void TlatLong::setcode(std::int32_t value) {
    fcode = value;
    Tdatum* wgs84 = datums->wgs84;
    if (value == 0) {
        if (gridRef) return;
        if (!ostn) ostn = new Tostn02();
        gridRef = std::make_unique<TukGridRef>();
    } else if (isUTM(value)) {
        if (!utm) utm = std::make_unique<TuTM>();
        utm->setDatum(wgs84);
        utm->setZone(value % 200);
        utm->setSouth(value > 200);
    } else if (value == 61) {
        if (tm) return;
        tm = std::make_unique<Ttm>();
        tm->setDatum(wgs84);
        tm->F0 = wgs84->scalingfactor();
    } else if (value == 62) {
        if (lc) return;
        lc = std::make_unique<TLambertsConic>();
        lc->fdatum = wgs84;
        lc->datums = datums;
    } else if (isGlobe(value)) {
        if (!globe) globe = std::make_unique<Tglobe>();
        globe->datums = datums;
        globe->fdatum = wgs84;
        globe->fcode = value;
    } else if (value == 65) {
        if (ortho) return;
        ortho = std::make_unique<Tortho>();
        ortho->fdatum = wgs84;
    } else if (value == 66) {
        if (!irish) irish = std::make_unique<TIrishHelmert>();
    } else if (value == 67) {
        if (!irishTM) irishTM = std::make_unique<TirishTM>();
    } else if (value == 100) {
        if (raw) return;
        raw = std::make_unique<Traw>();
        raw->datums = datums;
        raw->wgs84 = wgs84;
        raw->fdatum = wgs84;
        raw->shift = [table = datums](const Tdatum& source, const Tdatum& target, double& lon, double& lat) {
            double altitude = 0;
            table->transform(&source, &target, lon, lat, altitude);
        };
    } else if (value == 300 || value == 400 || isAustralian(value)) {
        if (!aus) aus = std::make_unique<Taus>();
    } else if (value == 500 || inRange(value, 542, 550)) {
        if (!france) {
            const int row = Tos::IndexOfKey(&datums->datums, Tfrance::datumName);
            france = std::make_unique<Tfrance>(datums, row >= 0 ? datums->datum(row) : wgs84);
        }
        if (value != 500) france->setZone(value - 500);
    } else if (value == 3008) {
        if (!sorvick) sorvick = std::make_unique<Tsorvick>(0, 0);
    }
}

bool TlatLong::getIsLL() const { return fcode == 100 || fcode == 101; }

// --- conversions ---

bool TlatLong::getXY(double lon, double lat, double& x, double& y) {
    const double givenX = x, givenY = y;
    try {
        if (epsgCode > 0) epsgShift.reverseTransformDegrees(lon, lat);
        project(lon, lat, x, y);
        return true;
    } catch (...) {
        x = givenX;
        y = givenY;
        return false;
    }
}

void TlatLong::getLL(double& lon, double& lat, double x, double y) {
    validLL = true;
    unproject(lon, lat, x, y);
    if (epsgCode > 0) epsgShift.transformDegrees(lon, lat);
}

void TlatLong::project(double lon, double lat, double& x, double& y) {
    const std::int32_t code = fcode;
    if (code == 0) {
        ostn->getXY(lon, lat, x, y);
    } else if (isUTM(code)) {
        utm->setSouth(code > 200);
        utm->getXY(nearMeridian(lon, utm->RefLongitude()), lat, x, y);
    } else if (code == 61) {
        tm->getXY(nearMeridian(lon, tm->RefLongitude()), lat, x, y);
    } else if (code == 62) {
        lambertXY(nearMeridian(lon, lc->reflong * kRadToDeg), lat, x, y);
    } else if (isGlobe(code)) {
        globe->getXY(lon, lat, x, y);
    } else if (code == 65) {
        ortho->getXY(lon, lat, x, y);
    } else if (code == 66) {
        irish->getXY(lon, lat, x, y);
    } else if (code == 67) {
        irishTM->getXY(lon, lat, x, y);
    } else if (code == 100) {
        x = lon;
        y = lat;
        raw->getRaw(lon, lat, x, y);
    } else if (code == 101) {
        x = lon;
        y = lat;
    } else if (isAustralian(code)) {
        selectAustralian();
        aus->getXY(nearMeridian(lon, aus->RefLongitude()), lat, x, y);
    } else if (inRange(code, 542, 550)) {
        france->getXY(*france->datum, lon, lat, x, y);
    } else if (code == 3008) {
        sorvick->getXY(lon, lat, x, y);
    }
}

void TlatLong::unproject(double& lon, double& lat, double x, double y) {
    const std::int32_t code = fcode;
    if (code == 0) {
        ostn->getLL(lon, lat, x, y);
    } else if (isUTM(code)) {
        utm->setSouth(code > 200);
        utm->getLL(lon, lat, x, y);
    } else if (code == 61) {
        tm->getLL(lon, lat, x, y);
    } else if (code == 62) {
        lambertLL(lon, lat, x, y);
    } else if (isGlobe(code)) {
        globe->getLL(lon, lat, x, y);
    } else if (code == 65) {
        ortho->getLL(lon, lat, x, y);
    } else if (code == 66) {
        irish->getLL(lon, lat, x, y);
    } else if (code == 67) {
        irishTM->getLL(lon, lat, x, y);
    } else if (code == 100) {
        lon = x;
        lat = y;
        raw->getWGS84(lon, lat, x, y);
    } else if (code == 101) {
        lon = x;
        lat = y;
    } else if (isAustralian(code)) {
        selectAustralian();
        aus->getLL(lon, lat, x, y);
    } else if (inRange(code, 542, 550)) {
        france->getLL(*france->datum, lon, lat, x, y);
    } else if (code == 3008) {
        sorvick->getLL(lon, lat, x, y);
        lon *= kRadToDeg;
        lat *= kRadToDeg;
    }
}

void TlatLong::selectAustralian() {
    aus->set94(fcode > 400);
    aus->setZone(fcode % 100);
}

// The ellipsoid given by value carries an EPSG system's scale factor in its scaled
// ellipsoid; on the datums of the table the conic keeps unit scale on its parallels.
void TlatLong::lambertXY(double lon, double lat, double& x, double& y) {
    if (lc->fdatum == &epsgEllipsoid)
        lc->getXY(lon, lat, x, y);
    else if (lc->fdatum)
        lc->getXY(*lc->fdatum, lon, lat, x, y);
}

void TlatLong::lambertLL(double& lon, double& lat, double x, double y) {
    if (lc->fdatum == &epsgEllipsoid)
        lc->getLL(lon, lat, x, y);
    else if (lc->fdatum)
        lc->getLL(*lc->fdatum, lon, lat, x, y);
}

bool TlatLong::ProbablyLL(double minx, double miny, double maxx, double maxy) {
    return minx >= -180 && miny >= -90 && maxx <= 180 && maxy <= 90;
}

bool TlatLong::ProbablyNotLL(double minx, double miny, double maxx, double maxy) {
    return minx < -181 || miny < -90 || maxx > 181 || maxy > 90;
}

// --- names ---

std::string TlatLong::getDisplayName(std::int32_t code) const {
    if (inRange(code, 1, 60)) return term("UTM") + " " + std::to_string(code);
    if (inRange(code, 201, 260)) return term("UTM") + " " + std::to_string(code - 200) + " " + term("South");
    if (inRange(code, 347, 358)) return term("Australia ") + " " + std::to_string(code - 300) + " (ANG 1984)";
    if (inRange(code, 447, 458)) return term("Australia ") + " " + std::to_string(code - 400) + " (ANG 1994)";
    if (inRange(code, 542, 550)) return term("France ") + " Zone " + std::to_string(code - 541);
    if (isGlobe(code)) return term(Tglobe::getDisplayName(code));
    switch (code) {
        case 0: return term("UK National Grid");
        case 61: return term("Transverse Mercator");
        case 62: return term("Lamberts Conic");
        case 65: return term("Orthographic");
        case 66: return term("Irish National Grid");
        case 67: return term("Irish Transverse Mercator");
        case 99: return term("Unspecified XY");
        case 100: return term("Lat/Long");
        case 101: return term("Lat/Long (WGS84)");
        case 999: return term("Custom projection");
        default: return {};
    }
}

std::string TlatLong::getName() const {
    std::string name = getDisplayName(fcode);
    if (epsgCode >= 0) name += " (EPSG:" + std::to_string(epsgCode) + ")";
    return name;
}

// --- the parameter record ---

void TlatLong::takeEpsgShift() {
    Tepsg* support = epsgSupport();
    const bool found = support && support->getPP(*fp, epsgCode);
    if (found) {
        epsgShift = support->w;
    } else {
        fp->epsgcode = 0;
        epsgShift.valid = false;
    }
    epsgCode = fp->epsgcode;
}

void TlatLong::setP(const TProjParams& value) {
    if (&value != fp.get()) fp->assign(value);
    epsgCode = fp->epsgcode;
    if (epsgCode > 0) takeEpsgShift();
    setcode(fp->projection);
    const TProjParams& p = *fp;
    switch (fcode) {
        case 61:
            tm->setRefLat(p.reflatitude);
            tm->setRefLong(p.reflongitude);
            tm->e0 = p.refeasting;
            tm->n0 = p.refnorthing;
            tm->southPositive = p.southPositive;
            tm->setDatum(findDatum(p.datumName));
            tm->F0 = p.scaling;
            break;
        case 62:
            lc->setreflat(p.reflatitude);
            lc->setreflong(p.reflongitude);
            lc->refeasting = p.refeasting;
            lc->refnorthing = p.refnorthing;
            lc->setps(p.parallelSouth);
            lc->setpn(p.parallelNorth);
            lc->fdatum = findDatum(p.datumName);
            break;
        case 64:
            globe->refeasting = p.refeasting;
            globe->refnorthing = p.refnorthing;
            globe->fdatum = findDatum(p.datumName);
            break;
        case 65:
            ortho->setreflat(p.reflatitude);
            ortho->setreflong(p.reflongitude);
            ortho->refeasting = p.refeasting;
            ortho->refnorthing = p.refnorthing;
            break;
        case 100:
            raw->fdatum = findDatum(p.datumName);
            break;
        case 3007:
            globe->setreflat(p.reflatitude);
            globe->setreflong(p.reflongitude);
            globe->refeasting = p.refeasting;
            globe->refnorthing = p.refnorthing;
            break;
        default:
            break;
    }
}

TProjParams& TlatLong::getP() {
    TProjParams& p = *fp;
    p.projection = fcode;
    p.epsgcode = epsgCode;
    if (epsgCode > 0) {
        if (Tepsg* support = epsgSupport()) support->getPP(p, epsgCode);
        return p;
    }
    switch (fcode) {
        case 61:
            p.reflatitude = tm->RefLatitude();
            p.reflongitude = tm->RefLongitude();
            p.refeasting = tm->e0;
            p.refnorthing = tm->n0;
            p.scaling = tm->F0;
            p.datumName = datumName(tm->datum());
            break;
        case 62:
            p.reflatitude = lc->reflat * kRadToDeg;
            p.reflongitude = lc->reflong * kRadToDeg;
            p.refeasting = lc->refeasting;
            p.refnorthing = lc->refnorthing;
            p.parallelSouth = lc->parallel1 * kRadToDeg;
            p.parallelNorth = lc->parallel2 * kRadToDeg;
            p.datumName = datumName(lc->fdatum);
            break;
        case 64:
            p.refeasting = globe->refeasting;
            p.refnorthing = globe->refnorthing;
            p.datumName = datumName(globe->fdatum);
            break;
        case 65:
            p.reflatitude = ortho->reflatitude();
            p.reflongitude = ortho->reflongitude();
            p.refeasting = ortho->refeasting;
            p.refnorthing = ortho->refnorthing;
            p.datumName = datumName(ortho->fdatum);
            break;
        case 3007:
            p.reflatitude = globe->reflatitude();
            p.reflongitude = globe->reflongitude();
            p.refeasting = globe->refeasting;
            p.refnorthing = globe->refnorthing;
            break;
        default:
            break;
    }
    return p;
}

Tdatum* TlatLong::findDatum(const std::string& name) {
    if (const std::size_t at = name.find("epsg,"); at != std::string::npos) {
        std::string values = name.substr(at + 5);
        const double a = Tos::StrToDoubleUK(Tos::getnext(values));
        const double inverseFlattening = Tos::StrToDoubleUK(Tos::getnext(values));
        const double factor = Tos::StrToDoubleUK(Tos::getnext(values));
        epsgEllipsoid.param = TdatumParam();
        setEllipsoid(epsgEllipsoid.param, a, inverseFlattening);
        epsgEllipsoid.setfactor(factor);
        epsgEllipsoid.rescale();
        return &epsgEllipsoid;
    }
    if (const std::size_t equals = name.find('='); equals != std::string::npos) {
        Tdatum* last = datums->datum(datums->datums.count() - 1);
        datums->loaddatum(last->param, name.substr(equals + 1));
        last->setfactor(0.9996);
        last->rescale();
        return last;
    }
    const int row = Tos::IndexOfKey(&datums->datums, name);
    return row >= 0 ? datums->datum(row) : datums->datum(0);
}

std::string TlatLong::datumName(const Tdatum* value) const {
    if (!value || value == datums->wgs84) return {};
    if (value == &epsgEllipsoid) {
        const TdatumParam& e = value->param;
        return "epsg," + Tos::DoubleToStringUK(e.a, 10) + "," +
               Tos::DoubleToStringUK(e.a == e.b ? 0 : e.a / (e.a - e.b), 10) + "," +
               Tos::DoubleToStringUK(value->scalingfactor(), 10);
    }
    for (int row = 0; row < datums->datums.count(); ++row)
        if (datums->datum(row) == value) {
            const std::string& line = datums->datums[row];
            return line.substr(0, line.find('='));
        }
    return {};
}

// --- state-plane zones ---

TstatePlane& TlatLong::getSP() {
    if (!fsp) {
        fsp = std::make_unique<TstatePlane>();
        fsp->onSelect = [this](TObject* sender) { onStatePlane(sender); };
    }
    return *fsp;
}

void TlatLong::onStatePlane(TObject*) {
    const TstatePlane& zone = *fsp;
    if (zone.isTransverse) {
        setcode(61);
        tm->setRefLong(zone.reflong);
        tm->setRefLat(zone.reflat);
        tm->e0 = zone.refeasting;
        tm->n0 = zone.refnorthing;
        tm->F0 = zone.scaling;
    } else {
        setcode(62);
        lc->setreflong(zone.reflong);
        lc->setreflat(zone.reflat);
        lc->refeasting = zone.refeasting;
        lc->refnorthing = zone.refnorthing;
        lc->setps(zone.parallel1);
        lc->setpn(zone.parallel2);
    }
}

std::int32_t TlatLong::appropriateGrid(double scale, std::int32_t& units) {
    struct Step {
        double above;  // the interval applies to scales above this, or from it with atOrAbove
        bool atOrAbove;
        std::int32_t interval, units;
    };
    static constexpr Step steps[] = {{1000000, false, 5, 0}, {450000, false, 1, 0}, {250000, false, 30, 1},
                                     {150000, false, 20, 1}, {50000, false, 10, 1}, {25000, true, 5, 1},
                                     {8000, true, 1, 1},     {2000, true, 30, 2},   {1000, true, 10, 2},
                                     {200, true, 5, 2}};
    for (const Step& step : steps)
        if (scale > step.above || (step.atOrAbove && scale == step.above)) {
            units = step.units;
            return step.interval;
        }
    units = 2;
    return 1;
}
