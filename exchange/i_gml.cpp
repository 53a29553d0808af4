/*
 * Turns a GML document into a run of features, one for each successful getnext call. The
 * constructor loads the document, settles the dialect in version, reads the extent and leaves the
 * cursor nd ahead of the first root child. From there getnext clears the feature fields and hands
 * over to the reader of that dialect, which moves nd on, counts in cnt and fills the public
 * fields. The field obType is both result and control: 0 keeps the OpenMap and Open Names loops
 * going, and in topographic members it decides which geometry elements are taken. Feature
 * coordinates pass through getcoords, which opens a new chain in xy and lets gmlCoordinates fill
 * it.
 */
#include "exchange/i_gml.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "foundation/i_base_text.h"
#include "geometry/i_Geom.h"

namespace {

// These values go out through the public field version. The field starts at 2, so the constructor
// assigns it only for the other two dialects.
constexpr int kTopographic = 2, kOpenMap = 3, kOpenNames = 32;
// Provisional types for members that may hold several kinds of feature. They key the rows of
// kFeatures, and readMember replaces them in obType once it meets a feature element it knows.
constexpr int kCartographicMember = 50, kTopographicMember = 51, kAddressMember = 52;

// The member elements of the topographic product and the type each gives.
struct TmemberRow {
    const char* name;
    int type;
};
// No row may give type 0, because memberType returns 0 for a name that is not here and
// nextTopographic then goes on to the next root child.
constexpr TmemberRow kMembers[] = {
    {"osgb:areaMember", 6},          {"osgb:lineMember", 2},
    {"osgb:roadCLineMember", 2},     {"osgb:pointMember", 1},
    {"osgb:textMember", 20},         {"osgb:addressPointMember", kAddressMember},
    {"osgb:cartographicMember", kCartographicMember}, {"osgb:topographicMember", kTopographicMember},
};

// The feature elements of a member type and the type each reads as.
struct TfeatureRow {
    int member;
    const char* name;
    int type;
    bool hasFid;
};
// A row matches on member and name together, so an osgb:Area inside an osgb:lineMember is not
// read. Where hasFid is set, readMember also takes the element's fid attribute.
constexpr TfeatureRow kFeatures[] = {
    {1, "osgb:Point", 1, false},
    {1, "osgb:VectorMapPoint", 1, false},
    {2, "osgb:Line", 2, false},
    {2, "osgb:RoadCLine", 2, false},
    {6, "osgb:Area", 6, false},
    {20, "osgb:Text", 20, false},
    {kCartographicMember, "osgb:CartographicText", 20, true},
    {kCartographicMember, "osgb:CartographicSymbol", 1, true},
    {kTopographicMember, "osgb:TopographicLine", 2, true},
    {kTopographicMember, "osgb:TopographicArea", 6, true},
    {kTopographicMember, "osgb:TopographicText", 20, true},
    {kTopographicMember, "osgb:TopographicPoint", 1, true},
    {kAddressMember, "osgb:AddressPoint", 1, false},
};

int memberType(const std::string& name) {
    for (const TmemberRow& row : kMembers)
        if (name == row.name) return row.type;
    return 0;
}

// The pointer leads into the constant table, so it stays valid and must not be freed; null means
// the element is no feature of that member.
const TfeatureRow* featureRow(int member, const std::string& name) {
    for (const TfeatureRow& row : kFeatures)
        if (row.member == member && name == row.name) return &row;
    return nullptr;
}

// Calls each(child) for every element child of parent, in document order.
template <class Each>
void forEachElement(const Txml& xml, const TxmlNode& parent, Each each) {
    // Nodes without a name, such as text between elements, are passed over. The callback gets a
    // reference to this one variable, which the next step overwrites, so a node to be kept must be
    // copied. A return inside the callback ends the work on that child but not the walk.
    TxmlNode child;
    if (!xml.startRead(parent, child)) return;
    while (xml.nextrow(parent, child))
        if (!xml.name(child).empty()) each(child);
}

// The first element child; empty when there is none.
TxmlNode firstElement(const Txml& xml, const TxmlNode& parent) {
    TxmlNode child;
    if (!xml.startRead(parent, child)) return {};
    while (xml.nextrow(parent, child))
        if (!xml.name(child).empty()) return child;
    return {};
}

// Reads the leading whole number and ignores what follows it: "12.7" gives 12. Text that
// from_chars refuses, such as "+5" with its plus sign, goes through numberUK and loses its
// fraction.
int wholeNumber(const std::string& text) {
    int value = 0;
    const std::string_view t = trimmedView(text);
    if (std::from_chars(t.data(), t.data() + t.size(), value).ec == std::errc()) return value;
    return static_cast<int>(std::trunc(numberUK(text)));
}

// The name after the prefix ("omap:Building" → "Building").
std::string withoutPrefix(const std::string& name) {
    const std::size_t colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

constexpr int kHorizontal[] = {1, 0, 2};    // anchor column: left, middle, right
constexpr int kVertical[] = {100, 0, 500};  // anchor row: bottom, middle, top

}  // namespace

bool gmlIsCoordinateList(const std::string& name) {
    return name == "gml:coordinates" || name == "gml:posList" || name == "gml:pos";
}

void gmlCoordinates(const std::string& text, int dimension, Txyvalues& xy) {
    std::vector<std::string_view> pieces;
    const std::string_view all(text);
    // One comma anywhere in the text makes the whole list a list of comma tuples.
    const bool tuples = all.find(',') != std::string_view::npos;
    for (std::size_t at = 0; at < all.size();) {
        // Without a further blank the search gives npos, which min turns into the text's length;
        // the last piece then ends there and the loop stops. Two blanks in a row make end equal to
        // at, and no empty piece is stored.
        const std::size_t end = std::min(all.find_first_of(" \t\r\n", at), all.size());
        if (end > at) pieces.push_back(all.substr(at, end - at));
        at = end + 1;
    }
    if (tuples) {
        for (std::string_view tuple : pieces) {
            const std::size_t comma = tuple.find(',');
            if (comma == std::string_view::npos) continue;  // a lone number
            // The y value ends at the next comma, so "1,2,3" gives x 1 and y 2 and the third value
            // is dropped.
            const std::string_view rest = tuple.substr(comma + 1);
            xy.push_back({numberUK(tuple.substr(0, comma)), numberUK(rest.substr(0, rest.find(',')))});
        }
        return;
    }
    // A dimension below 2, such as the 0 of an unreadable attribute, counts as 2. A step of 0
    // would keep the loop below from ever advancing.
    const std::size_t step = static_cast<std::size_t>(dimension >= 2 ? dimension : 2);
    // The bound asks for a full tuple: with 7 numbers and dimension 3, tuples start at 0 and 3,
    // and the seventh number is left out.
    for (std::size_t i = 0; i + step <= pieces.size(); i += step)
        xy.push_back({numberUK(pieces[i]), numberUK(pieces[i + 1])});
}

Tgml::Tgml(const std::string& filename) {
    sharedToolbox();
    if (!loadXmlDocument(*this, filename, ferror)) return;
    // The order of the tests matters. OpenMap is known by its root name alone, Open Names by
    // looking into the members, and the topographic test comes last, with what fails it being
    // refused.
    if (name(doc).starts_with("omap:")) {
        version = kOpenMap;
    } else if (isOpenNamesFile()) {
        version = kOpenNames;
    } else if (!isTopographicFile()) {
        ferror = "The GML file " + filename +
                 " is not of the Ordnance Survey products (topographic, OpenMap or Open Names), the only GML read.";
        // An emptied doc is what makes getnext return false at once. Since total is still 0,
        // percent reports 100.
        doc = TxmlNode();
        return;
    }
    total = count(doc);
    readExtent();
    // Sets the cursor so that the first nextrow gives the first root child. Later reads go on from
    // nd, so nothing else may move it.
    startRead(doc, nd);
}

bool Tgml::isOpenNamesFile() const {
    // The walk cannot be broken off, so decided makes the callback ignore the children after the
    // first one that settles the question. Root children that are neither members nor places leave
    // it open.
    bool namedPlace = false, decided = false;
    forEachElement(*this, doc, [&](const TxmlNode& child) {
        if (decided) return;
        const std::string tag = name(child);
        if (tag == "name:NamedPlace") {
            namedPlace = decided = true;
        } else if (tag == "gml:featureMember" || memberType(tag) != 0) {
            const TxmlNode first = firstElement(*this, child);
            if (first.isEmpty()) return;  // an empty member tells nothing
            // A member of the topographic product settles the question as well: its first element
            // has another name, so the answer becomes false and later members are not looked at.
            namedPlace = name(first) == "names:NamedPlace";
            decided = true;
        }
    });
    return namedPlace;
}

bool Tgml::isTopographicFile() const {
    if (name(doc).starts_with("osgb:")) return true;
    bool member = false;
    forEachElement(*this, doc, [&](const TxmlNode& child) { member = member || memberType(name(child)) != 0; });
    return member;
}

// Fills the four extent fields from the header of the document. If the elements looked for are
// absent, the fields keep their 0.
void Tgml::readExtent() {
    TxmlNode extent;
    if (version == kOpenMap) {
        if (!find(doc, extent, "gml:boundedBy")) return;
        forEachElement(*this, extent, [&](const TxmlNode& envelope) {
            if (name(envelope) != "gml:Envelope") return;
            Txyvalues corners;
            gmlCoordinates(childText(envelope, "gml:lowerCorner"), 2, corners);
            gmlCoordinates(childText(envelope, "gml:upperCorner"), 2, corners);
            // A missing corner element gives empty text and adds no point, so with one corner
            // lacking the extent is left as it was instead of being half filled.
            if (corners.size() == 2) {
                minx = corners[0].x, miny = corners[0].y;
                maxx = corners[1].x, maxy = corners[1].y;
            }
        });
        return;
    }
    // The query extent is looked for only when there is no tile extent.
    if (!find(doc, extent, "osgb:tileExtent") && !find(doc, extent, "osgb:queryExtent")) return;
    forEachElement(*this, extent, [&](const TxmlNode& rectangle) {
        if (name(rectangle) != "osgb:Rectangle") return;
        forEachElement(*this, rectangle, [&](const TxmlNode& list) {
            if (name(list) != "gml:coordinates" && name(list) != "gml:posList") return;
            Txyvalues corners;
            gmlCoordinates(innerText(list), 2, corners);
            // The first tuple is taken as the minimum and the second as the maximum, without
            // comparing them. A list with a single tuple sets the minimum alone.
            if (!corners.empty()) minx = corners[0].x, miny = corners[0].y;
            if (corners.size() > 1) maxx = corners[1].x, maxy = corners[1].y;
        });
    });
}

// When several children bear the name the last one counts; when none does the text is empty.
std::string Tgml::childText(const TxmlNode& parent, const char* childName) const {
    std::string text;
    forEachElement(*this, parent, [&](const TxmlNode& child) {
        if (name(child) == childName) text = innerText(child);
    });
    return text;
}

// A total of 0, as after a failed load, counts as finished, which also avoids dividing by zero.
double Tgml::percent() const { return total > 0 ? cnt * 100.0 / total : 100.0; }

std::string Tgml::stylename() const {
    // For topographic points, lines, polygons and texts nextTopographic has already filled
    // feature, so they return here and the theme plays no part.
    if (!feature.empty()) return feature;
    std::string name = theme;
    if (!descriptiveGroup.empty()) name += " - " + descriptiveGroup;
    if (!DescriptiveTerm.empty()) name += " - " + DescriptiveTerm;
    return name;
}

// Setting obType back to 0 is essential, since nextOpenMap and nextNamedPlace loop while it is 0.
// The state of the walk (nd, cnt, version) is left alone, so this can be called between members.
void Tgml::clearFeature() {
    feature.clear();
    featureCode = 0;
    caption.clear();
    rotation = textrotation = 0;
    descriptiveGroup.clear();
    DescriptiveTerm.clear();
    roadNumber.clear();
    RoadName.clear();
    buildingnumber.clear();
    locality.clear();
    town.clear();
    postcode.clear();
    theme.clear();
    fid.clear();
    multipart = false;
    xy.clear();
    obType = 0;
}

bool Tgml::getnext() {
    // Clearing comes before the test for an empty document, so after a failed load the caller sees
    // blank fields as well as false.
    clearFeature();
    if (doc.isEmpty()) return false;
    if (version == kOpenMap) return nextOpenMap();
    if (version == kOpenNames) return nextNamedPlace();
    return nextTopographic();
}

bool Tgml::nextTopographic() {
    int type = 0;
    // Steps over root children of unknown name, such as header elements, and counts them in cnt so
    // that percent keeps pace with the cursor.
    while (type == 0 && nextrow(doc, nd)) {
        ++cnt;
        const std::string tag = name(nd);
        if (tag == "name:NamedPlace")
            version = kOpenNames;
        else
            type = memberType(tag);
    }
    if (version == kOpenNames) return nextNamedPlace();
    if (type == 0) return false;
    // The member's type is provisional here. It tells readMember which rows of kFeatures apply,
    // and readMember may replace it.
    obType = type;
    readMember(nd);
    // Gives features without a description a name for styling. Group "Building" with term
    // "Outline" gives "Building - Outline", one of them alone gives just that text, and neither
    // gives the feature code as text. Members still at 50, 51 or 52 have no feature to name and
    // are left out.
    if ((obType == 1 || obType == 2 || obType == 6 || obType == 20) && feature.empty()) {
        if (descriptiveGroup.empty() && DescriptiveTerm.empty())
            feature = std::to_string(featureCode);
        else if (!descriptiveGroup.empty())
            feature = DescriptiveTerm.empty() ? descriptiveGroup : descriptiveGroup + " - " + DescriptiveTerm;
        else
            feature = DescriptiveTerm;
    }
    return true;
}

void Tgml::readMember(const TxmlNode& member) {
    // Kept apart because obType is overwritten inside the walk, while further elements of the same
    // member must still be looked up by the member's own type.
    const int memberKind = obType;
    forEachElement(*this, member, [&](const TxmlNode& element) {
        const TfeatureRow* row = featureRow(memberKind, name(element));
        if (!row) return;
        if (row->hasFid) fid = attribute(element, "fid");
        // Must be set before doObject, which accepts a geometry element only if it suits obType.
        obType = row->type;
        if (memberKind == kAddressMember) isAddressPoint = true;
        doObject(element);
        if (obType == 6) TidyPolygon();
        // Put together after doObject because the number and the road may come in either order:
        // "12" and "High Street" give "12 High Street", and without a number the road stands
        // alone.
        if (memberKind == kAddressMember)
            caption = buildingnumber.empty() ? RoadName : buildingnumber + " " + RoadName;
    });
}

// Called after the road number and again after the road name, so their order in the file does not
// matter: "A1" first gives "A1", and a later "High Street" makes it "High Street - A1".
void Tgml::setRoadCaption() {
    if (RoadName.empty())
        caption = roadNumber;
    else if (roadNumber.empty())
        caption = RoadName;
    else
        caption = RoadName + " - " + roadNumber;
}

// Copies the known children of a feature element into the fields and follows its geometry. Where
// two children write the same field, as featureDescription and structureType do with feature, the
// later one counts.
void Tgml::doObject(const TxmlNode& element) {
    forEachElement(*this, element, [&](const TxmlNode& child) {
        const std::string tag = name(child);
        if (tag == "osgb:featureCode") {
            featureCode = wholeNumber(innerText(child));
        } else if (tag == "osgb:featureDescription") {
            feature = innerText(child);
        } else if (tag == "osgb:descriptiveGroup") {
            descriptiveGroup = innerText(child);
        } else if (tag == "osgb:descriptiveTerm") {
            DescriptiveTerm = innerText(child);
        } else if (tag == "osgb:theme") {
            theme = innerText(child);
        } else if (tag == "osgb:roadNumber") {
            roadNumber = innerText(child);
            setRoadCaption();
        } else if (tag == "osgb:roadName") {
            RoadName = innerText(child);
            setRoadCaption();
        } else if (tag == "osgb:postalAddress") {
            readAddress(child);
        } else if (tag == "osgb:addressStatus") {
            forEachElement(*this, child, [&](const TxmlNode& status) {
                if (name(status) == "osgb:structureType") feature = innerText(status);
            });
        } else if (tag == "osgb:textString") {
            caption = innerText(child);
        } else if (tag == "osgb:orientation") {
            // The file gives tenths, so 905 becomes 90.5.
            rotation = wholeNumber(innerText(child)) / 10.0;
        } else if (tag == "osgb:textRendering") {
            readRendering(child);
        } else if ((tag == "osgb:point" && obType == 1) || (tag == "osgb:anchorPoint" && obType == 20)) {
            // This test and the two after it tie the geometry element to obType, so that a line
            // with an extra osgb:point child does not get a stray chain in xy.
            readWrapped(child, "gml:Point");
        } else if (tag == "osgb:polyline" && obType == 2) {
            readWrapped(child, "gml:LineString");
        } else if (tag == "osgb:polygon" && obType == 6) {
            // The way down to the numbers is osgb:polygon, gml:Polygon, outer or inner boundary,
            // gml:LinearRing and then the coordinate list; each list found becomes one ring in xy.
            forEachElement(*this, child, [&](const TxmlNode& polygon) {
                if (name(polygon) == "gml:Polygon") readPolygon(polygon);
            });
        }
    });
    // Takes the whole of xy, so it has to wait until the walk has added the last ring.
    if (obType == 6) sharedToolbox().CheckClockwise(xy);
}

void Tgml::readRendering(const TxmlNode& rendering) {
    forEachElement(*this, rendering, [&](const TxmlNode& child) {
        const std::string tag = name(child);
        if (tag == "osgb:height") {
            textheight = numberUK(innerText(child)) * 0.6;
        } else if (tag == "osgb:anchorPosition") {
            const int p = wholeNumber(innerText(child));
            // Keeps both table indexes within 0 to 2. A position out of range leaves the
            // justification of the text before.
            if (p < 0 || p > 8) return;
            // The position counts up the rows within a column: 5 gives column 5 / 3 = 1, the
            // middle (0), and row 5 % 3 = 2, the top (500).
            hJustify = kHorizontal[p / 3];
            Vjustify = kVertical[p % 3];
        } else if (tag == "osgb:orientation") {
            // Tenths with the sign turned round: 450 becomes -45.0. The orientation read in
            // doObject keeps its sign.
            textrotation = -(wholeNumber(innerText(child)) / 10.0);
        } else if (tag == "osgb:font") {
            fontcode = wholeNumber(innerText(child));
        }
    });
}

// The thoroughfare goes into RoadName, the field that osgb:roadName fills too, but without
// setRoadCaption; readMember builds the caption of an address itself.
void Tgml::readAddress(const TxmlNode& address) {
    forEachElement(*this, address, [&](const TxmlNode& child) {
        const std::string tag = name(child);
        if (tag == "osgb:buildingNumber")
            buildingnumber = innerText(child);
        else if (tag == "osgb:thoroughfare")
            RoadName = innerText(child);
        else if (tag == "osgb:dependentLocality")
            locality = innerText(child);
        else if (tag == "osgb:postTown")
            town = innerText(child);
        else if (tag == "osgb:postCode")
            postcode = innerText(child);
    });
}

// Two gml:LineString children under one parent give two chains, not one joined line.
void Tgml::readWrapped(const TxmlNode& parent, const char* wrapper) {
    forEachElement(*this, parent, [&](const TxmlNode& geometry) {
        if (name(geometry) != wrapper) return;
        forEachElement(*this, geometry, [&](const TxmlNode& list) {
            if (gmlIsCoordinateList(name(list))) getcoords(list);
        });
    });
}

// Outer and inner rings go into the same xy in document order, and nothing stored here marks which
// is which.
void Tgml::readPolygon(const TxmlNode& polygon) {
    forEachElement(*this, polygon, [&](const TxmlNode& boundary) {
        const std::string tag = name(boundary);
        if (tag != "gml:outerBoundaryIs" && tag != "gml:innerBoundaryIs") return;
        readWrapped(boundary, "gml:LinearRing");
    });
}

void Tgml::getcoords(const TxmlNode& list) {
    // The chain is added before the text is read, so a list without numbers leaves an empty chain
    // in xy.
    xy.emplace_back();
    const std::string dimension = attribute(list, "srsDimension");
    gmlCoordinates(innerText(list), dimension.empty() ? 2 : wholeNumber(dimension), xy.back());
}

void Tgml::TidyPolygon() {
    // A polygon that already has holes or several rings is left as it is. For a single ring, xy
    // changes only if SelfJoin reports success.
    if (xy.size() != 1) return;
    TpolyXyValues parts;
    if (sharedToolbox().SelfJoin(xy.front(), parts)) xy = std::move(parts);
}

bool Tgml::nextOpenMap() {
    // obType is set only by readOpenMapGeometry, so a member without a usable geometry leaves it 0
    // and the loop goes on to the next.
    while (obType == 0) {
        // Repeated for each member so that the caption or codes of a skipped one do not show up in
        // the next feature.
        clearFeature();
        bool found = false;
        while (!found && nextrow(doc, nd)) {
            ++cnt;
            found = name(nd) == "omap:featureMember";
        }
        if (!found) return false;
        const TxmlNode element = firstElement(*this, nd);
        // Has to be set before the children are read, because readOpenMapGeometry compares it with
        // "NamedPlace" to tell texts from points.
        feature = withoutPrefix(name(element));
        forEachElement(*this, element, [&](const TxmlNode& child) {
            const std::string tag = name(child);
            if (tag == "omap:featureCode") {
                featureCode = wholeNumber(innerText(child));
            } else if (tag == "omap:distinctiveName") {
                caption = innerText(child);
            } else if (tag == "omap:classification") {
                DescriptiveTerm = innerText(child);
            } else if (tag == "omap:roadNumber") {
                roadNumber = innerText(child);
            } else if (tag == "omap:fontHeight") {
                const std::string size = innerText(child);
                // Any size other than Medium and Large, even an unknown one, gives 8.
                textheight = size == "Medium" ? 16 : size == "Large" ? 32 : 8;
            } else if (tag == "omap:textOrientation") {
                rotation = numberUK(innerText(child));
            } else if (tag == "omap:geometry") {
                readOpenMapGeometry(child);
            }
        });
    }
    return true;
}

void Tgml::readOpenMapGeometry(const TxmlNode& geometry) {
    TxmlNode part;
    // The first of surface, posList and pos that is found decides the type. A surface gives all of
    // its rings, the other two just the one list found. With none of them obType stays 0 and
    // nextOpenMap passes the member over.
    if (find(geometry, part, "gml:Surface")) {
        obType = 6;
        int exteriors = 0;
        // Every posList of the surface, at any depth, in document order.
        const auto walk = [&](const auto& self, const TxmlNode& node) -> void {
            forEachElement(*this, node, [&](const TxmlNode& child) {
                const std::string tag = name(child);
                // Exteriors are counted and then walked into like other elements, so their lists
                // are still read. Two of them mean separate areas, which sets multipart below;
                // holes do not count.
                if (tag == "gml:exterior") ++exteriors;
                if (tag == "gml:posList")
                    getcoords(child);
                else
                    self(self, child);
            });
        };
        walk(walk, part);
        multipart = exteriors > 1;
    } else if (find(geometry, part, "gml:posList")) {
        obType = 2;
        getcoords(part);
    } else if (find(geometry, part, "gml:pos")) {
        // A named place has a single position but is drawn from its caption, so it comes back as
        // text.
        obType = feature == "NamedPlace" ? 20 : 1;
        getcoords(part);
    }
}

// Works like nextOpenMap: a place without a gn:geometry child leaves obType at 0 and is skipped,
// and the fields are cleared before the next try.
bool Tgml::nextNamedPlace() {
    while (obType == 0) {
        clearFeature();
        TxmlNode place;
        while (place.isEmpty() && nextrow(doc, nd)) {
            ++cnt;
            if (name(nd) != "gml:featureMember") continue;
            const TxmlNode first = firstElement(*this, nd);
            // Any other content leaves place empty, which keeps the inner loop going; place is
            // still empty after it only when the root children have run out.
            if (name(first) == "names:NamedPlace") place = first;
        }
        if (place.isEmpty()) return false;
        readPlace(place);
    }
    return true;
}

void Tgml::readPlace(const TxmlNode& place) {
    feature = "Named Place";
    const std::string id = attribute(place, "gml:id");
    // An id without "osgb" in it is itself the postcode: "AB12CD" is stored, "osgb4000" is not.
    if (id.find("osgb") == std::string::npos) postcode = id;
    forEachElement(*this, place, [&](const TxmlNode& child) {
        const std::string tag = name(child);
        if (tag == "gn:geometry") {
            // Set even when no coordinate list follows, so such a place is still returned, with an
            // empty xy.
            obType = 1;
            // Goes down by position and not by name: the first element is taken as the point, and
            // its first element as the coordinate list.
            const TxmlNode point = firstElement(*this, child);
            const TxmlNode list = point.isEmpty() ? TxmlNode() : firstElement(*this, point);
            if (!list.isEmpty()) getcoords(list);
        } else if (tag == "gn:name") {
            // The text lies four levels down: gn:name, a wrapper, gn:spelling, another wrapper,
            // gn:text. The wrappers are taken as first elements whatever their names. With several
            // spellings or names the last text becomes the caption.
            const TxmlNode geographical = firstElement(*this, child);
            if (geographical.isEmpty()) return;
            forEachElement(*this, geographical, [&](const TxmlNode& spelling) {
                if (name(spelling) != "gn:spelling") return;
                const TxmlNode spellingOf = firstElement(*this, spelling);
                if (spellingOf.isEmpty()) return;
                forEachElement(*this, spellingOf, [&](const TxmlNode& text) {
                    if (name(text) == "gn:text") caption = innerText(text);
                });
            });
        } else if (tag.starts_with("names:")) {
            const std::string title = attribute(child, "xlink:title");
            // The town's name comes from the title of the link, not from the text of the element.
            if (tag == "names:inPopulatedPlace") town = title;
        }
    });
}
