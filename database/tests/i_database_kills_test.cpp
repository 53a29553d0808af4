// Workbook saves and SQLite transactions killed part-way: openpyxl reads the old workbook or
// the new; SQLite's own shell finds every killed file sound (its journal rolled back) and
// holding the old rows or the new; the next save leaves no temporary behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "database/i_xls.h"
#include "database/tests/sqlite_fixture.h"
#include "foundation/testing/kill_sweep.h"
#include "platform/process.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/python_with.h"

namespace fs = std::filesystem;

namespace {

// Both fills use the same count and the same numbers, so the old and the new book differ only in
// the word of the first column.
constexpr int kKilledSheetRows = 200;
// Upper bound of the recursive query that fills the table, so the old rows carry the ids 1 to
// 2000.
constexpr int kKilledDbRows = 2000;

// Per file: a digest of every sheet's cell values, or why openpyxl cannot read it.
const char* const kWorkbookReadings = R"(
import hashlib, sys
try:
    import openpyxl
except ImportError:
    sys.exit(0)
for name in sys.argv[1:]:
    try:
        book = openpyxl.load_workbook(name)
        cells = [repr((sheet.title, [[cell.value for cell in row] for row in sheet.iter_rows()])) for sheet in book.worksheets]
        print(hashlib.sha1("\n".join(cells).encode()).hexdigest())
    except Exception as e:
        print("unreadable:", type(e).__name__, str(e).replace("\n", " "))
)";

// Writes the sheet's captions and rows, each row's cells the word and the row's number.
void fillSheet(Txls& xls, const std::string& word) {
    xls.setcolumns(2);
    xls.setcolName(0, "Name");
    xls.setcolName(1, "Value");
    xls.setRows(kKilledSheetRows);
    // With the word "old", row 3 holds the text "old 3" and the number 3.5.
    for (int row = 0; row < kKilledSheetRows; ++row) {
        xls.setItem(0, row, word + " " + std::to_string(row));
        xls.setNumber(1, row, row + 0.5);
    }
}

// Per file, after "== <n>": the shell's integrity check, then the rows' count and sums.
std::vector<std::string> sqliteReadings(const std::vector<fs::path>& files) {
    // The script is written beside the first file, so the list must hold at least one: front() of
    // an empty vector is undefined.
    const fs::path script = files.front().parent_path() / "read.sql";
    std::string text;
    for (const fs::path& file : files)
        text += ".print ==\n.open '" + file.string() + "'\nPRAGMA integrity_check;\n"
                "SELECT count(*), sum(id), total(value), max(name) FROM t;\n";
    writeFileBytes(script, text);
    std::string output;
    plat::testing::runChecker("sqlite3", {"-batch", ":memory:", ".read '" + script.string() + "'"}, output);
    std::vector<std::string> readings;
    // A reading runs from behind one three-character marker up to the next, and the last runs to
    // the end of the output. "==\nA\n==\nB\n" has markers at 0 and 5 and gives "A\n" and "B\n", in
    // the order of the files.
    for (std::size_t at = output.find("==\n"); at != std::string::npos;) {
        const std::size_t next = output.find("==\n", at + 3);
        readings.push_back(output.substr(at + 3, next == std::string::npos ? std::string::npos : next - at - 3));
        at = next;
    }
    return readings;
}

}  // namespace

class DatabaseKillsTest : public SqliteTest {};

// Makes an old book once and keeps its bytes, so the sweep can put the same start back before it
// saves the new book over it. Openpyxl then judges what the kills left, independently of the code
// that wrote it.
TEST_F(DatabaseKillsTest, KilledWorkbookSavesLeaveTheOldBookOrTheNew) {
    if (!fs::exists(plat::testing::kSystemPython)) GTEST_SKIP() << "python3 is not installed";
    const fs::path file = root / "books" / "book.xlsx";
    fs::create_directories(file.parent_path());
    {
        // The scope ends the writer's life before the file is read back below; no explicit clear()
        // is made here, unlike in the save that the sweep repeats.
        Txls xls;
        xls.setfile(file.string());
        fillSheet(xls, "old");
    }
    const std::string oldBytes = readFileBytes(file);
    TkillSweep sweep;
    sweep.writer = ".xlsx workbooks (Txls)";
    sweep.target = file;
    sweep.putOld = [&] { writeFileBytes(file, oldBytes); };
    sweep.save = [&] {
        Txls xls;
        xls.setfile(file.string());
        fillSheet(xls, "new");
        xls.clear();
        // A save that leaves the old bytes in place reports failure, so a writer that quietly did
        // nothing cannot pass as one that survived.
        return readFileBytes(file) != oldBytes;
    };
    const TkillFigures figures = runKillSweep(
        sweep, [](const std::vector<fs::path>& files) { return pythonReadings(kWorkbookReadings, files); });
    // Without openpyxl the script exits before printing a line, which shows up here as nothing
    // tried and nothing cut. Nothing tried but something cut goes on and fails.
    if (figures.tried == 0 && figures.cutReadings.empty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    // A sweep without a single kill would meet the two zero checks below for no reason, so it has
    // to fail here.
    EXPECT_GT(figures.tried, 0);
    EXPECT_EQ(figures.cut, 0) << testing::PrintToString(figures.cutReadings);
    EXPECT_EQ(figures.left, 0);
}

// Follows the same plan as the workbook test, but the saved change is one transaction of three
// statements, so a half-applied change would show in the counts and sums of the rows.
TEST_F(DatabaseKillsTest, KilledSqliteTransactionsLeaveTheOldRowsOrTheNew) {
    if (plat::findExecutable("sqlite3").empty()) GTEST_SKIP() << "the sqlite3 shell is not installed";
    const fs::path file = root / "databases" / "rows.db";
    fs::create_directories(file.parent_path());
    {
        TliteDB db;
        db.setfile(file.string());
        ASSERT_TRUE(db.valid());
        // The recursive query makes all the rows in one statement; number 3 becomes (3, 'old 3',
        // 1.5).
        run(db, {"CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, value REAL)",
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                     std::to_string(kKilledDbRows) + ") INSERT INTO t SELECT i, 'old ' || i, i * 0.5 FROM n"});
    }
    const std::string oldBytes = readFileBytes(file);
    TkillSweep sweep;
    sweep.writer = "SQLite transactions (TliteDB)";
    sweep.target = file;
    // SQLite appends these suffixes to the database's name for its rollback journal and
    // write-ahead log. A killed file can be rolled back only with its own journal beside it.
    sweep.companions = {"-journal", "-wal"};
    sweep.putOld = [&] { writeFileBytes(file, oldBytes); };
    sweep.save = [&] {
        TliteDB db;
        db.setfile(file.string());
        // The chain stops at the first failure, so endUpdate() runs only when all three statements
        // worked. Of 2000 rows the DELETE takes 285 and the INSERT adds 428 (499 ids below 500
        // less 71 multiples of 7), so the new state has 2143 rows, while a stop after the DELETE
        // would show 1715.
        const bool ok = db.valid() && db.beginUpdate() &&
                        db.ExecSQL("UPDATE t SET name = 'new ' || id, value = -value WHERE id % 4 = 1") &&
                        db.ExecSQL("DELETE FROM t WHERE id % 7 = 0") &&
                        db.ExecSQL("INSERT INTO t(name, value) SELECT 'more ' || id, id FROM t WHERE id < 500") &&
                        db.endUpdate();
        db.setfile("");
        return ok;
    };
    const TkillFigures figures = runKillSweep(sweep, sqliteReadings);
    EXPECT_GT(figures.tried, 0);
    EXPECT_EQ(figures.cut, 0) << testing::PrintToString(figures.cutReadings);
    EXPECT_EQ(figures.left, 0);
}
