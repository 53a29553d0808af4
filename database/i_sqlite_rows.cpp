// Compound edits of the cursor's table: copies of rows, contents moved between ROWIDs
// (swaps and insertions at a place), rows imported from another table or file, and rows
// inserted from lists of values. Each runs all or nothing: inside one savepoint, rolled
// back at the first statement that fails.
#include "database/i_sqlite_definitions.h"
#include "database/i_sqlite_read.h"
#include "foundation/i_base_text.h"

namespace {

// The temp schema is named explicitly so that dropping and reading cannot hit a table of the same
// name in the file. The CREATE in moveContents writes the bare name, which has to match.
constexpr const char* kMove = "temp.qv_move";
// The column of a selection that holds the ROWID whose row receives the contents.
constexpr const char* kTarget = "qv_target";

std::string where(const std::string& wherestr) { return wherestr.empty() ? "" : " WHERE " + wherestr; }

}  // namespace

// Primary columns are left out, so copied rows get keys of their own and moved contents leave each
// row's key in place. Empty when the table has no other columns.
std::string TliteRead::contentColumns() const {
    std::string list;
    for (const auto& column : fcols)
        if (!column->primary) list += (list.empty() ? "" : ", ") + TsqlBase::quoteName(column->name);
    return list;
}

bool TliteRead::appendRows(const std::string& targets, const std::string& sources, const std::string& from,
                           const std::string& wherestr, const std::string& changestr) {
    // Taken before the insert so that changestr reaches just the rows numbered above it: with 12
    // here, copies numbered 13 and 14 are changed by "WHERE ROWID > 12". The false given to
    // ExecSQL keeps it from opening a write of its own inside the savepoint.
    const int last = getLastRowID();
    return db->inSavepoint([&] {
        bool done = db->ExecSQL("INSERT INTO " + table() + " (" + targets + ") SELECT " + sources + " FROM " + from +
                                    where(wherestr),
                                {}, false);
        if (done && !changestr.empty())
            done = db->ExecSQL("UPDATE " + table() + " SET " + changestr + " WHERE ROWID > " + std::to_string(last), {},
                               false);
        return done;
    });
}

bool TliteRead::copyRows(const std::string& wherestr, const std::string& changestr) {
    const std::string columns = contentColumns();
    return !columns.empty() && appendRows(columns, columns, table(), wherestr, changestr);
}

// The selection must give qv_target and each content column under its own name. It is stored in a
// temporary table first, so every row receives old contents even where rows exchange theirs;
// updating row after row in place would overwrite contents still needed.
bool TliteRead::moveContents(const std::string& selection) {
    std::string assignments;
    for (const auto& column : fcols) {
        if (column->primary) continue;
        const std::string name = TsqlBase::quoteName(column->name);
        assignments += (assignments.empty() ? "" : ", ") + name + " = m." + name;
    }
    // A table with nothing but primary columns has no contents to move, which counts as success.
    if (assignments.empty()) return true;
    return db->inSavepoint([&] {
        // A leftover table is dropped first, or the CREATE would fail. The chain stops at the
        // first failing statement, and its false makes the savepoint roll back.
        return db->ExecSQL(std::string("DROP TABLE IF EXISTS ") + kMove, {}, false) &&
               db->ExecSQL(std::string("CREATE TEMP TABLE qv_move AS ") + selection, {}, false) &&
               db->ExecSQL("UPDATE " + table() + " SET " + assignments + " FROM " + kMove + " AS m WHERE m." + kTarget +
                               " = " + table() + ".ROWID",
                           {}, false) &&
               db->ExecSQL(std::string("DROP TABLE ") + kMove, {}, false);
    });
}

bool TliteRead::swapRows(int rowidA, int rowidB) {
    const std::string a = std::to_string(rowidA), b = std::to_string(rowidB);
    // Both rows must exist; the same ROWID given twice counts as one row. For 3 and 8, row 3's
    // contents are aimed at 8 and those of 8 at 3.
    if (count("ROWID IN (" + a + "," + b + ")") != (rowidA == rowidB ? 1 : 2)) return false;
    const bool done = moveContents("SELECT CASE ROWID WHEN " + a + " THEN " + b + " ELSE " + a + " END AS " + kTarget +
                                   ", " + contentColumns() + " FROM " + table() + " WHERE ROWID IN (" + a + "," + b + ")");
    // The cursor goes to rowidB, where the contents of row A now are.
    getRow(rowidIs(rowidB), true);
    return done;
}

// ROWIDs stay as they are and contents shift. With rows 1, 2 and 5 and insertion at 2, the added
// row gets 6; then 2's contents go to 5, those of 5 to 6, and those of 6 to 2. If the insertion
// point does not exist, an empty row is just appended, while a copy is refused.
bool TliteRead::insertNewRow(int rowIdAtInsertionPoint, bool asCopy) {
    const std::string at = std::to_string(rowIdAtInsertionPoint);
    const bool inside = exists(rowidIs(rowIdAtInsertionPoint));
    if (asCopy && !inside) return false;
    const bool done = db->inSavepoint([&] {
        if (!(asCopy ? copyRows(rowidIs(rowIdAtInsertionPoint), "") : addNewRow())) return false;
        if (!inside) return true;
        // Each row from the insertion point on takes the contents of the row before it;
        // the new row's contents go to the insertion point.
        const std::string added = std::to_string(getLastRowID());
        // lead gives each row the next existing ROWID, so gaps in the numbering do no harm. The
        // added row is the last and has no next one, hence its own CASE branch.
        return moveContents("SELECT CASE WHEN ROWID = " + added + " THEN " + at +
                            " ELSE lead(ROWID) OVER (ORDER BY ROWID) END AS " + kTarget + ", " + contentColumns() +
                            " FROM " + table() + " WHERE ROWID >= " + at);
    });
    if (done && inside) getRow(rowidIs(rowIdAtInsertionPoint), true);
    return done;
}

bool TliteRead::importtable(const std::string& tablename, const std::string& wherestr, const std::string& changestr) {
    std::string targets, sources, source;
    {
        // This cursor lives just long enough to match the columns; source keeps its table name for
        // the insert that follows.
        TliteRead other(db, tablename);
        if (!other.tableexists) return false;
        source = other.table();
        for (const auto& column : other.fcols) {
            if (lowerAscii(column->name) == "qv_rowid") continue;
            std::string target = column->name;
            const int found = columnIndex(target);
            // A column of the same name but another type is not reused: "size" goes to "size (1)",
            // or to the first number still free.
            if (found >= 0 && fcols[static_cast<std::size_t>(found)]->ftType != column->ftType) {
                for (int n = 1; columnIndex(target) >= 0; ++n) target = column->name + " (" + std::to_string(n) + ")";
            }
            const int col = FindOrAddCol(target, column->ftType);
            if (col < 0) return false;
            const char* separator = targets.empty() ? "" : ", ";
            // The name comes from this table's own column, as found or added, while the source
            // side keeps the other table's spelling.
            targets += separator + TsqlBase::quoteName(fcols[static_cast<std::size_t>(col)]->name);
            sources += separator + TsqlBase::quoteName(column->name);
        }
    }
    return !targets.empty() && appendRows(targets, sources, source, wherestr, changestr);
}

bool TliteRead::importtable(const std::string& database, const std::string& tablename, const std::string& wherestr,
                            const std::string& changestr) {
    if (!TsqlBase::isSQLite(database)) {
        setErr("importtable: not a database: " + database);
        return false;
    }
    if (!db->attach(database)) return false;
    // The table is addressed through the newdb alias of the attached file, and the file is
    // detached whether or not the import worked.
    const bool done = importtable("newdb." + TsqlBase::q(tablename), wherestr, changestr);
    db->detach();
    return done;
}

// Each entry of values is the finished SQL text for one row, such as "1, 'a'", in the order of
// colnames. It goes into the statement as it stands, so quoting is up to the caller.
bool TliteRead::insertMultipleRows(const TStringList& colnames, const TStringList& values) {
    std::string names;
    for (int i = 0; i < colnames.count(); ++i) names += (i ? ", " : "") + TsqlBase::quoteName(colnames[i]);
    const std::string prefix = "INSERT INTO " + table() + " ( " + names + ") VALUES";
    return db->inSavepoint([&] {
        for (int i = 0; i < values.count(); ++i)
            if (!db->ExecSQL(prefix + " (" + values[i] + ");", {}, false)) return false;
        return true;
    });
}
