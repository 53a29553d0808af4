/*
 * Converts between longitude/latitude and the plane coordinates of a projection chosen by number.
 * The number selects a table row whose functions prepare, project and unproject; an EPSG code adds
 * a datum shift on the geographic side. Parameters travel through one record: setP spreads it over
 * the live projection object and getP gathers it again, with datums passing as text. Choosing a
 * state-plane zone sets the same objects directly. The datum, grid-shift and projection managers
 * are globals shared by all instances and freed at the end of the run.
 */
#include "geometry/i_LL.h"

#include <exception>

#include "foundation/i_base_os.h"
#include "geometry/i_LL_epsg.h"
#include "geometry/i_LL_gridref.h"
#include "geometry/i_LL_interrupted.h"
#include "geometry/i_LL_ortho.h"
#include "geometry/i_LL_ostn.h"
#include "geometry/i_LL_projman.h"
#include "geometry/i_LL_stateplane.h"
#include "geometry/i_LL_table.h"
#include "geometry/i_LL_tm.h"
#include "geometry/i_LL_world.h"

// Stays null until a projection manager is made; epsgSupport then gives null and EPSG codes cannot
// be looked up.
TprojMan* projMan = nullptr;

namespace {

constexpr double kRadToDeg = 57.29577951308232;

// The EPSG support of the run, when the projection manager has made it.
Tepsg* epsgSupport() { return projMan ? projMan->epsg.get() : nullptr; }

// Frees the unit's globals at the end of the run, in the order the unit made them known.
struct TunitGlobals {
    // A TlatLong holds datumMan as a plain pointer, so none may be used after this has run.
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
    // The first instance makes the shared managers and later ones reuse them. An epsgCode of -1
    // means none: names get no suffix and conversions apply no shift.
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
    customProjection.add(projectionTerm("UTM"), 1);
    for (const std::int32_t code : {61, 62, 65, 3007, 64}) customProjection.add(getDisplayName(code), code);

    for (const std::int32_t code : {101, 99, 0, 66, 67}) standardProjections.add(getDisplayName(code), code);
    // Runs through 1 to 60, then jumps to 201 to 260; 61, 62, 64 and 65 in the gap belong to the
    // custom list above.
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
    // The code is stored even when it has no row or nothing to prepare. Callers that set
    // parameters call setcode first, so that their values follow whatever the preparation sets.
    if (const TcodeRow* row = codeRow(value); row && row->prepare) row->prepare(*this);
}

bool TlatLong::getIsLL() const { return fcode == 100 || fcode == 101; }

// --- conversions ---

bool TlatLong::getXY(double lon, double lat, double& x, double& y) {
    // A forward function may throw after writing one output, so both are kept for restoring. A
    // code without a forward function returns true and leaves x and y as they were.
    const double givenX = x, givenY = y;
    try {
        // Undoes the shift before projecting, the mirror of getLL, which unprojects first and
        // shifts last. lon and lat are copies, so the caller's values stay.
        if (epsgCode > 0) epsgShift.reverseTransformDegrees(lon, lat);
        if (const TcodeRow* row = codeRow(fcode); row && row->forward) row->forward(*this, lon, lat, x, y);
        return true;
    } catch (const std::exception&) {
        // Not reported: false is the failure, which callers projecting many points read.
        x = givenX;
        y = givenY;
        return false;
    }
}

void TlatLong::getLL(double& lon, double& lat, double x, double y) {
    // Set before the inverse runs, which can clear it to mark a point without a position; such a
    // point is not shifted. Exceptions are not caught here, unlike in getXY.
    validLL = true;
    if (const TcodeRow* row = codeRow(fcode); row && row->inverse) row->inverse(*this, lon, lat, x, y);
    if (validLL && epsgCode > 0) epsgShift.transformDegrees(lon, lat);
}

bool TlatLong::ProbablyLL(double minx, double miny, double maxx, double maxy) {
    return minx >= -180 && miny >= -90 && maxx <= 180 && maxy <= 90;
}

bool TlatLong::ProbablyNotLL(double minx, double miny, double maxx, double maxy) {
    return minx < -181 || miny < -90 || maxx > 181 || maxy > 90;
}

// --- names ---

std::string TlatLong::getDisplayName(std::int32_t code) const {
    const TcodeRow* row = codeRow(code);
    return row && row->displayName ? row->displayName(row->name, code) : std::string();
}

std::string TlatLong::getName() const {
    std::string name = getDisplayName(fcode);
    if (epsgCode >= 0) name += " (EPSG:" + std::to_string(epsgCode) + ")";
    return name;
}

// --- the parameter record ---

void TlatLong::takeEpsgShift() {
    // Looks up epsgCode into the record and takes the shift that goes with it. On failure the code
    // becomes 0, which switches shifting off in both conversions.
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
    // getP returns this very record, so a caller may edit it and hand it back; assigning it to
    // itself is skipped.
    if (&value != fp.get()) fp->assign(value);
    epsgCode = fp->epsgcode;
    // Must come before setcode, because the look-up fills the record, whose projection is read
    // next.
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

// Refreshes the object's own record and returns a reference to it, so a later call overwrites what
// an earlier one gave. With an EPSG code the values come from the look-up, not from the projection
// object.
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
            // lc keeps its angles in radians while the record holds degrees.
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

// Accepts three forms: "epsg," with axis, inverse flattening and factor; a name with "=" and
// values; or a plain name, where an unknown one gives row 0. "epsg,6378000,300,1" refills this
// object's own ellipsoid, so a pointer returned earlier for that form sees the new values.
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
        // The last row of the shared list is the slot for a datum given by its values; each such
        // text replaces what the row held for everyone using it.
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
        // Writes the values in the order findDatum reads them. Axes 6378000 and 6356740 differ by
        // 21260, giving 300; equal axes give 0, avoiding a division by zero.
        return "epsg," + Tos::DoubleToStringUK(e.a, 10) + "," +
               Tos::DoubleToStringUK(e.a == e.b ? 0 : e.a / (e.a - e.b), 10) + "," +
               Tos::DoubleToStringUK(value->scalingfactor(), 10);
    }
    for (int row = 0; row < datums->datums.count(); ++row)
        if (datums->datum(row) == value) {
            const std::string& line = datums->datums[row];
            // The part before "=" is the key findDatum searches for; a line without "=" is
            // returned whole.
            return line.substr(0, line.find('='));
        }
    return {};
}

// --- state-plane zones ---

TstatePlane& TlatLong::getSP() {
    if (!fsp) {
        fsp = std::make_unique<TstatePlane>();
        // The callback captures this object, so the zone selector must not outlive it.
        fsp->onSelect = [this](TObject* sender) { onStatePlane(sender); };
    }
    return *fsp;
}

void TlatLong::onStatePlane(TObject*) {
    const TstatePlane& zone = *fsp;
    if (zone.isTransverse) {
        // Switches projection before writing to tm, so that the zone's values are the ones that
        // remain.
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
    // The first match wins, so the rows must run from large scales to small. 300000 gives interval
    // 30 in units 1. Exactly 50000 fails its own row, which needs more, and takes 5 from the next;
    // exactly 25000 is accepted by its row.
    for (const Step& step : steps)
        if (scale > step.above || (step.atOrAbove && scale == step.above)) {
            units = step.units;
            return step.interval;
        }
    // Reached for scales below 200.
    units = 2;
    return 1;
}
