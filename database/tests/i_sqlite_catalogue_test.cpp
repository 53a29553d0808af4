/*
 * The database's own catalogue answers which tables and columns exist and of what type, and the
 * connection keeps the table names in a list. gettables() fills that list sorted, while
 * tableExists() adds a name it finds. Column types come back as the program's numeric codes,
 * stored as the objects of the name list.
 */
#include <gtest/gtest.h>

#include "sqlite_fixture.h"

namespace {

class SqliteCatalogueTest : public SqliteFileTest {};

}  // namespace

TEST_F(SqliteCatalogueTest, TheTablesSortedWithoutRegardToCase) {
    run(db, {"CREATE TABLE b (x)", "CREATE TABLE A (x)", "CREATE TABLE c (x)", "CREATE VIEW v AS SELECT 1",
             "CREATE INDEX i ON b (x)"});
    db.gettables();
    EXPECT_EQ(db.tables().text(), "A\r\nb\r\nc\r\n");
}

TEST_F(SqliteCatalogueTest, TableExistsComparesWholeNamesWithoutRegardToCase) {
    run(db, {"CREATE TABLE axb (x)", "CREATE TABLE `it's` (x)", "CREATE TABLE Roads (x)"});
    // Emptying the list first makes the last check show what the lookups alone put in.
    db.tables().clear();
    EXPECT_TRUE(db.tableExists("roads"));
    EXPECT_TRUE(db.tableExists("it's"));
    EXPECT_FALSE(db.tableExists("its"));
    // The table axb would match a_b if the name were used as a LIKE pattern.
    EXPECT_FALSE(db.tableExists("a_b"));  // no wildcards
    EXPECT_FALSE(db.tableExists("a%"));
    EXPECT_FALSE(db.tableExists("nowhere"));
    // Names are added in the order found and in the catalogue's spelling, so asking for "roads"
    // adds "Roads".
    EXPECT_EQ(db.tables().text(), "Roads\r\nit's\r\n");  // a table found joins the list
}

TEST_F(SqliteCatalogueTest, ColumnsAndTheirTypes) {
    run(db, {"CREATE TABLE t (a TEXT, b, c AREADOUBLE, d XYBLOB)"});
    EXPECT_TRUE(db.columnExists("t", "a"));
    // The column is there, and columnNames lists it with code 6, but columnExists answers false
    // for it.
    EXPECT_FALSE(db.columnExists("t", "b"));  // no declared type
    EXPECT_FALSE(db.columnExists("t", "e"));
    EXPECT_FALSE(db.columnExists("nowhere", "a"));
    const TStringList& names = db.columnNames("t");
    ASSERT_EQ(names.text(), "a\r\nb\r\nc\r\nd\r\n");
    EXPECT_EQ(names.object(0), 1);
    EXPECT_EQ(names.object(1), 6);
    EXPECT_EQ(names.object(2), 27);
    EXPECT_EQ(names.object(3), 61);
    EXPECT_EQ(db.ColumnType("t", "c"), 27);
    const TreportRecorder recorder;  // the start failures
    EXPECT_EQ(db.ColumnType("nowhere", "c"), 0);
    EXPECT_TRUE(db.columnNames("nowhere").empty());
    // The two lookups on the missing table make one report each.
    EXPECT_EQ(recorder.reports.size(), 2u);
}
