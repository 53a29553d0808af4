#pragma once
// The private copy of a file's table: a SQLite database on a new temporary file of the
// session and a cursor, with row ids and plain texts, on the copy's table, so that texts
// are held exactly as the file has them. The file stays in the temporary folder until
// that folder is cleared. The copy's cells are read under a held read (TliteDB's held
// reads): a writer of another connection waits for it up to 50 ms.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database/i_sqlite_read.h"

// Rows appended to a table by prepared statements of rowsPerStatement rows each, reused with
// the rows' values bound: texts as they are, whole numbers, reals (NULL when not finite).
// The values of a row are held until its statement's rows are all there; flush (or the end
// of the appender) inserts the rows still held by a statement of their number. A value not
// given is NULL. Columns count from 0, in the table's order.
class TrowAppender {
public:
    TrowAppender(TliteDB& db, const std::string& table, int columns, int rowsPerStatement = 1);
    // Rows inserted by one statement: many, within the 999 values a statement of any SQLite
    // library may bind.
    static int rowsPerInsert(std::size_t columns) {
        return static_cast<int>(std::clamp<std::size_t>(999 / std::max<std::size_t>(columns, 1), 1, 64));
    }
    ~TrowAppender();
    TrowAppender(const TrowAppender&) = delete;
    TrowAppender& operator=(const TrowAppender&) = delete;

    void text(int col, std::string_view value);
    void whole(int col, int value);
    void real(int col, double value);
    void null(int col);
    // Ends the row: inserted once its statement's rows are all there; false when an insert
    // failed.
    bool append();
    // Inserts the rows still held; false when that fails.
    bool flush();

private:
    struct Tvalue {
        enum class Kind { null, text, whole, real } kind = Kind::null;
        int whole = 0;
        double real = 0;
        std::u16string text;
    };
    // The value of the column in the row being given.
    Tvalue& slot(int col) { return values_[static_cast<std::size_t>(held_ * columns_ + col)]; }
    // The statement inserting that many rows, made on first need.
    sqlite3_stmt* statement(int rows);
    // Binds the rows held to the statement of their number and steps it.
    bool insertHeld();

    TliteDB& db_;
    const std::string table_;
    const int columns_;
    const int rowsPerStatement_;
    sqlite3_stmt* full_ = nullptr;  // of rowsPerStatement rows
    sqlite3_stmt* rest_ = nullptr;  // of fewer, at the end
    int restRows_ = 0;
    std::vector<Tvalue> values_;  // row by row, of the rows held and the row being given
    int held_ = 0;  // complete rows held
};

class TtempCopy {
public:
    using Tfields = std::vector<std::pair<std::string, int>>;  // name and type code

    TliteDB* database() const { return db.get(); }
    TliteRead* cursor() const { return lt.get(); }
    // Makes and opens the database when there is none; false when it cannot be opened.
    bool open();
    // Replaces the table by one of these columns and opens the cursor on it; false when the table cannot be made.
    bool makeTable(const std::string& table, const Tfields& fields);
    // Writes the whole table through write, the cursor's standing filter put aside meanwhile.
    template <class F>
    bool writeWhole(F&& write) {
        const std::string filter = lt->getwherestr();
        lt->setwherestr("");
        const bool ok = write(*lt);
        lt->setwherestr(filter);
        return ok;
    }
    // Frees the cursor, then the database.
    void free();

private:
    std::unique_ptr<TliteDB> db;
    std::unique_ptr<TliteRead> lt;
};
