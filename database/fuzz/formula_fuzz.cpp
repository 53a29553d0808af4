// Formula texts over a small table whose column shop links to another table: no input may
// crash or hang, and a formula either has a value or is invalid with an empty one; the value
// of a row is the same alone and in a list of rows.
#include <cstdint>
#include <string>

#include "database/fuzz/sqlite_support.h"
#include "database/i_sqlite_links.h"

namespace {

constexpr std::size_t kMaxInput = 1 << 12;

TliteLinks& links() {
    static TliteLinks* made = [] {
        TliteDB& db = memoryDatabase();
        db.ExecSQL("CREATE TABLE items (price DOUBLE, count INTEGER, name TEXT, shop INTEGER, `odd.name` TEXT)");
        db.ExecSQL("INSERT INTO items VALUES (2.5, 4, 'Hill (old)', 7, '\"q\"'), (NULL, 0, '', 8, NULL)");
        db.ExecSQL("CREATE TABLE shops (id INTEGER, town TEXT, region INTEGER)");
        db.ExecSQL("INSERT INTO shops VALUES (7, 'Ayr', 1), (8, ')', 2)");
        auto* linksMade = new TliteLinks();
        linksMade->setDb(&db);
        linksMade->setLink(linksMade->findOrAdd("items", "shop"), "shops", "id");
        linksMade->setLink(linksMade->findOrAdd("shops", "region"), "shops", "id");
        fuzzCheck(linksMade->IsLinked("items", "shop"), "the table of the run has no link");
        return linksMade;
    }();
    return *made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string formula;
    if (!fuzzInput(data, size, kMaxInput, formula)) return 0;
    startSqliteServices();
    TliteLinks& manager = links();
    const bool checked = manager.validFormula("items", formula);
    for (const int rowid : {1, 2, 3}) {
        bool valid = true;
        const std::string value = manager.Formula(rowid, "items", formula, valid);
        fuzzCheck(valid || value.empty(), "an invalid formula has a value");
        fuzzCheck(checked || !valid, "a formula that fails its check has a value");
        TStringList results;
        const bool listed = manager.Formula(TiList{rowid}, "items", formula, results);
        fuzzCheck(listed == checked, "the list form checks the formula otherwise");
        if (listed)
            fuzzCheck(results.count() == 1 && results[0] == value && (results.object(0) == 1) == valid,
                      "a row's value differs in a list of rows");
    }
    return 0;
}
