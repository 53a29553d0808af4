// TsqlDbaseSource: a dBase file through its private copy.
#include "database/i_sql_source_dbase.h"

#include "database/i_sqlite_read.h"

namespace {

// Edits a dBase table through a private copy, using the shared cursor operations of the base
// class. The constructor names the file to the copy first and reads the field names afterwards,
// since these come from the cursor.
const TsourceCaps kCaps{.filter = true,
                        .sql = true,
                        .append = true,
                        .insertRows = true,
                        .swapRows = true,
                        .columnEdits = true,
                        .columnMoves = true,
                        .columnLists = true,
                        .textDates = true,
                        .rowLists = true,
                        .uniqueLists = true,
                        .extremes = true};

}  // namespace

const TsourceCaps& TsqlDbaseSource::caps() const { return kCaps; }

TsqlDbaseSource::TsqlDbaseSource(const std::string& file) {
    copy.setname(file);
    readCursorFields();
}

std::string TsqlDbaseSource::tableName() const { return cursor() ? cursor()->name() : std::string(); }

// Each code is used as a bit position, so a caller tests a column type by looking up its code in
// the set.
bSet TsqlDbaseSource::types() const {
    bSet set;
    for (const int code : {1, 3, 5, 6, 11}) set.set(static_cast<std::size_t>(code));
    return set;
}
