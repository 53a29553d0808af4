/*
 * Open databases register themselves with one shared binding, q, and these tests check that
 * registry and the file operations that depend on it. The first TliteDB creates q, and each one
 * stays listed until it is destroyed. copyfile uses the same knowledge of open files: a database
 * open on the target must come back on the new contents, and a copy that fails must leave it
 * usable.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "sqlite_fixture.h"

namespace fs = std::filesystem;

namespace {

class SqliteBaseTest : public SqliteTest {
protected:
    // A database file holding one table of one row.
    void makeDatabase(const std::string& path, const std::string& table) {
        // The database is local, so it has left the registry and let go of the file before the
        // test opens the path itself. The row holds the table's own name, which tells later whose
        // contents are being read.
        TliteDB db;
        db.setfile(path);
        run(db, {"CREATE TABLE `" + table + "` (a TEXT)", "INSERT INTO `" + table + "` VALUES ('" + table + "')"});
    }
};

}  // namespace

TEST_F(SqliteBaseTest, TheFirstDatabaseMakesTheBindingAndEveryOneRegisters) {
    // This holds only while no database has been made in the test yet.
    EXPECT_EQ(q, nullptr);
    {
        TliteDB a;
        ASSERT_NE(q, nullptr);
        TliteDB b;
        EXPECT_EQ(q->a, std::vector<TliteDB*>({&a, &b}));
        a.close();  // closing does not leave the registry
        EXPECT_EQ(q->a.size(), 2u);
    }
    // The binding outlives its databases; destroying them empties the list but keeps q.
    EXPECT_TRUE(q->a.empty());
}

TEST_F(SqliteBaseTest, FindMatchesTheSameFileUnderAnotherSpelling) {
    makeDatabase(file("a.db"), "t");
    makeDatabase(file("A.db"), "t");
    fs::create_symlink(root / "a.db", root / "link.db");
    TliteDB db;
    db.setfile(file("a.db"));
    // The database was opened under the plain path, yet a path with a dot step and a symbolic link
    // must lead to it too, so comparing path texts would not be enough.
    EXPECT_EQ(q->find(file("a.db")), &db);
    EXPECT_EQ(q->find((root / "." / "a.db").string()), &db);
    EXPECT_EQ(q->find(file("link.db")), &db);
    EXPECT_EQ(q->find(file("A.db")), nullptr);  // another file on this system
    EXPECT_TRUE(q->inUse(file("a.db")));
    EXPECT_FALSE(q->inUse(""));
}

TEST_F(SqliteBaseTest, IsSQLiteLooksAtTheFirstSixBytes) {
    makeDatabase(file("real.db"), "t");
    writeFileBytes(root / "text.db", "not a database");
    // Six matching bytes are enough, whatever follows; the five bytes of short.db are not.
    writeFileBytes(root / "head.db", "SQLite and garbage");
    writeFileBytes(root / "short.db", "SQLit");
    EXPECT_TRUE(TsqlBase::isSQLite(file("real.db")));
    EXPECT_TRUE(TsqlBase::isSQLite(file("head.db")));
    EXPECT_FALSE(TsqlBase::isSQLite(file("text.db")));
    EXPECT_FALSE(TsqlBase::isSQLite(file("short.db")));
    EXPECT_FALSE(TsqlBase::isSQLite(file("missing.db")));
    EXPECT_FALSE(TsqlBase::isSQLite(root.string()));
}

TEST_F(SqliteBaseTest, CopyingOntoAnOpenDatabaseReopensItOnTheNewContents) {
    makeDatabase(file("source.db"), "fresh");
    makeDatabase(file("target.db"), "old");
    TliteDB db;
    db.setfile(file("target.db"));
    EXPECT_TRUE(q->copyfile(file("source.db"), file("target.db")));
    EXPECT_TRUE(db.valid());
    // The open object keeps its path, while its table list is read again: "fresh" has replaced
    // "old".
    EXPECT_EQ(db.database(), file("target.db"));
    EXPECT_EQ(rows(db, "SELECT a FROM fresh"), "fresh");
    EXPECT_EQ(db.tables().text(), "fresh\r\n");
    EXPECT_FALSE(fs::exists(file("target.db.copying")));
}

TEST_F(SqliteBaseTest, CopyingOntoItselfDoesNothing) {
    makeDatabase(file("a.db"), "t");
    const std::string before = readFileBytes(root / "a.db");
    TliteDB db;
    db.setfile(file("a.db"));
    // The two spellings differ as text, so the match has to be made on the file itself; the call
    // then succeeds without touching a byte.
    EXPECT_TRUE(q->copyfile(file("a.db"), (root / "." / "a.db").string()));
    EXPECT_EQ(readFileBytes(root / "a.db"), before);
    EXPECT_EQ(rows(db, "SELECT a FROM t"), "t");
}

TEST_F(SqliteBaseTest, AFailedCopyLeavesTheTargetAsItWas) {
    makeDatabase(file("target.db"), "old");
    const std::string before = readFileBytes(root / "target.db");
    TliteDB db;
    db.setfile(file("target.db"));
    // The source is missing, so the target must keep its bytes, no partial copy may remain beside
    // it, and the open database must still answer.
    EXPECT_FALSE(q->copyfile(file("missing.db"), file("target.db")));
    EXPECT_EQ(readFileBytes(root / "target.db"), before);
    EXPECT_FALSE(fs::exists(file("target.db.copying")));
    EXPECT_EQ(rows(db, "SELECT a FROM old"), "old");
}
