#pragma once
// The data link (TdataLink): the objects of one layer joined to the rows of one external
// table reached through the table front (TsqlCore). Each object has a link value (its
// caption, style number, id, z, type name or an attribute value); the row whose link column
// holds that value is the object's row.
//
// - Definition text (the layer's "external data"): comma-separated key=value items, "file"
//   (path tokens against the project folder), "table" (sources of several tables), "ext
//   field", "int field", "access form"; a value holding a comma or a semicolon is written in
//   double quotes.
// - Positioning (getRow) goes through the row index (the link column's values in row order,
//   looked up by hash without regard to case, first row first); only a value missing from
//   it is looked up by the back end, and a value missing there too gets a new row. The
//   current object (lastG) moves only through getRow and ClearLast, and is forgotten when
//   FindFromDataValue moves the table.
// - Edits: setValue holds one value, written 2000 ms after the last edit of its column by
//   the timer of the interface thread's loop (without a loop, at the next positioning,
//   ClearLast or destruction), or at once when another column is edited. Statement back ends
//   are written through the condition lastwhere (the link column equals the link value, in
//   the back end's own quoting; the value itself is bound or quoted by the back end);
//   workbooks and drawings into the cell of the current row. Indexed columns (Access, SQL
//   Server, MySQL) are never written. A failed write is reported with its column, condition
//   and value, and the pending value dropped.
// - The link owns its table front and its icon; the layer (fg) and its labels (captions)
//   are borrowed.
#include <memory>
#include <string>
#include <unordered_map>

#include "foundation/i_base_object.h"
#include "foundation/i_base_types.h"
#include "platform/delay_timer.h"

class Tcaptions;
class Tgob;
namespace plat {
class Bitmap;
}
class TgobArray;
class TsqlCore;

// The link column's values in row order, with the first row of each value (case ignored).
class TlinkIndex {
public:
    int count() const { return values.count(); }
    bool empty() const { return values.empty(); }
    const std::string& operator[](int row) const { return values[row]; }
    void clear();
    // Takes the values, row by row.
    void assign(TStringList&& rows);
    // The first row holding the value without regard to case; -1 when none.
    int rowOf(const std::string& value) const;

private:
    TStringList values;
    std::unordered_map<std::string, int> firstRows;  // by folded value
};

class TdataLink : public TqvObject {
public:
    // A link on the file (opened when it exists; workbooks as sheets) for the layer's objects.
    TdataLink(const std::string& filename, TgobArray* g);
    // A link without a table; the definition follows through setdef.
    explicit TdataLink(TgobArray* g);
    ~TdataLink() override;
    TdataLink(const TdataLink&) = delete;
    TdataLink& operator=(const TdataLink&) = delete;

    // The linked layer: one without attribute columns gains the column "link id" numbered
    // 1, 2, 3 ... (not while the older object id shows as an attribute).
    void setG(TgobArray* g);
    std::string getdef() const;
    void setdef(const std::string& value);

    // The object's link value; a missing attribute column switches intLinkField for good to
    // the layer's first column.
    std::string getID(const Tgob& g);
    void refreshIndex();
    // Positions the table on the object's row, adding it when missing; false for an object
    // with an empty link value, which is forgotten as the current object.
    bool getRow(Tgob* g);
    // The value of a column of the current row; workbook dates as yyyy-mm-dd.
    std::string getValue(int col);
    // Holds an edit of the current row; false without a current object or for a column
    // outside the table.
    bool setValue(int col, const std::string& value);
    void commitChange();
    // Writes a pending change and forgets the current object.
    void ClearLast();
    // The position of the first object whose row holds value in the column key; -1 when
    // none or the table has no such column.
    int FindFromDataValue(const std::string& key, const std::string& value);
    // The attributes of the layer's objects (only the selected ones) with the pseudo-columns
    // and external columns the options ask for, as CSV; without options the layer's own
    // export. Captions and style names as the layer's labels give them. False when the file
    // could not be written. (p_dataLink_export, drawing tier.)
    bool saveAttributes(const std::string& csvfile, const TStringList* options, bool selectedOnly);

    std::unique_ptr<TsqlCore> sc;  // the external table
    bool valid = false;            // the file (or server database) is there and holds the table named
    TgobArray* fg = nullptr;
    std::string extLinkField;      // the link column, as the table writes it
    std::string intLinkField;      // "caption", "style number", "object type", "qv_id", "z" or a column
    std::string accessForm;
    TlinkIndex indexList;
    std::string lastExtLinkField;  // the link column the index was built for
    Tgob* lastG = nullptr;         // the object whose row is current
    std::string fcurrentID;        // its link value
    std::string lastwhere;         // the condition of the current row
    bool validRecord = false;      // the current row was added by the last positioning
    bool allownew = true;
    int pendingCol = -1;
    std::string pendingValue;
    plat::DelayTimer timer{2000};
    // The icon of the table's file, cached by getic (p_dataLink_icon, drawing tier).
    std::shared_ptr<plat::Bitmap> fic;
    bool ficFetched = false;
    Tcaptions* captions = nullptr;  // the layer's labels, set by them

private:
    // The default of intLinkField.
    static std::string defaultIntField();
    // Opens the table on a file, or a server database by name; workbooks as sheets.
    void open(const std::string& filename);
    // An empty link column, or one the table no longer holds, becomes its first field.
    void validateLinkField();
    // The table on the first row holding the value: through the index, else by the back end.
    bool positionOn(const std::string& value);
    // A new row holding the value in the link column, the index rebuilt with it.
    bool addRow(const std::string& value);
    // The table's rows as its filter selects them again, after a lookup left fewer.
    void restoreRows();
    // The pending value into the current row; false when the back end failed.
    bool writePending();
    bool writesCells() const;

    int currentRow = -1;  // the current row as the index gave it; -1 after a lookup
    bool narrowed = false;  // a lookup left the table holding only what it found
};
