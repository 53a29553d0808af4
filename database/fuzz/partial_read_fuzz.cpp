// The column list of a partial read: split at commas, each name freed of backticks and
// apostrophes and looked up among the table's columns; a list naming a column the table
// lacks starts no read, and one that starts reads every row it selects.
#include <cstdint>
#include <string>

#include "database/fuzz/sqlite_support.h"
#include "database/i_sqlite_read.h"

namespace {

constexpr std::size_t kMaxInput = 1024;

TliteRead& cursor() {
    static TliteRead* made = [] {
        TliteDB& db = memoryDatabase();
        db.ExecSQL("CREATE TABLE t (id INTEGER, name TEXT, `it's` DOUBLE, `a,b` BLOB, \"x\"\"y\" TEXT)");
        db.ExecSQL("INSERT INTO t VALUES (1, 'one', 1.5, x'0102', 'q')");
        db.ExecSQL("INSERT INTO t VALUES (2, NULL, NULL, NULL, NULL)");
        auto* read = new TliteRead(&db, "t");
        fuzzCheck(read->columnCount() == 5, "the table of the run has not its five columns");
        return read;
    }();
    return *made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string columns;
    if (!fuzzInput(data, size, kMaxInput, columns)) return 0;
    startSqliteServices();
    TliteRead& read = cursor();
    if (read.StartPartialRead(columns, "")) {
        while (read.nextRow()) {
            read.getvalues(true);
            for (int i = 0; i < read.columnCount(); ++i) read.getItem(i).gets();
        }
    }
    read.finishRead();
    fuzzCheck(read.statement() == nullptr && read.db->state() == 0, "a finished read left its statement open");
    return 0;
}
