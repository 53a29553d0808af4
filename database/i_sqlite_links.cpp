// The rows of qv_links, the column settings and the links between tables.
#include "database/i_sqlite_links.h"

#include "database/i_sqlite_definitions.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"

// Turns each request about a table, a column or a named list into an SQL condition on the metadata
// table, then reads or changes the rows that pass it. Single settings go through a finder that
// yields a ROWID, which cell and setCell then use; link and list queries run over matching rows
// through eachRow and a callback. The finders, settings and links share fdb, so setDb has to come
// first, and the cursor lr, which belongs to the current database. Writers create the metadata row
// on demand, while readers fall back to a default when it is missing.
TliteLinks* LinkMan = nullptr;

namespace {

std::string lit(const std::string& s) { return TsqlBase::q(s); }

std::string quotedTable() { return TsqlBase::quoteName(TliteLinks::tableName); }

std::string columnRow(const std::string& table, const std::string& column) {
    return "`table` = " + lit(table) + " AND `column` = " + lit(column);
}

std::string hiddenColumnsRow(const std::string& table) {
    return "`table` = " + lit(table) + " AND (`column` IS NULL OR `column` = '') AND `list` IS NOT NULL";
}

// The columns of a new qv_links: name, type code, default; width is added by initTable.
struct TlinkColumn {
    const char* name;
    int ftType;
    const char* defaultValue;
};
// The names are used as they stand in the SQL conditions of this class. A new table gets formula
// from here; a table that already exists gets it from ensureColumn in initTable.
constexpr TlinkColumn kColumns[] = {
    {"table", 1, ""},       {"column", 1, ""},        {"linked database", 1, ""}, {"linked table", 1, ""},
    {"linked column", 1, ""}, {"list name", 1, ""},   {"list", 1, ""},            {"list database", 1, ""},
    {"list table", 1, ""},  {"list column", 1, ""},   {"list sorted", 1, ""},     {"list cumulative", 1, ""},
    {"show", 5, "yes"},     {"formula", 1, ""},
};

// The lines of a text, cut at CR LF, LF or CR.
TStringList linesOf(const std::string& text) {
    TStringList lines;
    lines.setText(text);
    return lines;
}

}  // namespace

// The test for an empty table is needed because a column row can carry a list name too; without it
// the finder could return the row of a column that merely uses the list.
std::string TliteLinks::namedListRow(const std::string& namedlist) {
    return "(`table` IS NULL OR `table` = '') AND `list name` = " + lit(namedlist);
}

std::string TliteLinks::joined(const TStringList& lines) {
    std::string text;
    // The separator goes before every line but the first, so "a" and "b" give "a", CR LF, "b" with
    // no trailing break, and an empty list gives an empty text.
    for (int i = 0; i < lines.count(); ++i) text += (i ? "\r\n" : "") + lines[i];
    return text;
}

TliteLinks::TliteLinks() = default;

TliteLinks::~TliteLinks() = default;

// --- database and table ---

// Another database object, or the same one opened on another file, takes a new cursor.
void TliteLinks::setDb(TliteDB* value) {
    // The pointer alone does not show a change, since the same object may have been reopened on
    // another file; the remembered file name settles that case.
    if (value == fdb && (!value || value->database() == fdbFile)) return;
    // Released before fdb changes, because the cursor was opened on the previous database.
    lr.reset();
    fdb = value;
    fdbFile = value ? value->database() : "";
    initTable();
}

void TliteLinks::initTable() {
    if (!fdb) return;
    if (!hasTable()) {
        fdb->startTable(tableName);
        for (const TlinkColumn& column : kColumns) fdb->addField(column.name, column.ftType, column.defaultValue);
        // Leaves before ensureColumn would open a cursor on a table that was not made.
        if (fdb->finishTable() < 0) return;
    }
    // An open cursor is taken as the sign that the columns were already checked for this database,
    // so repeated calls from the writers stay cheap.
    if (lr) return;
    ensureColumn("formula", 1, "");
    ensureColumn("width", 3, std::to_string(defaultWidth));
}

bool TliteLinks::hasTable() { return fdb && fdb->tableExists(tableName); }

// Needs a database with the table already present: the callers here establish both first, by a row
// id of 0 or more or by initTable.
void TliteLinks::ensureColumn(const std::string& name, int ftType, const std::string& defaultValue) {
    if (!lr) lr = std::make_unique<TliteRead>(fdb, tableName);
    lr->FindOrAddCol(name, ftType, defaultValue);
}

// --- finding rows ---

int TliteLinks::find(const std::string& table, const std::string& column) {
    return hasTable() ? fdb->getRowID(tableName, columnRow(table, column)) : -1;
}

int TliteLinks::findOrInsert(const std::string& wherestr, const std::string& insert) {
    initTable();
    if (!hasTable()) return -1;
    const int found = fdb->getRowID(tableName, wherestr);
    // Returns the existing row, or -1 when the insert failed.
    if (found >= 0 || !fdb->ExecSQL(insert)) return found;
    // The same condition is used to fetch the new row, so the insert has to write values that
    // satisfy it; otherwise the result is -1 although a row was added.
    return fdb->getRowID(tableName, wherestr);
}

int TliteLinks::findOrAdd(const std::string& table, const std::string& column) {
    return findOrInsert(columnRow(table, column), "INSERT INTO " + quotedTable() + " ( `table`, `column` ) VALUES ( " +
                                                      lit(table) + ", " + lit(column) + " )");
}

int TliteLinks::find(const std::string& namedlist) {
    return hasTable() ? fdb->getRowID(tableName, namedListRow(namedlist)) : -1;
}

int TliteLinks::findOrAdd(const std::string& namedlist) {
    return findOrInsert(namedListRow(namedlist),
                        "INSERT INTO " + quotedTable() + " ( `list name` ) VALUES ( " + lit(namedlist) + " )");
}

std::string TliteLinks::cell(int rowid, const std::string& column) {
    // Reads fdb without a test; callers first make sure the row id is not negative, which also
    // proves that a database is set.
    return fdb->getS(tableName, column, rowidIs(rowid));
}

void TliteLinks::setCell(int rowid, const std::string& column, const std::string& value) {
    // Lets setColWidth hand on the -1 of findOrAdd unchecked: without a database, fdb is then
    // never touched.
    if (rowid >= 0) fdb->setColumnValue(tableName, column, rowidIs(rowid), value);
}

void TliteLinks::eachRow(const std::string& columns, const std::string& wherestr,
                         const std::function<void(sqlite3_stmt*)>& read) {
    if (!hasTable()) return;
    sqlite3_stmt* stmt =
        fdb->start("SELECT " + columns + " FROM " + quotedTable() + " WHERE " + wherestr + " ORDER BY ROWID");
    while (fdb->getnext(stmt)) read(stmt);
    fdb->finish(stmt);
}

// --- column settings ---

bool TliteLinks::getShowInForms(const std::string& table, const std::string& column) {
    const int rowid = find(table, column);
    if (rowid < 0) return true;
    ensureColumn("show", 5, Tos::BoolAsStr(true));
    // Only the stored no hides a column; an empty or unexpected value counts as shown.
    return cell(rowid, "show") != Tos::BoolAsStr(false);
}

void TliteLinks::setShowinforms(const std::string& table, const std::string& column, bool value) {
    const int rowid = findOrAdd(table, column);
    if (rowid < 0) return;
    ensureColumn("show", 5, Tos::BoolAsStr(true));
    setCell(rowid, "show", Tos::BoolAsStr(value));
}

int TliteLinks::getColWidth(const std::string& table, const std::string& column) {
    const int rowid = find(table, column);
    int width = 0;
    // Zero counts as unset: a stored 0 or a text that is no number reads back as 35, a stored 80
    // as 80.
    if (rowid < 0 || !os->StrToInt(cell(rowid, "width"), width) || width == 0) return defaultWidth;
    return width;
}

void TliteLinks::setColWidth(const std::string& table, const std::string& column, int value) {
    setCell(findOrAdd(table, column), "width", std::to_string(value));
}

std::string TliteLinks::getFormula(const std::string& table, const std::string& column) {
    const int rowid = find(table, column);
    return rowid < 0 ? "" : cell(rowid, "formula");
}

void TliteLinks::setFormula(const std::string& table, const std::string& column, const std::string& value) {
    const int rowid = findOrAdd(table, column);
    // Must precede ensureColumn, since -1 can also mean that there is no database or table to open
    // a cursor on.
    if (rowid < 0) return;
    ensureColumn("formula", 1, "");
    setCell(rowid, "formula", value);
}

bool TliteLinks::HasFormulas(const std::string& tablename) {
    return hasTable() &&
           fdb->exists(tableName, "`table` = " + lit(tablename) + " AND `formula` IS NOT NULL AND `formula` <> ''");
}

TStringList& TliteLinks::getHiddenColumns(const std::string& table) {
    // The callback does not run when no row matches, so without this the lines of an earlier call
    // would be returned.
    flist.clear();
    eachRow("`list`", hiddenColumnsRow(table), [&](sqlite3_stmt* stmt) { flist.setText(fdb->getstr(stmt, 0)); });
    return flist;
}

void TliteLinks::setHiddenColumns(const std::string& table, const TStringList& value) {
    initTable();
    if (!hasTable()) return;
    const std::string text = lit(joined(value));
    TiList rows;
    fdb->getRowIDs(tableName, hiddenColumnsRow(table), rows);
    // With several rows the last id collected is updated, to go with getHiddenColumns, where each
    // row read replaces the one before.
    if (rows.empty())
        fdb->ExecSQL("INSERT INTO " + quotedTable() + " ( `table`, `list` ) VALUES ( " + lit(table) + ", " +
                     text + " )");
    else fdb->ExecSQL("UPDATE " + quotedTable() + " SET `list` = " + text + " WHERE " + rowidIs(rows.back()));
}

// --- links ---

void TliteLinks::setLink(int rowid, const std::string& linkTable, const std::string& linkCol) {
    if (!hasTable()) return;
    // Both halves change in one statement, so no reader sees a new table with an old column. Two
    // empty texts remove the link as far as IsLinked is concerned.
    fdb->ExecSQL("UPDATE " + quotedTable() + " SET `linked table` = " + lit(linkTable) +
                 ", `linked column` = " + lit(linkCol) + " WHERE " + rowidIs(rowid));
}

bool TliteLinks::IsLinked(const std::string& table, const std::string& column, std::string& linktable,
                          std::string& linkcol) {
    // Cleared before the condition is built from table and column, so a caller must not pass one
    // string as both input and output. On a false result one of the two may still be filled.
    linktable.clear();
    linkcol.clear();
    eachRow("`linked table`, `linked column`", columnRow(table, column), [&](sqlite3_stmt* stmt) {
        linktable = fdb->getstr(stmt, 0);
        linkcol = fdb->getstr(stmt, 1);
    });
    return !linktable.empty() && !linkcol.empty();
}

bool TliteLinks::IsLinked(const std::string& table, const std::string& column) {
    std::string linktable, linkcol;
    return IsLinked(table, column, linktable, linkcol);
}

bool TliteLinks::linkingRows(const std::string& wherestr, std::string& linktable, std::string& linkcol) {
    linktable.clear();
    linkcol.clear();
    eachRow("`table`, `column`", wherestr, [&](sqlite3_stmt* stmt) {
        // Both texts grow by one line per row, so equal line numbers belong together: rows
        // (orders, buyer) and (bills, payer) give orders, bills and buyer, payer. A table that
        // links through two columns is listed twice.
        linktable += (linktable.empty() ? "" : "\r\n") + fdb->getstr(stmt, 0);
        linkcol += (linkcol.empty() ? "" : "\r\n") + fdb->getstr(stmt, 1);
    });
    return !linktable.empty() && !linkcol.empty();
}

bool TliteLinks::IsLinkedTo(const std::string& table, const std::string& column, std::string& linktable,
                            std::string& linkcol) {
    return linkingRows("`linked table` = " + lit(table) + " AND `linked column` = " + lit(column), linktable, linkcol);
}

bool TliteLinks::IsLinkedTo(const std::string& table, std::string& linktable, std::string& linkcol) {
    return linkingRows("`linked table` = " + lit(table), linktable, linkcol);
}

bool TliteLinks::IsLinkedTo(const std::string& table, const std::string& column) {
    std::string linktable, linkcol;
    return IsLinkedTo(table, column, linktable, linkcol);
}

TStringList& TliteLinks::LinkedColumns(const std::string& table) {
    flist.clear();
    // In SQL a comparison with NULL is not true, so these tests drop NULL as well as empty links.
    eachRow("`column`", "`table` = " + lit(table) + " AND `linked table` <> '' AND `linked column` <> ''",
            [&](sqlite3_stmt* stmt) { flist.add(fdb->getstr(stmt, 0)); });
    return flist;
}

bool TliteLinks::LinkableTables(const std::string& table, TStringList& list) {
    list.clear();
    if (!hasTable()) return false;
    TStringList linking;  // table and every table linking to it, directly or through others
    linking.add(table);
    // The list grows while it is walked, which follows the links backwards step by step. If B
    // links to A and C to B, starting from A collects A, B, C, and only other tables are offered.
    for (int i = 0; i < linking.count(); ++i)
        eachRow("`table`", "`linked table` = " + lit(linking[i]), [&](sqlite3_stmt* stmt) {
            const std::string from = fdb->getstr(stmt, 0);
            // Adding a name once only is what ends the loop when stored links already form a
            // circle.
            if (!from.empty() && linking.indexOf(from) < 0) linking.add(from);
        });
    fdb->gettables();
    for (int i = 0; i < fdb->tables().count(); ++i) {
        const std::string& name = fdb->tables()[i];
        // Lower case is used for the prefix test only, so QV_Links is left out like qv_links; the
        // list receives the name as spelled.
        const std::string lower = lowerAscii(name);
        if (linking.indexOf(name) < 0 && !lower.starts_with("qv_") && !lower.starts_with("x-qv_")) list.add(name);
    }
    return !list.empty();
}

bool TliteLinks::islink(const std::string& table, const std::string& column, const std::string& value,
                        std::string& linktable, TiList& rowid) {
    rowid.clear();
    std::string linkcol;
    // Without a database find gives -1, so fdb is not used below. In that case linktable keeps its
    // old content, whereas a row without a link clears it.
    if (find(table, column) < 0 || !IsLinked(table, column, linktable, linkcol)) return false;
    sqlite3_stmt* stmt = fdb->start("SELECT ROWID FROM " + TsqlBase::quoteName(linktable) + " WHERE " +
                                    TsqlBase::quoteName(linkcol) + " = " + lit(value));
    // A statement that cannot be started, for instance because the linked table is gone, gives
    // false, unlike a lookup that matches nothing.
    if (!stmt) return false;
    while (fdb->getnext(stmt)) rowid.push_back(fdb->getint(stmt, 0));
    fdb->finish(stmt);
    return true;
}

bool TliteLinks::islink(const std::string& table, const std::string& column, const std::string& value,
                        std::string& linktable, int& rowid) {
    TiList rows;
    const bool ran = islink(table, column, value, linktable, rows);
    // The return value does not tell whether a row was found: a lookup without a match gives true
    // and -1.
    rowid = rows.empty() ? -1 : rows.front();
    return ran;
}

bool TliteLinks::getLinkedValues(const std::string& table, const std::string& column, const std::string& value,
                                 const std::string& linkTableColumn, TStringList& list) {
    if (!fdb) return false;
    std::string linktable;
    TiList rows;
    // A lookup that could not run lands here too, so the value itself is then used as if the
    // column had no link.
    if (!islink(table, column, value, linktable, rows)) {
        const TStringList lines = linesOf(value);
        for (int i = 0; i < lines.count(); ++i) list.add(lines[i]);
        return true;
    }
    // Linked but unmatched: nothing is appended, and the raw value is not used in its place.
    if (rows.empty()) return true;
    std::string ids;
    // Row ids 3 and 7 become "3,7", so a single query fetches the values of all matching rows.
    for (const int row : rows) ids += (ids.empty() ? "" : ",") + std::to_string(row);
    TStringList values;
    fdb->getColumnValues(linktable, linkTableColumn, "ROWID IN (" + ids + ")", values);
    for (int i = 0; i < values.count(); ++i) {
        // One cell may hold several lines; each becomes an entry of its own.
        const TStringList lines = linesOf(values[i]);
        for (int j = 0; j < lines.count(); ++j) list.add(lines[j]);
    }
    return true;
}
