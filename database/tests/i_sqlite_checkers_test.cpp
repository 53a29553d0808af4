// The sqlite3 shell and Python's sqlite3 module read back what the layer writes: tables
// defined column by column with the program's types and defaults, bound texts and numbers,
// blobs and coordinate blobs, a table reshaped by every rebuild, and an imported one. One
// sweep writes one file; each checker runs once over all of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <iomanip>
#include <sstream>

#include "platform/process.h"
#include "platform/testing/build_paths.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/python_with.h"
#include "sqlite_fixture.h"

namespace fs = std::filesystem;

namespace {

const char* const kShell = "/usr/bin/sqlite3";
// The order is also the order of the sections in expected(), as both checkers list the tables in
// this sequence.
const char* const kTables[] = {"typed", "parcels", "roads"};

std::string hex(const TmemStream& mem) {
    std::ostringstream text;
    // Width applies to one output only, so it is set again for each byte, and the cast keeps a
    // byte from being written as a character. Upper case with two digits matches SQLite's hex().
    for (std::uint8_t byte : mem) text << std::uppercase << std::hex << std::setw(2) << std::setfill('0') << int(byte);
    return text.str();
}

class SqliteCheckersTest : public SqliteTest {
protected:
    void SetUp() override {
        SqliteTest::SetUp();
        // One value has two parts, of two points and of one; the other is a bare header, to be
        // told apart from NULL.
        TsqlBase::XYtoMem({{{1, 2}, {3, 4}}, {{5.5, -6.25}}}, shape);
        TsqlBase::XYtoMem({}, noParts);
    }

    void writeTyped(TliteDB& db) {
        db.startTable("typed");
        for (const auto& [name, code] : std::vector<std::pair<const char*, int>>{
                 {"key", 1}, {"n", 3}, {"flag", 5}, {"r", 6}, {"area", 27}, {"colour", 51}, {"pct", 52}, {"memo", 16},
                 {"shape", 67}})
            db.addField(name, code);
        // The name is taken already, so the column becomes "key (1)", and "empty" gives it the
        // default ''.
        db.addField("key", 1, "empty");
        ASSERT_GE(db.finishTable(), 0);
        // A failed ASSERT leaves just this lambda, so the remaining writes still run and the test
        // is marked as failed.
        const auto set = [&](int row, const char* column, const std::string& value) {
            ASSERT_TRUE(db.setColumnValue("typed", column, "ROWID = " + std::to_string(row), value)) << column;
        };
        // addNewValue makes the row; the calls after it fill that row by its ROWID, which counts
        // from 1.
        ASSERT_TRUE(db.addNewValue("typed", "key", "plain"));
        // The memo text holds an apostrophe and a second statement, which must be stored as plain
        // text and not run.
        for (const auto& [column, value] : std::vector<std::pair<const char*, const char*>>{
                 {"n", "42"}, {"flag", "yes"}, {"r", "1.5"}, {"area", "-2.25"}, {"colour", "red:50"}, {"pct", "75"},
                 {"memo", "it's; DROP TABLE typed; --"}, {"key (1)", "dup"}})
            set(1, column, value);
        ASSERT_TRUE(db.setColumnBlob("typed", "shape", "ROWID = 1", &shape));
        // Apart from its key and blob this row is left alone, so it shows the defaults: 0 for n,
        // "no" for flag, "black:40" for colour, and NULL where a column has none.
        ASSERT_TRUE(db.addNewValue("typed", "key", "it's \"quoted\""));
        ASSERT_TRUE(db.setColumnBlob("typed", "shape", "ROWID = 2", &noParts));
        ASSERT_TRUE(db.addNewValue("typed", "key", "Zürich – 東京 😀"));
        set(3, "n", "-7");
        set(3, "r", "0.5");
        set(3, "memo", "");
        // A null pointer stores NULL, whereas noParts in the row before stores 8 bytes; the
        // listings must show the difference. The empty memo above likewise has to stay an empty
        // text.
        ASSERT_TRUE(db.setColumnBlob("typed", "shape", "ROWID = 3", nullptr));
    }

    void writeParcels(TliteDB& db) {
        db.startTable("parcels");
        db.addField("id", 3);
        db.addField("name", 1);
        db.addField("area", 27);
        ASSERT_GE(db.finishTable(), 0);
        // This form names a key column and its value: no row has id 1 yet, so one is inserted with
        // both values. The next call takes a condition instead and changes that row.
        ASSERT_TRUE(db.setColumnValue("parcels", "name", "a", "id", "1"));  // inserted
        ASSERT_TRUE(db.setColumnValue("parcels", "area", "ROWID = 1", "10.5"));
        ASSERT_TRUE(db.setColumnValue("parcels", "name", "b's", "id", "2"));
        // Each step reshapes the table and must carry the rows along. After owner is added, area
        // becomes size, id and name change places, and owner is dropped again, which leaves name,
        // id, size. The unknown name "missing" in the list must not make the deletion fail.
        ASSERT_TRUE(db.insertField("parcels", "owner", 1, 0, "empty"));
        ASSERT_TRUE(db.renameColumn("parcels", "area", "size"));
        ASSERT_TRUE(db.swapColumns("parcels", "id", "name"));
        ASSERT_TRUE(db.DeleteColumns("parcels", "owner|missing"));
    }

    void writeRoads(TliteDB& db) {
        const std::string other = file("other.db");
        {
            // The block closes the source database before the import opens its file.
            TliteDB source;
            source.setfile(other);
            source.startTable("roads");
            source.addField("id", 3);
            source.addField("name", 1);
            ASSERT_GE(source.finishTable(), 0);
            ASSERT_TRUE(source.setColumnValue("roads", "name", "high", "id", "1"));
            ASSERT_TRUE(source.setColumnValue("roads", "name", "low", "id", "2"));
        }
        // The condition limits the import to rows with id above 1, so "low" arrives and "high"
        // stays behind.
        ASSERT_TRUE(db.ImportTable("roads", other, "roads", "id > 1"));
    }

    // What both checkers see, with the coordinate blob values as each shows them.
    std::string expected(const std::string& shapeValue, const std::string& noPartsValue) const {
        // The first line is the answer of the integrity check. In the column lines None means no
        // default; in the rows null means NULL, and "text:" with nothing after it is an empty
        // text. Just the two coordinate blobs differ between the checkers, so they are passed in.
        return "ok\n"
               "== typed\n"
               "key TEXT None|n INTEGER 0|flag BOOLTEXT 'no'|r DOUBLE 0|area AREADOUBLE None|"
               "colour COLOURTEXT 'black:40'|pct PERCENTINT 0|memo MEMOTEXT None|shape POLYXYBLOB None|key (1) TEXT ''\n"
               "text:plain|int:42|text:yes|real:1.5|real:-2.25|text:red:50|int:75|text:it's; DROP TABLE typed; --|" +
               shapeValue + "|text:dup\n" + "text:it's \"quoted\"|int:0|text:no|real:0.0|null|text:black:40|int:0|null|" +
               noPartsValue +
               "|text:\n"
               "text:Zürich – 東京 😀|int:-7|text:no|real:0.5|null|text:black:40|int:0|text:|null|text:\n"
               "== parcels\n"
               "name TEXT None|id INTEGER 0|size AREADOUBLE None\n"
               "text:a|int:1|real:10.5\n"
               "text:b's|int:2|null\n"
               "== roads\n"
               "id INTEGER 0|name TEXT None\n"
               "int:2|text:low\n";
    }

    // The shell's statements for the same listing as the Python checker's.
    std::string shellScript(TliteDB& db) {
        std::string script = ".mode list\n.separator |\nPRAGMA integrity_check;\n";
        for (const char* table : kTables) {
            script += std::string("SELECT '== ") + table + "';\n";
            // The column descriptions are joined into one line, and a missing default is written
            // as None, the way Python prints it.
            script += std::string("SELECT group_concat(name || ' ' || type || ' ' || ifnull(dflt_value, 'None'), '|') "
                                  "FROM pragma_table_info('") + table + "');\n";
            std::string cells;
            const TStringList columns = db.columnNames(table);
            for (int i = 0; i < columns.count(); ++i) {
                // Quoting is needed for names such as "key (1)".
                const std::string c = TsqlBase::quoteName(columns[i]);
                // In SQL, joining text with NULL gives NULL, so NULL is spelled out as a word
                // first; otherwise one empty cell would blank the whole row. The type prefix shows
                // whether 42 was stored as a number or as text.
                cells += std::string(i ? " || '|' || " : "") + "CASE typeof(" + c + ") WHEN 'null' THEN 'null' " +
                         "WHEN 'integer' THEN 'int:' || " + c + " WHEN 'real' THEN 'real:' || " + c +
                         " WHEN 'text' THEN 'text:' || " + c + " ELSE 'blob:' || hex(" + c + ") END";
            }
            script += "SELECT " + cells + " FROM `" + table + "` ORDER BY ROWID;\n";
        }
        return script;
    }

    TmemStream shape, noParts;
};

}  // namespace

TEST_F(SqliteCheckersTest, TheShellAndPythonReadBackWhatTheLayerWrites) {
    if (!fs::exists(plat::testing::kSystemPython) || !fs::exists(kShell))
        GTEST_SKIP() << "python3 or the sqlite3 shell is not installed";
    const std::string path = file("checked.db");
    std::string script;
    {
        // The script needs the column names, so it is made while the database is open; the block
        // then closes the database before another process reads the file.
        TliteDB db;
        db.setfile(path);
        writeTyped(db);
        writeParcels(db);
        writeRoads(db);
        script = shellScript(db);
    }
    writeFileBytes(root / "listing.sql", script);

    std::vector<std::string> arguments = {std::string(plat::testing::testDir()) + "sqlite_check.py", path};
    arguments.insert(arguments.end(), std::begin(kTables), std::end(kTables));
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker(plat::testing::kSystemPython, arguments, output)) << output;
    // Python unpacks the coordinates, with a semicolon between parts, which checks the layout
    // independently of the code that wrote it.
    EXPECT_EQ(output, expected("xy[1.0,2.0 3.0,4.0;5.5,-6.25]", "xy[]"));

    // With -bail the shell stops at the first error instead of going on with the rest of the
    // script.
    ASSERT_TRUE(plat::testing::runChecker(kShell, {"-batch", "-bail", path, ".read " + file("listing.sql")}, output))
        << output;
    // The shell cannot unpack coordinates, so the blobs are compared as the hex of the bytes that
    // were handed in.
    EXPECT_EQ(output, expected("blob:" + hex(shape), "blob:" + hex(noParts)));
}
