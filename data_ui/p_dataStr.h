#pragma once
// The data table controller TdataStr: one table source (a data file, a database table, or a
// drawing layer whose objects are the rows) behind the attribute displays. It owns the table
// front, builds the column definitions the displays show, hands out rows, writes edits and
// carries out the table commands; the displays hold no data. The binding to the table view
// and the record form, and the dialogs of the commands, are the drawing tier's.
//
// - Column n of the table is column n of the front; for a drawing the leading protected
//   columns are the objects' own ("object type", "style number", "caption", "z", "qv_id")
//   and attribute column k of the layer is table column protectedColumns + k.
// - A layer joined to an external table (dataLink, set before setGob) shows the table's
//   columns after its own (tag 3, the link columns tagged 1 and 2). A row fetch positions
//   the link on the row's object without adding rows: its values have state 0, or, with no
//   external row, state 1 and the object's link value with state 2 in the link column.
//   External edits go to the link (a workbook date that does not read is refused and
//   reported); "Create record" adds the external row for a link value.
// - Values reach the front as data: filters as conditions (the front writes its own
//   literals and quoted names), cells and set values through its cell and column writes.
// - Every operation does nothing, or gives 0, empty, -1 or false, while no source is bound.
// - Structural commands re-open the same source (rebuild) and raise onColumnsChanged; row
//   and filter commands raise onRowsChanged then onPostRowsChanged.
#include <memory>
#include <string>
#include <vector>

#include "data_ui/p_tableFilter.h"
#include "foundation/i_base_object.h"
#include "vector/i_Data_columns.h"

class Tgob;
class TdataLink;
class TgobArray;
class TsqlCore;

class TdataStr : public TqvObject {
public:
    TdataStr();
    ~TdataStr() override;

    // --- binding ---
    // Opens a source by file name; a single-table file (drawing, dBase, CSV) has its table
    // chosen at once, a database waits for setTable.
    void setname(const std::string& file);
    void setTable(const std::string& name);
    // Opens a named ODBC connection; its tables wait for setTable.
    void setConnection(const std::string& text);
    // The objects of a layer (borrowed) as rows; only the selected ones with selectionOnly.
    void setGob(TgobArray* array);
    void clear();

    TsqlCore* source() const { return sc.get(); }
    int ftype = 0;
    std::string fname, ftable;
    int protectedColumns = 0;
    bool selectionOnly = false;
    bool readonly = false;
    bool justBasics = false;
    bool isGobChange = false;
    Tcolumns& columns() { return fcols; }
    // The layer shown, borrowed; none for other sources.
    TgobArray* layer() const;

    // --- the linked external table ---
    TdataLink* dataLink = nullptr;  // borrowed; joins a layer's rows to an external table
    int intlinkCol = -1, extLinkCol = -1;
    std::string currentLink;  // the external link value of the row fetched last
    // The external columns are shown: a layer source with a valid link.
    bool linked() const;
    // The source's own columns; the external ones follow them.
    int internalColumns() const;
    bool isExternalColumn(int col) const { return linked() && col >= internalColumns() && col < fcols.count(); }
    // The object's link value of a row; empty without a link or object.
    std::string linkValue(int row);
    // "Create record": a row of the external table holding the link value; false, with the
    // sound of the seam, for an empty value or without a link.
    bool newExternalRecord(const std::string& value);

    // --- rows ---
    int getrows() const;
    // The values of a row, each with state 0 (a value of an existing record); empty without a source.
    const TStringList& getrow(int index);
    // The layer position of the object shown in a row; -1 for other sources or no such row.
    int findGobRow(int row) const;
    // The object a row shows when it is still in the layer; none otherwise ("Navigate map to").
    Tgob* navigateObject(int row) const;

    // An edit of a display: the value written to the cell, or for an external column held
    // by the link for the row's external record (none: nothing). An edit of the internal link
    // column raises onChangeLink.
    void edit(int col, int row, const std::string& value);
    // An empty row appended.
    void newRow();

    // --- structural commands (each rebuilds) ---
    // False when the source has fewer than two columns or the column is not one to delete.
    bool deleteColumn(int col);
    // A column inserted before col, or appended, with its default; a formula default (on any
    // source) is worked out row by row instead of being stored as text.
    bool insertColumn(int col, const std::string& name, int ftType, const std::string& Default);
    bool addColumn(const std::string& name, int ftType, const std::string& Default);
    bool moveColumn(int col, bool left);
    // The dragged width kept on the layer's attribute column; a failure is reported.
    bool storeColumnWidth(int col, int width);
    // The edited pick list kept on the layer's attribute column and the shown definition.
    void setPickList(int col, const TStringList& list);
    void setDefault(int col, const std::string& value);
    bool renameColumn(int col, const std::string& name);

    // --- row commands ---
    bool deleteRow(int row);
    bool moveRow(int row, bool up);
    bool insertRow(int row, bool asCopy);
    // Every row passing the filter deleted, last first; the filter cleared.
    void deleteAllRows();

    // --- filter and order ---
    // The columns' conditions become the source's filter (as data); for a drawing also the
    // layer's object filter. False, reported, when a condition is broken.
    bool applyFilters(const std::vector<TcolumnConditions>& conditions);
    bool filtered() const { return ffiltered; }
    void sort(int col, bool ascending);

    // --- values ---
    // A formula ("[" name or "#…" "]") evaluated row by row (in one transaction where the
    // source has them), anything else written to every row at once; on a drawing the
    // objects receive the values too.
    void setValues(int col, const std::string& value);
    // The column's values once each, ignoring case, one a line; false when not written (no
    // rows is no failure: nothing is written then).
    bool exportUnique(int col, const std::string& filename);
    // The objects of the rows (those passing the filter) written as a new drawing; false,
    // reported, when the source is no drawing or the file could not be written.
    bool saveExtract(const std::string& filename);

    TNotifyEvent onColumnsChanged, onRowsChanged, onPostRowsChanged, onEdited, onChangeLink;

private:
    void init();
    void rebuild();
    void rowsChanged();
    int attributeIndex(int col) const;
    void addExternalColumns();
    void appendExternalValues(Tgob* object);
    bool editExternal(int col, int row, const std::string& value);
    bool isFormula(const std::string& value) const;
    std::string objectTokens(const std::string& value, Tgob* object) const;

    std::unique_ptr<TsqlCore> sc;
    TgobArray* fg = nullptr;
    Tcolumns fcols;
    TStringList a;
    bool ffiltered = false;
};

// The link columns of a linked table: the external column named like the external link
// field (ignoring case) and the internal one named like the internal link field, their
// exact names written back; without a match the first external, or internal, column.
// External columns are those marked isExternal. Tags: 2 external link, 1 internal link.
void findLinkColumns(Tcolumns& columns, std::string& internalField, std::string& externalField, int& intlinkCol,
                     int& extLinkCol);
