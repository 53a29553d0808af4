/*
 * Checks how TsqlCore turns text into SQL literals and into its export and import forms, on SQLite
 * files opened directly and through ODBC. The fixture creates table v with the sqlite3 shell and
 * then points a TsqlCore at it. checkLiterals is the path both kinds of source share: make a
 * literal, run it in an UPDATE, and compare the cell as the shell reads it from outside.
 */
#include <gtest/gtest.h>

#include <vector>

#include "database/i_ado.h"
#include "database/i_sql_core.h"
#include "database/tests/ado_fixture.h"

namespace {

// The table of values with the declared types of Booleans and dates: the program's own for
// SQLite, the driver's for ODBC.
std::string valuesTable(const std::string& boolean, const std::string& date, const std::string& time,
                        const std::string& stamp) {
    // Only id and name are filled, so the other columns start as NULL. The twelve rows limit the
    // cases a test may list, as each case uses a row of its own.
    return "CREATE TABLE v (id INTEGER PRIMARY KEY, name TEXT, n INTEGER, x REAL, flag " + boolean + ", d " + date +
           ", t " + time + ", dt " + stamp +
           ");"
           "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 12) "
           "INSERT INTO v (id, name) SELECT i, 'row ' || i FROM k;";
}

// The order is that of the columns in CREATE TABLE, because the values serve as column indexes.
enum Col { kId, kName, kN, kX, kFlag, kD, kT, kDt };

struct LiteralCase {
    int col;
    const char* value;
    const char* literal;  // empty: refused
    const char* stored;   // as the sqlite3 shell prints it
};

class TsqlCoreValuesTest : public AdoSqliteTest {
protected:
    void openSqlite(TsqlCore& front) {
        shell(valuesTable("BOOLTEXT", "DATETEXT", "TIMETEXT", "DATETIMETEXT"));
        front.setname(path());
        front.settable("v");
    }
    void openOdbc(TsqlCore& front) {
        shell(valuesTable("BOOLEAN", "DATE", "TIME", "TIMESTAMP"));
        front.setAdoStr(connection());
        front.settable("v");
    }
    // Each accepted literal written to a row of its own, the refused ones counted; then the
    // stored cells as the shell prints them, one line a case.
    void checkLiterals(TsqlCore& front, const std::vector<LiteralCase>& cases,
                       const std::function<bool(const std::string&)>& run) {
        // Lives through the whole loop, so a report caused by an accepted value or its UPDATE
        // would push the count above the refusals.
        const TreportRecorder recorder;
        std::size_t refused = 0;
        std::string query, expected;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const LiteralCase& c = cases[i];
            const std::string literal = front.sqlReadyValue(c.col, c.value);
            EXPECT_EQ(literal, c.literal) << c.value;
            // An empty literal means refusal, unlike an empty value, which gives NULL. Without the
            // skip the statement would have nothing after its equals sign and fail to parse.
            if (literal.empty()) {
                ++refused;
                continue;
            }
            const std::string name = front.fields()[c.col];
            const std::string id = std::to_string(i + 1);
            EXPECT_TRUE(run("UPDATE v SET " + name + " = " + literal + " WHERE id = " + id)) << literal;
            // quote() keeps the kind of value visible: the text 12 prints as '12', the number as
            // 12, and NULL as the word.
            query += "SELECT quote(" + name + ") FROM v WHERE id = " + id + ";";
            expected += std::string(c.stored) + "\n";
        }
        EXPECT_EQ(recorder.reports.size(), refused);
        EXPECT_EQ(shell(query), expected);
    }
};

TEST_F(TsqlCoreValuesTest, SqliteLiteralsStoreTheValueAsWrittenAndRefuseWhatIsNoNumber) {
    TsqlCore front;
    openSqlite(front);
    ASSERT_EQ(front.getFieldType(kFlag), 5);
    // The word id must be quoted for a text column and refused for a number column; bare, it would
    // make the UPDATE copy the row's own id.
    checkLiterals(front,
                  {
                      {kName, "it's \"quoted\"", "'it''s \"quoted\"'", "'it''s \"quoted\"'"},
                      {kName, "id", "'id'", "'id'"},
                      {kName, "'); DROP TABLE v; --", "'''); DROP TABLE v; --'", "'''); DROP TABLE v; --'"},
                      {kN, "12", "12", "12"},
                      {kN, "", "NULL", "NULL"},
                      {kX, "-2.5", "-2.5", "-2.5"},
                      {kN, "1 OR 1=1", "", ""},
                      {kX, "id", "", ""},
                      {kFlag, "yes", "'yes'", "'yes'"},
                      {kD, "2024-03-05", "'2024-03-05'", "'2024-03-05'"},
                  },
                  [&](const std::string& sql) { return front.sqliteDB()->ExecSQL(sql); });
    const TreportRecorder recorder;
    EXPECT_EQ(front.sqlReadyValue(kN, "abc"), "");
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].text, "TsqlCore The value \"abc\" does not suit the column \"n\"");
}

TEST_F(TsqlCoreValuesTest, OdbcLiteralsAreTheDriversOwnAndDatesAndBooleansTheirValues) {
    TsqlCore front;
    openOdbc(front);
    ASSERT_EQ(front.getFieldType(kFlag), 5);
    ASSERT_EQ(front.getFieldType(kD), 9);
    checkLiterals(front,
                  {
                      {kName, "it's \"quoted\"", "'it''s \"quoted\"'", "'it''s \"quoted\"'"},
                      {kName, "name", "'name'", "'name'"},
                      {kN, "7", "7", "7"},
                      {kN, "7; DELETE FROM v", "", ""},
                      {kFlag, "Yes", "1", "1"},
                      {kFlag, "no", "0", "0"},
                      {kD, "2024-03-05", "'2024-03-05'", "'2024-03-05'"},
                      {kD, "soon", "", ""},
                      {kD, "", "NULL", "NULL"},
                  },
                  [&](const std::string& sql) { return front.getAdo()->SqlCommand(sql); });
}

TEST_F(TsqlCoreValuesTest, OdbcBooleansAndDatesTravelAsWordsAndDayNumbers) {
    TsqlCore front;
    openOdbc(front);
    const int time = front.getFieldType(kT), stamp = front.getFieldType(kDt);
    ASSERT_EQ(time, 10);
    ASSERT_EQ(stamp, 11);
    // Dates travel as days counted from 1899-12-30, with the time as a fraction: 06:00 is 6/24, so
    // 2024-03-05 06:00 gives 45356.25. A date column drops the time, an unknown word in a Boolean
    // column counts as false, and text that is no time stamp passes unchanged.
    const struct {
        int col;
        const char* value;
        const char* exported;
        const char* readBack;
    } cases[] = {
        {kFlag, "yes", "true", "yes"},
        {kFlag, "Yes", "true", "yes"},
        {kFlag, "no", "false", "no"},
        {kFlag, "maybe", "false", "no"},
        {kD, "2024-03-05", "45356", "2024-03-05"},
        {kD, "2024-03-05 18:00", "45356", "2024-03-05"},
        {kD, "1899-12-30", "0", "1899-12-30"},
        {kT, "18:00", "0.75", "18:00"},
        {kDt, "2024-03-05 06:00", "45356.25", "2024-03-05 06:00"},
        {kDt, "next week", "next week", "next week"},
    };
    int row = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(front.CorrectExport(c.col, c.value), c.exported) << c.value;
        ASSERT_TRUE(front.getAdo()->setAsString(c.col, row, front.CorrectExport(c.col, c.value)));
        // The cell is written through getAdo(), not through front, so front is refreshed before it
        // is asked for the value.
        front.refresh();
        EXPECT_EQ(front.getitem(c.col, row), c.readBack) << c.value;
        ++row;
    }
    // Other kinds of source keep the value.
    TsqlCore sqlite;
    // This is the same file with the same BOOLEAN and DATE columns, so any difference in the
    // results comes from the kind of source.
    sqlite.setname(path());
    sqlite.settable("v");
    EXPECT_EQ(sqlite.CorrectExport(kFlag, "yes"), "yes");
    EXPECT_EQ(sqlite.CorrectExport(kD, "2024-03-05"), "2024-03-05");
    EXPECT_EQ(sqlite.CorrectImport(kName, "  padded  "), "padded");
    EXPECT_EQ(sqlite.CorrectImport(kD, "45356"), "45356");
}

}  // namespace
