// TsqlCore: writing cells, appending, deleting, inserting and swapping rows, and setting a
// column over many rows.
#include "database/i_sql_core.h"

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_text.h"

// The member itself goes in by reference, so setFilter assigns it to itself and reads on from it.
// setFilter must therefore not clear filter before it has finished with its argument.
void TsqlCore::reapplyFilter() { setFilter(filter); }

void TsqlCore::recountAfterWrite() {
    if (caps().rereadsAfterWrites) refresh();
}

// --- cells ---

void TsqlCore::setitem(int col, int row, const std::string& value) {
    // A row equal to frows, or a negative one, passes on purpose and means append. With 5 rows, 0
    // to 4 are written in place, 5 and -1 append, and 6 does nothing.
    if (col < 0 || col >= fcols || row > frows || !ffields) return;
    if (row >= 0 && row < frows) {
        source->write(col, row, value);
        return recountAfterWrite();
    }
    if (!caps().append) return;
    source->append(col, value, sqlReady());
    refresh();
}

bool TsqlCore::beginWrites() { return source && source->beginWrites(); }

// Having no source counts as success, as there is nothing to commit. setCalculated comes here only
// after beginWrites has returned true.
bool TsqlCore::endWrites() { return !source || source->endWrites(); }

TsqlSource::TliteralOf TsqlCore::sqlReady() {
    // The lambda holds this, so a source must not keep it beyond the life of the TsqlCore.
    return [this](int col, const std::string& value) { return sqlReadyValue(col, value); };
}

// --- appending ---

bool TsqlCore::NewRow(const std::string& colname, const std::string& value) {
    if (!caps().append) return false;
    const bool added = source->newRow(colname, value, sqlReady());
    refresh();
    return added;
}

int TsqlCore::addRow(const std::string& colname, const std::string& value) {
    if (!colname.empty()) {
        const int col = fields().indexOf(colname);
        if (col < 0) return -1;
        // Row -1 takes the append branch of setitem, which refreshes before it returns, so frows
        // is read below only after that.
        setitem(col, -1, value);
        return source ? source->appendedRow(frows, true) : frows - 1;
    }
    if (!caps().append || !source->appendEmpty()) return -1;
    refresh();
    return source->appendedRow(frows, false);
}

// --- deleting, inserting and swapping rows ---

bool TsqlCore::deleterow(int row) {
    if (!source || row < 0 || row >= frows) return false;
    const bool deleted = source->deleteRow(row, frows);
    // A failed delete is followed by a refresh as well where the source wants its rows read again
    // after writes.
    if (deleted || caps().rereadsAfterWrites) refresh();
    return deleted;
}

bool TsqlCore::deleterows(const TiList& rowList) {
    if (kind() == TsourceKind::none) return false;
    // Goes from the back so that a deletion shifts only rows already dealt with, which needs
    // rowList in ascending order. For 2 and 5, row 5 goes first and 2 still names the same row;
    // the other way round the old row 5 would have become 4. Single failures do not change the
    // result.
    for (auto row = rowList.rbegin(); row != rowList.rend(); ++row) deleterow(*row);
    return true;
}

bool TsqlCore::deleterows(const TboolList& flags) {
    if (kind() == TsourceKind::none) return false;
    // The index is a signed int because the loop ends when it reaches -1, which is also where an
    // empty list starts.
    for (int row = static_cast<int>(flags.size()) - 1; row >= 0; --row)
        if (flags[static_cast<std::size_t>(row)]) deleterow(row);
    return true;
}

bool TsqlCore::insertNewRow(int insertionRow, bool asCopy) {
    if (!caps().insertRows) return false;
    const bool inserted = source->insertRow(insertionRow, asCopy);
    refresh();
    return inserted;
}

bool TsqlCore::swapRows(int rowA, int rowB) { return caps().swapRows && source->swapRows(rowA, rowB); }

// --- many rows of one column ---

std::string TsqlCore::updateStatement(int col, const std::string& value, const std::string& condition) {
    const std::string literal = sqlReadyValue(col, value);
    // An empty literal means the value was refused, and sqlReadyValue has already reported it; the
    // empty statement passes the refusal on.
    if (literal.empty()) return {};
    std::string sql = "UPDATE " + quotedName(ftable) + " SET " + quotedName(fields()[col]) + " = " + literal;
    // The condition is added as it stands, so it must already be finished SQL with its names and
    // values quoted.
    if (!condition.empty()) sql += " WHERE " + condition;
    return sql;
}

void TsqlCore::setValuesTo(int col, const std::string& value) {
    if (!source || col < 0 || col >= fcols) return;
    // The source gets the current filter along with the value, and a callback that builds an
    // UPDATE statement only if the source calls it.
    source->setAll(col, value, getFilter(), updateOf());
    recountAfterWrite();
}

void TsqlCore::setValuesTo(int col, const TiList& rowList, const std::string& value) {
    if (!source || col < 0 || col >= fcols) return;
    source->setValues(col, rowList, value, updateOf());
    recountAfterWrite();
}

TsqlSource::TupdateOf TsqlCore::updateOf() {
    return [this](int col, const std::string& value, const std::string& condition) {
        return updateStatement(col, value, condition);
    };
}

bool TsqlCore::setColumnValue(const std::string& colName, const std::string& wherestr, const std::string& value) {
    if (!caps().sql) return false;
    const bool done = source->setColumnValue(colName, wherestr, value);
    recountAfterWrite();
    return done;
}

// Names in conditions go in backticks, which every back end reads (ODBC turns them into its
// driver's quotes).
std::string TsqlCore::matchCondition(const std::string& colName, const std::string& value) const {
    const int col = fields().indexOf(colName);
    if (col < 0) return {};
    // Unlike sqlReadyValue, literalOf skips the conversion from the display form and reports
    // nothing, so a value that does not suit the column just leaves the condition empty.
    const std::string literal = literalOf(col, value);
    // NULL is turned away because in SQL a comparison "= NULL" is true for no row.
    if (literal.empty() || literal == "NULL") return {};
    return TsqlBase::quoteName(fields()[col]) + " = " + literal;
}
