#pragma once
// The source kinds read and edited through a table cursor on SQLite (a SQLite table, and the
// private copies of CSV and dBase files): every operation on the cursor, the kinds differing
// only in where the cursor comes from, their capabilities and whether an edit marks a copy
// changed (markChanged).
#include "database/i_sql_source.h"

class TsqlCursorSource : public TsqlSource {
public:
    const TStringList* fields() const override { return &cursorFields; }
    void count(int& cols, int& rows) override;
    void rowsHeld(int& rows) override;

    int fieldType(int col) const override;
    std::string quotedName(const std::string& name) const override;
    std::string textLiteral(const std::string& text) const override;

    bool goToRow(int row) override;
    std::string text(int col, int row) override;
    bool number(int col, int row, double& value) override;
    std::string rowValue(int col) override;
    std::string rowValue(const std::string& colName) override;

    std::string columnValue(const std::string& colName, const std::string& wherestr) override;
    std::string columnValues(int col) override;
    void columnValues(int col, TStringList& list) override;
    void keyValues(int col1, int col2, TStringList& list) override;
    void uniqueValues(const std::string& colName, const std::string& wherestr, TStringList& list) override;
    double total(const std::string& colName, const std::string& wherestr) override;
    void minMax(int col, double& min, double& max) override;

    void setFilter(const std::string& value) override;
    bool findRow(const std::string& wherestr) override;
    bool findRow(const std::string& idcol, const std::string& value) override;
    void keepRows(const std::string& idcol, const TStringList& values, const TliteralOf& literalOf,
                  int& rows) override;
    int rowCount(const std::string& wherestr) override;
    void rowIds(TiList& list, const std::string& wherestr) override;

    void write(int col, int row, const std::string& value) override;
    bool beginWrites() override;
    bool endWrites() override;
    bool append(int col, const std::string& value, const TliteralOf&) override;
    bool newRow(const std::string& colName, const std::string& value, const TliteralOf& sqlReady) override;
    bool appendEmpty() override;
    int appendedRow(int rows, bool throughColumn) const override;
    bool deleteRow(int row, int rows) override;
    bool insertRow(int row, bool asCopy) override;
    bool swapRows(int rowA, int rowB) override;
    void setAll(int col, const std::string& value, const std::string& filter, const TupdateOf& updateOf) override;
    void setValues(int col, const TiList& rows, const std::string& value, const TupdateOf& updateOf) override;
    std::optional<bool> setCalculated(int col, const TformulaOf& formulaOf) override;
    bool setColumnValue(const std::string& colName, const std::string& wherestr, const std::string& value) override;

    bool rereadColumns() override;
    bool insertColumn(int index, const std::string& name, const std::string& Default, int ftType) override;
    bool addColumn(const std::string& name, const std::string& Default, int ftType) override;
    bool deleteColumn(int col) override;
    bool swapColumns(int a, int b, bool& moved) override;
    void execSQL(const std::string& sql, bool isAchange) override;

protected:
    // An edit of the cursor's table happened.
    virtual void markChanged() {}
    // The cursor's column names become fields (C, B, S), after the cursor re-read its columns.
    void readCursorFields();
    // The cursor with its row ids read again through its filter; null when there is none.
    TliteRead* refreshedCursor();

private:
    // Runs an UPDATE made by setAll.
    void runUpdate(const std::string& sql);
    TStringList cursorFields;
};
