#pragma once
// GML files of the national mapping products (.gml), read whole through the foundation's
// document wrapper, one feature per getnext, in the file's grid coordinates.
//
// Dialects (version): 2 the large-scale topographic product (members "osgb:...Member"), 3
// OpenMap (a root named "omap:..."), 32 Open Names place names ("gml:featureMember" holding
// "names:NamedPlace"; known at creation from the first member that is not empty, or met while
// reading when a root child is named "name:NamedPlace"). Empty members are skipped.
//
// Coordinate lists: "gml:coordinates" holds tuples separated by blanks with their values
// separated by commas, of which x and y are taken; "gml:posList" and "gml:pos" hold numbers
// separated by blanks, srsDimension (2 when not given) to a tuple, of which x and y are
// taken. A last incomplete tuple is dropped; numbers that do not read give 0. Polygons come
// back with the outer ring clockwise and holes anticlockwise.
//
// getnext clears the feature's fields but textheight, hJustify, Vjustify and fontcode,
// which a text without them keeps from the one before. A member whose children hold none
// of its feature elements keeps its provisional type (50 cartographic, 51 topographic, 52
// address point) and no geometry: callers skip such results by type. A file that cannot be
// loaded, or GML of none of the three dialects (a root and members of other names, as other
// tools write), gives no features, with the reason in lastError.
#include <string>

#include "exchange/i_exchange.h"
#include "foundation/i_base_records.h"
#include "foundation/i_xml.h"

class Tgml : public Txml {
public:
    explicit Tgml(const std::string& filename);

    bool getnext();
    double percent() const;
    // feature, else theme with " - " and the descriptive group and term that are not empty.
    std::string stylename() const;
    // A one-ring polygon that runs back over itself becomes the rings it encloses.
    void TidyPolygon();
    const std::string& lastError() const { return ferror; }

    int total = 0;  // children of the root element
    int cnt = 0;    // root children visited
    double minx = 0, miny = 0, maxx = 0, maxy = 0;  // the extent the header declares
    int version = 2;
    int obType = 0;  // 1 point, 2 line, 6 polygon, 20 text; 50, 51, 52 members unread
    std::string caption, theme, descriptiveGroup, DescriptiveTerm, roadNumber, RoadName;
    std::string buildingnumber, locality, town, postcode;
    std::string feature, fid;
    int featureCode = 0;
    bool isAddressPoint = false;
    double textheight = 0, textrotation = 0, rotation = 0;
    int fontcode = 0;
    int hJustify = 0, Vjustify = 0;
    TpolyXyValues xy;
    bool multipart = false;

private:
    void readExtent();
    bool isOpenNamesFile() const;
    // An "osgb:" root, or a topographic member among the root's children.
    bool isTopographicFile() const;
    void clearFeature();
    bool nextTopographic();
    bool nextOpenMap();
    bool nextNamedPlace();
    // The feature element of a topographic member, read by the member's type.
    void readMember(const TxmlNode& member);
    void doObject(const TxmlNode& element);
    void readRendering(const TxmlNode& rendering);
    void readAddress(const TxmlNode& address);
    // The coordinate lists among the children of each child of parent named wrapper.
    void readWrapped(const TxmlNode& parent, const char* wrapper);
    void readPolygon(const TxmlNode& polygon);
    void readOpenMapGeometry(const TxmlNode& geometry);
    void readPlace(const TxmlNode& place);
    // A coordinate list element as a new chain.
    void getcoords(const TxmlNode& list);
    void setRoadCaption();
    std::string childText(const TxmlNode& parent, const char* name) const;

    TxmlNode nd;  // cursor over the root's children
    std::string ferror;
};

// Whether the element name holds a coordinate list.
bool gmlIsCoordinateList(const std::string& name);
// Appends the x and y of each tuple of a coordinate list's text to xy: comma tuples when the
// text holds a comma, else blank-separated numbers dimension to a tuple.
void gmlCoordinates(const std::string& text, int dimension, Txyvalues& xy);
