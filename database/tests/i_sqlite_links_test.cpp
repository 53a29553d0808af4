/*
 * Tests TliteLinks, which keeps settings for table columns in a table named qv_links inside the
 * user's database: links, widths, visibility, pick lists, formulas and hidden columns. Handing it
 * a database with setDb creates or upgrades that table, and the other calls then find or add a row
 * by table and column, or by list name. The tests compare the answers of the getters with the raw
 * rows, because some getters write as well. A last test runs the same calls with no database set.
 */
#include "database/i_sqlite_links.h"

#include <gtest/gtest.h>

#include "database/tests/sqlite_fixture.h"

namespace {

class LinksTest : public SqliteFileTest {
protected:
    void SetUp() override {
        SqliteFileTest::SetUp();
        // Table b holds the id 1 twice, at row ids 1 and 3, so a lookup through a link can give
        // several rows. Table a holds 'apple' and 'Apple', which differ in case alone.
        run(db, {"CREATE TABLE a (id INTEGER, b_id INTEGER, name TEXT)", "CREATE TABLE b (id INTEGER, c_id INTEGER)",
                 "CREATE TABLE c (id INTEGER, label TEXT)", "INSERT INTO a VALUES (1, 1, 'pear'), (2, 1, 'apple'), (3, 2, 'Apple')",
                 "INSERT INTO b VALUES (1, 10), (2, 20), (1, 30)", "INSERT INTO c VALUES (10, 'one'), (20, 'two')"});
        links.setDb(&db);
    }
    void TearDown() override {
        // The links let go of the database before the base class closes it.
        links.setDb(nullptr);
        SqliteFileTest::TearDown();
    }
    // Links a column to another table's column, first making the row of the linking column if
    // there is none.
    void link(const std::string& table, const std::string& column, const std::string& linkTable,
              const std::string& linkColumn) {
        links.setLink(links.findOrAdd(table, column), linkTable, linkColumn);
    }
    static std::string joined(const TStringList& list) {
        std::string text;
        for (int i = 0; i < list.count(); ++i) text += (i ? "," : "") + list[i];
        return text;
    }
    TliteLinks links;
};

}  // namespace

TEST_F(LinksTest, ANewDatabaseGetsTheFifteenColumnsWithTheirDefaults) {
    EXPECT_EQ(columnCodes(db, "qv_links"),
              "table:1,column:1,linked database:1,linked table:1,linked column:1,list name:1,list:1,list database:1,"
              "list table:1,list column:1,list sorted:1,list cumulative:1,show:5,formula:1,width:3");
    // Sets just the two key columns, so that what is read next are the defaults of show and width.
    run(db, {"INSERT INTO qv_links (`table`, `column`) VALUES ('a', 'name')"});
    EXPECT_EQ(rows(db, "SELECT show, width FROM qv_links"), "yes|35");
}

TEST_F(LinksTest, AnOlderTableGainsFormulaWidthAndShowWhenNeeded) {
    // Detaching first lets the table be replaced by one with fewer columns. The next setDb then
    // has to bring it up to date.
    links.setDb(nullptr);
    run(db, {"DROP TABLE qv_links", "CREATE TABLE qv_links (`table` TEXT, `column` TEXT, `list` TEXT)",
             "INSERT INTO qv_links VALUES ('a', 'name', NULL)"});
    links.setDb(&db);
    EXPECT_TRUE(db.columnExists("qv_links", "formula"));
    EXPECT_TRUE(db.columnExists("qv_links", "width"));
    // The upgrade in setDb leaves this column out. The first call of getShowInForms adds it, so
    // that getter can alter the table.
    EXPECT_FALSE(db.columnExists("qv_links", "show"));
    EXPECT_TRUE(links.getShowInForms("a", "name"));
    EXPECT_TRUE(db.columnExists("qv_links", "show"));
}

// The same database object opened on another file is another database: its own qv_links
// is made and used.
TEST_F(LinksTest, TheSameDatabaseOpenedOnAnotherFileGetsItsOwnTable) {
    links.setColWidth("a", "name", 50);
    db.setfile(file("other.db"));
    ASSERT_TRUE(db.valid());
    run(db, {"CREATE TABLE a (id INTEGER, name TEXT)"});
    // The pointer is the same as before but the file behind it is not, so setDb must not skip its
    // work on seeing a known address. Otherwise the new file would get no qv_links.
    links.setDb(&db);
    EXPECT_TRUE(db.tableExists("qv_links"));
    EXPECT_EQ(links.getColWidth("a", "name"), 35);
    links.setColWidth("a", "name", 60);
    EXPECT_EQ(rows(db, "SELECT width FROM qv_links"), "60");
    db.setfile(path);
    links.setDb(&db);
    // The 50 stored in the first file is untouched by the 60 written to the second.
    EXPECT_EQ(links.getColWidth("a", "name"), 50);
}

TEST_F(LinksTest, WidthsFallBackTo35) {
    EXPECT_EQ(links.getColWidth("a", "name"), 35);
    EXPECT_EQ(links.find("a", "name"), -1) << "a reader adds no row";
    // A width of 0 is read back as the default 35, and so is a text that is no number, as tried
    // below.
    links.setColWidth("a", "name", 0);
    EXPECT_EQ(links.getColWidth("a", "name"), 35);
    links.setColWidth("a", "name", 80);
    EXPECT_EQ(links.getColWidth("a", "name"), 80);
    run(db, {"UPDATE qv_links SET width = 'wide'"});
    EXPECT_EQ(links.getColWidth("a", "name"), 35);
}

TEST_F(LinksTest, OnlyALowerCaseNoHidesAColumnFromForms) {
    EXPECT_TRUE(links.getShowInForms("a", "name"));
    const int rowid = links.findOrAdd("a", "name");
    const struct {
        const char* stored;
        bool shown;
    } cases[] = {{"no", false}, {"No", true}, {"NO", true}, {"yes", true}, {"", true}, {" no", true}};
    for (const auto& c : cases) {
        // Writes the raw text past the setter, which takes a bool and so could not store these
        // spellings.
        ASSERT_TRUE(db.setColumnValue("qv_links", "show", "ROWID = " + std::to_string(rowid), c.stored));
        EXPECT_EQ(links.getShowInForms("a", "name"), c.shown) << c.stored;
    }
    links.setShowinforms("a", "name", true);
    EXPECT_TRUE(links.getShowInForms("a", "name"));
    links.setShowinforms("a", "name", false);
    EXPECT_FALSE(links.getShowInForms("a", "name"));
}

TEST_F(LinksTest, PickListsComeFromTheRowAutoANamedListOrATable) {
    TStringList own;
    own.setText("b\r\na");
    links.addPickList("a", "name", own);
    // A list stored on the column's own row keeps the order in which it was given.
    EXPECT_EQ(joined(links.PickList("a", "name")), "b,a");

    // With "auto" the list is built from the values the column holds at the time: pear, apple and
    // Apple become apple,pear.
    links.amendPickList("a", "name", "auto");
    EXPECT_EQ(joined(links.PickList("a", "name")), "apple,pear") << "distinct values, any case once";

    links.addPickList("fruit", "kiwi\r\nfig");
    // Three strings name a list, a table and a column. The list fruit then has both a text and a
    // link, and the link wins.
    links.addPickList("fruit", std::string("c"), std::string("label"));
    links.amendPickList("a", "name", "fruit");
    EXPECT_EQ(links.getListName("a", "name"), "fruit");
    EXPECT_TRUE(links.ListIsLinked("fruit"));
    EXPECT_EQ(joined(links.PickList("a", "name")), "one,two") << "the table's values, not the text";

    links.addPickList("veg", "leek\r\nbean");
    EXPECT_FALSE(links.ListIsLinked("veg"));
    // Sorting is a property of the stored list and is applied on reading: leek, bean comes back as
    // bean,leek.
    links.setsorted("veg", true);
    EXPECT_EQ(joined(links.PickList("veg")), "bean,leek");
    EXPECT_EQ(joined(links.NamedLists()), "fruit,veg");
}

TEST_F(LinksTest, ANamedListOfAMissingColumnIsEmpty) {
    // Table c exists but has no such column, so the list has to come back empty instead of
    // failing.
    links.addPickList("gone", std::string("c"), std::string("nothing"));
    EXPECT_TRUE(links.PickList("gone").empty());
}

TEST_F(LinksTest, ReadingSortedOrCumulativeOfANewNameLeavesItsRow) {
    EXPECT_EQ(links.find("new list"), -1);
    // Unlike getColWidth, these two getters add a row for a name they do not know. Calling them is
    // therefore not free of effects, even though the answer is false.
    EXPECT_FALSE(links.getsorted("new list"));
    EXPECT_GE(links.find("new list"), 0);
    EXPECT_FALSE(links.getcumu("other"));
    EXPECT_GE(links.find("other"), 0);
    links.setcumu("other", true);
    EXPECT_TRUE(links.getcumu("other"));
    EXPECT_EQ(links.find("a", "name"), -1) << "a named-list row is no column row";
}

TEST_F(LinksTest, CumulativeValuesAreAddedOnceAndSortedWhenTheListIs) {
    links.addPickList("towns", "York");
    links.setsorted("towns", true);
    // The list was not marked cumulative with setcumu, and values are added all the same. York is
    // already in it and is not added again.
    links.UpdateCumulative("towns", "Ayr");
    links.UpdateCumulative("towns", "York");
    links.UpdateCumulative("towns", "Bath");
    EXPECT_EQ(joined(links.PickList("towns")), "Ayr,Bath,York");
}

TEST_F(LinksTest, NamesWithApostrophesAreFoundAgain) {
    const int rowid = links.findOrAdd("it's", "o'k");
    ASSERT_GE(rowid, 0);
    EXPECT_EQ(links.find("it's", "o'k"), rowid);
    // A second findOrAdd must return the same row. If the apostrophes were not escaped in the
    // search, it would fail or add a duplicate.
    EXPECT_EQ(links.findOrAdd("it's", "o'k"), rowid);
    links.setFormula("it's", "o'k", "price * 2");
    EXPECT_EQ(links.getFormula("it's", "o'k"), "price * 2");
    EXPECT_TRUE(links.HasFormulas("it's"));
    EXPECT_FALSE(links.HasFormulas("a"));
    EXPECT_GE(links.findOrAdd("Joe's list"), 0);
    EXPECT_EQ(links.find("Joe's list"), links.findOrAdd("Joe's list"));
}

TEST_F(LinksTest, HiddenColumnsAreOneRowOfTheTable) {
    TStringList hidden;
    hidden.setText("id\r\nb_id");
    links.setHiddenColumns("a", hidden);
    hidden.setText("name");
    // A second call replaces the stored list instead of adding to it, so just "name" remains.
    links.setHiddenColumns("a", hidden);
    EXPECT_EQ(joined(links.getHiddenColumns("a")), "name");
    hidden.setText("id\r\nname");
    links.setHiddenColumns("a", hidden);
    // The comparison runs inside SQLite, so it sees the exact line break stored in the cell.
    EXPECT_EQ(rows(db, "SELECT `list` = 'id' || char(13, 10) || 'name' FROM qv_links WHERE `table` = 'a'"), "1")
        << "the lines joined by CR LF";
    EXPECT_EQ(rows(db, "SELECT COUNT(*) FROM qv_links WHERE `table` = 'a'"), "1");
    EXPECT_TRUE(links.getHiddenColumns("b").empty());
    // Of several rows the last counts, for reading and for writing.
    run(db, {"INSERT INTO qv_links (`table`, `list`) VALUES ('a', 'b_id')"});
    EXPECT_EQ(joined(links.getHiddenColumns("a")), "b_id");
    hidden.setText("id");
    links.setHiddenColumns("a", hidden);
    // The first row keeps its two lines, and the new list went into the row inserted last.
    EXPECT_EQ(rows(db, "SELECT `list` FROM qv_links WHERE `table` = 'a' ORDER BY ROWID"), "id\r\nname;id");
}

TEST_F(LinksTest, LinkableTablesNeverCloseALoop) {
    // Builds the chain a to b to c. Table c may link to neither of the others, since both already
    // lead to it. Table a may link to b and c, and b just to c.
    link("a", "b_id", "b", "id");
    link("b", "c_id", "c", "id");
    TStringList list;
    EXPECT_FALSE(links.LinkableTables("c", list));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(links.LinkableTables("a", list));
    EXPECT_EQ(joined(list), "b,c");
    EXPECT_TRUE(links.LinkableTables("b", list));
    EXPECT_EQ(joined(list), "c");
}

TEST_F(LinksTest, LinksAreReadBothWays) {
    link("a", "b_id", "b", "id");
    std::string table, column;
    EXPECT_TRUE(links.IsLinked("a", "b_id", table, column));
    EXPECT_EQ(table + "." + column, "b.id");
    EXPECT_FALSE(links.IsLinked("a", "name"));
    // Makes c a second table pointing at b. The tables and columns come back as two parallel
    // texts: line one reads a and b_id, line two c and id.
    link("c", "id", "b", "c_id");
    EXPECT_TRUE(links.IsLinkedTo("b", table, column));
    EXPECT_EQ(table, "a\r\nc");
    EXPECT_EQ(column, "b_id\r\nid");
    EXPECT_TRUE(links.IsLinkedTo("b", "id"));
    // Table a has a link going out but none coming in.
    EXPECT_FALSE(links.IsLinkedTo("a", "id"));
    EXPECT_EQ(joined(links.LinkedColumns("a")), "b_id");
}

TEST_F(LinksTest, ValuesAreLookedUpThroughALink) {
    link("a", "b_id", "b", "id");
    std::string table;
    TiList ids;
    // The ids are row ids of the linked table, not values of its id column: b.id = 1 stands at
    // rows 1 and 3.
    EXPECT_TRUE(links.islink("a", "b_id", "1", table, ids));
    EXPECT_EQ(table, "b");
    EXPECT_EQ(ids, (TiList{1, 3}));
    // The return value says that the column is linked, not that the value was found. A value
    // without a match still gives true, with an empty list here and -1 in the overload for a
    // single row.
    EXPECT_TRUE(links.islink("a", "b_id", "99", table, ids));
    EXPECT_TRUE(ids.empty());
    int first = 0;
    EXPECT_TRUE(links.islink("a", "b_id", "99", table, first));
    EXPECT_EQ(first, -1);
    EXPECT_TRUE(links.islink("a", "b_id", "2", table, first));
    EXPECT_EQ(first, 2);
    EXPECT_FALSE(links.islink("a", "name", "pear", table, ids));

    TStringList values;
    // Follows b_id = 1 to the two matching rows of b and collects their c_id values, 10 and 30.
    EXPECT_TRUE(links.getLinkedValues("a", "b_id", "1", "c_id", values));
    EXPECT_EQ(joined(values), "10,30");
    // The list is not cleared first, so the two new lines follow the values of the previous call.
    EXPECT_TRUE(links.getLinkedValues("a", "name", "x\r\ny", "c_id", values));
    EXPECT_EQ(joined(values), "10,30,x,y") << "an unlinked column gives its own lines";
}

TEST(LinksWithoutDatabase, EveryOperationGivesItsNeutralValue) {
    TliteLinks links;
    std::string table, column;
    TStringList list;
    TiList ids;
    EXPECT_EQ(links.find("a", "b"), -1);
    EXPECT_EQ(links.findOrAdd("a", "b"), -1);
    EXPECT_EQ(links.findOrAdd("list"), -1);
    EXPECT_TRUE(links.getShowInForms("a", "b"));
    EXPECT_EQ(links.getColWidth("a", "b"), 35);
    EXPECT_EQ(links.getFormula("a", "b"), "");
    EXPECT_FALSE(links.IsLinked("a", "b", table, column));
    EXPECT_FALSE(links.LinkableTables("a", list));
    EXPECT_FALSE(links.islink("a", "b", "1", table, ids));
    EXPECT_FALSE(links.getLinkedValues("a", "b", "1", "c", list));
    EXPECT_FALSE(links.getsorted("list"));
    EXPECT_TRUE(links.PickList("a", "b").empty());
    // These calls return nothing to check; they pass by not failing without a database.
    links.setColWidth("a", "b", 10);
    links.setHiddenColumns("a", list);
    links.UpdateCumulative("list", "x");
}
