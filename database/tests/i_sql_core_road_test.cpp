// One road through the table front, end to end, over the small table in every local kind of
// source: the name set, the table chosen, every cell read, cells written, a row appended,
// the original updated, and each file read back by an independent reader in one sweep; and
// texts with quotes through CSV, dBase and SQLite the same way.
#include <gtest/gtest.h>

#include <filesystem>

#include "database/i_sql_dbf.h"
#include "database/i_sqlite_read.h"
#include "foundation/i_base_text.h"
#include "platform/testing/build_paths.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/python_with.h"
#include "platform/text_encoding.h"
#include "sql_core_fixture.h"

namespace {

// The small table as the fronts read it, before and after the road's edits, with the
// dates as the kind of source gives them and the new row's defaults of its back end.
std::string readText(const std::string& date, const std::string& annas) {
    return "1|" + annas + "|2.50|2024-01-31" + date + "|yes;2|Bo \"B\"|4.00|2023-12-01" + date + "|no;3|Zoë|-0.12|2024-02-29" +
           date + "|yes";
}
std::string editedText(const std::string& date, const std::string& annas, const std::string& newOk) {
    return "1|" + annas + "|7.25|2024-01-31" + date + "|yes;2|O'Neil \"Ned\"|4.00|2023-12-01" + date +
           "|no;3|Zoë|-0.12|2024-02-29" + date + "|yes;4||0.00||" + newOk;
}

// The edits of the road: a text with both quotes, a number, and a row appended by its ID.
void edit(TsqlCore& front, int firstCol) {
    front.setitem(firstCol + 1, 1, "O'Neil \"Ned\"");
    front.setitem(firstCol + 2, 0, "7.25");
    front.setitem(firstCol, front.rows(), "4");
}

}  // namespace

TEST_F(SqlCoreTest, OneRoadThroughEveryLocalKindOfSource) {
    struct Source {
        std::string kind;
        std::string path;
        std::string date;   // what follows the date of each row
        std::string annas;  // the name of row 0
        std::string newOk;  // ok of the appended row
    };
    std::filesystem::copy_file(smallFile("db"), file("odbc.db"));
    const std::vector<Source> sources = {{"csv", smallFile("csv"), "", "Anna's", ""},
                                         {"dbf", smallFile("dbf"), " 00:00:00", "Anna's", "no"},
                                         {"sqlite", smallFile("db"), "", "Anna's", "no"},
                                         {"xlsx", smallFile("xlsx"), "", "Anna's", ""},
                                         {"odbc", file("odbc.db"), "", "Anna's", "no"}};
    for (const Source& source : sources) {
        SCOPED_TRACE(source.kind);
        TsqlCore front;
        if (source.kind == "odbc") {
            front.setAdoStr(smallTable::odbcText(source.path));
        } else {
            front.setname(source.path);
        }
        ASSERT_TRUE(front.valid());
        if (front.getTableCount()) front.settable("people");
        EXPECT_EQ(cells(front), readText(source.date, source.annas));
        edit(front, 0);
        EXPECT_EQ(front.rows(), 4);
        EXPECT_EQ(cells(front), editedText(source.date, source.annas, source.newOk));
        EXPECT_TRUE(front.updateoriginal());
        EXPECT_FALSE(front.getChanged());
    }

    std::string output;
    std::vector<std::string> arguments = {std::string(plat::testing::testDir()) + "road_check.py"};
    for (const Source& source : sources)
        arguments.push_back((source.kind == "odbc" ? std::string("sqlite") : source.kind) + "=" + source.path);
    ASSERT_TRUE(plat::testing::runChecker(plat::testing::kSystemPython, arguments, output)) << output;
    EXPECT_EQ(output, "== csv\n"
                      "'ID'|'name'|'price'|'day'|'ok'\n"
                      "'1'|\"Anna's\"|'7.25'|'2024-01-31'|'yes'\n"
                      "'2'|'O\\'Neil \"Ned\"'|'4'|'2023-12-01'|'no'\n"
                      "'3'|'Zoë'|'-0.125'|'2024-02-29'|'yes'\n"
                      "'4'|''|'0'|''|''\n"
                      "== dbf\n"
                      "1|\"Anna's\"|7.25|datetime.date(2024, 1, 31)|True\n"
                      "2|'O\\'Neil \"Ned\"'|4.0|datetime.date(2023, 12, 1)|False\n"
                      "3|'Zoë'|-0.125|datetime.date(2024, 2, 29)|True\n"
                      "4|''|0.0|None|False\n"
                      "== sqlite\n"
                      "1|\"Anna's\"|7.25|'2024-01-31'|'yes'\n"
                      "2|'O\\'Neil \"Ned\"'|4.0|'2023-12-01'|'no'\n"
                      "3|'Zoë'|-0.125|'2024-02-29'|'yes'\n"
                      "4|None|0.0|None|'no'\n"
                      "== xlsx\n"
                      "'ID'|'name'|'price'|'day'|'ok'\n"
                      "1|\"Anna's\"|7.25|datetime.datetime(2024, 1, 31, 0, 0)|'yes'\n"
                      "2|'O\\'Neil \"Ned\"'|4|datetime.datetime(2023, 12, 1, 0, 0)|'no'\n"
                      "3|'Zoë'|-0.125|datetime.datetime(2024, 2, 29, 0, 0)|'yes'\n"
                      "4|None|None|None|None\n"
                      "== sqlite\n"
                      "1|\"Anna's\"|7.25|'2024-01-31'|'yes'\n"
                      "2|'O\\'Neil \"Ned\"'|4.0|'2023-12-01'|'no'\n"
                      "3|'Zoë'|-0.125|'2024-02-29'|'yes'\n"
                      "4|None|0.0|None|'no'\n");
}

TEST_F(SqlCoreTest, OneRoadThroughADrawingFile) {
    const std::string path = smallFile("dra");
    {
        TsqlCore front;
        front.setname(path);
        ASSERT_TRUE(front.valid());
        EXPECT_EQ(cells(front), std::string("point|1|p1|") + "1|Anna's|2.50|2024-01-31|yes;point|2|p2|2|Bo \"B\"|4.00|"
                                "2023-12-01|no;point|3|p3|3|Zoë|-0.12|2024-02-29|yes");
        edit(front, front.protectedColumns());
        front.setitem(2, 2, "third");
        EXPECT_EQ(front.rows(), 3) << "a drawing appends no row";
        EXPECT_TRUE(front.getChanged());
        EXPECT_TRUE(front.updateoriginal());
        EXPECT_FALSE(front.getChanged());
    }
    TsqlCore again;
    again.setname(path);
    EXPECT_EQ(cells(again), "point|1|p1|1|Anna's|7.25|2024-01-31|yes;point|2|p2|2|O'Neil \"Ned\"|4.00|2023-12-01|no;"
                            "point|3|third|3|Zoë|-0.12|2024-02-29|yes");
}

// Texts with apostrophes and double quotes come through CSV, dBase and SQLite unchanged:
// read as the file holds them, written as typed, found by value, saved as they were. Each
// row holds the text in "name" from the file and again in "typed" from an edit.
TEST_F(SqlCoreTest, QuotesComeThroughCsvDbaseAndSqliteUnchanged) {
    struct Case {
        std::string text;
        std::string shown;  // as Python's repr shows it
    };
    const std::vector<Case> cases = {{"Anna's", "\"Anna's\""}, {"It''s", "\"It''s\""}, {"say \"hi\"", "'say \"hi\"'"},
                                     {"'", "\"'\""},           {"''", "\"''\""},       {"\"'\"", "'\"\\'\"'"}};
    std::string csv = "name,typed\r\n";
    for (const Case& c : cases) csv += "\"" + replaceAll(c.text, "\"", "\"\"") + "\",-\r\n";
    ASSERT_TRUE(plat::writeFileBytes(file("quotes.csv"), csv));
    {
        TliteDB db;
        db.setfile(file("quotes.db"));
        db.startTable("people");
        db.addField("name", 1);
        db.addField("typed", 1);
        ASSERT_GE(db.finishTable(), 0);
        for (const Case& c : cases) run(db, {"INSERT INTO people VALUES (" + TsqlBase::q(c.text) + ", '-')"});
        TliteRead cursor(&db, "people");
        cursor.setPlainTexts(true);
        TsqlDBF dbf;
        ASSERT_TRUE(dbf.savetofile(cursor, file("quotes.dbf")));
    }
    for (const std::string kind : {"csv", "dbf", "db"}) {
        SCOPED_TRACE(kind);
        TsqlCore front;
        front.setname(file("quotes." + kind));
        ASSERT_TRUE(front.valid());
        if (front.getTableCount()) front.settable("people");
        ASSERT_EQ(front.rows(), static_cast<int>(cases.size()));
        for (int row = 0; row < front.rows(); ++row) {
            const std::string& text = cases[static_cast<std::size_t>(row)].text;
            EXPECT_EQ(front.getitem(0, row), text);
            front.setitem(1, row, text);
            EXPECT_EQ(front.getitem(1, row), text);
        }
        for (const Case& c : cases) {
            ASSERT_TRUE(front.getRow("name", c.text)) << c.text;
            EXPECT_EQ(front.getCol("typed"), c.text);
        }
        EXPECT_TRUE(front.updateoriginal());
    }

    std::string output;
    ASSERT_TRUE(plat::testing::runChecker(plat::testing::kSystemPython,
                                          {std::string(plat::testing::testDir()) + "road_check.py",
                                           "csv=" + file("quotes.csv"), "dbf=" + file("quotes.dbf"),
                                           "sqlite=" + file("quotes.db")},
                                          output))
        << output;
    std::string expected = "== csv\n'name'|'typed'\n";
    for (const Case& c : cases) expected += c.shown + "|" + c.shown + "\n";
    for (const char* kind : {"dbf", "sqlite"}) {
        expected += std::string("== ") + kind + "\n";
        for (const Case& c : cases) expected += c.shown + "|" + c.shown + "\n";
    }
    EXPECT_EQ(output, expected);
}
