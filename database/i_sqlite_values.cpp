// Single values, columns and aggregates of a table by condition, and the writing of values.
#include "database/i_sqlite_db.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"

namespace {

// Takes a bare SQL condition without the word WHERE and puts it into the statement as written. An
// empty condition selects all rows, which matters most for the updates and Delete below.
std::string where(const std::string& wherestr) { return wherestr.empty() ? "" : " WHERE " + wherestr; }

std::string name(const std::string& n) { return TsqlBase::quoteName(n); }

// The column of the rows passing the condition.
std::string columnSql(const std::string& table, const std::string& column, const std::string& wherestr) {
    return "SELECT " + name(column) + " FROM " + name(table) + where(wherestr);
}

// The function name goes in unquoted, so it must be a plain SQL function such as max or min; only
// the column and the table are quoted.
std::string extremeSql(const char* function, const std::string& table, const std::string& column,
                       const std::string& wherestr) {
    return std::string("SELECT ") + function + "(" + name(column) + ") FROM " + name(table) + where(wherestr);
}

// The rows whose column holds the bound value.
std::string matchSql(const std::string& table, const std::string& column) {
    // The value is bound to the placeholder, so it needs no quoting. In SQL, = is not true for
    // NULL, so rows with a NULL in the column do not match.
    return "SELECT ROWID FROM " + name(table) + " WHERE " + name(column) + " = ?";
}

}  // namespace

// Runs read at most once, on the first row, while the query still lives; read must copy what it
// needs, since the statement goes with the query on return. Without a row read is not called, so
// the defaults set by the callers below stay in place as their answer.
bool TliteDB::firstRow(const std::string& sql, const Tparams& params,
                       const std::function<void(sqlite3_stmt*)>& read) {
    Tquery query(*this, sql, params);
    if (!query.next()) return false;
    read(query.stmt());
    return true;
}

bool TliteDB::aggregate(const std::string& sql, const std::function<void(sqlite3_stmt*)>& read) {
    // The guard has to be a named local: as a temporary it would end before firstRow runs the
    // statement.
    const TscopedValue reading(fstate, 2);
    return firstRow(sql, {}, read);
}

// The reader does nothing, since only the presence of a first row counts.
bool TliteDB::hasRow(const std::string& sql, const Tparams& params) {
    return firstRow(sql, params, [](sqlite3_stmt*) {});
}

// Judges by the type declared for the first result column, not by the stored value, and looks for
// BLOB anywhere in it, so IMAGEBLOB counts as well. SQLite gives a null declaration for an
// expression, which therefore counts as no blob.
bool TliteDB::declaredBlob(sqlite3_stmt* stmt) const {
    const char* declared = ColumnCount(stmt) > 0 ? q->Sqlite3_ColumnDeclType(stmt, 0) : nullptr;
    return declared && upperAscii(declared).find("BLOB") != std::string::npos;
}

// The -1 survives only if the statement gives no row. SQLite answers max or min over no matching
// rows with one row holding NULL, and then the result is what getint or getdouble makes of that
// NULL. A 32-bit integer is exact in a double, so the casts in getMaxI and getMinI lose nothing.
double TliteDB::extreme(const char* function, const std::string& table, const std::string& column,
                        const std::string& wherestr, bool whole) {
    double value = -1;
    aggregate(extremeSql(function, table, column, wherestr),
              [&](sqlite3_stmt* stmt) { value = whole ? getint(stmt, 0) : getdouble(stmt, 0); });
    return value;
}

int TliteDB::getMaxI(const std::string& table, const std::string& column, const std::string& wherestr) {
    return static_cast<int>(extreme("max", table, column, wherestr, true));
}

int TliteDB::getMinI(const std::string& table, const std::string& column, const std::string& wherestr) {
    return static_cast<int>(extreme("min", table, column, wherestr, true));
}

double TliteDB::getMaxD(const std::string& table, const std::string& column, const std::string& wherestr) {
    return extreme("max", table, column, wherestr, false);
}

double TliteDB::getMinD(const std::string& table, const std::string& column, const std::string& wherestr) {
    return extreme("min", table, column, wherestr, false);
}

// The type of a result depends on the function and the data: count gives an integer, avg a real,
// max over a text column a text. The switch therefore asks the value itself. NULL, such as sum
// over no rows, and blobs leave the 0.
double TliteDB::getFunction(const std::string& func, const std::string& table, const std::string& colname,
                            const std::string& wherestr) {
    double value = 0;
    aggregate("SELECT " + func + "(" + name(colname) + ") from " + name(table) + where(wherestr),
              [&](sqlite3_stmt* stmt) {
                  switch (q->Sqlite3_ColumnType(stmt, 0)) {
                      case sqlite::integerValue:
                          // A double holds integers exactly only up to 2^53; larger results are
                          // rounded here.
                          value = static_cast<double>(getint64(stmt, 0));
                          break;
                      case sqlite::floatValue:
                          value = getdouble(stmt, 0);
                          break;
                      case sqlite::textValue:
                          value = os->StrToDouble(getstr(stmt, 0));
                          break;
                      default:
                          break;
                  }
              });
    return value;
}

// Without a matching row the result is -1, which a caller cannot tell from a stored -1; exists can
// settle that.
int TliteDB::getI(const std::string& table, const std::string& column, const std::string& wherestr) {
    int value = -1;
    firstRow(columnSql(table, column, wherestr), {}, [&](sqlite3_stmt* stmt) { value = getint(stmt, 0); });
    return value;
}

double TliteDB::getD(const std::string& table, const std::string& column, const std::string& wherestr) {
    double value = -1;
    firstRow(columnSql(table, column, wherestr), {}, [&](sqlite3_stmt* stmt) { value = getdouble(stmt, 0); });
    return value;
}

std::string TliteDB::getS(const std::string& table, const std::string& column, const std::string& wherestr) {
    std::string value;
    firstRow(columnSql(table, column, wherestr), {}, [&](sqlite3_stmt* stmt) { value = getstr(stmt, 0); });
    return value;
}

// Gives a text fit for display. Ordinary columns give their value, blob columns a description of
// the content: the size for up to 10 bytes, otherwise the text blobFormat hands back in carried,
// or else the extension for the detected type. No row gives an empty text.
std::string TliteDB::getColumnValue(const std::string& table, const std::string& colName,
                                    const std::string& wherestr) {
    std::string value;
    firstRow(columnSql(table, colName, wherestr), {}, [&](sqlite3_stmt* stmt) {
        if (ColumnCount(stmt) == 0) return;
        if (!declaredBlob(stmt)) {
            value = getstr(stmt, 0);
            return;
        }
        // Fetching the blob before its size is the order SQLite advises, so that the size belongs
        // to the form just fetched. For NULL or an empty blob the pointer is null and the size 0;
        // the size test then returns "0" before the bytes are used.
        const auto* bytes = static_cast<const std::uint8_t*>(q->Sqlite3_ColumnBlob(stmt, 0));
        const int size = q->Sqlite3_ColumnBytes(stmt, 0);
        if (size <= 10) {
            value = std::to_string(size);
            return;
        }
        std::string carried;
        const int type = os->blobFormat(bytes, static_cast<std::size_t>(size), carried);
        value = carried.empty() ? Tos::getEXT(type) : carried;
    });
    return value;
}

// An empty text from getColumnValue means that no row matched, and becomes -1.
int TliteDB::getRowID(const std::string& table, const std::string& wherestr) {
    const std::string value = getColumnValue(table, "ROWID", wherestr);
    return value.empty() ? -1 : os->StrToInt(value);
}

// The result is false in three cases: no row, a column not declared as a blob, or a read that
// fails. Because of the && the reader is not run on other columns.
bool TliteDB::firstBlob(const std::string& table, const std::string& colName, const std::string& wherestr,
                        const std::function<bool(sqlite3_stmt*)>& read) {
    bool found = false;
    firstRow(columnSql(table, colName, wherestr), {},
             [&](sqlite3_stmt* stmt) { found = declaredBlob(stmt) && read(stmt); });
    return found;
}

bool TliteDB::getColumnBlob(const std::string& table, const std::string& colName, const std::string& wherestr,
                            TmemStream& mem) {
    return firstBlob(table, colName, wherestr, [&](sqlite3_stmt* stmt) { return getBlob(stmt, 0, mem); });
}

bool TliteDB::getColumnXY(const std::string& table, const std::string& colName, const std::string& wherestr,
                          TpolyXyValues& xy) {
    return firstBlob(table, colName, wherestr, [&](sqlite3_stmt* stmt) { return getXY(stmt, 0, xy); });
}

// Tests the length in bytes, so an empty text or an empty blob counts as null too, and so does a
// missing row. A stored number 0 does not: SQLite measures it as the text "0", one byte long.
bool TliteDB::isColumnNull(const std::string& table, const std::string& colname, const std::string& wherestr) {
    bool null = true;
    firstRow(columnSql(table, colname, wherestr), {},
             [&](sqlite3_stmt* stmt) { null = ColumnCount(stmt) == 0 || q->Sqlite3_ColumnBytes(stmt, 0) == 0; });
    return null;
}

bool TliteDB::exists(const std::string& table, const std::string& wherestr) {
    return hasRow("SELECT ROWID FROM " + name(table) + where(wherestr), {});
}

void TliteDB::getRowIDs(const std::string& table, const std::string& wherestr, TiList& list) {
    list.clear();
    Tquery query(*this, columnSql(table, "ROWID", wherestr));
    while (query.next()) list.push_back(getint(query.stmt(), 0));
}

// Steps through every matching row, so the cost grows with the count; exists is cheaper when only
// presence matters. A missing table counts as 0 and is not queried.
int TliteDB::GetRowCount(const std::string& table, const std::string& wherestr) {
    if (!tableExists(table)) return 0;
    Tquery query(*this, "SELECT ROWID FROM " + name(table) + where(wherestr));
    int count = 0;
    while (query.next()) ++count;
    return count;
}

// For blob columns the list holds the sizes in bytes, not the contents. The declared type belongs
// to the prepared statement, so it is asked once, before the first step.
void TliteDB::getColumnValues(const std::string& table, const std::string& colName, const std::string& wherestr,
                              TStringList& list) {
    list.clear();
    Tquery query(*this, columnSql(table, colName, wherestr));
    if (ColumnCount(query.stmt()) == 0) return;
    const bool blob = declaredBlob(query.stmt());
    while (query.next())
        list.add(blob ? std::to_string(q->Sqlite3_ColumnBytes(query.stmt(), 0)) : getstr(query.stmt(), 0));
}

void TliteDB::UniqueValuesList(const std::string& table, const std::string& colname, const std::string& wherestr,
                               TStringList& list) {
    list.clear();
    Tquery query(*this, "SELECT DISTINCT " + name(colname) + " FROM " + name(table) + where(wherestr));
    while (query.next()) {
        const std::string value = getstr(query.stmt(), 0);
        // DISTINCT compares stored values, and the number 1 and the text '1' differ for it though
        // both can read as "1". This check removes such repeats.
        if (list.indexOf(value) < 0) list.add(value);
    }
    list.sort();
}

// Tries the name itself and then numbers it upwards with one query per try: with "Wall" and "Wall
// (1)" present the result is "Wall (2)". The name is not reserved, so store it before asking for
// another.
std::string TliteDB::uniqueName(const std::string& table, const std::string& colname, const std::string& basename) {
    const std::string test = matchSql(table, colname);
    if (!hasRow(test, {basename})) return basename;
    for (int n = 1;; ++n) {
        const std::string candidate = basename + " (" + std::to_string(n) + ")";
        if (!hasRow(test, {candidate})) return candidate;
    }
}

// Looks only at rows passing the condition, so the name may still occur elsewhere in the column.
// The condition comes before the base name; the number of arguments selects the overload.
std::string TliteDB::uniqueName(const std::string& table, const std::string& colname, const std::string& wherestr,
                                const std::string& basename) {
    TStringList values;
    UniqueValuesList(table, colname, wherestr, values);
    return Tos::UniqueName(&values, basename);
}

// Exactly one value is bound, so wherestr must not bring a placeholder of its own. An empty
// wherestr changes the whole column.
bool TliteDB::setColumnValue(const std::string& table, const std::string& colName, const std::string& wherestr,
                             const std::string& value) {
    return ExecBound("UPDATE " + name(table) + " SET " + name(colName) + " = ?" + where(wherestr), {value});
}

// Updates all rows whose wherecol holds wherevalue, or inserts one row if there are none. The
// result is true only after a successful insert; false is also the normal answer after an update.
// Both statements name the columns in the order value, wherevalue, which the bound list must
// follow.
bool TliteDB::setColumnValue(const std::string& table, const std::string& colName, const std::string& value,
                             const std::string& wherecol, const std::string& wherevalue) {
    if (hasRow(matchSql(table, wherecol), {wherevalue})) {
        ExecBound("UPDATE " + name(table) + " SET " + name(colName) + " = ? WHERE " + name(wherecol) + " = ?",
                  {value, wherevalue});
        return false;
    }
    return ExecBound("INSERT INTO " + name(table) + " ( " + name(colName) + ", " + name(wherecol) + " ) VALUES ( ?, ? )",
                     {value, wherevalue});
}

bool TliteDB::addNewValue(const std::string& table, const std::string& colName, const std::string& value) {
    return ExecBound("INSERT INTO " + name(table) + " ( " + name(colName) + " ) VALUES ( ? )", {value});
}

bool TliteDB::setColumnBlob(const std::string& table, const std::string& colName, const std::string& wherestr,
                            const TmemStream* mem) {
    return ExecBound("UPDATE " + name(table) + " SET " + name(colName) + " = ?" + where(wherestr), {mem});
}

bool TliteDB::setColumnNull(const std::string& table, const std::string& colname, const std::string& wherestr) {
    return ExecSQL("UPDATE " + name(table) + " SET " + name(colname) + " = NULL" + where(wherestr));
}

// An empty condition empties the table but keeps the table itself. To SQLite, a delete that
// matches no row is still a success.
bool TliteDB::Delete(const std::string& table, const std::string& wherestr) {
    return ExecSQL("DELETE FROM " + TsqlBase::quoteLiteralName(table) + where(wherestr) + ";");
}
