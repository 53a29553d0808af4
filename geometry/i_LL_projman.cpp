/*
 * Keeps the parameters of a coordinate system, moves points between a stored and a displayed
 * system, and maps projection codes to zones and picker lists. A definition read by setdef goes
 * either to the EPSG support of projMan or, key by key, through TrecordTarget into the record.
 * TLLlink compares two such records in checkIfSame and keeps the answer in fisSame, so that points
 * can pass unchanged; otherwise a point goes through longitude and latitude from one system to the
 * other.
 */
#include "geometry/i_LL_projman.h"

#include <algorithm>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "geometry/i_LL.h"
#include "geometry/i_LL_definition.h"
#include "geometry/i_LL_epsg.h"
#include "geometry/i_LL_table.h"

namespace {

// Where the keys of a record's definition text go.
class TrecordTarget : public TdefTarget {
public:
    explicit TrecordTarget(TProjParams& p) : p_(p) {}
    std::int32_t code() const override { return p_.projection; }
    void setcode(std::int32_t code) override { p_.projection = code; }
    void setNumber(TdefKey key, double value) override {
        switch (key) {
            case TdefKey::lat: p_.reflatitude = value; break;
            case TdefKey::lon: p_.reflongitude = value; break;
            case TdefKey::easting: p_.refeasting = value; break;
            case TdefKey::northing: p_.refnorthing = value; break;
            case TdefKey::scaling: p_.scaling = value; break;
            case TdefKey::south: p_.parallelSouth = value; break;
            case TdefKey::north: p_.parallelNorth = value; break;
            default: break;
        }
    }
    void setDatum(const std::string& name) override { p_.datumName = name; }
    void setSouthPositive(bool value) override { p_.southPositive = value; }

private:
    TProjParams& p_;
};

// Fills the record from the EPSG support; the EPSG code 0 when the code is unknown or the
// support does not exist yet (while the manager itself is being made).
void takeEpsg(TProjParams& p, const std::string& codeText) {
    const std::string code = Tos::Trim(codeText);
    // Tested from left to right: projMan may still be null, and std::stoi throws on text that is
    // not a number, so validCode has to come first.
    const bool found =
        projMan && projMan->epsg && Tepsg::validCode(code) && projMan->epsg->getPP(p, std::stoi(code));
    if (!found) p.epsgcode = 0;
}

struct TprojectionEntry {
    const char* term;
    std::int32_t code;
    bool fullOnly;  // only in the full lists
};

constexpr TprojectionEntry kProjectionEntries[] = {
    {"Raw latitude and longitude", 101, false},
    {"Undefined XY grid", 99, true},
    {"Universal Transverse Mercator", 1, false},
    {"UK National Grid", 0, true},
    {"Irish National Grid", 66, true},
    {"Irish Transverse Mercator", 67, true},
    {"Australian National Grid (1984)", 347, false},
    {"Australian National Grid (1994)", 447, false},
    {"French conic", 542, false},
    {"Mercator", 64, false},
    {"Transverse Mercator", 61, false},
    {"Lamberts conic", 62, false},
    {"Orthographic", 65, false},
    {"Azimuth equal area", 3007, false},
};

}  // namespace

// --- TProjParams ---

TProjParams::TProjParams() { setdef(settings()->readString("settings", "default projection", "UK National Grid")); }

void TProjParams::assign(const TProjParams& p) {
    reflatitude = p.reflatitude;
    reflongitude = p.reflongitude;
    refeasting = p.refeasting;
    refnorthing = p.refnorthing;
    parallelNorth = p.parallelNorth;
    parallelSouth = p.parallelSouth;
    scaling = p.scaling;
    datumName = p.datumName;
    projection = p.projection;
    epsgcode = p.epsgcode;
}

std::string TProjParams::getdef() const {
    // A positive code stands for the whole record: 27700 gives "epsg,27700" and no other field is
    // written. Both -1 and 0 lead to the full text.
    if (epsgcode > 0) return "epsg," + std::to_string(epsgcode);
    const TdefValues values{reflatitude,   reflongitude,  refeasting, refnorthing, parallelSouth,
                            parallelNorth, scaling,       datumName,  southPositive};
    return definitionText(projection, values, TdefDialect::record);
}

void TProjParams::setdef(const std::string& value) {
    if (value.empty()) {
        projection = 0;
        isdefined = false;
        return;
    }
    isdefined = true;
    std::string items = lowerAscii(value);
    const std::string first = Tos::getnext(items);
    if (first == "epsg") {
        takeEpsg(*this, items);
        return;
    }
    definitionCode(first, TdefDialect::record, projection);
    TrecordTarget target(*this);
    readDefinitionKeys(items, TdefDialect::record, target);
}

// --- TLLlink ---

TLLlink::TLLlink() : fpp(std::make_unique<TProjParams>()) {}

TLLlink::~TLLlink() = default;

void TLLlink::checkIfSame() {
    if (fLL) fLL->setP(*fpp);
    // The definition texts are compared, not the systems, so one system written as an EPSG code in
    // one record and as keys in the other counts as different and is converted.
    fisSame = fpp->projection == -1 || (fdisplayPP && fpp->getdef() == fdisplayPP->getdef());
}

void TLLlink::ToDisplay(double& x, double& y) {
    // Tested before fisSame, since the handler takes the place of the display system and must see
    // the point even if the records match.
    if (onToDisplay) {
        pendingx = x;
        pendingy = y;
        fLL->getLL(pendingx, pendingy, x, y);
        onToDisplay(this);
        x = pendingx;
        y = pendingy;
        return;
    }
    if (fisSame) return;
    double lon = x, lat = y;
    fLL->getLL(lon, lat, x, y);
    fDisplayLL->getXY(lon, lat, x, y);
}

void TLLlink::ToDisplay(TpolyXyValues& xy) {
    if (fisSame) return;
    for (Txyvalues& ring : xy)
        for (xyrec& point : ring) ToDisplay(point.x, point.y);
}

void TLLlink::ToRaw(double& x, double& y) {
    double lon = x, lat = y;
    // With a handler set, x and y are taken as degrees already, so the step through the display
    // system is left out.
    if (!onToDisplay) {
        if (fisSame) return;
        fDisplayLL->getLL(lon, lat, x, y);
    }
    fLL->getXY(lon, lat, x, y);
}

void TLLlink::ToRawBounds(double& x1, double& y1, double& x2, double& y2) {
    convertBounds(x1, y1, x2, y2, [this](double& x, double& y) { ToRaw(x, y); });
}

void TLLlink::ToDisplayBounds(double& x1, double& y1, double& x2, double& y2) {
    if (fisSame) return;
    convertBounds(x1, y1, x2, y2, [this](double& x, double& y) { ToDisplay(x, y); });
}

// Converts all four corners, since a turned or mirrored box can have its extremes at any of them,
// and sorts the result: if convert negates y, the box 0, 0, 10, 20 becomes 0, -20, 10, 0.
void TLLlink::convertBounds(double& x1, double& y1, double& x2, double& y2, const Convert& convert) {
    double xs[4] = {x1, x2, x1, x2};
    double ys[4] = {y1, y1, y2, y2};
    for (int i = 0; i < 4; ++i) convert(xs[i], ys[i]);
    x1 = *std::min_element(xs, xs + 4);
    x2 = *std::max_element(xs, xs + 4);
    y1 = *std::min_element(ys, ys + 4);
    y2 = *std::max_element(ys, ys + 4);
}

// --- TprojMan ---

TprojMan::TprojMan() {
    ll = std::make_unique<TlatLong>();
    flist = std::make_unique<TStringList>();
    epsg = std::make_unique<Tepsg>();
}

TprojMan::~TprojMan() {
    // Reset by hand to make epsg go last; the members would otherwise be destroyed in reverse
    // order, epsg first.
    flist.reset();
    ll.reset();
    epsg.reset();
}

// The manager owns the list and reuses it, so a pointer from an earlier call shows the new
// content: 14 entries when full, else 10.
TStringList* TprojMan::fill(bool full) {
    flist->clear();
    for (const TprojectionEntry& entry : kProjectionEntries)
        if (full || !entry.fullOnly) flist->add(projectionTerm(entry.term), entry.code);
    return flist.get();
}

TStringList* TprojMan::getList() { return fill(true); }

TStringList* TprojMan::getSList() { return fill(true); }

TStringList* TprojMan::getBaseList() { return fill(false); }

TStringList* TprojMan::getCList() {
    flist->clear();
    return flist.get();
}

// Ranges that carry a zone are split, other codes come back with zone 0: 231 gives family 1, zone
// 31, south; 356 gives 347 with zone 56. A zone outside the family's range is moved to its nearest
// end, so 300 gives zone 47.
int TprojMan::basecode(int code, int& zone, bool& south) {
    zone = 0;
    south = false;
    if (code >= 1 && code <= 60) {
        zone = code;
        return 1;
    }
    if (code >= 201 && code <= 260) {
        zone = code - 200;
        south = true;
        return 1;
    }
    if (code >= 300 && code <= 399) {
        zone = std::clamp(code - 300, 47, 58);
        return 347;
    }
    if (code >= 400 && code <= 499) {
        zone = std::clamp(code - 400, 47, 58);
        return 447;
    }
    if (code >= 500 && code <= 599) {
        zone = std::clamp(code - 500, 42, 50);
        return 542;
    }
    return code;
}

int TprojMan::getcode(int basecode, int zone, bool south) {
    switch (basecode) {
        case 1: {
            const int utmZone = std::clamp(zone, 1, 60);
            return south ? utmZone + 200 : utmZone;
        }
        case 347:
        // The family code is itself that of its lowest zone, so the offset is counted from 47:
        // zone 56 of 347 gives 356, zone 60 is held at 58 and gives 358, and zone 0 gives plain
        // 347.
        case 447: return zone > 46 ? basecode + std::min(zone, 58) - 47 : basecode;
        case 542: return zone > 41 ? 542 + std::min(zone, 50) - 42 : 542;
        default: return basecode;
    }
}
