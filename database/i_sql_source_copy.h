#pragma once
// A CSV or dBase file as a source (TsqlFileCopySource over TsqlCSV or TsqlDBF): its one table
// edited in a private SQLite copy, marked changed by every edit, and written back to the file
// by writeBack (or when the source is freed).
#include <string>

#include "database/i_sql_csv.h"
#include "database/i_sql_dbf.h"
#include "database/i_sql_source_cursor.h"
#include "database/i_sqlite_read.h"

template <class Copy>
class TsqlFileCopySource : public TsqlCursorSource {
public:
    explicit TsqlFileCopySource(const std::string& file) {
        copy.setname(file);
        readCursorFields();
    }

    const TsourceCaps& caps() const override {
        static const TsourceCaps kCaps{.filter = true,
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
        return kCaps;
    }
    std::string tableName() const override { return cursor() ? cursor()->name() : std::string(); }
    bool changed() const override { return copy.changed; }
    void setChanged(bool value) override { copy.changed = value; }
    bool writeBack() override { return copy.UpdateOriginal(); }
    TliteRead* cursor() const override { return copy.lt(); }
    // Texts, integers, yes/no, numbers and dates.
    bSet types() const override {
        bSet set;
        for (const int code : {1, 3, 5, 6, 11}) set.set(static_cast<std::size_t>(code));
        return set;
    }

protected:
    void markChanged() override { copy.changed = true; }

private:
    Copy copy;
};

using TsqlCsvSource = TsqlFileCopySource<TsqlCSV>;
using TsqlDbaseSource = TsqlFileCopySource<TsqlDBF>;
