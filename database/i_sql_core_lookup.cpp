// TsqlCore: lookups by value and by condition. Each leaves as the table's rows what the
// back end now holds.
#include "database/i_sql_core.h"


void TsqlCore::takeBackEndRows() {
    if (source) source->rowsHeld(frows);
}

bool TsqlCore::getRow(const std::string& wherestr) {
    if (!caps().filter) return false;
    const bool found = source->findRow(wherestr);
    // Done before the result is returned and also when nothing was found, so the row count follows
    // the source and not the success of the lookup.
    takeBackEndRows();
    return found;
}

bool TsqlCore::getRow(const std::string& idcol, const std::string& value) {
    if (!source) return false;
    const bool found = source->findRow(idcol, value);
    takeBackEndRows();
    return found;
}

int TsqlCore::getRows(const std::string& idcol, const TStringList& values) {
    if (!caps().rowLists) return 0;
    // The values go through literalOf, so they are taken in the back end's own form, and one that
    // does not suit the column gives an empty literal without an error report.
    source->keepRows(idcol, values, [this](int col, const std::string& value) { return literalOf(col, value); }, frows);
    return frows;
}

int TsqlCore::getRowCount(const std::string& wherestr) {
    if (!caps().filter) return 0;
    const int count = source->rowCount(wherestr);
    // Counting is more than a question here: the rows are taken from the source again afterwards,
    // as after a lookup.
    takeBackEndRows();
    return count;
}

void TsqlCore::GetRowIDs(TiList& list, const std::string& wherestr) {
    if (!source) return;
    source->rowIds(list, wherestr);
    if (caps().filter) takeBackEndRows();
}
