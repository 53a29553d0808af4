/*
 * Exercises the key/value store TliteIni on real SQLite files, comparing what its readers return
 * with the rows that stand in its table. In the first five tests the store opens a database of its
 * own from a path. The last test hands it an existing TliteDB and a table name, so that writes can
 * be tried while the caller holds a transaction open.
 */
#include "database/i_sqlite_ini.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sqlite_fixture.h"

namespace {

using TliteIniTest = SqliteTest;

}  // namespace

TEST_F(TliteIniTest, ANewFileGetsTheTableAndAnswersDefaults) {
    const std::string path = file("new.db");
    TliteIni ini(path);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(rows(*ini.db, "SELECT name, type FROM pragma_table_info('ini')"), "key|TEXT;value|TEXT;blob|BLOB");
    EXPECT_EQ(ini.readIni("colour", "red"), "red");
    EXPECT_EQ(ini.readIniI("count", 7), 7);
    EXPECT_DOUBLE_EQ(ini.readIniD("size", 1.5), 1.5);
    TmemStream mem = {1};
    EXPECT_FALSE(ini.readIniBlob("picture", mem));
    EXPECT_EQ(mem, TmemStream{1});  // a missing key leaves the stream
    EXPECT_FALSE(ini.keyExists("colour"));
    EXPECT_EQ(ini.keys().count(), 0);
}

TEST_F(TliteIniTest, ValuesAndKeys) {
    TliteIni ini(file("s.db"));
    EXPECT_EQ(ini.readOrInitIni("mode", "fast"), "fast");
    EXPECT_TRUE(ini.keyExists("mode"));
    EXPECT_EQ(ini.readOrInitIni("mode", "slow"), "fast");
    ini.writeIni("it's", "o'k; DROP TABLE ini");
    EXPECT_EQ(ini.readIni("it's", ""), "o'k; DROP TABLE ini");
    EXPECT_EQ(ini.readIni("Mode", "none"), "none");  // keys keep their case
    ini.writeIniI("n", -12);
    EXPECT_EQ(ini.readIniI("n", 0), -12);
    // The text "1,000" does not count as an integer, so the default 5 comes back rather than 1 or
    // 1000.
    ini.writeIni("n", "1,000");
    EXPECT_EQ(ini.readIniI("n", 5), 5);
    ini.writeIniD("tiny", 1e-7);
    EXPECT_EQ(ini.readIniD("tiny", 0), 1e-7);  // read back exactly
    ini.writeIniD("third", 1.0 / 3.0);
    EXPECT_EQ(ini.readIniD("third", 0), 1.0 / 3.0);
    // The five keys are mode, it's, n, tiny and third. The second write of n replaced its row, and
    // looking up Mode added none.
    EXPECT_EQ(ini.keys().count(), 5);
}

TEST_F(TliteIniTest, RealsReadWithAPointInAnyLocale) {
    TliteIni ini(file("s.db"));
    ini.writeIni("point", "2.5");
    ini.writeIni("comma", "2,5");
    ini.writeIni("empty", "");
    // Swapping the separators must change nothing: the stored "2.5" is read as a number in both
    // rounds, while "2,5" and the empty text give the default -1.
    for (const char16_t separator : {u'.', u','}) {
        setSeparators(separator, separator == u'.' ? u',' : u'.');
        EXPECT_DOUBLE_EQ(ini.readIniD("point", 0), 2.5);
        EXPECT_DOUBLE_EQ(ini.readIniD("comma", -1), -1);
        EXPECT_DOUBLE_EQ(ini.readIniD("empty", -1), -1);
    }
}

TEST_F(TliteIniTest, RenamingDeletingAndClearing) {
    TliteIni ini(file("s.db"));
    ini.writeIni("a", "1");
    ini.writeIni("b", "2");
    // A row named b exists, so the rename is refused and neither row changes.
    EXPECT_FALSE(ini.RenameKey("a", "b"));
    EXPECT_EQ(rows(*ini.db, "SELECT key, value FROM ini ORDER BY key"), "a|1;b|2");
    EXPECT_TRUE(ini.RenameKey("a", "c"));
    EXPECT_EQ(ini.readIni("c", ""), "1");
    ini.deleteKey("c");
    EXPECT_FALSE(ini.keyExists("c"));
    ini.writeIni("d", "4");
    ini.clear();
    EXPECT_EQ(ini.keys().count(), 0);
}

TEST_F(TliteIniTest, BlobsBesideTexts) {
    TliteIni ini(file("s.db"));
    const TmemStream bytes = {5, 6, 7};
    ini.writeIniBlob("pic", &bytes);
    // One row holds both a text and a blob, so writing the caption must not wipe the bytes stored
    // before it.
    ini.writeIni("pic", "caption");
    TmemStream read;
    ASSERT_TRUE(ini.readIniBlob("pic", read));
    EXPECT_EQ(read, bytes);
    EXPECT_EQ(ini.readIni("pic", ""), "caption");
    ini.writeIni("text", "only");
    // This key exists but its blob is NULL. The read fails and empties the stream, unlike a
    // missing key, which leaves the stream as it was.
    EXPECT_FALSE(ini.readIniBlob("text", read));
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(rows(*ini.db, "SELECT key, value IS NULL, blob IS NULL FROM ini"), "pic|0|0;text|0|1");
}

TEST_F(TliteIniTest, WritesWhileATransactionIsOpen) {
    // The database is declared before the store that keeps its address, so the store is destroyed
    // first.
    TliteDB db;
    db.setfile(file("s.db"));
    TliteIni ini(&db, "settings");
    ASSERT_TRUE(db.tableExists("settings"));
    ASSERT_TRUE(db.beginUpdate());
    {
        const TreportRecorder recorder;
        ini.writeIni("refused", "x");                 // a transaction of its own is refused
        ini.writeIni("joined", "y", false);           // joins the caller's
        const TmemStream bytes = {1};
        ini.writeIniBlob("blob", &bytes);
        EXPECT_FALSE(ini.RenameKey("joined", "renamed"));
        // The three reports come from the refused text, the blob and the rename. The joined write
        // succeeds silently and is the one row left after endUpdate.
        EXPECT_EQ(recorder.reports.size(), 3u);
    }
    db.endUpdate();
    EXPECT_EQ(rows(db, "SELECT key FROM settings"), "joined");
    ini.immediateWrite = true;
    ini.writeIni("now", "z", false);
    EXPECT_EQ(ini.readIni("now", ""), "z");
    db.setfile("");
}
