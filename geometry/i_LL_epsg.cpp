/*
 * Turns the WKT text of a coordinate system into key=value lines, keeps these in one file per
 * code, and fills projection records from them. WKTtoList makes the lines, and getPP reads them
 * back as a record in degrees and metres. Filling a record also loads the datum shift into the
 * shared member w, which therefore belongs to the record filled last. The constructor brings the
 * files and the master list up to date before other methods use them.
 */
#include "geometry/i_LL_epsg.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "foundation/i_date.h"
#include "geometry/i_LL_projman.h"
#include "platform/text_encoding.h"

namespace {

// Divides an angle unit given in radians, so that a degree comes out as about 1 and a grad
// (0.015707963) as 0.9.
constexpr double kRadiansPerDegree = 0.017453292519943;
constexpr const char* kAiry = "6377563.396,299.3249646";
constexpr const char* kTransverse = "Transverse_Mercator";
constexpr const char* kTransverseSouth = "Transverse_Mercator_South_Orientated";

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Each item of a WKT handed on in turn: the texts between commas outside double quotes,
// without the quotes, trimmed. One buffer for all: regeneration reads thousands of codes.
template <class Each>
void forEachWktItem(const std::string& s, Each each) {
    // A quote ends a piece but not the item, so the pieces around it are appended to one another:
    // UNIT["metre",1] gives "UNIT[metre" and then "1]". The view handed on points into this buffer
    // and holds only during the call.
    std::string item;
    bool quoted = false;
    for (std::size_t from = 0, at = 0;; from = ++at) {
        while (at < s.size() && s[at] != '"' && (quoted || s[at] != ',')) ++at;
        item.append(s, from, at - from);
        if (at == s.size()) break;
        if (s[at] == '"') {
            quoted = !quoted;
            continue;
        }
        each(trimmedView(item));
        item.clear();
    }
    each(trimmedView(item));
}

std::string_view withoutTrailing(std::string_view s, char c) {
    while (!s.empty() && s.back() == c) s.remove_suffix(1);
    return s;
}

std::string joined(std::string_view a, std::string_view b) {
    std::string out;
    out.reserve(a.size() + b.size());
    return out.append(a).append(b);
}

// The key line that a value makes of the element line it continues.
std::string continuedLine(const std::string& line, std::string_view value) {
    // The first value rewrites the opening line as a key, so a second value no longer matches a
    // bracketed prefix and reaches the last return. "SPHEROID[Airy 1830" becomes
    // "spheroid=6377563.396" and then "spheroid=6377563.396,299.3249646".
    if (startsWith(line, "ANGLEUNIT["))
        return "angle units=" + Tos::DoubleToStrUK(Tos::StrToDoubleUK(std::string(value)) / kRadiansPerDegree, 8);
    if (startsWith(line, "UNIT[")) return joined("units=", value);
    if (startsWith(line, "PRIMEM[")) return joined("meridian=", value);
    if (startsWith(line, "SPHEROID[")) return joined("spheroid=", value);
    if (startsWith(line, "PARAMETER[")) return joined(line.substr(line.find('[') + 1) + "=", value);
    return joined(line + ",", value);
}

double readNumber(const TStringList& list, const std::string& key, double fallback) {
    double value = 0;
    return Tos::StrToDoubleUK(Tos::ReadS(&list, key, ""), value) ? value : fallback;
}

std::string codeText(std::int32_t code) { return std::to_string(code); }

// The values of a code's line in the shift list; empty without one.
std::string shiftLine(const TStringList& list, const std::string& code) {
    // The equals sign belongs to the search text, so that code 2770 does not find the line of
    // 27700. With duplicate lines the first one counts.
    const std::string key = code + "=";
    for (int i = 0; i < list.count(); ++i)
        if (startsWith(list[i], key)) return list[i].substr(key.size());
    return {};
}

}  // namespace

Tepsg::Tepsg() : Tepsg(os ? os->basedir() : std::string(), os ? os->appDataDir() : std::string()) {}

Tepsg::Tepsg(std::string programFolder, std::string userFolder)
    : programDir(std::move(programFolder)), userDir(std::move(userFolder)) {
    w.negativeParams = true;
    update();
}

std::string Tepsg::wktFile(const std::string& code) const { return userDir + "epsg/prj/" + code + ".prj"; }
std::string Tepsg::keyFile(const std::string& code) const { return userDir + "epsg/" + code + ".ini"; }
std::string Tepsg::listFile() const { return userDir + "epsg list.txt"; }

bool Tepsg::validCode(const std::string& code) {
    // Nine digits stay below the limit of a 32-bit int, so std::stoi cannot overflow on a code
    // that passed here.
    return !code.empty() && code.size() <= 9 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// --- keeping the per-code files up to date ---

void Tepsg::update() {
    const std::string shifts = "epsg towgs84.txt";
    // Copied only when the user folder has no list yet; an existing one is kept as it is.
    if (!os->FileExists(userDir + shifts) && os->FileExists(programDir + shifts))
        os->copyfile(programDir + shifts, userDir + shifts);
    if (os->FileExists(userDir + shifts)) towgsList.loadFromFile(userDir + shifts);

    const std::string source = programDir + "epsg.txt";
    // Without the source the master list is not loaded either, but key files made earlier still
    // serve supported and getPP.
    if (!os->FileExists(source)) return;
    if (!os->DirectoryExists(userDir + "epsg")) {
        os->MakeDirectory(userDir + "epsg/");
        regenerate();
        return;
    }
    // The time of this file is compared with that of the source. A missing file counts as time 0,
    // older than the source, and leads to regeneration.
    const std::string stamp = wktFile("300");
    const TDateTime sourceTime = os->FileLastModified(source);
    const TDateTime stampTime = os->FileExists(stamp) ? os->FileLastModified(stamp) : 0;
    if (dateman) {
        log(source + "  " + dateman->LongDateTimestrDT(sourceTime));
        log(stamp + " " + dateman->LongDateTimestrDT(stampTime));
    }
    if (sourceTime > stampTime)
        regenerate();
    else
        loadMasterList();
}

void Tepsg::regenerate() {
    os->MakeDirectory(userDir + "epsg/prj/");
    TStringList lines;
    lines.loadFromFile(programDir + "epsg.txt");
    masterList.clear();
    masterList.beginUpdate();
    for (int i = 1; i < lines.count(); ++i) {
        const std::string& line = lines[i];
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals), wkt = line.substr(equals + 1);
        const std::string code = Tos::Trim(key.substr(0, key.find(':')));
        if (!validCode(code)) continue;
        masterList.add(key, std::stoi(code));
        // Files made again from epsg.txt when lost, like the key files: written straight,
        // without a save's flush to the disk, which took seconds for the thousands of codes.
        plat::writeFileBytes(wktFile(code), wkt);
        writeKeyFile(code, wkt);
    }
    masterList.endUpdate();
    masterList.saveToFile(listFile());
    // Done after the loop, which would otherwise overwrite it. The key file of 27700 still comes
    // from epsg.txt, while getWKT returns this text.
    if (os->FileExists(programDir + "uk.prj")) os->copyfile(programDir + "uk.prj", wktFile("27700"));
    // The stamp of this regeneration, for systems without a code 300 of their own.
    if (!os->FileExists(wktFile("300"))) os->WriteTextFile(wktFile("300"), "");
}

void Tepsg::loadMasterList() {
    masterList.loadFromFile(listFile());
    // The saved list holds text only, so the ids are read again from the digits before the colon;
    // a line without a valid code gets 0.
    for (int i = 0; i < masterList.count(); ++i) {
        const std::string code = Tos::Trim(masterList[i].substr(0, masterList[i].find(':')));
        masterList.setObject(i, validCode(code) ? std::stoi(code) : 0);
    }
}

std::string Tepsg::writeKeyFile(const std::string& code, const std::string& wkt) const {
    TStringList keys;
    // The section line must come first, because getPP reads the keys back by this section name.
    keys.add("[projection]");
    keys.add("EPSG=" + code);
    const std::string name = WKTtoList(wkt, keys);
    keys.saveToFile(keyFile(code));
    return name;
}

// --- reading WKT ---

std::string Tepsg::WKTtoList(const std::string& s, TStringList& a) {
    std::string name = "unknown";
    bool angleUnitSeen = false, first = true;
    int last = -1;  // the line that plain values continue
    forEachWktItem(s, [&](std::string_view item) {
        // An item with a bracket opens an element, and one without is a value of the line added
        // last. A nested AUTHORITY opens a line of its own, so its code does not end up among the
        // numbers of the spheroid.
        const bool opens = item.find('[') != std::string_view::npos || first;
        first = false;
        if (!opens) {
            if (last >= 0) a.set(last, continuedLine(a[last], withoutTrailing(item, ']')));
        } else if (startsWith(item, "PROJCS[")) {
            name = std::string(item.substr(7));
            last = a.add("name=" + name);
        } else if (startsWith(item, "PROJECTION[")) {
            last = a.add(joined("projection=", withoutTrailing(item.substr(11), ']')));
        } else if (startsWith(item, "GEOGCS[") || startsWith(item, "DATUM[")) {
            // no line of their own
        } else if (startsWith(item, "UNIT[") && !angleUnitSeen) {
            // In a projected WKT the geographic system, with its angle unit, precedes the linear
            // unit. The first UNIT is therefore renamed, and a later one becomes "units=" in
            // continuedLine.
            angleUnitSeen = true;
            last = a.add(joined("ANGLE", item));
        } else {
            last = a.add(std::string(item));
        }
    });
    return name;
}

std::int32_t Tepsg::projCode(const std::string& s) {
    if (s == kTransverse || s == kTransverseSouth) return 61;
    // The conic grows east and north only; a west-orientated one would come out mirrored.
    if (s.find("West_Orientated") != std::string::npos) return -1;
    // The west-orientated test has to come first, since such a name can begin with these prefixes
    // too.
    if (startsWith(s, "Lambert_Conformal_Conic") || startsWith(s, "Lambert_Conic_Conformal")) return 62;
    return -1;
}

bool Tepsg::supported(std::int32_t code) {
    // Holds the code while the key file is in doubt, then the method name if that is not
    // supported; it is emptied only on success.
    unsupportedname = codeText(code);
    if (!os->FileExists(keyFile(codeText(code)))) return false;
    TQVini keys(keyFile(codeText(code)), true);
    const std::string method = keys.readString("projection", "projection", "");
    if (projCode(method) == -1) {
        unsupportedname = method;
        return false;
    }
    unsupportedname.clear();
    return true;
}

// --- parameter records ---

void Tepsg::setCode(double a, double flattening, std::int32_t code) {
    w.loadTowgs(a, flattening, shiftLine(towgsList, codeText(code)));
}

bool Tepsg::getPP(TProjParams& p, const TStringList& list) {
    p.scaling = 1;
    std::string method = Tos::ReadS(&list, "projection", "");
    // Method names written with spaces are brought to the underscored form that projCode compares.
    std::replace(method.begin(), method.end(), ' ', '_');
    const std::int32_t code = projCode(method);
    if (code == -1) return false;
    p.projection = code;
    p.southPositive = method == kTransverseSouth;
    p.singleParallel = code == 62 && method.find("_1SP") != std::string::npos;

    const std::string spheroid = Tos::ReadS(&list, "spheroid", kAiry);
    const double k = readNumber(list, "scale_factor", 1);
    // The name carries the axis, the inverse flattening and the scale factor. For a conic it is
    // the only place that keeps the factor, as scaling stays 1.
    p.datumName = "epsg," + spheroid + "," + Tos::DoubleToStringUK(k, 10);
    std::string axes = spheroid;
    const double a = Tos::StrToDoubleUK(Tos::getnext(axes));
    // The shift is looked up by p.epsgcode, not by the EPSG line of the list, so the caller must
    // set it beforehand.
    setCode(a, Tos::StrToDoubleUK(Tos::getnext(axes)), p.epsgcode);

    // Degrees per angle unit and metres per length unit. A false easting of 2000000 with units
    // 0.3048006096 becomes 609601.2192 metres.
    const double angle = readNumber(list, "angle units", 1), unit = readNumber(list, "units", 1);
    const double meridian = readNumber(list, "meridian", 0), central = readNumber(list, "central_meridian", 0);
    p.refeasting = readNumber(list, "false_easting", 0) * unit;
    p.refnorthing = readNumber(list, "false_northing", 0) * unit;
    if (code == 61) {
        p.reflatitude = readNumber(list, "latitude_of_origin", 0) * angle;
        p.reflongitude = (meridian + central) * angle;
        p.scaling = k;
        return true;
    }
    // The meridian counts as degrees already, so the division cancels the later multiplication.
    // With grads (0.9), a meridian of 2.33722917 and a central meridian of 0, the result stays
    // 2.33722917 instead of 2.1035.
    p.reflongitude = (meridian / angle + central) * angle;
    if (p.singleParallel) {
        p.parallelNorth = readNumber(list, "latitude_of_origin", 40) * angle;
        // The usual two-parallel formula of the conic becomes 0/0 when both parallels coincide, so
        // they are set slightly apart.
        p.parallelSouth = p.parallelNorth - 0.001;
        p.reflatitude = p.parallelNorth;
        return true;
    }
    p.reflatitude = readNumber(list, "latitude_of_origin", 40) * angle;
    p.parallelNorth = readNumber(list, "standard_parallel_2", 40) * angle;
    p.parallelSouth = readNumber(list, "standard_parallel_1", 40) * angle;
    // The two parallels may be listed in either order; 33 and 45 give south 33 and north 45 both
    // ways.
    if (p.parallelNorth < p.parallelSouth) std::swap(p.parallelNorth, p.parallelSouth);
    return true;
}

bool Tepsg::getPP(TProjParams& p, std::int32_t code) {
    bool found = os->FileExists(keyFile(codeText(code)));
    if (found) {
        p.scaling = 1;
        p.epsgcode = code;
        if (code == 27700) {
            // The British grid does its own datum handling through its grid shifts.
            p.setdef("UK National Grid");
            // setCode is not called on this path, so w would still offer the shift of the record
            // filled before.
            w.valid = false;
        } else {
            TQVini keys(keyFile(codeText(code)), true);
            TStringList list;
            keys.ReadSectionValues("projection", list);
            found = getPP(p, list);
        }
    }
    // A failed fill leaves code 0, whether the key file is absent or its method unsupported.
    if (!found) p.epsgcode = 0;
    return found;
}

bool Tepsg::getPP(TProjParams& p, std::int32_t code, const std::string& WKTstr) {
    TStringList list;
    // Needs no key file and has no special case for 27700. Unlike the overload by code, it leaves
    // epsgcode set when it returns false.
    list.add("EPSG=" + codeText(code));
    WKTtoList(WKTstr, list);
    p.epsgcode = code;
    return getPP(p, list);
}

// --- importing ---

void Tepsg::addImported(const std::string& code, const std::string& wkt) {
    // Both callers have checked the code, which names a file here and goes through std::stoi. The
    // key file comes first because writing it yields the name for the list.
    const std::string name = writeKeyFile(code, wkt);
    masterList.add(code + ": " + name, std::stoi(code));
    masterList.sort();
    masterList.saveToFile(listFile());
}

bool Tepsg::ImportPRJ(const std::string& filename) {
    const std::string code = Tos::ExtractFilePrefix(filename);
    if (!validCode(code)) return false;
    // The folder may not exist yet, since update makes none when epsg.txt is absent.
    os->MakeDirectory(userDir + "epsg/prj/");
    if (!os->copyfile(filename, wktFile(code))) return false;
    addImported(code, os->ReadTextFile(wktFile(code)));
    return true;
}

bool Tepsg::ImportIfAbsent(const std::string& code, const std::string& wktStr) {
    if (!validCode(code)) return false;
    // A code already present counts as success, and the text given is neither compared nor stored.
    if (os->FileExists(wktFile(code))) return true;
    os->MakeDirectory(userDir + "epsg/prj/");
    os->WriteTextFile(wktFile(code), wktStr);
    addImported(code, wktStr);
    return true;
}

std::string Tepsg::getWKT(const std::string& code) const {
    if (!validCode(code) || !os->FileExists(wktFile(code))) return {};
    std::string text = os->ReadTextFile(wktFile(code));
    // The breaks are removed without putting a space in their place, which joins an indented WKT
    // into one line; ordinary spaces stay.
    std::erase_if(text, [](char c) { return c == '\t' || c == '\n' || c == '\r'; });
    return text;
}
