#pragma once
// A database on a SQL Server (the "mssql server" setting) as a source, through FreeTDS.
#include <memory>
#include <string>

#include "database/i_sql_source_odbc.h"

class Tmssql;

class TsqlMssqlSource : public TsqlOdbcSource {
public:
    // Opens the named database on the server of the settings.
    explicit TsqlMssqlSource(const std::string& database);
    ~TsqlMssqlSource() override;

    const TsourceCaps& caps() const override;
    Tado* ado() const override;
    bool connected() const override;

private:
    std::unique_ptr<Tmssql> ms;
};
