/*
 * Checks how the SQLite shared library is located at run time and what callers get when it cannot
 * be used. The first three tests build a TsqliteLibrary directly and look at its path, handle and
 * error text. The last two put a stub library into a folder, point dllDir there before opening a
 * database, and watch the failure pass through TliteDB into the recorded reports.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "database/i_sqlite_library.h"
#include "platform/testing/build_paths.h"
#include "sqlite_fixture.h"

namespace fs = std::filesystem;

namespace {

class SqliteLibraryTest : public SqliteTest {};

}  // namespace

TEST_F(SqliteLibraryTest, TheSystemsLibraryWhenTheProgramFolderHasNone) {
    const TsqliteLibrary library("");
    ASSERT_TRUE(library.usable()) << library.unusableText();
    EXPECT_TRUE(fs::path(library.dllname).is_absolute()) << library.dllname;
    EXPECT_EQ(fs::path(library.dllname).filename(), "libsqlite3.so.0");
    EXPECT_EQ(std::string(library.SQLite3_Version()).substr(0, 2), "3.");
    EXPECT_EQ(library.unusableText(), "");
}

TEST_F(SqliteLibraryTest, TheProgramFoldersLibraryComesFirstAndLackingAFunctionItIsNotUsed) {
    // The stub loads but lacks sqlite3_open. Found in the program folder, it is taken instead of
    // the system's copy, and there is no fallback when it proves unusable.
    fs::copy_file(plat::testing::sqliteStubFile(), os->basedir() + "libsqlite3.so.0");
    const TsqliteLibrary library("");
    EXPECT_EQ(library.dllname, os->basedir() + "libsqlite3.so.0");
    // A loaded handle does not mean a working library: h is set here although usable() is false,
    // so callers have to ask usable().
    EXPECT_NE(library.h, nullptr);
    EXPECT_FALSE(library.usable());
    EXPECT_EQ(library.unusableText(), "SQLite files cannot be opened: the library " + os->basedir() +
                                          "libsqlite3.so.0 lacks sqlite3_open (Debian package libsqlite3-0)");
    // Not even the function it has is used.
    sqlite3* db = nullptr;
    // The two wrappers fail differently: opening throws, while releasing memory just returns 0.
    EXPECT_THROW(library.SQLite3_Open16(u"x.db", &db), ESQLiteException);
    EXPECT_EQ(library.SQLite3_release_memory(100), 0);
}

TEST_F(SqliteLibraryTest, AMissingLibraryIsNamedWithItsPackage) {
    const TsqliteLibrary library(file("nowhere"), "libsqlite3-missing.so.0");
    EXPECT_EQ(library.h, nullptr);
    EXPECT_FALSE(library.usable());
    EXPECT_EQ(library.unusableText(),
              "SQLite files cannot be opened: the library libsqlite3-missing.so.0 cannot be loaded (Debian package "
              "libsqlite3-0)");
    EXPECT_THROW(library.SQLite3_Version(), ESQLiteException);
}

TEST_F(SqliteLibraryTest, WithoutTheLibraryEveryOpenFailsAndOneMessageSaysWhy) {
    fs::copy_file(plat::testing::sqliteStubFile(), root / "libsqlite3.so.0");
    dllDir = root.string();
    const TreportRecorder recorder;
    TliteDB a, b;
    a.setfile(file("a.db"));
    b.setfile(file("b.db"));
    // Opening a second time makes three failed opens in total, yet one report is expected below.
    a.setfile(file("a.db"));
    for (const TliteDB* db : {&a, &b}) {
        EXPECT_TRUE(db->FailedToOpen());
        EXPECT_FALSE(db->valid());
        EXPECT_EQ(db->database(), "");
    }
    // The failure comes before SQLite could create a file, so none is left on disk.
    EXPECT_FALSE(fs::exists(root / "a.db"));
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].kind, TreportKind::error);
    EXPECT_NE(recorder.reports[0].text.find("libsqlite3.so.0"), std::string::npos);
    EXPECT_NE(recorder.reports[0].text.find("libsqlite3-0"), std::string::npos);
}

TEST_F(SqliteLibraryTest, WithoutTheLibraryStatementsFailInOrder) {
    fs::copy_file(plat::testing::sqliteStubFile(), root / "libsqlite3.so.0");
    dllDir = root.string();
    TliteDB db;
    TreportRecorder recorder;
    db.setfile(file("a.db"));
    // Drops the report of the failed open, so that the list below holds just what the statements
    // report.
    recorder.reports.clear();
    EXPECT_EQ(db.start("SELECT 1"), nullptr);
    EXPECT_FALSE(db.ExecSQL("CREATE TABLE t (a)"));
    EXPECT_FALSE(db.getnext(nullptr));
    EXPECT_EQ(db.getstr(nullptr, 0), "");
    EXPECT_FALSE(db.validSQL("SELECT 1"));
    // Two of the five calls report: start, and ExecSQL, which already fails at its BEGIN and so
    // does not reach CREATE TABLE. Stepping or reading a null statement and validSQL fail quietly.
    EXPECT_EQ(texts(recorder), std::vector<std::string>({
                                   "Error raised: Error starting SQL\rError: Library used incorrectly\rFile: : \rSELECT 1",
                                   // the statement's own transaction fails first
                                   "Error raised: Error starting SQL\rError: Library used incorrectly\rFile: : \rBEGIN",
                               }));
}
