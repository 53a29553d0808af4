/*
 * Presents a Txls workbook through the TsqlSource interface, so that callers can treat sheets like
 * database tables. chooseTable selects the sheet that later calls work on, and cell access by
 * column and row goes straight to it. Reading by current row takes two steps: goToRow or findRow
 * sets xlrow, then rowValue reads from it. A lookup by value also sets foundRows, which rowsHeld
 * passes on as the row count. Operations that need a filter or a query are answered inline with
 * empty results, false or no action.
 */
#pragma once
// A workbook as a source: its sheets are its tables, the first row of a sheet names the
// columns; Booleans and dates travel converted (importedValue, exportedValue). A workbook
// takes no filter, SQL or list of values, and written cells go to the workbook at once.
#include <memory>
#include <optional>
#include <string>

#include "database/i_sql_source.h"

class Txls;

class TsqlWorkbookSource : public TsqlSource {
public:
    // Opens the workbook file.
    explicit TsqlWorkbookSource(const std::string& file);
    // Defined in the source file, where Txls is a complete type; a unique_ptr to a type only
    // declared here could not delete it.
    ~TsqlWorkbookSource() override;

    const TsourceCaps& caps() const override;
    const TStringList* tables() const override;
    const TStringList* fields() const override;
    bool chooseTable(const std::string& name) override;
    void count(int& cols, int& rows) override;
    void rowsHeld(int& rows) override;

    int fieldType(int col) const override;
    bSet types() const override;
    std::string quotedName(const std::string& name) const override;
    std::string textLiteral(const std::string& text) const override;

    bool goToRow(int row) override;
    std::string text(int col, int row) override;
    std::string storedText(int col, int row) override;
    std::string rowValue(int col) override;
    std::string rowValue(const std::string& colName) override;

    std::string columnValue(const std::string&, const std::string&) override { return {}; }
    std::string columnValues(int) override { return {}; }
    // The list is emptied rather than left alone, so a caller reusing it does not take values of
    // an earlier call for an answer. The other list methods here do the same.
    void columnValues(int, TStringList& list) override { list.clear(); }
    void keyValues(int, int, TStringList& list) override { list.clear(); }
    void uniqueValues(const std::string&, const std::string&, TStringList& list) override { list.clear(); }
    double total(const std::string& colName, const std::string& wherestr) override;
    void minMax(int col, double& min, double& max) override;

    void setFilter(const std::string&) override {}
    bool findRow(const std::string&) override { return false; }
    bool findRow(const std::string& idcol, const std::string& value) override;
    // Does nothing, and leaves the caller's number in the last argument as it was.
    void keepRows(const std::string&, const TStringList&, const TliteralOf&, int&) override {}
    int rowCount(const std::string&) override { return 0; }
    void rowIds(TiList& list, const std::string&) override { list.clear(); }

    void write(int col, int row, const std::string& value) override;
    bool append(int col, const std::string& value, const TliteralOf&) override;
    bool newRow(const std::string& colName, const std::string& value, const TliteralOf& sqlReady) override;
    // Column -1 makes append skip the cell and add the row only. The null builder is never called,
    // because append ignores that argument.
    bool appendEmpty() override { return append(-1, "", nullptr); }
    // New rows go to the end of the sheet, so the index is the last one counted from 0: 5 when
    // rows is 6.
    int appendedRow(int rows, bool) const override { return rows - 1; }
    bool deleteRow(int row, int rows) override;
    bool insertRow(int row, bool asCopy) override;
    bool swapRows(int rowA, int rowB) override;
    void setAll(int, const std::string&, const std::string&, const TupdateOf&) override {}
    void setValues(int col, const TiList& rows, const std::string& value, const TupdateOf& updateOf) override;
    bool setColumnValue(const std::string&, const std::string&, const std::string&) override { return false; }

    bool rereadColumns() override { return true; }
    bool insertColumn(int index, const std::string& name, const std::string& Default, int ftType) override;
    bool addColumn(const std::string& name, const std::string& Default, int ftType) override;
    bool deleteColumn(int col) override;
    bool swapColumns(int a, int b, bool& moved) override;

private:
    // Turns a value into the form stored in the sheet, by the type of column col.
    std::string exported(int col, const std::string& value) const;

    std::unique_ptr<Txls> xl;
    // The current row, counted from 0, which both rowValue methods read; negative after a lookup
    // by value that found nothing.
    int xlrow = 0;
    // Without a value until the first such lookup, which is how rowsHeld knows to leave the
    // caller's count alone.
    std::optional<int> foundRows;  // the rows a lookup by value left: 1 or 0
};
