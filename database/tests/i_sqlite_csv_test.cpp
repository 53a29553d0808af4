/*
 * Writes a table through a cursor to a CSV file and compares the exact bytes, including quoting,
 * line ends and the choice of rows and columns. A second test makes the write fail and expects a
 * report and an untouched old file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "database/i_sqlite_read.h"
#include "foundation/i_base_os.h"
#include "sqlite_fixture.h"

namespace {

class TliteCsvTest : public SqliteFileTest {
protected:
    void SetUp() override {
        SqliteFileTest::SetUp();
        run(db, {"CREATE TABLE t (name TEXT, n INTEGER, r DOUBLE, b BLOB, `say \"hi\"` TEXT)",
                 "INSERT INTO t VALUES ('plain', 1, 0.5, x'00', 'a')",
                 "INSERT INTO t VALUES ('she said \"no\", twice', -2, 1234.25, NULL, NULL)"});
    }
};

}  // namespace

TEST_F(TliteCsvTest, TextsAreQuotedNumbersPlainBlobsLeftOut) {
    setSeparators(u',', u'.');  // the file keeps the point
    TliteRead cursor(&db, "t");
    const std::string out = file("t.csv");
    ASSERT_TRUE(cursor.SaveAsCSV(out, ""));
    // Quotes are doubled in the heading as in the values, and a NULL text is written as an empty
    // quoted one.
    EXPECT_EQ(readFileBytes(out), "\"name\",\"n\",\"r\",\"say \"\"hi\"\"\"\r\n"
                                  "\"plain\",1,0.5,\"a\"\r\n"
                                  "\"she said \"\"no\"\", twice\",-2,1234.25,\"\"\r\n");
    // The list chooses columns but does not order them: name comes before r as in the table, and b
    // is left out even when asked for.
    ASSERT_TRUE(cursor.SaveAsCSV(out, "n > 0", list({"r", "name", "b"})));
    EXPECT_EQ(readFileBytes(out), "\"name\",\"r\"\r\n\"plain\",0.5\r\n");
    // With an empty condition argument the cursor's own condition decides the rows.
    cursor.setwherestr("n < 0");
    ASSERT_TRUE(cursor.SaveAsCSV(out, "", list({"n"})));
    EXPECT_EQ(readFileBytes(out), "\"n\"\r\n-2\r\n");
}

TEST_F(TliteCsvTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
    const std::string out = file("kept.csv");
    writeFileBytes(out, "old");
    // Taking away write permission makes the save fail while the old text can still be read back.
    std::filesystem::permissions(out, std::filesystem::perms::owner_read);
    TliteRead cursor(&db, "t");
    const TreportRecorder recorder;
    EXPECT_FALSE(cursor.SaveAsCSV(out, ""));
    EXPECT_EQ(texts(recorder), std::vector<std::string>{"TliteRead SaveAsCSV: cannot write " + out});
    EXPECT_EQ(readFileBytes(out), "old");
}
