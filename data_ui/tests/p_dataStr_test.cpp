// The data table controller over real sources: a SQLite file, a CSV file and a dBase table
// (each checked with the `sqlite3` shell or Python's csv after the front wrote it back), a
// SQLite file through the SQLite3 ODBC driver, and a drawing layer in memory. Typed values
// stay data on every one of them.
#include "data_ui/p_dataStr.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "database/i_sql_core.h"
#include "database/i_sql_dbf.h"
#include "database/i_sqlite_base.h"
#include "database/i_sqlite_db.h"
#include "database/i_sqlite_read.h"
#include "database/i_xlsx_book.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/kill_sweep.h"
#include "foundation/testing/report_recorder.h"
#include "platform/text_encoding.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/python_with.h"
#include "project/p_dataLink.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

// Checks TdataStr by making the same small table in several kinds of file, binding the controller
// to it, running an operation and comparing the cells. column reads through the controller,
// whereas written has the file updated and then reads the file itself. The drawing tests bind a
// layer in memory and look at its objects directly; the link tests add an external table joined to
// the layer by caption, with the link set before the layer is bound. Filter conditions are passed
// as pointers to string lists, which the tests therefore keep in local variables.
const char* const kTable =
    "CREATE TABLE t (id INTEGER, name TEXT, n INTEGER);"
    "INSERT INTO t VALUES (1, 'A', 1), (2, 'a', 2), (3, 'B', 3), (4, '50%', 4), (5, '500', 5), (6, 'o''b', 6);";
// The same six rows as kTable, with o'b written plainly where SQL doubles the quote. 'A' and 'a'
// differ just in case, and 50% and 500 tell a literal percent from a wildcard.
const char* const kCsv = "id,name,n\n1,A,1\n2,a,2\n3,B,3\n4,50%,4\n5,500,5\n6,o'b,6\n";
// Has to match the number of rows in both kTable and kCsv, since open checks it for each kind.
constexpr int kRows = 6;

class DataStrTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        setSeparators(u'.', u',');
    }
    void TearDown() override {
        // TearDown runs after the test body, so the controllers declared there are already gone
        // when SQLite is shut down.
        finalizeSqlite();
        dllDir.clear();
        FoundationTest::TearDown();
    }
    std::string file(const std::string& name) const { return (root / name).string(); }
    std::string shell(const std::string& path, const std::string& statements) const {
        // With -bail the shell stops at the first statement that fails. The output keeps its final
        // newline, which is why expected texts end in \n.
        std::string output;
        EXPECT_TRUE(plat::testing::runChecker("sqlite3", {"-batch", "-bail", path, statements}, output)) << output;
        return output;
    }
    // The table t in a file of the kind ("db", "csv", "dbf").
    std::string make(const std::string& kind) {
        const std::string path = file("t." + kind);
        if (kind == "csv") {
            EXPECT_TRUE(plat::writeFileBytes(path, kCsv));
        } else if (kind == "db") {
            shell(path, kTable);
        } else {
            // There is no shell to make a dBase file, so the table goes into a SQLite copy first
            // and a cursor over it is saved as dBase.
            const std::string copy = file("copy.db");
            shell(copy, kTable);
            TliteDB db;
            db.setfile(copy);
            {
                // The cursor lives in its own block so that it is closed before setfile("") lets
                // go of the database it reads.
                TliteRead cursor(&db, "t");
                TsqlDBF dbf;
                EXPECT_TRUE(dbf.savetofile(cursor, path));
            }
            db.setfile("");
        }
        return path;
    }
    void open(TdataStr& ds, const std::string& kind) {
        ds.setname(make(kind));
        // A SQLite file can hold several tables, so one has to be named; for the CSV and dBase
        // files setname alone opens the table.
        if (kind == "db") ds.setTable("t");
        ASSERT_TRUE(ds.source()) << kind;
        ASSERT_EQ(ds.getrows(), kRows) << kind;
    }
    // The cells of a column, "," between rows.
    static std::string column(TdataStr& ds, int col) {
        // getrows is asked again on each pass and counts the rows under the current filter, so a
        // filtered column gives just the passing cells.
        std::string text;
        for (int row = 0; row < ds.getrows(); ++row) text += (row ? "," : "") + ds.getrow(row)[col];
        return text;
    }
    // The cells of the written file read by its checker, rows in order: name column.
    std::string written(TdataStr& ds, const std::string& kind) {
        // CSV and dBase changes reach the original file only through updateoriginal. A SQLite
        // table is changed in place and needs no such step.
        if (kind != "db") {
            EXPECT_TRUE(ds.source()->updateoriginal());
        }
        const std::string path = file("t." + kind);
        // The inner SELECT puts the rows in file order before group_concat joins them.
        if (kind == "db") return shell(path, "SELECT group_concat(name, ',') FROM (SELECT name FROM t ORDER BY rowid);");
        if (kind == "csv") {
            std::string output;
            const std::string python = plat::testing::pythonWith("csv");
            EXPECT_TRUE(plat::testing::runChecker(
                python, {"-c", "import csv,sys; print(','.join(r[1] for r in list(csv.reader(open(sys.argv[1], newline='')))[1:]))", path},
                output))
                << output;
            return output;
        }
        // The dBase file is read by a second controller, and the newline is added so that the
        // result compares with the checkers' output.
        TdataStr again;
        again.setname(path);
        return column(again, 1) + "\n";
    }
    static std::vector<TcolumnConditions> where(const std::string& name, const TStringList& lines) {
        // The result holds the address of lines, not a copy, so the list must live until
        // applyFilters has returned. A temporary from one() passed here would be gone by then.
        return {{name, &lines}};
    }
    static TStringList one(const std::string& line) {
        TStringList l;
        l.add(line);
        return l;
    }
};

const char* const kKinds[] = {"db", "csv", "dbf"};

TEST_F(DataStrTest, FormulasAndPlainValuesOverEachFileKind) {
    for (const char* kind : kKinds) {
        TdataStr ds;
        open(ds, kind);
        // [#] is the row's serial number, counted from 1.
        ds.setValues(2, "[#]");
        EXPECT_EQ(column(ds, 2), "1,2,3,4,5,6") << kind;
        ds.setValues(1, "[x]");  // no column x: not a formula
        EXPECT_EQ(column(ds, 1), "[x],[x],[x],[x],[x],[x]") << kind;
        // The formula works on the id column and replaces the "[x]" texts just stored: id 3 gives
        // 6.
        ds.setValues(1, "[id]*2");
        EXPECT_EQ(column(ds, 1), "2,4,6,8,10,12") << kind;
    }
}

TEST_F(DataStrTest, ContainsFindsItsValueOnlyWithPercentAndQuotes) {
    for (const char* kind : kKinds) {
        TdataStr ds;
        open(ds, kind);
        // Here ! makes the % after 50 a plain character, and the outer percents stay wildcards, so
        // 500 does not pass.
        TStringList lines = one("LIKE '%50!%%'");
        ASSERT_TRUE(ds.applyFilters(where("name", lines))) << kind;
        EXPECT_EQ(column(ds, 1), "50%") << kind;
        // The doubled quote stands for one, giving o'b. This filter replaces the one before it;
        // were they combined, no row would be left.
        lines = one("LIKE '%o''b%'");
        ASSERT_TRUE(ds.applyFilters(where("name", lines))) << kind;
        EXPECT_EQ(column(ds, 1), "o'b") << kind;
        EXPECT_TRUE(ds.filtered());
        // An empty list of conditions removes the filter and brings back all the rows.
        ASSERT_TRUE(ds.applyFilters({}));
        EXPECT_FALSE(ds.filtered());
        EXPECT_EQ(ds.getrows(), kRows);
    }
}

TEST_F(DataStrTest, DeleteAllRowsUnderAFilterDeletesThePassingRowsAndClearsTheFilter) {
    for (const char* kind : kKinds) {
        TdataStr ds;
        open(ds, kind);
        const TStringList lines = one("> 3");
        ASSERT_TRUE(ds.applyFilters(where("n", lines))) << kind;
        ASSERT_EQ(ds.getrows(), 3) << kind;
        int rowsChanged = 0;
        // Attached after the filter is applied, so the count covers deleteAllRows alone: one
        // notice for the deletion and the cleared filter together.
        ds.onRowsChanged = [&](TObject*) { ++rowsChanged; };
        ds.deleteAllRows();
        EXPECT_FALSE(ds.filtered()) << kind;
        // n > 3 passed rows 4, 5 and 6, so these are deleted and the three hidden by the filter
        // remain.
        EXPECT_EQ(column(ds, 1), "A,a,B") << kind;
        EXPECT_EQ(rowsChanged, 1) << kind;
        EXPECT_EQ(written(ds, kind), "A,a,B\n") << kind;
    }
}

TEST_F(DataStrTest, UniqueValuesIgnoreCaseInFirstSeenOrder) {
    TdataStr ds;
    open(ds, "db");
    ds.setValues(1, "x");
    // The column now reads A, a, B, x, x, x. The second row counts as a repeat of the first, and
    // the spelling seen first is the one written.
    for (int row = 0; row < 3; ++row) ds.edit(1, row, row == 0 ? "A" : row == 1 ? "a" : "B");
    const std::string out = file("unique.txt");
    ASSERT_TRUE(ds.exportUnique(1, out));
    std::string text;
    ASSERT_TRUE(plat::readFileBytes(out, text));
    EXPECT_EQ(text, "A\nB\nx\n");
    // No rows: nothing written.
    ds.deleteAllRows();
    EXPECT_FALSE(ds.exportUnique(1, file("none.txt")));
    EXPECT_FALSE(std::filesystem::exists(file("none.txt")));
}

TEST_F(DataStrTest, ColumnsAddedInsertedMovedAndDeleted) {
    for (const char* kind : {"db", "csv"}) {
        TdataStr ds;
        open(ds, kind);
        int changed = 0;
        ds.onColumnsChanged = [&](TObject*) { ++changed; };
        // From id,name,n the steps give id,name,n,z, then id,y,name,n,z, then y,id,name,n,z: false
        // moves a column one place to the right.
        ASSERT_TRUE(ds.addColumn("z", 3, "")) << kind;
        ASSERT_TRUE(ds.insertColumn(1, "y", 1, "")) << kind;
        ASSERT_TRUE(ds.moveColumn(0, false)) << kind;
        EXPECT_EQ(ds.source()->fields().commaText(), "y,id,name,n,z") << kind;
        EXPECT_EQ(ds.columns().count(), 5);
        EXPECT_TRUE(ds.deleteColumn(0)) << kind;
        EXPECT_EQ(ds.source()->fields().commaText(), "id,name,n,z") << kind;
        // One notice for each of the four structural commands, whatever their kind.
        EXPECT_EQ(changed, 4) << kind;
        // The cells moved along with their columns; name is back at index 1 with its values
        // unchanged.
        EXPECT_EQ(column(ds, 1), "A,a,B,50%,500,o'b") << kind;
        // A formula default is worked out, not stored as text.
        ASSERT_TRUE(ds.addColumn("serial", 3, "[#]")) << kind;
        // The new column goes last, at index 4 after id, name, n and z.
        EXPECT_EQ(column(ds, 4), "1,2,3,4,5,6") << kind;
    }
}

// A filter value and a set value made to break out of their literals stay data; the
// checker counts the same rows before and after and finds the table whole.
TEST_F(DataStrTest, TypedValuesStayDataOnEveryFileKind) {
    const std::string attack = "'); DROP TABLE t; --";
    for (const char* kind : kKinds) {
        TdataStr ds;
        open(ds, kind);
        const TStringList lines = one("= 'x'' OR ''1''=''1'");
        ASSERT_TRUE(ds.applyFilters(where("name", lines))) << kind;
        // Taken as one text the value equals no name. If its quotes ended the literal early, the
        // added condition would let all six rows through.
        EXPECT_EQ(ds.getrows(), 0) << kind;
        ASSERT_TRUE(ds.applyFilters({}));
        ds.setValues(1, attack);
        // The six cells must come back exactly as typed, quote and semicolons included.
        EXPECT_EQ(written(ds, kind), attack + "," + attack + "," + attack + "," + attack + "," + attack + "," +
                                         attack + "\n")
            << kind;
    }
    EXPECT_EQ(shell(file("t.db"), "SELECT count(*) FROM t;"), "6\n");
}

TEST_F(DataStrTest, TypedValuesStayDataThroughOdbc) {
    const std::string path = file("odbc.db");
    shell(path, std::string(kTable) + "CREATE TABLE keep (x);");
    TdataStr ds;
    // The connection text stands in place of a file name, and the table is then chosen by name as
    // in a SQLite file.
    ds.setConnection("Driver=SQLite3;Database=" + path + ";");
    ds.setTable("t");
    ASSERT_EQ(ds.getrows(), kRows);
    const TStringList lines = one("= 'x'' OR ''1''=''1'");
    ASSERT_TRUE(ds.applyFilters(where("name", lines)));
    EXPECT_EQ(ds.getrows(), 0);
    ASSERT_TRUE(ds.applyFilters({}));
    ds.setValues(1, "'); DROP TABLE keep; --");
    // min(name) = max(name) gives 1 when all the names are alike, and the second query fails if
    // keep is gone.
    EXPECT_EQ(shell(path, "SELECT count(*), min(name) = max(name), max(name) FROM t; SELECT count(*) FROM keep;"),
              "6|1|'); DROP TABLE keep; --\n0\n");
}

class DataStrDrawingTest : public DataStrTest {
protected:
    void SetUp() override {
        DataStrTest::SetUp();
        // These are attributes 0 and 1 of the layer. In the controller they are columns 3 and 4,
        // after object type, style number and caption.
        layer.getColumns().Add(1)->name = "name";
        layer.getColumns().Add(3)->name = "n";
        // The ring repeats its first point to close. Its sides are 20 and 10, so the area is 200
        // and the length round it 60.
        add(6, {{{0, 0}, {0, 10}, {20, 10}, {20, 0}, {0, 0}}}, "poly");  // 200 m2
        // From 0,0 to 30,40 is 50 by Pythagoras; a line has length but no area.
        add(2, {{{0, 0}, {30, 40}}}, "line");                          // 50 m
        const int p = layer.addPoint(5, 5);
        layer.getItem(p)->setCaption("point");
    }
    void add(int type, TpolyXyView xy, const char* caption) {
        layer.getItem(layer.add(type, xy))->setCaption(caption);
    }
    std::string captions() const {
        // Read from the objects and not through the controller, so a match shows that the change
        // reached the layer itself.
        std::string text;
        for (int i = 0; i < layer.getcount(); ++i) text += (i ? "," : "") + layer.getItem(i)->caption();
        return text;
    }
    std::string values(int index) const {
        // The index counts the layer's attributes from 0, so values(0) is the controller's column
        // 3.
        std::string text;
        for (int i = 0; i < layer.getcount(); ++i) text += (i ? "," : "") + layer.getItem(i)->getcol(index);
        return text;
    }
    TgobArray layer;
};

TEST_F(DataStrDrawingTest, ObjectTokensAndPseudoColumns) {
    TdataStr ds;
    ds.setGob(&layer);
    ASSERT_EQ(ds.protectedColumns, 3);
    ASSERT_EQ(ds.getrows(), 3);
    // The formula is worked out for each object; the line and the point have no area and give 0.
    ds.setValues(3, "[#area]");
    EXPECT_EQ(values(0), "200,0,0");
    // Token names ignore case. The polygon gives its perimeter, 2 * (20 + 10) = 60.
    ds.setValues(3, "[#LENGTH]");
    EXPECT_EQ(values(0), "60,50,0");
    // Text around a token is kept, so c[#] becomes c1, c2 and c3.
    ds.setValues(2, "c[#]");
    EXPECT_EQ(captions(), "c1,c2,c3");
    ds.setValues(2, "same");
    EXPECT_EQ(captions(), "same,same,same");
    ds.setValues(0, "object");  // the object type is no value to set
    EXPECT_EQ(captions(), "same,same,same");
    EXPECT_EQ(layer.getItem(0)->obType(), 6);
    EXPECT_EQ(ds.columns().getitem(0)->readOnly, true);
    EXPECT_EQ(ds.columns().getitem(2)->multiline, true);
    EXPECT_TRUE(layer.changed());
}

TEST_F(DataStrDrawingTest, AddColumnWithADefaultFillsTheNewColumnOnly) {
    TdataStr ds;
    ds.setGob(&layer);
    // A value in the existing column first, so that a default written to the wrong column would
    // show.
    ds.edit(3, 0, "kept");
    ASSERT_TRUE(ds.addColumn("k", 1, "[#caption]!"));
    EXPECT_EQ(values(2), "poly!,line!,point!");
    EXPECT_EQ(values(0), "kept,,");
    ASSERT_TRUE(ds.addColumn("m", 3, "7"));
    EXPECT_EQ(values(3), "7,7,7");
    // Position 3 is the first place after the three object columns, so the new attribute gets
    // index 0 in the layer and "name" moves to 1.
    ASSERT_TRUE(ds.insertColumn(3, "first", 1, "[#]"));
    EXPECT_EQ(values(0), "1,2,3");
    EXPECT_EQ(values(1), "kept,,");
    EXPECT_EQ(layer.columns()->getName(0), "first");
}

TEST_F(DataStrDrawingTest, FilterNavigationAndColumnWidth) {
    TdataStr ds;
    ds.setGob(&layer);
    // Only the middle object gets "50%", so the filtered row and the object it stands for have
    // different numbers.
    for (int row = 0; row < 3; ++row) ds.edit(3, row, row == 1 ? "50%" : "500");
    const TStringList lines = one("LIKE '%50!%%'");
    ASSERT_TRUE(ds.applyFilters(where("name", lines)));
    ASSERT_EQ(ds.getrows(), 1);
    // Row 0 of the filtered view is object 1 of the layer.
    EXPECT_EQ(ds.findGobRow(0), 1);
    EXPECT_EQ(ds.navigateObject(0), layer.getItem(1));
    layer.Delete(1);  // the object vanished under the row
    EXPECT_EQ(ds.navigateObject(0), nullptr);
    // A row past the end gives null as well, with one row in the view.
    EXPECT_EQ(ds.navigateObject(5), nullptr);

    // Column 4 less the three object columns is attribute 1, which is where the width is kept.
    EXPECT_TRUE(ds.storeColumnWidth(4, 123));
    EXPECT_EQ(layer.columns()->getitem(1)->width, 123);
    EXPECT_FALSE(ds.storeColumnWidth(1, 50));  // an object column keeps no width
    // Made after the object column's refusal, which is outside its count; the one report expected
    // comes from column 9, which does not exist.
    TreportRecorder recorder;
    EXPECT_FALSE(ds.storeColumnWidth(9, 50));
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_NE(recorder.reports[0].text.find("column width could not be stored"), std::string::npos);
}

TEST_F(DataStrDrawingTest, TheExtractHoldsTheFilteredObjects) {
    TdataStr ds;
    ds.setGob(&layer);
    for (int row = 0; row < 3; ++row) ds.edit(3, row, row == 2 ? "keep" : "drop");
    const TStringList lines = one("= 'keep'");
    ASSERT_TRUE(ds.applyFilters(where("name", lines)));
    // The new local hides the method of the same name even in its own initialiser, hence this->.
    const std::string file = this->file("extract.dra");
    ASSERT_TRUE(ds.saveExtract(file));
    // A fresh controller opens the saved drawing, so the check reads the file and not the layer in
    // memory. Columns 2 and 3 are the caption and "name".
    TdataStr back;
    back.setname(file);
    ASSERT_EQ(back.getrows(), 1);
    EXPECT_EQ(back.getrow(0)[2], "point");
    EXPECT_EQ(back.getrow(0)[3], "keep");
}

TEST_F(DataStrDrawingTest, SortOrdersTheLayer) {
    TdataStr ds;
    ds.setGob(&layer);
    // true sorts upwards. The objects themselves change places, since captions walks the layer and
    // not the view.
    ds.sort(2, true);
    EXPECT_EQ(captions(), "line,point,poly");
    ds.sort(2, false);
    EXPECT_EQ(captions(), "poly,point,line");
}

// Update of a CSV (every name set, the copy written back), the unique-value export, a
// structural command and a formula set row by row on a SQLite table, each killed part-way:
// every state reads as the old file or the new one, by Python's csv and sqlite3.
TEST_F(DataStrTest, KilledUpdatesExportsAndStructuralCommandsLeaveWholeFiles) {
    namespace fs = std::filesystem;
    // Each sweep gets a folder of its own, so what one leaves behind cannot be taken for
    // another's.
    const auto folder = [&](const std::string& name) {
        const fs::path dir = root / "kills" / name;
        fs::create_directories(dir);
        return dir;
    };
    // The export only reads this CSV, so one copy made up front serves all its runs.
    const std::string source = make("csv");
    const fs::path csvTarget = folder("update") / "t.csv", txtTarget = folder("unique") / "u.txt",
                   dbTarget = folder("structure") / "t.db", formulaTarget = folder("formula") / "t.db";
    // The callbacks hold references to the paths above, which therefore have to stay in scope
    // until runKillSweeps returns.
    std::vector<TkillSweep> sweeps(4);
    sweeps[0].writer = "the table editor's Update of a CSV";
    sweeps[0].target = csvTarget;
    sweeps[0].putOld = [&] { ASSERT_TRUE(plat::writeFileBytes(csvTarget.string(), kCsv)); };
    sweeps[0].save = [&] {
        // The controller is made inside save, so each run opens the old file anew and carries
        // nothing over from the last.
        TdataStr ds;
        ds.setname(csvTarget.string());
        ds.setValues(1, "renamed");
        return ds.source() && ds.source()->updateoriginal();
    };
    sweeps[1].writer = "the unique-value export";
    sweeps[1].target = txtTarget;
    sweeps[1].putOld = [&] { ASSERT_TRUE(plat::writeFileBytes(txtTarget.string(), "old\n")); };
    sweeps[1].save = [&] {
        TdataStr ds;
        ds.setname(source);
        return ds.exportUnique(1, txtTarget.string());
    };
    sweeps[2].writer = "a column added to a SQLite table";
    sweeps[2].target = dbTarget;
    // After a kill SQLite may need its journal to roll back a half-done change, so these belong to
    // the database's state and are named with it.
    sweeps[2].companions = {"-journal", "-wal"};
    sweeps[2].putOld = [&] { shell(dbTarget.string(), kTable); };
    sweeps[2].save = [&] {
        TdataStr ds;
        ds.setname(dbTarget.string());
        ds.setTable("t");
        return ds.addColumn("m", 3, "7");
    };
    sweeps[3].writer = "a formula set row by row on a SQLite table";
    sweeps[3].target = formulaTarget;
    sweeps[3].companions = {"-journal", "-wal"};
    sweeps[3].putOld = [&] { shell(formulaTarget.string(), kTable); };
    sweeps[3].save = [&] {
        TdataStr ds;
        ds.setname(formulaTarget.string());
        ds.setTable("t");
        ds.setValues(1, "[#] * 10");
        // setValues gives no result to test, so the last row is read back: row 6 times 10 is "60".
        return ds.getrow(kRows - 1)[1] == "60";
    };
    // Prints one line a file, a hash of the rows read, so equal contents give equal lines. For a
    // database the column names are hashed too, which tells the table with the added column from
    // the old one; a file that cannot be read prints a line matching neither.
    const char* const reading =
        "import sys, hashlib, csv, sqlite3\n"
        "for name in sys.argv[1:]:\n"
        "    try:\n"
        "        if name.endswith('.db'):\n"
        "            c = sqlite3.connect(name)  # a hot journal rolled back, as any reader does\n"
        "            rows = [tuple(d[0] for d in c.execute('SELECT * FROM t').description)]\n"
        "            rows += list(c.execute('SELECT * FROM t ORDER BY rowid'))\n"
        "        elif name.endswith('.csv'):\n"
        "            rows = list(csv.reader(open(name, newline='', encoding='utf-8')))\n"
        "        else:\n"
        "            rows = open(name, encoding='utf-8').read().splitlines()\n"
        "        print(hashlib.sha1(repr(rows).encode()).hexdigest())\n"
        "    except Exception as e:\n"
        "        print('unreadable:', type(e).__name__)\n";
    const std::vector<TkillFigures> figures =
        runKillSweeps(sweeps, [&](const std::vector<fs::path>& files) { return pythonReadings(reading, files); });
    ASSERT_EQ(figures.size(), sweeps.size());
    for (std::size_t i = 0; i < figures.size(); ++i) {
        SCOPED_TRACE(sweeps[i].writer);
        // Without this, a sweep that never ran its writer would pass with zeros in the checks
        // below.
        EXPECT_GT(figures[i].tried, 0);
        EXPECT_EQ(figures[i].cut, 0) << testing::PrintToString(figures[i].cutReadings);
        EXPECT_EQ(figures[i].left, 0);
    }
}

// The layer's captions (poly, line, point) link to the code of an external table of each
// local kind; "point" has no external row.
class DataStrLinkTest : public DataStrDrawingTest {
protected:
    const char* const kExternal =
        "CREATE TABLE x (code TEXT, name TEXT, n INTEGER);"
        "INSERT INTO x VALUES ('poly', 'Pond', 1), ('line', 'Lane', 2);";
    // The definition of the external table in a file of the kind ("db", "csv", "dbf").
    std::string external(const std::string& kind) {
        // The definition asks for CODE while the CSV and SQLite columns are named code, so the
        // link has to be found without regard to case. Only the SQLite file needs a table name.
        const std::string path = file("x." + kind);
        if (kind == "csv") {
            EXPECT_TRUE(plat::writeFileBytes(path, "code,name,n\npoly,Pond,1\nline,Lane,2\n"));
        } else if (kind == "db") {
            shell(path, kExternal);
        } else {
            const std::string copy = file("xcopy.db");
            shell(copy, kExternal);
            TliteDB db;
            db.setfile(copy);
            {
                TliteRead cursor(&db, "x");
                TsqlDBF dbf;
                EXPECT_TRUE(dbf.savetofile(cursor, path));
            }
            db.setfile("");
        }
        return "file=" + path + (kind == "db" ? ",table=x" : "") + ",ext field=CODE,int field=caption";
    }
    // The external names by code as the checkers read the written files: "code=name;..." a kind a line.
    std::string readBack() {
        std::string output;
        const char* const script = R"(
import csv, sys, dbfread
c = list(csv.reader(open(sys.argv[1], newline="")))[1:]
print(";".join(r[0] + "=" + r[1] for r in c))
print(";".join(r["CODE"] + "=" + r["NAME"] for r in dbfread.DBF(sys.argv[2])))
)";
        // The script prints the CSV's line and then the dBase one. The SQLite line is put in front
        // when the texts are joined, in the order of kKinds.
        EXPECT_TRUE(plat::testing::runChecker(plat::testing::pythonWith("dbfread"),
                                              {"-c", script, file("x.csv"), file("x.dbf")}, output))
            << output;
        return shell(file("x.db"), "SELECT group_concat(code || '=' || name, ';') FROM (SELECT * FROM x ORDER BY rowid);") +
               output;
    }
    // Also the index of the first external column, since those follow the internal ones.
    int internal(TdataStr& ds) const { return ds.internalColumns(); }
};

TEST_F(DataStrLinkTest, ExternalColumnsFollowTheLayersWithRecordStatesEditsAndNewRecords) {
    for (const std::string kind : kKinds) {
        SCOPED_TRACE(kind);
        // Declared before the controller that points to it, so it is destroyed after it.
        TdataLink link(&layer);
        link.setdef(external(kind));
        ASSERT_TRUE(link.valid);
        TdataStr ds;
        // Set before setGob, which builds the columns; the external ones are added to the layer's
        // there.
        ds.dataLink = &link;
        ds.setGob(&layer);
        const int n = internal(ds);
        ASSERT_EQ(ds.columns().count(), n + 3);
        EXPECT_EQ(ds.intlinkCol, 2) << "caption";
        EXPECT_EQ(ds.extLinkCol, n);
        EXPECT_EQ(link.extLinkField, ds.columns().getitem(n)->name) << "the exact name written back";
        // The tag marks a column's part in the link: 1 the internal link field, 2 the external
        // one, 3 the other external columns.
        for (const auto& [col, tag] : std::vector<std::pair<int, int>>{{2, 1}, {n, 2}, {n + 1, 3}, {n + 2, 3}})
            EXPECT_EQ(ds.columns().getitem(col)->tag, tag) << col;
        EXPECT_TRUE(ds.columns().getitem(n + 1)->isExternal);

        // Found rows have state 0; "point" shows its link value (state 2) and empty cells (state 1).
        const auto cell = [&](int row, int col) {
            const TStringList& r = ds.getrow(row);
            return r[col] + "/" + std::to_string(r.object(col));
        };
        EXPECT_EQ(cell(0, n + 1), "Pond/0");
        // Fetching row 0 leaves its caption as the current link value.
        EXPECT_EQ(ds.currentLink, "poly");
        EXPECT_EQ(cell(2, n), "point/2");
        EXPECT_EQ(cell(2, n + 1), "/1");

        // An external edit goes to the row's record; a row without one takes none.
        int edited = 0;
        ds.onEdited = [&](TObject*) { ++edited; };
        ds.edit(n + 1, 1, "O'Lane");
        ds.edit(n + 1, 2, "nowhere");
        // ClearLast is called after an external edit and before its result is read, here and in
        // the tests below.
        link.ClearLast();
        // Two edits were tried and one notice came: the point has no external row, so its edit is
        // dropped without one.
        EXPECT_EQ(edited, 1);
        EXPECT_EQ(cell(1, n + 1), "O'Lane/0");

        // "Create record" for the point's link value; an empty value only sounds.
        EXPECT_TRUE(ds.newExternalRecord(ds.linkValue(2)));
        // The same cell had state 2 before; with its record there, the row counts as found.
        EXPECT_EQ(cell(2, n), "point/0");
        {
            const TreportRecorder recorder;
            EXPECT_FALSE(ds.newExternalRecord(""));
            ASSERT_EQ(recorder.reports.size(), 1u);
            EXPECT_EQ(recorder.reports[0].kind, TreportKind::sound);
        }
        ds.edit(n + 1, 2, "Pt");
        link.ClearLast();
    }
    // Neither fetches nor the refused edit added rows: the files hold the three, as written.
    EXPECT_EQ(readBack(), "poly=Pond;line=O'Lane;point=Pt\npoly=Pond;line=O'Lane;point=Pt\npoly=Pond;line=O'Lane;point=Pt\n");
}

TEST_F(DataStrLinkTest, EditingTheInternalLinkColumnRaisesChangeLink) {
    TdataLink link(&layer);
    link.setdef(external("csv"));
    TdataStr ds;
    ds.dataLink = &link;
    ds.setGob(&layer);
    int changes = 0;
    ds.onChangeLink = [&](TObject*) { ++changes; };
    // The last internal column is an ordinary attribute and no part of the link, so editing it
    // raises nothing.
    ds.edit(internal(ds) - 1, 0, "x");  // an attribute column
    EXPECT_EQ(changes, 0);
    ds.edit(2, 2, "line");  // the point's caption now links to the line's row
    EXPECT_EQ(changes, 1);
    link.ClearLast();
    // The new caption "line" joins the point to the second external row, so its name cell shows
    // that row's value.
    EXPECT_EQ(ds.getrow(2)[internal(ds) + 1], "Lane");
}

TEST_F(DataStrLinkTest, WithoutAValidLinkOrWithJustBasicsNoExternalColumnShows) {
    TdataLink missing(&layer);
    missing.setdef("file=" + file("gone.csv") + ",ext field=code,int field=caption");
    TdataLink link(&layer);
    link.setdef(external("csv"));
    // Two ways to have no link: a definition naming a file that is not there, and a valid link
    // with justBasics set.
    for (const auto& [lnk, basics] : std::vector<std::pair<TdataLink*, bool>>{{&missing, false}, {&link, true}}) {
        TdataStr ds;
        ds.dataLink = lnk;
        ds.justBasics = basics;
        ds.setGob(&layer);
        EXPECT_FALSE(ds.linked());
        // justBasics leaves just the object columns, while the missing file leaves all the
        // internal ones. A row still carries a cell for each internal column in both cases.
        EXPECT_EQ(ds.columns().count(), basics ? ds.protectedColumns : internal(ds));
        EXPECT_EQ(ds.getrow(0).count(), internal(ds));
        EXPECT_EQ(ds.linkValue(0), "");
    }
}

TEST_F(DataStrLinkTest, AWorkbookDateThatDoesNotReadIsRefusedAndReported) {
    const std::string path = file("x.xlsx");
    {
        TxlsxBook book;
        book.makeNew("x");
        TxlsxSheet& sheet = book.sheets.front();
        const int dateStyle = book.styleFor("yyyy-mm-dd");
        // A date in a workbook is a number with a date style, so the day cell is put with isText
        // false and that style.
        const auto put = [&](int row, int col, const std::string& value, bool isText, int style = 0) {
            TxlsxCell& c = sheet.cells[TxlsxSheet::key(row, col)];
            c.value = value;
            c.isText = isText;
            c.style = style;
        };
        put(0, 0, "code", true);
        put(0, 1, "day", true);
        put(1, 0, "poly", true);
        put(1, 1, "45000", false, dateStyle);
        // The cells went straight into the sheet's map, so both change flags are set by hand
        // before saving.
        sheet.changed = book.changed = true;
        ASSERT_TRUE(book.save(path));
    }
    TdataLink link(&layer);
    link.setdef("file=" + path + ",table=x,ext field=code,int field=caption");
    ASSERT_TRUE(link.valid);
    TdataStr ds;
    ds.dataLink = &link;
    ds.setGob(&layer);
    const int day = internal(ds) + 1;
    // Day number 45000 of the workbook calendar is 15 March 2023, shown in year-month-day order.
    EXPECT_EQ(ds.getrow(0)[day], "2023-03-15");
    {
        const TreportRecorder recorder;
        // Day first is not the order the column reads, so the edit is refused with one report that
        // quotes the text, and the old date stays.
        ds.edit(day, 0, "15/03/2024");
        link.ClearLast();
        ASSERT_EQ(recorder.reports.size(), 1u);
        EXPECT_NE(recorder.reports[0].text.find("15/03/2024"), std::string::npos);
    }
    EXPECT_EQ(ds.getrow(0)[day], "2023-03-15") << "kept";
    ds.edit(day, 0, "2024-03-15");
    link.ClearLast();
    EXPECT_EQ(ds.getrow(0)[day], "2024-03-15");
}

TEST(DataStrLinks, ALinkFieldMatchingNoExternalColumnTakesTheFirst) {
    Tcolumns cols;
    for (const auto& [name, external] : std::vector<std::pair<const char*, bool>>{
             {"a", false}, {"Key", false}, {"ext1", true}, {"ext2", true}}) {
        Tcolumn* c = cols.Add(1);
        c->name = name;
        c->isExternal = external;
    }
    std::string internalField = "KEY", externalField = "missing";
    int intCol = 0, extCol = 0;
    // Both names are passed by reference and come back with the exact spelling of the columns
    // chosen.
    findLinkColumns(cols, internalField, externalField, intCol, extCol);
    // "KEY" finds "Key" at index 1 without regard to case. "missing" matches nothing, so the first
    // external column, index 2, is taken.
    EXPECT_EQ(intCol, 1);
    EXPECT_EQ(internalField, "Key");
    EXPECT_EQ(extCol, 2);
    EXPECT_EQ(externalField, "ext1");
    EXPECT_EQ(cols.getitem(1)->tag, 1);
    EXPECT_EQ(cols.getitem(2)->tag, 2);
}

TEST(DataStrUnbound, EveryOperationIsEmptyWithoutASource) {
    TdataStr ds;
    EXPECT_EQ(ds.getrows(), 0);
    EXPECT_EQ(ds.getrow(0).count(), 0);
    EXPECT_EQ(ds.findGobRow(0), -1);
    EXPECT_FALSE(ds.deleteColumn(0));
    EXPECT_FALSE(ds.applyFilters({}));
    EXPECT_FALSE(ds.exportUnique(0, "x"));
    // These two give nothing to compare; the test is that they return with no source bound.
    ds.setValues(0, "x");
    ds.deleteAllRows();
}

}  // namespace
