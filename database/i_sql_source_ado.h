#pragma once
// Access files (opened through the read-only ODBC driver) and named ODBC connections as a
// source. A named connection takes no new tables.
#include <memory>
#include <string>

#include "database/i_sql_source_odbc.h"

class TsqlAdoSource : public TsqlOdbcSource {
public:
    // Opens the file of the file-type code, with the Access password.
    TsqlAdoSource(int code, const std::string& file, const std::string& password);
    // Opens a named connection text (code 144).
    explicit TsqlAdoSource(const std::string& connection);
    ~TsqlAdoSource() override;

    const TsourceCaps& caps() const override;
    Tado* ado() const override { return connection.get(); }
    bool connected() const override;
    void uniqueValues(const std::string& colName, const std::string& wherestr, TStringList& list) override;
    bool addTable(const std::string& name) override;

private:
    bool named;
    std::unique_ptr<Tado> connection;
};
