#pragma once
// Importing a data table into a drawing file, without its page: the drawing read into
// memory, the data file opened on a private copy (so the import never changes it), the two
// link lists, the ticked fields, and the import that writes the drawing back.
//
// Rules:
// - The copy keeps the source's own extension and a name no other import has, in the
//   user's temporary folder; it goes when the import is freed or another source is chosen.
// - Objects are keyed by caption, style number, id or a drawing column; keys are compared
//   without regard to letter case, and the first data row of a key wins. A key is hashed, so
//   the import is linear in objects plus rows. "Import in sequence" pairs object n with row n.
// - A field named exactly "Caption" sets captions and "Style number" style numbers; every
//   other field the drawing lacks (names compared without regard to case) becomes a column
//   of the field's type, once however often it is listed.
// - The drawing goes back through the atomic drawing writer, even when nothing matched; a
//   write that fails is reported and the import answers false.
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_types.h"

class TgobArray;
class TsqlCore;

// How objects are keyed; the codes of the drawing link list.
enum class TdraKey { column = 0, caption = 1, style = 2, id = 4 };

struct TdraLinkItem {
    std::string caption;
    TdraKey key;
};

struct TimportField {
    std::string name;
    int type = 1;
    bool ticked = true;
};

class TdraImportState : public TqvObject {
public:
    // ftype: the file-type code of the data source kind (27 CSV, 15 dBase, 1 a drawing ...).
    explicit TdraImportState(int ftype);
    ~TdraImportState() override;
    TdraImportState(const TdraImportState&) = delete;
    TdraImportState& operator=(const TdraImportState&) = delete;

    int ftype() const { return fftype; }
    // The single-table kinds (a drawing's data, dBase, CSV) show no table list.
    bool singleTable() const { return fftype == 1 || fftype == 15 || fftype == 27; }

    // --- the drawing ---
    // Reads the drawing; fills the drawing link list (caption, style number, the id while
    // showQV3id, then the columns) and keys by caption. False, reported, when it cannot be read.
    bool setDrawing(const std::string& file);
    const std::string& drawingFile() const { return drafile; }
    TgobArray* drawing() const { return dra.get(); }
    const std::vector<TdraLinkItem>& drawingLinks() const { return draLinks; }
    void chooseDrawingLink(int index);
    // "$CAPTION", "$STYLE", "$ID" or a drawing column's name.
    const std::string& drawingKey() const { return draID; }

    // --- the data ---
    // Opens a private copy of the data file (or, for MySQL and SQL Server, the database name
    // with ".myd" or ".mdf"), then the first table. False, reported, when it cannot be opened.
    bool setDataFile(const std::string& file);
    const std::string& dataFile() const { return fdataFile; }
    // The private copy, empty for server databases.
    const std::string& dataCopy() const { return fcopy; }
    bool hasData() const;
    // The source's tables (empty for the single-table kinds).
    const TStringList& tables() const;
    void chooseTable(int index);
    // The current table's name, or the data file's name when it has none.
    std::string tableName() const;
    // The data link list: the table's field names; the first is chosen at first.
    const std::vector<std::string>& dataLinks() const { return fieldNames; }
    void chooseDataLink(int index);
    const std::string& dataKey() const { return dataID; }
    int dataKeyColumn() const { return dataCol; }

    // --- the fields to import ---
    const std::vector<TimportField>& fields() const { return flist; }
    void tick(int index, bool on);
    void tickAll(bool on);
    // "Select all" while one is unticked, "De-select all" while one is ticked; OK likewise.
    bool canSelectAll() const;
    bool canDeselectAll() const;
    bool canImport() const { return canDeselectAll(); }

    bool inSequence = false;

    // --- the import ---
    // Copies the ticked fields into the matched objects and writes the drawing back; false,
    // reported, when nothing is ticked or the drawing could not be written.
    bool run();
    // Objects that took a row in the last run.
    int matched() const { return fmatched; }

private:
    void dropData();
    void takeFields();
    void addColumns();
    // The object's key by draID; keyColumn is the drawing column for a column key.
    std::string keyOf(int object, int keyColumn) const;
    // The object takes data row row: values holds each ticked field's column.
    void takeRow(int object, int row, const std::vector<TStringList>& values, const std::vector<int>& drawingCols);
    bool fail(const std::string& text);

    int fftype;
    std::string drafile;
    std::unique_ptr<TgobArray> dra;
    std::vector<TdraLinkItem> draLinks;
    std::string draID = "$CAPTION";
    std::string fdataFile, fcopy;
    std::unique_ptr<TsqlCore> sc;
    std::vector<std::string> fieldNames;
    std::string dataID;
    int dataCol = 0;
    std::vector<TimportField> flist;
    int fmatched = 0;
};

// The key as the import compares it: Unicode upper case.
std::string importKey(const std::string& value);
