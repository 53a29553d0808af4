// Python's sqlite3 and csv modules read back what the cursor, the settings table and the
// row edits write: one sweep writes one file and one CSV export of it, and one Python
// process reads both.
#include <gtest/gtest.h>

#include <filesystem>

#include "database/i_sqlite_ini.h"
#include "database/i_sqlite_read.h"
#include "platform/process.h"
#include "platform/testing/build_paths.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/python_with.h"
#include "sqlite_fixture.h"

namespace {

// The two writers fill one file through the classes under test, and the test compares an outside
// reader's listing with fixed text. Both are static and use ASSERT macros, which leave just the
// writer they stand in, so the test body goes on after a failure there.
class CursorCheckersTest : public SqliteTest {
protected:
    static void writeSettings(TliteDB& db) {
        TliteIni ini(&db, "ini");
        ini.writeIni("it's", "o'k");
        // Numbers are stored as text in plain decimal form: 1e-7 becomes 0.0000001.
        ini.writeIniD("tiny", 1e-7);
        ini.writeIniD("third", 1.0 / 3.0);
        const TmemStream bytes = {0xCA, 0xFE};
        ini.writeIniBlob("pic", &bytes);
        // Renaming must carry the blob along, so the listing shows the bytes under picture.
        ASSERT_TRUE(ini.RenameKey("pic", "picture"));
    }

    static void writeRows(TliteDB& db) {
        run(db, {"CREATE TABLE parts (name TEXT, n INTEGER, r DOUBLE, b BLOB)",
                 "CREATE TABLE extra (n TEXT, qv_rowid INTEGER)", "INSERT INTO extra VALUES ('seven', 1)"});
        TliteRead cursor(&db, "parts");
        const struct {
            const char* name;
            int n;
            double r;
        } held[] = {{"first", 1, 1.0 / 3.0}, {"say \"hi\", o'k", 2, 1e-7}, {"third", 3, -2.5}};
        // Values are set on the named columns first, and insertNew then writes them as one row.
        for (const auto& row : held) {
            cursor.getnamed("name").sets(row.name);
            cursor.getnamed("n").seti(row.n);
            cursor.getnamed("r").setd(row.r);
            ASSERT_TRUE(cursor.insertNew());
        }
        const TmemStream bytes = {1, 2, 3};
        cursor.refreshIDs();
        // Column and row count from zero here, so this is column b of the row "third". The row
        // calls below count from one.
        cursor.setmem(3, 2, &bytes);
        ASSERT_TRUE(cursor.insertNewRow(2, true));  // a copy of the second row before it
        // The copy makes four rows, so this exchanges the first and last: "third" now leads and
        // "first" ends the table.
        ASSERT_TRUE(cursor.swapRows(1, 4));
        // The imported row sets just r and the new column, leaving name, n and b NULL.
        ASSERT_TRUE(cursor.importtable("extra", "", "r = 0.5"));
    }
};

}  // namespace

TEST_F(CursorCheckersTest, PythonReadsBackTheTablesAndTheCsv) {
    if (!std::filesystem::exists(plat::testing::kSystemPython)) GTEST_SKIP() << "python3 is not installed";
    const std::string path = file("cursor.db");
    const std::string csv = file("parts.csv");
    {
        // The block closes the cursor and the database before Python opens the file.
        TliteDB db;
        db.setfile(path);
        writeSettings(db);
        writeRows(db);
        TliteRead cursor(&db, "parts");
        ASSERT_TRUE(cursor.SaveAsCSV(csv, ""));
    }
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker(
        plat::testing::kSystemPython,
        {std::string(plat::testing::testDir()) + "sqlite_check.py", path, "ini", "parts", "csv=" + csv}, output))
        << output;
    // The table listing and the CSV differ on purpose: the stored real shows as 1e-07 but is
    // exported as 0.0000001, the blob column is missing from the CSV, and the last row's NULL n is
    // exported as 0.
    EXPECT_EQ(output,
              "ok\n"
              "== ini\n"
              "key TEXT None|value TEXT None|blob BLOB None\n"
              "text:it's|text:o'k|null\n"
              "text:tiny|text:0.0000001|null\n"
              "text:third|text:0.3333333333333333|null\n"
              "text:picture|null|blob:CAFE\n"
              "== parts\n"
              "name TEXT None|n INTEGER None|r DOUBLE None|b BLOB None|n (1) TEXT None\n"
              "text:third|int:3|real:-2.5|blob:010203|null\n"
              "text:say \"hi\", o''k|int:2|real:1e-07|null|null\n"
              "text:say \"hi\", o''k|int:2|real:1e-07|null|null\n"
              "text:first|int:1|real:0.3333333333333333|null|null\n"
              "null|null|real:0.5|null|text:seven\n"
              "== csv\n"
              "name|n|r|n (1)\n"
              "third|3|-2.5|\n"
              "say \"hi\", o'k|2|0.0000001|\n"
              "say \"hi\", o'k|2|0.0000001|\n"
              "first|1|0.3333333333333333|\n"
              "|0|0.5|seven\n");
}
