// Calculated values over the table front: column references read the row worked out for,
// on every local kind of source.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/text_encoding.h"
#include "sql_core_fixture.h"
#include "vector/i_Dra_layer.h"

TEST_F(SqlCoreTest, CalculatedValuesReadTheColumnsOfTheirRow) {
    struct Case {
        int row;
        const char* formula;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {1, "[price]*[ID]", "8"},   {0, "[PRICE]/[id]", "2.5"}, {2, "[price]+[ID]", "2.875"},
        {2, "[#]", "3"},            {1, "[ID]+[#+10]", "14"},   {0, "[name]", "Anna's"},
        {0, "[weight]*2", "[weight]*2"}, {0, "", ""},           {1, "[ok]", "no"},
    };
    for (const char* extension : {"db", "csv", "dbf"}) {
        TsqlCore front;
        front.setname(smallFile(extension));
        if (front.getTableCount()) front.settable("people");
        for (const Case& c : cases)
            EXPECT_EQ(front.calculated(c.row, c.formula, 1), c.expected) << extension << " " << c.formula;
    }
}

TEST_F(SqlCoreTest, ACalculatedValueMakesItsRowCurrent) {
    TsqlCore front;
    front.setname(smallFile("db"));
    front.settable("people");
    front.calculated(2, "[#]", 1);
    EXPECT_EQ(front.getcol(0), "3");
    EXPECT_EQ(front.getCol("name"), "Zoë");
}

TEST_F(SqlCoreTest, CalculatedValuesOfADrawingReadItsObjectColumns) {
    TdrawingColumnsGuard guard(false, true);
    TgobArray layer;
    smallTable::fillLayer(layer);
    TsqlCore front(&layer);
    EXPECT_EQ(front.calculated(1, "[style number]+[#]", 1), "4");
    EXPECT_EQ(front.calculated(2, "[caption]", 1), "p3");
    EXPECT_EQ(front.calculated(0, "[price]*[ID]", 1), "2.5");
    EXPECT_EQ(front.calculated(0, "[z]", 1), "[z]");
}

TEST_F(SqlCoreTest, TheLookupIndexHoldsAColumnInRowOrder) {
    TsqlCore front;
    front.setname(smallFile("db"));
    front.settable("people");
    front.makeIndex(1);
    EXPECT_EQ(front.indexcol(), "name");
    EXPECT_EQ(front.rowindex().text(), "Anna's\r\nBo \"B\"\r\nZoë\r\n");
    front.makeIndex(-1);
    EXPECT_EQ(front.indexcol(), "_ROWID_");
    EXPECT_EQ(front.rowindex().text(), "1\r\n2\r\n3\r\n");

    TgobArray layer;
    smallTable::fillLayer(layer);
    TsqlCore drawing(&layer);
    drawing.makeIndex(-1);
    EXPECT_EQ(drawing.rowindex().count(), 0);
    drawing.makeIndex(4);
    EXPECT_EQ(drawing.indexcol(), "name");
    EXPECT_EQ(drawing.rowindex().count(), 3);
    EXPECT_EQ(drawing.rowindex()[2], "Zoë");
}

// A column set to a formula at once (one read statement a batch, one prepared write) holds
// what working the formula out and writing it row by row gives, stored alike (type and
// value), for each kind of value the formulas meet: whole and real numbers, texts, empty
// and NULL cells, division by zero, row numbers and references to missing columns.
class SetCalculatedTest : public SqlCoreTest {
protected:
    // A new SQLite file holding t, with rows rows more of counting values when given.
    std::string table(const std::string& name, int rows = 0) {
        const std::string path = file(name);
        std::filesystem::remove(path);
        TliteDB db;
        db.setfile(path);
        run(db, {"CREATE TABLE t (a INTEGER, r REAL, s TEXT, z INTEGER, e TEXT, ti INTEGER, tr REAL, tt TEXT)",
                 "INSERT INTO t VALUES (1, 2.5, 'x', 0, NULL, 9, 9.5, 'old'), (-3, 0.125, 'it''s', 0, '', NULL, NULL, NULL),"
                 "(7, -1.75, '12', 2, NULL, 1, 1, '1'), (NULL, NULL, '', 5, 'y', 2, 2, '2'),"
                 "(123456789012, 1e-7, 'Zoë', -4, '3', 3, 3, '3'), (0, 0, '1,5', 1, ' 2 ', 4, 4, '4')"});
        if (rows)
            run(db, {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                     std::to_string(rows) + ") INSERT INTO t SELECT i, i / 8.0, 'r' || i, i % 7, NULL, 0, 0, '' FROM n"});
        db.setfile("");
        return path;
    }
    // Every cell of t as SQLite stores it, rows in ROWID order.
    std::string stored(const std::string& path) {
        TliteDB db;
        db.setfile(path);
        const std::string text =
            rows(db, "SELECT quote(a), quote(r), quote(s), quote(z), quote(e), quote(ti), quote(tr), quote(tt) "
                     "FROM t ORDER BY ROWID");
        db.setfile("");
        return text;
    }
    // The front on a file: its table t, with the filter when given.
    static void open(TsqlCore& front, const std::string& path, const std::string& filter = "") {
        front.setname(path);
        if (front.getTableCount()) front.settable("t");
        if (!filter.empty()) front.setFilter(filter);
    }
    // Row by row, as the controller wrote a formula before.
    static void rowByRow(TsqlCore& front, int col, const std::string& formula) {
        const bool batched = front.beginWrites();
        for (int row = 0; row < front.rows(); ++row) front.setitem(col, row, front.calculated(row, formula, 0));
        if (batched) {
            EXPECT_TRUE(front.endWrites());
        }
    }
};

TEST_F(SetCalculatedTest, WritesWhatTheRowByRowWritesGive) {
    const char* const formulas[] = {
        "[a] * 2",   "[a]/[z]",     "[r]*[a]",   "[a]+[r]", "[a]-[r]-1", "-[a]",      "[#]",       "[#+3]",
        "[#-1.5]",   "[s]",         "[s]*2",     "[e]",     "[e]+1",     "x[a]y",     "[a][s]",    "[a]*[r]*2",
        "[#]*[z]",   "[A]*2",       "[a]*2.5",   "[r]/0",   "[missing]", "[a]+[nix]", "[#]/[#-1]", "",
        "[e]*[e]",   "[tt] * 10",   "[s]+[s]",
    };
    // Targets: whole, real and text columns, and a column the formula reads.
    for (const int col : {5, 6, 7, 0}) {
        for (const char* formula : formulas) {
            SCOPED_TRACE(std::to_string(col) + " " + formula);
            const std::string fast = table("fast.db"), slow = table("slow.db");
            {
                TsqlCore front;
                open(front, fast);
                EXPECT_TRUE(front.setCalculated(col, [&](int) { return std::string(formula); }));
            }
            {
                TsqlCore front;
                open(front, slow);
                rowByRow(front, col, formula);
            }
            EXPECT_EQ(stored(fast), stored(slow));
        }
    }
}

// Over several batches of rows under a filter, formulas differing by row (as a drawing's
// object tokens make them): each passing row gets the value of its own row number and
// cells, counted as SQLite numbers the rows; the rows the filter hides keep theirs.
TEST_F(SetCalculatedTest, FilteredRowsOverSeveralBatchesTakeTheirOwnRowsValues) {
    const std::string path = table("t.db", 10000);
    {
        TsqlCore front;
        open(front, path, "z <> 3");
        EXPECT_TRUE(front.setCalculated(7, [](int row) { return std::string(row % 3 ? "[#] * [z]" : "[s]"); }));
        EXPECT_TRUE(front.setCalculated(5, [](int) { return std::string("[a] * 2"); }));
    }
    TliteDB db;
    db.setfile(path);
    const std::string passing = "SELECT row_number() OVER (ORDER BY ROWID) - 1 AS row, * FROM t WHERE z <> 3";
    EXPECT_EQ(rows(db, "SELECT count(*) FROM (" + passing + ") WHERE a > 0 AND a <= 10000 AND (ti <> a * 2 OR tt <> "
                       "CASE WHEN row % 3 THEN CAST((row + 1) * z AS TEXT) ELSE s END)"),
              "0");
    EXPECT_EQ(rows(db, "SELECT count(*), max(row) FROM (" + passing + ")"), "8577|8576");
    EXPECT_EQ(rows(db, "SELECT count(*), min(ti), max(ti), min(tt), max(tt) FROM t WHERE z = 3"), "1429|0|0||");
    db.setfile("");
}

TEST_F(SetCalculatedTest, CopiesOfCsvAndDbaseWriteBackWhatRowByRowWritesGive) {
    for (const char* extension : {"csv", "dbf"}) {
        SCOPED_TRACE(extension);
        const std::string fast = smallFile(extension);
        const std::string slow = file(std::string("slow.") + extension);
        std::filesystem::copy_file(fast, slow);
        for (const char* formula : {"[price]*[ID]", "[name]", "[#+2]", "[price]/0"}) {
            SCOPED_TRACE(formula);
            for (const int col : {0, 1, 2}) {
                TsqlCore a, b;
                open(a, fast);
                open(b, slow);
                EXPECT_TRUE(a.setCalculated(col, [&](int) { return std::string(formula); }));
                rowByRow(b, col, formula);
                EXPECT_EQ(cells(a), cells(b));
                EXPECT_TRUE(a.updateoriginal());
                EXPECT_TRUE(b.updateoriginal());
            }
            std::string a, b;
            EXPECT_TRUE(plat::readFileBytes(fast, a) && plat::readFileBytes(slow, b));
            EXPECT_EQ(a, b);
        }
    }
}

TEST_F(SetCalculatedTest, AFailedWriteIsReportedAndGivesFalse) {
    const std::string path = table("t.db");
    {
        TliteDB db;
        db.setfile(path);
        run(db, {"CREATE TRIGGER refused BEFORE UPDATE OF tt ON t BEGIN SELECT RAISE(ABORT, 'refused'); END;"});
    }
    TsqlCore front;
    open(front, path);
    TreportRecorder recorder;
    EXPECT_FALSE(front.setCalculated(7, [](int) { return std::string("[#]"); }));
    EXPECT_FALSE(recorder.reports.empty());
    EXPECT_EQ(front.getitem(7, 0), "old");
    // The front writes again once the column takes values.
    front.ExecSQL("DROP TRIGGER refused");
    EXPECT_TRUE(front.setCalculated(7, [](int) { return std::string("[#]"); }));
    EXPECT_EQ(front.getitem(7, 5), "6");
}

// A row that cannot be read (its generated cell overflows) ends the run with a report and
// false; the rows read before it are not written as if the table had ended there.
TEST_F(SetCalculatedTest, AFailedReadIsReportedAndGivesFalse) {
    const std::string path = file("unreadable.db");
    std::filesystem::remove(path);
    {
        TliteDB db;
        db.setfile(path);
        // The cell's rule is put in after the rows, which it would refuse.
        run(db, {"CREATE TABLE t (a INTEGER, b INTEGER, g INTEGER AS (0))",
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) "
                 "INSERT INTO t (a, b) SELECT i, 0 FROM n",
                 "PRAGMA writable_schema = ON",
                 "UPDATE sqlite_master SET sql = 'CREATE TABLE t (a INTEGER, b INTEGER, "
                 "g INTEGER AS (CASE WHEN a = 5000 THEN abs(-9223372036854775807 - 1) ELSE 0 END))' WHERE name = 't'"});
        db.setfile("");
    }
    {
        TsqlCore front;
        open(front, path);
        TreportRecorder recorder;
        EXPECT_FALSE(front.setCalculated(1, [](int) { return std::string("[a] * 2"); }));
        EXPECT_FALSE(recorder.reports.empty());
    }
    TliteDB db;
    db.setfile(path);
    EXPECT_EQ(rows(db, "SELECT count(*) FROM t WHERE b <> 0"), "0");
    db.setfile("");
}
