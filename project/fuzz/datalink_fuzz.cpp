// A data-link definition over any bytes, read against the input's own folder (a small CSV
// file and a SQLite database of the table "places"), written and read again: what it writes
// is a fixed point after one round. Then a few objects are positioned and edited through the
// link. Inputs naming other folders are skipped.
#include <cstdint>
#include <string>

#include "database/i_sql_core.h"
#include "database/i_sqlite_db.h"
#include "foundation/testing/fuzz_support.h"
#include "project/fuzz/input_folder.h"
#include "project/p_dataLink.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr std::size_t kMaxInput = 4 * 1024;

void writeTables(const std::string& folder) {
    writeFuzzFile(folder + "/places.csv", "code,name,people\nA1,Ayr,10\nB2,\"Bu,de\",20\n");
    TliteDB db;
    db.setfile(folder + "/places.db");
    db.ExecSQL("CREATE TABLE places (code TEXT, name TEXT, people INTEGER)");
    db.ExecSQL("INSERT INTO places VALUES ('A1', 'Ayr', 10), ('B2', 'Bude', 20)");
    db.setfile("");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    const TinputFolder folder(bytes);
    if (!folder.entered()) return 0;
    writeTables(folder.folder());
    {
        TgobArray layer;
        for (const char* caption : {"A1", "", "C3", "b2"}) layer.getItem(layer.addPoint(1, 2))->setCaption(caption);
        TdataLink link(&layer);
        link.setdef(bytes);
        const std::string once = link.getdef();
        TdataLink again(&layer);
        again.setdef(once);
        const std::string twice = again.getdef();
        TdataLink third(&layer);
        third.setdef(twice);
        fuzzCheck(third.getdef() == twice, "the definition changes on every round");
        for (int i = 0; i < layer.getcount(); ++i) {
            if (!link.getRow(layer.getItem(i))) continue;
            for (int col = -1; col <= link.sc->cols(); ++col) link.getValue(col);
            link.setValue(i % 3, "O'B \"x\" 100%");
        }
        link.FindFromDataValue("name", "Ayr");
        link.ClearLast();
    }
    return 0;
}
