#pragma once
// The source kinds read and edited through an ODBC connection (Tado): Access files and named
// connections (TsqlAdoSource) and databases on a SQL Server (TsqlMssqlSource). Every write
// goes to the database at once; values travel converted (importedValue, exportedValue) and
// names in the driver's quotes.
#include <string>

#include "database/i_sql_source.h"

class TsqlOdbcSource : public TsqlSource {
public:
    const TStringList* tables() const override;
    const TStringList* fields() const override;
    bool chooseTable(const std::string& name) override;
    std::optional<bool> primaryAutoKey() const override;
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
    std::string columnValues(int col) override;
    void columnValues(int col, TStringList& list) override;
    void keyValues(int col1, int col2, TStringList& list) override;
    void uniqueValues(const std::string&, const std::string&, TStringList& list) override { list.clear(); }
    double total(const std::string&, const std::string&) override { return 0; }
    void minMax(int col, double& min, double& max) override;

    void setFilter(const std::string& value) override;
    bool findRow(const std::string& wherestr) override;
    bool findRow(const std::string& idcol, const std::string& value) override;
    void keepRows(const std::string& idcol, const TStringList& values, const TliteralOf& literalOf,
                  int& rows) override;
    int rowCount(const std::string& wherestr) override;
    void rowIds(TiList& list, const std::string& wherestr) override;

    void write(int col, int row, const std::string& value) override;
    bool append(int col, const std::string& value, const TliteralOf&) override {
        return appendRecord(col, value, false);
    }
    bool newRow(const std::string& colName, const std::string& value, const TliteralOf&) override;
    bool appendEmpty() override { return false; }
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
    bool importTable(const std::string& tablename, TliteRead& lr, const std::string& wherestr,
                     const TStringList* colList) override;
    void execSQL(const std::string& sql, bool isAchange) override;

protected:
    // Runs a statement that changes the table or its columns; a failure is reported as a warning.
    bool runChange(const std::string& sql);

private:
    // Runs an UPDATE made by setAll.
    void runUpdate(const std::string& sql);
    // A record appended holding value in column col; a failure report names the step reached when withStep.
    bool appendRecord(int col, const std::string& value, bool withStep);
    std::string exported(int col, const std::string& value) const;

    std::string chosen;  // the table chosen
    bool hasTable = false;
};
