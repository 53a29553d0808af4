#pragma once
// KML files imported into a layer in one streaming pass, and KML 2.1 documents written.
//
// TkmlImport reads a file of any size through TxmlLite: every Point, LineString and Polygon
// element becomes an object of the layer (also each part of a MultiGeometry), with the
// placemark's name as caption and its style reference as the value of the layer's one
// column "feature"; each Placemark starts with neither, so only the first part of a
// MultiGeometry carries them. Vertices are longitude and latitude, altitudes dropped, a
// vertex at the place of the one before left out; the rings of a Polygon are its parts in
// document order. An element without any vertex gives no object.
//
// TkmlWrite builds the document in memory: the frame with a default style, then placemarks,
// styles and views in the order of the calls. Names and attribute values are escaped,
// descriptions written as CDATA; coordinates with decplace decimals, altitudes with at most
// that many and no trailing zeros. save completes the document and writes it as UTF-8
// through a temporary file renamed over the target; nothing is written without it.
#include <string>

#include "exchange/i_exchange.h"
#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"

class TgobArray;
class TlatLong;

class TkmlImport : public TqvObject {
public:
    // Clears g, gives it the column "feature" and adds the file's objects; false with the
    // reason in err() when the file cannot be opened or its reading stopped on an error
    // (the objects read before stay in g).
    bool doImport(TgobArray& g, const std::string& filename);

    TStringList features;  // the distinct style references met, in first-seen order
};

class TkmlWrite {
public:
    // The frame; an empty title is the file's name without folder and extension, an empty
    // description "Created with Quorvale".
    explicit TkmlWrite(const std::string& filename, const std::string& title = "",
                       const std::string& description = "");

    void writePoint(double lon, double lat, double alt, const std::string& name, const std::string& feature,
                    const std::string& description);
    void writeLine(const Txyzvalues& xyz, const std::string& name, const std::string& feature,
                   const std::string& description);
    // Altitude 0, clamped to the ground.
    void writeLine(const Txyvalues& xy, const std::string& name, const std::string& feature,
                   const std::string& description);
    // Every vertex at altitude z, extruded, relative to the ground.
    void writeLine(const Txyvalues& xy, double z, const std::string& name, const std::string& feature,
                   const std::string& description);
    void writePoly(bool absoluteZ, const TpolyXyzValues& xyz, const std::string& name, const std::string& feature,
                   const std::string& description);
    void writePoly(const TpolyXyzValues& xyz, const std::string& name, const std::string& feature,
                   const std::string& description) {
        writePoly(true, xyz, name, feature, description);
    }
    // Altitude 0, clamped to the ground.
    void writePoly(TpolyXyView xy, const std::string& name, const std::string& feature,
                   const std::string& description);
    // Every vertex at altitude z, relative to the ground.
    void writePoly(TpolyXyView xy, double z, const std::string& name, const std::string& feature,
                   const std::string& description);
    // A polygon on the ground with its rings raised as walls of the height.
    void writeDrapePoly(TpolyXyView xy, double height, const std::string& name, const std::string& feature);
    // The points, lines and polygons of the layer (objects in state -1 left out), with one
    // style per distinct value of column featurecol: a whole number is a colour (red in the
    // low byte). With LL set, copies of the vertices are converted to longitude and
    // latitude; an object with a vertex that does not convert is left out and reported.
    void write(TgobArray& g, int featurecol, int descCol);
    // The view from (obx, oby) at height dz onto the ground point (cx, cy).
    void lookAt(double obx, double oby, double dz, double cx, double cy);

    // Completes the document and writes it; false with the reason in lastError. A second
    // call writes the same document again.
    bool save();
    const std::string& lastError() const { return ferror; }

    int decplace = 6;
    TxmlLines list;  // the document's lines
    TlatLong* LL = nullptr;  // the coordinate system of the input; not owned

private:
    void head(const std::string& name, const std::string& feature, const std::string& description);
    void writeStyle(const std::string& id, const std::string& polyColour, int outline);
    std::string vertex(double lon, double lat, double alt) const;
    void ring(const char* boundary, const Txyzvalues& xyz);

    bool clampToGround = false;  // for the one call that sets it
    bool complete = false;
    std::string fname;
    std::string ferror;
};

// The altitude as KML files carry it: at most decplaces decimals, trailing zeros dropped.
std::string kmlShortNumber(double d, int decplaces);
// The polygon colour of a style: "cf" and the blue, green and red bytes of a whole-number
// colour value (red in the low byte), "afffffff" for any other text.
std::string kmlPolyColour(const std::string& feature);
