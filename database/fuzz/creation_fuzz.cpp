// Creation texts as the layer cuts them when it reshapes a table: the text is cut into
// column definitions, which joined again between brackets cut the same, as does the text
// from its first bracket; each definition written in the normal form reads back as it was.
// When SQLite takes a table of that text, it is rebuilt with its own columns in order, as
// the reordering of columns does: all or nothing, so that its columns are those it had.
#include <cstdint>
#include <string>
#include <vector>

#include "database/fuzz/sqlite_support.h"
#include "database/i_sqlite_definitions.h"

namespace {

constexpr std::size_t kMaxInput = 16 * 1024;
constexpr const char* kTable = "fz";

void checkDefinitions(const std::vector<std::string>& definitions) {
    for (const std::string& definition : definitions) {
        isTableConstraint(definition);
        TcolumnDefinition parsed, again;
        if (!parseDefinition(definition, parsed)) continue;
        fuzzCheck(parseDefinition(normalDefinition(parsed), again) && again.name == parsed.name &&
                      again.rest == parsed.rest,
                  "a definition in the normal form reads back otherwise");
    }
}

void checkSplit(const std::string& creation) {
    std::vector<std::string> definitions, again;
    if (!splitCreation(creation, definitions)) return;
    fuzzCheck(splitCreation("CREATE TABLE t (" + joined(definitions, ", ") + ")", again) && again == definitions,
              "the definitions joined again cut otherwise");
    fuzzCheck(splitCreation(creationTail(creation), again) && again == definitions,
              "the text from its first bracket cuts otherwise");
    checkDefinitions(definitions);
}

void checkRebuild(TliteDB& db, const std::string& creation) {
    const std::string tail = creationTail(creation);
    db.ExecSQL(std::string("DROP TABLE IF EXISTS ") + kTable);
    if (tail.empty() || !db.ExecSQL(std::string("CREATE TABLE ") + kTable + " " + tail)) return;
    const std::string names = db.columnNames(kTable).text();
    db.TableCreationStr(kTable, db.columnNames(kTable));
    db.ReorderColumns(kTable, db.columnNames(kTable));
    fuzzCheck(db.columnNames(kTable).text() == names, "rebuilding the table changed its columns");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string creation;
    if (!fuzzInput(data, size, kMaxInput, creation)) return 0;
    startSqliteServices();
    TliteDB& db = memoryDatabase();
    checkSplit(creation);
    checkRebuild(db, creation);
    return 0;
}
