#pragma once
// a CSV file as a source: its one table edited in a private SQLite copy, marked changed by every
// edit, and written back to the file by writeBack (or when the source is freed).
#include <string>

#include "database/i_sql_csv.h"
#include "database/i_sql_source_cursor.h"

class TsqlCsvSource : public TsqlCursorSource {
public:
    explicit TsqlCsvSource(const std::string& file);

    const TsourceCaps& caps() const override;
    std::string tableName() const override;
    bool changed() const override { return copy.changed; }
    void setChanged(bool value) override { copy.changed = value; }
    bool writeBack() override { return copy.UpdateOriginal(); }
    TliteRead* cursor() const override { return copy.lt(); }
    bSet types() const override;

protected:
    void markChanged() override { copy.changed = true; }

private:
    TsqlCSV copy;
};
