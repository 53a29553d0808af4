#pragma once
// Delimited text tables and location text files as layers.
//
// TreadCsv reads one point per row of a CSV table, from the x and y columns it finds by
// their names (or is told), with z, caption, style number and every other column as a text
// attribute; a first line that holds a number is data, the fields then named "A", "B"…
// So that a table read, written and read again gives the same points, the height column is
// also kept as the last column (the writer writes columns, not heights), and the writer's
// derived fields (type, area, hectares, length) holding in every row what a point gives are
// not kept. It also reads location files (.loc) of line blocks: a caption line, "x,y" lines
// and "end".
// Files are read by byte-order mark, else as UTF-8 when valid, else as Windows-1252. A cell
// in double quotes may hold the delimiter, and "" inside it is one quote.
//
// TwriteCsv writes the objects of a layer (those of state -1 left out) as a comma-separated
// table of the fields asked for, UTF-8 with CR LF through a temporary file renamed over the
// target. Text cells are quoted with their inner quotes doubled and line breaks turned into
// "|"; numbers use a point.
//
// Rows whose x or y does not read are left out, counted and reported as a warning.
#include <string>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"

class TgobArray;
class TunitsRec;

// The cells of a line split at the delimiter: trimmed, a double-quoted cell unquoted.
TStringList csvCells(const std::string& line, char delimiter);
// A value in one of the number formats (0 decimal, 1 dmm.mmmm, 2 dmmss.ss, 3 d:mm:ss.ss,
// 4 d-mm-ss.ss, 5 d mm ss.ss); pointDecimal chooses the point over the locale's separator.
bool csvNumber(const std::string& text, int numFormat, bool pointDecimal, double& value);

class TreadCsv : public TqvObject {
public:
    explicit TreadCsv(TgobArray& g);
    // Loads the file and finds the header and the x, y, z, caption and style columns; false,
    // with the reason in the error text, when the file cannot be read.
    bool setFilename(const std::string& value);
    const std::string& filename() const { return fname; }
    bool firstLineIsHeader() const { return ffirst; }
    // False names every field by its letter.
    void setFirst(bool value);
    bool containsLines() const { return fcontainsLines; }
    // Reads the rows into the layer; true when the x and y columns are set and the file has a
    // data line (location blocks: when the layer is not empty). False leaves the layer alone.
    bool doImport();

    TStringList fields;  // the field names (lower case) or letters
    std::string xfield, yField, zField, NSfield, EWfield, captionField, styleNumField;
    int numFormat = 0;
    char delimiter = ',';
    int skipped = 0;  // rows without a readable x or y in the last import

private:
    bool importRows();
    bool importBlocks();
    int fieldIndex(const std::string& name) const;
    // Leaves out of the fields to keep as columns those of the writer's derived fields (type,
    // area, hectares, length) that hold in every row what a point gives (its type, 0).
    void leaveOutDerived(std::vector<int>& others) const;
    bool pointDecimal() const { return delimiter == ','; }
    void detectHeader();

    TgobArray& g;
    std::string fname;
    TStringList list;
    bool ffirst = true;
    bool fcontainsLines = false;
};

class TwriteCsv : public TqvObject {
public:
    // Every field: type, caption, style number, seed x, seed y, area, length and every column.
    bool write(TgobArray& g, const std::string& filename);
    // The fields named in wanted, in that order; a name that is neither a field nor a column
    // of the layer gets no cell. False, with the reason, when the file cannot be written.
    bool write(TgobArray& g, const std::string& filename, const TStringList& wanted);

    int decplaces = 2;
    int areaDecPlaces = 2;
    TunitsRec* units = nullptr;  // the preferences' units, not owned; none: from the layer's box
};
