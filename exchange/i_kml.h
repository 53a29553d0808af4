#pragma once
// KML files (.kml) read whole through the foundation's document wrapper.
//
// Tkml collects every Placemark element of the document, at any depth and in document
// order, and hands back one placemark per getnext: its name, style reference (as written,
// with its "#"), description and one chain per coordinates element of its geometry, each
// with its altitudes (x longitude, y latitude; a tuple without altitude gives 0). A
// MultiGeometry gives one object holding every coordinate list of its parts and the type of
// its last part. Tuples are separated by blanks, tabs and line breaks, their values by
// commas; numbers that do not read give 0.
//
// A file that cannot be loaded, or holds no placemark, is not valid and gives no objects;
// the reason of a failed load stays in lastError.
#include <string>
#include <string_view>
#include <vector>

#include "exchange/i_exchange.h"
#include "foundation/i_base_records.h"
#include "foundation/i_xml.h"

class Tkml : public Txml {
public:
    explicit Tkml(const std::string& filename);

    // The next placemark; false when not valid or when all are read.
    bool getnext();
    double percent() const;
    // True when the document holds a placemark (hides the wrapper's load flag).
    bool valid() const { return fplacemarks; }
    const std::string& lastError() const { return ferror; }

    int total = 0;  // Placemark elements of the document
    int cnt = 0;    // placemarks read
    TNotifyEvent onItem;  // after each placemark; the reader is the sender
    int obType = 0;       // 1 point, 2 line, 6 polygon; 0 without geometry
    int obcnt = 0;
    std::string obName, obDesc, obStyle;
    TpolyXyValues xy;     // one chain per coordinates element
    TpolyDlist zValues;   // the altitudes of each chain, one a vertex

private:
    void collect(const TxmlNode& parent);
    void clearObject();
    // Every coordinates element inside the element, at any depth, becomes a chain.
    void readGeometry(const TxmlNode& element);

    std::vector<TxmlNode> placemarks;
    bool fplacemarks = false;
    std::string ferror;
};

// Element names that KML marks as geometry: 1 Point, 2 LineString, 6 Polygon; 0 otherwise.
int kmlGeometryType(const std::string& name);
// A text that still begins with a CDATA start, as some writers double it, without the
// section's markers.
std::string kmlUnwrapCdata(const std::string& text);
// Appends the tuples of a coordinates text to xy as longitude and latitude, and their
// altitudes (0 when missing) to z when given; with dropRepeats a vertex at the place of the
// one before is left out.
void kmlTuples(std::string_view text, Txyvalues& xy, Tdlist* z, bool dropRepeats);
