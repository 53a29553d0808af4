/*
 * Answers the table front's calls by sending SQL to a server and reading cells from the result
 * held by one Tmysql object. Choosing a table comes first: it sets the name that later statements
 * are built on and drops the filter. Row numbers passed to the cell and row methods are positions
 * in the held result, so they hold only until the next selection. The filter is remembered here so
 * that the same rows can be asked for again after a change. Whole-column lists, totals and
 * extremes are not provided and have neutral answers.
 */
#pragma once
// A database on a MySQL server as a source, through the client library. Every write goes to
// the server at once, and the rows of the table are then selected again through the filter
// (the front recounts them: rereadsAfterWrites).
#include <memory>
#include <string>

#include "database/i_sql_source.h"

// Only declared, so files using this header do not need the client library's wrapper; the
// constructor and destructor are therefore defined in the .cpp file.
class Tmysql;

class TsqlMysqlSource : public TsqlSource {
public:
    // Opens the named database on the server connected.
    explicit TsqlMysqlSource(const std::string& database);
    ~TsqlMysqlSource() override;

    const TsourceCaps& caps() const override;
    bool connected() const override;
    const TStringList* tables() const override;
    const TStringList* fields() const override;
    bool chooseTable(const std::string& name) override;
    void count(int& cols, int& rows) override;
    void rowsHeld(int& rows) override;

    int fieldType(int col) const override;
    bSet types() const override;
    bool isIndexed(int col) const override;
    std::string quotedName(const std::string& name) const override;
    std::string textLiteral(const std::string& text) const override;

    bool goToRow(int row) override;
    std::string text(int col, int row) override;
    std::string rowValue(int col) override;
    std::string rowValue(const std::string& colName) override;

    std::string columnValue(const std::string& colName, const std::string& wherestr) override;
    std::string columnValues(int) override { return {}; }
    // The list is emptied, not left alone, so that entries from an earlier call are not taken for
    // this column's values.
    void columnValues(int, TStringList& list) override { list.clear(); }
    void keyValues(int, int, TStringList& list) override { list.clear(); }
    void uniqueValues(const std::string&, const std::string&, TStringList& list) override { list.clear(); }
    double total(const std::string&, const std::string&) override { return 0; }
    // Leaves both arguments as they came, so the caller's starting values remain.
    void minMax(int, double&, double&) override {}

    void setFilter(const std::string& value) override;
    bool findRow(const std::string& wherestr) override;
    bool findRow(const std::string& idcol, const std::string& value) override;
    void keepRows(const std::string& idcol, const TStringList& values, const TliteralOf& literalOf,
                  int& rows) override;
    int rowCount(const std::string& wherestr) override;
    void rowIds(TiList& list, const std::string& wherestr) override;

    void write(int col, int row, const std::string& value) override;
    bool append(int col, const std::string& value, const TliteralOf& sqlReady) override;
    bool newRow(const std::string& colName, const std::string& value, const TliteralOf& sqlReady) override;
    bool appendEmpty() override { return false; }
    // Rows count from 0, so a row appended through a column is taken to be the last: rows = 5
    // gives 4. Without a column there is no such row, and the answer is -1.
    int appendedRow(int rows, bool throughColumn) const override { return throughColumn ? rows - 1 : -1; }
    bool deleteRow(int row, int rows) override;
    void setAll(int col, const std::string& value, const std::string& filter, const TupdateOf& updateOf) override;
    void setValues(int col, const TiList& rows, const std::string& value, const TupdateOf& updateOf) override;
    bool setColumnValue(const std::string& colName, const std::string& wherestr, const std::string& value) override;

    bool rereadColumns() override;
    bool addColumn(const std::string& name, const std::string& Default, int ftType) override;
    bool deleteColumn(int col) override;

    bool addTable(const std::string& name) override;
    bool deleteTable(const std::string& name) override;
    void execSQL(const std::string& sql, bool isAchange) override;

private:
    // Runs an UPDATE made by setAll.
    void runUpdate(const std::string& sql);
    // The rows of the table selected again through the filter.
    void reselect();

    std::unique_ptr<Tmysql> mysql;
    std::string chosen;  // the table chosen
    // The condition that reselect repeats; empty means all rows.
    std::string filter;
    // Set by the first chooseTable and not reset afterwards; while false, fields() is null and
    // count gives no columns.
    bool hasTable = false;
};
