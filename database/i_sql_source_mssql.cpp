// TsqlMssqlSource: a SQL Server database through ODBC.
#include "database/i_sql_source_mssql.h"

#include "database/i_mssql.h"
#include "foundation/i_base_os.h"

namespace {

// Flags not named here keep the defaults of TsourceCaps; designated initializers must follow the
// order in which the fields are declared.
const TsourceCaps kCaps{.tables = true,
                        .filter = true,
                        .sql = true,
                        .append = true,
                        .columnEdits = true,
                        .tableEdits = true,
                        .columnLists = true,
                        .rowLists = true,
                        .extremes = true,
                        .reselectAfterTableDrop = true};

}  // namespace

TsqlMssqlSource::TsqlMssqlSource(const std::string& database)
    : ms(std::make_unique<Tmssql>(Tos::ReadS(os->options(), "mssql", ""))) {
    ms->setDB(database);
}

// Defined here because unique_ptr needs the full Tmssql to delete it, and the header only declares
// the name.
TsqlMssqlSource::~TsqlMssqlSource() = default;

const TsourceCaps& TsqlMssqlSource::caps() const { return kCaps; }

// Borrowed: ms keeps the connection, so the pointer must not outlive this source.
Tado* TsqlMssqlSource::ado() const { return ms->fado.get(); }

// Tests the shared manager, not this connection: a server name is enough.
bool TsqlMssqlSource::connected() const { return mssqlManager && !mssqlManager->fserver.empty(); }
