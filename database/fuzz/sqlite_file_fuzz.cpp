// Database files as the program opens them: the bytes written to a file, opened, their
// tables listed and each table's columns and creation text read, then closed. A file
// that does not open leaves the object without a name; one that opens is named by it.
#include <cstdint>
#include <string>
#include <vector>

#include "database/fuzz/sqlite_support.h"
#include "database/i_sqlite_definitions.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

void readTables(TliteDB& db) {
    db.gettables();
    const TStringList tables = db.tables();
    for (int i = 0; i < tables.count(); ++i) {
        db.columnNames(tables[i]);
        std::vector<std::string> definitions;
        splitCreation(db.TableCreationStr(tables[i]), definitions);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startSqliteServices();
    const std::string file = inputFile("input.db", bytes);
    TliteDB db;
    db.setfile(file);
    fuzzCheck(db.valid() == (db.database() == file), "the object's name does not follow whether the file opened");
    if (db.valid()) readTables(db);
    db.setfile("");
    fuzzCheck(!db.valid() && db.database().empty(), "closing left the file open");
    return 0;
}
