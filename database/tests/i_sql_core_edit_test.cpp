// Editing rows, columns and tables through the table front, on SQLite, CSV, dBase and workbook files.
#include "database/i_sql_core.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

#include "database/i_sql_dbf.h"
#include "database/i_sqlite_read.h"
#include "database/tests/sql_core_fixture.h"

namespace {

// Builds small source files and reads results back past the front. A check through stored sees
// what reached the file, while getitem shows what the front holds; several tests compare both.
class SqlCoreEditTest : public SqliteTest {
protected:
    // A SQLite file with the table "people" of seven rows (ids 1 to 7) and an empty table "other".
    std::string makeDatabase() {
        const std::string path = file("edit.db");
        TliteDB db;
        db.setfile(path);
        run(db, {"CREATE TABLE people (ID INTEGER PRIMARY KEY, name TEXT, score INTEGER)",
                 "INSERT INTO people (name, score) VALUES ('a', 1), ('b', 2), ('c', 3), ('d', 4), ('e', 5), ('f', 6), ('g', 7)",
                 "CREATE TABLE other (x TEXT)"});
        return path;
    }
    // The front on a new file of makeDatabase, with "people" chosen; the file's path.
    std::string openPeople(TsqlCore& front) {
        const std::string path = makeDatabase();
        front.setname(path);
        front.settable("people");
        return path;
    }
    // The rows of a query on the file, read by a database object of its own.
    std::string stored(const std::string& path, const std::string& sql) {
        TliteDB db;
        db.setfile(path);
        return rows(db, sql);
    }
    // The file name is fixed, so a second call in one test replaces the earlier text.
    std::string makeCsv(const std::string& text) {
        const std::string path = file("table.csv");
        std::ofstream(path) << text;
        return path;
    }
};

}  // namespace

TEST_F(SqlCoreEditTest, WritingAtTheRowCountAppendsARowHoldingTheValue) {
    TsqlCore front;
    const std::string path = openPeople(front);
    ASSERT_EQ(front.rows(), 7);
    // Index 7 is the row count, so this appends. The value holds both kinds of quote to show that
    // neither ends the SQL text early.
    front.setitem(1, front.rows(), "it's \"new\"");
    EXPECT_EQ(front.rows(), 8);
    EXPECT_EQ(front.getitem(1, 7), "it's \"new\"");
    // A row of -1 appends too. The other cells stay empty, so the new row reads back as 9||9.
    front.setitem(2, -1, "9");
    EXPECT_EQ(front.rows(), 9);
    front.setitem(1, 0, "first");
    // Outside the table nothing is written.
    front.setitem(3, 0, "x");
    // Row 20 lies beyond the count of 9 and is ignored; the append needs exactly the row count or
    // -1.
    front.setitem(1, 20, "x");
    EXPECT_EQ(front.rows(), 9);
    EXPECT_EQ(stored(path, "SELECT ID, name, score FROM people WHERE ID IN (1, 8, 9)"),
              "1|first|1;8|it's \"new\"|;9||9");
}

TEST_F(SqlCoreEditTest, ListedRowsAreDeletedFromTheLastEntryBack) {
    TsqlCore front;
    const std::string path = openPeople(front);
    // Entries are row positions from 0, so 2 and 5 are the ids 3 and 6. Going from the last entry
    // back keeps the earlier positions valid: deleting position 2 first would move id 7 to
    // position 5, and it would go instead of 6.
    EXPECT_TRUE(front.deleterows(TiList{2, 5}));
    EXPECT_EQ(front.rows(), 5);
    EXPECT_EQ(stored(path, "SELECT group_concat(ID) FROM people"), "1,2,4,5,7");
    // Here the position in the list is the row and true marks it for deletion. Of the ids
    // 1,2,4,5,7 the first and third go; rows beyond the end of the list are kept.
    EXPECT_TRUE(front.deleterows(TboolList{true, false, true}));
    EXPECT_EQ(stored(path, "SELECT group_concat(ID) FROM people"), "2,5,7");
    // Three rows are left, so 3 is one past the end. Unlike setitem, deleterow gives neither the
    // row count nor -1 a special meaning.
    EXPECT_FALSE(front.deleterow(3));
    EXPECT_FALSE(front.deleterow(-1));
}

TEST_F(SqlCoreEditTest, RowsAreInsertedAndSwappedByTheirRowIds) {
    TsqlCore front;
    openPeople(front);
    // The names of the first and last row change places, which the later positions build on.
    EXPECT_TRUE(front.swapRows(0, 6));
    EXPECT_EQ(front.getitem(1, 0), "g");
    EXPECT_EQ(front.getitem(1, 6), "a");
    EXPECT_TRUE(front.insertNewRow(1, true));
    EXPECT_EQ(front.rows(), 8);
    // A copy of row 1 stands before it; the rows after it move on by one.
    EXPECT_EQ(front.getitem(1, 1), "b");
    // This is the old row 1, pushed down by its copy. The "a" that the swap put at 6 is at 7 for
    // the same reason.
    EXPECT_EQ(front.getitem(1, 2), "b");
    EXPECT_EQ(front.getitem(1, 7), "a");
    // With eight rows, position 8 is refused: a row can be inserted before an existing one, but
    // this call does not append.
    EXPECT_FALSE(front.insertNewRow(8, false));
    EXPECT_FALSE(front.swapRows(0, 8));
}

TEST_F(SqlCoreEditTest, AColumnIsSetOverAllRowsOrOverListedRowIds) {
    TsqlCore front;
    const std::string path = openPeople(front);
    // A value that looks like SQL stays a value.
    front.setValuesTo(1, "x' OR '1'='1");
    // Doubled quotes inside the literal stand for single ones, so this counts the rows holding the
    // exact text. All seven must, since no filter is set.
    EXPECT_EQ(stored(path, "SELECT count(*) FROM people WHERE name = 'x'' OR ''1''=''1'"), "7");
    // The list holds row ids here, not positions: 2 and 4 reach the ids 2 and 4, where positions
    // would reach 3 and 5.
    front.setValuesTo(1, TiList{2, 4}, "listed");
    EXPECT_EQ(stored(path, "SELECT group_concat(ID) FROM people WHERE name = 'listed'"), "2,4");
    // The condition is SQL text, while the value is passed separately. Ids 6 and 7 match and
    // become 0.
    front.setColumnValue("score", "ID > 5", "0");
    EXPECT_EQ(stored(path, "SELECT group_concat(score) FROM people"), "1,2,3,4,5,0,0");
    {
        // A number column takes only numbers: the text is refused and nothing is written.
        const TreportRecorder recorder;
        // The column's own name is refused as well. Written without quotes it would be read as a
        // reference to the column and not as a value.
        front.setValuesTo(2, "score");
        front.setValuesTo(2, TiList{1}, "1; DROP TABLE people");
        // One report for each of the two refused calls.
        EXPECT_EQ(recorder.reports.size(), 2u);
    }
    EXPECT_EQ(stored(path, "SELECT group_concat(score) FROM people"), "1,2,3,4,5,0,0");
}

// Table b has three rows of which one matches the old filter "n > 2". A filter that outlived its
// table would give a row count of 1 and turn the final write into 1,2,9 instead of 9,9,9.
TEST_F(SqlCoreEditTest, AFilterIsDroppedWithItsTable) {
    const std::vector<std::pair<std::string, std::function<void(TsqlCore&, const std::string&)>>> cases = {
        {"another table", [](TsqlCore& front, const std::string&) { front.settable("b"); }},
        {"the file named again", [](TsqlCore& front, const std::string& path) {
             front.setname(path);
             front.settable("b");
         }},
    };
    // The case name is also the file name, so each case starts from a database of its own.
    for (const auto& [how, chooseB] : cases) {
        SCOPED_TRACE(how);
        const std::string path = file(how + ".db");
        {
            // The inner block ends this object before the front opens the same file.
            TliteDB db;
            db.setfile(path);
            run(db, {"CREATE TABLE a (n INTEGER)", "INSERT INTO a VALUES (1), (2), (3), (4)",
                     "CREATE TABLE b (n INTEGER)", "INSERT INTO b VALUES (1), (2), (3)"});
        }
        TsqlCore front;
        front.setname(path);
        front.settable("a");
        front.setFilter("n > 2");
        ASSERT_EQ(front.rows(), 2);
        chooseB(front, path);
        EXPECT_EQ(front.getFilter(), "");
        EXPECT_EQ(front.wheres().count(), 0);
        EXPECT_EQ(front.getRowCount(""), 3);
        // Adding a column makes the table's layout change under the front; the old filter must not
        // come back with it.
        EXPECT_TRUE(front.addColumn("extra", "", 1));
        EXPECT_EQ(front.rows(), 3);
        front.setValuesTo(0, "9");
        EXPECT_EQ(stored(path, "SELECT group_concat(n) FROM b"), "9,9,9");
    }
}

TEST_F(SqlCoreEditTest, ColumnsAreAddedInsertedSwappedAndDeleted) {
    TsqlCore front;
    const std::string path = openPeople(front);
    // The second argument fills the rows that exist already, so row 0 reads "none" in the new
    // column.
    EXPECT_TRUE(front.addColumn("notes", "none", 16));
    EXPECT_EQ(front.cols(), 4);
    EXPECT_EQ(front.getFieldType(3), 16);
    EXPECT_EQ(front.getitem(3, 0), "none");
    // The column takes position 1 and those from there on move right by one, so name is now 2 and
    // score 3.
    EXPECT_TRUE(front.insertColumn(1, "colour", "", 51));
    EXPECT_EQ(front.fields().commaText(), "ID,colour,name,score,notes");
    EXPECT_TRUE(front.swapColumns(2, 3));
    EXPECT_EQ(front.fields().commaText(), "ID,colour,score,name,notes");
    // Five columns end at position 4, so 5 is refused and the order stays.
    EXPECT_FALSE(front.swapColumns(2, 5));
    // The column goes, and the answer is false all the same.
    EXPECT_FALSE(front.deleteColumn(1));
    EXPECT_EQ(front.fields().commaText(), "ID,score,name,notes");
    // Asks the file itself, so the order is proved to be stored and not just held by the front.
    EXPECT_EQ(stored(path, "SELECT group_concat(name) FROM pragma_table_info('people')"), "ID,score,name,notes");
}

TEST_F(SqlCoreEditTest, TablesAreAddedImportedAndDeleted) {
    TsqlCore front;
    const std::string path = openPeople(front);
    EXPECT_FALSE(front.AddTable("people"));
    // Table names are compared without regard to case, so this counts as the existing "other".
    EXPECT_FALSE(front.AddTable("OTHER"));
    ASSERT_TRUE(front.AddTable("new `one`"));
    EXPECT_EQ(front.table(), "new `one`");
    // A new table starts with the single column ID, and becomes the current table.
    EXPECT_EQ(front.fields().commaText(), "ID");
    EXPECT_EQ(front.getFieldType(0), 3);

    // Another file's table is copied in; the current table is never replaced.
    const std::string sourcePath = file("source.db");
    // The reader below is given a pointer to this object, so it has to stay alive until the last
    // import.
    TliteDB source;
    source.setfile(sourcePath);
    run(source, {"CREATE TABLE t (v TEXT)", "INSERT INTO t VALUES ('p'), ('q')"});
    TliteRead lr(&source, "t");
    front.settable("people");
    // The front stands on "people", so the import is refused and the seven rows remain.
    EXPECT_FALSE(front.importTable("people", lr, "", nullptr));
    EXPECT_EQ(stored(path, "SELECT count(*) FROM people"), "7");
    // "other" is not current and may be replaced. Its old column x is gone, and the condition lets
    // one of the two source rows through.
    EXPECT_TRUE(front.importTable("other", lr, "v = 'q'", nullptr));
    EXPECT_EQ(stored(path, "SELECT group_concat(v) FROM other"), "q");
    {
        // A copy that fails leaves the table of that name as it was.
        const TreportRecorder recorder;
        TliteRead missing(&source, "missing");
        EXPECT_FALSE(front.importTable("other", missing, "", nullptr));
    }
    EXPECT_EQ(stored(path, "SELECT group_concat(v) FROM other"), "q");

    // Deleting a table that is not current leaves the choice of "people" alone.
    EXPECT_TRUE(front.DeleteTable("other"));
    EXPECT_EQ(stored(path, "SELECT count(*) FROM sqlite_master WHERE name = 'other'"), "0");
    EXPECT_EQ(front.table(), "people");
}

TEST_F(SqlCoreEditTest, CsvEditsStayInTheCopyUntilWrittenBack) {
    const std::string path = makeCsv("name,n\nann,1\nbob,2\n");
    TsqlCore front;
    front.setname(path);
    ASSERT_EQ(front.rows(), 2);
    // The answer is 3 while the new row's position is 2, as the next setitem shows; it must not be
    // used as a row index here.
    EXPECT_EQ(front.addRow(""), 3);
    EXPECT_TRUE(front.getChanged());
    front.setitem(0, 2, "cy");
    EXPECT_EQ(readFileBytes(path), "name,n\nann,1\nbob,2\n");
    // A statement that changes nothing keeps the pending changes.
    front.ExecSQL("DELETE FROM `" + front.table() + "` WHERE 0");
    EXPECT_TRUE(front.getChanged());
    ASSERT_TRUE(front.updateoriginal());
    EXPECT_FALSE(front.getChanged());
    // Writing back ends lines with CR LF, and the number that was never set in the new row comes
    // out as 0.
    EXPECT_EQ(readFileBytes(path), "name,n\r\nann,1\r\nbob,2\r\ncy,0\r\n");

    // A column move beyond the columns does nothing, yet counts as a change.
    EXPECT_FALSE(front.swapColumns(0, 2));
    EXPECT_TRUE(front.getChanged());
    // A named column takes the value, and the answer goes on from the 3 given above. An unknown
    // column gives -1.
    EXPECT_EQ(front.addRow("n", "5"), 4);
    EXPECT_EQ(front.addRow("missing", "5"), -1);
    EXPECT_FALSE(front.AddTable("t"));
}

TEST_F(SqlCoreEditTest, ACellReadAfterAnEditThroughTheFrontShowsTheEdit) {
    // Each edit takes another path through the front. All are followed by a read of row 0, which
    // the front has read before, so a row kept from before the edit would show the old value.
    const struct {
        const char* edit;
        std::function<void(TsqlCore&)> run;
        int col;
        const char* value;  // of row 0 afterwards
    } cases[] = {
        {"setitem", [](TsqlCore& front) { front.setitem(1, 0, "z"); }, 1, "z"},
        {"ExecSQL", [](TsqlCore& front) { front.ExecSQL("UPDATE `" + front.table() + "` SET name = 'u'"); }, 1, "u"},
        {"deleterows", [](TsqlCore& front) { front.deleterows(TiList{0}); }, 1, "b"},
        {"addColumn", [](TsqlCore& front) { front.addColumn("extra", "d", 1); }, 3, "d"},
    };
    for (const bool csv : {false, true}) {
        for (const auto& c : cases) {
            // makeDatabase creates its tables anew at the same path, which would fail on the file
            // left by the round before.
            std::filesystem::remove(file("edit.db"));
            const std::string source = csv ? makeCsv("ID,name,score\n1,a,1\n2,b,2\n") : makeDatabase();
            TsqlCore front;
            front.setname(source);
            // A CSV source has its table chosen after setname alone.
            if (!csv) front.settable("people");
            ASSERT_EQ(front.getitem(1, 0), "a") << source;  // holds row 0
            c.run(front);
            EXPECT_EQ(front.getitem(c.col, 0), c.value) << c.edit << " on " << source;
        }
    }
}

// A name whose file does not exist leaves the front invalid. Edits must then end quietly with
// false, -1 or no effect, and leave no pending change behind.
TEST_F(SqlCoreEditTest, AnUnboundFrontGivesEveryEditItsEmptyResult) {
    TsqlCore front;
    front.setname(file("missing.db"));
    ASSERT_FALSE(front.valid());
    front.setitem(0, 0, "x");
    front.setValuesTo(0, "x");
    front.setValuesTo(0, TiList{1}, "x");
    front.setColumnValue("a", "", "x");
    front.ExecSQL("CREATE TABLE t (a)", true);
    EXPECT_FALSE(front.NewRow("a", "x"));
    EXPECT_EQ(front.addRow(""), -1);
    EXPECT_EQ(front.addRow("a", "x"), -1);
    EXPECT_FALSE(front.deleterow(0));
    EXPECT_FALSE(front.deleterows(TiList{0}));
    EXPECT_FALSE(front.deleterows(TboolList{true}));
    EXPECT_FALSE(front.insertNewRow(0, false));
    EXPECT_FALSE(front.swapRows(0, 1));
    EXPECT_FALSE(front.insertColumn(0, "a", "", 1));
    EXPECT_FALSE(front.addColumn("a", "", 1));
    EXPECT_FALSE(front.deleteColumn(0));
    EXPECT_FALSE(front.swapColumns(0, 1));
    EXPECT_FALSE(front.AddTable("t"));
    EXPECT_FALSE(front.DeleteTable("t"));
    std::string name = "t";
    EXPECT_FALSE(front.createTable(name, TStringList()));
    EXPECT_FALSE(front.createTable(file("x.db"), name, TStringList()));
    TliteDB db;
    db.setfile(file("other.db"));
    TliteRead lr(&db, "t");
    EXPECT_FALSE(front.importTable("t", lr, "", nullptr));
    EXPECT_FALSE(front.getChanged());
    EXPECT_EQ(front.rows(), 0);
}

TEST_F(SqlCoreEditTest, WorkbookRowsAndColumnsAreEditedButNoColumnIsSetOverTheRows) {
    const std::string path = file("edit.xlsx");
    makeWorkbook(path, {"A", "B"}, {{"a0", "b0"}, {"a1", "b1"}});
    TsqlCore front;
    front.setname(path);
    front.settable("new");
    ASSERT_EQ(front.rows(), 2);
    // Gives the fields and then each row after a semicolon, asking for the counts again on each
    // call so that added rows and columns show.
    auto table = [&] {
        std::string text = front.fields().commaText();
        for (int row = 0; row < front.rows(); ++row) {
            text += ";";
            for (int col = 0; col < front.cols(); ++col) text += (col ? "," : "") + front.getitem(col, row);
        }
        return text;
    };
    // Without a list of rows the call changes nothing in a workbook, unlike on SQLite.
    front.setValuesTo(0, "x");
    EXPECT_EQ(table(), "A,B;a0,b0;a1,b1");
    // For a workbook the answer is the new row's position, counted from 0.
    EXPECT_EQ(front.addRow(""), 2);
    EXPECT_TRUE(front.NewRow("B", "b3"));
    front.setitem(0, front.rows(), "a4");
    // The list holds positions here: the blank row 2 and the row 3 with b3 get "ax".
    front.setValuesTo(0, TiList{2, 3}, "ax");
    EXPECT_EQ(table(), "A,B;a0,b0;a1,b1;ax,;ax,b3;a4,");
    // Deleting row 2 leaves a0, a1, ax, a4. The copy of row 0 gives a0, a0, a1, ax, a4, and
    // swapping 1 with 4 puts a4 second and a0 last.
    EXPECT_TRUE(front.deleterow(2));
    EXPECT_TRUE(front.insertNewRow(0, true));
    EXPECT_TRUE(front.swapRows(1, 4));
    EXPECT_EQ(table(), "A,B;a0,b0;a4,;a1,b1;ax,b3;a0,b0");
    // The column is added despite the false answer, as the C in the field list below shows.
    EXPECT_FALSE(front.addColumn("C", "", 1));
    EXPECT_TRUE(front.insertColumn(0, "Z", "", 1));
    // With Z in front, position 1 is A, and that is the column that goes.
    EXPECT_FALSE(front.deleteColumn(1));
    EXPECT_EQ(front.fields().commaText(), "Z,B,C");
    EXPECT_EQ(front.cols(), 3);
    EXPECT_FALSE(front.AddTable("more"));
    EXPECT_FALSE(front.DeleteTable("new"));
}

TEST_F(SqlCoreEditTest, DbaseEditsMarkTheCopyChangedAndAreWrittenBack) {
    const std::string path = file("table.dbf");
    {
        // Makes a source file with one row, "ann", and lets go of it before the front opens it.
        TsqlDBF dbf;
        ASSERT_TRUE(dbf.newFile(path, "name", 1, "ann"));
        dbf.changed = true;
        ASSERT_TRUE(dbf.UpdateOriginal());
    }
    TsqlCore front;
    front.setname(path);
    ASSERT_EQ(front.rows(), 1);
    // Appends "bob" as row 1; deleting row 0 then removes "ann" and moves him to row 0.
    front.setitem(0, front.rows(), "bob");
    EXPECT_TRUE(front.getChanged());
    EXPECT_TRUE(front.deleterow(0));
    ASSERT_TRUE(front.updateoriginal());
    EXPECT_FALSE(front.getChanged());
    // A second front starts from the file, so it can see just what was written back.
    TsqlCore again;
    again.setname(path);
    ASSERT_EQ(again.rows(), 1);
    EXPECT_EQ(again.getitem(0, 0), "bob");
}
