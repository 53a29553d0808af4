/*
 * Checks how TsqlDBF copies a dBase III file into the SQLite table original and writes tables out
 * as dBase files. The helpers build files byte by byte: record() pads the values to a fixed
 * length, and dbaseFile() puts the header and field descriptors in front, with wrong sizes on
 * request. Reading tests compare the copied rows and column types, and writing tests look at the
 * bytes and read the file again. A copy marked as changed is written back by UpdateOriginal or
 * when its reader is destroyed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "database/i_sql_dbf.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/report_recorder.h"
#include "platform/testing/file_size_limit.h"
#include "sqlite_fixture.h"

namespace {

struct Tfield {
    std::string name;
    char letter;
    int width;
    int decimals;
};

// Low byte first, as dBase stores its numbers: u16(225) gives the bytes E1 00.
std::string u16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
std::string u32(unsigned v) { return u16(v & 0xFFFF) + u16(v >> 16); }

// A dBase III file of the fields and records (each record's bytes after its deletion mark),
// its header saying count records.
std::string dbaseFile(const std::vector<Tfield>& fields, const std::vector<std::string>& records, unsigned count,
                      unsigned headerSize = 0, unsigned recordSize = 0) {
    unsigned widths = 1;
    for (const Tfield& f : fields) widths += static_cast<unsigned>(f.width);
    // The fixed part is 32 bytes: 1 + 3 + 4 for the count, 2 + 2 for the sizes, and 20 zeros. With
    // 32 for each field and the closing carriage return the header comes to 33 + 32 * fields. A
    // size passed as non-zero changes only the number stated, not the bytes laid out, which is how
    // unsound headers are made.
    std::string bytes = std::string(1, '\3') + "\x7C\x04\x05" + u32(count) +
                        u16(headerSize ? headerSize : 33 + 32 * static_cast<unsigned>(fields.size())) +
                        u16(recordSize ? recordSize : widths) + std::string(20, '\0');
    for (const Tfield& f : fields) {
        // The zeros end the name and fill the places not set below. The width has a single byte,
        // so 255 is the most it can state.
        std::string d(32, '\0');
        d.replace(0, f.name.size(), f.name);
        d[11] = f.letter;
        d[16] = static_cast<char>(f.width);
        d[17] = static_cast<char>(f.decimals);
        bytes += d;
    }
    bytes += '\r';
    for (const std::string& r : records) bytes += r;
    return bytes;
}

// A record of the values, each padded with blanks to its field's width.
std::string record(const std::vector<Tfield>& fields, const std::vector<std::string>& values, char mark = ' ') {
    // values needs an entry for each field. Blanks are added before the cut, so a short value is
    // filled up at its right, a long one loses its end, and the record keeps its fixed length.
    std::string bytes(1, mark);
    for (std::size_t i = 0; i < fields.size(); ++i)
        bytes += (values[i] + std::string(static_cast<std::size_t>(fields[i].width), ' ')).substr(0, fields[i].width);
    return bytes;
}

const std::vector<Tfield> kFields = {{"NAME", 'C', 6, 0}, {"N", 'N', 4, 0}, {"R", 'N', 6, 2},
                                     {"OK", 'L', 1, 0},   {"DAY", 'D', 8, 0}, {"F", 'F', 3, 0}};

class TsqlDbfTest : public SqliteTest {
protected:
    std::string copyRows() { return rows(*dbf->db(), "SELECT * FROM original ORDER BY ROWID"); }
    std::string columns() { return columnCodes(*dbf->db(), "original"); }
    void SetUp() override {
        SqliteTest::SetUp();
        dbf = std::make_unique<TsqlDBF>();
    }
    void TearDown() override {
        // Destroying the reader may still write a changed copy back, so it comes before the base
        // fixture's cleanup.
        dbf.reset();
        SqliteTest::TearDown();
    }
    std::unique_ptr<TsqlDBF> dbf;
};

}  // namespace

TEST_F(TsqlDbfTest, RecordsReadByFieldTypeSkippingDeletedOnes) {
    // Cells without a usable value get a fallback: a blank number reads as 0, the logical ? as
    // yes, and the dates 00000000 and 20230231 as empty, while 20240229 is a real leap day and
    // stays. The byte 82 is é in the DOS code page.
    const std::vector<std::vector<std::string>> cells = {
        {"caf\x82", "12", "3.50", "T", "20230405", "abc"}, {"gone", "1", "1.00", "T", "20230405", ""},
        {"", "", "", "Y", "", "???"},                       {"x", "-7", "", "?", "00000000", ""},
        {"y", "0005", "-0.25", "F", "20230231", ""},        {"z", "1", "1", "N", "20240229", ""}};
    std::vector<std::string> records;
    // The size before the push is the new record's index, so the second record, gone, is the one
    // marked deleted.
    for (const auto& values : cells) records.push_back(record(kFields, values, records.size() == 1 ? '*' : ' '));
    writeFileBytes(file("t.dbf"), dbaseFile(kFields, records, 6));
    ASSERT_TRUE(dbf->setname(file("t.dbf"))) << dbf->err();
    EXPECT_EQ(columns(), "NAME:1,N:3,R:6,OK:5,DAY:9,F:1");
    EXPECT_EQ(copyRows(),
              "café|12|3.5|yes|2023-04-05 00:00:00|abc;"
              "|0|0.0|yes||???;"
              "x|-7|0.0|yes||;"
              "y|5|-0.25|no||;"
              "z|1|1.0|no|2024-02-29 00:00:00|");
    EXPECT_EQ(dbf->lt()->rows(), 5);
    EXPECT_EQ(dbf->lt()->getItem(2).decplaces, 2);
    EXPECT_EQ(dbf->lt()->getItem(0).width, 6);
}

TEST_F(TsqlDbfTest, AFileCutShortGivesItsWholeRecords) {
    const std::vector<Tfield> fields = {{"A", 'C', 3, 0}};
    std::string bytes = dbaseFile(fields, {" one", " two", " thr"}, 3);
    // Leaves 2 of the last record's 4 bytes while the header still says 3 records. The next file
    // is the reverse, three records under a count of 1, so neither the count nor the length
    // decides alone.
    bytes.resize(bytes.size() - 2);
    writeFileBytes(file("cut.dbf"), bytes);
    ASSERT_TRUE(dbf->setname(file("cut.dbf")));
    EXPECT_EQ(copyRows(), "one;two");
    writeFileBytes(file("long.dbf"), dbaseFile(fields, {" one", " two", " thr"}, 1));
    ASSERT_TRUE(dbf->setname(file("long.dbf")));
    EXPECT_EQ(copyRows(), "one");
    // The second file's table replaced the first: its one row is found by its number.
    TliteRead& cursor = *dbf->lt();
    ASSERT_EQ(cursor.rows(), 1);
    ASSERT_TRUE(cursor.getRow(0, false));
    EXPECT_EQ(cursor.getItem(0).text(u'.'), "one");
    EXPECT_FALSE(cursor.getRow(1, false));
}

TEST_F(TsqlDbfTest, AnUnsoundHeaderIsRefusedAndNeverWrittenBack) {
    const std::vector<Tfield> fields = {{"A", 'C', 3, 0}, {"B", 'N', 2, 0}};
    // Two fields make a header of 97 bytes and a record of 6, so the file has 103 bytes and 4000
    // points past its end. A record size of 5 has no room for the deletion mark. The stated 0 is
    // patched in at offset 10, because dbaseFile takes a 0 as a request to compute the size.
    const struct {
        std::string bytes;
        const char* reason;
    } cases[] = {
        {dbaseFile(fields, {" one 1"}, 1, 32), "header size 32 below 33"},
        {dbaseFile(fields, {" one 1"}, 1, 4000), "header size past the end of the file"},
        {dbaseFile(fields, {" one 1"}, 1, 0, 5), "record size 5 below 1 + the field widths 5"},
        {std::string(dbaseFile(fields, {" one 1"}, 1, 0, 0)).replace(10, 2, std::string(2, '\0')),
         "record size 0 below 1 + the field widths 5"},
        {"\3\1\1", "the file is shorter than a dBase header"},
    };
    for (const auto& c : cases) {
        writeFileBytes(file("bad.dbf"), c.bytes);
        const TreportRecorder recorder;
        EXPECT_FALSE(dbf->setname(file("bad.dbf")));
        EXPECT_EQ(texts(recorder), std::vector<std::string>{"Tsqldbf setname: a"});
        EXPECT_EQ(dbf->err(), "TsqlDBF.setname: " + std::string(c.reason));
        // Even with the mark set, UpdateOriginal must leave a refused file as it is, and it
        // returns true.
        dbf->changed = true;
        EXPECT_TRUE(dbf->UpdateOriginal());
        EXPECT_EQ(readFileBytes(file("bad.dbf")), c.bytes);
        dbf->changed = false;
    }
}

TEST_F(TsqlDbfTest, WritingGivesTheHeaderWidthsAndRecordsOfTheColumns) {
    setSeparators(u',', u'.');
    TliteDB db;
    db.setfile(file("t.db"));
    db.startTable("t");
    for (const auto& [name, code] : std::vector<std::pair<const char*, int>>{
             {"short", 2}, {"a long column name", 1}, {"A LONG COLUMN NAME", 3}, {"flag", 5}, {"r", 6}, {"day", 9}})
        db.addField(name, code);
    ASSERT_GE(db.finishTable(), 0);
    run(db, {"INSERT INTO t VALUES (42, 'hi', 7, 'yes', 2.5, '2023-04-05 00:00:00')",
             "INSERT INTO t VALUES (-3, '" + std::string(300, 'w') + "', 8, 'no', NULL, NULL)"});
    TliteRead cursor(&db, "t");
    cursor.getItem(0).ftType = 2;  // SQLite reads the short kind back as integer
    const TreportRecorder recorder;
    ASSERT_TRUE(dbf->savetofile(cursor, file("out.dbf")));
    EXPECT_EQ(texts(recorder), std::vector<std::string>{"Texts longer than 255 characters were cut in " + file("out.dbf")});
    const std::string bytes = readFileBytes(file("out.dbf"));
    // The record is the deletion mark plus the six widths, 298 bytes, and the header is 225. The
    // file is thus 821 bytes, with nothing after the last record.
    const unsigned header = 33 + 32 * 6, record = 1 + 6 + 255 + 12 + 1 + 15 + 8;
    ASSERT_EQ(bytes.size(), header + 2 * record);
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes.substr(4, 8), u32(2) + u16(header) + u16(record));
    EXPECT_EQ(bytes[header - 1], '\r');
    // Names become upper case with underscores and are cut to the 11 bytes of their slot. Both
    // long names come down to A_LONG_COLU, so the second gives up its last letter for a 1.
    const struct {
        const char* name;
        char letter;
        int width;
        int decimals;
    } descriptors[] = {{"SHORT", 'N', 6, 0}, {"A_LONG_COLU", 'C', 255, 0}, {"A_LONG_COL1", 'N', 12, 0},
                       {"FLAG", 'L', 1, 0},  {"R", 'N', 15, 6},            {"DAY", 'D', 8, 0}};
    for (std::size_t i = 0; i < 6; ++i) {
        const std::string d = bytes.substr(32 * (i + 1), 32);
        EXPECT_EQ(d.substr(0, 11), (descriptors[i].name + std::string(11, '\0')).substr(0, 11));
        EXPECT_EQ(d[11], descriptors[i].letter) << i;
        // The expected width is cast as well, because 255 turns negative where char is signed.
        EXPECT_EQ(d[16], static_cast<char>(descriptors[i].width)) << i;
        EXPECT_EQ(d[17], descriptors[i].decimals) << i;
    }
    // Numbers stand at the left of their field: 2.5 is written with six decimals and then seven
    // blanks to fill 15. In the second record the NULL number becomes 0.000000 and the NULL date
    // eight blanks.
    EXPECT_EQ(bytes.substr(header, record),
              " 42    hi" + std::string(253, ' ') + "7           Y2.500000       20230405");
    EXPECT_EQ(bytes.substr(header + record, record),
              " -3    " + std::string(255, 'w') + "8           N0.000000               ");
    ASSERT_TRUE(dbf->setname(file("out.dbf")));
    EXPECT_EQ(copyRows(), "42|hi|7|yes|2.5|2023-04-05 00:00:00;-3|" + std::string(255, 'w') + "|8|no|0.0|");
    db.setfile("");
}

TEST_F(TsqlDbfTest, AColumnListAndAConditionChooseWhatIsWritten) {
    TliteDB db;
    db.setfile(file("t.db"));
    run(db, {"CREATE TABLE t (a TEXT, b INTEGER, c TEXT, d DOUBLE, e TEXT)", "INSERT INTO t VALUES ('x', 1, 'c', 1, 'e')",
             "INSERT INTO t VALUES ('y', 2, 'c', 2, 'e')"});
    TliteRead cursor(&db, "t");
    // The table's order decides, so b is written before e although the list has them the other way
    // round.
    ASSERT_TRUE(dbf->savetofile(cursor, file("two.dbf"), list({"e", "b"}), "b = 2"));
    const std::string bytes = readFileBytes(file("two.dbf"));
    EXPECT_EQ(bytes.substr(4, 8), u32(1) + u16(33 + 64) + u16(1 + 12 + 12));
    EXPECT_EQ(bytes.substr(33 + 64), " 2           e           ");
    db.setfile("");
}

TEST_F(TsqlDbfTest, AnEditedCopyIsWrittenBackKeepingItsDecimals) {
    const std::vector<Tfield> fields = {{"NAME", 'C', 4, 0}, {"R", 'N', 6, 2}};
    writeFileBytes(file("t.dbf"), dbaseFile(fields, {record(fields, {"ab", "1.5"}), record(fields, {"cd", "2.25"})}, 2));
    ASSERT_TRUE(dbf->setname(file("t.dbf")));
    ASSERT_TRUE(dbf->db()->ExecSQL("UPDATE original SET name = 'x''y', r = 3.126 WHERE ROWID = 2"));
    // Hides the edited second row from the cursor; the write-back must include it all the same.
    dbf->lt()->setwherestr("ROWID = 1");
    dbf->changed = true;
    // There is no call of UpdateOriginal: destroying the reader writes the copy because changed is
    // set.
    dbf.reset();
    TsqlDBF again;
    ASSERT_TRUE(again.setname(file("t.dbf")));
    EXPECT_EQ(rows(*again.db(), "SELECT * FROM original"), "ab|1.5;x'y|3.13");
    // The second descriptor starts at 64, and its width and decimals sit at 16 and 17. The width
    // has grown from 6 to 15, but the 2 decimals of the source remain, which is why 3.126 came
    // back as 3.13.
    EXPECT_EQ(readFileBytes(file("t.dbf")).substr(64 + 16, 2), "\x0F\x02");
}

TEST_F(TsqlDbfTest, ANewFileHoldsOneFieldAndOneRecord) {
    ASSERT_TRUE(dbf->newFile(file("new.dbf"), "label", 1, "it's ''first''"));
    EXPECT_EQ(dbf->filename(), file("new.dbf"));
    // The new table bears the file's name; once saved and opened with setname, the same data is in
    // original and the field name is in upper case.
    EXPECT_EQ(rows(*dbf->db(), "SELECT * FROM new"), "it's ''first''");
    ASSERT_TRUE(dbf->savetofile(*dbf->lt(), dbf->filename()));
    TsqlDBF again;
    ASSERT_TRUE(again.setname(file("new.dbf")));
    EXPECT_EQ(rows(*again.db(), "SELECT * FROM original"), "it's ''first''");
    EXPECT_EQ(again.db()->columnNames("original")[0], "LABEL");
}

TEST_F(TsqlDbfTest, NumbersReadAsTheirTextReadsAndDatesAsTheirDigits) {
    const std::vector<Tfield> fields = {{"R", 'N', 20, 2}, {"DAY", 'D', 8, 0}};
    // The last day of 2999 still gives a stamp and the first of 3000 an empty text. Years below
    // 1000 lose their leading zeros, so 09990101 gives 999-01-01, and a blank among the digits
    // empties the date.
    const struct {
        const char* number;
        const char* date;
        const char* stamp;
    } cases[] = {{"-12.50", "20230405", "2023-04-05 00:00:00"}, {"0.1", "09990101", "999-01-01 00:00:00"},
                 {"1e3", "29991231", "2999-12-31 00:00:00"},     {"1,234.5", "30000101", ""},
                 {"+5", "00010101", "1-01-01 00:00:00"},         {".5", "2023 405", ""},
                 {"5.", "", ""},                                 {"-", "", ""},
                 {"1.2.3", "", ""},                              {"123456789012345678", "", ""},
                 {"0.123456789012345", "", ""},                  {"-0.0000000000001", "", ""}};
    std::vector<std::string> records;
    for (const auto& c : cases) records.push_back(record(fields, {c.number, c.date}));
    writeFileBytes(file("n.dbf"), dbaseFile(fields, records, static_cast<unsigned>(records.size())));
    ASSERT_TRUE(dbf->setname(file("n.dbf"))) << dbf->err();
    TliteRead& cursor = *dbf->lt();
    ASSERT_EQ(cursor.rows(), static_cast<int>(std::size(cases)));
    for (int row = 0; row < cursor.rows(); ++row) {
        ASSERT_TRUE(cursor.getRow(row, false));
        const auto& c = cases[row];
        // The comparison is exact, without a tolerance, and odd texts such as 1.2.3 are held to
        // whatever StrToDoubleUK gives for them.
        EXPECT_EQ(cursor.getItem(0).getd(), Tos::StrToDoubleUK(c.number)) << c.number;
        EXPECT_EQ(cursor.getItem(1).text(u'.'), c.stamp) << c.date;
    }
}

TEST_F(TsqlDbfTest, RecordsOverManyReadsArriveWholeAndInOrder) {
    const std::vector<Tfield> fields = {{"NAME", 'C', 200, 0}, {"N", 'N', 9, 0}};
    constexpr int kRecords = 12'000;  // over 2 MiB of records
    std::vector<std::string> records;
    for (int i = 0; i < kRecords; ++i)
        records.push_back(record(fields, {"row " + std::to_string(i), std::to_string(i)}, i % 1000 == 7 ? '*' : ' '));
    writeFileBytes(file("big.dbf"), dbaseFile(fields, records, kRecords));
    ASSERT_TRUE(dbf->setname(file("big.dbf"))) << dbf->err();
    TliteRead& cursor = *dbf->lt();
    // Records whose number leaves 7 when divided by 1000 are deleted, one in each thousand, so
    // 12,000 - 12 = 11,988 rows remain.
    ASSERT_EQ(cursor.rows(), kRecords - kRecords / 1000);
    for (int row = 0, i = 0; row < cursor.rows(); ++row, ++i) {
        // i numbers the records and row the rows kept, so i moves ahead at a deleted one: row 7
        // holds record 8. One step is enough, as deleted records never stand side by side.
        if (i % 1000 == 7) ++i;
        ASSERT_TRUE(cursor.getRow(row, false));
        ASSERT_EQ(cursor.getItem(0).text(u'.'), "row " + std::to_string(i));
        ASSERT_EQ(cursor.getItem(1).geti(), i);
    }
}

TEST_F(TsqlDbfTest, RecordsThatCannotAllBeCopiedRefuseTheTable) {
    const std::vector<Tfield> fields = {{"NAME", 'C', 200, 0}};
    std::vector<std::string> records;
    for (int i = 0; i < 2'000; ++i) records.push_back(record(fields, {std::string(150, 'x') + std::to_string(i)}, ' '));
    writeFileBytes(file("big.dbf"), dbaseFile(fields, records, 2'000));
    TreportRecorder recorder;
    // The source file is already complete here, so only the copy meets the limit: 2,000 texts of
    // over 150 characters need more than 300,000 bytes.
    const TfileSizeLimit full(64 * 1024);  // the copy fills its disk
    EXPECT_FALSE(dbf->setname(file("big.dbf")));
    EXPECT_NE(dbf->err().find("cannot copy the records of"), std::string::npos) << dbf->err();
    EXPECT_FALSE(recorder.reports.empty());
}
