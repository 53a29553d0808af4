#pragma once
// The private copy of a file's table: a SQLite database on a new temporary file of the
// session and a cursor, with row ids and plain texts, on the copy's table, so that texts
// are held exactly as the file has them. The file stays in the temporary folder until
// that folder is cleared.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "database/i_sqlite_read.h"

// Rows appended to a table by one prepared statement, reused with each row's values bound:
// texts as they are, whole numbers, reals (NULL when not finite). Columns count from 0, in
// the table's order.
class TrowAppender {
public:
    TrowAppender(TliteDB& db, const std::string& table, int columns);
    ~TrowAppender() { db_.finish(stmt_); }
    TrowAppender(const TrowAppender&) = delete;
    TrowAppender& operator=(const TrowAppender&) = delete;

    void text(int col, const std::string& value);
    void whole(int col, int value);
    void real(int col, double value);
    void null(int col);
    // Inserts the bound row and clears the values; false when the statement fails.
    bool append();

private:
    TliteDB& db_;
    sqlite3_stmt* stmt_;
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
