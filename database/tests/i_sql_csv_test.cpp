/*
 * Checks how TsqlCSV copies a CSV file into the table original of a SQLite database and writes
 * tables out as CSV. Many tests go through read(), which stores bytes as in.csv, opens the file
 * and returns the copy as one line of text, so a case is just bytes and the expected line. Writing
 * back depends on the changed mark: UpdateOriginal leaves the file alone until a test sets it.
 * Other tests cover large files and failures to read, copy or write.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "database/i_sql_csv.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/report_recorder.h"
#include "platform/testing/file_size_limit.h"
#include "sqlite_fixture.h"

using namespace std::literals;

namespace {

class TsqlCsvTest : public SqliteTest {
protected:
    // The copy's columns as name:type code, then its rows.
    static std::string shape(TsqlCSV& csv) {
        // Cells are joined by | and rows by ;, so two rows of two integers read a:3,b:3 / 1|2;3|4.
        // ROWID order stands for the order of the lines.
        return columnCodes(*csv.db(), "original") + " / " + rows(*csv.db(), "SELECT * FROM original ORDER BY ROWID");
    }
    std::string read(const std::string& bytes) {
        writeFileBytes(file("in.csv"), bytes);
        EXPECT_TRUE(csv->setname(file("in.csv"))) << csv->err();
        return shape(*csv);
    }
    void TearDown() override {
        // The reader goes before the base fixture is torn down, so that it closes while its
        // surroundings still exist.
        csv.reset();
        SqliteTest::TearDown();
    }
    std::unique_ptr<TsqlCSV> csv = std::make_unique<TsqlCSV>();
};

struct Tcase {
    std::string_view bytes;  // "..."sv where the bytes hold a zero
    char separator;
    const char* shape;
};

}  // namespace

// In the first case comma and tab both occur and the comma is taken; the files of one column
// report a blank. The first line gives the names only if they are filled and differ by more than
// case: with a,,c or x,X it becomes a row of data and the columns are numbered from 1.
TEST_F(TsqlCsvTest, SeparatorHeaderAndColumnTypesFollowTheValues) {
    // Type 3 is integer, 6 floating point and 1 text, and one value can change the whole column:
    // 1, 2.5, 3 gives 6, and 1, x, 3 gives 1. Whole values such as 2.0 and 1e3 stay integers, but
    // 3000000000, beyond 32 bits, gives 6. Cells that a short line lacks are empty and make their
    // column text; cells past the header's count are dropped.
    const Tcase cases[] = {
        {"a,b\tc\n1\t2,3\n", ',', "a:1,b\tc:3 / 1\t2|3"},
        {"a\tb\r\n1\t2.5\r\n", '\t', "a:3,b:6 / 1|2.5"},
        {"a b\n-1 x\n", ' ', "a:3,b:1 / -1|x"},
        {"a,,c\n1,2,3\n", ',', "1:1,2:1,3:1 / a||c;1|2|3"},
        {"x,X\n1,2\n", ',', "1:1,2:1 / x|X;1|2"},
        {"n\n1\n2\n3\n", ' ', "n:3 / 1;2;3"},
        {"n\n1\n2.5\n3\n", ' ', "n:6 / 1.0;2.5;3.0"},
        {"n\n1\n-2.5\n3\n", ' ', "n:6 / 1.0;-2.5;3.0"},
        {"n\n1\nx\n3\n", ' ', "n:1 / 1;x;3"},
        {"n,m\n1,2\n\n3,4\n", ',', "n:1,m:1 / 1|2;|;3|4"},
        {"n,m\n 7,1\n2.0,1\n1e3,1\n", ',', "n:3,m:3 / 7|1;2|1;1000|1"},
        {"n\n3000000000\n", ' ', "n:6 / 3000000000.0"},
        {"n\n1.\n.5\n", ' ', "n:6 / 1.0;0.5"},
        {"n,m\n1 ,x\n", ',', "n:1,m:1 / 1 |x"},
        {"n\n--1\n", ' ', "n:1 / --1"},
        {"a,b\n\"x, \"\"y\"\"\",2\n", ',', "a:1,b:3 / x, \"y\"|2"},
        {"a,b,c\n1\n", ',', "a:3,b:1,c:1 / 1||"},
        {"a,b\n1,2,3\n", ',', "a:3,b:3 / 1|2"},
        {"\xEF\xBB\xBFname\ncaf\xC3\xA9\n", ' ', "name:1 / café"},
        {"name\ncaf\xE9\n", ' ', "name:1 / café"},
        {"\xFF\xFEn\0\n\0\x31\0\n\0"sv, ' ', "n:3 / 1"},
        {"", ' ', "1:3 / "},
        {"a\0b,c\n\0\n"sv, ',', "ab:1,c:1 / |"},
    };
    for (const Tcase& c : cases) {
        const std::string bytes(c.bytes);
        EXPECT_EQ(read(bytes), c.shape) << bytes;
        EXPECT_EQ(csv->separator(), c.separator) << bytes;
    }
}

TEST_F(TsqlCsvTest, LinesQuotesAndEncodingHoldAtTheEdgesOfTheFile) {
    // A byte order mark outweighs an invalid sequence: with it the file stays UTF-8 and the stray
    // byte becomes U+FFFD. Only one carriage return goes with the line end, so a second one stays
    // in the cell and turns its column into text.
    const Tcase cases[] = {
        // A quote left open ends with its line: the next line is a row of its own.
        {"a,b\n\"x\ny\",2\n", ',', "a:1,b:1 / x|;y,2|"},
        // The last line needs no line end, and loses a carriage return without one.
        {"a,b\n1,2", ',', "a:3,b:3 / 1|2"},
        {"a,b\r\n1,2\r", ',', "a:3,b:3 / 1|2"},
        {"a,b\n1,\"2\r\n", ',', "a:3,b:3 / 1|2"},
        {"a,b\n1,2\r\r\n", ',', "a:3,b:1 / 1|2\r"},
        // One invalid sequence anywhere makes the whole file Windows-1252.
        {"name\ncaf\xC3\xA9\nna\xEFve\n", ' ', "name:1 / caf\xC3\x83\xC2\xA9;na\xC3\xAFve"},
        {"\xEF\xBB\xBFname\ncaf\xC3\xA9\nna\xEFve\n", ' ', "name:1 / caf\xC3\xA9;na\xEF\xBF\xBDve"},
        {"n,m\n1,\x80\n", ',', "n:3,m:1 / 1|\xE2\x82\xAC"},
        // A zero byte is dropped wherever it stands, even inside a line end or a doubled quote.
        {"a,b\r\0\n\"x\"\0\"y\",1\n"sv, ',', "a:1,b:3 / x\"y|1"},
    };
    for (const Tcase& c : cases) {
        const std::string bytes(c.bytes);
        EXPECT_EQ(read(bytes), c.shape) << bytes;
        EXPECT_EQ(csv->separator(), c.separator) << bytes;
    }
}

TEST_F(TsqlCsvTest, RowsBeyondOneInsertStatementKeepTheirOrderAndValues) {
    std::string bytes = "n,half,name\n";
    std::string expected;
    // Each value is derived from the row number, so a lost, repeated or swapped row changes the
    // expected text.
    for (int i = 1; i <= 150; ++i) {
        bytes += std::to_string(i) + "," + std::to_string(i) + ".5,\"r " + std::to_string(i) + "\"\n";
        expected += (i > 1 ? ";" : "") + std::to_string(i) + "|" + std::to_string(i) + ".5|r " + std::to_string(i);
    }
    EXPECT_EQ(read(bytes), "n:3,half:6,name:1 / " + expected);
    // More columns than one statement may bind for a single row each.
    std::string names, values, shapeOf;
    for (int c = 0; c < 1200; ++c) {
        names += (c ? "," : "") + std::string("c") + std::to_string(c);
        values += (c ? "," : "") + std::to_string(c);
        shapeOf += (c ? "|" : "") + std::to_string(c);
    }
    writeFileBytes(file("wide.csv"), names + "\n" + values + "\n" + values + "\n");
    ASSERT_TRUE(csv->setname(file("wide.csv")));
    EXPECT_EQ(rows(*csv->db(), "SELECT * FROM original ORDER BY ROWID"), shapeOf + ";" + shapeOf);
}

TEST_F(TsqlCsvTest, LinesOfAFileOfSeveralMegabytesStayWholeWhereverItsReadingsEnd) {
    // Lines of every length from 1 to 97 characters with CRLF ends, quoted commas in them, and
    // one value of 1.5 million characters.
    std::string bytes = "n,text\r\n";
    long long total = 0, length = 0;
    int rowCount = 0;
    // The text is i % 97 letters plus a comma, hence 1 to 97 characters, except in row 500. The
    // size is tested before a line is added, so the file ends just past 3.5 million bytes.
    for (int i = 1; bytes.size() < 3'500'000; ++i) {
        const std::string text = i == 500 ? std::string(1'500'000, 'y') : std::string(static_cast<std::size_t>(i % 97), 'x');
        bytes += std::to_string(i) + ",\"" + text + ",\"\r\n";
        total += i;
        length += static_cast<long long>(text.size()) + 1;
        ++rowCount;
    }
    writeFileBytes(file("big.csv"), bytes);
    ASSERT_TRUE(csv->setname(file("big.csv")));
    EXPECT_EQ(columnCodes(*csv->db(), "original"), "n:3,text:1");
    // Sums replace a comparison of each row. The last two count the texts that hold a carriage
    // return and those that no longer end in their comma, as a line cut in the wrong place would
    // leave them.
    EXPECT_EQ(rows(*csv->db(),
                   "SELECT count(*), sum(n), sum(length(text)), sum(instr(text, char(13)) > 0), "
                   "sum(substr(text, -1) <> ',') FROM original"),
              std::to_string(rowCount) + "|" + std::to_string(total) + "|" + std::to_string(length) + "|0|0");
}

TEST_F(TsqlCsvTest, NumbersReadAndWriteWithThePointWhateverTheLocale) {
    setSeparators(u',', u'.');
    EXPECT_EQ(read("r,i\n2.5,1\n-0.125,2\n"), "r:6,i:3 / 2.5|1;-0.125|2");
    csv->changed = true;
    ASSERT_TRUE(csv->UpdateOriginal());
    EXPECT_EQ(readFileBytes(file("in.csv")), "r,i\r\n2.5,1\r\n-0.125,2\r\n");
}

TEST_F(TsqlCsvTest, AnEditedCopyIsWrittenBackWithCommasAndQuotesOnlyWhereNeeded) {
    read("name\tnote\tn\nplain\t\"say \"\"hi\"\"\"\t1\nx,y\tz\t2\n");
    ASSERT_TRUE(csv->db()->ExecSQL("UPDATE original SET name = 'two words' WHERE n = 2"));
    EXPECT_TRUE(csv->UpdateOriginal());  // not changed: the file stays
    EXPECT_EQ(readFileBytes(file("in.csv")).substr(0, 4), "name");
    csv->changed = true;
    // The condition leaves the cursor one row, yet both rows must reach the file and the condition
    // must stand again afterwards.
    csv->lt()->setwherestr("n = 1");
    ASSERT_TRUE(csv->UpdateOriginal());
    EXPECT_FALSE(csv->changed);
    EXPECT_EQ(csv->lt()->getwherestr(), "n = 1");
    EXPECT_EQ(csv->separator(), ',');
    EXPECT_EQ(readFileBytes(file("in.csv")), "name,note,n\r\nplain,\"say \"\"hi\"\"\",1\r\n\"two words\",z,2\r\n");
    read(readFileBytes(file("in.csv")));
    EXPECT_EQ(shape(*csv), "name:1,note:1,n:3 / plain|say \"hi\"|1;two words|z|2");
}

TEST_F(TsqlCsvTest, ANameThatStartsLikeAByteOrderMarkKeepsItsMark) {
    // The first mark belongs to the file and the second to the column name. The writer therefore
    // has to put a mark of its own in front, or the next reading would take the name's mark away.
    EXPECT_EQ(read("\xEF\xBB\xBF\xEF\xBB\xBF,b\n1,2\n"), "\xEF\xBB\xBF:3,b:3 / 1|2");
    csv->changed = true;
    ASSERT_TRUE(csv->UpdateOriginal());
    EXPECT_EQ(read(readFileBytes(file("in.csv"))), "\xEF\xBB\xBF:3,b:3 / 1|2");
}

TEST_F(TsqlCsvTest, ASingleColumnWhoseNameHoldsATabStaysOneColumn) {
    EXPECT_EQ(read("\"a\tb\"\n1\n"), "a\tb:3 / 1");
    csv->changed = true;
    ASSERT_TRUE(csv->UpdateOriginal());
    EXPECT_EQ(readFileBytes(file("in.csv")), "\"a\tb\"\r\n1\r\n");
    EXPECT_EQ(read(readFileBytes(file("in.csv"))), "a\tb:3 / 1");
}

TEST_F(TsqlCsvTest, AnyTableIsWrittenByColumnListAndConditionWithoutBlobs) {
    TliteDB db;
    db.setfile(file("t.db"));
    run(db, {"CREATE TABLE t (a TEXT, b BLOB, c INTEGER, d DOUBLE)", "INSERT INTO t VALUES ('one', x'00', 1, 0.1)",
             "INSERT INTO t VALUES ('two', x'01', 2, NULL)"});
    TliteRead cursor(&db, "t");
    ASSERT_TRUE(csv->savetofile(cursor, file("all.csv")));
    EXPECT_EQ(readFileBytes(file("all.csv")), "a,c,d\r\none,1,0.1\r\ntwo,2,0\r\n");
    // Columns follow the table's order, not the list's, so d, a, b gives a,d, with the blob b left
    // out. The condition may use c although c is not written.
    ASSERT_TRUE(csv->savetofile(cursor, file("some.csv"), list({"d", "a", "b"}), "c = 1"));
    EXPECT_EQ(readFileBytes(file("some.csv")), "a,d\r\none,0.1\r\n");
    db.setfile("");
}

TEST_F(TsqlCsvTest, AFailedWriteBackKeepsTheFileAndTheChangedMark) {
    read("a\n1\n");
    // This needs a user bound by file permissions: root on Linux could still write, and the update
    // would succeed.
    std::filesystem::permissions(file("in.csv"), std::filesystem::perms::owner_read);
    csv->changed = true;
    const TreportRecorder recorder;
    EXPECT_FALSE(csv->UpdateOriginal());
    EXPECT_TRUE(csv->changed);
    EXPECT_EQ(texts(recorder), std::vector<std::string>{"TsqlCSV savetofile: cannot write " + file("in.csv")});
    EXPECT_EQ(readFileBytes(file("in.csv")), "a\n1\n");
    csv->changed = false;
}

TEST_F(TsqlCsvTest, RowsThatCannotAllBeCopiedRefuseTheFile) {
    std::string bytes = "n,text\n";
    for (int i = 0; i < 20'000; ++i) bytes += std::to_string(i) + ",row " + std::to_string(i) + "\n";
    writeFileBytes(file("big.csv"), bytes);
    TreportRecorder recorder;
    // Set only after big.csv is written, so the limit of 65,536 bytes meets just the copy, whose
    // texts alone come to about 169,000 characters.
    const TfileSizeLimit full(64 * 1024);  // the copy fills its disk
    EXPECT_FALSE(csv->setname(file("big.csv")));
    EXPECT_NE(csv->err().find("cannot copy the rows of"), std::string::npos) << csv->err();
    EXPECT_FALSE(recorder.reports.empty());
}

TEST_F(TsqlCsvTest, AMissingFileGivesNoCopy) {
    EXPECT_FALSE(csv->setname(file("none.csv")));
    EXPECT_NE(csv->err().find("cannot read"), std::string::npos);
    EXPECT_EQ(csv->lt(), nullptr);
}
