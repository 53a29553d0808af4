// Opening dBase tables, their cells and rows.
#include "vector/i_dbase.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>

#include "dbase_fixture.h"
#include "foundation/i_date.h"
#include "vector/i_dbase_cells.h"

namespace {

class DbfTest : public DbaseTest {};

// The whole part of a TDateTime is the day and the fraction the time, so rounding down gives
// midnight today.
TDateTime todayDate() { return std::floor(dateman->LocalTime()); }

}  // namespace

TEST_F(DbfTest, AnOpenedTableHasItsColumnsAndNoRows) {
    makeTable();
    EXPECT_EQ(table.cols(), 4);
    EXPECT_EQ(table.records(), 0);
    EXPECT_EQ(table.headersize, 161);
    EXPECT_EQ(table.recordsize, 68);
    // The type follows from letter and decimals: C gives 1, L gives 5, and N gives 3 without
    // decimals but 6 with them.
    struct Expected {
        const char* name;
        int type, width, decplaces;
    } const expected[] = {{"NAME", 1, 40, 0}, {"COUNT", 3, 10, 0}, {"FLAG", 5, 1, 0}, {"VALUE", 6, 16, 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(table.ColumnName(i), expected[i].name);
        EXPECT_EQ(table.ColumnType(i), expected[i].type);
        EXPECT_EQ(table.ColumnWidth(i), expected[i].width);
        EXPECT_EQ(table.ColumnDecPlaces(i), expected[i].decplaces);
        const Tcolumn& c = *table.columns.getitem(i);
        EXPECT_EQ(c.name, expected[i].name);
        EXPECT_EQ(c.datatype(), expected[i].type);
        EXPECT_EQ(c.dbfwidth, expected[i].width);
        // The column's width is eight times its bytes in the record, 320 for NAME, so it must not
        // be used as a cell size; dbfwidth is that.
        EXPECT_EQ(c.width, 8 * expected[i].width);
    }
    EXPECT_EQ(table.ColumnFromName("value"), 3);
    EXPECT_EQ(table.ColumnFromName("none"), -1);
    // A table without rows reads as empty text instead of failing, while writing to the missing
    // row is refused.
    EXPECT_EQ(table.getString(0, 0), "");
    EXPECT_FALSE(table.setStringValue(0, 0, "x"));
}

TEST_F(DbfTest, AnAddedRowIsBlankFlaggedZeroBytesAndReadsItsTypesEmptyText) {
    const std::string file = makeTable();
    EXPECT_EQ(table.addrow(), 0);
    EXPECT_EQ(table.records(), 1);
    EXPECT_EQ(get32(readFileBytes(file), 4), 1u);
    // A new row has a blank flag, which marks it valid, and zero bytes in its cells. The getters
    // turn those into the type's empty text, so "0" or "N" below is not stored in the file.
    EXPECT_EQ(record(file, 0), " " + std::string(67, '\0'));
    EXPECT_EQ(table.getString(0, 0), "");
    EXPECT_EQ(table.getString(1, 0), "0");
    EXPECT_EQ(table.getString(2, 0), "N");
    EXPECT_EQ(table.getString(3, 0), "0.00");
    EXPECT_TRUE(table.setIntegerValue(1, 0, 42));
    // COUNT starts at byte 41, and numbers are right-aligned in their ten bytes.
    EXPECT_EQ(record(file, 0).substr(41, 10), "        42");
    EXPECT_EQ(table.getString(1, 0), "42");
    EXPECT_EQ(table.getInteger(1, 0), 42);
    // validValue describes the latest read, here getInteger, so it has to be checked before
    // another cell is read.
    EXPECT_TRUE(table.validValue);
}

TEST_F(DbfTest, SettersPadTextsRightAndNumbersLeft) {
    const std::string file = makeTable();
    addRow("Zürich", -7, true, 1234.5);
    const std::string r = record(file, 0);
    // The padding counts bytes in the code page: "Zürich" has six there and seven in UTF-8, so 34
    // blanks fill the 40.
    EXPECT_EQ(r.substr(1, 40), "Z\x81rich" + std::string(34, ' '));  // ü in code page 850
    EXPECT_EQ(r.substr(41, 10), "        -7");
    EXPECT_EQ(r.substr(51, 1), "Y");
    // The column's two decimals are written out, 1234.5 becoming 1234.50.
    EXPECT_EQ(r.substr(52, 16), "         1234.50");
    EXPECT_EQ(table.getString(0, 0), "Zürich");
    EXPECT_DOUBLE_EQ(table.getDouble(3, 0), 1234.5);
    EXPECT_TRUE(table.getBoolean(2, 0));

    EXPECT_TRUE(table.setStringValue(0, 0, std::string(45, 'a') + "tail"));
    EXPECT_EQ(table.getString(0, 0), std::string(40, 'a'));  // texts are cut to the cell
    EXPECT_TRUE(table.setStringValue(0, 0, ""));
    // Setting an empty text writes blanks, unlike the zero bytes of a new row, though both read as
    // empty.
    EXPECT_EQ(record(file, 0).substr(1, 40), std::string(40, ' '));
}

TEST_F(DbfTest, ANumberWiderThanItsCellIsRefused) {
    const std::string file = makeTable();
    addRow("a", 1, false, 2);
    EXPECT_TRUE(table.setIntegerValue(1, 0, 1234567890));  // ten digits fill the cell
    // The minus sign makes eleven characters for ten bytes. Numbers are refused where texts are
    // cut, since a cut number would be a different number, and the cell keeps its old value.
    EXPECT_FALSE(table.setIntegerValue(1, 0, -1234567890));
    EXPECT_NE(table.err().find("wider than"), std::string::npos);
    EXPECT_EQ(table.getInteger(1, 0), 1234567890);
    EXPECT_FALSE(table.setStringValue(1, 0, "12345678901"));  // a number written as text too
    // With its point and two decimals 1e14 takes 18 characters, and the cell has 16.
    EXPECT_FALSE(table.setDoubleValue(3, 0, 1e14));
    // NaN has no form a numeric cell could hold.
    EXPECT_FALSE(table.setDoubleValue(3, 0, NAN));
    EXPECT_DOUBLE_EQ(table.getDouble(3, 0), 2);
    EXPECT_EQ(record(file, 0).substr(41, 10), "1234567890");
}

TEST_F(DbfTest, CharactersTheCodePageLacksBecomeQuestionMarksAndTheSetterSaysSo) {
    const std::string file = makeTable();
    table.addrow();
    // False does not mean unwritten here: the cell now holds the text with its replacement, unlike
    // a refused number, which leaves the cell alone.
    EXPECT_FALSE(table.setStringValue(0, 0, "5 €"));  // code page 850 has no euro sign
    EXPECT_NE(table.err().find("\"?\""), std::string::npos);
    EXPECT_EQ(table.getString(0, 0), "5 ?");
    // The page is looked up at each conversion, so the open table follows the change without being
    // opened again.
    os->useOEM = false;
    EXPECT_TRUE(table.setStringValue(0, 0, "5 €"));
    // The euro sign is a single byte in this page, so the fourth byte is already padding.
    EXPECT_EQ(record(file, 0).substr(1, 4), "5 \x80 ");  // Windows-1252
    EXPECT_EQ(table.getString(0, 0), "5 €");
}

TEST_F(DbfTest, NamesReadBackInThePageTheyWereWrittenIn) {
    for (bool oem : {true, false}) {
        // The setting must be the same when the name is written and when the table is opened: the
        // byte 0x94 is ö in code page 850 but a closing quotation mark in Windows-1252.
        os->useOEM = oem;
        TdbfMake make;
        make.allowLowerCase = true;
        make.add("Höhe", 'N', 5, 0);
        ASSERT_TRUE(make.save(path("names.dbf")));
        ASSERT_TRUE(table.setFilename(path("names.dbf")));
        EXPECT_EQ(table.ColumnName(0), "Höhe") << oem;
        // Byte 33 is the second byte of the first descriptor's name, the ö.
        EXPECT_EQ(readFileBytes(path("names.dbf"))[33], oem ? '\x94' : '\xF6');
    }
}

TEST_F(DbfTest, BooleansIntegersAndDoublesSayWhetherTheCellHeldOne) {
    makeTable();
    table.addrow();
    struct Flag {
        // Both y/n and t/f are understood, in either case. Another letter reads as false, and only
        // validValue tells it from a real false.
        const char* text;
        bool value, valid;
    } const flags[] = {{"y", true, true}, {"t", true, true}, {"F", false, true}, {"n", false, true}, {"X", false, false}};
    for (const Flag& c : flags) {
        ASSERT_TRUE(table.setStringValue(2, 0, c.text));
        EXPECT_EQ(table.getBoolean(2, 0), c.value) << c.text;
        EXPECT_EQ(table.validValue, c.valid) << c.text;
    }
    // The numbers go into the text column NAME, which accepts forms a numeric cell would not. Only
    // a point separates decimals, so "1,5" is no number at all, and "1.5" is none to getInteger.
    // The last one is beyond a 32-bit int but fits a double.
    struct Number {
        const char* text;
        int integer;
        bool validInteger;
        double number;
        bool validNumber;
    } const numbers[] = {
        {"12", 12, true, 12, true},    {"+3", 3, true, 3, true},      {"-4", -4, true, -4, true},
        {"1.5", 0, false, 1.5, true},  {"1,5", 0, false, 0, false},   {"abc", 0, false, 0, false},
        {"", 0, false, 0, false},      {"99999999999", 0, false, 99999999999, true},
    };
    for (const Number& c : numbers) {
        ASSERT_TRUE(table.setStringValue(0, 0, c.text));
        EXPECT_EQ(table.getInteger(0, 0), c.integer) << c.text;
        EXPECT_EQ(table.validValue, c.validInteger) << c.text;
        EXPECT_DOUBLE_EQ(table.getDouble(0, 0), c.number) << c.text;
        EXPECT_EQ(table.validValue, c.validNumber) << c.text;
    }
    EXPECT_FALSE(table.getBoolean(2, 5));  // no row: the empty text reads as "N"
    EXPECT_TRUE(table.validValue);
}

TEST_F(DbfTest, DatesAreWrittenYearMonthDayAndReadOnlyWhenReal) {
    TdbfMake make;
    make.add("when", 'D', 8, 0);
    ASSERT_TRUE(make.save(path("dates.dbf")));
    ASSERT_TRUE(table.setFilename(path("dates.dbf")));
    EXPECT_EQ(table.ColumnType(0), 9);
    table.addrow();
    // The year is not filled up to four digits: 987 gives seven characters and a blank.
    EXPECT_TRUE(table.setDateValue(0, 0, 987, 3, 5));
    EXPECT_EQ(record(path("dates.dbf"), 0).substr(1), "9870305 ");
    TDateTime date = 0;
    // The time of 13:00 is dropped on writing, so the date reads back as midnight.
    plat::tryEncodeDateTime(2024, 2, 29, 13, 0, 0, 0, date);
    EXPECT_TRUE(table.setDateValue(0, 0, date));
    EXPECT_EQ(table.getString(0, 0), "20240229");
    TDateTime midnight = 0;
    plat::tryEncodeDateTime(2024, 2, 29, 0, 0, 0, 0, midnight);
    EXPECT_EQ(table.getDate(0, 0), midnight);
    EXPECT_TRUE(table.validValue);

    // The texts fail by day, month, year range, emptiness and letters. The year 3000 is refused
    // although the date exists. A failed read gives today's date, so a caller has to look at
    // validValue to tell it from a stored one.
    for (const char* text : {"20230230", "20231301", "30000101", "", "2024ab01"}) {
        EXPECT_EQ(table.Str2Date(text), todayDate()) << text;
        EXPECT_FALSE(table.validValue) << text;
    }
    // The default of a date column is today, not an empty cell.
    EXPECT_TRUE(table.setdefault(0, 0));
    EXPECT_EQ(table.getDate(0, 0), todayDate());
}

TEST_F(DbfTest, DefaultsOfTheTypes) {
    makeTable();
    // The row starts with other values so that the defaults are seen to replace them.
    addRow("a", 5, true, 3);
    for (int col = 0; col < 4; ++col) EXPECT_TRUE(table.setdefault(col, 0));
    EXPECT_EQ(table.getString(0, 0), "");
    EXPECT_EQ(table.getString(1, 0), "0");
    EXPECT_EQ(table.getString(2, 0), "N");
    EXPECT_EQ(table.getString(3, 0), "0.00");
}

TEST_F(DbfTest, RowsAreInsertedCopiedDeletedAndSwapped) {
    const std::string file = makeTable();
    for (const char* name : {"a", "b", "c"}) addRow(name, 1, false, 0);
    EXPECT_FALSE(table.insertRow(3));  // rows are appended with addrow
    // The new row takes index 1 and b and c move down one place.
    EXPECT_TRUE(table.insertRow(1));
    EXPECT_EQ(column(0), (std::vector<std::string>{"a", "", "b", "c"}));
    EXPECT_EQ(record(file, 1)[0], ' ');
    // The copy goes in directly below its source, at row 1.
    EXPECT_TRUE(table.insertRowAsCopy(0));
    EXPECT_EQ(column(0), (std::vector<std::string>{"a", "a", "", "b", "c"}));
    EXPECT_EQ(get32(readFileBytes(file), 4), 5u);
    // Swapping the ends gives c, a, "", b, a. Moving row 3 up gives c, a, b, "", a, and moving row
    // 0 down gives a, c, b, "", a.
    EXPECT_TRUE(table.Swaprows(0, 4));
    EXPECT_TRUE(table.MoveRowUp(3));
    EXPECT_TRUE(table.MoveRowDown(0));
    EXPECT_EQ(column(0), (std::vector<std::string>{"a", "c", "b", "", "a"}));
    EXPECT_FALSE(table.MoveRowDown(4));
    EXPECT_FALSE(table.deleteRow(5));
    EXPECT_TRUE(table.deleteRow(3));
    // The current row is now the one that moved up into the deleted row's place.
    EXPECT_EQ(table.currentRow(), 3);
    EXPECT_EQ(column(0), (std::vector<std::string>{"a", "c", "b", "a"}));
    // Deleting shortens the file by one record as well as lowering the count.
    EXPECT_EQ(readFileBytes(file).size(), 161u + 4 * 68);
    EXPECT_EQ(get32(readFileBytes(file), 4), 4u);
}

TEST_F(DbfTest, DeletedRowsAreSkippedByTheSearchAndLowerTheCountOnlyWhenValid) {
    const std::string file = makeTable();
    for (const char* name : {"ABC", "abc", "x"}) addRow(name, 1, false, 0);
    // The search ignores case and returns the first match, so ABC in row 0 is found before abc.
    EXPECT_EQ(table.findRowFromValue(0, "abc"), 0);
    std::string bytes = readFileBytes(file);
    bytes[4] = 2;  // the other program that deleted row 0 counts two records
    writeFileBytes(file, bytes);
    // The flag is set in the file while the table stays open, so validRow has to look at the
    // record itself and not at something remembered from opening.
    flagDeleted(file, 0);
    EXPECT_FALSE(table.validRow(0));
    EXPECT_TRUE(table.validRow(1));
    EXPECT_EQ(table.findRowFromValue(0, "abc"), 1);
    EXPECT_EQ(table.findRowFromValue(0, "none"), -1);
    EXPECT_EQ(table.getString(0, 0), "ABC");  // still read like any other
    // This record was flagged and no longer counted, so removing it leaves the count at 2. The row
    // that moves up is valid, and deleting it next brings the count to 1.
    EXPECT_TRUE(table.deleteRow(0));
    EXPECT_EQ(get32(readFileBytes(file), 4), 2u);
    EXPECT_TRUE(table.deleteRow(0));
    EXPECT_EQ(get32(readFileBytes(file), 4), 1u);
}

TEST_F(DbfTest, ATrailingEndOfFileByteIsNotARowAndIsOverwritten) {
    const std::string file = makeTable();
    addRow("a", 1, false, 0);
    table.setFilename("");
    // Many dBase programs end a table with this byte.
    writeFileBytes(file, readFileBytes(file) + "\x1A");
    ASSERT_TRUE(table.setFilename(file));
    EXPECT_EQ(table.records(), 1);
    EXPECT_EQ(table.addrow(), 1);
    // The new record starts where the end byte stood. Appending after it would shift the record by
    // one byte and make the size one larger.
    EXPECT_EQ(readFileBytes(file).size(), 161u + 2 * 68);
    EXPECT_EQ(record(file, 1)[0], ' ');
}

// What stands past the header's count when a row is added: what a killed append left (a
// deleted record, whole or cut short) is written over; valid records are kept and counted.
TEST_F(DbfTest, AnAppendCountsEveryRecordItKeepsAndWritesOverWhatAKilledAppendLeft) {
    const struct {
        const char* what;
        std::string after;  // bytes past the two rows a and b
        // This goes into the header and may disagree with the records: in the fourth case it is 1
        // with both rows present, so row b itself is the valid record past the count.
        std::uint8_t count;
        std::vector<std::string> names;  // after the append
    } cases[] = {
        {"a deleted record", "*" + std::string(67, 'x'), 2, {"a", "b", ""}},
        {"a deleted record cut short", "*xyz", 2, {"a", "b", ""}},
        {"two deleted records", "*" + std::string(67, 'x') + "*" + std::string(67, 'y'), 2, {"a", "b", ""}},
        {"a valid record past the count", "", 1, {"a", "b", ""}},
        {"a valid record after a deleted one", "*" + std::string(67, 'x') + " " + std::string(67, 'z'), 2,
         {"a", "b", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz", ""}},
    };
    for (const auto& c : cases) {
        const std::string file = makeTable(std::string(c.what) + ".dbf");
        for (const char* name : {"a", "b"}) addRow(name, 1, false, 0);
        table.setFilename("");
        std::string bytes = readFileBytes(file) + c.after;
        // The counts are below 256, so the lowest of the four count bytes is enough.
        bytes[4] = static_cast<char>(c.count);
        writeFileBytes(file, bytes);
        ASSERT_TRUE(table.setFilename(file));
        const int row = table.addrow();
        // The new row is the last one wherever it was written, so its index is one less than the
        // number of rows.
        EXPECT_EQ(row, static_cast<int>(c.names.size()) - 1) << c.what << ": " << table.err();
        EXPECT_EQ(column(0), c.names) << c.what;
        EXPECT_TRUE(table.validRow(row)) << c.what;
        EXPECT_EQ(get32(readFileBytes(file), 4), c.names.size()) << c.what;
        // Two deleted records are replaced by one new row, so the file has to be cut as well as
        // written over; a leftover would show in the size.
        EXPECT_EQ(readFileBytes(file).size(), 161u + 68 * c.names.size()) << c.what;
    }
}

TEST_F(DbfTest, TheFilePositionIsTheCurrentRow) {
    makeTable();
    for (const char* name : {"a", "b", "c"}) addRow(name, 1, false, 0);
    table.getString(0, 1);
    EXPECT_EQ(table.currentRow(), 1);
    // A negative row stands for the current one, which the read before set to 1.
    EXPECT_EQ(table.getString(0, -3), "b");
    EXPECT_EQ(table.GoToNextRow(), 2);
    EXPECT_EQ(table.GoToNextRow(), 2);  // no row after the last
    table.addrow();
    // Adding a row makes it the current one.
    EXPECT_EQ(table.currentRow(), 3);
}

TEST_F(DbfTest, DamagedHeadersGiveNoRowsAndAnErrorText) {
    const std::string file = makeTable();
    addRow("a", 1, false, 0);
    table.setFilename("");
    const std::string good = readFileBytes(file);
    struct Case {
        const char* what;
        std::size_t at;
        // The lengths are given because a plain literal would end at its first zero byte. In order
        // the values are a header length of 32, which leaves no room for the terminator, then
        // 32767, a record length of 0, one of 72 where the widths give 68, and a NAME width of
        // 240.
        std::string bytes;
    } const cases[] = {
        {"header length below 33", 8, std::string("\x20\x00", 2)},
        {"header length past the file", 8, std::string("\xFF\x7F", 2)},
        {"record length 0", 10, std::string("\x00\x00", 2)},
        {"record length not the widths", 10, std::string("\x48\x00", 2)},
        {"a width past the record", 32 + 16, std::string("\xF0", 1)},
    };
    for (const Case& c : cases) {
        // Each case starts from the good bytes, so only one field is wrong at a time.
        std::string bytes = good;
        bytes.replace(c.at, c.bytes.size(), c.bytes);
        writeFileBytes(file, bytes);
        EXPECT_FALSE(table.setFilename(file)) << c.what;
        EXPECT_EQ(table.records(), 0) << c.what;
        EXPECT_FALSE(table.err().empty()) << c.what;
        EXPECT_EQ(table.getString(0, 0), "") << c.what;
        // A table that failed to open must also refuse to grow, or a damaged file would be written
        // to.
        EXPECT_EQ(table.addrow(), -1) << c.what;
    }
    // Twenty bytes are less than the fixed 32-byte part of the header.
    writeFileBytes(file, good.substr(0, 20));
    EXPECT_FALSE(table.setFilename(file));
    EXPECT_FALSE(table.setFilename(path("missing.dbf")));
    writeFileBytes(file, "");
    EXPECT_FALSE(table.setFilename(file));
    EXPECT_EQ(table.cols(), 0);
}

TEST_F(DbfTest, ShortFilesCountTheRecordsPresent) {
    const std::string file = makeTable();
    for (int i = 0; i < 3; ++i) addRow("a", i, false, 0);
    table.setFilename("");
    writeFileBytes(file, readFileBytes(file).substr(0, 161 + 2 * 68 + 30));  // a partial third record
    ASSERT_TRUE(table.setFilename(file));
    // The header still says three, but only complete records count, so the 30 bytes left of the
    // third are not a row.
    EXPECT_EQ(table.records(), 2);
    EXPECT_EQ(table.getString(1, 2), "");
    // The new row is written over the partial record, which keeps the records aligned, and so gets
    // index 2.
    EXPECT_EQ(table.addrow(), 2);
    EXPECT_EQ(get32(readFileBytes(file), 4), 3u);
}

TEST_F(DbfTest, ReadOnlyTablesRefuseEveryWrite) {
    const std::string file = makeTable();
    addRow("a", 1, false, 0);
    table.setFilename("");
    const std::string before = readFileBytes(file);
    // The flag is read when the table is opened, so it is set first.
    table.readonly = true;
    ASSERT_TRUE(table.setFilename(file));
    EXPECT_EQ(table.getString(0, 0), "a");
    EXPECT_EQ(table.addrow(), -1);
    // The refused row must not be counted in memory either.
    EXPECT_EQ(table.records(), 1);
    EXPECT_FALSE(table.setStringValue(0, 0, "b"));
    EXPECT_FALSE(table.deleteRow(0));
    EXPECT_FALSE(table.AddColumn(1, 5, 0, "more"));
    EXPECT_NE(table.err().find("reading only"), std::string::npos);
    EXPECT_EQ(readFileBytes(file), before);

    table.readonly = false;
    ::chmod(file.c_str(), 0444);
    EXPECT_FALSE(table.setFilename(file));  // refused for editing, open for reading
    // The false result alone does not tell this case from a table that could not be read; the
    // error text does, and the cells stay readable.
    EXPECT_NE(table.err().find("read-only on disk"), std::string::npos);
    EXPECT_EQ(table.getString(0, 0), "a");
    EXPECT_FALSE(table.setStringValue(0, 0, "b"));
    EXPECT_EQ(table.addrow(), -1);
    EXPECT_EQ(readFileBytes(file), before);
}

TEST_F(DbfTest, RowsMoveAcrossBlocksWhenTheTableIsLarge) {
    const std::string file = makeTable();
    // 16,000 records of 68 bytes are 1,088,000 bytes.
    constexpr int kRows = 16'000;  // over a megabyte of records
    for (int i = 0; i < kRows; ++i) {
        std::string record(68, ' ');
        const std::string count = std::to_string(i);
        // The number is right-aligned to end at byte 50, the last of COUNT: 42 starts at byte 49.
        record.replace(51 - count.size(), count.size(), count);
        ASSERT_EQ(table.addrowWithData(record), i);
    }
    ASSERT_TRUE(table.insertRow(3));
    EXPECT_EQ(table.getString(1, 2), "2");
    EXPECT_EQ(table.getString(1, 3), "0");  // the new row: a blank flag and zero bytes
    EXPECT_EQ(table.getString(1, 4), "3");
    // The old last row has moved to index 16,000, so the shift reached the end of the file.
    EXPECT_EQ(table.getString(1, kRows), std::to_string(kRows - 1));
    ASSERT_TRUE(table.deleteRow(3));
    // Each row holds its own index again once the inserted row is gone, so a block moved wrongly
    // would show as a mismatch.
    for (int row : {0, 3, 9000, kRows - 1}) EXPECT_EQ(table.getInteger(1, row), row);
    EXPECT_EQ(readFileBytes(file).size(), 161u + 68u * kRows);
    // A ready-made record has to be exactly as long as the table's, or the rows after it would be
    // out of step.
    EXPECT_EQ(table.addrowWithData("short"), -1);
}
