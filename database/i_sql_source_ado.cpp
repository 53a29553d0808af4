// TsqlAdoSource: Access files and named connections through ODBC.
#include "database/i_sql_source_ado.h"

#include "database/i_ado.h"

namespace {

// Serves tables over an ODBC connection object that both constructors create and fill, one from a
// file-type code, a file and a password, the other from a connection text. Code 144 marks a named
// connection, and that flag then decides how connected and addTable answer. Lists of unique values
// come straight from the connection.
const TsourceCaps kCaps{.tables = true,
                        .filter = true,
                        .sql = true,
                        .append = true,
                        .columnEdits = true,
                        .tableEdits = true,
                        .columnLists = true,
                        .rowLists = true,
                        .uniqueLists = true,
                        .extremes = true,
                        .reselectAfterTableDrop = true,
                        .dayNumbers = true};

}  // namespace

TsqlAdoSource::TsqlAdoSource(int code, const std::string& file, const std::string& password)
    : named(code == 144), connection(std::make_unique<Tado>()) {
    // Type and password are set first, so both are in place when setfile receives the file.
    connection->fileType = code;
    connection->accessPassword = password;
    connection->setfile(file);
}

TsqlAdoSource::TsqlAdoSource(const std::string& text)
    : named(true), connection(std::make_unique<Tado>()) {
    connection->fileType = 144;
    connection->setConn(text);
}

TsqlAdoSource::~TsqlAdoSource() = default;

const TsourceCaps& TsqlAdoSource::caps() const { return kCaps; }

void TsqlAdoSource::uniqueValues(const std::string& colName, const std::string& wherestr, TStringList& list) {
    connection->getUniqueColumnValues(colName, wherestr, list);
}

// A source on a file answers true without asking the connection.
bool TsqlAdoSource::connected() const { return !named || connection->connected(); }

bool TsqlAdoSource::addTable(const std::string& name) { return !named && TsqlOdbcSource::addTable(name); }
