// The table cursor's writes of its held values, its deletes, counts and lookups.
#include "database/i_sqlite_read.h"

#include "database/i_sqlite_definitions.h"
#include "foundation/i_base_report.h"

namespace {

std::string where(const std::string& wherestr) { return wherestr.empty() ? "" : " WHERE " + wherestr; }

}  // namespace

// An empty condition makes an INSERT of the held values, otherwise an UPDATE of the matching rows.
// Both texts come from one pass over the columns: for a = 1 and a blob column b it yields "a = 1,
// b = ?" for the UPDATE, or names "a, b" and values "1, ?" for the INSERT.
bool TliteRead::doUpdate(const std::string& wherestr, bool clear) {
    const bool asUpdate = !wherestr.empty();
    std::string names, values;
    memArray blobs;
    for (const auto& column : fcols) {
        if (!column->used && !column->directMem && !column->toNull()) continue;
        const std::string value = column->sqlValue();
        // Blobs are collected in the order their question marks appear in the text, because they
        // are bound by position.
        if (value == "?") blobs.push_back(column->boundBlob());
        const std::string name = TsqlBase::quoteName(column->name);
        const char* separator = names.empty() ? "" : ", ";
        names += separator + (asUpdate ? name + " = " + value : name);
        values += separator + value;
        if (clear) column->used = false;
    }
    std::string sql;
    // With no column to write, an UPDATE has no text and the result is false, while an INSERT
    // still adds a row through DEFAULT VALUES, as SQLite takes no empty column list.
    if (!names.empty()) {
        sql = asUpdate ? "UPDATE " + table() + " SET " + names + " WHERE " + wherestr
                       : "INSERT INTO " + table() + " ( " + names + " ) VALUES ( " + values + " );";
    } else if (!asUpdate) {
        sql = "INSERT INTO " + table() + " DEFAULT VALUES";
    }
    if (debug && !sql.empty()) reportNotice(sql);
    const bool done = !sql.empty() && db->ExecSQL(sql, blobs);
    if (clear) clearvalues();
    return done;
}

bool TliteRead::updateOrAdd(const std::string& wherestr) {
    // The held values must outlive the UPDATE, hence false for clear: insertNew needs them when no
    // row matched. An UPDATE that matches nothing also succeeds, so the change count decides.
    if (update(wherestr, false) && q->SQLite3_Changes(db->db()) > 0) {
        clearvalues();
        return true;
    }
    return insertNew();
}

bool TliteRead::addNewRow() {
    if (!db->ExecSQL("INSERT INTO " + table() + " DEFAULT VALUES")) return false;
    ++frowcount;
    return true;
}

void TliteRead::Delete(const std::string& wherestr) {
    if (!tableexists) return;
    // A condition that matches no row opens no update; an empty condition skips that check. The
    // ids are refreshed in either case.
    if ((wherestr.empty() || exists(wherestr)) && db->beginUpdate()) {
        db->Delete(fname, wherestr);
        db->endUpdate();
    }
    refreshIDs();
}

void TliteRead::Delete(int row) {
    int id = 0;
    if (idOf(row, id)) Delete(rowidIs(id));
}

// Row numbers are turned into ROWIDs before anything is deleted, and one unknown row abandons the
// whole call. Rows with ROWIDs 4 and 9 give "rowid in (4,9)".
void TliteRead::Delete(const TiList& rows) {
    std::string ids;
    for (int row : rows) {
        int id = 0;
        if (!idOf(row, id)) return;
        ids += (ids.empty() ? "" : ",") + std::to_string(id);
    }
    if (!ids.empty()) Delete("rowid in (" + ids + ")");
}

int TliteRead::GetRowCount(const std::string& wherestr) { return db->GetRowCount(fname, wherestr); }

int TliteRead::count(const std::string& wherestr) {
    sqlite3_stmt* counted = db->start("SELECT count(*) FROM " + table() + where(wherestr));
    // -1 tells a failed query from a count of 0. A null statement from start also ends here, since
    // getnext and finish accept it.
    const int n = db->getnext(counted) ? db->getint(counted, 0) : -1;
    db->finish(counted);
    return n;
}

std::string TliteRead::getColumnValue(const std::string& colName, const std::string& wherestr) {
    return columnIndex(colName) < 0 ? "" : db->getColumnValue(fname, colName, wherestr);
}

bool TliteRead::setColumnValue(const std::string& colName, const std::string& wherestr, const std::string& value) {
    return columnIndex(colName) >= 0 && db->setColumnValue(fname, colName, wherestr, value);
}

const TmemStream* TliteRead::getColumnMem(const std::string& colName, const std::string& wherestr) {
    // The result points into the cursor's own fmem: the caller does not own it, and the next call
    // overwrites it.
    return db->getColumnBlob(fname, colName, wherestr, fmem) ? &fmem : nullptr;
}

void TliteRead::getColumnValues(const std::string& column, const std::string& wherestr, TStringList& list) {
    TStringList values;
    db->getColumnValues(fname, column, wherestr, values);
    for (int i = 0; i < values.count(); ++i) list.add(values[i]);
}

// Appends "key=value" lines, such as "7=Rome". A negative col1 takes the ROWID as key, with type
// code 3 so that getAsStr writes it as a whole number; col2 must be an existing column.
void TliteRead::getKeyValues(int col1, int col2, TStringList& list) {
    if (col2 < 0 || col2 >= columnCount() || col1 >= columnCount()) return;
    const TLiteColumn& value = *fcols[static_cast<std::size_t>(col2)];
    const std::string key = col1 < 0 ? "ROWID" : TsqlBase::quoteName(fcols[static_cast<std::size_t>(col1)]->name);
    const int keyType = col1 < 0 ? 3 : fcols[static_cast<std::size_t>(col1)]->ftType;
    sqlite3_stmt* pairs = db->start("SELECT " + key + ", " + TsqlBase::quoteName(value.name) + " FROM " + table());
    while (db->getnext(pairs)) list.add(db->getAsStr(pairs, keyType, 0) + "=" + db->getAsStr(pairs, value.ftType, 1));
    db->finish(pairs);
}

std::string TliteRead::getColumnValues(int col, const std::string& wherestr) {
    if (col >= columnCount()) return {};
    const std::string column = col < 0 ? "ROWID" : TsqlBase::quoteName(fcols[static_cast<std::size_t>(col)]->name);
    const int type = col < 0 ? 3 : fcols[static_cast<std::size_t>(col)]->ftType;
    std::string joined;
    sqlite3_stmt* values = db->start("SELECT " + column + " FROM " + table() + where(wherestr));
    // The flag, not an empty joined, decides on the separator: the values "" and "x" must give
    // "\r\nx", or the first row would vanish.
    for (bool first = true; db->getnext(values); first = false) joined += (first ? "" : "\r\n") + db->getAsStr(values, type, 0);
    db->finish(values);
    return joined;
}

void TliteRead::setcolumnValues(int col, const std::string& value) {
    if (col < 0 || col >= columnCount()) return;
    const TLiteColumn& column = *fcols[static_cast<std::size_t>(col)];
    std::string sql;
    // The value is turned into SQL before the update begins, so a refused value leaves no update
    // open.
    if (!literal(column, value, sql) || !db->beginUpdate()) return;
    db->ExecSQL("UPDATE " + table() + " SET " + TsqlBase::quoteName(column.name) + " = " + sql +
                where(combinedWhere("")));
    db->endUpdate();
}
