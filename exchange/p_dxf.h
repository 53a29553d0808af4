#pragma once
// ASCII DXF drawings: TReadDxf reads the points, lines, polylines, lightweight polylines,
// circles and texts of model space into a layer, with block definitions placed by their
// inserts and the inserts' attribute values as column values; TwriteDXF writes a layer as a
// small DXF file (header extents, a LAYER table, POINT, LINE, POLYLINE and TEXT entities);
// dxfConvert turns a DXF file into a drawing file.
//
// The file: pairs of lines, a group code and a value. Text is read by byte-order mark, else
// as UTF-8 for drawings of version AC1021 and later ($ACADVER), else as Windows-1252; it is
// written Windows-1252 with CR LF, a character the code page lacks becoming "?" (their
// number reported as a warning).
//
// Reading. Each object's DXF layer name is its "feature" value, its caption (texts keep
// their own) and, by its position in the sorted list of layer names when the object is made,
// its style number (+20000 points, +10000 lines, +0 polygons, +30000 texts). A closed
// polyline, lightweight or not, becomes a polygon, its ring closed; a circle becomes a
// polygon of 91 vertices, clockwise from the top. Entities of other kinds (arcs, texts of
// several lines, hatches…) are left out: one warning gives each kind placed and its count,
// and says when the file gives no object at all. Inserts compose fully (scale,
// then rotation anticlockwise, then the insertion point) and nest to a depth of 16; a block
// that inserts itself, directly or not, is not placed again; no more than maxPlaced
// entities are placed. Paper space is left out. An object placed beyond the range of
// numbers is left out as a bad group.
//
// Rules: a binary DXF and a group 90 count beyond the lines left are refused with one
// error (reported, kept in the error text), the layer then empty; numeric groups that do
// not read are counted and reported once per file with the first of them, and reading goes
// on. The writer writes a temporary file renamed over the target.
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"

class TgobArray;
class Tgob;
class TsaveTemporary;

class TReadDxf : public TqvObject {
public:
    explicit TReadDxf(TgobArray& g);
    ~TReadDxf() override;
    TReadDxf(const TReadDxf&) = delete;
    TReadDxf& operator=(const TReadDxf&) = delete;

    // Reads filename into the layer (emptied first); false when the file cannot be read or
    // is refused (err() says why) and when the caller set aborted (the objects made so far
    // stay).
    bool doImport();
    // Divides every vertex, box and text height of the layer by 1000.
    void convertFromMillimetres();
    // Frees what the last import read.
    void clear();

    std::string filename;
    bool useOriginalUnits = false;  // keep the drawing's scale ($DIMLFAC not applied)
    double originx = 0, originy = 0;  // $INSBASE
    double factor = 1;                // the scale applied to the drawing
    double originalfactor = 1;        // $DIMLFAC as read
    // The DXF layer names met, sorted (ignoring case), each with the kinds of the objects
    // found on it as its object: bit 1 points, 2 lines, 4 polygons, 8 texts.
    TStringList layers;
    bool aborted = false;  // set by the caller (its progress handler) to stop between objects
    // At most this many entities are placed through inserts; the rest are left out (reported).
    std::size_t maxPlaced = 20000000;

private:
    struct Tentity;    // one entity as read
    struct Tblock;     // one block definition
    struct Tplacing;   // where entities placed through an insert go
    struct Tresolved;  // one entity placed in the drawing
    struct Tparse;     // the state of the reading

    // The file's text as UTF-8; false (with the reason) when it cannot be read or is binary.
    bool readText(std::string& text);
    // Reads the pairs into entity and blocks; false when the file is refused.
    bool parse(const std::string& text);
    void gatherBlocks();
    // Appends the entity to a, or places its block's entities through the insert.
    void place(int e, int placing, const std::vector<std::string>* attvalues, int depth, std::vector<int>& chain);
    bool getnext();
    // The position of the layer name in layers, added when new, its kind bit set.
    int layerIndex(const std::string& name, int kindBit);
    bool refuse(const std::string& text);
    // The warning of what the drawing left out and of a drawing that gives no object.
    void reportUnread() const;
    // Counts a group that did not read, keeping the first one's message.
    void badGroup(const std::string& message);

    TgobArray& g;
    std::deque<Tentity> entity;
    std::vector<std::string> layerNames{std::string()};  // the DXF layers of the entities, first ""
    std::vector<Tblock> blocks;
    std::unordered_map<std::string, int> blockIndex;  // lower-case name: the first block of it
    std::vector<Tplacing> placings;
    std::vector<Tresolved> a;
    std::size_t fcnt = 0;
    int obCnt = 0;
    Txyvalues scratch;  // the placed vertices of the object being made
    int lastLayer = -1;  // the index layerIndex gave last, while no name was added
    int refusedInserts = 0;
    std::string firstRefusedInsert;
    std::size_t leftOut = 0;  // entities past maxPlaced
    std::vector<std::pair<std::string, std::size_t>> unreadKinds;  // kinds not read (upper case), each with its placings
    int badGroups = 0;
    std::string firstBadGroup;
};

class TwriteDXF : public TqvObject {
public:
    // Writes the layer's objects (state -1 left out); false, with the reason in the error
    // text and the target unchanged, when the file cannot be written.
    bool write(TgobArray& g, const std::string& filename);
    // The steps of write, appending to the text written.
    void writeHeader(TgobArray& g);
    void writeOb(Tgob& gob);
    void writeFooter();
    // The layer name of a style number: its alias, else the number; at most 31 characters.
    std::string getLayerName(int style) const;

    // The feature-field rule naming each entity's layer: "*" + text, "use style", "use
    // caption" or a column name.
    std::string featureField = "use style";
    TStringList layeralias;        // layer names with the style number each stands for
    TStringList layerColourAlias;  // layer names with their colour number
    int decplaces = 2;
    int missingCharacters = 0;  // characters written as "?" in the last write

private:
    int colourOf(const std::string& name, int position) const;
    std::string layerOf(Tgob& gob) const;
    void line(const char* code, const std::string& value);
    void number(const char* code, double value);
    void chain(const Txyvalues& xy, bool closed, double z);
    std::string ansi(const std::string& text);
    bool flush(bool last);

    std::string out;
    std::string layer = "0";
    TsaveTemporary* saving = nullptr;  // the temporary being written
    bool failed = false;
};

// Converts a DXF file (file type 7) into a drawing file through the drawing writer, the
// drawing's scale applied; false when the source is no DXF or either step fails.
bool convert(const std::string& source, const std::string& target);
