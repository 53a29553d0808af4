/*
 * Opens, closes, copies and damages SQLite files through TliteDB and checks its state, its reports
 * and what ends up on disk. Many tests open a second TliteDB on the same path, because another
 * connection sees committed data alone and its locks can make a commit fail. Reports are collected
 * by a TreportRecorder created just before the failing call. One test kills a writing process to
 * see that the file is left with whole transactions.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "foundation/i_base_os.h"
#include "sqlite_fixture.h"

namespace fs = std::filesystem;

namespace {

class SqliteDbTest : public SqliteFileTest {};

}  // namespace

TEST_F(SqliteDbTest, ANewPathBecomesAnEmptyValidDatabase) {
    EXPECT_TRUE(fs::exists(root / "test.db"));
    EXPECT_FALSE(db.FailedToOpen());
    EXPECT_EQ(db.database(), path);
    EXPECT_TRUE(db.tables().empty());
    // Made through the UTF-16 open, as the program's files always were.
    EXPECT_EQ(db.fileEncoding(), "UTF-16le");
    // SQLite's UTF-16 open gives a new file the machine's own byte order, so this file holds
    // 16-bit text.
    EXPECT_FALSE(db.is8bit());
}

TEST_F(SqliteDbTest, AUtf8FileReadsAsEightBit) {
    TliteDB other;
    other.setfile(file("utf8.db"));
    run(other, {"PRAGMA encoding = 'UTF-8'", "CREATE TABLE t (a TEXT)", "INSERT INTO t VALUES ('Zürich')"});
    // The object is reloaded after the encoding changed, so that is8bit answers for the file as it
    // now is.
    other.reload();
    EXPECT_TRUE(other.is8bit());
    EXPECT_EQ(rows(other, "SELECT a FROM t"), "Zürich");
}

// Values read as text from a UTF-8 file as from a UTF-16 one: plain ASCII, accents, a zero
// character (the text ends there), numbers, an empty text and none; a blob is taken as text
// of the file's own encoding.
TEST_F(SqliteDbTest, ValuesReadAsTheSameTextFromUtf8AndUtf16Files) {
    struct Case {
        std::string value, fromUtf8, fromUtf16;
    };
    // The last case shows the blob rule: bytes 41 42 are the two letters AB in UTF-8, but one
    // character, U+4241, in little-endian UTF-16.
    const std::vector<Case> cases = {
        {"'abc def'", "abc def", "abc def"}, {"'Zürich'", "Zürich", "Zürich"},   {"'a' || char(0) || 'b'", "a", "a"},
        {"'~' || char(127)", "~\x7F", "~\x7F"}, {"42", "42", "42"},             {"2.5", "2.5", "2.5"},
        {"''", "", ""},                        {"NULL", "", ""},                 {"X'4142'", "AB", "\u4241"}};
    TliteDB utf8;
    utf8.setfile(file("utf8.db"));
    run(utf8, {"PRAGMA encoding = 'UTF-8'", "CREATE TABLE t (a)"});
    utf8.reload();
    ASSERT_TRUE(utf8.is8bit());
    ASSERT_FALSE(db.is8bit());
    for (const Case& c : cases) {
        EXPECT_EQ(utf8.getstr("SELECT " + c.value), c.fromUtf8) << c.value;
        EXPECT_EQ(db.getstr("SELECT " + c.value), c.fromUtf16) << c.value;
    }
}

TEST_F(SqliteDbTest, WhatSqliteCannotOpenIsLeftUntouched) {
    // A folder exists under the path but cannot be opened as a file, so the open itself fails.
    fs::create_directory(root / "folder.db");
    db.setfile(file("folder.db"));
    EXPECT_TRUE(db.FailedToOpen());
    EXPECT_FALSE(db.valid());
    EXPECT_EQ(db.database(), "");
    EXPECT_TRUE(fs::is_empty(root / "folder.db"));
}

TEST_F(SqliteDbTest, AFileThatIsNotADatabaseIsReportedAndNotValid) {
    const std::string garbage(4096, 'x');
    writeFileBytes(root / "garbage.db", garbage);
    const TreportRecorder recorder;
    db.setfile(file("garbage.db"));
    EXPECT_FALSE(db.valid());
    EXPECT_FALSE(db.FailedToOpen());
    EXPECT_EQ(db.database(), "");
    EXPECT_EQ(readFileBytes(root / "garbage.db"), garbage);
    EXPECT_EQ(texts(recorder), std::vector<std::string>({
                                   "Error raised: Error starting SQL\rError: File opened that is not a database "
                                   "file\rFile: " + file("garbage.db") + ": file is not a database\rPRAGMA encoding;",
                                   "prepare " + file("garbage.db"),
                               }));
}

TEST_F(SqliteDbTest, ADamagedDatabaseIsReportedWithoutHarm) {
    run(db, {"CREATE TABLE t (a TEXT)", "CREATE TABLE u (b BLOB)", "INSERT INTO t VALUES ('x')"});
    // Closes the file so that its bytes can be read and changed without a connection on it.
    db.setfile("");
    std::string bytes = readFileBytes(root / "test.db");
    ASSERT_GT(bytes.size(), 200u);
    // The first 100 bytes are SQLite's file header and stay intact, so the file still passes for a
    // database and the damage is met later. The formula gives the same bytes, between 0 and 250,
    // on each run.
    for (std::size_t i = 100; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7919 % 251);
    writeFileBytes(root / "test.db", bytes);
    const TreportRecorder recorder;
    db.setfile(path);
    db.gettables();
    db.columnNames("t");
    EXPECT_EQ(rows(db, "SELECT * FROM t"), "");
    EXPECT_FALSE(recorder.reports.empty());
    db.setfile("");
    // Compared with the damaged bytes: trying to read them must not have written anything.
    EXPECT_EQ(readFileBytes(root / "test.db"), bytes);
}

TEST_F(SqliteDbTest, ClosingKeepsTheNameAndEmptiesTheTables) {
    run(db, {"CREATE TABLE t (a)"});
    db.gettables();
    // Unlike setfile(""), close keeps the path and leaves the object valid, so reload can open the
    // same file again.
    db.close();
    EXPECT_EQ(db.database(), path);
    EXPECT_TRUE(db.valid());
    EXPECT_TRUE(db.tables().empty());
    db.reload();
    EXPECT_EQ(db.tables().text(), "t\r\n");
    db.setfile("");
    EXPECT_EQ(db.database(), "");
    EXPECT_FALSE(db.valid());
}

TEST_F(SqliteDbTest, ASecondTransactionIsRefused) {
    run(db, {"CREATE TABLE t (a)"});
    ASSERT_TRUE(db.beginUpdate());
    ASSERT_TRUE(db.ExecSQL("INSERT INTO t VALUES (1)"));
    {
        const TreportRecorder recorder;
        // A second begin neither nests nor ends the first; the report names the last statement
        // run.
        EXPECT_FALSE(db.beginUpdate());
        EXPECT_EQ(texts(recorder), std::vector<std::string>(
                                       {"Error raised: Transaction already open: \rLast query: INSERT INTO t VALUES (1)"}));
    }
    EXPECT_TRUE(db.inTransaction());
    EXPECT_EQ(db.state(), 1);
    TliteDB reader;
    reader.setfile(path);
    EXPECT_EQ(rows(reader, "SELECT count(*) FROM t"), "0");  // not committed by the statement
    // Taken while the transaction is open, to show that endUpdate moves lastUpdate on.
    const TDateTime before = db.lastUpdate;
    EXPECT_TRUE(db.endUpdate());
    EXPECT_GT(db.lastUpdate, before);
    EXPECT_EQ(db.state(), 0);
    EXPECT_EQ(rows(reader, "SELECT count(*) FROM t"), "1");
}

TEST_F(SqliteDbTest, AFailedBeginIsReportedAndOpensNothing) {
    // The statement goes to SQLite directly, so the object's own check passes and SQLite itself
    // refuses the second BEGIN. The object must then not believe that it holds a transaction.
    ASSERT_TRUE(db.ExecSQL("BEGIN", {}, false));  // a transaction the object does not know of
    const TreportRecorder recorder;
    EXPECT_FALSE(db.beginUpdate());
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(texts(recorder), std::vector<std::string>({"Error raised: Error executing SQL statement\rError: SQL error or "
                                                         "missing database\rFile: " + path +
                                                         ": cannot start a transaction within a transaction\rBEGIN"}));
    // Ended in the same direct way, as the object knows of no transaction to end.
    EXPECT_TRUE(db.ExecSQL("COMMIT", {}, false));
}

TEST_F(SqliteDbTest, TheSpeedPragmasAreForTemporaryFilesOnly) {
    struct Case {
        std::string path;
        bool forWriting;
        const char* synchronous;
        const char* journal;
    };
    // A file outside the temporary names keeps synchronous 1 and a journal on disk even when
    // opened for writing. A temporary one gets synchronous 0, and the journal in memory only if it
    // is also for writing. The cache size depends on forWriting alone; -2000 is SQLite's default
    // of 2000 KiB.
    const Case cases[] = {
        {file("user.db"), false, "1", "delete"},
        {file("bulk.db"), true, "1", "delete"},
        {os->tempfilename("db3"), false, "0", "delete"},
        {os->tempfilename("db3") + "x", true, "0", "memory"},
    };
    for (const Case& c : cases) {
        TliteDB other;
        other.forWriting = c.forWriting;
        other.setfile(c.path);
        EXPECT_EQ(rows(other, "PRAGMA synchronous"), c.synchronous) << c.path;
        EXPECT_EQ(rows(other, "PRAGMA journal_mode"), c.journal) << c.path;
        EXPECT_EQ(rows(other, "PRAGMA cache_size"), c.forWriting ? "100000" : "-2000") << c.path;
        other.setfile("");
        fs::remove(c.path);
    }
    TliteDB writer(TliteDB::forWritingTag);
    EXPECT_TRUE(writer.forWriting);
}

TEST_F(SqliteDbTest, AWriterKilledMidWriteLeavesAUserFileWithWholeTransactions) {
    constexpr int kBatch = 50;
    run(db, {"CREATE TABLE t (batch INTEGER, payload BLOB)"});
    // An SQLite connection must not be carried across a fork, so the parent closes its own first.
    db.setfile("");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TliteDB writer(TliteDB::forWritingTag);
        writer.setfile(path);
        const TmemStream payload(4000, 7);
        // The loop has no end: the child leaves it only by being killed and never runs the rest of
        // the test. Each batch of 50 rows is one transaction, so any kill should leave a multiple
        // of 50.
        for (int batch = 0;; ++batch) {
            writer.beginUpdate();
            for (int i = 0; i < kBatch; ++i)
                writer.ExecSQL("INSERT INTO t VALUES (" + std::to_string(batch) + ", ?)", {&payload});
            writer.endUpdate();
        }
    }
    // Gives the child time to commit at least one batch, which the count above zero relies on.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(child, SIGKILL);
    // Waits until the child is gone and its file locks with it; opening the file afterwards lets
    // SQLite roll back a half-written batch.
    waitpid(child, nullptr, 0);
    db.setfile(path);
    EXPECT_EQ(rows(db, "PRAGMA integrity_check"), "ok");
    const int count = db.GetRowCount("t", "");
    EXPECT_GT(count, 0);
    EXPECT_EQ(count % kBatch, 0);
}

TEST_F(SqliteDbTest, AFailedCommitIsReportedAndRolledBack) {
    run(db, {"CREATE TABLE t (a)", "INSERT INTO t VALUES (1)"});
    TliteDB reader;
    reader.setfile(path);
    sqlite3_stmt* reading = reader.start("SELECT a FROM t");
    ASSERT_TRUE(reader.getnext(reading));  // holds a shared lock
    // Beginning and inserting work beside a reader; the commit needs the file to itself and is
    // what fails.
    ASSERT_TRUE(db.beginUpdate());
    ASSERT_TRUE(db.ExecSQL("INSERT INTO t VALUES (2)"));
    const TreportRecorder recorder;
    bool committed = true;
    const auto [wall, cpu] = timed([&] { committed = db.endUpdate(); });
    EXPECT_FALSE(committed);
    EXPECT_EQ(texts(recorder),
              std::vector<std::string>({"Error raised: Error executing SQL statement\rError: The database file is "
                                        "locked\rFile: " + path + ": database is locked\rCOMMIT"}));
    // The tries sleep between them.
    EXPECT_GT(wall, 0.3);
    EXPECT_LT(cpu, wall / 2);
    EXPECT_FALSE(db.inTransaction());
    // Finishing the statement gives up the shared lock, so the commit below can succeed.
    reader.finish(reading);
    EXPECT_TRUE(db.beginUpdate());  // no transaction was left behind
    EXPECT_TRUE(db.endUpdate());
    // Row 2 is missing because the failed commit was rolled back, not kept for the next one.
    EXPECT_EQ(rows(db, "SELECT a FROM t"), "1");
}

TEST_F(SqliteDbTest, ClosingCommitsAndEndsThePendingStatements) {
    run(db, {"CREATE TABLE t (a)", "INSERT INTO t VALUES (1)"});
    sqlite3_stmt* first = db.start("SELECT a FROM t");
    sqlite3_stmt* second = db.start("SELECT a FROM t");
    ASSERT_TRUE(db.getnext(first));
    // The statement started last counts, and neither stepping the first one nor the ExecSQL below
    // changes that.
    EXPECT_EQ(db.lastReadStmt(), second);
    ASSERT_TRUE(db.beginUpdate());
    ASSERT_TRUE(db.ExecSQL("INSERT INTO t VALUES (2)"));
    EXPECT_EQ(db.lastReadStmt(), second);
    const auto [wall, cpu] = timed([&] { db.close(); });
    // SQLite refuses to close a connection with unfinished statements, so a quick close shows that
    // they were ended beforehand.
    EXPECT_LT(wall, 0.2);  // closed at the first try
    EXPECT_EQ(db.lastReadStmt(), nullptr);
    db.finish(first);  // finished by close already: left alone
    EXPECT_EQ(first, nullptr);
    db.reload();
    // Row 2 was inserted in the transaction still open at close, so close must have committed it.
    EXPECT_EQ(rows(db, "SELECT a FROM t"), "1;2");
}

TEST_F(SqliteDbTest, SaveAsCopiesTheFileAndStaysOnItsOwn) {
    run(db, {"CREATE TABLE t (a)", "INSERT INTO t VALUES ('kept')"});
    EXPECT_TRUE(db.saveAs(file("copy.db")));
    EXPECT_EQ(db.database(), path);
    TliteDB copy;
    copy.setfile(file("copy.db"));
    EXPECT_EQ(rows(copy, "SELECT a FROM t"), "kept");
    // A file cannot be saved onto itself.
    EXPECT_FALSE(db.saveAs(path));
    ASSERT_TRUE(db.beginUpdate());
    const TreportRecorder recorder;
    // Refused while a transaction is open, before any target file is made.
    EXPECT_FALSE(db.saveAs(file("other.db")));
    EXPECT_EQ(recorder.reports.size(), 1u);
    EXPECT_FALSE(fs::exists(root / "other.db"));
    db.endUpdate();
}

TEST_F(SqliteDbTest, DestroyingCommitsAnOpenTransaction) {
    {
        TliteDB writer;
        writer.setfile(file("b.db"));
        run(writer, {"CREATE TABLE t (a)"});
        // The transaction is left open when writer goes out of scope, so the commit is up to the
        // destructor.
        ASSERT_TRUE(writer.beginUpdate());
        ASSERT_TRUE(writer.ExecSQL("INSERT INTO t VALUES (7)"));
    }
    TliteDB reader;
    reader.setfile(file("b.db"));
    EXPECT_EQ(rows(reader, "SELECT a FROM t"), "7");
}
