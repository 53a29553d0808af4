/*
 * Runs SQL through TliteDB and checks what comes back, what is reported on failure, how long a
 * locked database is waited for and how parameters reach a statement. Tests about commits and
 * locks open a second TliteDB on the same path, since only another connection can show what is
 * committed or hold a lock against db. A TreportRecorder gathers the reports made while it exists,
 * so it is created after the set-up statements and before the calls under test. timed() gives
 * elapsed and processor time in seconds, which together tell sleeping from spinning.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "sqlite_fixture.h"

namespace {

class SqliteStatementsTest : public SqliteFileTest {};

}  // namespace

TEST_F(SqliteStatementsTest, AStatementOutsideATransactionCommitsAtOnce) {
    run(db, {"CREATE TABLE t (a)", "INSERT INTO t VALUES (1)"});
    EXPECT_FALSE(db.inTransaction());
    // A connection of its own sees only committed rows; db would also see its own uncommitted
    // ones.
    TliteDB reader;
    reader.setfile(path);
    EXPECT_EQ(rows(reader, "SELECT a FROM t"), "1");
}

TEST_F(SqliteStatementsTest, ExecSQLReportsEachFailureInItsWords) {
    run(db, {"CREATE TABLE t (a UNIQUE)", "INSERT INTO t VALUES (1)"});
    const TmemStream blob = {1, 2, 3};
    const TreportRecorder recorder;
    // The six calls fail in the order of the six reports below. This one fails because ExecSQL is
    // for statements without a result, and the row in t makes the first step return one.
    EXPECT_FALSE(db.ExecSQL("SELECT * FROM t"));
    EXPECT_FALSE(db.ExecSQL("INSERT INTO t VALUES (1)"));
    EXPECT_FALSE(db.ExecSQL("INSERT INTO t VALUES (2)", {&blob}));
    // One placeholder for two blobs: the first is bound, the second is out of range, and the
    // statement must not run with only part of its blobs.
    EXPECT_FALSE(db.ExecSQL("INSERT INTO t VALUES (?)", {&blob, &blob}));
    EXPECT_FALSE(db.ExecSQL("INSERT INTO nowhere VALUES (1)"));
    // SQLite prepares a mere comment without an error but gives no statement, so this failure has
    // a text without an SQLite message.
    EXPECT_FALSE(db.ExecSQL("  -- nothing"));
    const std::string file = path;
    EXPECT_EQ(texts(recorder),
              std::vector<std::string>({
                  "Error raised: Error executing SQL statement\rError: sqlite3_step() has another row ready\rFile: " +
                      file + ": another row available\rSELECT * FROM t",
                  "Error raised: Error executing SQL statement\rError: Abort due to contraint violation\rFile: " + file +
                      ": UNIQUE constraint failed: t.a\rINSERT INTO t VALUES (1)",
                  "Error raised: SQL must include a ? parameter\rFile: " + file + ": \rINSERT INTO t VALUES (2)",
                  "Error raised: Error binding blobs to database\rError: 2nd parameter to sqlite3_bind out of "
                  "range\rFile: " + file + ": column index out of range\rINSERT INTO t VALUES (?)",
                  "Error raised: Error starting SQL\rError: SQL error or missing database\rFile: " + file +
                      ": no such table: nowhere\rINSERT INTO nowhere VALUES (1)",
                  "Error raised: Could not prepare SQL statement: \r  -- nothing",
              }));
    // Only the row from the start is there: none of the refused inserts left anything behind.
    EXPECT_EQ(rows(db, "SELECT a FROM t"), "1");
}

TEST_F(SqliteStatementsTest, BlobsAreBoundInOrderAndAnEmptyOneIsNull) {
    run(db, {"CREATE TABLE t (a BLOB, b BLOB, c BLOB)"});
    const TmemStream bytes = {0, 1, 0, 255}, empty;
    // An empty stream and a null pointer both take up their placeholder, so later blobs do not
    // move forward.
    EXPECT_TRUE(db.ExecSQL("INSERT INTO t VALUES (?, ?, ?)", {&bytes, &empty, nullptr}));
    EXPECT_EQ(rows(db, "SELECT hex(a), typeof(b), typeof(c) FROM t"), "000100FF|null|null");
}

TEST_F(SqliteStatementsTest, SuppressedFailuresAreNotReported) {
    db.suppressErrorMessages = true;
    EXPECT_FALSE(db.ExecSQL("INSERT INTO nowhere VALUES (1)"));
    // Suppressing stops the report only; the message can still be read from err().
    EXPECT_NE(db.err().find("no such table: nowhere"), std::string::npos);
    EXPECT_EQ(db.start("SELEC"), nullptr);
}

TEST_F(SqliteStatementsTest, OnErrorTakesTheFailureInsteadOfTheBox) {
    std::vector<std::string> seen;
    // The sender is the database itself, and its errorStr holds the failed SQL.
    db.onError = [&](TObject* sender) { seen.push_back(static_cast<TliteDB*>(sender)->errorStr); };
    EXPECT_FALSE(db.ExecSQL("INSERT INTO nowhere VALUES (1)"));
    EXPECT_EQ(seen, std::vector<std::string>({"INSERT INTO nowhere VALUES (1)"}));
}

TEST_F(SqliteStatementsTest, ASteppedReadWaitsForALockBySleeping) {
    run(db, {"CREATE TABLE t (a)", "INSERT INTO t VALUES (1)"});
    TliteDB writer;
    writer.setfile(path);
    // An exclusive transaction keeps out readers as well, which the immediate ones further down do
    // not.
    ASSERT_TRUE(writer.ExecSQL("BEGIN EXCLUSIVE", {}, false));
    sqlite3_stmt* stmt = db.start("SELECT a FROM t");
    bool found = true;
    const auto [wall, cpu] = timed([&] { found = db.getnext(stmt); });
    db.finish(stmt);
    EXPECT_FALSE(found);
    // 5 is SQLITE_BUSY. getnext returns false at the end of the rows too, so the code is what
    // tells a lock from an empty result.
    EXPECT_EQ(db.lastGetNext, 5);
    EXPECT_GT(wall, 0.3);
    // A loop that kept trying without sleeping would use about as much processor time as elapsed
    // time.
    EXPECT_LT(cpu, wall / 2);
    ASSERT_TRUE(writer.ExecSQL("COMMIT", {}, false));
    EXPECT_EQ(rows(db, "SELECT a FROM t"), "1");
}

TEST_F(SqliteStatementsTest, AWriteWaitsForAnotherConnectionsWriteToEnd) {
    run(db, {"CREATE TABLE t (a)"});
    TliteDB writer;
    writer.setfile(path);
    // Takes the write lock at once, before the insert, so db cannot get in first.
    ASSERT_TRUE(writer.ExecSQL("BEGIN IMMEDIATE", {}, false));
    ASSERT_TRUE(writer.ExecSQL("INSERT INTO t VALUES (1)", {}, false));
    // The lock is freed after 800 ms while db is already waiting. The lower bound of 0.5 s below
    // leaves room for the thread to start before the timing does.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        writer.ExecSQL("COMMIT", {}, false);
    });
    bool written = false;
    const auto [wall, cpu] = timed([&] { written = db.ExecSQL("INSERT INTO t VALUES (2)"); });
    // The thread uses writer by reference, so it must have ended before writer goes out of scope.
    release.join();
    EXPECT_TRUE(written);
    EXPECT_GT(wall, 0.5);
    EXPECT_EQ(rows(db, "SELECT a FROM t ORDER BY a"), "1;2");
}

TEST_F(SqliteStatementsTest, AWriteThatFindsTheLockKeptFailsBusyAndSaysSo) {
    run(db, {"CREATE TABLE t (a)"});
    TliteDB writer;
    writer.setfile(path);
    ASSERT_TRUE(writer.ExecSQL("BEGIN IMMEDIATE", {}, false));
    const TreportRecorder recorder;
    bool written = true;
    const auto [wall, cpu] = timed([&] { written = db.ExecSQL("INSERT INTO t VALUES (2)"); });
    EXPECT_FALSE(written);
    // The wait lasts the full kBusyWaitMs, less a tenth of a second for inexact timers.
    EXPECT_GE(wall, TliteDB::kBusyWaitMs / 1000.0 - 0.1);
    EXPECT_LT(cpu, wall / 2);
    // However often the lock was tried, the failure is reported once.
    EXPECT_EQ(recorder.reports.size(), 1u);
    ASSERT_TRUE(writer.ExecSQL("ROLLBACK", {}, false));
}

TEST_F(SqliteStatementsTest, StatementsThatReadOrTest) {
    run(db, {"CREATE TABLE t (a)", "INSERT INTO t VALUES ('first')", "INSERT INTO t VALUES ('second')"});
    // Gives the first column of the first row, so the order decides which one that is.
    EXPECT_EQ(db.getstr("SELECT a FROM t ORDER BY a"), "first");
    EXPECT_TRUE(db.validSQL("SELECT a FROM t"));
    EXPECT_FALSE(db.validSQL("SELECT b FROM t"));  // and nothing is reported
    EXPECT_FALSE(db.validSQL(""));
    db.RawExecSQL("INSERT INTO t VALUES ('third')");
    EXPECT_EQ(rows(db, "SELECT count(*) FROM t"), "3");
    sqlite3_stmt* stmt = db.start("SELECT a, a || 'x' AS b FROM t");
    EXPECT_EQ(db.ColumnCount(stmt), 2);
    EXPECT_EQ(db.ColumnName(stmt, 1), "b");
    db.finish(stmt);
    // finish() also clears the caller's pointer, so a finished statement cannot be used again by
    // mistake.
    EXPECT_EQ(stmt, nullptr);
}

TEST_F(SqliteStatementsTest, NumbersAreBoundAsNumbers) {
    // Columns without a type leave values as they were bound, so typeof() shows the kind of the
    // parameter and not a conversion by the column.
    run(db, {"CREATE TABLE t (a, b)"});
    sqlite3_stmt* insert =
        db.start("INSERT INTO t VALUES (?, ?)", {TliteDB::Tparam::whole(9007199254740993), TliteDB::Tparam::real(-0.125)});
    ASSERT_NE(insert, nullptr);
    // An insert has no row to return, but this step is what runs it.
    db.getnext(insert);
    db.finish(insert);
    EXPECT_EQ(rows(db, "SELECT typeof(a), a, typeof(b), b FROM t"), "integer|9007199254740993|real|-0.125");
}

// Values handed out by row id, run after run while another statement is pending (SQLite
// then refuses to drop or change a function); outside a run the functions hand out nothing.
TEST_F(SqliteStatementsTest, ValuesByRowIdServeEachRunAndNoneAfter) {
    run(db, {"CREATE TABLE t (a)", "INSERT INTO t VALUES (0), (0), (0)"});
    sqlite3_stmt* pending = db.start("SELECT a FROM t");
    // Stepped once and not finished, which keeps the statement active through both rounds.
    ASSERT_TRUE(db.getnext(pending));
    for (const int round : {1, 2}) {
        // Row 2 is left out, so qv_held is false for it and it keeps its 0. Round 1 gives 1;0;1.5
        // and round 2 gives 2;0;2.5, which also shows that the values of the first run are
        // replaced.
        const TliteDB::TidValues values = {{1, TliteDB::Tparam::whole(round)},
                                           {3, TliteDB::Tparam::real(round + 0.5)}};
        EXPECT_TRUE(db.runWithValues("UPDATE t SET a = qv_value(ROWID) WHERE qv_held(ROWID)", values));
        EXPECT_EQ(rows(db, "SELECT quote(a) FROM t ORDER BY ROWID"),
                  std::to_string(round) + ";0;" + std::to_string(round) + ".5");
    }
    db.finish(pending);
    // Row id 1 had a value in both rounds, so anything left over from a run would show here.
    EXPECT_EQ(rows(db, "SELECT quote(qv_value(1)), qv_held(1)"), "NULL|0");
}
