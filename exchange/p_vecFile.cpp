/*
 * Moves map layers between TgobArray and the GML, OSM, GPX and KML formats, and turns operation
 * codes and field settings into text. An import lets a parser object read the file, stores its
 * features in the layer g, then sets the bounds and projection and sorts the names collected for
 * the user. An export runs the layer through eachObject, which hands each usable object with its
 * longitude/latitude chains to a callback, and the format object's save comes last. Errors of the
 * parser or of save go to setErr and the method gives false; progress returns to 0 after a
 * completed run.
 */
#include "exchange/p_vecFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <unordered_map>

#include "exchange/i_exchange.h"
#include "exchange/i_gml.h"
#include "exchange/i_gpx.h"
#include "exchange/i_osm.h"
#include "exchange/p_Kml.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "geometry/i_Geom.h"
#include "geometry/i_LL.h"
#include "platform/date_time.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr const char* kLatLong = "Lat/Long (WGS84)";

// An operation code with its fixed text. The table is searched from the top, so its order is free
// as long as no code appears twice.
struct TopName {
    int code;
    const char* text;
};

// Imports and exports name the file type; the others have their own texts.
constexpr int kImportTypes[][2] = {{2, 6}, {3, 7}, {4, 73}, {5, 27}, {6, 8}, {8, 125}, {9, 146}, {10, 182}, {11, 187}};
// Pairs of operation code and file type, as in the import table: type 6 is operation 2 when read
// and 52 when written.
constexpr int kExportTypes[][2] = {{52, 6}, {53, 7}, {55, 27}, {56, 8}, {57, 187}, {58, 125}, {59, 146}, {60, 182}};
constexpr TopName kOpNames[] = {
    {7, "Postscript lines (*.ps,*.eps)"},
    {12, "Excel spreadsheet (*.xls/xlsx)"},
    {80, "Tidy"},
    {81, "Merge and clip"},
    {82, "Extract objects by simple criteria"},
    {85, "Resample lines and polygons"},
    {86, "Labels"},
    {87, "Set all objects to one style"},
    {88, "Intersect files"},
    {89, "Extract objects by SQL criteria"},
    {90, "Sort objects"},
    {100, "Transform"},
    {101, "Calibrate from two points"},
    {102, "Multiply"},
    {103, "Stretch around fixed point"},
    {104, "Rotate around fixed point"},
    {105, "Shift"},
    {106, "Rubber sheet"},
    {110, "Polygons"},
    {111, "Lines"},
    {112, "Points"},
    {113, "Text"},
    {120, "Extract objects by spatial criteria"},
    {140, "Nodes and links"},
    {141, "Merge  adjacent polygons"},
    {142, "Make hierarchical polygons and boundaries"},
    {143, "Smart boundaries"},
    {160, "Buffer zones"},
    {180, "Generate cells"},
    {200, "Inherit attributes"},
    {201, "Create index for large DRA file"},
    {220, "Messy data"},
    {221, "Find duplicate objects"},
    {224, "Make polygons from spaghetti"},
    {230, "Flood fill"},
    {231, "Spaghetti"},
    {232, "Merge polygons by criteria"},
    {233, "Mark/Unmark DRA file as read-only"},
    {234, "Extract objects by text list"},
    {235, "Serious spaghetti"},
    {240, "Reset default label locations"},
    {241, "Offset label locations"},
    {242, "Set default captions"},
};

// Adds the text to the list once.
void addDistinct(TStringList& list, std::set<std::string>& seen, const std::string& text) {
    // The set answers whether the text is new without a search of the list, which keeps the order
    // of first appearance until the caller sorts it.
    if (seen.insert(text).second) list.add(text);
}

}  // namespace

// Tries imports, exports and then the fixed texts. Code 2 gives the description of file type 6,
// code 52 the same description after "DRA -> ", and a code in no table gives an empty text.
std::string VecOpName(int code) {
    for (const auto& [op, type] : kImportTypes)
        if (op == code) return os->fileDescription(type);
    for (const auto& [op, type] : kExportTypes)
        if (op == code) return "DRA -> " + os->fileDescription(type);
    for (const TopName& name : kOpNames)
        if (name.code == code) return name.text;
    return "";
}

// A setting is a literal, a keyword or a column name: "*Road" gives "Road" for every object, while
// "Road" gives the object's value in that column. With styleAndCaption false, "use style" and "use
// caption" are looked up as column names too.
std::string vecFeature(const std::string& setting, const Tgob& g, bool styleAndCaption) {
    if (setting.empty()) return "";
    if (setting[0] == '*') return setting.substr(1);
    if (styleAndCaption && setting == "use style") return std::to_string(g.styleNumber);
    if (styleAndCaption && setting == "use caption") return g.caption();
    return g.getdata(setting);
}

// --- readers ---

bool TreadGml::doImport() {
    ferr.clear();
    g.clear();
    features.clear();
    Tgml gml(filename);
    if (!gml.lastError().empty()) {
        setErr(gml.lastError());
        return false;
    }
    const bool names = gml.version == 32;
    // The order here must match that of the values in store below, because they are set by
    // position: value 0 goes to column 0 and so on.
    const std::vector<const char*> columns =
        names ? std::vector<const char*>{"feature", "town", "postcode"}
              : std::vector<const char*>{"feature", "feature code", "descriptiveGroup", "descriptiveTerm", "roadNumber",
                                         "roadName", "buildingnumber", "locality", "town", "postcode", "theme"};
    for (const char* name : columns) g.addColumn(name, "", std::string(name) == "feature code" ? 3 : 1);
    std::set<std::string> seen;
    int count = 0;
    // Stores one object with the parser's current attributes. The layer grows by whole blocks, so
    // count, not getcount(), tells how many objects are filled while reading runs.
    const auto store = [&](int type, TpolyXyView xy) {
        if (count >= g.getcount()) {
            g.reserveObjects(TgobArray::kObjectBlock);
            g.setlengthOfArray(g.getcount() + TgobArray::kObjectBlock);
        }
        Tgob& object = *g.getItem(g.add(count++, type, xy));
        object.setCaption(gml.caption);
        const std::vector<std::string> values =
            names ? std::vector<std::string>{gml.feature, gml.town, gml.postcode}
                  : std::vector<std::string>{gml.feature, std::to_string(gml.featureCode), gml.descriptiveGroup,
                                             gml.DescriptiveTerm, gml.roadNumber, gml.RoadName, gml.buildingnumber,
                                             gml.locality, gml.town, gml.postcode, gml.theme};
        for (std::size_t c = 0; c < values.size(); ++c) object.setcol(static_cast<int>(c), values[c]);
        if (type == 1) object.setTextrotation(gml.rotation);
        if (type == 20) {
            object.setTextheight(gml.textheight);
            // The text rotation changes sign here, whereas the rotation of a point is taken as it
            // is.
            object.setTextrotation(-gml.textrotation);
            object.setHjustify(gml.hJustify);
            object.setVjustify(gml.Vjustify);
        }
        object.updateBounds();
    };
    while (gml.getnext()) {
        // Skipped before anything is stored, so the feature names of these records do not reach
        // the list either.
        if (gml.obType >= 50 || gml.xy.empty()) continue;
        setpercent(static_cast<int>(std::lround(gml.percent())));
        // One multipart record can become several polygon objects, each with the same caption and
        // column values, since the parser's fields stay the same until the next getnext.
        if (gml.multipart) {
            TpolyPolyXYvalues polys;
            sharedToolbox().ParentPolys(gml.xy, polys, false);
            for (const TpolyXyValues& polygon : polys) store(6, polygon);
        } else {
            store(gml.obType, gml.xy);
        }
        addDistinct(features, seen, gml.feature);
    }
    // Cuts off the unfilled rest of the last block; it has to come before the bounds are computed
    // over the layer.
    g.setlengthOfArray(count);
    g.updateBounds(true);
    g.projectionDef = "UK National Grid";
    features.sort();
    setpercent(0);
    return true;
}

namespace {

// The tags TwriteOsm gives an object's caption and style number.
constexpr const char* kCaptionTag = "caption";
constexpr const char* kStyleTag = "styleNum";

// Keys that are restored to the caption and style number on reading and therefore must not become
// columns.
bool ownTag(const std::string& key) { return key == kCaptionTag || key == kStyleTag; }

}  // namespace

// Works in two passes, because the columns are known only when every feature has been seen. The
// first keeps each object's raw "key=value" lines in its dataList and gathers the distinct keys;
// the second creates the columns and spreads the values over them.
bool TreadOsm::doImport() {
    ferr.clear();
    g.clear();
    attributes.clear();
    Tosm osm(filename);
    if (!osm.lastError().empty()) {
        setErr(osm.lastError());
        return false;
    }
    // A negative record count would turn into a huge size in the conversion, hence the lower limit
    // of 0.
    g.reserveObjects(static_cast<std::size_t>(std::max(osm.records, 0)));
    g.setlengthOfArray(osm.records);
    std::set<std::string> seen;
    int count = 0;
    while (osm.getnext()) {
        if (osm.records > 0) setpercent(static_cast<int>(count * 100.0 / osm.records));
        const int at = g.add(count, osm.obType, osm.xy);
        // Stops reading when the object was not added; count is not raised, so the objects before
        // it are kept.
        if (at < 0) break;
        Tgob& object = *g.getItem(at);
        // The id is only the first choice of caption: a "name" tag replaces it, and a "caption"
        // tag replaces both.
        object.setCaption(std::to_string(osm.uid));
        object.dataList.setText(osm.features);
        for (int i = 0; i < object.dataList.count(); ++i) {
            const std::string& line = object.dataList[i];
            if (const std::string key = line.substr(0, line.find('=')); !ownTag(key)) addDistinct(attributes, seen, key);
        }
        ++count;
    }
    g.setlengthOfArray(count);
    {
        attributes.sort();
        std::unordered_map<std::string, int> column;
        // The position in the sorted list serves as column number in setcol, so the addColumn loop
        // below must run over the same list in the same order.
        for (int k = 0; k < attributes.count(); ++k) column[attributes[k]] = k;
        std::vector<TgobValues> tags(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            // The raw lines are taken out before the columns are added, so that they stay readable
            // while values are set. The clear() is there because a move alone does not promise an
            // empty source.
            tags[static_cast<std::size_t>(i)] = std::move(g.getItem(i)->dataList);
            g.getItem(i)->dataList.clear();
        }
        for (int k = 0; k < attributes.count(); ++k) g.addColumn(attributes[k], "", 1);
        for (int i = 0; i < count; ++i) {
            Tgob& object = *g.getItem(i);
            const TgobValues& lines = tags[static_cast<std::size_t>(i)];
            // Makes the caption tag win in either order: "name=A" then "caption=B" ends as B, and
            // with the lines swapped the flag keeps A from replacing B.
            bool captioned = false;
            for (int l = 0; l < lines.count(); ++l) {
                const std::string& line = lines[l];
                const std::size_t eq = line.find('=');
                // Only the first '=' separates, so "note=a=b" gives key "note" and value "a=b". A
                // line without '=' is all key, with an empty value.
                const std::string key = line.substr(0, eq), value = eq == std::string::npos ? "" : line.substr(eq + 1);
                if (key == kCaptionTag) {
                    object.setCaption(value);
                    captioned = true;
                } else if (key == kStyleTag) {
                    // A value that does not start with a number gives style 0.
                    object.styleNumber = static_cast<std::int32_t>(std::strtol(value.c_str(), nullptr, 10));
                } else {
                    object.setcol(column[key], value);
                    if (key == "name" && !captioned) object.setCaption(value);
                }
            }
        }
    }
    g.updateBounds();
    g.projectionDef = kLatLong;
    setpercent(0);
    return true;
}

bool TreadGpx::doImport() {
    ferr.clear();
    g.clear();
    features.clear();
    g.addColumn("feature", "", 1);
    g.addColumn("description", "", 1);
    Tgpx gpx(filename);
    if (!gpx.lastError().empty()) {
        setErr(gpx.lastError());
        return false;
    }
    std::set<std::string> seen;
    while (gpx.getnext()) {
        setpercent(static_cast<int>(gpx.percent()));
        // Reserves room for another block each time the count reaches a multiple of the block
        // size, including 0 at the start.
        if (g.getcount() % TgobArray::kObjectBlock == 0) g.reserveObjects(TgobArray::kObjectBlock);
        const int at = g.add(-1, gpx.obType, gpx.xy);
        Tgob& object = *g.getItem(at);
        object.setCaption(gpx.obName);
        object.setcol(0, gpx.obFeature);
        object.setcol(1, gpx.obDesc);
        addDistinct(features, seen, gpx.obFeature);
    }
    g.updateBounds();
    g.projectionDef = kLatLong;
    features.sort();
    setpercent(0);
    return true;
}

// The importer fills the layer itself, so the closing steps run before its result is looked at: a
// layer that was read only in part still gets its bounds, projection and sorted feature list.
bool TreadKml::doImport() {
    ferr.clear();
    features.clear();
    TkmlImport kml;
    kml.onPercent = onPercent;
    const bool read = kml.doImport(g, filename);
    g.addColumn("description", "", 1);
    features = kml.features;
    g.updateBounds();
    g.projectionDef = kLatLong;
    features.sort();
    setpercent(0);
    if (!read) setErr(kml.err());
    return read;
}

// --- writers ---

template <class Write>
void TvecWriter::eachObject(TgobArray& g, Write write) {
    // Calls write for the points, lines and polygons (types 1, 2 and 6) that have a first vertex
    // and are not in state -1. The callbacks rely on this when they read ll[0][0] and treat any
    // type other than 1 or 2 as a polygon. The buffer ll is reused, so a callback must not keep a
    // view of it.
    const int count = g.getcount();
    int unconverted = 0;
    TpolyXyValues ll;
    for (int i = 0; i < count; ++i) {
        Tgob& object = *g.getItem(i);
        if (object.state == -1 || object.xy.empty() || object.xy[0].empty()) continue;
        const int type = object.obType();
        if (type != 1 && type != 2 && type != 6) continue;
        setpercent(static_cast<int>(std::lround(i * 100.0 / count)));
        // A polygon goes with all its rings; a point or line goes as a view of length 1 on its
        // first chain.
        const TpolyXyView chains = type == 6 ? TpolyXyView(object.xy) : TpolyXyView(object.xy.data(), 1);
        // One vertex that cannot be converted leaves out the whole object, so no shortened
        // geometry is written. The count is reported once, after the loop.
        if (!chainsToLatLong(LL, chains, ll)) {
            ++unconverted;
            continue;
        }
        write(object, ll);
    }
    setpercent(0);
    if (unconverted > 0)
        reportWarning(std::to_string(unconverted) +
                      " objects were left out: a vertex could not be converted to longitude and latitude");
}

bool TwriteKml::write(TgobArray& g, const std::string& filename) {
    ferr.clear();
    TkmlWrite kml(filename);
    eachObject(g, [&](const Tgob& object, TpolyXyView ll) {
        const std::string feature = vecFeature(featurefield, object, true);
        const std::string description = descField.empty() ? "" : object.getdata(descField);
        switch (object.obType()) {
            case 1: kml.writePoint(ll[0][0].x, ll[0][0].y, object.z(), object.caption(), feature, description); break;
            case 2: kml.writeLine(ll[0], object.caption(), feature, description); break;
            default: kml.writePoly(ll, object.caption(), feature, description);
        }
    });
    if (!kml.save()) {
        setErr(kml.lastError());
        return false;
    }
    return true;
}

bool TwriteGpx::write(TgobArray& g, const std::string& filename) {
    ferr.clear();
    TgpxWrite gpx(filename);
    // One time stamp for every element: the universal time the file is written, as GPX keeps it.
    const plat::SystemTime t = plat::systemTimeNow();
    TDateTime now = 0;
    plat::tryEncodeDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second, 0, now);
    // Points become waypoints; for the other types each chain becomes a route of its own, so a
    // polygon with one hole gives two routes with the same caption, feature and description.
    eachObject(g, [&](const Tgob& object, TpolyXyView ll) {
        const std::string feature = vecFeature(featureField, object, false);
        const std::string description = descField.empty() ? "" : object.getdata(descField);
        if (object.obType() == 1)
            gpx.writeWayPt(ll[0][0].x, ll[0][0].y, object.z(), object.caption(), now, feature, description);
        else
            for (const Txyvalues& part : ll) gpx.writeRoute(part, object.caption(), nullptr, now, feature, description);
    });
    if (!gpx.save()) {
        setErr(gpx.lastError());
        return false;
    }
    return true;
}

// Writes the tags that TreadOsm turns back into caption, style number and columns. An object with
// caption "Mill" and style 5 gets "caption=Mill" and "styleNum=5"; an empty caption, style 0 and
// empty column values write no tag.
bool TwriteOsm::write(TgobArray& g, const std::string& filename) {
    ferr.clear();
    TosmWrite osm(filename);
    // May be null, which the loop condition tests; the objects then carry just the caption and
    // style tags.
    const Tcolumns* columns = g.columns();
    eachObject(g, [&](const Tgob& object, TpolyXyView ll) {
        TStringList tags;
        if (!object.caption().empty()) tags.add(std::string(kCaptionTag) + "=" + object.caption());
        if (object.styleNumber != 0) tags.add(std::string(kStyleTag) + "=" + std::to_string(object.styleNumber));
        for (int c = 0; columns && c < columns->count(); ++c)
            if (const std::string value = object.getcol(c); !value.empty()) tags.add(columns->getName(c) + "=" + value);
        switch (object.obType()) {
            case 1: osm.writePoint(ll[0][0].x, ll[0][0].y, &tags); break;
            case 2: osm.writeLine(ll[0], &tags); break;
            default: osm.writePolygon(ll, &tags);
        }
    });
    if (!osm.save()) {
        setErr(osm.lastError());
        return false;
    }
    return true;
}
