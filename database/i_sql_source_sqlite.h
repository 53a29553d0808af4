#pragma once
// A SQLite database as a source: its tables chosen by name, the chosen one read through a
// cursor with plain texts; or one open table handed in by the caller, database and cursor
// borrowed.
#include <memory>
#include <string>

#include "database/i_sql_source_cursor.h"

class TsqlSqliteSource : public TsqlCursorSource {
public:
    // Opens the database file.
    explicit TsqlSqliteSource(const std::string& file);
    // Borrows an open table, its rows those of wherestr.
    TsqlSqliteSource(TliteRead& table, const std::string& wherestr);
    ~TsqlSqliteSource() override;

    const TsourceCaps& caps() const override;
    const TStringList* tables() const override;
    bool chooseTable(const std::string& name) override;
    TliteRead* cursor() const override { return lt; }
    TliteDB* database() const override { return ldb; }
    bSet types() const override;

    bool isNull(int col, int row) override;
    const TmemStream* mem(int col, int row) override;
    void setMem(int col, int row, const TmemStream* stream) override;
    const TmemStream* columnMem(const std::string& colName, const std::string& wherestr) override;
    void setFilter(const std::string& value) override;

    bool addTable(const std::string& name) override;
    bool deleteTable(const std::string& name) override;
    bool importTable(const std::string& tablename, TliteRead& lr, const std::string& wherestr,
                     const TStringList* colList) override;
    void execSQL(const std::string& sql, bool isAchange) override;

private:
    std::unique_ptr<TliteDB> ownDb;
    std::unique_ptr<TliteRead> ownCursor;
    TliteDB* ldb = nullptr;
    TliteRead* lt = nullptr;
    std::string chosen;  // the table named last, held or not
};
