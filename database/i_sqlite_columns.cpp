// The columns of an existing table: SQLite of the program's time can neither drop nor
// reorder columns, so the table is rebuilt through the scratch table t1_backup, inside a
// savepoint: the first failing statement rolls the whole rebuild back. Rows keep their
// values but not their row ids, unless the table has an INTEGER PRIMARY KEY.
#include <utility>

#include "database/i_sqlite_db.h"
#include "database/i_sqlite_definitions.h"
#include "foundation/i_base_os.h"

namespace {

// Where a new column goes among the definitions: before the one of column index, or after
// the last column (before the table's constraints).
std::size_t insertionPoint(const std::vector<std::string>& definitions, int index) {
    std::size_t columns = 0;
    while (columns < definitions.size() && !isTableConstraint(definitions[columns])) ++columns;
    // With three columns followed by a UNIQUE constraint, index 1 gives 1, while -1 or 7 gives 3,
    // the place just before the constraint.
    return index >= 0 && static_cast<std::size_t>(index) < columns ? static_cast<std::size_t>(index) : columns;
}

}  // namespace

bool TliteDB::insertField(const std::string& tablename, const std::string& fieldname, int ftType, int index,
                          const std::string& defaultValue) {
    const std::string typeText = columnTypeText(ftType, defaultValue);
    // Without a table name the column is only collected, in newfields and newfieldnames, for a
    // table still to be created; index plays no part then, and columns keep the order of the
    // calls.
    if (tablename.empty()) {
        const std::string name = Tos::UniqueName(&newfieldnames, fieldname);
        newfieldnames.add(name);
        newfields.add(columnDefinition(name, typeText));
        return true;
    }
    if (!tableExists(tablename)) return false;
    // A name already taken is altered to a unique one instead of being refused, so the new column
    // may not bear the name that was asked for.
    const std::string name = Tos::UniqueName(&columnNames(tablename), fieldname);
    return rebuildWithColumn(tablename, columnDefinition(name, typeText), index);
}

bool TliteDB::rebuildWithColumn(const std::string& table, const std::string& definition, int index) {
    std::vector<std::string> definitions;
    if (!splitCreation(TableCreationStr(table), definitions)) return false;
    // The old names and the old body must be taken before the new definition goes in: the backup
    // table needs the old shape, and the copy back may name only columns that the backup has.
    const std::string oldNames = quotedNames(columnNames(table), ",");
    const std::string oldBody = joined(definitions, ", ");
    definitions.insert(definitions.begin() + static_cast<std::ptrdiff_t>(insertionPoint(definitions, index)),
                       definition);
    const std::string name = TsqlBase::quoteName(table);
    return inSavepoint([&] {
        // The backup has the old column order, so the first copy can use SELECT *. The copy back
        // names the old columns, which leaves the new one to its default in each existing row.
        return runAll({"DROP TABLE IF EXISTS t1_backup", "CREATE TABLE t1_backup (" + oldBody + ")",
                       "INSERT INTO `t1_backup` SELECT * FROM " + name, "DROP TABLE " + name,
                       "CREATE TABLE " + name + " (" + joined(definitions, ",") + ")",
                       "INSERT INTO " + name + " (" + oldNames + ") SELECT " + oldNames + " FROM `t1_backup`",
                       "DROP TABLE IF EXISTS t1_backup"});
    });
}

// The wanted list sets both the order and the selection: a column left out of it is dropped with
// its values, which is how the delete and rename methods below work.
bool TliteDB::ReorderColumns(const std::string& table, const TStringList& columnswanted) {
    const std::string tail = creationTail(TableCreationStr(table, columnswanted));
    if (tail.empty()) return false;
    const std::string names = quotedNames(columnswanted, ", ");
    const std::string name = TsqlBase::quoteName(table);
    return inSavepoint([&] {
        // The backup already has the final shape, so the values are picked by name on the way in,
        // and the table is then recreated from the same tail.
        return runAll({"DROP TABLE IF EXISTS t1_backup", "CREATE TABLE t1_backup " + tail,
                       "INSERT INTO `t1_backup` (" + names + ") SELECT " + names + " FROM " + name,
                       "DROP TABLE " + name, "CREATE TABLE " + name + " " + tail,
                       "INSERT INTO " + name + " (" + names + ") SELECT " + names + " FROM `t1_backup`",
                       "DROP TABLE IF EXISTS t1_backup"});
    });
}

bool TliteDB::runAll(const std::vector<std::string>& statements) {
    // The order matters, as later statements rely on earlier ones; the first failure ends the run,
    // and its false makes inSavepoint undo what was done.
    for (const std::string& sql : statements)
        if (!ExecSQL(sql)) return false;
    return true;
}

bool TliteDB::swapColumns(const std::string& table, const std::string& colnameA, const std::string& colnameB) {
    if (!tableExists(table)) return false;
    // This is a copy, because columnNames hands out a shared list that its next call refills.
    TStringList names = columnNames(table);
    const int a = names.indexOf(colnameA), b = names.indexOf(colnameB);
    if (a < 0 || b < 0) return false;
    const std::string first = names[a];
    names.set(a, names[b]);
    names.set(b, first);
    return ReorderColumns(table, names);
}

bool TliteDB::renameColumn(const std::string& table, const std::string& oldname, const std::string& newname) {
    if (!tableExists(table)) return false;
    TStringList names = columnNames(table);
    const int at = names.indexOf(oldname);
    // An existing target name is refused, since the new column must stand beside the old one for a
    // while.
    if (at < 0 || newname.empty() || names.indexOf(newname) >= 0) return false;
    // The type is read while the old column still exists, to be given to the new one.
    const int type = ColumnType(table, oldname);
    names.set(at, newname);
    // Renaming b to x in a, b, c first gives a, b, c, x, then copies b into x, and then reorders
    // to a, x, c, which drops b. The outer savepoint covers the three steps, so a failed reorder
    // also takes back the added column.
    return inSavepoint([&] {
        return addField(table, newname, type, "") &&
               ExecSQL("UPDATE " + TsqlBase::quoteName(table) + " SET " + TsqlBase::quoteName(newname) + " = " +
                       TsqlBase::quoteName(oldname)) &&
               ReorderColumns(table, names);
    });
}

bool TliteDB::DeleteColumn(const std::string& table, const std::string& name) {
    TStringList names = columnNames(table);
    const int at = names.indexOf(name);
    if (at < 0) return false;
    names.remove(at);
    return ReorderColumns(table, names);
}

bool TliteDB::DeleteColumns(const std::string& table, const std::string& barList) {
    TStringList names = columnNames(table);
    bool found = false;
    std::string rest = barList;
    while (!rest.empty()) {
        const int at = names.indexOf(Tos::GetnextEx(rest, '|'));
        // Names the table does not have are skipped: "b|zz|c" on a, b, c, d leaves a, d.
        if (at < 0) continue;
        names.remove(at);
        found = true;
    }
    // The table is rebuilt once for the whole list, and not at all when no name matched.
    return found && ReorderColumns(table, names);
}
