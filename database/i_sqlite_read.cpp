// The table cursor's columns and its reads.
#include <algorithm>

#include "database/i_sqlite_read.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_text.h"

namespace {

// Every "LIKE ''", in any letter case, made "= ''".
std::string likeEmptyAsEqual(const std::string& wherestr) {
    static const std::string pattern = "LIKE ''";
    std::string result;
    // The search runs on the upper-case copy and the pieces are cut from the original, so both
    // must have the same length. "name like '' AND x = 1" becomes "name = '' AND x = 1", the rest
    // keeping its case.
    const std::string upper = upperAscii(wherestr);
    std::size_t from = 0;
    for (std::size_t at = upper.find(pattern); at != std::string::npos; at = upper.find(pattern, from)) {
        result += wherestr.substr(from, at - from) + "= ''";
        from = at + pattern.size();
    }
    return result + wherestr.substr(from);
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The creation statement declares the column the integer primary key (an alias of ROWID).
bool isIntegerKey(const std::string& creation, const std::string& column) {
    const std::string text = upperAscii(creation);
    const std::string name = upperAscii(column);
    for (const std::string& written : {"[" + name + "]", "`" + name + "`", "\"" + name + "\""})
        if (contains(text, (written + " INTEGER PRIMARY KEY").c_str())) return true;
    const std::string plain = name + " INTEGER PRIMARY KEY";
    // An unquoted name counts only after a bracket, comma or white space. For the column ID, "GRID
    // INTEGER PRIMARY KEY" is found at its last two letters but refused for the R before them, and
    // the search goes on.
    for (std::size_t at = text.find(plain); at != std::string::npos; at = text.find(plain, at + 1))
        if (at > 0 && std::string("(, \t\r\n").find(text[at - 1]) != std::string::npos) return true;
    return false;
}

// A column name of a partial list freed of surrounding backticks, then apostrophes.
std::string bareName(std::string name) {
    name = Tos::Trim(name);
    for (char quote : {'`', '\''})
        if (name.size() >= 2 && name.front() == quote && name.back() == quote) name = name.substr(1, name.size() - 2);
    return name;
}

}  // namespace

TliteRead::TliteRead(TliteDB* database, const std::string& tablename)
    : db(database), dummycol(nullptr, "", 1) {
    refresh(tablename);
}

TliteRead::~TliteRead() {
    finishRead();
    clear();
}

// fstartcols points into the columns fcols owns, so both are emptied together. The table name and
// whereList stay.
void TliteRead::clear() {
    dropHeldRow();
    fstartcols.clear();
    fcols.clear();
    tableexists = false;
}

std::string TliteRead::table() const { return TsqlBase::quoteTableName(fname); }

void TliteRead::refresh(const std::string& name) {
    // The open read goes first, since the columns it serves are about to be freed.
    finishRead();
    clear();
    fname = name;
    if (!db || name.empty()) return;
    const std::string creation = db->TableCreationStr(replaceAll(name, "'", ""));
    // A qualified name skips this check; for it the number of columns found below decides whether
    // the table exists.
    if (!TsqlBase::isQualified(name) && !db->tableExists(name)) return;
    // Only the column names and types of this statement are used, not its rows.
    sqlite3_stmt* columns = db->start("SELECT * FROM " + table() + " WHERE ROWID = -1");
    const int n = db->ColumnCount(columns);
    for (int col = 0; col < n; ++col) {
        auto column = std::make_unique<TLiteColumn>(this, db->ColumnName(columns, col), db->ColumnType(columns, col));
        column->colnameIndex = col;
        // The place in a whole-row statement: with the ROWID in front, the first column is at 1
        // instead of 0.
        column->index = col + (fwithrowid ? 1 : 0);
        column->primary = isIntegerKey(creation, column->name);
        fcols.push_back(std::move(column));
    }
    db->finish(columns);
    tableexists = !fcols.empty();
}

int TliteRead::columnIndex(const std::string& name) const {
    const std::string wanted = lowerAscii(name);
    for (std::size_t i = 0; i < fcols.size(); ++i)
        if (lowerAscii(fcols[i]->name) == wanted) return static_cast<int>(i);
    return -1;
}

void TliteRead::setWithRowID(bool value) {
    // The shift below is relative, so setting the same value twice must not move the places again.
    if (value == fwithrowid) return;
    fwithrowid = value;
    for (const auto& column : fcols) column->index += value ? 1 : -1;
}

TLiteColumn& TliteRead::getItem(int index) {
    if (index < 0 || index >= columnCount()) return dummycol;
    TLiteColumn& column = *fcols[static_cast<std::size_t>(index)];
    // An empty partial list means a whole-row read. Otherwise the place is the position in that
    // list: after a partial read of "b,a", b is at 0, a at 1 and a column c at -1, not read.
    if (fstartcols.empty()) {
        column.startIndex = column.index;
    } else {
        const auto at = std::find(fstartcols.begin(), fstartcols.end(), &column);
        column.startIndex = at == fstartcols.end() ? -1 : static_cast<int>(at - fstartcols.begin());
    }
    return column;
}

TLiteColumn& TliteRead::getrawItem(int index) {
    // The index counts within the partial list, so during a whole-row read this gives the
    // placeholder.
    if (index < 0 || index >= static_cast<int>(fstartcols.size())) return dummycol;
    TLiteColumn& column = *fstartcols[static_cast<std::size_t>(index)];
    column.startIndex = index;
    return column;
}

TLiteColumn& TliteRead::getnamed(const std::string& name) { return getItem(columnIndex(name)); }

int TliteRead::FindOrAddCol(const std::string& name, int ftType, const std::string& defaultValue) {
    const int found = columnIndex(name);
    if (found >= 0) return found;
    if (!db->addField(fname, name, ftType, defaultValue)) return -1;
    auto column = std::make_unique<TLiteColumn>(this, name, ftType);
    // SQLite adds a new column after the existing ones, so the next free position is its place.
    column->colnameIndex = columnCount();
    column->index = column->colnameIndex + (fwithrowid ? 1 : 0);
    fcols.push_back(std::move(column));
    // The held row was read without the new column.
    dropHeldRow();
    tableexists = true;
    return columnCount() - 1;
}

bool TliteRead::DeleteColumn(const std::string& name) {
    const int at = columnIndex(name);
    if (at < 0) return false;
    finishRead();
    dropHeldRow();
    // The partial list may point to the column about to be freed.
    fstartcols.clear();
    fcols.erase(fcols.begin() + at);
    // Columns behind the deleted one move up by one place.
    for (int i = at; i < columnCount(); ++i) {
        fcols[static_cast<std::size_t>(i)]->colnameIndex = i;
        fcols[static_cast<std::size_t>(i)]->index = i + (fwithrowid ? 1 : 0);
    }
    db->DeleteColumn(fname, name);
    return true;
}

// Joins the conditions without brackets; the reads build their filter with combinedWhere instead.
std::string TliteRead::getwherestr() const {
    std::string joined;
    for (int i = 0; i < whereList.count(); ++i) {
        if (whereList[i].empty()) continue;
        joined += (joined.empty() ? "" : " AND ") + whereList[i];
    }
    return joined;
}

void TliteRead::setwherestr(const std::string& value) { whereList.setText(value); }

std::string TliteRead::combinedWhere(const std::string& wherestr) const {
    // Each condition in brackets, so that an OR inside one binds only there.
    std::string joined;
    // The conditions "a=1 OR b=2" and "c=3" with the wherestr "d=4" give (a=1 OR b=2) AND (c=3)
    // AND (d=4).
    for (int i = 0; i < whereList.count(); ++i)
        if (!whereList[i].empty()) joined += (joined.empty() ? "(" : " AND (") + whereList[i] + ")";
    if (joined.empty()) return wherestr;
    return wherestr.empty() ? joined : joined + " AND (" + wherestr + ")";
}

void TliteRead::exportColumns(const TStringList* colList, TStringList& kept, TStringList& coldef) const {
    for (int i = 0; i < columnCount(); ++i) {
        const TLiteColumn& column = *fcols[static_cast<std::size_t>(i)];
        if (column.storageKind() == 15 || (colList && colList->indexOf(column.name) < 0)) continue;
        kept.add(column.name, i);
        coldef.add(column.name, column.ftType);
    }
}

// Only this overload rewrites LIKE ''; a condition given with an order is used as it stands.
bool TliteRead::StartRead(const std::string& wherestr) { return StartRead(likeEmptyAsEqual(wherestr), ""); }

bool TliteRead::StartRead(const std::string& wherestr, const std::string& orderby) {
    return StartPartialRead(wholeRow(), wherestr, orderby);
}

std::string TliteRead::wholeRow() const { return fwithrowid ? "ROWID,*" : "*"; }

bool TliteRead::StartPartialRead(const std::string& columns, const std::string& wherestr, const std::string& orderby) {
    return startBoundRead(columns, wherestr, orderby, {});
}

bool TliteRead::startBoundRead(const std::string& columns, const std::string& wherestr, const std::string& orderby,
                               const TliteDB::Tparams& params) {
    finishRead();
    if (!db) return false;
    // Must come before selectList, which reads the partial list this call fills. A refused list
    // leaves no read open, as the earlier one is already finished.
    if (!namesColumns(columns)) {
        reportError(*this, "a");
        return false;
    }
    std::string sql = "SELECT " + selectList(columns) + " FROM " + table();
    const std::string where = combinedWhere(wherestr);
    if (!where.empty()) sql += " WHERE " + where;
    if (!orderby.empty()) {
        std::string order = orderby;
        const std::string upper = upperAscii(order);
        // Added at the end of the text, so of several terms only the last ignores case.
        if (!contains(upper, " DESC") && !contains(upper, " ASC")) order += " COLLATE NOCASE";
        // Tested after the collation is added, since SQL wants DESC behind it: "-name" becomes
        // "name COLLATE NOCASE DESC".
        if (order.front() == '-') order = order.substr(1) + " DESC";
        sql += " ORDER BY " + order;
    }
    return openStatement(sql, params);
}

bool TliteRead::namesColumns(const std::string& columns) {
    fstartcols.clear();
    // The whole row, with or without the ROWID first; nothing else may go with a "*".
    const std::string compact = upperAscii(replaceAll(columns, " ", ""));
    // Returns with the partial list empty, which getItem and selectList take as the sign of a
    // whole row. Spaces and case do not matter here, so "rowid, *" passes.
    if (contains(compact, "*")) return compact == "*" || compact == "ROWID,*";
    std::string rest = columns;
    while (!rest.empty()) {
        const int at = columnIndex(bareName(Tos::getnext(rest)));
        if (at < 0) {
            // One unknown name voids the list, so that no half-filled one is taken for a partial
            // read.
            fstartcols.clear();
            return false;
        }
        fstartcols.push_back(fcols[static_cast<std::size_t>(at)].get());
    }
    return !fstartcols.empty();
}

std::string TliteRead::selectList(const std::string& columns) const {
    // The caller's text goes into the statement only for a whole row; a partial list is written
    // anew from the columns' own names.
    if (fstartcols.empty()) return columns;
    std::string list;
    for (const TLiteColumn* column : fstartcols) list += (list.empty() ? "" : ", ") + TsqlBase::quoteName(column->name);
    return list;
}

bool TliteRead::openStatement(const std::string& sql, const TliteDB::Tparams& params) {
    finishRead();
    frow = -1;
    frowcount = 0;
    stmt = db->start(sql, params);
    // A statement that failed to start leaves the database's state alone, and nextRow then returns
    // false at once.
    if (stmt) db->setState(2);
    return stmt != nullptr;
}

bool TliteRead::nextRow() {
    if (!stmt) return false;
    if (!db->getnext(stmt)) {
        // True only when the rows ran out, not when a step failed. It is taken before finishRead,
        // while lastGetNext still tells of this step.
        validRead = db->lastGetNext == sqlite::done;
        finishRead();
        return false;
    }
    // Clears what the columns hold of the row before, so that it cannot pass for this row's.
    clearvalues();
    if (fwithrowid) frowid = db->getint(stmt, 0);
    ++frow;
    frowcount = std::max(frowcount, frow + 1);
    // Called once the row number and ROWID are those of the new row.
    if (onNextRow) onNextRow(this);
    return true;
}

void TliteRead::finishRead() {
    if (!stmt) return;
    db->finish(stmt);
    // Reset only while the state is still that of a read, so another state set meanwhile is kept.
    if (db->state() == 2) db->setState(0);
}

void TliteRead::getvalues(bool withblobs) {
    for (int i = 0; i < columnCount(); ++i) {
        // getItem also sets startIndex for the current read, which the next line relies on to skip
        // columns outside a partial list.
        TLiteColumn& column = getItem(i);
        if (column.startIndex < 0 || (!withblobs && column.storageKind() == 15)) continue;
        column.used = false;
        column.readValue();
    }
}

void TliteRead::clearvalues() {
    for (const auto& column : fcols) column->clearValue();
}

bool TliteRead::exists(const std::string& wherestr) {
    // Asks the database directly, so the conditions in whereList do not count here.
    return db->exists(fname, likeEmptyAsEqual(wherestr));
}
