#pragma once
// OpenStreetMap XML files (.osm).
//
// Tosm reads a file through the foundation's document wrapper and hands back one object per
// getnext: a usable node (one with lon, lat and a tag other than "created_by" and "source")
// as a point, a way as a line, or as a polygon when its last nd names the node of its first
// resolved one. Nodes without such tags give no object but place the ways' vertices: the
// node table maps each id to its coordinates rounded to 8 decimals, the first entry for an id
// winning. Way vertices at the place of the one before are dropped; references to nodes not
// in the file are skipped. Relations are not read. Ids are 64-bit.
//
// TosmWrite builds an OSM 0.6 file in memory, numbering nodes, ways and relations from 1
// each: every vertex a node of its own, except the last of a closed chain, whose way ends on
// its first node. save writes it as UTF-8 through a temporary file. Nothing is written
// without save.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "exchange/i_exchange.h"
#include "foundation/i_base_records.h"
#include "foundation/i_xml.h"

class Tosm : public Txml {
public:
    // Loads the file, counts its objects and builds the node table; a file that cannot be
    // loaded gives no objects, with the reason in lastError.
    explicit Tosm(const std::string& filename);

    // The next object in obType, uid, xy and features; false when none is left.
    bool getnext();
    double percent() const;
    const std::string& lastError() const { return ferror; }

    int total = 0;    // children of the root element
    int cnt = 0;      // root children visited by getnext
    int records = 0;  // every way plus every usable node
    int obType = 0;   // 1 point, 2 line, 6 polygon
    std::int64_t uid = 0;
    TpolyXyValues xy;      // one chain: x longitude, y latitude
    std::string features;  // key=value lines joined with CR LF

private:
    void countAndIndex();
    // Enters a node with both coordinates in the table; true when it is usable, at its place.
    bool readNode(const TxmlNode& node, xyrec& at);
    void readWay(const TxmlNode& way);
    // The tags other than "created_by" and "source" as features; true when there is one.
    bool readTags(const TxmlNode& element, std::string* into) const;

    std::unordered_map<std::int64_t, xyrec> ids;  // node table
    TxmlNode nd;                                  // cursor over the root's children
    bool atEnd = false;
    std::string ferror;
};

class TosmWrite {
public:
    explicit TosmWrite(const std::string& filename);

    void writePoint(double lon, double lat, const TStringList* tags);
    void writeLine(const Txyvalues& xy, const TStringList* tags);
    // One ring as a way; several as a way each and a multipolygon relation, the first ring
    // the outer boundary.
    void writePolygon(TpolyXyView xy, const TStringList* tags);
    // Completes the file with its bounds and writes it; false with the reason in lastError.
    // Called after the last write; a second call writes the same file again.
    bool save();
    const std::string& lastError() const { return ferror; }

    double x1 = 2147483647.0, y1 = 2147483647.0;    // smallest longitude and latitude
    double x2 = -2147483647.0, y2 = -2147483647.0;  // largest
    std::int64_t nodes = 1, ways = 1, relations = 1;  // the next ids

private:
    void writeNode(double lon, double lat, const TStringList* tags);
    void writeTags(const TStringList* tags, const char* indent);

    TxmlLines list;
    bool complete = false;  // the bounds and the end are in the list
    std::string fname;
    std::string ferror;
};
