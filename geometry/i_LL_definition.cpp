/*
 * Turns a coordinate system into definition text or a MapInfo clause and reads both back. In a
 * definition the first item picks the code, and the keys after it go one by one to a target
 * object. The code must be in force before the keys, because it decides what a key means and which
 * projection object receives it. A MapInfo clause is split into items and checked in full before
 * the system changes; its numbers are then compared with the known grids to find the most specific
 * code. Both readers drop the EPSG code once they change the system, so that getdef() describes
 * the new one.
 */
#include "geometry/i_LL_definition.h"

#include <charconv>
#include <cmath>

#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "geometry/i_LL.h"
#include "geometry/i_LL_epsg.h"
#include "geometry/i_LL_ortho.h"
#include "geometry/i_LL_projman.h"
#include "geometry/i_LL_table.h"
#include "geometry/i_LL_tm.h"
#include "geometry/i_LL_world.h"

namespace {

constexpr double kRadToDeg = 57.29577951308232;

// Zoned grids keep the zone in the code: UTM north is the zone itself, UTM south the zone plus
// 200, the two Australian grids 300 or 400 plus zones 47 to 58, and the French one 500 plus zones
// 42 to 50.
bool isUTMNorth(std::int32_t code) { return code >= 1 && code <= 60; }
bool isUTMSouth(std::int32_t code) { return code >= 201 && code <= 260; }
bool isAus84(std::int32_t code) { return code >= 347 && code <= 358; }
bool isAus94(std::int32_t code) { return code >= 447 && code <= 458; }
bool isFrench(std::int32_t code) { return code >= 542 && code <= 550; }

// --- names and keys ---

struct TnamedCode {
    const char* name;
    std::int32_t code;
    // Accepted when a parameter record is read, but not in the definition of a coordinate system
    // object.
    bool recordOnly;
};

// Names are in lower case and compared exactly, so callers must lower the text first. A zoned grid
// gets its base code here, for example 1 for "utm", until a zone key replaces it.
const TnamedCode namedCodes[] = {
    {"none", -1, true},
    {"uk national grid", 0, false},
    {"irish national grid", 66, false},
    {"irish transverse mercator", 67, false},
    {"australian national grid (1984)", 300, false},
    {"australian national grid (1994)", 400, false},
    {"french conic", 500, false},
    {"utm", 1, false},
    {"transverse mercator", 61, false},
    {"lamberts conic", 62, false},
    {"mercator", 64, false},
    {"lat/long (wgs84)", 101, false},
    {"wgs84", 101, true},
    {"lat/long", 100, false},
    {"azimuth equal area", 3007, false},
    {"orthographic", 65, false},
    {"unspecified xy", 99, false},
};

struct TkeyRule {
    // For zoned grids this is the base code, such as 1 or 300, not the code of a zone.
    std::int32_t code;
    const char* key;
    TdefKey meaning;
    bool recordOnly;
};

// A key counts only under the code in force when it is read. Once "zone=n30" has set code 30 on
// the coordinate system object, later keys find no rule and are ignored.
const TkeyRule keyRules[] = {
    {1, "zone", TdefKey::zone, false},
    {1, "datum", TdefKey::datum, true},
    {61, "lat", TdefKey::lat, false},
    {61, "long", TdefKey::lon, false},
    {61, "easting", TdefKey::easting, false},
    {61, "northing", TdefKey::northing, false},
    {61, "scaling", TdefKey::scaling, false},
    {61, "datum", TdefKey::datum, false},
    {61, "south positive", TdefKey::southPositive, false},
    {62, "lat", TdefKey::lat, false},
    {62, "long", TdefKey::lon, false},
    {62, "easting", TdefKey::easting, false},
    {62, "northing", TdefKey::northing, false},
    {62, "south", TdefKey::south, false},
    {62, "north", TdefKey::north, false},
    {62, "datum", TdefKey::datum, false},
    {64, "easting", TdefKey::easting, false},
    {64, "northing", TdefKey::northing, false},
    {64, "datum", TdefKey::datum, false},
    {65, "lat", TdefKey::lat, false},
    {65, "long", TdefKey::lon, false},
    {65, "easting", TdefKey::easting, false},
    {65, "northing", TdefKey::northing, false},
    {100, "datum", TdefKey::datum, false},
    {300, "zone", TdefKey::zone, false},
    {400, "zone", TdefKey::zone, false},
    {500, "zone", TdefKey::zone, false},
    {3007, "lat", TdefKey::lat, false},
    {3007, "long", TdefKey::lon, false},
    {3007, "easting", TdefKey::easting, false},
    {3007, "northing", TdefKey::northing, false},
};

// A whole number that is all of the text.
bool readInteger(const std::string& text, std::int32_t& value) {
    const char* end = text.data() + text.size();
    // The number has to end where the text ends, so "30a" fails, as do a leading space, a plus
    // sign and a value beyond 32 bits.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty();
}

// The number that the text begins with (digits, sign and point); false when none, or when
// it lies beyond the range of a double.
bool leadingNumber(const std::string& text, double& value) {
    // Cuts at the first other character, so "0.9996 x" reads as 0.9996. Exponents are not
    // understood: "1e5" reads as 1. When every character fits, the length is npos and the whole
    // text is taken.
    const std::size_t length = text.find_first_not_of("+-.0123456789");
    return Tos::StrToDoubleUK(text.substr(0, length), value) && std::isfinite(value);
}

// The whole number that the text begins with; 0 when it begins with no digit.
std::int32_t leadingDigits(const std::string& text) {
    std::int32_t value = 0;
    // from_chars leaves the value alone on failure, so a number too large for 32 bits also gives
    // 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// --- the coordinate system object's side ---

// Applies the keys of a definition to the projection object of the code in force.
class TlatLongKeys : public TdefTarget {
public:
    // Keeps a reference, so the adapter must not outlive the coordinate system it fills.
    explicit TlatLongKeys(TlatLong& ll) : ll(ll) {}
    // Asked of the object each time and not cached, so a code changed by a zone key governs the
    // keys that follow.
    std::int32_t code() const override { return ll.projection(); }
    void setcode(std::int32_t code) override { ll.setcode(code); }

    // The projection objects are used without a null check: setcode() must have prepared the one
    // for the code in force. Codes 64 and 3007 share the globe object.
    void setNumber(TdefKey key, double value) override {
        switch (code()) {
            case 61: transverse(key, value); break;
            case 62: lambert(key, value); break;
            case 64:
            case 3007: origin(*ll.globe, key, value); break;
            case 65: origin(*ll.ortho, key, value); break;
            default: break;
        }
    }

    // The orthographic and equal-area codes and the fixed or zoned grids take no datum here; the
    // name is looked up and then dropped.
    void setDatum(const std::string& name) override {
        Tdatum* datum = ll.findDatum(name);
        switch (code()) {
            case 61: ll.tm->setDatum(datum); break;
            case 62: ll.lc->fdatum = datum; break;
            case 64: ll.globe->fdatum = datum; break;
            case 100: ll.raw->fdatum = datum; break;
            default: break;
        }
    }

    void setSouthPositive(bool value) override {
        if (code() == 61) ll.tm->southPositive = value;
    }

private:
    void transverse(TdefKey key, double value) {
        Ttm& tm = *ll.tm;
        switch (key) {
            case TdefKey::lat: tm.setRefLat(value); break;
            case TdefKey::lon: tm.setRefLong(value); break;
            case TdefKey::easting: tm.e0 = value; break;
            case TdefKey::northing: tm.n0 = value; break;
            case TdefKey::scaling: tm.F0 = value; break;
            default: break;
        }
    }

    // Angles go through the setters because the definition gives degrees while the object holds
    // radians, as conicClause() shows when it converts them back. Eastings and northings are
    // stored as they come.
    void lambert(TdefKey key, double value) {
        TLambertsConic& lc = *ll.lc;
        switch (key) {
            case TdefKey::lat: lc.setreflat(value); break;
            case TdefKey::lon: lc.setreflong(value); break;
            case TdefKey::easting: lc.refeasting = value; break;
            case TdefKey::northing: lc.refnorthing = value; break;
            case TdefKey::south: lc.setps(value); break;
            case TdefKey::north: lc.setpn(value); break;
            default: break;
        }
    }

    // Mercator, the azimuthal equal-area and the orthographic projections.
    template <class Projection>
    static void origin(Projection& p, TdefKey key, double value) {
        // Needs nothing but matching member names, so the globe and orthographic classes can share
        // it without a common base.
        switch (key) {
            case TdefKey::lat: p.setreflat(value); break;
            case TdefKey::lon: p.setreflong(value); break;
            case TdefKey::easting: p.refeasting = value; break;
            case TdefKey::northing: p.refnorthing = value; break;
            default: break;
        }
    }

    TlatLong& ll;
};

// The system of an EPSG code given as text; the object stays as it was when the EPSG
// support does not know the code.
void takeEpsg(TlatLong& ll, const std::string& codeText) {
    // The code text is checked before std::stoi, which throws on text that is no number or is out
    // of range.
    if (!projMan || !projMan->epsg || !Tepsg::validCode(codeText)) return;
    const std::int32_t code = std::stoi(codeText);
    TProjParams record;
    // The lookup fills a local record, so nothing of it reaches the system when it fails.
    if (!projMan->epsg->getPP(record, code)) return;
    ll.setP(record);
    // Set after setP(), so the EPSG code holds whatever setP() leaves in that field.
    ll.epsgCode = code;
}

// --- the object's MapInfo clauses ---

std::string mifNumber(double value) { return "," + definitionNumber(value); }

// The MapInfo number of a projection's datum; a projection without one is on WGS84.
std::string mifDatumNumber(const TlatLong& ll, const Tdatum* datum) {
    return std::to_string(datum ? datum->mifcode : ll.datums->wgs84->mifcode);
}

// A transverse Mercator zone of the UTM or Australian grids.
std::string zoneClause(const std::string& datumNumber, double meridian, const char* northing) {
    // The scale 0.9996, the easting 500000 and the northing must stay the numbers that
    // mifTransverseCode() tests for, or a written zone would read back as a general transverse
    // Mercator.
    return "Earth Projection 8," + datumNumber + ",\"m\"" + mifNumber(meridian) + ",0,0.9996,500000," + northing;
}

std::string transverseClause(const TlatLong& ll) {
    const Ttm& tm = *ll.tm;
    // Longitude comes before latitude, followed by scale, easting and northing: the order in which
    // takeMifTransverse() takes them from its list.
    return "Earth projection 8," + mifDatumNumber(ll, tm.datum()) + ",\"m\"" + mifNumber(tm.RefLongitude()) +
           mifNumber(tm.RefLatitude()) + mifNumber(tm.scalefactor()) + mifNumber(tm.RefEasting()) +
           mifNumber(tm.RefNorthing());
}

std::string conicClause(const TlatLong& ll) {
    const TLambertsConic& lc = *ll.lc;
    // The conic's angles are held in radians and written in degrees, in the order that
    // takeMifConic() reads.
    return "Earth projection 3," + mifDatumNumber(ll, lc.fdatum) + ",\"m\"" + mifNumber(lc.reflong * kRadToDeg) +
           mifNumber(lc.reflat * kRadToDeg) + mifNumber(lc.parallel1 * kRadToDeg) +
           mifNumber(lc.parallel2 * kRadToDeg) + mifNumber(lc.refeasting) + mifNumber(lc.refnorthing);
}

// The clause after "CoordSys " of the object's code.
std::string mifClause(const TlatLong& ll) {
    const std::int32_t code = ll.projection();
    // The meridian follows from the zone: code 30 gives 30 * 6 - 183 = -3, and code 230 the same
    // with a northing of 10000000. For the Australian grids code 347 gives 99 and code 358 gives
    // 165.
    if (isUTMNorth(code)) return zoneClause(mifDatumNumber(ll, ll.utm->datum()), code * 6 - 183, "0");
    if (isUTMSouth(code)) return zoneClause(mifDatumNumber(ll, ll.utm->datum()), (code - 200) * 6 - 183, "10000000");
    if (isAus84(code)) return zoneClause("13", (code - 347) * 6 + 99, "10000000");
    if (isAus94(code)) return zoneClause("33", (code - 447) * 6 + 99, "10000000");
    // With no clause for the French zones, getMIF() returns just "CoordSys " for them.
    if (isFrench(code)) return "";
    switch (code) {
        // These numbers appear again in the grid table of mifTransverseCode(), which needs them
        // equal to recognise the clause. Change both together.
        case 0: return "Earth Projection 8,79,\"m\",-2,49,0.9996012717,400000,-100000";
        case 61: return transverseClause(ll);
        case 62: return conicClause(ll);
        case 66: return "Earth Projection 8,42,\"m\",-8,53.5,1.000035,200000,250000";
        case 67: return "Earth Projection 8,33,\"m\",-8,53.5,0.999820,600000,750000";
        case 100: return "Earth projection 1," + mifDatumNumber(ll, ll.raw->fdatum);
        // Datum number 104 is what setMIF() looks for to choose code 101 rather than 100.
        case 101: return "Earth projection 1,104";
        // Codes without a case of their own, among them 64, 65 and 3007, are written as plain
        // metres, which setMIF() reads back as code 99.
        default: return "NonEarth Units \"m\"";
    }
}

// Records why a clause was refused.
bool refuseMif(const std::string& why) {
    // The message is dropped when there is no services object; the false result lets a caller
    // refuse and return in one statement.
    if (os) os->seterr(why);
    return false;
}

// A Lambert conic clause: reference longitude and latitude, the southern and northern
// parallels, false easting and northing.
void takeMifConic(TlatLong& ll, Tdatum* datum, const std::vector<double>& n) {
    // Must come first, since it prepares the conic object that the next lines fill.
    ll.setcode(62);
    TLambertsConic& lc = *ll.lc;
    lc.setreflong(n[0]), lc.setreflat(n[1]), lc.setps(n[2]), lc.setpn(n[3]);
    lc.refeasting = n[4], lc.refnorthing = n[5];
    lc.fdatum = datum;
}

// A transverse Mercator clause: reference longitude and latitude, scale factor, false
// easting and northing; the general projection takes it, and a grid it names becomes the code.
void takeMifTransverse(TlatLong& ll, Tdatum* datum, std::int32_t datumNumber, const std::vector<double>& n) {
    // The general projection is filled before the grid is known, so a clause that matches no grid
    // is already complete when the function returns early.
    ll.setcode(61);
    Ttm& tm = *ll.tm;
    tm.setDatum(datum);
    tm.setRefLong(n[0]), tm.setRefLat(n[1]);
    tm.F0 = n[2], tm.e0 = n[3], tm.n0 = n[4];
    const std::int32_t code = mifTransverseCode(datumNumber, n);
    if (code == 61) return;
    ll.setcode(code);
    // setDatum() on the general projection does not reach the UTM object, so a UTM code needs the
    // datum handed over again. The other grids found this way are given none.
    if (isUTMNorth(code) || isUTMSouth(code)) ll.utm->setDatum(datum);
}

}  // namespace

// --- the grammar ---

std::string definitionNumber(double value) { return Tos::DoubleToStringUK(value, 10); }

std::string definitionText(std::int32_t code, const TdefValues& v, TdefDialect dialect) {
    const TcodeRow* row = codeRow(code);
    // A code without a row, or a row without a writer, gives an empty text.
    return row && row->definition ? row->definition(row->name, code, v, dialect) : std::string();
}

bool definitionCode(const std::string& firstItem, TdefDialect dialect, std::int32_t& code) {
    // `code` is written only on a match, so the caller's preset survives an unknown name. "wgs84"
    // gives 101 for a record but is unknown for an object.
    for (const TnamedCode& named : namedCodes)
        if (firstItem == named.name && (dialect == TdefDialect::record || !named.recordOnly)) {
            code = named.code;
            return true;
        }
    // In an object's definition any first item that begins with "type" means latitude/longitude on
    // WGS84.
    if (dialect == TdefDialect::object && firstItem.starts_with("type")) {
        code = 101;
        return true;
    }
    return false;
}

TdefKey definitionKey(std::int32_t code, const std::string& key, TdefDialect dialect) {
    // Unknown keys, and record keys met in an object's definition, come out as ignored, so they do
    // not stop the reading.
    for (const TkeyRule& rule : keyRules)
        if (rule.code == code && key == rule.key && (dialect == TdefDialect::record || !rule.recordOnly))
            return rule.meaning;
    return TdefKey::ignored;
}

bool definitionZone(std::int32_t code, const std::string& value, std::int32_t& zoneCode) {
    std::int32_t zone = 0;
    switch (code) {
        case 1: {
            // The first character is taken as the hemisphere letter and cut off: "s33" gives 233
            // and "n33" gives 33, and a letter other than s counts as north. The empty test must
            // come first because substr(1) throws on an empty text.
            if (value.empty() || !readInteger(Tos::Trim(value.substr(1)), zone) || zone < 1 || zone > 60) return false;
            zoneCode = value.front() == 's' ? zone + 200 : zone;
            return true;
        }
        case 300:
        case 400:
            if (!readInteger(value, zone) || zone < 47 || zone > 58) return false;
            break;
        case 500:
            if (!readInteger(value, zone) || zone < 42 || zone > 50) return false;
            break;
        default: return false;
    }
    // The Australian and French codes are the base plus the zone: 300 and "56" give 356, 500 and
    // "44" give 544.
    zoneCode = code + zone;
    return true;
}

// Keys are compared in lower case, so the caller must lower the text first. Items are taken left
// to right, and of two equal keys the later one wins.
void readDefinitionKeys(std::string items, TdefDialect dialect, TdefTarget& target) {
    while (!items.empty()) {
        const std::string item = Tos::getnext(items);
        const std::size_t eq = item.find('=');
        // An item without "=" is passed over, and the reading goes on with the next one.
        if (eq == std::string::npos) continue;
        const std::string key = Tos::Trim(item.substr(0, eq));
        const std::string value = Tos::Trim(item.substr(eq + 1));
        // The code is asked for anew with each item, because a zone key may just have changed it.
        const TdefKey meaning = definitionKey(target.code(), key, dialect);
        std::int32_t zoneCode = 0;
        double number = 0;
        switch (meaning) {
            case TdefKey::ignored: break;
            case TdefKey::zone:
                // A zone that does not read or is out of range leaves the code as it was.
                if (definitionZone(target.code(), value, zoneCode)) target.setcode(zoneCode);
                break;
            case TdefKey::datum: target.setDatum(value); break;
            case TdefKey::southPositive: target.setSouthPositive(value == "yes"); break;
            default:
                // A number beyond the range of a double reads as an infinity: skipped too.
                if (Tos::StrToDoubleUK(value, number) && std::isfinite(number)) target.setNumber(meaning, number);
                break;
        }
    }
}

// --- MapInfo clause items ---

TmifClause readMifClause(const std::string& text) {
    TmifClause clause;
    // Lowered and trimmed first, so the prefix tests hold for any spelling of case. The leading
    // "CoordSys" is optional.
    std::string s = lowerAscii(Tos::Trim(text));
    if (s.starts_with("coordsys")) s = Tos::Trim(s.substr(8));
    if (s.starts_with("nonearth")) {
        clause.nonEarth = true;
        return clause;
    }
    if (!s.starts_with("earth projection")) return clause;
    s = Tos::Trim(s.substr(16));
    // In "Earth Projection 8,79,"m",-2,49" the type is 8 and the datum number 79; the unit becomes
    // rest[0] and the first projection number, -2, rest[1].
    clause.type = leadingDigits(Tos::getnext(s));
    clause.datumNumber = leadingDigits(Tos::getnext(s));
    while (!s.empty()) clause.rest.push_back(Tos::getnext(s));
    return clause;
}

bool mifNumbers(const TmifClause& clause, std::size_t count, std::vector<double>& numbers) {
    numbers.assign(count, 0);
    // One item more than the numbers is required because rest[0] holds the unit; this is also why
    // the loop reads at i + 1. Items beyond the count are ignored.
    if (clause.rest.size() < count + 1) return false;
    for (std::size_t i = 0; i < count; ++i)
        if (!leadingNumber(clause.rest[i + 1], numbers[i])) return false;
    return true;
}

// Needs at least five numbers in n, which mifNumbers() provides for a type 8 clause. All
// comparisons are exact: a slightly different scale or easting falls through to the general code
// 61, which loses nothing.
std::int32_t mifTransverseCode(std::int32_t datumNumber, const std::vector<double>& n) {
    const double lon = n[0], lat = n[1], scale = n[2], easting = n[3], northing = n[4];
    // The zone whose central meridian is this longitude: -3 gives 30, while 0 gives 30.5 and is no
    // UTM meridian.
    const double zone = (lon + 183) / 6;
    if (zone == std::floor(zone) && zone >= 1 && zone <= 60 && lat == 0 && scale == 0.9996 && easting == 500000) {
        if (northing == 0) return static_cast<std::int32_t>(zone);
        if (northing == 10000000) {
            // Longitude 153 gives 9, so datum 13 leads to code 356 and datum 33 to 456. With
            // another datum it is UTM zone 56 south, code 256.
            const auto australian = static_cast<std::int32_t>(std::lround((lon - 99) / 6));
            if (lon >= 99 && lon <= 165 && datumNumber == 13) return 347 + australian;
            if (lon >= 99 && lon <= 165 && datumNumber == 33) return 447 + australian;
            return static_cast<std::int32_t>(zone) + 200;
        }
    }
    if (lon == -8 && lat == 53.5 && easting == 200000 && northing == 2500000) return 67;
    // the fixed grids as the coordinate system object writes them
    struct Tgrid {
        std::int32_t code, datum;
        double lon, lat, scale, easting, northing;
    };
    constexpr Tgrid grids[] = {
        {0, 79, -2, 49, 0.9996012717, 400000, -100000},
        {66, 42, -8, 53.5, 1.000035, 200000, 250000},
        {67, 33, -8, 53.5, 0.999820, 600000, 750000},
    };
    // The datum number has to match as well; the same numbers on another datum stay a general
    // projection that keeps that datum.
    for (const Tgrid& g : grids)
        if (datumNumber == g.datum && lon == g.lon && lat == g.lat && scale == g.scale && easting == g.easting &&
            northing == g.northing)
            return g.code;
    return 61;
}

// --- TlatLong ---

std::string TlatLong::getdef() const { return epsgCode >= 0 ? "epsg," + std::to_string(epsgCode) : defstr(fcode); }

std::string TlatLong::defstr(std::int32_t code) const {
    const TcodeRow* row = codeRow(code);
    // The parameters come from the current projection objects even when `code` is not the code in
    // force. A row without a value reader is written from default values.
    return definitionText(code, row && row->values ? row->values(*this) : TdefValues(), TdefDialect::object);
}

void TlatLong::setdef(const std::string& value) {
    // Cleared before anything is read, so this holds on each path; takeEpsg() sets it again on
    // success.
    epsgCode = -1;
    if (value.empty()) {
        setcode(99);
        return;
    }
    std::string items = lowerAscii(value);
    const std::string first = Tos::getnext(items);
    if (first == "epsg") {
        takeEpsg(*this, items);
        return;
    }
    // Preset with the current code. When the first item is no known name, the projection stays and
    // the remaining keys adjust it.
    std::int32_t code = fcode;
    if (definitionCode(first, TdefDialect::object, code)) setcode(code);
    // Made after setcode(), because the keys are stored straight into the projection object of the
    // new code.
    TlatLongKeys keys(*this);
    readDefinitionKeys(items, TdefDialect::object, keys);
}

std::string TlatLong::getMIF() const { return "CoordSys " + mifClause(*this); }

bool TlatLong::setMIF(const std::string& value) {
    const TmifClause clause = readMifClause(value);
    // A non-earth clause gets type 0, so that none of the type tests below can match it.
    const std::int32_t type = clause.nonEarth ? 0 : clause.type;
    std::int32_t fixedCode = -1;
    if (clause.nonEarth) fixedCode = 99;
    if (type == 1 && clause.datumNumber == 104) fixedCode = 101;
    if (type == 42) fixedCode = 66;
    if (type == 79) fixedCode = 0;
    if (fixedCode >= 0) {
        epsgCode = -1;
        setcode(fixedCode);
        return true;
    }
    // Other projection types are accepted but change nothing, so a true result does not prove that
    // the clause was applied.
    if (type != 1 && type != 3 && type != 8) return true;
    std::vector<double> numbers;
    // A conic needs six numbers and a transverse Mercator five; latitude/longitude needs none and
    // skips the check.
    if (type != 1 && !mifNumbers(clause, type == 3 ? 6 : 5, numbers))
        return refuseMif("MapInfo clause without its numbers: " + value);
    Tdatum* datum = datums->mifDatum(clause.datumNumber);
    if (!datum) return refuseMif("unknown MapInfo datum number " + std::to_string(clause.datumNumber));
    // The first change to the system, placed after both refusals so that a refused clause leaves
    // everything as it was.
    epsgCode = -1;
    if (type == 1) {
        // Prepares the latitude/longitude object before the datum is stored in it.
        setcode(100);
        raw->fdatum = datum;
    } else if (type == 3) {
        takeMifConic(*this, datum, numbers);
    } else {
        takeMifTransverse(*this, datum, clause.datumNumber, numbers);
    }
    return true;
}
