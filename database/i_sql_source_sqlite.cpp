// TsqlSqliteSource: a SQLite database's tables through the table cursor.
#include "database/i_sql_source_sqlite.h"

#include "database/i_sqlite_read.h"
#include "foundation/i_base_text.h"

namespace {

const TsourceCaps kCaps{.tables = true,
                        .filter = true,
                        .sql = true,
                        .append = true,
                        .insertRows = true,
                        .swapRows = true,
                        .columnEdits = true,
                        .columnMoves = true,
                        .tableEdits = true,
                        .blobs = true,
                        .columnLists = true,
                        .textDates = true,
                        .rowLists = true,
                        .uniqueLists = true,
                        .extremes = true};

}  // namespace

TsqlSqliteSource::TsqlSqliteSource(const std::string& file) : ownDb(std::make_unique<TliteDB>()) {
    ownDb->setfile(file);
    // ldb is the pointer used throughout, whether the database is owned, as here, or borrowed
    // through a cursor.
    ldb = ownDb.get();
}

// Works on the caller's cursor and its database; ownDb and ownCursor stay empty, so neither is
// freed here, and both must outlive this source.
TsqlSqliteSource::TsqlSqliteSource(TliteRead& table, const std::string& wherestr)
    : ldb(table.db), lt(&table), chosen(table.name()) {
    readCursorFields();
    table.refreshIDs(wherestr, "");
}

// Defined here, where the types held by the owning pointers are complete.
TsqlSqliteSource::~TsqlSqliteSource() = default;

const TsourceCaps& TsqlSqliteSource::caps() const { return kCaps; }

const TStringList* TsqlSqliteSource::tables() const { return &ldb->tables(); }

bool TsqlSqliteSource::chooseTable(const std::string& name) {
    chosen = name;
    // Cleared before the cursor is freed, so lt is not left pointing at a destroyed object.
    lt = nullptr;
    ownCursor.reset();
    // Runs with no cursor set, which remains the state when the name is not in the database.
    readCursorFields();
    // An unknown table still counts as chosen, but lt stays null; the cell methods below test for
    // that.
    if (ldb->tables().indexOf(name) < 0) return true;
    ownCursor = std::make_unique<TliteRead>(ldb, name);
    ownCursor->setPlainTexts(true);  // as cell reads and writes take them
    lt = ownCursor.get();
    // The fields are read a second time, now from the new cursor.
    readCursorFields();
    return true;
}

bSet TsqlSqliteSource::types() const {
    bSet set;
    for (const int code : {1, 3, 5, 6, 9, 10, 11, 15, 16, 17, 26, 27, 28, 29, 51, 52, 54, 61, 67})
        set.set(static_cast<std::size_t>(code));
    return set;
}

// Without a cursor the answer is false, not null.
bool TsqlSqliteSource::isNull(int col, int row) { return lt && lt->getNull(col, row); }

const TmemStream* TsqlSqliteSource::mem(int col, int row) { return lt ? lt->getmem(col, row) : nullptr; }

void TsqlSqliteSource::setMem(int col, int row, const TmemStream* stream) {
    if (lt) lt->setmem(col, row, stream);
}

// Null without a cursor, so callers must test the result.
const TmemStream* TsqlSqliteSource::columnMem(const std::string& colName, const std::string& wherestr) {
    return lt ? lt->getColumnMem(colName, wherestr) : nullptr;
}

void TsqlSqliteSource::setFilter(const std::string& value) {
    // An unchanged condition is not set again, which leaves the cursor as it is.
    if (lt && lt->getwherestr() != value) lt->setwherestr(value);
}

bool TsqlSqliteSource::addTable(const std::string& name) {
    // An existing table is refused before the definition is started.
    if (ldb->tableExists(name)) return false;
    ldb->startTable(name);
    ldb->addField("ID", 3);
    // The three calls belong together in this order: start, add fields, finish. A negative result
    // from finishTable means failure.
    return ldb->finishTable() >= 0;
}

bool TsqlSqliteSource::deleteTable(const std::string& name) { return ldb->deleteTable(name); }

bool TsqlSqliteSource::importTable(const std::string& tablename, TliteRead& lr, const std::string& wherestr,
                                   const TStringList* colList) {
    // The current table is never replaced under its cursor; another table of that name
    // is replaced only once the copy has succeeded.
    if (lowerAscii(tablename) == lowerAscii(chosen)) return false;
    // The source is named by its database and table, so a filter set on lr plays no part; only
    // wherestr picks the rows. A null column list is passed on as an empty one.
    return ldb->ImportTable(tablename, lr.db->database(), lr.name(), wherestr, colList ? *colList : TStringList());
}

void TsqlSqliteSource::execSQL(const std::string& sql, bool) { ldb->ExecSQL(sql); }
