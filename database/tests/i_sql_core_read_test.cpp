/*
 * Checks how TsqlCore reads cells, rows, columns, lookups and filters over SQLite, ODBC, CSV,
 * workbook and drawing sources. A test fills a source, binds a front to it with setname, setAdoStr
 * or the layer constructor, chooses a table where there is one, and compares the texts the front
 * gives. Lookups such as getRow and getRows change the rows the front holds, so expectations
 * depend on the calls before them in the same test. Unit decimals and drawing column preferences
 * are shared state, set for a scope by guard objects. The last test fixes the result of each read
 * when no source is bound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "database/i_ado.h"
#include "database/i_sql_core.h"
#include "database/i_sqlite_read.h"
#include "database/tests/ado_fixture.h"
#include "database/tests/sql_core_fixture.h"
#include "foundation/i_base_units.h"
#include "foundation/testing/failing_allocation.h"
#include "foundation/testing/report_recorder.h"
#include "style/i_style.h"
#include "vector/i_Dra_layer.h"

namespace {

// Sets the decimals of lengths and areas for a scope.
class UnitDecimals {
public:
    // The old values are taken in the initialiser list, before the body overwrites the globals, so
    // the destructor can put them back even when a failed ASSERT leaves the test early.
    UnitDecimals(int linear, int area) : savedLinear(units->LinearDecPlaces), savedArea(units->areaDecPlaces) {
        units->LinearDecPlaces = linear;
        units->areaDecPlaces = area;
    }
    ~UnitDecimals() {
        units->LinearDecPlaces = savedLinear;
        units->areaDecPlaces = savedArea;
    }
    // A copy would write the saved values back a second time, at the end of its own scope.
    UnitDecimals(const UnitDecimals&) = delete;
    UnitDecimals& operator=(const UnitDecimals&) = delete;

private:
    int savedLinear, savedArea;
};

// A closed ring: the first point is repeated as the fifth. The area is w times h, so rectangle(10,
// 25) covers 250 square metres.
Txyvalues rectangle(double w, double h) { return Txyvalues({{0, 0}, {0, h}, {w, h}, {w, 0}, {0, 0}}); }

// Columns count from 0 in the tests: width is 3, note 4, flag 5, built 6. The rows hold a width
// with more decimals than are shown, a negative one and a whole one, notes that are numbers, a
// letter and empty, and two NULL dates; expectations below rest on these values.
const char* kRoads =
    "CREATE TABLE roads (id INTEGER PRIMARY KEY, name TEXT, kind TEXT, width REAL, note TEXT, flag BOOLEAN, built DATE);"
    "INSERT INTO roads VALUES (1, 'High Street', 'road', 3.14159, '5', 1, '2020-01-02');"
    "INSERT INTO roads VALUES (2, 'Mill Lane', 'lane', 2.5, 'x', 0, NULL);"
    "INSERT INTO roads VALUES (3, 'Low Road', 'road', -1.25, '-2', 0, '1999-12-31');"
    "INSERT INTO roads VALUES (4, 'Back Road', 'road', 7, '', 1, NULL);";

class TsqlCoreReadTest : public AdoSqliteTest {
protected:
    // The roads as a SQLite source with its table chosen.
    void openSqlite(TsqlCore& front) {
        // The table has to exist before settable chooses it. This runs CREATE TABLE, so a test
        // that wants a second front on the same file binds it by hand instead of calling an open
        // helper again.
        shell(kRoads);
        front.setname(path());
        front.settable("roads");
        // An ASSERT in a helper returns from the helper alone; the calling test goes on, with the
        // failure recorded.
        ASSERT_EQ(front.rows(), 4);
    }
    // The roads through the SQLite ODBC driver, as a named connection.
    void openOdbc(TsqlCore& front) {
        shell(kRoads);
        front.setAdoStr(connection());
        front.settable("roads");
        ASSERT_EQ(front.rows(), 4);
    }
    // Joins one column over the rows the front holds now, so after a lookup or a filter the text
    // is shorter. An empty cell still gets its comma: two dates with NULLs between and after read
    // "2020-01-02,,1999-12-31,".
    static std::string column(TsqlCore& front, int col) {
        std::string text;
        for (int row = 0; row < front.rows(); ++row) text += (row ? "," : "") + front.getitem(col, row);
        return text;
    }
};

TEST_F(TsqlCoreReadTest, DoublesReadWithTheFrontsDecimalsAndTheLocalesSeparator) {
    TsqlCore front;
    openSqlite(front);
    EXPECT_EQ(column(front, 3), "3.14,2.50,-1.25,7.00");
    // A change of decplaces shows on the next read, with no need to choose the table again: the
    // same cell goes from "3.14" to "3".
    front.decplaces = 0;
    EXPECT_EQ(front.getitem(3, 0), "3");
    // The first argument is the decimal separator: 3.14159 at three decimals rounds to 3.142 and
    // reads "3,142".
    setSeparators(u',', u'.');
    front.decplaces = 3;
    EXPECT_EQ(front.getitem(3, 0), "3,142");
    // Other types as stored.
    EXPECT_EQ(column(front, 1), "High Street,Mill Lane,Low Road,Back Road");
    // The first index past each end and the one before it: row 4 of 4, column 7 of 7, and -1. They
    // give "n/a", which differs from the empty text a stored cell may hold.
    for (const auto& [col, row] : {std::pair{0, 4}, {7, 0}, {-1, 0}, {0, -1}})
        EXPECT_EQ(front.getitem(col, row), "n/a") << col << "," << row;
}

// A CSV source is read from its private copy, its reads sharing a lock held for a while: a
// write by another connection, even of the same thread, waits no longer than that, then shows
// at once on another row, and within 50 ms on the row read last.
TEST_F(TsqlCoreReadTest, AWriteByAnotherConnectionToACsvCopyShowsOnAnotherRowOrAfterFiftyMilliseconds) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the front opens it.
    std::ofstream(file("roads.csv")) << "name,width\nHigh Street,3.5\nMill Lane,2.25\n";
    TsqlCore front;
    front.setname(file("roads.csv"));
    ASSERT_EQ(front.rows(), 2);
    // Makes row 0 the row read last, which is the state the next steps depend on.
    EXPECT_EQ(front.getitem(1, 0), "3.50");
    TliteDB other;
    ASSERT_NE(front.getLR(), nullptr);
    // The second connection opens the front's copy, not roads.csv; the table in it is named
    // "original", and ROWID 1 is the front's row 0.
    other.setfile(front.getLR()->db->database());
    ASSERT_TRUE(other.ExecSQL("UPDATE original SET name = 'far', width = 4 WHERE ROWID = 1"));
    // The order matters: reading row 1 first is what lets the change to row 0 show at once. Read
    // straight away, row 0 could still give its old text.
    EXPECT_EQ(front.getitem(1, 1), "2.25");
    EXPECT_EQ(front.getitem(0, 0), "far");
    EXPECT_EQ(front.getitem(1, 0), "4.00");
    ASSERT_TRUE(other.ExecSQL("UPDATE original SET name = 'later' WHERE ROWID = 1"));
    // Row 0 is now the row read last and no other row is read in between, so the time limit alone
    // has to bring the new text; 60 ms outlasts the 50.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(front.getitem(0, 0), "later");
    // The front's own writes show at once.
    front.setitem(0, 0, "own");
    EXPECT_EQ(front.getitem(0, 0), "own");
    // Read through the other connection, to prove that the write reached the database and not just
    // the row the front holds.
    EXPECT_EQ(other.getstr("SELECT name FROM original WHERE ROWID = 1"), "own");
}

TEST_F(TsqlCoreReadTest, TheCurrentRowIsReadByNumberAndByName) {
    TsqlCore front;
    openSqlite(front);
    // Rows count from 0, so row 2 is the record with id 3, and with four rows GoToRow(4) below
    // fails.
    ASSERT_TRUE(front.GoToRow(2));
    EXPECT_EQ(front.getcol(1), "Low Road");
    // The column name is matched without regard to case; an unknown name gives an empty text, not
    // "n/a".
    EXPECT_EQ(front.getCol("KIND"), "road");
    EXPECT_EQ(front.getCol("missing"), "");
    EXPECT_FALSE(front.GoToRow(4));
    // Column first, then row: the date of Mill Lane is NULL, that of High Street is not.
    EXPECT_TRUE(front.isNull(6, 1));
    EXPECT_FALSE(front.isNull(6, 0));
}

TEST_F(TsqlCoreReadTest, LookupsLeaveTheRowsTheBackEndHolds) {
    TsqlCore front;
    openSqlite(front);
    EXPECT_TRUE(front.getRow("name", "Mill Lane"));
    EXPECT_EQ(front.getcol(2), "lane");
    // The value is compared as a whole text, and no road has this name. Were it pasted into the
    // condition as SQL, it would match each of the four rows.
    EXPECT_FALSE(front.getRow("name", "' OR 1=1 --"));
    // Finds Low Road although the lookups before it had narrowed the rows, so a lookup searches
    // the table and not the last result.
    EXPECT_TRUE(front.getRow("`width` < 0"));
    EXPECT_EQ(front.getcol(1), "Low Road");
    EXPECT_EQ(front.getRowCount("`kind` = 'road'"), 3);
    TStringList names;
    names.add("High Street");
    names.add("Back Road");
    names.add("' OR 1=1 --");
    // The third name matches nothing, so two rows remain out of three names asked for.
    EXPECT_EQ(front.getRows("name", names), 2);
    EXPECT_EQ(front.rows(), 2);
    EXPECT_EQ(column(front, 1), "High Street,Back Road");
    // The text "3" finds the integer key 3, while "1 OR 1=1" is no key at all and adds neither row
    // 1 nor the rest.
    EXPECT_EQ(front.getRows("id", SqliteTest::list({"3", "1 OR 1=1"})), 1);
    EXPECT_EQ(column(front, 1), "Low Road");
    // Within the filter.
    front.setFilter("`kind` = 'road'");
    // Mill Lane exists but is a lane, so the filter keeps it out and one of the two names is
    // found.
    EXPECT_EQ(front.getRows("name", SqliteTest::list({"Mill Lane", "Low Road"})), 1);
    EXPECT_EQ(column(front, 1), "Low Road");
    TiList ids;
    // Gives the key values, not row numbers, and leaves the matching rows in the front, as the
    // next two checks show.
    front.GetRowIDs(ids, "`kind` = 'road'");
    EXPECT_EQ(ids, (TiList{1, 3, 4}));
    EXPECT_EQ(front.rows(), 3);
    EXPECT_EQ(column(front, 1), "High Street,Low Road,Back Road");
}

TEST_F(TsqlCoreReadTest, ADrawingLookupLeavesTheFirstRowFoundCurrent) {
    const TdrawingColumnsGuard columns(false, false);
    TgobArray layer;
    for (const char* caption : {"a", "b", "c"}) layer.getItem(layer.addPoint(1, 1))->setCaption(caption);
    TsqlCore front(&layer);
    // Puts the current row at 2 before the lookup. Afterwards one row is held, so an index left at
    // 2 would point past the end and getCol could not give "b".
    ASSERT_TRUE(front.GoToRow(2));
    ASSERT_TRUE(front.getRow("caption", "b"));
    EXPECT_EQ(front.rows(), 1);
    EXPECT_EQ(front.getCol("caption"), "b");
}

TEST_F(TsqlCoreReadTest, WholeColumnsTotalsAndDistinctValues) {
    TsqlCore front;
    openSqlite(front);
    TStringList list;
    // Values come in row order with repeats kept, while getUniqueColumnValues below sorts them and
    // drops the repeats: "lane,road". The one list serves all these calls, as each replaces what
    // it held.
    front.getColumnValues(2, list);
    EXPECT_EQ(list.commaText(), "road,lane,road,road");
    // Key column first, then value column, joined as "key=value".
    front.getKeyValues(0, 2, list);
    EXPECT_EQ(list.commaText(), "1=road,2=lane,3=road,4=road");
    front.getUniqueColumnValues("kind", list);
    EXPECT_EQ(list.commaText(), "lane,road");
    front.getUniqueColumnValues("kind", "`id` > 2", list);
    EXPECT_EQ(list.commaText(), "road");
    // Sums the three roads, 3.14159 - 1.25 + 7 = 8.89159; the lane's 2.5 is left out.
    EXPECT_DOUBLE_EQ(front.getTotal("width", "`kind` = 'road'"), 3.14159 - 1.25 + 7);
    EXPECT_EQ(front.getColumnValue("name", "`id` = 3"), "Low Road");
}

TEST_F(TsqlCoreReadTest, MinimumAndMaximumReadTextAsNumbersAndNumbersFromTheBackEnd) {
    TsqlCore front;
    openSqlite(front);
    // 99 is above all the data, so a method that merely widened the range passed in would leave
    // max at 99 and fail here.
    double min = 99, max = 99;
    // Text: 5, a letter (0), -2 and an empty text (0).
    front.getMinMax(4, min, max);
    EXPECT_EQ(min, -2);
    EXPECT_EQ(max, 5);
    front.getMinMax(3, min, max);
    EXPECT_DOUBLE_EQ(min, -1.25);
    EXPECT_DOUBLE_EQ(max, 7);
    // No id is above 9, so there is nothing to compare, and both arguments must keep the 42 they
    // are given.
    front.setFilter("`id` > 9");
    ASSERT_EQ(front.rows(), 0);
    min = max = 42;
    front.getMinMax(4, min, max);
    EXPECT_EQ(min, 42);
    EXPECT_EQ(max, 42);
}

TEST_F(TsqlCoreReadTest, TheFilterIsCutAtEachCapitalAndAndReachesTheBackEnd) {
    const std::string both = "`kind` = 'road' AND `width` > 0";
    TsqlCore sqlite;
    openSqlite(sqlite);
    TsqlCore odbc;
    // The same file again, through ODBC. openOdbc would run kRoads a second time, and its CREATE
    // TABLE would meet the table already there.
    odbc.setAdoStr(connection());
    odbc.settable("roads");
    for (TsqlCore* front : {&sqlite, &odbc}) {
        front->setFilter(both);
        // The two conditions become separate entries, which getFilter joins back with " AND " into
        // the text that was set. The outer quotes come from commaText, as the entries hold spaces.
        EXPECT_EQ(front->wheres().commaText(), "\"`kind` = 'road'\",\"`width` > 0\"");
        EXPECT_EQ(front->getFilter(), both);
        EXPECT_EQ(column(*front, 1), "High Street,Back Road");
        // A lower-case "and" is not a place to cut, so one entry remains; the back end still
        // understands it and finds the same two rows.
        front->setFilter("`kind` = 'road' and `width` > 0");
        EXPECT_EQ(front->wheres().count(), 1);
        EXPECT_EQ(front->rows(), 2);
        front->setFilter("");
        EXPECT_EQ(front->wheres().count(), 0);
        EXPECT_EQ(front->rows(), 4);
    }
}

TEST_F(TsqlCoreReadTest, FilterConditionsReachTheBackEndAsQuotedNamesAndLiterals) {
    TsqlCore sqlite;
    openSqlite(sqlite);
    TsqlCore odbc;
    odbc.setAdoStr(connection());
    odbc.settable("roads");
    for (TsqlCore* front : {&sqlite, &odbc}) {
        // KIND is matched to the column kind without regard to case, and the value "0" is compared
        // with width as a number.
        ASSERT_TRUE(front->setFilter({{"KIND", "=", "road"}, {"width", ">", "0"}}));
        EXPECT_EQ(front->wheres().count(), 2);
        EXPECT_EQ(column(*front, 1), "High Street,Back Road");
        // a value is data: the quote inside it matches a name, never closes the literal
        ASSERT_TRUE(front->setFilter({{"name", "=", "x' OR 'a'='a"}}));
        EXPECT_EQ(front->rows(), 0);
        ASSERT_TRUE(front->setFilter({{"name", "LIKE", "%Road%"}}));
        EXPECT_EQ(front->rows(), 2);
        // The type is spelled out because a bare {} could also mean an empty string, which
        // setFilter accepts too.
        ASSERT_TRUE(front->setFilter(std::vector<TsqlCondition>{}));
        EXPECT_EQ(front->rows(), 4);
        EXPECT_EQ(front->getFilter(), "");
        struct Refused {
            TsqlCondition condition;
        };
        // Each case spoils one part: a column the table lacks, an operator with more text in it,
        // and a value for a number column that is not a number.
        for (const Refused& r : {Refused{{"missing", "=", "1"}}, Refused{{"width", "> 0 OR 1 =", "1"}},
                                 Refused{{"width", ">", "1 OR 1=1"}}}) {
            // A working filter is set first, so the checks can tell that a refused one leaves both
            // the filter text and the selected row as they were.
            front->setFilter("`kind` = 'lane'");
            TreportRecorder recorder;
            EXPECT_FALSE(front->setFilter({r.condition})) << r.condition.op;
            EXPECT_EQ(recorder.reports.size(), 1u) << r.condition.op;
            EXPECT_EQ(front->getFilter(), "`kind` = 'lane'");
            EXPECT_EQ(front->rows(), 1);
        }
    }
}

TEST_F(TsqlCoreReadTest, OdbcBooleansAndDatesReadAsWordsAndDateTexts) {
    TsqlCore front;
    openOdbc(front);
    // The type codes are asserted first because the texts below depend on them: 1 and 0 read as
    // "yes" and "no" in a column of type 5, and a NULL date of type 9 reads empty.
    ASSERT_EQ(front.getFieldType(5), 5);
    ASSERT_EQ(front.getFieldType(6), 9);
    EXPECT_EQ(column(front, 5), "yes,no,no,yes");
    EXPECT_EQ(column(front, 6), "2020-01-02,,1999-12-31,");
    EXPECT_EQ(column(front, 1), "High Street,Mill Lane,Low Road,Back Road");
    ASSERT_TRUE(front.GoToRow(0));
    EXPECT_EQ(front.getCol("name"), "High Street");
    EXPECT_EQ(front.getRowCount("`kind` = 'lane'"), 1);
    EXPECT_TRUE(front.getRow("id", "3"));
    EXPECT_EQ(front.rows(), 1);
}

TEST_F(TsqlCoreReadTest, WorkbookDistinctValuesIgnoreTheCondition) {
    const std::string book = file("roads.xlsx");
    makeWorkbook(book, {"name", "kind"}, {{"r0", "road"}, {"r1", "lane"}, {"r2", "Road"}});
    TsqlCore front;
    front.setname(book);
    ASSERT_EQ(front.tables().count(), 1);
    front.settable(front.tables()[0]);
    ASSERT_EQ(front.rows(), 3);
    TStringList list;
    // The condition alone would leave just "lane". Both values come back, and "Road" and "road"
    // count as one.
    front.getUniqueColumnValues("kind", "`kind` = 'lane'", list);
    EXPECT_EQ(list.commaText(), "lane,road");
    // Each value ends with a carriage return, the last one too, and here the case is kept.
    EXPECT_EQ(front.getColumnValues(1), "road\rlane\rRoad\r");
    EXPECT_TRUE(front.getRow("name", "r1"));
    EXPECT_EQ(front.rows(), 1);
    EXPECT_EQ(front.getcol(1), "lane");
    // A lookup that finds nothing leaves no rows, rather than those of the lookup before.
    EXPECT_FALSE(front.getRow("name", "r9"));
    EXPECT_EQ(front.rows(), 0);
}

// Each allocation of the read fails in turn until one falls where the front reads its back
// end: that failure is reported as the front's error, and the read gives its empty result.
TEST_F(TsqlCoreReadTest, AFailedReadOfTheRowOrItsValueIsReportedAndGivesTheEmptyResult) {
    const struct {
        const char* name;
        std::string report;
        bool (*read)(TsqlCore&);  // true when the read gave its empty result
    } cases[] = {
        {"row", "TsqlCore GoToRow fails: 2", [](TsqlCore& f) { return !f.GoToRow(2); }},
        {"value", "TsqlCore getCol fails: name",
         [](TsqlCore& f) { return f.GoToRow(2) && f.getCol("name").empty(); }},
    };
    shell(kRoads);
    shell("UPDATE roads SET name = 'Low Road by the old mill' WHERE id = 3;");  // a text that allocates
    TsqlCore front;
    front.setname(path());
    front.settable("roads");
    for (const auto& c : cases) {
        const Treport failure{TreportKind::error, c.report};
        std::vector<Treport> reported;
        bool empty = false;
        // The count of allocations let through grows by one each pass: 0 fails the first, 1 the
        // second, and so on. Early failures may fall elsewhere and be reported otherwise; the loop
        // ends when the expected report appears.
        for (int succeeding = 0; std::find(reported.begin(), reported.end(), failure) == reported.end(); ++succeeding) {
            TreportRecorder recorder;
            bool failed = false;
            {
                // The inner scope ends the failing before the reports are copied and the
                // assertions run, since those allocate as well.
                const TfailingAllocation failing(succeeding);
                empty = c.read(front);
                failed = failing.failed();
            }
            reported = recorder.reports;
            // Once the count exceeds the allocations the read makes, none fails. Stopping here
            // keeps the loop from running for ever when the expected report never comes.
            ASSERT_TRUE(failed) << c.name << ": no allocation failed where the front reads";
        }
        EXPECT_TRUE(empty) << c.name;
        // The front is bound once, outside both loops, so this also shows that it survived all the
        // failures before.
        EXPECT_TRUE(front.GoToRow(2)) << c.name << ": the front reads on afterwards";
        EXPECT_EQ(front.getCol("name"), "Low Road by the old mill") << c.name;
    }
}

class TsqlCoreDrawingTest : public SqliteTest {
protected:
    // Adds an object with known values for its object columns: style 7, z 12.5 and an id made from
    // the caption, which is why a row reads "7|well|12.50|id-well|Flo". The data list is cleared
    // first so that the values start at the first attribute.
    void add(int type, TpolyXyView parts, const char* caption, std::initializer_list<const char*> values) {
        Tgob& g = *layer.getItem(layer.add(type, parts));
        g.setCaption(caption);
        g.setId(std::string("id-") + caption);
        g.setZ(12.5);
        g.styleNumber = 7;
        g.dataList.clear();
        for (const char* v : values) g.dataList.add(v);
    }
    TgobArray layer;
};

TEST_F(TsqlCoreDrawingTest, LinesShowTheirLengthAndPolygonsTheirArea) {
    layer.getColumns().Add(1)->name = "owner";
    add(2, {Txyvalues({{0, 0}, {999, 0}})}, "short", {"Ann"});
    add(2, {Txyvalues({{0, 0}, {900, 1200}})}, "long", {"Bob"});
    add(6, {rectangle(10, 25)}, "plot", {"Cy"});
    add(6, {rectangle(1000, 2500)}, "farm", {"Di"});
    add(6, {rectangle(5, 10)}, "shed", {"Ed"});
    add(1, {Txyvalues({{7, 8}})}, "well", {"Flo"});
    // Row, decimals for lengths and areas, and the expected ending. 999 m stays in metres; the 900
    // by 1200 line is 1500 m, so 1.5km. 10 x 25 = 250 m2 reads 0.025 Ha, 1000 x 2500 = 2,500,000
    // m2 reads 2.5km2, and 5 x 10 reads 50.0m2. A point has no measure.
    const struct {
        int row, linear, area;
        const char* suffix;
    } cases[] = {
        {0, 0, 0, "  999m"}, {1, 1, 0, "  1.5km"}, {2, 0, 3, "  0.025 Ha"},
        {3, 0, 1, "  2.5km2"}, {4, 0, 1, "  50.0m2"}, {5, 2, 2, ""},
    };
    for (const auto& c : cases) {
        const TdrawingColumnsGuard columns(false, false);
        const UnitDecimals decimals(c.linear, c.area);
        TsqlCore front(&layer);
        const int type = layer.getItem(c.row)->obType();
        EXPECT_EQ(front.getitem(0, c.row), styleman->ObjectName(type) + c.suffix) << c.row;
    }
}

// A cell whose text cannot be made is reported as the front's error and reads empty.
TEST_F(TsqlCoreDrawingTest, AFailedCellIsReportedAndReadsEmpty) {
    const TdrawingColumnsGuard columns(false, false);
    add(2, {Txyvalues({{0, 0}, {999, 0}})}, "short", {});
    TsqlCore front(&layer);
    TreportRecorder recorder;
    std::string cell = "unread";
    {
        // Zero lets no allocation through, so the first one made while the cell is read fails.
        const TfailingAllocation failing(0);
        cell = front.getitem(0, 0);
        ASSERT_TRUE(failing.failed());
    }
    EXPECT_EQ(cell, "");
    EXPECT_EQ(recorder.reports, (std::vector<Treport>{{TreportKind::error, "TsqlCore getitem fails: 0 0"}}));
    // rfind with position 0 tests for a prefix: the same cell reads normally again once
    // allocations succeed.
    EXPECT_EQ(front.getitem(0, 0).rfind(styleman->ObjectName(2), 0), 0u);
}

TEST_F(TsqlCoreDrawingTest, ObjectColumnsLeadTheAttributesAsThePreferencesSay) {
    layer.getColumns().Add(1)->name = "owner";
    add(1, {Txyvalues({{7, 8}})}, "well", {"Flo"});
    const struct {
        bool z, id;
        const char* row;
    } cases[] = {
        {true, true, "7|well|12.50|id-well|Flo"},
        {false, true, "7|well|id-well|Flo"},
        {true, false, "7|well|12.50|Flo"},
        {false, false, "7|well|Flo"},
    };
    for (const auto& c : cases) {
        const TdrawingColumnsGuard columns(c.z, c.id);
        TsqlCore front(&layer);
        std::string row;
        // Starts at 1 to leave out the object type, whose text comes from the style manager.
        for (int col = 1; col < front.cols(); ++col) row += (col > 1 ? "|" : "") + front.getitem(col, 0);
        EXPECT_EQ(row, c.row);
        ASSERT_TRUE(front.GoToRow(0));
        // The position of owner moves from 3 with both optional columns off to 5 with both on; the
        // lookup by name has to follow it.
        EXPECT_EQ(front.getCol("owner"), "Flo");
    }
}

TEST_F(TsqlCoreDrawingTest, DrawingLookupsSelectTheRowsByValue) {
    const TdrawingColumnsGuard columns(false, false);
    layer.getColumns().Add(1)->name = "owner";
    add(1, {Txyvalues({{1, 1}})}, "a", {"Ann"});
    add(1, {Txyvalues({{2, 2}})}, "b", {"Bob"});
    add(1, {Txyvalues({{3, 3}})}, "c", {"Ann"});
    TsqlCore front(&layer);
    TStringList list;
    // The condition is not even a valid one, yet both owners are listed: a drawing takes no notice
    // of it here.
    front.getUniqueColumnValues("owner", "ignored", list);
    EXPECT_EQ(list.commaText(), "Ann,Bob");
    // Keeps all the objects that match, not just the first, so a and c remain and their captions
    // are read from column 2.
    EXPECT_TRUE(front.getRow("owner", "Ann"));
    EXPECT_EQ(front.rows(), 2);
    EXPECT_EQ(front.getColumnValues(2), "a\rc\r");
    EXPECT_FALSE(front.getRow("owner", "Zed"));
    EXPECT_EQ(front.rows(), 0);
}

TEST_F(TsqlCoreReadTest, AnUnboundFrontReadsItsEmptyResults) {
    TsqlCore none;
    TsqlCore missing;
    missing.setname(file("missing.db"));
    // One front was given no source, the other a file that does not exist; both must behave alike.
    for (TsqlCore* front : {&none, &missing}) {
        ASSERT_FALSE(front->valid());
        EXPECT_FALSE(front->GoToRow(0));
        EXPECT_EQ(front->getitem(0, 0), "n/a");
        EXPECT_EQ(front->getcol(0), "");
        EXPECT_EQ(front->getCol("a"), "");
        EXPECT_FALSE(front->isNull(0, 0));
        EXPECT_EQ(front->getmem(0, 0), nullptr);
        EXPECT_FALSE(front->getRow("1 = 1"));
        EXPECT_FALSE(front->getRow("a", "1"));
        EXPECT_EQ(front->getRows("a", TStringList()), 0);
        EXPECT_EQ(front->getRowCount(""), 0);
        // Starts with an entry to show that the IDs are left alone, whereas the string lists below
        // are emptied of their old content.
        TiList ids{5};
        front->GetRowIDs(ids, "");
        EXPECT_EQ(ids, TiList{5});
        EXPECT_EQ(front->getColumnValue("a", ""), "");
        EXPECT_EQ(front->getColumnMem("a", ""), nullptr);
        EXPECT_EQ(front->getColumnValues(0), "");
        TStringList list;
        list.add("old");
        front->getColumnValues(0, list);
        EXPECT_EQ(list.count(), 0);
        front->getUniqueColumnValues("a", list);
        EXPECT_EQ(list.count(), 0);
        front->getKeyValues(0, 1, list);
        EXPECT_EQ(list.count(), 0);
        EXPECT_EQ(front->getTotal("a", ""), 0);
        double min = 3, max = 4;
        front->getMinMax(0, min, max);
        EXPECT_EQ(min, 3);
        EXPECT_EQ(max, 4);
        // The text of the filter is kept and given back although there is no table to apply it to.
        front->setFilter("a AND b");
        EXPECT_EQ(front->getFilter(), "a AND b");
        EXPECT_EQ(front->rows(), 0);
        EXPECT_EQ(front->CorrectExport(0, "yes"), "yes");
    }
}

}  // namespace
