// TsqlCursorSource: the table front's operations on a table cursor.
#include "database/i_sql_source_cursor.h"

#include "database/i_sql_calculated.h"
#include "database/i_sqlite_read.h"

// Carries table operations over to a SQLite table cursor that the derived class supplies through
// cursor(). The column names kept in cursorFields translate between column index and name, so this
// method has to run again once the cursor has re-read its columns. Lookups without a cursor give
// an empty, zero or false answer, while write, append and deleteRow require one. Bulk changes take
// their SQL from a callback and pass through runUpdate to execSQL. Edits report through
// markChanged, which lets a source working on a private copy know that it must be written back.
void TsqlCursorSource::readCursorFields() {
    cursorFields.clear();
    if (TliteRead* lr = cursor()) {
        for (const auto& column : lr->columns()) cursorFields.add(column->name, column->ftType);
    }
}

// Reading the ids again under the cursor's own filter makes row positions match the table as it is
// now, which insertRow and swapRows rely on when they turn a position into an id.
TliteRead* TsqlCursorSource::refreshedCursor() {
    TliteRead* lr = cursor();
    if (lr) lr->refreshIDs(lr->getwherestr(), "");
    return lr;
}

// Without a cursor both outputs keep the values the caller gave them.
void TsqlCursorSource::count(int& cols, int& rows) {
    if (TliteRead* lr = refreshedCursor()) {
        cols = lr->columnCount();
        rows = lr->idCount();
    }
}

// Unlike count, this does not read the ids again, so it reports the rows as the cursor last found
// them.
void TsqlCursorSource::rowsHeld(int& rows) {
    if (cursor()) rows = cursor()->rows();
}

int TsqlCursorSource::fieldType(int col) const {
    TliteRead* lr = cursor();
    if (!lr || col < 0 || col >= lr->columnCount()) return -1;
    return lr->columns()[static_cast<std::size_t>(col)]->ftType;
}

std::string TsqlCursorSource::quotedName(const std::string& name) const { return TsqlBase::quoteName(name); }

std::string TsqlCursorSource::textLiteral(const std::string& text) const { return TsqlBase::q(text); }

// --- cells ---

bool TsqlCursorSource::goToRow(int row) { return cursor() && cursor()->getRow(row, true); }

std::string TsqlCursorSource::text(int col, int row) { return cursor() ? cursor()->getstr(col, row) : std::string(); }

bool TsqlCursorSource::number(int col, int row, double& value) {
    return cursor() && cursor()->getreal(col, row, value);
}

std::string TsqlCursorSource::rowValue(int col) { return cursor() ? cursor()->getItem(col).gets() : std::string(); }

std::string TsqlCursorSource::rowValue(const std::string& colName) {
    return cursor() ? cursor()->getnamed(colName).gets() : std::string();
}

// --- whole columns ---

std::string TsqlCursorSource::columnValue(const std::string& colName, const std::string& wherestr) {
    return cursor() ? cursor()->getColumnValue(colName, wherestr) : std::string();
}

std::string TsqlCursorSource::columnValues(int col) {
    return cursor() ? cursor()->getColumnValues(col) : std::string();
}

void TsqlCursorSource::columnValues(int col, TStringList& list) {
    list.clear();
    // The list was cleared first, so a missing cursor or a column out of range yields an empty
    // list, not leftovers from an earlier call.
    if (cursor() && col >= 0 && col < cursorFields.count()) cursor()->getColumnValues(cursorFields[col], "", list);
}

void TsqlCursorSource::keyValues(int col1, int col2, TStringList& list) {
    list.clear();
    if (cursor()) cursor()->getKeyValues(col1, col2, list);
}

void TsqlCursorSource::uniqueValues(const std::string& colName, const std::string& wherestr, TStringList& list) {
    list.clear();
    if (TliteRead* lr = cursor()) lr->db->UniqueValuesList(lr->name(), colName, wherestr, list);
}

double TsqlCursorSource::total(const std::string& colName, const std::string& wherestr) {
    TliteRead* lr = cursor();
    return lr ? lr->db->getTotal(lr->name(), colName, wherestr) : 0;
}

void TsqlCursorSource::minMax(int col, double& min, double& max) {
    if (TliteRead* lr = cursor()) {
        min = lr->getItem(col).getMin();
        max = lr->getItem(col).getMax();
    }
}

// --- filter and lookups ---

void TsqlCursorSource::setFilter(const std::string& value) {
    if (cursor()) cursor()->setwherestr(value);
}

bool TsqlCursorSource::findRow(const std::string& wherestr) { return cursor() && cursor()->getRow(wherestr, true); }

bool TsqlCursorSource::findRow(const std::string& idcol, const std::string& value) {
    return cursor() && cursor()->getRow(idcol, value);
}

void TsqlCursorSource::keepRows(const std::string& idcol, const TStringList& values, const TliteralOf& literalOf,
                                int& rows) {
    if (!cursor()) return;
    TliteRead& lr = *cursor();
    const int col = lr.columnIndex(idcol);
    std::string literals;
    // An unknown column gives col = -1 and skips the loop. The literals then stay empty, the
    // condition becomes "0", and columns() is not indexed with -1.
    for (int i = 0; col >= 0 && i < values.count(); ++i) {
        const std::string literal = literalOf(col, values[i]);
        // NULL is left out because IN does not match it. Literals 3 and 7 are joined as "3, 7".
        if (!literal.empty() && literal != "NULL") literals += (literals.empty() ? "" : ", ") + literal;
    }
    // A value that is no literal of the column matches no row.
    const std::string condition =
        literals.empty()
            ? "0"
            : TsqlBase::quoteName(lr.columns()[static_cast<std::size_t>(col)]->name) + " IN (" + literals + ")";
    // The parentheses matter when the standing filter contains OR: "a = 1 OR b = 2" must become
    // "(a = 1 OR b = 2) AND ...", as AND binds tighter and would otherwise apply to the second
    // half only.
    const std::string standing = lr.getwherestr();
    lr.refreshIDs(standing.empty() ? condition : "(" + standing + ") AND " + condition, "");
    rows = lr.rows();
}

int TsqlCursorSource::rowCount(const std::string& wherestr) {
    return cursor() ? cursor()->GetRowCount(wherestr) : 0;
}

void TsqlCursorSource::rowIds(TiList& list, const std::string& wherestr) {
    if (TliteRead* lr = cursor()) {
        // The ids are read into the cursor itself, so afterwards it holds the rows of wherestr,
        // not those it held before.
        lr->refreshIDs(wherestr, "");
        list = lr->ids();
    }
}

// --- cells and rows ---

void TsqlCursorSource::write(int col, int row, const std::string& value) {
    cursor()->setstr(col, row, value);
    markChanged();
}

bool TsqlCursorSource::beginWrites() {
    TliteRead* c = cursor();
    // A transaction already running belongs to someone else, so the batch is refused. Call
    // endWrites only after a true result, or it would end a transaction that was not begun here.
    if (!c || !c->db || c->db->inTransaction() || !c->db->beginUpdate()) return false;
    c->setWritesJoinTransaction(true);
    return true;
}

bool TsqlCursorSource::endWrites() {
    TliteRead* c = cursor();
    if (!c || !c->db) return false;
    // Joining is switched off before the transaction ends, so later single writes do not count on
    // a transaction that is gone.
    c->setWritesJoinTransaction(false);
    return c->db->endUpdate();
}

bool TsqlCursorSource::append(int col, const std::string& value, const TliteralOf&) {
    TliteRead& lr = *cursor();
    TLiteColumn& column = lr.getItem(col);
    // A text goes in bound, as it stands, whatever form a cursor set from outside holds texts in.
    bool added = false;
    // Generic type 1 is text and goes to the database directly; other types are placed in the
    // cursor's column and inserted as a new row from there.
    if (TsqlBase::genericType(column.ftType) == 1) {
        added = lr.db->addNewValue(lr.name(), column.name, value);
    } else {
        column.sets(value);
        added = lr.insertNew();
    }
    markChanged();
    return added;
}

bool TsqlCursorSource::newRow(const std::string& colName, const std::string& value,
                              const TliteralOf& sqlReady) {
    const int col = cursorFields.indexOf(colName);
    if (col < 0) return false;
    // The result of append is not used; success is judged by whether the cursor then reports a
    // last row id of zero or more.
    append(col, value, sqlReady);
    return appendedRow(0, true) >= 0;
}

bool TsqlCursorSource::appendEmpty() {
    if (!cursor()) return false;
    cursor()->addNewRow();
    markChanged();
    return true;
}

int TsqlCursorSource::appendedRow(int rows, bool throughColumn) const {
    // A row added through a column is located by asking the cursor; otherwise the caller's own
    // number is handed back unchanged.
    return throughColumn ? cursor()->getLastRowID() : rows;
}

bool TsqlCursorSource::deleteRow(int row, int) {
    cursor()->Delete(row);
    markChanged();
    return true;
}

bool TsqlCursorSource::insertRow(int row, bool asCopy) {
    TliteRead* lr = refreshedCursor();
    int id = 0;
    // The row position is resolved to an id before anything is changed, so a position without an
    // id returns false and leaves the table unmarked.
    if (!lr || !lr->idOf(row, id)) return false;
    const bool inserted = lr->insertNewRow(id, asCopy);
    markChanged();
    return inserted;
}

bool TsqlCursorSource::swapRows(int rowA, int rowB) {
    TliteRead* lr = refreshedCursor();
    int idA = 0, idB = 0;
    // Both ids must be found before the swap starts, so one bad position cannot leave half an
    // exchange.
    if (!lr || !lr->idOf(rowA, idA) || !lr->idOf(rowB, idB)) return false;
    markChanged();
    return lr->swapRows(idA, idB);
}

void TsqlCursorSource::setAll(int col, const std::string& value, const std::string& filter,
                              const TupdateOf& updateOf) {
    const std::string sql = updateOf(col, value, filter);
    if (!sql.empty()) runUpdate(sql);
}

void TsqlCursorSource::setValues(int col, const TiList& rows, const std::string& value, const TupdateOf& updateOf) {
    // The list holds ROWIDs, not row positions: 4 and 9 give the filter "ROWID in (4, 9)". An
    // empty list ends here without building a statement.
    if (rows.empty()) return;
    std::string ids;
    for (const std::int32_t id : rows) ids += (ids.empty() ? "" : ", ") + std::to_string(id);
    const std::string sql = updateOf(col, value, "ROWID in (" + ids + ")");
    if (!sql.empty()) runUpdate(sql);
}

std::optional<bool> TsqlCursorSource::setCalculated(int col, const TformulaOf& formulaOf) {
    TliteRead* lr = cursor();
    if (!lr) return false;
    // The column values of the row the cursor holds, by name as the front finds them.
    const TcolumnValue value = [this, lr](const std::string& name) -> std::optional<std::string> {
        // A name that is not a column gives nullopt, which the formula can tell apart from a
        // column holding an empty text.
        const int at = cursorFields.indexOf(name);
        if (at < 0) return std::nullopt;
        return lr->getItem(at).gets();
    };
    // The formula is fetched and evaluated anew for each row that setColumnByRow visits; the value
    // lookup reads from the same cursor, so names resolve to that row's cells.
    const bool written = lr->setColumnByRow(col, [&](int row) { return calculated(row, formulaOf(row), value); });
    markChanged();
    return written;
}

bool TsqlCursorSource::setColumnValue(const std::string& colName, const std::string& wherestr,
                                      const std::string& value) {
    if (!cursor()) return false;
    const bool done = cursor()->setColumnValue(colName, wherestr, value);
    markChanged();
    return done;
}

void TsqlCursorSource::runUpdate(const std::string& sql) { execSQL(sql, true); }

// --- columns ---

bool TsqlCursorSource::rereadColumns() {
    if (!cursor()) return false;
    // The cursor must refresh before its names are copied, or cursorFields would keep the old
    // columns and later index lookups would hit the wrong one. The change mark for insertColumn
    // and deleteColumn is also set here, as they set none themselves.
    cursor()->refresh();
    readCursorFields();
    markChanged();
    return true;
}

bool TsqlCursorSource::insertColumn(int index, const std::string& name, const std::string& Default, int ftType) {
    return cursor() && cursor()->db->insertField(cursor()->name(), name, ftType, index, Default);
}

bool TsqlCursorSource::addColumn(const std::string& name, const std::string& Default, int ftType) {
    return insertColumn(-1, name, Default, ftType);
}

bool TsqlCursorSource::deleteColumn(int col) {
    if (!cursor()) return false;
    cursor()->db->DeleteColumn(cursor()->name(), cursorFields[col]);
    return true;
}

bool TsqlCursorSource::swapColumns(int a, int b, bool& moved) {
    markChanged();
    const int n = cursor() ? cursor()->columnCount() : 0;
    // The range check fills moved and also guards the swap: without a cursor n is 0, so moved is
    // false and the cursor is not touched.
    moved = a >= 0 && b >= 0 && a < n && b < n;
    return moved && cursor()->db->swapColumns(cursor()->name(), cursorFields[a], cursorFields[b]);
}

void TsqlCursorSource::execSQL(const std::string& sql, bool isAchange) {
    TliteDB* db = cursor() ? cursor()->db : nullptr;
    if (!db) return;
    db->ExecSQL(sql);
    // A statement that changes nothing keeps changes already pending.
    if (isAchange) markChanged();
}
