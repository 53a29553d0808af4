/*
 * Inserts rows in groups through reused prepared statements, and builds the temporary database and
 * table they can go to. The setters fill the slots of the row being given, append closes that row,
 * and a full group or a flush sends the held rows through insertHeld, which picks a statement by
 * row count, binds, steps and resets it. TtempCopy opens its database on demand, makes the table
 * from a field list and puts a cursor on it. The cursor works on a plain pointer to the database,
 * so it is released first.
 */
#include "database/i_sql_temp_copy.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_os.h"
#include "foundation/i_base_unicode.h"

// One flat array holds a whole group: 3 columns and 4 rows a statement make 12 slots. Both numbers
// are clamped first, and values_ is declared after them, so it is sized from the clamped ones.
TrowAppender::TrowAppender(TliteDB& db, const std::string& table, int columns, int rowsPerStatement)
    : db_(db),
      table_(table),
      columns_(std::max(columns, 0)),
      rowsPerStatement_(std::max(rowsPerStatement, 1)),
      values_(static_cast<std::size_t>(columns_ * rowsPerStatement_)) {}

// Held rows go in before the statements are finished, so the database must outlive the appender.
// The result of this last insert is dropped; call flush beforehand to learn of a failure.
TrowAppender::~TrowAppender() {
    flush();
    db_.finish(full_);
    db_.finish(rest_);
}

void TrowAppender::text(int col, std::string_view value) {
    Tvalue& held = slot(col);
    held.kind = Tvalue::Kind::text;
    utf8ToUtf16(value, held.text);
}

void TrowAppender::whole(int col, int value) {
    Tvalue& held = slot(col);
    held.kind = Tvalue::Kind::whole;
    held.whole = value;
}

void TrowAppender::real(int col, double value) {
    if (!std::isfinite(value)) return null(col);
    Tvalue& held = slot(col);
    held.kind = Tvalue::Kind::real;
    held.real = value;
}

void TrowAppender::null(int col) { slot(col).kind = Tvalue::Kind::null; }

// With 3 rows a statement the first two calls only count, and the third inserts all three.
bool TrowAppender::append() {
    ++held_;
    return held_ < rowsPerStatement_ || insertHeld();
}

bool TrowAppender::flush() { return held_ == 0 || insertHeld(); }

sqlite3_stmt* TrowAppender::statement(int rows) {
    const bool full = rows == rowsPerStatement_;
    sqlite3_stmt*& stmt = full ? full_ : rest_;
    // The full statement always fits its group; the other is reused only for the same number of
    // rows. Ten rows at 4 a statement use the full one twice, then one made for 2.
    if (stmt && (full || restRows_ == rows)) return stmt;
    db_.finish(stmt);
    if (!full) restRows_ = rows;
    std::string marks;
    for (int i = 0; i < columns_; ++i) marks += i ? ", ?" : "?";
    std::string sql = "INSERT INTO " + TsqlBase::quoteName(table_) + " VALUES ";
    // Two columns and two rows give VALUES (?, ?), (?, ?).
    for (int row = 0; row < rows; ++row) sql += (row ? ", (" : "(") + marks + ")";
    stmt = db_.start(sql);
    return stmt;
}

bool TrowAppender::insertHeld() {
    const int rows = held_;
    // Cleared before the insert, so the next row starts at slot 0 again and rows of a failed
    // insert are not tried a second time.
    held_ = 0;
    sqlite3_stmt* stmt = statement(rows);
    // Parameters count from 1, row after row: with 3 columns, column 2 of the second row is slot 5
    // and parameter 6.
    for (int i = 0; stmt && i < rows * columns_; ++i) {
        Tvalue& held = values_[static_cast<std::size_t>(i)];
        switch (held.kind) {
            case Tvalue::Kind::text:
                // Held unchanged until the statement is reset.
                q->SQLite3_BindText16(stmt, i + 1, held.text.c_str(), static_cast<int>(held.text.size() * 2), nullptr);
                break;
            case Tvalue::Kind::whole: q->SQLite3_Bind_int(stmt, i + 1, held.whole); break;
            case Tvalue::Kind::real: q->SQLite3_Bind_double(stmt, i + 1, held.real); break;
            case Tvalue::Kind::null: q->SQLite3_BindNull(stmt, i + 1); break;
        }
        // Once bound, a slot goes back to NULL, so a column not given in a later row does not
        // repeat this value.
        held.kind = Tvalue::Kind::null;
    }
    if (!stmt) return false;
    db_.getnext(stmt);
    const bool done = db_.lastGetNext == sqlite::done;
    if (!done) db_.RaiseError("Error inserting a row", "INSERT");
    q->SQLite3_Reset(stmt);
    return done;
}

bool TtempCopy::open() {
    if (db && db->valid()) return true;
    db = std::make_unique<TliteDB>();
    db->setHeldReads(true);
    db->setfile(os->tempfilename("db"));
    return db->valid();
}

bool TtempCopy::makeTable(const std::string& table, const Tfields& fields) {
    // The old cursor goes before its table is replaced and before open may replace the database it
    // points to.
    lt.reset();
    if (!open()) return false;
    db->startTable(table);
    for (const auto& [name, ftType] : fields) db->addField(name, ftType);
    if (db->finishTable() < 0) return false;
    lt = std::make_unique<TliteRead>(db.get(), table);
    lt->setWithRowID(true);
    lt->setPlainTexts(true);
    return true;
}

void TtempCopy::free() {
    lt.reset();
    db.reset();
}
