/*
 * Turns the tokens of a KML stream into layer objects, and write calls into the lines of a KML
 * document. On import, one object gathers caption, style reference and coordinate chains while
 * start tags pass; the end tag of a geometry element hands it to the layer and empties it. On
 * output, the constructor opens a nested frame, the write calls append to one shared line list,
 * and save closes the frame. Some overloads pass the clamping choice to the writer they delegate
 * to through a member flag, which that writer clears again.
 */
#include "exchange/p_Kml.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "exchange/i_kml.h"
#include "exchange/p_xmlLite.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "geometry/i_LL.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr const char* kKmlNamespace = "http://earth.google.com/kml/2.1";
constexpr const char* kProduct = "Quorvale";
constexpr const char* kLatLongDefinition = "Lat/Long (WGS84)";
constexpr double kDegrees = 180.0 / 3.14159265358979323846;

// The object being gathered from the tokens.
struct TkmlObject {
    // Set by the start tag of a geometry element and kept after delivery, since the next geometry
    // start tag overwrites it; 0 until the first one is met.
    int type = 0;
    TpolyXyValues xy;
    std::string caption, feature;
    // A part is appended before its coordinates are parsed, so a chain list that is not empty may
    // still hold nothing but empty parts.
    bool hasVertex() const {
        for (const Txyvalues& part : xy)
            if (!part.empty()) return true;
        return false;
    }
};

// The text of the token after a start tag; empty when a tag follows at once.
std::string nextText(TxmlLite& xml) {
    // The token is consumed whether or not it is text. For an empty name element that is its end
    // tag, which the import loop would ignore anyway.
    std::string s;
    if (!xml.readNext(s) || xml.xmlType() != 2) return {};
    return kmlUnwrapCdata(s);
}

// The distinct texts met, in first-seen order (compared with their case).
struct TdistinctTexts {
    // The set answers whether a text was met, the list keeps the order: "b", "a", "b" gives b, a.
    // Empty texts are not entered.
    TStringList& list;
    std::unordered_set<std::string> seen;
    void add(const std::string& text) {
        if (!text.empty() && seen.insert(text).second) list.add(text);
    }
};

// Called at the end tag of a geometry element. The gathered data is cleared even when no object
// was added, so a geometry without vertices hands nothing on to the next one.
void addObject(TgobArray& g, TkmlObject& object, TdistinctTexts& features) {
    if (object.type != 0 && object.hasVertex()) {
        const int index = g.add(object.type, object.xy);
        Tgob* gob = g.getItem(index);
        gob->setCaption(object.caption);
        // Column 0 is "feature", which doImport creates before the first token is read.
        gob->setcol(0, object.feature);
        features.add(object.feature);
    }
    object.xy.clear();
    object.caption.clear();
    object.feature.clear();
}

// A whole number of the text, as a colour value; false for any other text.
bool wholeNumber(const std::string& text, long long& value) {
    // from_chars stops at the first character that does not fit, so the end check refuses "12a";
    // "-1" passes, while "+5", an empty text and a number beyond the range of long long do not.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

Txyzvalues atAltitude(const Txyvalues& xy, double z) {
    Txyzvalues xyz;
    xyz.reserve(xy.size());
    for (const xyrec& p : xy) xyz.push_back({p.x, p.y, z});
    return xyz;
}

TpolyXyzValues atAltitude(TpolyXyView xy, double z) {
    TpolyXyzValues xyz;
    xyz.reserve(xy.size());
    for (const Txyvalues& part : xy) xyz.push_back(atAltitude(part, z));
    return xyz;
}

}  // namespace

bool TkmlImport::doImport(TgobArray& g, const std::string& filename) {
    ferr.clear();
    features.clear();
    g.clear();
    g.addColumn("feature", "", 1);
    g.projectionDef = kLatLongDefinition;
    TxmlLite xml;
    if (!xml.setFilename(filename)) {
        setErr(xml.err());
        return false;
    }
    TkmlObject object;
    TdistinctTexts distinct{features, {}};
    // Starting at -1 lets a first percent of 0 be reported too; after that a call is made when the
    // value changes, not once per token.
    int reported = -1;  // the reader's percent last reported
    for (std::string s; xml.readNext(s);) {
        if (onPercent && xml.percent() != reported) setpercent(reported = xml.percent());
        const int type = xml.xmlType();
        if (type != 1 && type != 3) continue;
        const std::string tag = xml.name();
        if (type == 3) {
            // End tags of other elements change nothing, so captions and chains stay until the
            // geometry itself ends.
            if (kmlGeometryType(tag) != 0) addObject(g, object, distinct);
        } else if (tag == "Placemark") {
            // Without this the name of an enclosing Document or Folder would become the caption of
            // a placemark that has none.
            object.caption.clear();
            object.feature.clear();
        } else if (tag == "name") {
            // Relies on the KML order, in which name and styleUrl precede the geometry: the object
            // is added at the geometry's end tag and takes the texts gathered by then.
            object.caption = nextText(xml);
        } else if (tag == "styleUrl") {
            object.feature = nextText(xml);
        } else if (const int geometry = kmlGeometryType(tag); geometry != 0) {
            object.type = geometry;
        } else if (tag == "coordinates") {
            // Each coordinates element opens a new part, so a polygon with an outer ring and two
            // holes arrives as three parts.
            object.xy.emplace_back();
            kmlTuples(nextText(xml), object.xy.back(), nullptr, true);
        }
    }
    g.updateBounds();
    if (onPercent) setpercent(100);
    // readNext returns false at the end of the file and on an error alike; the reader's error text
    // tells the two apart.
    if (!xml.err().empty()) setErr(xml.err());
    return ferr.empty();
}

std::string kmlShortNumber(double d, int decplaces) {
    std::string text = numberText(d, decplaces);
    // Zeros are stripped from a fraction and not from a whole number, or "100" would shrink to
    // "1". "12.500" becomes "12.5", and "7.000" loses its point as well.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    // A tiny negative value rounds to "-0.000", which the stripping leaves as "-0".
    if (text == "-0") text = "0";
    return text;
}

std::string kmlPolyColour(const std::string& feature) {
    long long c = 0;
    if (!wholeNumber(feature, c)) return "afffffff";
    char colour[16];
    // KML orders colour bytes as alpha, blue, green, red, so 255 (pure red) gives "cf0000ff" and
    // 16711680 gives "cfff0000". The masks keep each part at two digits, for negative values too.
    std::snprintf(colour, sizeof colour, "cf%02x%02x%02x", static_cast<unsigned>((c >> 16) & 0xff),
                  static_cast<unsigned>((c >> 8) & 0xff), static_cast<unsigned>(c & 0xff));
    return colour;
}

TkmlWrite::TkmlWrite(const std::string& filename, const std::string& title, const std::string& description)
    : fname(filename) {
    const std::string name = title.empty() ? Tos::ExtractFilePrefix(filename) : title;
    list.add(R"(<?xml version="1.0" encoding="UTF-8"?>)");
    list.add(std::string("<kml xmlns=\"") + kKmlNamespace + "\">");
    list.add("<Document>");
    list.add("  <name>" + xmlEscape(name) + "</name>");
    list.add("    <description>" + xmlCdata(description.empty() ? std::string("Created with ") + kProduct : description) +
             "</description>");
    // write falls back to this style for objects without a feature, so it has to be in every
    // document.
    writeStyle("default", "7fffffff", 1);
    // The frame is Document, Folder, Document; save closes the three in reverse, so an element
    // added here needs its end tag there.
    list.add("<Folder>");
    list.add("<name>" + xmlEscape(name) + "</name>");
    list.add("<open>1</open>");
    list.add("<Document>");
}

void TkmlWrite::writeStyle(const std::string& id, const std::string& polyColour, int outline) {
    // The id is escaped exactly as head escapes the reference to it; the two must stay alike for
    // the style to be found.
    list.add("    <Style id=\"" + xmlEscape(id) + "\">");
    list.add("      <LineStyle>");
    list.add("         <color>ff000000</color>");
    list.add("      </LineStyle>");
    list.add("      <PolyStyle>");
    list.add("         <color>" + polyColour + "</color>");
    list.add("         <outline>" + std::to_string(outline) + "</outline>");
    list.add("      </PolyStyle>");
    list.add("    </Style>");
}

std::string TkmlWrite::vertex(double lon, double lat, double alt) const {
    // KML separates vertices by white space and their numbers by commas, so no blank may get into
    // this text.
    return numberText(lon, decplace) + "," + numberText(lat, decplace) + "," + kmlShortNumber(alt, decplace);
}

// Leaves the Placemark element open: the caller adds the geometry and then the end tag.
void TkmlWrite::head(const std::string& name, const std::string& feature, const std::string& description) {
    list.add("<Placemark>");
    list.add("<name>" + xmlEscape(name) + "</name>");
    if (!feature.empty()) list.add("<styleUrl>#" + xmlEscape(feature) + "</styleUrl>");
    if (!description.empty()) list.add("<description>" + xmlCdata(description) + "</description>");
}

void TkmlWrite::writePoint(double lon, double lat, double alt, const std::string& name, const std::string& feature,
                           const std::string& description) {
    head(name, feature, description);
    list.add("<Point>");
    list.add("<coordinates>" + vertex(lon, lat, alt) + "</coordinates>");
    list.add("</Point>");
    list.add("</Placemark>");
}

void TkmlWrite::writeLine(const Txyzvalues& xyz, const std::string& name, const std::string& feature,
                          const std::string& description) {
    head(name, feature, description);
    list.add("<LineString>");
    list.add("<tessellate>1</tessellate>");
    if (clampToGround) list.add("<altitudeMode>clampToGround</altitudeMode>");
    // Reset at once, so that a later call with altitudes of its own is not clamped because of this
    // one.
    clampToGround = false;
    list.add("<coordinates>");
    for (const xyzrec& p : xyz) list.add(vertex(p.x, p.y, p.z));
    list.add("</coordinates>");
    list.add("</LineString>");
    list.add("</Placemark>");
}

void TkmlWrite::writeLine(const Txyvalues& xy, const std::string& name, const std::string& feature,
                          const std::string& description) {
    // Must precede the call below, which reads the flag and clears it.
    clampToGround = true;
    writeLine(atAltitude(xy, 0), name, feature, description);
}

void TkmlWrite::writeLine(const Txyvalues& xy, double z, const std::string& name, const std::string& feature,
                          const std::string& description) {
    head(name, feature, description);
    list.add("<LineString>");
    list.add("<extrude>1</extrude>");
    list.add("<tessellate>1</tessellate>");
    list.add("<altitudeMode>relativeToGround</altitudeMode>");
    list.add("<coordinates>");
    for (const xyrec& p : xy) list.add(vertex(p.x, p.y, z));
    list.add("</coordinates>");
    list.add("</LineString>");
    list.add("</Placemark>");
}

// Writes the vertices as they come and adds no closing one. A KML LinearRing has to end on its
// first vertex, so the chain passed in must already do so.
void TkmlWrite::ring(const char* boundary, const Txyzvalues& xyz) {
    list.add(std::string("<") + boundary + ">");
    list.add("<LinearRing>");
    list.add("<coordinates>");
    for (const xyzrec& p : xyz) list.add(vertex(p.x, p.y, p.z));
    list.add("</coordinates>");
    list.add("</LinearRing>");
    list.add(std::string("</") + boundary + ">");
}

void TkmlWrite::writePoly(bool absoluteZ, const TpolyXyzValues& xyz, const std::string& name,
                          const std::string& feature, const std::string& description) {
    head(name, feature, description);
    list.add("<Polygon>");
    // absoluteZ outranks the clamping flag; the flag is cleared in all three cases.
    if (absoluteZ)
        list.add("<altitudeMode>absolute</altitudeMode>");
    else if (clampToGround)
        list.add("<altitudeMode>clampToGround</altitudeMode>");
    else
        list.add("<altitudeMode>relativeToGround</altitudeMode>");
    clampToGround = false;
    for (std::size_t i = 0; i < xyz.size(); ++i) ring(i == 0 ? "outerBoundaryIs" : "innerBoundaryIs", xyz[i]);
    list.add("</Polygon>");
    list.add("</Placemark>");
}

void TkmlWrite::writePoly(TpolyXyView xy, const std::string& name, const std::string& feature,
                          const std::string& description) {
    clampToGround = true;
    writePoly(false, atAltitude(xy, 0), name, feature, description);
}

void TkmlWrite::writePoly(TpolyXyView xy, double z, const std::string& name, const std::string& feature,
                          const std::string& description) {
    // Cleared explicitly, because relativeToGround is written only when neither absolute nor
    // clamped altitudes are asked for.
    clampToGround = false;
    writePoly(false, atAltitude(xy, z), name, feature, description);
}

void TkmlWrite::writeDrapePoly(TpolyXyView xy, double height, const std::string& name,
                               const std::string& feature) {
    list.add("<Placemark>");
    list.add("<name>" + xmlEscape(name) + "</name>");
    if (!feature.empty()) list.add("<styleUrl>#" + xmlEscape(feature) + "</styleUrl>");
    list.add("<MultiGeometry>");
    // With a height of 0 or less there are no walls and the ground polygon stands alone. Each wall
    // is a ring drawn as a line at the height and extruded down.
    if (height > 0) {
        for (const Txyvalues& part : xy) {
            list.add("<LineString>");
            list.add("<extrude>1</extrude>");
            list.add("<altitudeMode>relativeToGround</altitudeMode>");
            list.add("<coordinates>");
            for (const xyrec& p : part) list.add(vertex(p.x, p.y, height));
            list.add("</coordinates>");
            list.add("</LineString>");
        }
    }
    list.add("<Polygon>");
    list.add("<tessellate>1</tessellate>");
    list.add("<altitudeMode>clampToGround</altitudeMode>");
    const TpolyXyzValues ground = atAltitude(xy, 0);
    for (std::size_t i = 0; i < ground.size(); ++i) ring(i == 0 ? "outerBoundaryIs" : "innerBoundaryIs", ground[i]);
    list.add("</Polygon>");
    list.add("</MultiGeometry>");
    list.add("</Placemark>");
}

void TkmlWrite::write(TgobArray& g, int featurecol, int descCol) {
    TStringList styles;
    TdistinctTexts distinct{styles, {}};
    // All styles are gathered and written before the first placemark. With a negative featurecol
    // the loop does not run, and every placemark uses "default".
    for (int i = 0; featurecol >= 0 && i < g.getcount(); ++i) distinct.add(g.getItem(i)->getcol(featurecol));
    for (int i = 0; i < styles.count(); ++i) writeStyle(styles[i], kmlPolyColour(styles[i]), 0);
    int unconverted = 0;
    for (int i = 0; i < g.getcount(); ++i) {
        const Tgob& gob = *g.getItem(i);
        const int type = gob.obType();
        if (gob.state == -1 || (type != 1 && type != 2 && type != 6) || gob.xy.empty() || gob.xy.front().empty())
            continue;
        TpolyXyValues ll;
        // The view points either at the object's own vertices or at ll, which must therefore live
        // as long as the view; the layer itself is not changed.
        TpolyXyView xy = gob.xy;
        if (LL) {
            if (!chainsToLatLong(LL, gob.xy, ll)) {
                ++unconverted;
                continue;
            }
            xy = ll;
        }
        // Feature "road" with description "A1" gives "road - A1"; when one of them is empty, the
        // other stands alone.
        std::string feature = featurecol >= 0 ? gob.getcol(featurecol) : std::string();
        std::string description = descCol >= 0 ? gob.getcol(descCol) : std::string();
        if (description.empty())
            description = feature;
        else if (!feature.empty())
            description = feature + " - " + description;
        // Follows the building of the description, or the word "default" would show up in it.
        if (feature.empty()) feature = "default";
        if (type == 1)
            writePoint(xy.front().front().x, xy.front().front().y, 0, gob.caption(), feature, description);
        else if (type == 2)
            writeLine(xy.front(), gob.caption(), feature, description);
        else
            writePoly(xy, gob.caption(), feature, description);
    }
    if (unconverted > 0)
        reportWarning(std::to_string(unconverted) + (unconverted == 1 ? " object lies" : " objects lie") +
                      " outside the coordinate system's range and " + (unconverted == 1 ? "was" : "were") +
                      " not written to " + fname + ".");
}

void TkmlWrite::lookAt(double obx, double oby, double dz, double cx, double cy) {
    // Distances and angles are taken before the conversion below, while both points are still in
    // the same system.
    const double dx = cx - obx, dy = cy - oby;
    const double range = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The arguments are swapped against the usual atan2(y, x) to get degrees clockwise from north:
    // a target due east has dx > 0 and dy = 0 and gives 90.
    const double heading = std::atan2(dx, dy) * kDegrees;
    // 0 looks straight down, 90 at the horizon: 100 across and 100 high give asin(0.7071) = 45 and
    // a tilt of 45. A range of 0 would divide by zero.
    const double tilt = range > 0 ? 90.0 - std::asin(dz / range) * kDegrees : 0.0;
    if (LL) {
        double lon = cx, lat = cy;
        LL->getLL(lon, lat, cx, cy);
        cx = lon;
        cy = lat;
    }
    list.add("<LookAt>");
    list.add("<longitude>" + numberText(cx, decplace) + "</longitude>");
    list.add("<latitude>" + numberText(cy, decplace) + "</latitude>");
    list.add("<range>" + numberText(range, decplace) + "</range>");
    list.add("<tilt>" + numberText(tilt, decplace) + "</tilt>");
    list.add("<heading>" + numberText(heading, decplace) + "</heading>");
    list.add("</LookAt>");
}

bool TkmlWrite::save() {
    // Keeps a second save from adding the end tags twice. Placemarks have to be added before the
    // first save, since later lines would follow the end of the kml element.
    if (!complete) {
        complete = true;
        list.add("</Document>");
        list.add("</Folder>");
        list.add("</Document>");
        list.add("</kml>");
    }
    return list.save(fname, ferror);
}
