#include "database/i_sql_temp_copy.h"

#include <cmath>

#include "foundation/i_base_os.h"
#include "foundation/i_base_unicode.h"

TrowAppender::TrowAppender(TliteDB& db, const std::string& table, int columns) : db_(db) {
    std::string marks;
    for (int i = 0; i < columns; ++i) marks += i ? ", ?" : "?";
    stmt_ = db_.start("INSERT INTO " + TsqlBase::quoteName(table) + " VALUES (" + marks + ")");
}

void TrowAppender::text(int col, const std::string& value) {
    const std::u16string stored = utf8ToUtf16(value);
    q->SQLite3_BindText16(stmt_, col + 1, stored.c_str(), static_cast<int>(stored.size() * 2), sqlite::transient);
}

void TrowAppender::whole(int col, int value) { q->SQLite3_Bind_int(stmt_, col + 1, value); }

void TrowAppender::real(int col, double value) {
    if (std::isfinite(value))
        q->SQLite3_Bind_double(stmt_, col + 1, value);
    else
        null(col);
}

void TrowAppender::null(int col) { q->SQLite3_BindNull(stmt_, col + 1); }

bool TrowAppender::append() {
    if (!stmt_) return false;
    db_.getnext(stmt_);
    const bool done = db_.lastGetNext == sqlite::done;
    if (!done) db_.RaiseError("Error inserting a row", "INSERT");
    q->SQLite3_Reset(stmt_);
    q->SQLite3_Clear_Bindings(stmt_);
    return done;
}

bool TtempCopy::open() {
    if (db && db->valid()) return true;
    db = std::make_unique<TliteDB>();
    db->setfile(os->tempfilename("db"));
    return db->valid();
}

bool TtempCopy::makeTable(const std::string& table, const Tfields& fields) {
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
