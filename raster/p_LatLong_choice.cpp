/*
 * Holds the state behind a projection chooser: lists of national grids, EPSG codes, projection
 * families, zones and datums, with the index selected in each. The projection object pp is the
 * source of truth: most choices write to it and then call show, which derives the lists and
 * indexes from it again. Run show once before the other calls, because it fills the lists that
 * they index. The projection and datum managers are shared globals, created here on first use.
 */
#include "raster/p_LatLong_choice.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <filesystem>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "geometry/i_LL.h"
#include "geometry/i_LL_datum.h"
#include "geometry/i_LL_epsg.h"
#include "geometry/i_LL_projman.h"

namespace {

// In the order in which fillOnce adds britItems, so that a position in one is a position in the
// other.
constexpr int kNationalCodes[] = {0, 67, 66};

TprojMan& manager() {
    if (!projMan) projMan = new TprojMan();
    return *projMan;
}

Tdatums& datums() {
    if (!datumMan) datumMan = new Tdatums();
    return *datumMan;
}

// Empty fields are kept, so "a,,b" gives three, and an empty text gives one empty field. The
// result therefore has a front element in every case.
std::vector<std::string> splitFields(const std::string& text) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = text.find(',', from);
        fields.push_back(text.substr(from, comma - from));
        if (comma == std::string::npos) return fields;
        from = comma + 1;
    }
}

std::string afterEquals(const std::string& entry) {
    const std::size_t eq = entry.find('=');
    return eq == std::string::npos ? std::string() : entry.substr(eq + 1);
}

// Without an equals sign the whole entry is the name, as substr then runs to the end.
std::string beforeEquals(const std::string& entry) { return entry.substr(0, entry.find('=')); }

int indexOfName(const TStringList& list, const std::string& name) {
    for (int i = 0; i < list.count(); ++i)
        if (beforeEquals(list[i]) == name) return i;
    return -1;
}

int indexOfObject(const TStringList& list, int object) {
    for (int i = 0; i < list.count(); ++i)
        if (list.object(i) == object) return i;
    return -1;
}

}  // namespace

// A positive EPSG code wins over whatever projection holds. Without one, 0, 66 and 67 mean a
// national grid and other codes a manual projection.
TprojChoice::Way TprojChoice::way() const {
    const bool national = (pp->projection == 0 || pp->projection == 66 || pp->projection == 67) && pp->epsgcode <= 0;
    if (national) return Way::national;
    return pp->epsgcode > 0 ? Way::epsg : Way::manual;
}

void TprojChoice::fillOnce() {
    if (filled_) return;
    filled_ = true;
    britItems.add("UK National Grid (OSTN02)", 0);
    britItems.add("Irish Transverse Mercator", 67);
    britItems.add("Irish Grid (using Helmert corrections)", 66);
    refillEpsg();
    // Added in the order of the datum list, which lets describeDatum use one index for both.
    for (int i = 0; i < datums().datums.count(); ++i) datumItems.add(beforeEquals(datums().datums[i]));
}

// Runs again after an import, hence the clear. It also creates the EPSG store that chooseEpsgItem
// and importPrj dereference without a check of their own.
void TprojChoice::refillEpsg() {
    epsgItems.clear();
    if (!manager().epsg) manager().epsg = std::make_unique<Tepsg>();
    const TStringList& master = manager().epsg->masterList;
    for (int i = 0; i < master.count(); ++i) epsgItems.add(master[i], master.object(i));
}

int TprojChoice::epsgItemOf(int code) const { return indexOfObject(epsgItems, code); }

void TprojChoice::fillFamilies() {
    families.clear();
    const TStringList& all = onlyCustomizable ? *manager().getBaseList() : *manager().getList();
    for (int i = 0; i < all.count(); ++i) {
        const int code = static_cast<int>(all.object(i));
        // The national grids are left out because britItems offers them, and code 99 appears only
        // on request.
        if (code == 0 || code == 66 || code == 67 || (code == 99 && !withGenericXY)) continue;
        families.add(all[i], code);
    }
}

int TprojChoice::firstZone(int family) {
    switch (family) {
        case 1: return 1;
        case 347:
        case 447: return 47;
        case 542: return 42;
        default: return 0;
    }
}

// Together with firstZone this gives zones 1 to 60 for family 1, 47 to 58 for 347 and 447, and 42
// to 50 for 542. Other families have none, which leaves the zone list empty and zoneIndex at -1.
int TprojChoice::zoneCount(int family) {
    switch (family) {
        case 1: return 60;
        case 347:
        case 447: return 12;
        case 542: return 9;
        default: return 0;
    }
}

void TprojChoice::fillZones() {
    zones.clear();
    const int first = firstZone(basecode);
    for (int z = first; z < first + zoneCount(basecode); ++z) zones.add(os->wd("projection", "Zone") + " " + std::to_string(z), z);
    zoneIndex = indexOfObject(zones, zone);
}

void TprojChoice::show() {
    fillOnce();
    const Way w = way();
    if (w == Way::national) {
        // The search cannot fail, since way() returns national only for the three codes in the
        // table; projection 66 gives index 2.
        const auto at = std::find(std::begin(kNationalCodes), std::end(kNationalCodes), pp->projection);
        britIndex = static_cast<int>(at - std::begin(kNationalCodes));
    }
    epsgIndex = pp->epsgcode > 0 ? epsgItemOf(pp->epsgcode) : (epsgItems.empty() ? -1 : 0);
    fillFamilies();
    // Has to precede the family lookup and fillZones, which both read basecode.
    basecode = TprojMan::basecode(pp->projection, zone, south);
    familyIndex = indexOfObject(families, basecode);
    fillZones();
    datumIndex = datumItems.indexOf(pp->datumName);
    // A datum name not in the list falls back to the first datum, and describeDatum then stores
    // that name in pp, so showing a projection can change its datum.
    if (datumIndex < 0 && !datumItems.empty()) datumIndex = 0;
    describeDatum();
}

// Also stores the selected datum's name in pp. An index out of range leaves the name alone and the
// description empty.
void TprojChoice::describeDatum() {
    desc.clear();
    if (datumIndex < 0 || datumIndex >= datums().datums.count()) return;
    pp->datumName = datumItems[datumIndex];
    const std::vector<std::string> fields = splitFields(afterEquals(datums().datums[datumIndex]));
    const std::string& ellipsoid = fields.front();
    desc.push_back(os->wd("projection", "Ellipsoid") + ": " + ellipsoid);
    const int e = indexOfName(datums().ellipsoids, ellipsoid);
    if (e >= 0) {
        const std::string value = afterEquals(datums().ellipsoids[e]);
        // The value is the major axis, then the inverse flattening: "6378137,298.257" is shown as
        // 6378137m and 1/298.257.
        const std::size_t comma = value.find(',');
        desc.push_back("   " + os->wd("projection", "Semi-axis major") + ": " + value.substr(0, comma) + "m");
        if (comma != std::string::npos)
            desc.push_back("   " + os->wd("projection", "Flattening") + ": 1/" + value.substr(comma + 1));
    }
    static const char* const kShiftLabels[] = {"df = ",         "dx =",         "dy =",        "dz =",       "da =",
                                               "Helmert ppm = ", "Helmert rx =", "Helmert ry =", "Helmert rz ="};
    // Field 0 is the ellipsoid, so field i takes label i - 1, and fields beyond the nine labels
    // are not shown.
    for (std::size_t i = 1; i < fields.size() && i - 1 < std::size(kShiftLabels); ++i) {
        const std::string& field = fields[i];
        // Compared as text: "0" is left out, while "0.0" would be listed.
        if (field == "0") continue;
        if (i == 1) {
            char text[64];
            // The first shift is stored times 10000, so a field of 0.5 is shown as 0.000050.
            std::snprintf(text, sizeof text, "%.6f", std::atof(field.c_str()) / 10000);
            desc.push_back(std::string(kShiftLabels[0]) + text);
        } else {
            desc.push_back(kShiftLabels[i - 1] + field);
        }
    }
}

void TprojChoice::message(const std::string& text) {
    if (onMessage)
        onMessage(text);
    else
        reportNotice(text);
}

void TprojChoice::chooseNationalGrid(int item) {
    // Cleared because way() would otherwise go on reporting an EPSG projection.
    pp->epsgcode = -1;
    pp->projection = kNationalCodes[std::clamp(item, 0, 2)];
    show();
}

void TprojChoice::chooseEpsgItem(int item) {
    if (item < 0 || item >= epsgItems.count()) return;
    const int code = static_cast<int>(epsgItems.object(item));
    Tepsg& epsg = *manager().epsg;
    if (epsg.supported(code)) {
        pp->epsgcode = code;
    } else {
        // The store's name for the unsupported projection is used when it has one, otherwise the
        // code itself. The choice then falls back to kFallbackEpsg rather than keeping the earlier
        // code.
        const std::string name = epsg.unsupportedname.empty() ? std::to_string(code) : epsg.unsupportedname;
        message("EPSG codes using \"" + name + "\" are not supported");
        pp->epsgcode = kFallbackEpsg;
    }
    show();
}

void TprojChoice::chooseManual() {
    pp->epsgcode = -1;
    // 30 is none of the national codes, so way() now returns manual.
    pp->projection = 30;
    show();
}

bool TprojChoice::importPrj(const std::string& filename) {
    const std::string code = std::filesystem::path(filename).stem().string();
    // The code comes from the file name alone: "27700.prj" gives 27700. This check comes before
    // the import and before stoi, which throws on text that is not a number.
    if (!Tepsg::validCode(code)) {
        err = "The name of an EPSG file must be its EPSG code: " + std::filesystem::path(filename).filename().string();
        message(err);
        return false;
    }
    if (!manager().epsg->ImportPRJ(filename)) {
        err = "The EPSG file could not be imported: " + filename;
        message(err);
        return false;
    }
    // The list must be rebuilt before epsgItemOf can find a newly imported code.
    refillEpsg();
    pp->epsgcode = std::stoi(code);
    chooseEpsgItem(epsgItemOf(pp->epsgcode));
    return true;
}

void TprojChoice::setProjection() { pp->projection = TprojMan::getcode(basecode, zone, south); }

void TprojChoice::chooseFamily(int item) {
    if (families.empty()) return;
    // An invalid item selects the first family instead of being ignored.
    if (item < 0 || item >= families.count()) item = 0;
    basecode = static_cast<int>(families.object(item));
    assumed = false;
    setProjection();
    show();
}

// Item 3 of family 347 is zone 50. The family stays the same, so the zone list needs no rebuilding
// and show is not called.
void TprojChoice::chooseZone(int item) {
    zone = item + firstZone(basecode);
    setProjection();
    zoneIndex = item;
}

void TprojChoice::setSouth(bool value) {
    south = value;
    setProjection();
}

namespace {

// Text that is not a number leaves the field at its last value, so half-typed input does no harm
// to the projection.
void setIfNumber(double& field, const std::string& text) {
    if (os->IsNumeric(text)) field = os->StrToDouble(text);
}

}  // namespace

void TprojChoice::setEasting(const std::string& text) { setIfNumber(pp->refeasting, text); }
void TprojChoice::setNorthing(const std::string& text) { setIfNumber(pp->refnorthing, text); }
void TprojChoice::setScaling(const std::string& text) { setIfNumber(pp->scaling, text); }

void TprojChoice::chooseDatum(int item) {
    datumIndex = item;
    describeDatum();
}

bool TprojChoice::exportTo(const std::string& filename) {
    if (os->WriteTextFile(filename, pp->getdef())) return true;
    // Failures here and in importFrom only set err, whereas importPrj also sends a message.
    err = "The projection could not be written to " + filename;
    return false;
}

bool TprojChoice::importFrom(const std::string& filename) {
    if (!os->FileExists(filename)) {
        err = "File does not exist: " + filename;
        return false;
    }
    pp->setdef(os->ReadTextFile(filename));
    // The definition may change every part of the projection, so all lists and indexes are derived
    // anew.
    show();
    return true;
}

// One row is converted to pixels and then multiplied, which gives five rows of equal height; with
// px returning its argument the result is 4 + 5 x 24 = 124.
int TprojChoice::scrollTop(const std::function<int(double)>& px) const { return px(4) + 5 * px(24); }

int TprojChoice::naturalHeight(const std::function<int(double)>& px) const {
    return scrollTop(px) + (way() == Way::manual ? 120 : 0);
}
