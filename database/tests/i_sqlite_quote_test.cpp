/*
 * Tests the quoting helpers of TsqlBase as plain text functions, then proves them in use. A
 * fixture creates tables whose names contain SQL syntax and runs reads, writes and deletes on them
 * through TliteRead and TliteDB. Two ordinary tables, keep and x, stand by to show that no
 * statement reached a table it did not name.
 */
#include <gtest/gtest.h>

#include "database/i_sqlite_base.h"
#include "database/i_sqlite_read.h"
#include "sqlite_fixture.h"

TEST(SqliteQuote, Values) {
    EXPECT_EQ(TsqlBase::q(""), "''");
    EXPECT_EQ(TsqlBase::q("it's"), "'it''s'");
    // Each of the two apostrophes is doubled to make four, and the enclosing pair makes six.
    EXPECT_EQ(TsqlBase::q("''"), "''''''");
    // k doubles apostrophes without adding the enclosing pair, and dequote undoes exactly that.
    EXPECT_EQ(TsqlBase::k("it's 'x'"), "it''s ''x''");
    EXPECT_EQ(TsqlBase::dequote("plain text"), "plain text");
    EXPECT_EQ(TsqlBase::dequote("it''s ''x''"), "it's 'x'");
    EXPECT_EQ(TsqlBase::dequote(TsqlBase::k("a'''b")), "a'''b");
}

TEST(SqliteQuote, Names) {
    EXPECT_EQ(TsqlBase::quoteName("roads"), "`roads`");
    EXPECT_EQ(TsqlBase::quoteName("a`b"), "`a``b`");
    EXPECT_EQ(TsqlBase::quoteName("it's"), "`it's`");
    EXPECT_EQ(TsqlBase::quoteLiteralName("it's"), "'it''s'");
    EXPECT_EQ(TsqlBase::quoteLiteralName("newdb.'roads'"), "newdb.'roads'");
    EXPECT_TRUE(TsqlBase::isQualified("newdb.'roads'"));
    EXPECT_FALSE(TsqlBase::isQualified("my.roads"));
}

TEST(SqliteQuote, OnlyASchemaAndALiteralMakeAQualifiedName) {
    // The literal part is first undone, it''s to it's, and then both parts get backticks.
    EXPECT_EQ(TsqlBase::quoteTableName("newdb.'it''s'"), "`newdb`.`it's`");
    EXPECT_EQ(TsqlBase::quoteTableName("keep --.'x'"), "`keep --.'x'`");
    // These fail on a space or apostrophe in the schema part, an empty schema, an apostrophe that
    // is not doubled or a missing closing quote. Each is then one plain name, quoted as a whole.
    const char* const bare[] = {"keep --.'x'", "a.'b'c'", "a.'b", ".'b'", "a b.'c'", "x'.'y'"};
    for (const std::string name : bare) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(TsqlBase::isQualified(name));
        EXPECT_EQ(TsqlBase::quoteLiteralName(name), TsqlBase::q(name));
    }
}

namespace {

class SqliteHostileNameTest : public SqliteFileTest {
protected:
    void SetUp() override {
        SqliteFileTest::SetUp();
        run(db, {"CREATE TABLE keep (n INTEGER)", "INSERT INTO keep VALUES (1), (2)", "CREATE TABLE x (n INTEGER)",
                 "INSERT INTO x VALUES (1)"});
    }
};

}  // namespace

TEST_F(SqliteHostileNameTest, ATableNameStaysOneNameInEveryStatement) {
    const char* const names[] = {"keep --.'x'", "keep'; DROP TABLE x; --", "main.keep", "[keep]", "two words",
                                 "a`b", "keep.'x'x"};
    for (const std::string name : names) {
        SCOPED_TRACE(name);
        run(db, {"CREATE TABLE " + TsqlBase::quoteName(name) + " (n INTEGER)",
                 "INSERT INTO " + TsqlBase::quoteName(name) + " VALUES (7), (8), (9)"});
        TliteRead cursor(&db, name);
        ASSERT_TRUE(cursor.tableexists);
        cursor.refreshIDs();
        ASSERT_EQ(cursor.ids().size(), 3u);
        // Removes the row holding 7, and the next call writes 5 into the two that remain, which
        // gives 5;5 below.
        cursor.Delete(0);
        cursor.setcolumnValues(0, "5");
        EXPECT_EQ(cursor.count(), 2);
        ASSERT_TRUE(cursor.StartRead());
        ASSERT_TRUE(cursor.nextRow());
        EXPECT_EQ(cursor.getnamed("n").gets(), "5");
        cursor.finishRead();
        EXPECT_EQ(rows(db, "SELECT n FROM " + TsqlBase::quoteName(name)), "5;5");
        EXPECT_TRUE(db.deleteTable(name));
        EXPECT_EQ(rows(db, "SELECT n FROM keep"), "1;2");
        EXPECT_EQ(rows(db, "SELECT n FROM x"), "1");
    }
    // The tables made in the loop are gone, and neither witness table was dropped with them.
    EXPECT_EQ(rows(db, "SELECT group_concat(name) FROM sqlite_master"), "keep,x");
}
