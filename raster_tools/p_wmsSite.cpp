/*
 * Holds the state behind the site page: the settings in the working copy, and in memory the
 * server's rows and the projection shown. A parsed reply enters through updated, or loaded for
 * stored capabilities; both end in buildRows, which marks the rows named in "layers", picks the
 * projection and calls writeBounds. Clicks and projection choices then change one setting and end
 * in writeBounds too, so the stored box follows the selection. The global os must exist before a
 * TwmsSite is made, since the constructor asks it for the temporary name.
 */
#include "raster_tools/p_wmsSite.h"

#include <algorithm>

#include "database/i_sqlite_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_util.h"

namespace {

constexpr const char* kNationalGrid = "EPSG:27700";

std::string word(const std::string& group, const std::string& term) { return os ? os->wd(group, term) : term; }

struct TnamedRange {
    int from, to;
    const char* name;
};

// Both ends of a range are included, and the table is searched before the zone formulas in
// projectionName.
const TnamedRange kProjectionNames[] = {
    {84, 84, "WGS84 Lat/Long"},          {4326, 4326, "WGS84 Lat/Long"},
    {3857, 3857, "WGS84 Psuedo-Mercator"}, {4258, 4258, "ETRS89 Lat/Long"},
    {4269, 4269, "NAD83 Lat/Long"},       {27700, 27700, "UK National Grid"},
    {102100, 102100, "WGS84 Web Mercator Auxiliary Sphere"},
    {102113, 102113, "WGS84 Web Mercator"},
};

}  // namespace

// The first box with the code wins; when none has it the four outputs are left untouched, so
// callers must test the result.
bool TwmsRow::bounds(const std::string& code, double& bx1, double& by1, double& bx2, double& by2) const {
    for (const Tbox& b : boxes)
        if (b.code == code) {
            bx1 = b.x1, by1 = b.y1, bx2 = b.x2, by2 = b.y2;
            return true;
        }
    return false;
}

// Text that is no number becomes 0, which no range holds, so the result is empty. Zones come by
// subtraction: 32630 is north zone 30, 32730 south zone 30 and 4880 ETRS89 zone 30.
std::string projectionName(const std::string& code) {
    std::string rest = code;
    Tos::GetnextEx(rest, ':');
    int n = 0;
    if (!os || !os->StrToInt(rest, n)) n = 0;
    for (const TnamedRange& r : kProjectionNames)
        if (n >= r.from && n <= r.to) return r.name;
    if (n >= 4855 && n <= 4880) return "ETRS89 zone " + std::to_string(n - 4850);
    if (n >= 32601 && n <= 32660)
        return "WGS84 UTM " + word("units", "North") + ", " + word("units", "zone") + std::to_string(n - 32600);
    if (n >= 32701 && n <= 32760)
        return "WGS84 UTM " + word("units", "South") + ", " + word("units", "zone") + std::to_string(n - 32700);
    return {};
}

// The tests match the defaults in TwmsRow, 0 and 1e9, which mean that no limit was given.
std::string scaleLine(double dropIn, double dropOut) {
    std::string s;
    if (dropIn > 0) s = word("layers", "Drop-in scale") + " = " + units->scalestr(dropIn) + "    ";
    if (dropOut != 1e9) s += word("layers", "Drop-out scale") + " = " + units->scalestr(dropOut);
    return s;
}

// With codes EPSG:3857 and EPSG:4326 and EPSG:27700 stored, the result is EPSG:4326.
std::string shownProjection(const std::vector<std::string>& codes, const std::string& stored) {
    for (const std::string& wanted : {stored, std::string(kNationalGrid), std::string("EPSG:4326")})
        if (std::find(codes.begin(), codes.end(), wanted) != codes.end()) return wanted;
    return codes.empty() ? std::string() : codes.front();
}

// ---------------------------------------------------------------- the site

TwmsSite::TwmsSite() : temp(os->tempfilename("QVwms")) { setFile(""); }

TwmsSite::~TwmsSite() {
    close();
    os->deletefile(temp);
}

void TwmsSite::close() { ini.reset(); }

// The old database is closed before its file is replaced under the same name. Rows and projection
// in memory stay until updated, loaded or failed replaces them.
void TwmsSite::setFile(const std::string& name) {
    close();
    os->deletefile(temp);
    if (!name.empty()) os->copyfile(name, temp);
    ini = std::make_unique<TliteIni>(temp, "ini");
    ini->reload();
    ffile = name;
}

bool TwmsSite::saveAs(const std::string& target) { return !target.empty() && os->copyfile(temp, target); }

std::string TwmsSite::read(const std::string& key) { return ini->readIni(key, key == "projection" ? kNationalGrid : ""); }

void TwmsSite::write(const std::string& key, const std::string& value) { ini->writeIni(key, value); }

void TwmsSite::updated(const std::string& capabilities, TwmsService service) {
    fservice = std::move(service);
    write("capabilities", capabilities);
    write("layers available", fservice.layersAvailable);
    write("version", fservice.version);
    buildRows();
}

void TwmsSite::loaded(TwmsService service) {
    fservice = std::move(service);
    write("version", fservice.version);
    buildRows();
}

// writeBounds is not called here: with no rows it would overwrite the stored bounds with zeros.
void TwmsSite::failed() {
    fservice = TwmsService();
    fprojection.clear();
}

void TwmsSite::buildRows() {
    if (read("layers").empty() && !fservice.firstLeaf.empty()) write("layers", fservice.firstLeaf);
    // Commas round both the list and each name make whole names match: "road" is not found in
    // ",roads,rivers,".
    const std::string chosen = "," + read("layers") + ",";
    bool hitable = false;
    for (TwmsRow& row : fservice.rows) {
        row.selected = chosen.find("," + row.name + ",") != std::string::npos;
        if (row.selected) hitable = row.queryable;
    }
    write("hitable", hitable ? "yes" : "no");
    fprojection = shownProjection(fservice.projections, read("projection"));
    writeBounds();
}

void TwmsSite::clickRow(int index, bool selected) {
    if (index < 0 || index >= static_cast<int>(fservice.rows.size())) return;
    TwmsRow& row = fservice.rows[static_cast<std::size_t>(index)];
    if (!row.leaf) {
        row.selected = false;
        return;
    }
    row.selected = selected;
    // The list is rebuilt from the rows, so names stand in tree order, not in the order of the
    // clicks.
    std::string names;
    for (const TwmsRow& r : fservice.rows)
        if (r.selected) util->append(names, r.name);
    write("layers", names);
    writeBounds();
}

void TwmsSite::chooseProjection(const std::string& code) {
    fprojection = code;
    write("projection", code);
    writeBounds();
}

void TwmsSite::writeBounds() {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool any = false;
    for (const TwmsRow& row : fservice.rows) {
        double a = 0, b = 0, c = 0, d = 0;
        if (!row.selected || !row.bounds(fprojection, a, b, c, d)) continue;
        // The first box is taken as it is; a union begun from the zeros would stretch to the
        // origin. Boxes spanning 100 to 200 and 150 to 300 in x give 100 to 300.
        if (!any) {
            x1 = a, y1 = b, x2 = c, y2 = d;
            any = true;
            continue;
        }
        x1 = std::min(x1, a), y1 = std::min(y1, b), x2 = std::max(x2, c), y2 = std::max(y2, d);
    }
    ini->writeIniD("minx", x1);
    ini->writeIniD("miny", y1);
    ini->writeIniD("maxx", x2);
    ini->writeIniD("maxy", y2);
}
