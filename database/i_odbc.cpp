// TodbcConnection over the unixODBC driver manager, and connection texts.
#include "database/i_odbc.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>

#include "foundation/i_base_text.h"

namespace odbc {

// Scans once from left to right, with i at the start of the next part. "A={x}}y;z};B=1" gives A as
// "x}y;z" and B as "1": the doubled brace becomes one, the ";" inside the braces is kept, and the
// single "}" ends the value.
std::vector<TodbcPart> parseConnection(const std::string& text) {
    std::vector<TodbcPart> parts;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t equals = text.find('=', i);
        const std::size_t semicolon = text.find(';', i);
        // The next "=" belongs to a later part when a ";" comes before it. In "foo;A=1" the ";" is
        // at 3 and the "=" at 5, so the scan resumes at 4 with "A".
        if (equals == std::string::npos || (semicolon != std::string::npos && semicolon < equals)) {
            if (semicolon == std::string::npos) break;
            i = semicolon + 1;
            continue;
        }
        TodbcPart part{text.substr(i, equals - i), {}};
        i = equals + 1;
        if (i < text.size() && text[i] == '{') {
            for (++i; i < text.size(); ++i) {
                if (text[i] != '}') {
                    part.second += text[i];
                } else if (i + 1 < text.size() && text[i + 1] == '}') {
                    part.second += '}';
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
            // Whatever stands between the closing brace and the next ";" is skipped. A value whose
            // brace is not closed runs to the end of the text, and i is then already there.
            const std::size_t end = text.find(';', i);
            i = end == std::string::npos ? text.size() : end + 1;
        } else {
            const std::size_t end = text.find(';', i);
            part.second = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
            i = end == std::string::npos ? text.size() : end + 1;
        }
        if (!part.first.empty()) parts.push_back(std::move(part));
    }
    return parts;
}

std::string buildConnection(const std::vector<TodbcPart>& parts) {
    std::string text;
    for (const auto& [key, value] : parts) {
        // These are the values parseConnection could not read back, or whose outer blanks could
        // get lost, if written bare. "a}b" is written as "{a}}b}". The test for empty guards
        // front() and back().
        const bool braces = value.find_first_of(";{}") != std::string::npos ||
                            (!value.empty() && (value.front() == ' ' || value.back() == ' '));
        text += key + "=";
        if (!braces) {
            text += value;
        } else {
            text += '{';
            for (const char c : value) text += c == '}' ? std::string("}}") : std::string(1, c);
            text += '}';
        }
        text += ';';
    }
    return text;
}

std::string partValue(const std::vector<TodbcPart>& parts, const std::string& key) {
    for (const auto& part : parts)
        if (lowerAscii(part.first) == lowerAscii(key)) return part.second;
    return {};
}

bool isPasswordKey(const std::string& key) {
    // Trimming matters because parseConnection keeps blanks in keys: "DSN=a; PWD=b" yields the key
    // " PWD".
    const std::string k = lowerAscii(std::string(trimmedView(key)));
    return k == "pwd" || k == "password" || k == "jet oledb:database password";
}

// Rebuilds the text from its parts, so its form can change too: "DSN=a; PWD=b" becomes "DSN=a;
// PWD=***;", and parts without "=" disappear.
std::string hidePasswords(const std::string& text) {
    std::vector<TodbcPart> parts = parseConnection(text);
    for (auto& part : parts)
        if (isPasswordKey(part.first)) part.second = "***";
    return buildConnection(parts);
}

std::vector<std::string> drivers() {
    std::vector<std::string> names;
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return names;
    // ODBC requires the version to be declared on a new environment before the environment is used
    // for other calls.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLCHAR name[256];
    SQLCHAR attributes[1024];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT attributesLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    // Ends at SQL_NO_DATA or at an error, so a failure midway returns the names gathered so far. A
    // description cut to fit its buffer still counts as success.
    while (SQL_SUCCEEDED(SQLDrivers(env, direction, name, sizeof name, &nameLength, attributes, sizeof attributes,
                                    &attributesLength))) {
        names.emplace_back(reinterpret_cast<const char*>(name));
        direction = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return names;
}

// The auto-increment flag matters for SQL_INTEGER alone: an auto-incrementing SQL_BIGINT is still
// 25.
int fieldType(const TodbcColumn& column) {
    switch (column.sqlType) {
        case SQL_CHAR:
        case SQL_VARCHAR: return 1;
        case SQL_TINYINT:
        case SQL_SMALLINT: return 2;
        case SQL_INTEGER: return column.autoIncrement ? 14 : 3;
        case SQL_BIT: return 5;
        case SQL_REAL:
        case SQL_FLOAT:
        case SQL_DOUBLE: return 6;
        case SQL_DECIMAL:
        case SQL_NUMERIC: return 8;
        // Dates, times and timestamps are listed with both their ODBC 3 and their ODBC 2 codes,
        // since a driver may report either.
        case SQL_TYPE_DATE:
        case SQL_DATE: return 9;
        case SQL_TYPE_TIME:
        case SQL_TIME: return 10;
        case SQL_TYPE_TIMESTAMP:
        case SQL_TIMESTAMP: return 11;
        case SQL_LONGVARBINARY:
        case SQL_BINARY:
        case SQL_VARBINARY: return 15;
        case SQL_LONGVARCHAR:
        case SQL_WLONGVARCHAR: return 16;
        case SQL_WCHAR:
        case SQL_WVARCHAR: return 24;
        case SQL_BIGINT: return 25;
        case SQL_GUID: return 38;
        default: return 0;
    }
}

}  // namespace odbc

// The header writes these codes as plain numbers so that its users need no ODBC headers; a
// mismatch with the real constants stops the build here.
static_assert(odbc::integerType == SQL_INTEGER && odbc::doubleType == SQL_DOUBLE && odbc::longTextType == SQL_LONGVARCHAR &&
              odbc::wideLongTextType == SQL_WLONGVARCHAR);

// connected is kept apart from dbc because the handle exists before the connection does, and close
// may disconnect only after a successful connect.
struct TodbcHandles {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;
};

namespace {

// Passed to catalogue as a plain int, because the header declares the parameter so. typesCall has
// no case there and is served by the default branch.
enum Catalogue { tablesCall, systemTablesCall, columnsCall, keysCall, indexesCall, typesCall };

// A statement handle freed with its scope.
// A statement of the connection whose handle `dbc` names. A connection closed meanwhile (a lost
// link reported by this statement) has freed its statements with it, so the handle is then left alone.
class Tstatement {
public:
    explicit Tstatement(const SQLHDBC& dbc) : dbc_(dbc) {
        // After a failed allocation the handle is null. ODBC calls on it then return
        // SQL_INVALID_HANDLE, which callers treat like any other failure, so they need no check of
        // their own.
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &handle))) handle = SQL_NULL_HSTMT;
    }
    ~Tstatement() {
        if (handle != SQL_NULL_HSTMT && dbc_ != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_STMT, handle);
    }
    Tstatement(const Tstatement&) = delete;
    Tstatement& operator=(const Tstatement&) = delete;
    SQLHSTMT handle = SQL_NULL_HSTMT;

private:
    // A reference to the connection's own field, not a copy: when fail closes the connection,
    // close nulls that field and the destructor sees it. The connection's handles must outlive the
    // statement.
    const SQLHDBC& dbc_;
};

// ODBC declares its input texts non-const. The pointer is valid only while s lives unchanged, so
// callers pass strings that outlast the call.
SQLCHAR* text(const std::string& s) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s.c_str())); }

// The diagnostics of a handle, one message after another.
std::string diagnostics(SQLSMALLINT handleType, SQLHANDLE handle) {
    std::string all;
    SQLCHAR state[8];
    SQLCHAR message[1024];
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // Diagnostic records are numbered from 1. Each entry starts with its five-character SQL state
    // and entries are joined by "\r"; fail relies on both to recognise a lost connection.
    for (SQLSMALLINT i = 1;
         SQL_SUCCEEDED(SQLGetDiagRec(handleType, handle, i, state, &native, message, sizeof message, &length)); ++i) {
        if (!all.empty()) all += "\r";
        all += std::string(reinterpret_cast<const char*>(state)) + " " + reinterpret_cast<const char*>(message);
    }
    return all;
}

// The cell of column col of the current row as text; a Null as no value.
bool readCell(SQLHSTMT stmt, SQLUSMALLINT col, std::optional<std::string>& cell) {
    char buffer[4096];
    SQLLEN indicator = 0;
    std::string value;
    for (;;) {
        // Repeated calls for one column continue where the last one stopped. Each piece holds up
        // to 4095 characters and a terminating zero.
        const SQLRETURN rc = SQLGetData(stmt, col, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
        if (rc == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(rc)) return false;
        if (indicator == SQL_NULL_DATA) {
            cell.reset();
            return true;
        }
        // For 5000 characters the first call reports truncation and yields 4095; the second
        // returns SQL_SUCCESS with indicator 905 and ends the loop. When the driver cannot tell
        // the length (SQL_NO_TOTAL), the piece is measured by its terminator and SQL_NO_DATA ends
        // the loop.
        const bool whole = rc == SQL_SUCCESS && indicator != SQL_NO_TOTAL;
        value.append(buffer, whole ? static_cast<std::size_t>(indicator) : std::strlen(buffer));
        if (whole) break;
    }
    cell = std::move(value);
    return true;
}

// Appends the cells row after row in one flat list, reading columns in ascending order because
// many drivers allow SQLGetData in that order only. After a failure the list may end in a partial
// row, which both callers discard.
bool readRows(SQLHSTMT stmt, SQLSMALLINT columnCount, std::vector<std::optional<std::string>>& cells) {
    SQLRETURN rc;
    while ((rc = SQLFetch(stmt)) != SQL_NO_DATA) {
        if (!SQL_SUCCEEDED(rc)) return false;
        for (SQLUSMALLINT c = 1; c <= columnCount; ++c) {
            cells.emplace_back();
            if (!readCell(stmt, c, cells.back())) return false;
        }
    }
    return true;
}

bool describe(SQLHSTMT stmt, SQLSMALLINT count, std::vector<TodbcColumn>& columns) {
    for (SQLUSMALLINT c = 1; c <= count; ++c) {
        SQLCHAR name[512];
        SQLSMALLINT nameLength = 0, type = 0, decimals = 0, nullable = 0;
        SQLULEN size = 0;
        if (!SQL_SUCCEEDED(SQLDescribeCol(stmt, c, name, sizeof name, &nameLength, &type, &size, &decimals, &nullable)))
            return false;
        // Stays false when the driver does not know the attribute, so a failure of this call is
        // harmless. Unknown nullability likewise counts as nullable.
        SQLLEN autoUnique = SQL_FALSE;
        SQLColAttribute(stmt, c, SQL_DESC_AUTO_UNIQUE_VALUE, nullptr, 0, nullptr, &autoUnique);
        columns.push_back({reinterpret_cast<const char*>(name), type, nullable != SQL_NO_NULLS, autoUnique == SQL_TRUE});
    }
    return true;
}

// Empty when the driver has no catalogues or the call fails; catalogue then searches without that
// restriction.
std::string currentCatalog(SQLHDBC dbc) {
    char name[256] = "";
    SQLINTEGER length = 0;
    if (!SQL_SUCCEEDED(SQLGetConnectAttr(dbc, SQL_ATTR_CURRENT_CATALOG, name, sizeof name, &length))) return {};
    return name;
}

}  // namespace

TodbcConnection::TodbcConnection() : h(std::make_unique<TodbcHandles>()) {}

TodbcConnection::~TodbcConnection() { close(); }

// Returns false so that callers can end with "return fail(...)". The diagnostics must be gathered
// before close, which frees the handle they are read from. Without a handle the error is just
// what.
bool TodbcConnection::fail(const std::string& what, short handleType, void* handle) {
    ferror = what;
    const std::string detail = handle ? diagnostics(handleType, handle) : std::string();
    if (!detail.empty()) ferror += ": " + detail;
    // A connection the driver lost (SQL state class 08) is closed.
    if (detail.rfind("08", 0) == 0 || detail.find("\r08") != std::string::npos) close();
    return false;
}

bool TodbcConnection::open(const std::string& connectionText) {
    // Any earlier connection is dropped first, so open can be called repeatedly. The text is kept
    // even when connecting fails.
    close();
    ftext = connectionText;
    ferror.clear();
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h->env))) return fail("no driver manager", 0, nullptr);
    SQLSetEnvAttr(h->env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, h->env, &h->dbc))) {
        fail("no connection handle", SQL_HANDLE_ENV, h->env);
        close();
        return false;
    }
    // The limit is 15 seconds and has to be set before SQLDriverConnect, the call it governs.
    SQLSetConnectAttr(h->dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(15), 0);
    SQLCHAR out[1024];
    SQLSMALLINT outLength = 0;
    const SQLRETURN rc = SQLDriverConnect(h->dbc, nullptr, text(connectionText), SQL_NTS, out, sizeof out, &outLength,
                                          SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        fail("connect", SQL_HANDLE_DBC, h->dbc);
        // fail closes only for states of class 08. Other failures, such as a refused login
        // (28000), still hold both handles, and a second close does nothing.
        close();
        return false;
    }
    h->connected = true;
    return true;
}

// The order is fixed by ODBC: disconnect, which also frees the connection's statements, then free
// the connection, then its environment. Nulling the handles makes repeated calls harmless and
// tells a living Tstatement not to free its handle.
void TodbcConnection::close() {
    if (h->connected) SQLDisconnect(h->dbc);
    h->connected = false;
    if (h->dbc != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, h->dbc);
    if (h->env != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, h->env);
    h->dbc = SQL_NULL_HDBC;
    h->env = SQL_NULL_HENV;
}

bool TodbcConnection::connected() const { return h->connected; }

// Runs one catalogue function and cuts its result into rows. For typesCall, table holds a SQL type
// code as decimal text instead of a table name. On failure rows is empty.
bool TodbcConnection::catalogue(const std::string& what, int call, const std::string& table,
                                std::vector<std::vector<std::optional<std::string>>>& rows) {
    rows.clear();
    if (!h->connected) return fail(what + ": not connected", 0, nullptr);
    Tstatement stmt(h->dbc);
    SQLRETURN rc = SQL_ERROR;
    SQLCHAR* name = text(table);
    // Only the connection's own database, where the driver has catalogues.
    const std::string current = currentCatalog(h->dbc);
    // Points into current, which must therefore live until the call is made. A null catalogue with
    // length 0 means no restriction.
    SQLCHAR* catalog = current.empty() ? nullptr : text(current);
    const SQLSMALLINT catalogLength = current.empty() ? 0 : SQL_NTS;
    switch (call) {
        case tablesCall:
        case systemTablesCall: {
            std::string kinds = call == tablesCall ? "TABLE,VIEW" : "TABLE,VIEW,SYSTEM TABLE";
            rc = SQLTables(stmt.handle, catalog, catalogLength, nullptr, 0, nullptr, 0, text(kinds), SQL_NTS);
            break;
        }
        case columnsCall:
            rc = SQLColumns(stmt.handle, catalog, catalogLength, nullptr, 0, name, SQL_NTS, nullptr, 0);
            break;
        case keysCall: rc = SQLPrimaryKeys(stmt.handle, catalog, catalogLength, nullptr, 0, name, SQL_NTS); break;
        case indexesCall:
            // SQL_INDEX_ALL includes indexes that are not unique; SQL_QUICK spares the server from
            // computing fresh statistics.
            rc = SQLStatistics(stmt.handle, catalog, catalogLength, nullptr, 0, name, SQL_NTS, SQL_INDEX_ALL, SQL_QUICK);
            break;
        default: rc = SQLGetTypeInfo(stmt.handle, static_cast<SQLSMALLINT>(std::stoi(table))); break;
    }
    SQLSMALLINT count = 0;
    std::vector<std::optional<std::string>> cells;
    // A result without columns counts as a failure too, which also keeps the step of the loop
    // below above zero.
    if (!SQL_SUCCEEDED(rc) || !SQL_SUCCEEDED(SQLNumResultCols(stmt.handle, &count)) || count <= 0 ||
        !readRows(stmt.handle, count, cells))
        return fail(what, SQL_HANDLE_STMT, stmt.handle);
    // With count 5, ten cells become two rows, starting at 0 and 5. The cells divide evenly
    // because readRows succeeded.
    for (std::size_t i = 0; i < cells.size(); i += static_cast<std::size_t>(count))
        rows.emplace_back(cells.begin() + static_cast<std::ptrdiff_t>(i),
                          cells.begin() + static_cast<std::ptrdiff_t>(i) + count);
    return true;
}

bool TodbcConnection::catalogueNames(const std::string& what, int call, const std::string& table, std::size_t column,
                                     std::vector<std::string>& names) {
    std::vector<std::vector<std::optional<std::string>>> rows;
    names.clear();
    if (!catalogue(what, call, table, rows)) return false;
    // column counts from 0, while ODBC's documentation counts from 1. Null cells are skipped;
    // duplicates and the driver's order are kept.
    for (const auto& row : rows)
        if (row.size() > column && row[column]) names.push_back(*row[column]);
    return true;
}

bool TodbcConnection::tables(std::vector<std::string>& names, bool withSystemTables) {
    return catalogueNames("tables", withSystemTables ? systemTablesCall : tablesCall, "", 2, names);
}

bool TodbcConnection::columns(const std::string& table, std::vector<TodbcColumn>& list) {
    std::vector<std::vector<std::optional<std::string>>> rows;
    list.clear();
    if (!catalogue("columns of " + table, columnsCall, table, rows)) return false;
    for (const auto& row : rows) {
        // Position 10 is read below, so a row needs at least 11 cells, and a column without a name
        // is of no use.
        if (row.size() < 11 || !row[3]) continue;
        // Position 22 lies beyond the 18 columns the ODBC standard defines for SQLColumns; drivers
        // that return fewer simply report no auto-increment.
        const bool autoIncrement = row.size() > 22 && row[22] && *row[22] == "YES";
        // A missing type becomes 0. Nullable is false only when the driver says "0", so a Null or
        // unknown answer counts as nullable.
        list.push_back({*row[3], row[4] ? std::stoi(*row[4]) : 0, !row[10] || *row[10] != "0", autoIncrement});
    }
    return true;
}

bool TodbcConnection::primaryKey(const std::string& table, std::vector<std::string>& names) {
    return catalogueNames("primary key of " + table, keysCall, table, 3, names);
}

bool TodbcConnection::indexedColumns(const std::string& table, std::vector<std::string>& names) {
    // A column that belongs to several indexes appears once for each. The row SQLStatistics may
    // give for the table itself has a Null column name and is left out.
    return catalogueNames("indexes of " + table, indexesCall, table, 8, names);
}

std::string TodbcConnection::typeName(int sqlType) {
    std::vector<std::vector<std::optional<std::string>>> rows;
    // The first row is taken because ODBC lists the closest match for a type first. rows[0][0]
    // exists because catalogue refuses results without columns.
    if (!catalogue("type names", typesCall, std::to_string(sqlType), rows) || rows.empty() || !rows[0][0]) return {};
    return *rows[0][0];
}

char TodbcConnection::identifierQuote() {
    char quote[8] = "";
    SQLSMALLINT length = 0;
    // The double quote, standard SQL's choice, serves when nothing can be asked. ODBC reports a
    // blank for a driver without quoting, and an empty answer is turned into the same blank.
    if (!h->connected || !SQL_SUCCEEDED(SQLGetInfo(h->dbc, SQL_IDENTIFIER_QUOTE_CHAR, quote, sizeof quote, &length)))
        return '"';
    return quote[0] ? quote[0] : ' ';
}

std::string TodbcConnection::driverName() {
    char name[256] = "";
    SQLSMALLINT length = 0;
    if (!h->connected || !SQL_SUCCEEDED(SQLGetInfo(h->dbc, SQL_DRIVER_NAME, name, sizeof name, &length))) return {};
    return name;
}

bool TodbcConnection::execute(const std::string& sql, const std::vector<std::optional<std::string>>& values) {
    TodbcRows none;
    // Any rows the statement returns are read and dropped; the count for changedRows is set inside
    // query.
    return query(sql, none, values);
}

bool TodbcConnection::query(const std::string& sql, TodbcRows& rows, const std::vector<std::optional<std::string>>& values) {
    // Both results are reset first, so a failed statement leaves no rows and a changed count of 0.
    rows = {};
    fchanged = 0;
    if (!h->connected) return fail("not connected", 0, nullptr);
    Tstatement stmt(h->dbc);
    // Sized once before binding: SQLBindParameter keeps the addresses of these lengths and of the
    // value texts, and the driver reads them at SQLExecDirect. Growing the vector in the loop
    // would leave the driver with dangling addresses.
    std::vector<SQLLEN> lengths(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto& value = values[i];
        lengths[i] = value ? static_cast<SQLLEN>(value->size()) : SQL_NULL_DATA;
        // The declared size is at least 1, since drivers may reject 0. "abc" has length 3 and size
        // 3, an empty text length 0 and size 1, a Null SQL_NULL_DATA and size 1.
        const SQLULEN size = value ? std::max<SQLULEN>(value->size(), 1) : 1;
        if (!SQL_SUCCEEDED(SQLBindParameter(stmt.handle, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR,
                                            SQL_VARCHAR, size, 0, value ? text(*value) : nullptr,
                                            static_cast<SQLLEN>(size), &lengths[i])))
            return fail("bind " + std::to_string(i + 1), SQL_HANDLE_STMT, stmt.handle);
    }
    const SQLRETURN rc = SQLExecDirect(stmt.handle, text(sql), SQL_NTS);
    // SQL_NO_DATA is no failure: ODBC 3 returns it for an update or delete that touched no row.
    if (rc != SQL_NO_DATA && !SQL_SUCCEEDED(rc)) return fail(sql, SQL_HANDLE_STMT, stmt.handle);
    SQLLEN changed = 0;
    // For a query many drivers report -1 here, so the count is meaningful after statements that
    // change rows.
    if (SQL_SUCCEEDED(SQLRowCount(stmt.handle, &changed))) fchanged = static_cast<long>(changed);
    SQLSMALLINT count = 0;
    // A statement without result columns ends here successfully, with rows left empty.
    if (rc == SQL_NO_DATA || !SQL_SUCCEEDED(SQLNumResultCols(stmt.handle, &count)) || count <= 0) return true;
    if (!describe(stmt.handle, count, rows.columns) || !readRows(stmt.handle, count, rows.cells)) {
        rows = {};
        return fail(sql, SQL_HANDLE_STMT, stmt.handle);
    }
    return true;
}

bool TodbcConnection::begin() {
    if (!h->connected) return false;
    // ODBC has no call to begin a transaction: with autocommit off, the next statement starts one,
    // and it lasts until endTransaction.
    return SQL_SUCCEEDED(SQLSetConnectAttr(h->dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)) ||
           fail("begin", SQL_HANDLE_DBC, h->dbc);
}

bool TodbcConnection::endTransaction(bool commitIt) {
    if (!h->connected) return false;
    const bool done = SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, h->dbc, commitIt ? SQL_COMMIT : SQL_ROLLBACK)) ||
                      fail(commitIt ? "commit" : "rollback", SQL_HANDLE_DBC, h->dbc);
    // Autocommit is switched back on so that later statements commit by themselves again. If fail
    // has closed the connection, the handle is null and this call merely returns an error, which
    // is ignored; done keeps the outcome.
    SQLSetConnectAttr(h->dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    return done;
}

bool TodbcConnection::commit() { return endTransaction(true); }

bool TodbcConnection::rollback() { return endTransaction(false); }
