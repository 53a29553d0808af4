// Merging another file's table into a local table through two table cursors.
#include "database/i_sqlite_read.h"

namespace {

// The condition that finds the local rows matching the other cursor's row on every index
// column, each value as a string literal of its stored form; empty without index columns.
std::string matchOf(TliteRead& other, const TStringList& indexcols) {
    std::string condition;
    for (int i = 0; i < indexcols.count(); ++i) {
        TLiteColumn& column = other.getnamed(indexcols[i]);
        const std::string value =
            column.startIndex >= 0 ? other.db->getstr(other.statement(), column.startIndex) : std::string();
        condition += (condition.empty() ? "" : " AND ") + TsqlBase::quoteName(indexcols[i]) + " = " + TsqlBase::q(value);
    }
    return condition;
}

}  // namespace

bool TliteDB::mergeTables(const std::string& localTable, const std::string& database, const std::string& table,
                          const TStringList& indexcols, const std::string& wherestr) {
    if (!tableExists(localTable) || !TsqlBase::isSQLite(database)) return false;
    TliteDB otherDB;
    otherDB.setfile(database);
    if (!otherDB.valid() || !otherDB.tableExists(table)) return false;
    TliteRead local(this, localTable);
    TliteRead other(&otherDB, table);
    for (const auto& column : other.columns())
        if (local.FindOrAddCol(column->name, column->ftType) < 0) return false;
    return inSavepoint([&] {
        if (!other.StartRead(wherestr)) return false;
        while (other.nextRow()) {
            const std::string match = matchOf(other, indexcols);
            const bool update = !match.empty() && local.exists(match);
            local.clearvalues();
            for (int i = 0; i < other.columnCount(); ++i) {
                TLiteColumn& source = other.getItem(i);
                const int at = local.columnIndex(source.name);
                if (at < 0 || local.columns()[static_cast<std::size_t>(at)]->primary) continue;
                local.getItem(at).assign(source);
            }
            if (!(update ? local.update(match) : local.insertNew())) return false;
        }
        return true;
    });
}
