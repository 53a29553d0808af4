#pragma once
// Data sources reached through the unixODBC driver manager: a connection opened from a
// connection text, the catalogue calls the table back ends need (tables, columns, keys,
// indexes, the driver's identifier quote and type names), statements with their values bound
// as parameters, and the rows of a query held whole in the client. Every value travels as
// UTF-8 text; a Null is a missing value. Failures leave the driver's diagnostics in error();
// a connection the driver reports lost is closed.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// One part of a connection text: key and value.
using TodbcPart = std::pair<std::string, std::string>;

namespace odbc {

// The parts of a connection text "KEY=value;KEY={va;lue}"; a value in braces may hold ";"
// and "}}" for "}". Parts without "=" are dropped; keys keep their case.
std::vector<TodbcPart> parseConnection(const std::string& text);
// The text of parts, each as KEY=value; a value holding ";", "{" or "}", or starting or
// ending with a blank, is put in braces with "}" doubled.
std::string buildConnection(const std::vector<TodbcPart>& parts);
// The value of the first part named key (any case); empty when missing.
std::string partValue(const std::vector<TodbcPart>& parts, const std::string& key);
// True for the keys that name a password (PWD, Password, "Jet OLEDB:Database Password"), in any
// case and with blanks around them.
bool isPasswordKey(const std::string& key);
// The text with each password value replaced by "***".
std::string hidePasswords(const std::string& text);

// The names of the drivers the driver manager knows.
std::vector<std::string> drivers();

}  // namespace odbc

struct TodbcColumn {
    std::string name;
    int sqlType = 0;         // the driver's SQL data type (SQL_INTEGER, SQL_VARCHAR, …)
    bool nullable = true;
    bool autoIncrement = false;
};

namespace odbc {
// ODBC's codes of the SQL data types that new tables use.
enum : int { integerType = 4, doubleType = 8, longTextType = -1, wideLongTextType = -10 };
// The class library's field-type code of a column: 1 text, 2 small integer, 3 integer,
// 5 boolean, 6 float, 8 BCD, 9 date, 10 time, 11 date-time, 14 auto-number,
// 15 blob, 16 memo, 24 wide text, 25 large integer, 38 GUID; 0 for any other.
int fieldType(const TodbcColumn& column);
}  // namespace odbc

// The rows of a query: column descriptions and the cells row by row.
struct TodbcRows {
    std::vector<TodbcColumn> columns;
    std::vector<std::optional<std::string>> cells;  // row-major
    int rowCount() const { return columns.empty() ? 0 : static_cast<int>(cells.size() / columns.size()); }
    const std::optional<std::string>& cell(int col, int row) const {
        return cells[static_cast<std::size_t>(row) * columns.size() + static_cast<std::size_t>(col)];
    }
    std::optional<std::string>& cell(int col, int row) {
        return cells[static_cast<std::size_t>(row) * columns.size() + static_cast<std::size_t>(col)];
    }
};

struct TodbcHandles;

class TodbcConnection {
public:
    TodbcConnection();
    ~TodbcConnection();
    TodbcConnection(const TodbcConnection&) = delete;
    TodbcConnection& operator=(const TodbcConnection&) = delete;

    // Connects without a prompt; false with error() set, the object then closed.
    bool open(const std::string& connectionText);
    void close();
    bool connected() const;
    const std::string& connectionText() const { return ftext; }
    const std::string& error() const { return ferror; }

    // The tables (and views) of the data source; system tables only when asked.
    bool tables(std::vector<std::string>& names, bool withSystemTables);
    bool columns(const std::string& table, std::vector<TodbcColumn>& list);
    bool primaryKey(const std::string& table, std::vector<std::string>& names);
    // The columns that belong to an index of the table.
    bool indexedColumns(const std::string& table, std::vector<std::string>& names);
    // The driver's identifier quote character; blank when it has none.
    char identifierQuote();
    // The driver's name of a SQL data type; empty when it has none.
    std::string typeName(int sqlType);
    std::string driverName();

    // A statement with its "?" markers bound to values in order (a missing value is Null).
    bool execute(const std::string& sql, const std::vector<std::optional<std::string>>& values = {});
    // As execute, with the result's rows read whole into rows.
    bool query(const std::string& sql, TodbcRows& rows, const std::vector<std::optional<std::string>>& values = {});
    // Rows changed by the last execute.
    long changedRows() const { return fchanged; }
    bool begin();
    bool commit();
    bool rollback();

private:
    bool fail(const std::string& what, short handleType, void* handle);
    bool catalogue(const std::string& what, int call, const std::string& table, std::vector<std::vector<std::optional<std::string>>>& rows);
    // One column of every row of a catalogue call, where it holds a value.
    bool catalogueNames(const std::string& what, int call, const std::string& table, std::size_t column,
                        std::vector<std::string>& names);
    bool endTransaction(bool commitIt);

    std::unique_ptr<TodbcHandles> h;
    std::string ftext;
    std::string ferror;
    long fchanged = 0;
};
