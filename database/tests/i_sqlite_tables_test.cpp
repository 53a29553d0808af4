/*
 * Defines, drops, renames and copies tables through the database handle and checks that its list
 * of table names keeps in step. A definition is gathered by startTable and addField and then
 * carried out by finishTable, which answers with the table's place in that list, or with -1. Tests
 * that set up tables with raw SQL call gettables before they look at the list.
 */
#include <gtest/gtest.h>

#include "sqlite_fixture.h"

namespace {

class SqliteTablesTest : public SqliteFileTest {};

}  // namespace

TEST_F(SqliteTablesTest, ADefinedTableIsMadeInOneStatement) {
    run(db, {"CREATE TABLE a (x)"});
    db.gettables();
    db.startTable("t");
    db.addField("key", 1);
    db.addField("value", 1);
    db.addField("blob", 15);
    // The answer is the place in the name list: "a" holds 0, so "t" gets 1.
    EXPECT_EQ(db.finishTable(), 1);
    EXPECT_EQ(db.tables().text(), "a\r\nt\r\n");
    EXPECT_EQ(db.lastquery, "CREATE TABLE `t` ('key' TEXT, 'value' TEXT, 'blob' BLOB);");
    EXPECT_EQ(db.TableCreationStr("t"), "CREATE TABLE `t` ('key' TEXT, 'value' TEXT, 'blob' BLOB)");
    db.startTable("u");
    db.addField("key", 1);
    // NewTableStr hands out the pending definition and clears it, which leaves finishTable below
    // with nothing to make.
    EXPECT_EQ(db.NewTableStr("u"), "CREATE TABLE `u` ('key' TEXT);");
    EXPECT_EQ(db.NewTableStr("u"), "");  // emptied
    EXPECT_EQ(db.finishTable(), -1);
}

TEST_F(SqliteTablesTest, DefinitionsTakeDefaultsAndUniqueNames) {
    db.startTable("t");
    db.addField("name", 5);
    db.addField("name", 51);
    // Names are compared without regard to case, so "Name" clashes with "name" and takes the next
    // free number, (2), but keeps its own spelling.
    db.addField("Name", 27);
    db.addField("d", 6);
    db.addField("e", 1, "empty");
    // A quote in a name or a default is doubled inside the single quotes; a backtick needs no
    // change there.
    db.addField("we`ird's", 1, "it's");
    ASSERT_GE(db.finishTable(), 0);
    EXPECT_EQ(db.TableCreationStr("t"),
              "CREATE TABLE `t` ('name' BOOLTEXT DEFAULT 'no', 'name (1)' COLOURTEXT DEFAULT 'black:40', "
              "'Name (2)' AREADOUBLE, 'd' DOUBLE DEFAULT 0, 'e' TEXT DEFAULT '', 'we`ird''s' TEXT DEFAULT 'it''s')");
    // Only d is given, so the row shows the defaults. "Name (2)" has none and reads as empty, and
    // the 1 comes back as 1.0 because DOUBLE columns store reals.
    run(db, {"INSERT INTO t (d) VALUES (1)"});
    EXPECT_EQ(rows(db, "SELECT * FROM t"), "no|black:40||1.0||it's");
}

TEST_F(SqliteTablesTest, ATableThatCannotBeMadeGivesMinusOne) {
    db.startTable("sqlite_mine");  // a name SQLite keeps for itself
    db.addField("a", 1);
    const TreportRecorder recorder;
    EXPECT_EQ(db.finishTable(), -1);
    EXPECT_EQ(recorder.reports.size(), 1u);
    EXPECT_TRUE(db.tables().empty());
}

TEST_F(SqliteTablesTest, FinishingReplacesATableOfTheName) {
    run(db, {"CREATE TABLE t (old)", "INSERT INTO t VALUES (1)"});
    db.gettables();
    db.startTable("t");
    db.addField("fresh", 1);
    // The old table gives way and the name stays in the list once, still at place 0.
    EXPECT_EQ(db.finishTable(), 0);
    EXPECT_EQ(db.columnNames("t").text(), "fresh\r\n");
    EXPECT_EQ(db.tables().text(), "t\r\n");
}

TEST_F(SqliteTablesTest, DefiningJoinsTheCallersTransaction) {
    // SQLite does not nest BEGIN, so finishTable and deleteTable have to work inside the
    // transaction already open and must not end it.
    ASSERT_TRUE(db.beginUpdate());
    const TreportRecorder recorder;
    db.startTable("t");
    db.addField("a", 1);
    EXPECT_EQ(db.finishTable(), 0);
    EXPECT_TRUE(db.deleteTable("t"));
    EXPECT_FALSE(db.tableExists("t"));
    EXPECT_TRUE(db.inTransaction());
    EXPECT_TRUE(recorder.reports.empty());
    db.endUpdate();
}

TEST_F(SqliteTablesTest, DroppingTables) {
    run(db, {"CREATE TABLE `it's` (x)", "CREATE TABLE keep (x)"});
    db.gettables();
    db.lastquery = "before";
    EXPECT_TRUE(db.deleteTable("missing"));
    EXPECT_EQ(db.lastquery, "before");  // no statement ran
    // The outer backticks are taken as quoting, the inner quote as part of the name.
    EXPECT_TRUE(db.deleteTable("`it's`"));
    EXPECT_FALSE(db.tableExists("it's"));
    EXPECT_EQ(db.tables().text(), "keep\r\n");
}

TEST_F(SqliteTablesTest, RenamingTables) {
    run(db, {"CREATE TABLE a (x)", "CREATE TABLE b (x)"});
    db.gettables();
    // Table names ignore case in SQLite, so "B" is already taken by "b".
    EXPECT_FALSE(db.renameTable("a", "B"));
    EXPECT_FALSE(db.renameTable("a", ""));
    EXPECT_TRUE(db.renameTable("a", "it's"));
    EXPECT_EQ(db.tables().text(), "b\r\nit's\r\n");
    EXPECT_TRUE(db.tableExists("it's"));
}

TEST_F(SqliteTablesTest, CreationTextsOfTheWantedColumns) {
    run(db, {"CREATE TABLE \"My Table\" (\"a\" TEXT, [b b] INTEGER DEFAULT 0, c DECIMAL(10,2), `d` TEXT DEFAULT 'x,y', "
             "e, PRIMARY KEY (a))"});
    EXPECT_EQ(db.TableCreationStr("`My Table`"), db.TableCreationStr("my table"));
    EXPECT_EQ(db.TableCreationStr("nowhere"), "");
    // The columns follow the order asked for, not the table's, and take the table's spelling. The
    // commas in DECIMAL(10,2) and 'x,y' do not split a column, and the PRIMARY KEY clause is left
    // out.
    EXPECT_EQ(db.TableCreationStr("My Table", list({"e", "d", "C", "b b", "missing"})),
              "CREATE TABLE `My Table` ('e',\r'd' TEXT DEFAULT 'x,y',\r'c' DECIMAL(10,2),\r'b b' INTEGER DEFAULT 0)");
    EXPECT_EQ(db.TableCreationStr("My Table", list({"missing"})), "");
}

TEST_F(SqliteTablesTest, CopyingStructureAndRows) {
    run(db, {"CREATE TABLE s (a TEXT, b INTEGER DEFAULT 5, c BLOB)", "INSERT INTO s VALUES ('x', 1, X'01')",
             "INSERT INTO s VALUES ('y', 2, NULL)", "INSERT INTO s VALUES ('z', 3, X'0203')"});
    db.gettables();
    EXPECT_TRUE(db.copyTableStructure("s", "empty copy"));
    EXPECT_EQ(rows(db, "SELECT count(*) FROM `empty copy`"), "0");
    EXPECT_TRUE(db.copyTable("s", "all"));
    EXPECT_EQ(rows(db, "SELECT a, b, hex(c) FROM `all`"), "x|1|01;y|2|;z|3|0203");
    // The condition may use b although b is not among the copied columns: it leaves the rows y and
    // z.
    EXPECT_TRUE(db.copyTable("s", "some", "b > 1", list({"c", "a"})));
    EXPECT_EQ(db.columnNames("some").text(), "c\r\na\r\n");
    EXPECT_EQ(rows(db, "SELECT hex(c), a FROM some"), "|y;0203|z");
    EXPECT_EQ(db.tables().text(), "s\r\nempty copy\r\nall\r\nsome\r\n");  // appended
    EXPECT_FALSE(db.copyTable("nowhere", "x"));
}

TEST_F(SqliteTablesTest, AFailedCopyKeepsTheTableItWouldReplace) {
    run(db, {"CREATE TABLE s (a TEXT)", "INSERT INTO s VALUES ('new')", "CREATE TABLE t (a TEXT)",
             "INSERT INTO t VALUES ('old')"});
    db.gettables();
    const TreportRecorder recorder;
    // The source exists, so it is the condition that fails the copy. By then t must not have been
    // lost: its old row is still there.
    EXPECT_FALSE(db.copyTable("s", "t", "no_such_column = 1"));
    EXPECT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(rows(db, "SELECT a FROM t"), "old");
    EXPECT_EQ(db.tables().text(), "s\r\nt\r\n");
}
