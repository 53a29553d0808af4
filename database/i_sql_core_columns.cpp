// TsqlCore: adding, inserting, deleting and swapping columns.
#include "database/i_sql_core.h"

#include "database/i_mysql.h"

std::string TsqlCore::quotedName(const std::string& name) const {
    if (source) return source->quotedName(name);
    switch (kind()) {
        case TsourceKind::mysql: return Tmysql::quoteName(name);
        default: return TsqlBase::quoteName(name);
    }
}

bool TsqlCore::runChange(const std::string& sql) { return mysql->ExecSQL(sql); }

void TsqlCore::rereadColumns() {
    if (source) {
        if (!source->rereadColumns()) return;
        ffields = source->fields();
        if (const std::optional<bool> autoKey = source->primaryAutoKey()) fautoInc = *autoKey;
        // Choosing the table again showed all its rows.
        return reapplyFilter();
    }
    switch (kind()) {
        case TsourceKind::mysql:
            mysql->setTable(ftable);
            ffields = &mysql->fields();
            break;
        default: return;
    }
    // Choosing the table again showed all its rows.
    reapplyFilter();
}

bool TsqlCore::insertColumn(int index, const std::string& name, const std::string& Default, int ftType) {
    if (!caps().columnEdits) return false;
    const bool inserted = source->insertColumn(index, name, Default, ftType);
    rereadColumns();
    return inserted;
}

bool TsqlCore::addColumn(const std::string& name, const std::string& Default, int ftType) {
    bool added = false;
    if (source) {
        if (!caps().columnEdits) return false;
        added = source->addColumn(name, Default, ftType);
        rereadColumns();
        return added;
    }
    switch (kind()) {
        case TsourceKind::mysql:
            runChange("ALTER TABLE " + quotedName(ftable) + " ADD " + quotedName(name) + " " +
                      columnTypeWord(ftType, true));
            break;
        default: return false;
    }
    rereadColumns();
    return added;
}

bool TsqlCore::deleteColumn(int col) {
    if (col < 0 || col >= fcols) return false;
    if (source) {
        if (caps().columnEdits && source->deleteColumn(col)) rereadColumns();
        // Callers take the column lists again rather than this answer.
        return false;
    }
    switch (kind()) {
        case TsourceKind::mysql:
            runChange("ALTER TABLE " + quotedName(ftable) + " DROP COLUMN " + quotedName(fields()[col]));
            break;
        default: return false;
    }
    rereadColumns();
    // Callers take the column lists again rather than this answer.
    return false;
}

bool TsqlCore::swapColumns(int a, int b) {
    if (!caps().columnEdits) return false;
    bool moved = false;
    const bool swapped = source->swapColumns(a, b, moved);
    if (moved) rereadColumns();
    return swapped;
}
