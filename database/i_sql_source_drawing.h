#pragma once
// A drawing layer as a source: its objects are the rows, led by columns of the objects
// themselves (TdrawingColumns) and followed by the layer's attribute columns; edits mark the
// layer changed, and a layer the source read from its file is written back by writeBack.
// The rows are those of a filter on the layer (TgobFilter), all objects or the selected ones.
#include <memory>
#include <string>

#include "database/i_sql_source.h"

class TgobArray;
class TgobFilter;
class TreadDra;

// A drawing table's columns: protectedCount() object columns ("object type", "style number",
// "caption", "z" with showZ, "qv_id" with showQV3id), then the layer's attribute columns, each
// with its type code as object; and the filter index of each.
class TdrawingColumns {
public:
    // Rebuilds the list from the preferences and the columns of the layer (none without one).
    TStringList& rebuild();
    const TStringList& fields() const { return list; }
    // Recounts the object columns from the preferences.
    void recount();
    int protectedCount() const { return protectedCols; }
    int fieldType(int col) const;
    // The filter column index of a column, by number or by name.
    int filterIndex(int col) const;
    int filterIndex(const std::string& name) const;
    // The layer whose attribute columns follow; borrowed, null for none.
    void setLayer(const TgobArray* value) { layer = value; }

private:
    TStringList list;
    int protectedCols = 3;
    const TgobArray* layer = nullptr;
};

class TsqlDrawingSource : public TsqlSource {
public:
    // Reads the layer of a drawing file.
    TsqlDrawingSource(const std::string& file, bool selectionOnly, TdrawingColumns& columns);
    // A layer in memory, borrowed.
    TsqlDrawingSource(TgobArray& layer, bool selectionOnly, TdrawingColumns& columns);
    ~TsqlDrawingSource() override;

    const TsourceCaps& caps() const override;
    const TStringList* fields() const override { return &columns.fields(); }
    void count(int& cols, int& rows) override;
    void rowsHeld(int& rows) override;
    bool changed() const override;
    void setChanged(bool value) override;
    bool writeBack() override;

    int fieldType(int col) const override { return columns.fieldType(col); }
    bSet types() const override { return {}; }
    std::string quotedName(const std::string& name) const override;
    std::string textLiteral(const std::string& text) const override;

    bool goToRow(int row) override;
    std::optional<int> cellRow() const override { return gobrow; }
    std::string text(int col, int row) override;
    std::string rowValue(int) override { return {}; }
    std::string rowValue(const std::string&) override { return {}; }

    std::string columnValue(const std::string&, const std::string&) override { return {}; }
    std::string columnValues(int) override { return {}; }
    void columnValues(int, TStringList& list) override { list.clear(); }
    void keyValues(int, int, TStringList& list) override { list.clear(); }
    void uniqueValues(const std::string&, const std::string&, TStringList& list) override { list.clear(); }
    double total(const std::string&, const std::string&) override { return 0; }
    void minMax(int col, double& min, double& max) override;

    void setFilter(const std::string&) override {}
    bool findRow(const std::string&) override { return false; }
    bool findRow(const std::string& idcol, const std::string& value) override;
    void keepRows(const std::string& idcol, const TStringList& values, const TliteralOf& literalOf,
                  int& rows) override;
    int rowCount(const std::string&) override { return 0; }
    void rowIds(TiList&, const std::string&) override {}

    void write(int col, int row, const std::string& value) override;
    bool append(int, const std::string&, const TliteralOf&) override { return false; }
    bool newRow(const std::string&, const std::string&, const TliteralOf&) override { return false; }
    bool appendEmpty() override { return false; }
    int appendedRow(int rows, bool throughColumn) const override { return throughColumn ? rows - 1 : -1; }
    bool deleteRow(int row, int rows) override;
    bool swapRows(int rowA, int rowB) override;
    void setAll(int col, const std::string& value, const std::string& filter, const TupdateOf& updateOf) override;
    void setValues(int, const TiList&, const std::string&, const TupdateOf&) override {}
    bool setColumnValue(const std::string&, const std::string&, const std::string&) override { return false; }

    bool rereadColumns() override;
    bool insertColumn(int index, const std::string& name, const std::string& Default, int ftType) override;
    bool addColumn(const std::string& name, const std::string& Default, int ftType) override;
    bool deleteColumn(int col) override;
    bool swapColumns(int a, int b, bool& moved) override;

    TgobArray* layer() const override { return fg; }
    Tgob* object(int row) const override;
    int objectIndex(int row) const override;
    void setObjectFilter(const TStringList& lines) override;
    void sortObjects(int col, bool ascending) override;

private:
    void bind(bool selectionOnly);

    std::unique_ptr<TreadDra> ownLayer;
    TgobArray* fg;
    TdrawingColumns& columns;
    std::unique_ptr<TgobFilter> gob;
    int gobrow = -1;
};
