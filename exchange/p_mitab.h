#pragma once
// MapInfo files as layers: TrawTab hands out the features of a .mif (with its .mid) or a
// .tab one at a time as program geometry and text values, or makes such a file from
// features; TreadMapInfo reads a whole file into a layer of its own with the file's
// coordinate system; TwriteMapInfo writes a layer with its caption and style number as the
// first two fields.
//
// Back ends: .mif through our own reader and writer (i_mif), always there; .tab through
// GDAL (i_ogr_tab), there when `present`. Types as the MapInfo library has them
// (i_mapinfo.h): points, font and custom points read as points (1), texts as texts (20,
// their string not read), polylines as lines (2), regions as polygons (6, all rings of one
// region in one object); arcs, rectangles, ellipses, multipoints, collections and features
// without geometry (or without a vertex; empty parts are dropped) are skipped. Fields: character as text (1), integer and small integer
// as integer (3), decimal and float as double (6), date as date and time (11), logical as
// Boolean (5), others as text; written back: text as character of the column's width
// (40 for 0), integer 2, double 5, date and time 6, Boolean 7, other columns as character.
// Justification: MapInfo 0 left, 1 centre, 2 right; ours 1 left, 0 centre, 2 right.
//
// The writer widens a text field to its longest value (up to 254 characters) so that no
// value is cut. Failures give false with the reason in the error text.
#include <memory>
#include <string>

#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"
#include "vector/i_Data_columns.h"

class TgobArray;
class TlatLong;
class TogrLibrary;
class TtabBackEnd;

class TrawTab : public TqvObject {
public:
    TrawTab();
    ~TrawTab() override;
    TrawTab(const TrawTab&) = delete;
    TrawTab& operator=(const TrawTab&) = delete;

    // GDAL with its MapInfo driver is there, so .tab files can be read and written.
    bool present() const;
    // Opens a .mif or .tab for reading: columns, coordStr and records set; false, with the
    // reason, when the file is missing, of another type, refused or (.tab) GDAL is absent.
    bool open(const std::string& filename);
    // Makes the next feature of a program type current; false at the end (the file closed).
    bool getnext();
    // Starts a .mif or .tab of the columns over the box; false when it cannot be made.
    bool newFile(const std::string& filename, const std::string& projection, double minx, double miny,
                 double maxx, double maxy);
    // One feature: an object of type obType with its parts and, when data holds one value
    // per column, its values; a text at its first vertex, its string the value of the first
    // character column (capcol), as readers other than ours drop a text without one. A
    // feature that cannot be written abandons the file.
    bool writenext(int obType, TpolyXyView xy, const TStringList& data);
    // Completes the file and puts it in place; false, the target unchanged, when that fails.
    bool writefinish();

    int records = 0;
    int i = -1;    // the current feature; -1 before the first
    int cnt = 0;   // features handed out
    int capcol = -1;  // the first character field, whose values become captions
    TpolyXyValues xy;
    int obType = 0;
    int rawType = 0;
    Tcolumns columns;
    TStringList data;
    std::string coordStr;
    std::string caption;
    int hJustify = 0;

private:
    // The back end for the file's type; none (with the reason set) for other types or a
    // .tab without GDAL.
    std::unique_ptr<TtabBackEnd> backEndFor(const std::string& filename);

    std::unique_ptr<TogrLibrary> gdal;
    std::unique_ptr<TtabBackEnd> w;
};

class TreadMapInfo : public TqvObject {
public:
    TreadMapInfo();
    ~TreadMapInfo() override;
    TreadMapInfo(const TreadMapInfo&) = delete;
    TreadMapInfo& operator=(const TreadMapInfo&) = delete;

    // Reads the file into g with its columns and coordinate system, until the end or until
    // the caller sets aborted (what was read is kept); true when g has objects.
    bool open(const std::string& filename);
    // Writes g as a drawing file.
    bool saveTo(const std::string& filename);

    int obCnt = 0;
    bool aborted = false;  // set by the caller (from its progress handler)
    std::unique_ptr<TlatLong> ll;
    TrawTab rt;
    std::unique_ptr<TgobArray> g;
};

class TwriteMapInfo : public TqvObject {
public:
    // In the layer's own coordinate system (none: a system without definition).
    bool write(TgobArray& g, const std::string& filename);
    // Fields "caption" and "style number", then the layer's columns; objects of state -1
    // left out. True when the file was written.
    bool write(TgobArray& g, const std::string& filename, TlatLong& LL);

    TrawTab rt;
};
