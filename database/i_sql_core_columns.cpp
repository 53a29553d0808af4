// TsqlCore: adding, inserting, deleting and swapping columns.
#include "database/i_sql_core.h"


// The source comes first because its quoting may differ from the general one, which serves only
// while no source is open.
std::string TsqlCore::quotedName(const std::string& name) const {
    return source ? source->quotedName(name) : TsqlBase::quoteName(name);
}

void TsqlCore::rereadColumns() {
    // When the source answers false nothing below runs, so the column list, the key flag and the
    // filter stay as they were.
    if (!source || !source->rereadColumns()) return;
    ffields = source->fields();
    if (const std::optional<bool> autoKey = source->primaryAutoKey()) fautoInc = *autoKey;
    // Choosing the table again showed all its rows.
    reapplyFilter();
}

bool TsqlCore::insertColumn(int index, const std::string& name, const std::string& Default, int ftType) {
    if (!caps().columnMoves) return false;
    const bool inserted = source->insertColumn(index, name, Default, ftType);
    // Asked for after a failed insert too: whether there is anything to take over is for the
    // source to say, not for the result.
    rereadColumns();
    return inserted;
}

bool TsqlCore::addColumn(const std::string& name, const std::string& Default, int ftType) {
    if (!caps().columnEdits) return false;
    const bool added = source->addColumn(name, Default, ftType);
    rereadColumns();
    return added;
}

bool TsqlCore::deleteColumn(int col) {
    if (col < 0 || col >= fcols) return false;
    if (caps().columnEdits && source->deleteColumn(col)) rereadColumns();
    // Callers take the column lists again rather than this answer.
    return false;
}

bool TsqlCore::swapColumns(int a, int b) {
    if (!caps().columnMoves) return false;
    bool moved = false;
    const bool swapped = source->swapColumns(a, b, moved);
    // The source reports moved apart from its result, so a swap that ends in false after moving
    // something still has its columns read again.
    if (moved) rereadColumns();
    return swapped;
}
