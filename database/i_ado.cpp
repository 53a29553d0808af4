// Tado: opening ODBC sources, selecting tables, the current rows, filters and edits.
#include "database/i_ado.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "database/i_mssql.h"
#include "database/i_xls.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_text.h"

namespace {

bool sameText(const std::string& a, const std::string& b) { return lowerAscii(a) == lowerAscii(b); }

}  // namespace

// Without the os service the term is returned untranslated.
std::string Tado::dataTerm(const std::string& term) { return os ? os->wd("data", term) : term; }

// Without an installed ODBC driver fpresent is false, and the methods that open, select or edit
// return early, workbooks included.
Tado::Tado() { fpresent = !odbc::drivers().empty(); }

Tado::~Tado() { closeSource(); }

bool Tado::unavailable(const std::string& what) {
    setErr(what + " is not available for this source");
    return false;
}

// An empty result means that the file is not an ODBC source. Types 137 and 144 use the name
// without its folder to find the connection: for /maps/roads.dat the first passes roads.dat and
// the second roads.
std::string Tado::connectionText(const std::string& file) const {
    switch (os->getFileType(file)) {
        case 16:
        case 163: {
            std::vector<TodbcPart> parts{{"Driver", "MDBTools"}, {"DBQ", file}};
            if (!accessPassword.empty()) parts.emplace_back("PWD", accessPassword);
            return odbc::buildConnection(parts);
        }
        case 137: return mssqlMan().ConnectionString(std::filesystem::path(file).filename().string());
        case 144: return adoMan().getCon(std::filesystem::path(file).stem().string());
        default: return {};
    }
}

void Tado::closeSource() {
    // Clears the table, filter and key state while the source is still open. settable returns at
    // once when no driver is installed, so the rows are cleared again below.
    settable("");
    connect.close();
    xl.reset();
    rows = {};
    tables.clear();
    fconnected = false;
}

// The old source is closed before anything is checked, so after a failure nothing of it remains
// selected. An empty name only closes.
void Tado::setfile(const std::string& value) {
    if (!fpresent) return;
    closeSource();
    ffile = value;
    if (value.empty()) return;
    ftype = os->getFileType(value);
    if (ftype == 24 || ftype == 162) {
        if (!openWorkbook(value)) reportWarning(dataTerm("Failed to open") + ": " + value);
        tables.sort();
        if (tables.count() > 0) settable(tables[0]);
        return;
    }
    const std::string text = connectionText(value);
    if (text.empty()) {
        setErr("Not an ODBC source: " + value);
        return;
    }
    if (readOnly() && !std::filesystem::exists(value)) {
        unavailable("Creating an Access database");
        return;
    }
    if (!openSource(text)) {
        const std::string message = ftype == 137 ? "MSSQL connection failed" : readOnly() ? "Failed to open" : "ADO connection failed";
        // The connection text can hold a password, so it passes through hidePasswords before it is
        // shown; a read-only source is reported by its file name instead.
        reportWarning(dataTerm(message) + ": " + (readOnly() ? value : odbc::hidePasswords(text)) + "\r" + connect.error());
        return;
    }
    tables.sort();
    if (tables.count() > 0) settable(tables[0]);
}

bool Tado::setConn(const std::string& value) {
    if (!fpresent) return false;
    closeSource();
    if (!openSource(value)) {
        const std::string message = fileType == 137 ? "Connection failed. Check MS-SQL server permissions" : "ADO connection failed";
        reportWarning(dataTerm(message) + "\r" + connect.error());
        return false;
    }
    if (tables.count() > 0) settable(tables[0]);
    return true;
}

// A connection whose tables cannot be listed counts as failed and is closed again. The quote
// characters are settled here, before any table is selected, because requery builds its SQL with
// them.
bool Tado::openSource(const std::string& text) {
    if (!connect.open(text) || !listTables()) {
        connect.close();
        fconnected = false;
        return false;
    }
    const bool brackets = fileType == 137 || ftype == 137 || readOnly();
    quoteOpen = brackets ? '[' : connect.identifierQuote();
    quoteClose = brackets ? ']' : quoteOpen;
    // literal doubles backslashes for sources that quote names with backticks.
    backslashEscapes = quoteOpen == '`';
    fconnected = true;
    return true;
}

bool Tado::listTables() {
    // Read into a local first, so a failure leaves the present list alone.
    std::vector<std::string> names;
    if (!connect.tables(names, false)) return false;
    tables.clear();
    for (const std::string& name : names) tables.add(name);
    return true;
}

std::string Tado::quoteName(const std::string& name) const {
    // ODBC drivers report a space when they cannot quote names, so the name then goes in as it is.
    if (quoteOpen == ' ') return name;
    std::string quoted(1, quoteOpen);
    for (const char c : name) {
        quoted += c;
        // A closing quote inside the name is doubled so that it does not end the name early: with
        // brackets, a]b becomes [a]]b].
        if (c == quoteClose) quoted += c;
    }
    return quoted + quoteClose;
}

// Backticks in a condition are turned by turns into the source's opening and closing quotes.
// Without everyPair only the first two are converted, so with brackets `id` = 'a`b' becomes [id] =
// 'a`b' and the backtick in the value is kept.
std::string Tado::convertQuotes(const std::string& wherestr, bool everyPair) const {
    std::string converted;
    int backticks = 0;
    for (const char c : wherestr) {
        if (c != '`' || (!everyPair && backticks >= 2)) {
            converted += c;
            continue;
        }
        converted += backticks % 2 == 0 ? quoteOpen : quoteClose;
        ++backticks;
    }
    return converted;
}

std::string Tado::literal(int fttype, const std::string& value) const {
    double number = 0;
    const char* end = value.data() + value.size();
    const auto read = std::from_chars(value.data(), end, number);
    const bool digitsOnly = value.find_first_not_of("0123456789.-eE") == std::string::npos;  // no "inf", no "nan"
    // Text goes in bare only when the field is not of type 1 and the whole of it parses as a
    // number. For a field of type 3, 12 stays 12, but 1-2 is quoted, as parsing stops after the 1.
    // Quoted text has its quotes doubled, so O'Brien becomes 'O''Brien'.
    if (fttype != 1 && digitsOnly && !value.empty() && read.ec == std::errc() && read.ptr == end) return value;
    std::string quoted = "'";
    for (const char c : value) {
        if (c == '\'' || (c == '\\' && backslashEscapes)) quoted += c;
        quoted += c;
    }
    return quoted + "'";
}

// Codes outside the list count as 1, which makes literal quote their values. An unknown field
// gives 0, so literal still leaves numbers bare for it.
int Tado::getType(int index) const {
    if (!fpresent || index < 0 || index >= fieldNames.count()) return 0;
    const int code = static_cast<int>(fieldNames.object(index));
    switch (code) {
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 9:
        case 10:
        case 11:
        case 15: return code;
        default: return 1;
    }
}

int Tado::fieldIndex(const std::string& name) const {
    for (int i = 0; i < fieldNames.count(); ++i)
        if (sameText(fieldNames[i], name)) return i;
    return -1;
}

// A name not in the tables list leaves the current table and its rows as they are; an empty name
// clears the selection. All state of the former table goes before the new one is read, so no
// filter or key carries over.
void Tado::settable(const std::string& value) {
    if (!fpresent || (!value.empty() && tables.indexOf(value) < 0)) return;
    rows = {};
    current = -1;
    ffilter.clear();
    ffiltered = false;
    fieldNames.clear();
    flags.clear();
    keyColumns.clear();
    fkey.clear();
    autoKey = false;
    ftable = value;
    if (value.empty()) return;
    if (workbook()) {
        readSheet();
        return;
    }
    if (!selectTable(value)) reportError("ADO setTable: " + value + "\r" + connect.error());
    fconnected = connect.connected();
}

bool Tado::selectTable(const std::string& name) {
    std::vector<TodbcColumn> columns;
    std::vector<std::string> indexed;
    if (!connect.columns(name, columns)) return false;
    // The key must be known before the loop below, which compares each column with it. A failure
    // to read the key or the indexes is not an error: the table opens without them.
    connect.primaryKey(name, keyColumns);
    connect.indexedColumns(name, indexed);
    for (const TodbcColumn& column : columns) {
        fieldNames.add(column.name, odbc::fieldType(column));
        const bool inIndex = std::find(indexed.begin(), indexed.end(), column.name) != indexed.end() ||
                             std::find(keyColumns.begin(), keyColumns.end(), column.name) != keyColumns.end();
        // flags runs parallel to fieldNames, so IsIndexed can look up a column by the same index.
        flags.push_back(inIndex ? 1 : 0);
        if (!keyColumns.empty() && column.name == keyColumns[0]) autoKey = column.autoIncrement;
    }
    // Only the first column of a compound key is kept in fkey; rowCondition uses them all through
    // keyColumns.
    if (!keyColumns.empty()) fkey = keyColumns[0];
    if (!requery()) return false;
    // Drivers that leave the catalogue's auto-increment column out describe it in a query.
    for (const TodbcColumn& column : rows.columns)
        if (column.name == fkey && column.autoIncrement) autoKey = true;
    return true;
}

// Reads the table again under the current filter and moves to the first row, or to -1 when there
// is none. The filter text is added as it stands, so getRow and getRowCount convert its backticks
// beforehand.
bool Tado::requery() {
    if (workbook()) {
        // Refused because readSheet takes no condition and its rows would not be filtered.
        if (ffiltered && !ffilter.empty()) return unavailable("Filtering a workbook");
        readSheet();
        return true;
    }
    std::string sql = "SELECT * FROM " + quoteName(ftable);
    if (ffiltered && !ffilter.empty()) sql += " WHERE " + ffilter;
    const bool done = connect.query(sql, rows);
    current = rows.rowCount() > 0 ? 0 : -1;
    fconnected = connect.connected();
    if (!done) setErr(connect.error());
    return done;
}

// The filter is stored even when the query fails, and it stays in force for later requeries until
// it is replaced or another table is selected.
bool Tado::setfilter(const std::string& value) {
    ffilter = value;
    ffiltered = true;
    return !ftable.empty() && requery();
}

bool Tado::getRow(const std::string& idcol, const std::string& value) {
    TStringList one;
    one.add(value);
    return getRows(idcol, one) > 0;
}

// Joins one comparison per value: for a numeric id with brackets, 3 and 5 give [id] = 3 OR [id] =
// 5. The matches become the rows held, with the first one current.
int Tado::getRows(const std::string& idcol, const TStringList& values) {
    if (!fpresent || ftable.empty()) return 0;
    const int type = getType(fieldIndex(idcol));
    std::string condition;
    for (int i = 0; i < values.count(); ++i)
        condition += (i ? " OR " : "") + quoteName(idcol) + " = " + literal(type, values[i]);
    return setfilter(condition) ? RecordCount() : 0;
}

bool Tado::getRow(const std::string& wherestr) {
    if (!fpresent || ftable.empty()) return false;
    const std::string converted = convertQuotes(wherestr, false);
    lastWhere = converted;
    if (!setfilter(converted)) {
        reportWarning("x\r" + connect.error());
        return false;
    }
    return RecordCount() >= 1;
}

// Counts by fetching, so the rows counted replace those held. An empty condition switches the
// filter off and counts the whole table.
int Tado::getRowCount(const std::string& wherestr) {
    if (!fpresent || ftable.empty()) return 0;
    ffilter = convertQuotes(wherestr, true);
    ffiltered = !wherestr.empty();
    return requery() ? RecordCount() : 0;
}

bool Tado::GoToRow(int row) {
    if (row < 0 || row >= RecordCount()) return false;
    current = row;
    return true;
}

// Uses the columns of the rows held rather than fieldNames, so it also fits the result of
// SqlQuery, whose columns can differ from the table's.
std::string Tado::getCol(int col) const {
    if (current < 0 || col < 0 || col >= static_cast<int>(rows.columns.size())) return {};
    return strRep(odbc::fieldType(rows.columns[static_cast<std::size_t>(col)]), rows.cell(col, current));
}

bool Tado::IsIndexed(int col) const { return col >= 0 && col < static_cast<int>(flags.size()) && flags[static_cast<std::size_t>(col)] == 1; }

// The index found in fieldNames is used on the rows, which relies on SELECT * giving the columns
// in catalogue order. The call leaves its condition behind as the filter.
std::string Tado::getColumnValue(const std::string& colName, const std::string& wherestr) {
    const int col = fieldIndex(colName);
    if (col < 0 || !getRow(wherestr)) return {};
    return strRep(getType(col), rows.cell(col, current));
}

bool Tado::setColumnValue(const std::string& colName, const std::string& wherestr, const std::string& value) {
    if (!fpresent || ftable.empty()) return false;
    if (readOnly() || workbook()) return unavailable("Writing");
    std::string sql = "UPDATE " + quoteName(ftable) + " SET " + quoteName(colName) + " = ?";
    if (!wherestr.empty()) sql += " WHERE " + convertQuotes(wherestr, false);
    // The value is bound to the question mark and needs no quoting, unlike the names and the
    // condition, which are part of the SQL text.
    if (!connect.execute(sql, {value})) {
        setErr(connect.error());
        return false;
    }
    // The rows held show the change, the current row staying where it was.
    const int at = current;
    requery();
    // requery moved to the first row. The old position is restored only if it still exists, as the
    // change can take rows out of the filter.
    if (at < RecordCount()) current = at;
    return true;
}

TadoValue Tado::getItem(int col, int row) const {
    if (row < 0 || row >= RecordCount() || col < 0 || col >= static_cast<int>(rows.columns.size())) {
        reportSound();
        return std::string();
    }
    return rows.cell(col, row);
}

// Builds the condition that finds a held row again in the table: by its key columns, or without a
// key by every column except those of type 15. Each question mark appends its value to values in
// the same order. A row without a key holding a = 1 and b null gives [a] = ? AND [b] IS NULL, with
// one value added.
std::string Tado::rowCondition(int row, std::vector<TadoValue>& values) const {
    std::string condition;
    for (std::size_t c = 0; c < rows.columns.size(); ++c) {
        const TodbcColumn& column = rows.columns[c];
        const bool isKey = std::find(keyColumns.begin(), keyColumns.end(), column.name) != keyColumns.end();
        if (keyColumns.empty() ? odbc::fieldType(column) == 15 : !isKey) continue;
        if (!condition.empty()) condition += " AND ";
        const TadoValue& value = rows.cell(static_cast<int>(c), row);
        // In SQL a comparison with = is never true for null, so a null needs IS NULL and binds no
        // value.
        if (!value) {
            condition += quoteName(column.name) + " IS NULL";
            continue;
        }
        condition += quoteName(column.name) + " = ?";
        values.push_back(value);
    }
    return condition;
}

bool Tado::setItem(int col, int row, const TadoValue& v) {
    if (!fpresent || ftable.empty() || row < 0 || row >= RecordCount() || col < 0 ||
        col >= static_cast<int>(rows.columns.size()))
        return false;
    if (readOnly()) return unavailable("Writing");
    if (workbook()) return setSheetItem(col, row, v);
    const TodbcColumn& column = rows.columns[static_cast<std::size_t>(col)];
    TadoValue value = v;
    // Empty text for a nullable column of type 1 is written as a single space, and the held cell
    // shows that space too.
    if (getType(fieldIndex(column.name)) == 1 && value && value->empty() && column.nullable) value = " ";
    // The new value comes first because the question mark of SET stands before those that
    // rowCondition adds.
    std::vector<TadoValue> values{value};
    const std::string sql =
        "UPDATE " + quoteName(ftable) + " SET " + quoteName(column.name) + " = ? WHERE " + rowCondition(row, values);
    // A statement that runs but changes no row counts as a failure, for instance when the row was
    // altered elsewhere after it was read and its old values no longer match.
    if (!connect.execute(sql, values) || connect.changedRows() < 1) {
        setErr(connect.error().empty() ? "No row was changed" : connect.error());
        return false;
    }
    // Only the held cell is updated, without a requery, so the current row stays put and a later
    // rowCondition compares with the new value.
    rows.cell(col, row) = value;
    return true;
}

bool Tado::DeleteRecord(int row) {
    if (!fpresent || ftable.empty() || row < 0 || row >= RecordCount()) return false;
    if (readOnly() || workbook()) return unavailable("Deleting");
    std::vector<TadoValue> values;
    const std::string sql = "DELETE FROM " + quoteName(ftable) + " WHERE " + rowCondition(row, values);
    const bool done = connect.execute(sql, values) && connect.changedRows() >= 1;
    if (!done) setErr(connect.error());
    // The rows are read again even after a failure, so row numbers taken before the call may no
    // longer fit and the first row becomes current.
    requery();
    return done;
}

// Only the id is given, so the other columns take their defaults. The filter stays on for the
// requery, so the new row is not among the rows held unless it matches.
bool Tado::AddRecord(const std::string& idcol, const std::string& id) {
    if (!fpresent || ftable.empty()) return false;
    if (readOnly() || workbook()) return unavailable("Adding a row");
    const bool done = connect.execute("INSERT INTO " + quoteName(ftable) + " (" + quoteName(idcol) + ") VALUES (?)", {id});
    if (!done) setErr(connect.error());
    requery();
    return done;
}

// The rows held are not read again, so they do not show what the command changed.
bool Tado::SqlCommand(const std::string& s) {
    if (!fpresent) return false;
    if (readOnly() || workbook()) return unavailable("Changing");
    if (!connect.execute(s)) {
        setErr(connect.error());
        return false;
    }
    return true;
}

// The result replaces the rows held, while the selected table, its field names and its filter
// stay. The next requery therefore returns to the table's own rows.
int Tado::SqlQuery(const std::string& s) {
    if (!fpresent) return 0;
    if (workbook()) {
        unavailable("SQL on a workbook");
        return 0;
    }
    const bool done = connect.query(s, rows);
    current = rows.rowCount() > 0 ? 0 : -1;
    fconnected = connect.connected();
    if (!done) {
        reportWarning("d " + s + "\r" + connect.error());
        return 0;
    }
    return RecordCount();
}

TadoMan& adoMan() {
    static TadoMan man;
    return man;
}
