/*
 * Tests Tado and the connection-text helpers against real SQLite files, workbooks and Access
 * paths. Most tests make their data with an outside tool (the sqlite3 shell or openpyxl), change
 * it through Tado and read it back with that tool, so an error in Tado cannot hide itself.
 * Failures are checked through a TreportRecorder, which has to exist before the failing call. Cell
 * calls take the column first and then the row, both from 0.
 */
#include "database/i_ado.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>
#include <vector>

#include "database/i_sqlite_read.h"
#include "database/tests/ado_fixture.h"
#include "foundation/i_base_ini.h"
#include "platform/protected_store.h"
#include "platform/testing/python_with.h"
#include "platform/testing/scoped_env.h"

namespace {

// people is created before alpha, so creation order and alphabetical order differ and a test can
// tell which one a list uses. Bob's row holds Nulls in a number, a date and a blob.
const char* peopleTable =
    "CREATE TABLE people (id INTEGER PRIMARY KEY, name TEXT, score REAL, born DATE, photo BLOB, flag BOOLEAN);"
    "CREATE INDEX byName ON people(name);"
    "INSERT INTO people VALUES (1, 'Ann', 2.5, '2020-01-02', x'0102', 1);"
    "INSERT INTO people VALUES (2, 'Bob', NULL, NULL, NULL, 0);"
    "INSERT INTO people VALUES (3, 'Cy', -1.25, '1999-12-31', NULL, 0);"
    "CREATE TABLE alpha (code TEXT);";

// Joins one column over the rows of the current record set, so it also shows which rows a filter
// left.
std::string rowsOf(Tado& ado, int col) {
    std::string all;
    for (int row = 0; row < ado.RecordCount(); ++row) all += (row ? "," : "") + ado.getAsString(col, row);
    return all;
}

}  // namespace

// Each case gives a text, its form after parsing and rebuilding, and its form with passwords
// hidden. In {a;b}}c} the braces keep the semicolon inside the value and }} stands for one brace,
// so the value is a;b}c. A leading blank makes braces necessary on rebuilding, a piece without =
// is dropped, and an unclosed brace takes the rest of the text.
TEST(OdbcConnectionText, PartsAreBraceQuotedAndPasswordsHidden) {
    const struct {
        const char* text;
        const char* rebuilt;
        const char* hidden;
    } cases[] = {
        {"Driver=SQLite3;Database=/tmp/a.db;", "Driver=SQLite3;Database=/tmp/a.db;", "Driver=SQLite3;Database=/tmp/a.db;"},
        {"DSN=x;UID=me;PWD={a;b}}c}", "DSN=x;UID=me;PWD={a;b}}c};", "DSN=x;UID=me;PWD=***;"},
        {"Server= lead;Password=p", "Server={ lead};Password=p;", "Server={ lead};Password=***;"},
        {";;noequals;Key=v", "Key=v;", "Key=v;"},
        {"Jet OLEDB:Database Password=s3;DBQ=f", "Jet OLEDB:Database Password=s3;DBQ=f;", "Jet OLEDB:Database Password=***;DBQ=f;"},
        {"A={unclosed", "A=unclosed;", "A=unclosed;"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(odbc::buildConnection(odbc::parseConnection(c.text)), c.rebuilt) << c.text;
        EXPECT_EQ(odbc::hidePasswords(c.text), c.hidden) << c.text;
    }
    // The key is found whatever its case, and the value comes back without its braces.
    EXPECT_EQ(odbc::partValue(odbc::parseConnection("pwd={x;y}"), "PWD"), "x;y");
}

TEST_F(AdoSqliteTest, OpensListsAndReadsATableWithItsTypesKeyAndIndexes) {
    shell(peopleTable);
    Tado ado;
    ASSERT_TRUE(ado.present());
    ASSERT_TRUE(ado.setConn(connection())) << ado.err();
    // A connection text lists its tables in the driver's order.
    EXPECT_EQ(ado.tables.commaText(), "people,alpha");
    // Connecting opens the first table of the list without a call of settable.
    EXPECT_EQ(ado.table(), "people");
    ASSERT_EQ(ado.RecordCount(), 3);
    std::string types;
    for (int i = 0; i < ado.fieldNames.count(); ++i) types += ado.fieldNames[i] + ":" + std::to_string(ado.getType(i)) + " ";
    // The numbers are the field types Tado gives to the declared columns: 3 for INTEGER, 1 for
    // TEXT, 6 for REAL, 9 for DATE, 15 for BLOB and 5 for BOOLEAN. The column lists for
    // createTable further down use the same numbers.
    EXPECT_EQ(types, "id:3 name:1 score:6 born:9 photo:15 flag:5 ");
    EXPECT_EQ(ado.PrimaryKey(), "id");
    // id counts as indexed through its primary key, name through the index byName; score has
    // neither.
    EXPECT_TRUE(ado.IsIndexed(0));
    EXPECT_TRUE(ado.IsIndexed(1));
    EXPECT_FALSE(ado.IsIndexed(2));
    EXPECT_EQ(rowsOf(ado, 1), "Ann,Bob,Cy");
    // Bob's Null score reads as 0, unlike a Null date.
    EXPECT_EQ(rowsOf(ado, 2), "2.5,0,-1.25");
    // A Null date reads empty.
    EXPECT_EQ(rowsOf(ado, 3), "2020-01-02 00:00:00,,1999-12-31 00:00:00");
    // A blob reads as empty text even where it has content, as Ann's two bytes show.
    EXPECT_EQ(rowsOf(ado, 4), ",,");
    EXPECT_EQ(rowsOf(ado, 5), "yes,no,no");
    // A carriage return follows each value, the last one included.
    EXPECT_EQ(ado.getColumnValues(0), "1\r2\r3\r");
    EXPECT_DOUBLE_EQ(ado.getmin(2), -1.25);
    EXPECT_DOUBLE_EQ(ado.getmax(0), 3);
    TStringList pairs;
    ado.getKeyValues(0, 1, pairs);
    EXPECT_EQ(pairs.commaText(), "1=Ann,2=Bob,3=Cy");
    // An unknown name leaves the open table as it was.
    ado.settable("missing");
    EXPECT_EQ(ado.table(), "people");
}

TEST_F(AdoSqliteTest, FiltersAreQueriesWithTheConditionAndLookupValuesAreQuoted) {
    shell(std::string(peopleTable) + "INSERT INTO people VALUES (4, 'O''Brien', 7, NULL, NULL, 0);");
    Tado ado;
    ASSERT_TRUE(ado.setConn(connection()));
    ado.settable("people");
    // A value for a numeric field goes in bare only when the whole text is a number; otherwise it
    // is quoted, so "1 OR 1=1" cannot become part of the condition. "inf" is quoted too, being no
    // SQL number. The backslash stays single because SQLite has no backslash escapes.
    for (const auto& [type, value, sql] : std::vector<std::tuple<int, std::string, std::string>>{
             {1, "O'Brien", "'O''Brien'"},
             {1, "12", "'12'"},
             {3, "12", "12"},
             {6, "-2.5e3", "-2.5e3"},
             {3, "1 OR 1=1", "'1 OR 1=1'"},
             {3, "1--", "'1--'"},
             {6, "inf", "'inf'"},
             {1, "a\\b", "'a\\b'"}})
        EXPECT_EQ(ado.literal(type, value), sql) << value;

    TStringList names;
    names.add("Ann");
    names.add("O'Brien");
    // Finds the rows that match any value of the list: Ann with id 1 and O'Brien with id 4.
    EXPECT_EQ(ado.getRows("name", names), 2);
    EXPECT_EQ(rowsOf(ado, 0), "1,4");
    TStringList ids;
    ids.add("2");
    ids.add("3");
    EXPECT_EQ(ado.getRows("id", ids), 2);
    // An apostrophe at the start is part of the value, not SQL.
    EXPECT_FALSE(ado.getRow("name", "' OR 1=1 --"));
    // With one argument getRow takes an SQL condition; with two, as above, a field and a plain
    // value.
    EXPECT_TRUE(ado.getRow("`name` = 'Cy'"));
    // Names in backquotes are rewritten with the quote character of the source, here the double
    // quote.
    EXPECT_EQ(ado.lastWhere, "\"name\" = 'Cy'");
    EXPECT_EQ(ado.getCol(0), "3");
    // Ann alone passes: Bob's score is Null, Cy's is negative and O'Brien has id 4.
    EXPECT_EQ(ado.getRowCount("`score` > 0 AND `id` < 4"), 1);
    EXPECT_EQ(ado.getRowCount(""), 4);
    EXPECT_EQ(ado.getColumnValue("name", "id = 2"), "Bob");
    TStringList unique;
    ado.getUniqueColumnValues("flag", "`id` > 1", unique);
    // Rows 2, 3 and 4 all hold 0, which gives one entry, in the form in which getAsString shows
    // it.
    EXPECT_EQ(unique.commaText(), "no");

    const TreportRecorder recorder;
    // A condition the database rejects also returns false, like one without a match, but makes a
    // report that tells the two apart.
    EXPECT_FALSE(ado.getRow("no_such_column = 1"));
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].text.substr(0, 2), "x\r");
}

// Rows are given by position and written by key. Bob becomes O'Brien at row 1 and is deleted there
// later, so his edit is missing from the final select, while the edits of Ann and Cy remain.
TEST_F(AdoSqliteTest, EditsFindTheRowByItsKeyAndBindTheirValues) {
    shell(peopleTable);
    Tado ado;
    ASSERT_TRUE(ado.setConn(connection()));
    ado.settable("people");
    EXPECT_TRUE(ado.setAsString(1, 1, "O'Brien"));
    EXPECT_TRUE(ado.setAsString(2, 0, "4.75"));
    EXPECT_TRUE(ado.setAsString(5, 2, "yes"));
    // An empty text in a nullable text field stores one blank.
    EXPECT_TRUE(ado.setAsString(1, 2, ""));
    // A blob is not set from a text.
    EXPECT_FALSE(ado.setAsString(4, 0, "abc"));
    EXPECT_TRUE(ado.setColumnValue("name", "`id` = 1", "It's"));
    EXPECT_TRUE(ado.AddRecord("id", "9"));
    EXPECT_EQ(ado.RecordCount(), 4);
    EXPECT_TRUE(ado.DeleteRecord(1));
    EXPECT_EQ(ado.RecordCount(), 3);
    // A row past the end is refused and nothing is deleted.
    EXPECT_FALSE(ado.DeleteRecord(7));
    // quote() tells the single blank stored for Cy from the Null name of the added row, which
    // plain output could not show clearly.
    EXPECT_EQ(shell("SELECT id, quote(name), score, flag, hex(photo) FROM people ORDER BY id;"),
              "1|'It''s'|4.75|1|0102\n3|' '|-1.25|1|\n9|NULL|||\n");
}

// Without a key the old values have to identify the row. The first two rows share 'x', so column a
// alone would not do, and the third holds a Null, which no = comparison in SQL can match.
TEST_F(AdoSqliteTest, ATableWithoutKeyIsEditedByItsValues) {
    shell("CREATE TABLE loose (a TEXT, b INTEGER); INSERT INTO loose VALUES ('x', 1), ('x', 2), (NULL, 3);");
    Tado ado;
    ASSERT_TRUE(ado.setConn(connection()));
    EXPECT_EQ(ado.PrimaryKey(), "");
    EXPECT_TRUE(ado.setAsString(1, 1, "20"));
    EXPECT_TRUE(ado.setAsString(0, 2, "z"));
    EXPECT_EQ(shell("SELECT a, b FROM loose ORDER BY rowid;"), "x|1\nx|20\nz|3\n");
}

// The driver manager does not know the driver, so the attempt fails before any database is
// reached. The object must then stay harmless to use: counts give 0 and edits return false.
TEST_F(AdoSqliteTest, AFailedConnectionReportsTheDriversDiagnosticAndStaysClosed) {
    const TreportRecorder recorder;
    Tado ado;
    EXPECT_FALSE(ado.setConn("Driver=NoSuchDriver;PWD=secret;"));
    EXPECT_FALSE(ado.connected());
    EXPECT_EQ(ado.tables.count(), 0);
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].text.rfind("ADO connection failed\r", 0), 0u) << recorder.reports[0].text;
    EXPECT_EQ(recorder.reports[0].text.find("secret"), std::string::npos);
    EXPECT_EQ(ado.getRowCount(""), 0);
    EXPECT_FALSE(ado.setItem(0, 0, std::string("x")));
}

TEST_F(AdoSqliteTest, NamedConnectionsKeepTheirPasswordsInTheProtectedStore) {
    TadoMan& man = adoMan();
    shell(peopleTable);
    man.add("local", connection() + "PWD={p;w}");
    EXPECT_EQ(man.getcount(), 1);
    // The settings hold asterisks in place of the password; getCon puts the real one back from the
    // store.
    EXPECT_EQ(settings()->readString("ado", "local", ""), connection() + "PWD=***;");
    EXPECT_EQ(man.getCon("local"), connection() + "PWD={p;w};");
    // Renaming has to move the stored password along with the text, or getCon would lose it under
    // the new name.
    man.setname("local", "renamed");
    EXPECT_EQ(man.getCon("local"), "");
    EXPECT_EQ(man.getCon("renamed"), connection() + "PWD={p;w};");

    const TreportRecorder recorder;
    Tado ado;
    // The test makes no such file: the base name of the path selects the named connection.
    ado.setfile(file("renamed.ado"));
    EXPECT_TRUE(ado.connected());
    // Opened by file the tables are sorted, unlike with a connection text, so alpha comes first
    // and is the one opened.
    EXPECT_EQ(ado.tables.commaText(), "alpha,people");
    EXPECT_EQ(ado.table(), "alpha");
    man.remove("renamed");
    EXPECT_EQ(man.getcount(), 0);
    std::string password;
    // Removing a connection must delete its password too, which is stored under "ado " and the
    // name.
    EXPECT_FALSE(plat::ProtectedStore(os->appDataDir()).read("ado renamed", password));
}

// Blanks around a key are ignored, blanks inside it are not. Hiding keeps the key as written and
// replaces the value together with its blanks.
TEST(OdbcConnectionText, PasswordKeysAreFoundWithBlanksAroundThem) {
    EXPECT_TRUE(odbc::isPasswordKey(" PWD "));
    EXPECT_TRUE(odbc::isPasswordKey("\tpassword"));
    EXPECT_FALSE(odbc::isPasswordKey("P WD"));
    EXPECT_EQ(odbc::hidePasswords("UID=me; PWD = x ;"), "UID=me; PWD =***;");
}

// Secrets in the test's own files, never in the settings.
class AdoPasswordTest : public AdoSqliteTest {
protected:
    // Reads the raw settings file, so a password is found wherever in it it might have been
    // written.
    std::string settingsText() const { return os->ReadTextFile(settings()->filename()); }
    std::string keyFile() const { return os->appDataDir() + "protected.key"; }
    // As a member it takes effect when the fixture is constructed, before SetUp runs.
    ScopedEnv noBus{"DBUS_SESSION_BUS_ADDRESS", nullptr};
};

// The blanks around the value belong to the password, so getCon returns it in braces; dropping
// them would change the secret.
TEST_F(AdoPasswordTest, APasswordKeyWithBlanksIsKeptOutOfTheSettings) {
    adoMan().setCon("local", connection() + " PWD = s3cret ;");
    EXPECT_EQ(settings()->readString("ado", "local", ""), connection() + " PWD =***;");
    EXPECT_EQ(settingsText().find("s3cret"), std::string::npos);
    EXPECT_EQ(adoMan().getCon("local"), connection() + " PWD ={ s3cret };");
}

TEST_F(AdoPasswordTest, AnEmptyKeyFileIsMadeAgainAndPasswordsStillKept) {
    ASSERT_TRUE(os->WriteTextFile(keyFile(), ""));  // as a creation cut short leaves it
    // The store refuses a key file that the group can read, as the next test shows, so the mode is
    // set here whatever the umask gave.
    std::filesystem::permissions(keyFile(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    adoMan().setCon("local", connection() + "PWD=s3cret");
    EXPECT_EQ(adoMan().getCon("local"), connection() + "PWD=s3cret;");
    // A size of 32 bytes shows that the empty file was replaced by a new key and not used as it
    // was.
    EXPECT_EQ(std::filesystem::file_size(keyFile()), 32u);
}

TEST_F(AdoPasswordTest, APasswordTheStoreRefusesIsReportedAndNotSavedAsStored) {
    adoMan().setCon("local", connection() + "PWD=old");
    // The first password is stored while the key file is still acceptable. Group read access then
    // makes the store refuse the second.
    std::filesystem::permissions(keyFile(), std::filesystem::perms::group_read, std::filesystem::perm_options::add);
    {
        const TreportRecorder recorder;
        adoMan().setCon("local", connection() + "PWD=s3cret");
        ASSERT_EQ(recorder.reports.size(), 1u);
        EXPECT_EQ(recorder.reports[0].text, "Password not stored: local");
    }
    // The value is left empty and not shown as asterisks, which would claim that a password is
    // stored.
    EXPECT_EQ(settings()->readString("ado", "local", ""), connection() + "PWD=;");
    EXPECT_EQ(settingsText().find("s3cret"), std::string::npos);
    // Makes the store usable again, since otherwise the check below would pass just because
    // nothing can be read.
    std::filesystem::permissions(keyFile(), std::filesystem::perms::group_read, std::filesystem::perm_options::remove);
    EXPECT_EQ(adoMan().getCon("local"), connection() + "PWD=;");  // the old password is not put in its place
}

TEST_F(AdoSqliteTest, TablesAreMadeUnderAFreeNameRenamedDroppedAndFilledFromACursor) {
    shell(peopleTable);
    Tado ado;
    ASSERT_TRUE(ado.setConn(connection()));
    TStringList coldef;
    coldef.add("t", 1);
    coldef.add("i", 3);
    coldef.add("r", 6);
    coldef.add("area", 27);
    coldef.add("b", 15);
    std::string name = "people";
    // The name is passed by reference and comes back as the free one that was used: people is
    // taken, so it becomes people_1.
    ASSERT_TRUE(ado.createTable(name, coldef));
    EXPECT_EQ(name, "people_1");
    EXPECT_EQ(ado.tables.commaText(), "alpha,people,people_1");
    EXPECT_TRUE(ado.RenameTable("people_1", "renamed"));
    EXPECT_EQ(ado.tables.commaText(), "alpha,people,renamed");
    EXPECT_TRUE(ado.deleteTable("alpha"));
    EXPECT_FALSE(ado.deleteTable("alpha"));
    EXPECT_EQ(ado.tables.commaText(), "people,renamed");
    // The definition shows how the types were mapped: 27 becomes a double like 6, and the blob
    // column b is left out.
    EXPECT_EQ(shell("SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name;"),
              "people|CREATE TABLE people (id INTEGER PRIMARY KEY, name TEXT, score REAL, born DATE, photo BLOB, flag BOOLEAN)\n"
              "renamed|CREATE TABLE \"renamed\" (\"t\" longvarchar, \"i\" integer, \"r\" double, \"area\" double)\n");

    TliteDB lite;
    lite.setfile(file("export.db"));
    run(lite, {"CREATE TABLE places (name TEXT, n INTEGER, r REAL, pic BLOB)",
               "INSERT INTO places VALUES ('O''Brien', 7, 2.5, x'00')", "INSERT INTO places VALUES (NULL, NULL, -1e-3, NULL)",
               "INSERT INTO places VALUES ('skipped', 1, 0, NULL)"});
    TliteRead lr(&lite, "places");
    name = "people";
    // IS NOT keeps the row whose n is Null, while n <> 1 would give Null for it and drop it. The
    // name people_1 is free again, as the earlier table was renamed.
    ASSERT_TRUE(ado.importTable(name, lr, "n IS NOT 1", nullptr));
    EXPECT_EQ(name, "people_1");
    // The import closes the connection when it is done, so the result is read with the shell.
    EXPECT_FALSE(ado.connected());
    EXPECT_EQ(shell("SELECT quote(name), quote(n), r FROM people_1 ORDER BY rowid;"), "'O''Brien'|7|2.5\nNULL|NULL|-0.001\n");
    lite.setfile("");
}

namespace {

// Runs a Python script with openpyxl on the test's folder; its printed lines.
std::string openpyxl(const std::string& folder, const std::string& body) {
    std::string output;
    // The body travels as an argument and is run by exec, so it needs no quoting. An exception is
    // printed to standard output, from where it reaches the test's failure message, and the exit
    // code becomes 1.
    const char* const script =
        "import sys, os, traceback, openpyxl\nos.chdir(sys.argv[1])\ntry:\n  exec(sys.argv[2])\n"
        "except Exception:\n  traceback.print_exc(file=sys.stdout)\n  sys.exit(1)\n";
    EXPECT_TRUE(plat::testing::runChecker(plat::testing::kSystemPython, {"-c", script, folder, body}, output))
        << output;
    return output;
}

}  // namespace

TEST_F(AdoSqliteTest, WorkbooksListTheirSheetsAndTakeNewSheetsAndExports) {
    const std::string folder = root.string();
    // Adds the defined name Totals, which refers to cells but is no sheet, so the table list below
    // must not contain it.
    openpyxl(folder,
             "wb = openpyxl.Workbook()\nws = wb.active\nws.title = 'Data'\n"
             "for r in (('name', 'n'), ('a', 1), ('b', 2)): ws.append(r)\n"
             "wb.create_sheet('Notes').append(('x',))\n"
             "wb.defined_names.append(openpyxl.workbook.defined_name.DefinedName('Totals', attr_text='Data!$B$2:$B$3'))\n"
             "wb.save('book.xlsx')\n");
    TStringList coldef;
    coldef.add("t", 1);
    coldef.add("area", 27);
    coldef.add("b", 15);
    {
        // The block ends the Tado before openpyxl loads the workbook it changed.
        Tado ado;
        ado.setfile(file("book.xlsx"));
        EXPECT_EQ(ado.tables.commaText(), "Data,Notes");
        EXPECT_EQ(ado.table(), "Data");
        // The first of the three rows supplies the field names, which leaves two records.
        ASSERT_EQ(ado.RecordCount(), 2);
        EXPECT_EQ(ado.fieldNames.commaText(), "name,n");
        EXPECT_EQ(ado.getAsString(0, 1), "b");
        EXPECT_TRUE(ado.setAsString(0, 1, "bee"));
        // On a workbook, dropping a sheet and selecting rows by a condition are both refused.
        EXPECT_FALSE(ado.deleteTable("Data"));
        EXPECT_FALSE(ado.getRow("`n` = 1"));

        std::string name = "Data";
        ASSERT_TRUE(ado.createTable(name, coldef));
        EXPECT_EQ(name, "Data_1");
        name = "My_Table";
        ASSERT_TRUE(ado.createTable(name, coldef));
        const TreportRecorder recorder;
        // Differs from the existing My_Table by a blank instead of the underscore. It is refused
        // with a report, where the taken name Data was given a number.
        name = "My Table";
        EXPECT_FALSE(ado.createTable(name, coldef));
        EXPECT_EQ(texts(recorder),
                  std::vector<std::string>{"Cannot modify the structure of existing Excel tables. Delete table in Excel first"});
        EXPECT_EQ(ado.tables.commaText(), "Data,Data_1,My_Table,Notes");
    }

    TliteDB lite;
    lite.setfile(file("export.db"));
    // The text =1+1 must arrive as a string and not as a formula, and the 300 characters must
    // arrive whole.
    run(lite, {"CREATE TABLE parcels (owner TEXT, area REAL, pic BLOB)", "INSERT INTO parcels VALUES ('=1+1', 12.5, x'00')",
               "INSERT INTO parcels VALUES ('" + std::string(300, 'w') + "', 3, NULL)"});
    TliteRead lr(&lite, "parcels");
    // Gives the area column type 27 by hand, to check that it is exported as a number.
    lr.columns()[1]->ftType = 27;
    Tado ado;
    std::string name = "parcels";
    ASSERT_TRUE(ado.importTable(file("new.xlsx"), name, lr, "", nullptr));
    lite.setfile("");
    // Prints the type of each cell and, for values longer than 9 characters, the length in place
    // of the text, hence the 300 in the last row. The blob column pic does not appear.
    EXPECT_EQ(openpyxl(folder,
                       "for f in ('book.xlsx', 'new.xlsx'):\n"
                       "  wb = openpyxl.load_workbook(f)\n"
                       "  for ws in wb.worksheets:\n"
                       "    if ws.title in ('Data', 'parcels'):\n"
                       "      for row in ws.iter_rows():\n"
                       "        print(ws.title, [(c.data_type, len(str(c.value)) if len(str(c.value)) > 9 else c.value) for c in row])\n"),
              "Data [('s', 'name'), ('s', 'n')]\nData [('s', 'a'), ('n', 1)]\nData [('s', 'bee'), ('n', 2)]\n"
              "parcels [('s', 'owner'), ('s', 'area')]\nparcels [('s', '=1+1'), ('n', 12.5)]\nparcels [('s', 300), ('n', 3)]\n");
}

TEST_F(AdoSqliteTest, AccessFilesAreReadOnlyThroughTheMdbToolsDriver) {
    writeFileBytes(root / "plain.mdb", std::string(4096, 'x'));
    Tado ado;
    // Without a password there is no PWD part at all; with one that holds a semicolon, the value
    // is put in braces.
    EXPECT_EQ(ado.connectionText(file("plain.mdb")), "Driver=MDBTools;DBQ=" + file("plain.mdb") + ";");
    ado.accessPassword = "p;w";
    EXPECT_EQ(ado.connectionText(file("plain.mdb")), "Driver=MDBTools;DBQ=" + file("plain.mdb") + ";PWD={p;w};");
    {
        const TreportRecorder recorder;
        ado.setfile(file("plain.mdb"));
        EXPECT_FALSE(ado.connected());
        ASSERT_EQ(recorder.reports.size(), 1u);
        EXPECT_EQ(recorder.reports[0].text.rfind("Failed to open: " + file("plain.mdb"), 0), 0u) << recorder.reports[0].text;
    }
    TStringList coldef;
    coldef.add("t", 1);
    std::string name = "t";
    // Refused with an error text, and no file may be left at the path.
    EXPECT_FALSE(ado.createTable(file("new.accdb"), name, coldef));
    EXPECT_EQ(ado.err(), "Tado.Creating a table is not available for this source");
    EXPECT_FALSE(std::filesystem::exists(root / "new.accdb"));
}
