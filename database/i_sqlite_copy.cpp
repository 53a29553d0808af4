// Copying tables between files through SQLite's ATTACH: the other file is attached as newdb
// for the length of one operation, its path bound, never spliced; ATTACH and DETACH run
// outside any transaction, so these operations are refused while the caller has one open. A local table is replaced only once its copy is whole: the copy
// is made under a free "x-" name, and the local table is dropped and the copy renamed in
// the same savepoint.
#include "database/i_sqlite_db.h"
#include "foundation/i_base_text.h"

namespace {

// Moves rows and whole tables between this file and another one that is attached as newdb for the
// operation. The methods that attach follow one path: attach, do the work, detach, and return the
// result of the work. Except for the plain append at the end, the work runs in inSavepoint, so a
// false from any step undoes the earlier ones. The savepoint has to end before detach, as SQLite
// does not detach a database inside a transaction. Imports build copies with copyRows under names
// from freeCopyName, and swapInCopies puts them in place of the local tables.
constexpr const char* kAttach = "ATTACH DATABASE ? AS newdb";

// The prefix is needed because a bare name is looked up in the local file first, so a table of the
// same name there would be taken instead.
std::string inOther(const std::string& table) { return "newdb." + TsqlBase::q(table); }

// SQLite's own tables (sqlite_sequence, sqlite_stat1): SQLite keeps them itself.
bool isInternal(const std::string& table) { return lowerAscii(table).rfind("sqlite_", 0) == 0; }

}  // namespace

bool TliteDB::isDatabaseFile(const std::string& path) {
    if (TsqlBase::isSQLite(path)) return true;
    RaiseError(failure("Error attaching database", sqlite::notADatabase, path), kAttach);
    return false;
}

bool TliteDB::attach(const std::string& path) {
    // A transaction that read the attached file would keep it from being detached.
    if (inTrans) {
        RaiseError("Transaction already open", "Last query: " + lastquery);
        return false;
    }
    // The statement is recorded before it runs, so that an error report can name it even when
    // attaching fails.
    lastquery = kAttach;
    return execute(kAttach, {path}, false);
}

void TliteDB::detach() { ExecSQL("DETACH newdb", {}, false); }

std::string TliteDB::freeCopyName(const std::string& catalogue, const std::string& name) {
    std::string candidate = "x-" + name;
    // For notes the names tried are "x-notes", "x-notes (1)", "x-notes (2)" and so on, until the
    // given catalogue has none of that name.
    for (int n = 1; tableExists(catalogue, candidate); ++n) candidate = "x-" + name + " (" + std::to_string(n) + ")";
    return candidate;
}

// This must run inside the caller's savepoint: local tables are dropped before their copies take
// the names, and a failure in between can only be undone there.
bool TliteDB::swapInCopies(const std::vector<std::pair<std::string, std::string>>& tablesAndCopies,
                           const TStringList& alsoDropped) {
    for (int i = 0; i < alsoDropped.count(); ++i)
        if (!deleteTable(alsoDropped[i])) return false;
    for (const auto& [table, copy] : tablesAndCopies) {
        if (!deleteTable(table) || !ExecSQL("ALTER TABLE " + TsqlBase::quoteName(copy) + " RENAME TO " +
                                            TsqlBase::quoteName(table)))
            return false;
        // The cached table list follows the rename here without being read again from the file.
        forgetTable(copy);
        rememberTable(table);
    }
    return true;
}

bool TliteDB::ImportTable(const std::string& localTable, const std::string& database, const std::string& table,
                          const std::string& wherestr, const TStringList& columnswanted) {
    if (!isDatabaseFile(database) || !attach(database)) return false;
    const bool imported = inSavepoint([&] {
        const std::string copy = freeCopyName("sqlite_master", localTable);
        return copyRows(inOther(table), copy, wherestr, columnswanted) && swapInCopies({{localTable, copy}}, {});
    });
    detach();
    return imported;
}

bool TliteDB::importWhole(const std::string& database, const TStringList& tablelist, const TStringList& alsoDropped) {
    if (!attach(database)) return false;
    const bool imported = inSavepoint([&] {
        std::vector<std::pair<std::string, std::string>> copies;
        // The copies are all made before the first local table is dropped. Each one exists before
        // the next free name is sought, so two copies cannot claim the same name.
        for (int i = 0; i < tablelist.count(); ++i) {
            const std::string copy = freeCopyName("sqlite_master", tablelist[i]);
            if (!copyRows(inOther(tablelist[i]), copy, "", {})) return false;
            copies.emplace_back(tablelist[i], copy);
        }
        return swapInCopies(copies, alsoDropped);
    });
    detach();
    return imported;
}

bool TliteDB::ImportTables(const std::string& database, const TStringList& tablelist) {
    return isDatabaseFile(database) && importWhole(database, tablelist, {});
}

bool TliteDB::Replace(const std::string& filename) {
    if (!isDatabaseFile(filename)) return false;
    TStringList theirs;
    {
        // The other file is opened as a database of its own just to list its tables, and that
        // object is gone before the file is attached.
        TliteDB other;
        other.setfile(filename);
        for (int i = 0; i < other.tables().count(); ++i)
            if (!isInternal(other.tables()[i])) theirs.add(other.tables()[i]);
    }
    // The list is read afresh, because a table missing from a stale one would not be found for
    // dropping.
    gettables();
    TStringList onlyOurs;
    // With a and b here and b and c there, b and c are copied in and a is dropped.
    for (int i = 0; i < ftables.count(); ++i)
        if (!isInternal(ftables[i]) && theirs.indexOf(ftables[i]) < 0) onlyOurs.add(ftables[i]);
    return importWhole(filename, theirs, onlyOurs);
}

bool TliteDB::ExportTable(const std::string& localTable, const TStringList& columnswanted, const std::string& database,
                          const std::string& table, const std::string& wherestr) {
    if (!attach(database)) return false;
    const bool exported = inSavepoint([&] {
        // The names are compared without regard to case, as SQLite does for table names.
        if (lowerAscii(localTable) != lowerAscii(table))
            return copyRows(localTable, inOther(table), wherestr, columnswanted);
        // A table of the local name in the other file is replaced by the whole copy.
        const std::string copy = freeCopyName("`newdb`.sqlite_master", table);
        return copyRows(localTable, inOther(copy), wherestr, columnswanted) &&
               ExecSQL("DROP TABLE IF EXISTS " + inOther(table)) &&
               ExecSQL("ALTER TABLE " + inOther(copy) + " RENAME TO " + TsqlBase::q(table));
    });
    detach();
    return exported;
}

bool TliteDB::AppendRecords(const std::string& localTable, const std::string& database, const std::string& table,
                            const std::string& indexcol, const std::string& wherestr,
                            bool overwriteExistingOfSameName) {
    if (!isDatabaseFile(database)) return false;
    TStringList ours, theirs;
    // Both value lists are read before attaching; they decide which values are copied, and the
    // rows themselves come through newdb.
    getColumnValues(localTable, indexcol, "", ours);
    {
        TliteDB other;
        other.setfile(database);
        other.getColumnValues(table, indexcol, wherestr, theirs);
    }
    if (!attach(database)) return false;
    const std::string local = TsqlBase::quoteName(localTable), index = TsqlBase::quoteName(indexcol);
    // The parentheses keep an OR inside the caller's condition from escaping the test on the index
    // value.
    const std::string condition = wherestr.empty() ? "" : " AND (" + wherestr + ")";
    int inserted = 0;
    const bool appended = inSavepoint([&] {
        TStringList seen;
        for (int i = 0; i < theirs.count(); ++i) {
            const std::string& value = theirs[i];
            const bool ourOwn = ours.indexOf(value) >= 0;
            // One insert takes all matching rows of a value, so a repeated value must be passed
            // over or its rows would come in twice. With 5, 5, 7 there and 7 here, and no
            // overwriting, 5 is handled once and 7 is skipped.
            if (seen.indexOf(value) >= 0 || (ourOwn && !overwriteExistingOfSameName)) continue;
            seen.add(value);
            // Overwriting first removes all local rows with this value, so the other file's rows
            // replace them instead of standing beside them.
            if (ourOwn && !ExecBound("DELETE FROM " + local + " WHERE " + index + " = ?", {value})) return false;
            // SELECT * matches columns by position, so both tables need the same number of columns
            // in the same order.
            if (!ExecBound("INSERT INTO " + local + " SELECT * FROM newdb." + TsqlBase::quoteName(table) + " WHERE " +
                               index + " = ?" + condition,
                           {value}))
                return false;
            ++inserted;
        }
        return true;
    });
    detach();
    // The count is of index values, not rows; when nothing was new the answer is false although no
    // statement failed.
    return appended && inserted > 0;
}

bool TliteDB::AppendRecords(const std::string& localTable, const std::string& database, const std::string& table,
                            const std::string& wherestr) {
    const std::string condition = wherestr.empty() ? "" : " WHERE " + wherestr;
    const std::string insert = "INSERT INTO " + TsqlBase::quoteName(localTable) + " SELECT * FROM ";
    // A table of this same file is read directly, with no attaching, so this case also works
    // inside an open transaction.
    if (database.empty() || TsqlBase::sameFile(database, fname))
        return ExecSQL(insert + TsqlBase::quoteName(table) + condition);
    if (!isDatabaseFile(database) || !attach(database)) return false;
    // A single INSERT takes effect whole or not at all in SQLite, so no savepoint is needed around
    // it.
    const bool appended = ExecSQL(insert + "newdb." + TsqlBase::quoteName(table) + condition);
    detach();
    return appended;
}
