// Python's csv module and dbfread read back the CSV and dBase files written from one table
// of every kind of value: quotes, separators and blanks in texts, code-page letters, numbers
// with and without decimals, logicals, dates and empty dates. One sweep, one checker process.
#include <gtest/gtest.h>

#include "database/i_sql_csv.h"
#include "database/i_sql_dbf.h"
#include "platform/process.h"
#include "platform/testing/build_paths.h"
#include "platform/testing/python_with.h"
#include "sqlite_fixture.h"

TEST_F(SqliteTest, PythonReadsTheCsvAndDbaseFilesWeWrite) {
    setSeparators(u',', u'.');
    TliteDB db;
    db.setfile(file("t.db"));
    db.startTable("t");
    for (const auto& [name, code] :
         std::vector<std::pair<const char*, int>>{{"name", 1}, {"n", 3}, {"r", 6}, {"ok", 5}, {"day", 9}})
        db.addField(name, code);
    ASSERT_GE(db.finishTable(), 0);
    run(db, {"INSERT INTO t VALUES ('say \"hi\", Zoë', 12, 2.5, 'yes', '2023-04-05 00:00:00')",
             "INSERT INTO t VALUES ('a\tb', -7, -0.125, 'no', '')", "INSERT INTO t VALUES ('', 0, 1e6, 'no', NULL)"});
    {
        TliteRead cursor(&db, "t");
        TsqlCSV csv;
        ASSERT_TRUE(csv.savetofile(cursor, file("t.csv")));
        TsqlDBF dbf;
        ASSERT_TRUE(dbf.savetofile(cursor, file("t.dbf")));
    }
    db.setfile("");
    std::string output;
    ASSERT_TRUE(plat::runProgramForOutput(
        plat::testing::kSystemPython,
        {std::string(plat::testing::testDir()) + "files_check.py", "csv=" + file("t.csv"), "dbf=" + file("t.dbf")},
        output))
        << output;
    EXPECT_EQ(output, "== csv\n"
                      "name|n|r|ok|day\n"
                      "say \"hi\", Zoë|12|2.5|yes|2023-04-05 00:00:00\n"
                      "a\tb|-7|-0.125|no|\n"
                      "|0|1000000|no|\n"
                      "== dbf\n"
                      "NAME:C:13:0,N:N:12:0,R:N:15:6,OK:L:1:0,DAY:D:8:0\n"
                      "'say \"hi\", Zoë'|12|2.5|True|datetime.date(2023, 4, 5)\n"
                      "'a\\tb'|-7|-0.125|False|None\n"
                      "''|0|1000000.0|False|None\n");
}
