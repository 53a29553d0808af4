#pragma once
// The frame of the vector imports and exports: the operation codes of the vector utilities
// with their display names (VecOpName), the feature-field rule of the writers, and the thin
// readers and writers over the OpenStreetMap, GPX and KML format classes.
//
// Readers empty the target layer (which stays the caller's), add their columns, fill it,
// recompute its bounds and set "Lat/Long (WGS84)" (GML: "UK National Grid"). Writers write one whole file replacing
// any of that name, leave out objects of state -1, write only the first part of a line,
// and, with an LL, convert every vertex to longitude and latitude first: an object with a
// vertex that does not convert is left out, and their number is reported as a warning.
// A file that cannot be read or written gives false with the reason in the error text.
#include <string>

#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"

class TgobArray;
class Tgob;
class TlatLong;

// Operation codes of the vector utilities.
enum : int {
    uvec_import = 1, uvec_import_shp = 2, uvec_import_dxf = 3, uvec_import_gml = 4, uvec_import_csv = 5,
    uvec_import_mif = 6, uvec_import_ps = 7, uvec_import_kml = 8, uvec_import_gpx = 9, uvec_import_osm = 10,
    uVec_import_tab = 11, uVec_import_xls = 12,
    uvec_export = 50, uvec_export_shp = 52, uvec_export_dxf = 53, uvec_export_csv = 55, uvec_export_mif = 56,
    uvec_export_tab = 57, uvec_export_kml = 58, uvec_export_gpx = 59, uvec_export_osm = 60,
    uvec_tidy = 80, uvec_tidy_merge = 81, uvec_tidy_delete = 82, uvec_tidy_cut = 83, uvec_tidy_snap = 84,
    uvec_tidy_resample = 85, uvec_tidy_captions = 86, uvec_tidy_styles = 87, uvec_tidy_intersect = 88,
    uvec_tidy_sql = 89, uvec_sort = 90,
    uvec_transform = 100, uvec_transform_twopoint = 101, uvec_transform_multiply = 102,
    uvec_transform_stretch = 103, uvec_transform_rotate = 104, uvec_transform_shift = 105,
    uvec_transform_rubber = 106, uvec_transform_poly = 110, uvec_transform_line = 111,
    uvec_transform_point = 112, uvec_transform_text = 113,
    uvec_find = 120, uvec_nodes = 140, uvec_nodes_merge = 141, uvec_nodes_make = 142, uvec_nodes_smart = 143,
    uvec_buffers = 160, uvec_generate = 180, uvec_inherit = 200, uvec_index = 201,
    uvec_mess = 220, uvec_mess_duplicate = 221, uvec_mess_spag = 224, uvec_flood = 230, uvec_spaghetti = 231,
    uvec_merge = 232, uvec_readonly = 233, uvec_textselect = 234, uvec_spagMax = 235,
    uvec_resetlabelxy = 240, uvec_offsetlabel = 241, uvec_labels = 242,
};

// The display text of an operation code; empty for a code without one.
std::string VecOpName(int code);

// The feature an object gets from a feature-field setting: empty for none, the text after
// "*" for every object, the style number for "use style" and the caption for "use caption"
// (with styleAndCaption; else those two are column names), otherwise the object's value in
// the column of that name, ignoring case (empty without one).
std::string vecFeature(const std::string& setting, const Tgob& g, bool styleAndCaption);

class TreadGml : public TqvObject {
public:
    explicit TreadGml(TgobArray& g) : g(g) {}
    // Features with their columns (names gazetteers: feature, town, postcode), multipart
    // ones split into polygons; the bounds leave out objects below 0; "UK National Grid".
    bool doImport();
    std::string filename;
    TStringList features;  // distinct, sorted

private:
    TgobArray& g;
};

class TreadOsm : public TqvObject {
public:
    explicit TreadOsm(TgobArray& g) : g(g) {}
    // Objects with the OSM id as caption and one text column per tag key (sorted); a "name"
    // tag captions its object. The tags TwriteOsm writes, "caption" (above "name") and
    // "styleNum", give the caption and style number and make no column.
    bool doImport();
    std::string filename;
    TStringList attributes;  // the distinct tag keys, sorted

private:
    TgobArray& g;
};

class TreadGpx : public TqvObject {
public:
    explicit TreadGpx(TgobArray& g) : g(g) {}
    // Waypoints as points, routes and tracks as lines, with columns "feature" and "description".
    bool doImport();
    std::string filename;
    TStringList features;  // distinct, sorted

private:
    TgobArray& g;
};

class TreadKml : public TqvObject {
public:
    explicit TreadKml(TgobArray& g) : g(g) {}
    // Placemarks with the columns "feature" and "description".
    bool doImport();
    std::string filename;
    TStringList features;  // distinct, sorted

private:
    TgobArray& g;
};

// The common part of the writers: the layer's objects to write, converted.
class TvecWriter : public TqvObject {
public:
    TlatLong* LL = nullptr;  // the coordinate system converted from; not owned; none: as they are

protected:
    // Calls write for each object not left out with its parts converted (a line: its first
    // part only), relaying the progress; reports the objects that did not convert.
    template <class Write>
    void eachObject(TgobArray& g, Write write);
};

class TwriteKml : public TvecWriter {
public:
    bool write(TgobArray& g, const std::string& filename);
    std::string descField, featurefield;
};

class TwriteGpx : public TvecWriter {
public:
    bool write(TgobArray& g, const std::string& filename);
    std::string descField, featureField;
};

class TwriteOsm : public TvecWriter {
public:
    bool write(TgobArray& g, const std::string& filename);
};
