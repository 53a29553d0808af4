// Restructuring dBase tables.
#include <gtest/gtest.h>

#include "dbase_fixture.h"
#include "vector/i_dbase_cells.h"

namespace {

// The expected offsets follow from the fixture's table: a record is one deletion flag, NAME at
// byte 1 (40 bytes), COUNT at 41 (10), FLAG at 51 (1) and VALUE at 52 (16), 68 bytes in all. The
// header is 32 bytes, four descriptors of 32 and a terminator, so records start at 161.
class DbaseColumnsTest : public DbaseTest {
protected:
    // Three rows of the four-column table, the middle one flagged deleted.
    std::string threeRows() {
        const std::string file = makeTable();
        addRow("alpha", 1, true, 1.5);
        addRow("beta", 2, false, 2.5);
        addRow("gamma", 3, true, 3.5);
        flagDeleted(file, 1);
        return file;
    }
    // A one-column table of that letter and width whose cell holds text.
    std::string oneCell(char letter, int width, int decplaces, const std::string& text) {
        TdbfMake make;
        make.add("c", letter, width, decplaces);
        const std::string file = path("one.dbf");
        EXPECT_TRUE(make.save(file));
        EXPECT_TRUE(table.setFilename(file));
        table.addrow();
        // Cell calls take the column first, then the row.
        EXPECT_TRUE(table.setStringValue(0, 0, text));
        return file;
    }
};

}  // namespace

TEST_F(DbaseColumnsTest, DeleteColumnKeepsEveryOtherCellAndFlag) {
    const std::string file = threeRows();
    const std::string before = readFileBytes(file);
    ASSERT_TRUE(table.DeleteColumn(1)) << table.err();
    EXPECT_EQ(table.cols(), 3);
    // COUNT's ten bytes leave the record, 68 - 10 = 58, and its descriptor leaves the header, 161
    // - 32 = 129.
    EXPECT_EQ(table.recordsize, 58);
    EXPECT_EQ(table.headersize, 129);
    EXPECT_EQ(table.records(), 3);
    EXPECT_EQ(table.ColumnName(1), "FLAG");
    for (int row = 0; row < 3; ++row) {
        const std::string old = before.substr(161 + 68 * static_cast<std::size_t>(row), 68);
        // Bytes 0 to 40 are the flag and NAME, bytes 41 to 50 the deleted COUNT, and the rest must
        // follow unchanged.
        EXPECT_EQ(record(file, row), old.substr(0, 41) + old.substr(51)) << row;
    }
    EXPECT_EQ(get32(readFileBytes(file), 4), 3u);
    EXPECT_EQ(filesInRoot(), 1);  // the rebuild left no temporary file
}

TEST_F(DbaseColumnsTest, ARebuildRemovesTheTemporaryAKilledRebuildLeft) {
    const std::string file = threeRows();
    // The name is the one a rebuild of this table uses for its temporary, so the next rebuild has
    // to cope with it and leave only the table.
    writeFileBytes(file + ".saving", "the start of a table");
    ASSERT_TRUE(table.DeleteColumn(1)) << table.err();
    EXPECT_EQ(table.getString(0, 2), "gamma");
    EXPECT_EQ(filesInRoot(), 1);
}

TEST_F(DbaseColumnsTest, InsertedColumnsGetTheirTypesLetterWidthAndLeftAlignedDefault) {
    // Only the text column (type 1) takes the width asked for; the others ignore the 30. Type 6
    // gets 12 bytes plus its decimals, 14 for two, while type 3 stays at 12 and drops its
    // decimals, as the text column drops its three.
    struct Case {
        int dType, width, dplaces;
        char letter;
        int stored, decimals;
        std::string cell;
    } const cases[] = {
        {3, 30, 2, 'N', 12, 0, "0           "},
        {2, 30, 0, 'N', 12, 0, std::string(12, ' ')},
        {5, 30, 0, 'L', 1, 0, "N"},
        {6, 30, 2, 'N', 14, 2, "0.00          "},
        {9, 30, 0, 'D', 8, 0, todayStamp()},
        {1, 7, 3, 'C', 7, 0, std::string(7, ' ')},
    };
    for (const Case& c : cases) {
        // A fresh table for each case keeps the new column's neighbours, and so the offsets below,
        // the same.
        const std::string file = threeRows();
        ASSERT_TRUE(table.InsertColumn(1, c.dType, c.width, c.dplaces, "new one")) << c.dType;
        EXPECT_EQ(table.ColumnName(1), "NEW_ONE");
        EXPECT_EQ(table.ColumnWidth(1), c.stored) << c.dType;
        EXPECT_EQ(table.ColumnDecPlaces(1), c.decimals) << c.dType;
        // The new column has the second descriptor, at 32 + 32, and the letter is byte 11 within a
        // descriptor.
        EXPECT_EQ(readFileBytes(file)[32 + 32 + 11], c.letter) << c.dType;
        // The new cell takes over offset 41, right after NAME, and pushes COUNT to column 2.
        for (int row = 0; row < 3; ++row) EXPECT_EQ(record(file, row).substr(41, c.cell.size()), c.cell) << c.dType;
        EXPECT_EQ(table.getString(0, 2), "gamma");
        EXPECT_EQ(table.getString(2, 2), "3");
        EXPECT_EQ(record(file, 1)[0], '*');
    }
    // An index of -1 and one equal to the column count both append, as AddColumn does, so the five
    // columns become eight and LAST stands third from the end.
    ASSERT_TRUE(table.InsertColumn(-1, 1, 3, 0, "last"));
    ASSERT_TRUE(table.InsertColumn(table.cols(), 1, 3, 0, "later"));
    ASSERT_TRUE(table.AddColumn(1, 3, 0, "end"));
    EXPECT_EQ(table.ColumnName(table.cols() - 3), "LAST");
    EXPECT_EQ(table.ColumnName(table.cols() - 1), "END");
}

TEST_F(DbaseColumnsTest, AFailedRebuildLeavesTheTableAsItWas) {
    const std::string file = threeRows();
    // A width has to fit the descriptor's single byte, so 300 is turned down before a column is
    // added.
    EXPECT_FALSE(table.InsertColumn(0, 1, 300, 0, "wide"));
    EXPECT_NE(table.err().find("refused"), std::string::npos);
    ASSERT_TRUE(table.setStringValue(0, 0, "12345678901234567890"));
    // Taken after the edit, because a failed amendment must keep the twenty digits, not bring back
    // the earlier cell.
    const std::string edited = readFileBytes(file);
    EXPECT_FALSE(table.AmendColumn(0, 3, 12, 0, "name"));  // twenty digits do not fit twelve
    EXPECT_NE(table.err().find("does not fit"), std::string::npos);
    EXPECT_EQ(readFileBytes(file), edited);
    EXPECT_EQ(table.cols(), 4);
    EXPECT_EQ(table.getString(0, 2), "gamma");
    EXPECT_EQ(filesInRoot(), 1);
}

// The inserted type 3 column is stored 12 wide and the amendment asks for 12 again, so the records
// need no rewriting and even the cells' old text stays without decimals.
TEST_F(DbaseColumnsTest, AmendingAtTheSameWidthChangesOnlyTheDescriptor) {
    const std::string file = threeRows();
    ASSERT_TRUE(table.InsertColumn(-1, 3, 0, 0, "total"));
    const std::string cells = readFileBytes(file).substr(table.headersize);
    ASSERT_TRUE(table.AmendColumn(4, 6, 12, 2, "sum of all"));
    const std::string bytes = readFileBytes(file);
    EXPECT_EQ(bytes.substr(table.headersize), cells);
    // The fifth descriptor starts at 32 + 4 * 32 = 160; its name field is 11 bytes, filled up with
    // zeros.
    EXPECT_EQ(bytes.substr(32 * 5, 11), std::string("SUM_OF_ALL") + '\0');
    EXPECT_EQ(bytes[32 * 5 + 11], 'N');
    EXPECT_EQ(bytes[32 * 5 + 17], 2);
    EXPECT_EQ(table.ColumnName(4), "SUM_OF_ALL");
    // Types 3 and 6 share the letter N, and the decimals tell them apart.
    EXPECT_EQ(table.ColumnType(4), 6);
    EXPECT_EQ(table.columns.getitem(4)->decplaces, 2);
}

TEST_F(DbaseColumnsTest, AmendedCellsAreConvertedByTheirOldAndNewLetters) {
    // Going to a logical cell, a text counts by its first letter in either case and a number by
    // being nonzero. A logical becomes Yes or No as text and 1 or 0 as a number, and a text that
    // is no number becomes zero. Numbers are right-aligned in 12 bytes plus the decimals, so
    // "12.34" with three decimals gives "12.340" in 15 bytes. A text amended to a date is copied
    // without being checked.
    struct Case {
        char letter;
        int width, decplaces;
        const char* text;
        int dType, newWidth, dplaces;
        std::string cell;
    } const cases[] = {
        {'C', 10, 0, "abcdefgh", 1, 5, 0, "abcde"},
        {'C', 10, 0, "abcd", 1, 6, 0, "abcd  "},
        {'C', 10, 0, "yes", 5, 2, 0, "Y"},
        {'C', 10, 0, "Yak", 5, 2, 0, "Y"},
        {'C', 10, 0, "no", 5, 2, 0, "N"},
        {'C', 10, 0, " 12.5", 6, 2, 1, "         12.5"},
        {'C', 10, 0, "abc", 6, 2, 1, "          0.0"},
        {'L', 1, 0, "Y", 1, 3, 0, "Yes"},
        {'L', 1, 0, "N", 1, 3, 0, "No "},
        {'L', 1, 0, "Y", 3, 3, 0, "           1"},
        {'L', 1, 0, "N", 6, 3, 2, "          0.00"},
        {'N', 8, 2, "    0.00", 5, 2, 0, "N"},
        {'N', 8, 2, "    3.50", 5, 2, 0, "Y"},
        {'N', 8, 2, "   12.34", 3, 2, 0, "          12"},
        {'N', 8, 2, "   12.34", 6, 2, 3, "         12.340"},
        {'D', 8, 0, "20240305", 1, 10, 0, "20240305  "},
        {'C', 10, 0, "hello", 9, 2, 0, "hello   "},
    };
    for (const Case& c : cases) {
        const std::string file = oneCell(c.letter, c.width, c.decplaces, c.text);
        ASSERT_TRUE(table.AmendColumn(0, c.dType, c.newWidth, c.dplaces, "c")) << c.letter << " " << c.text;
        // With a single column, what follows the flag byte is the whole cell, so padding and width
        // are compared too.
        EXPECT_EQ(record(file, 0).substr(1), c.cell) << c.letter << " " << c.text << " to " << c.dType;
    }
}

TEST_F(DbaseColumnsTest, RenamingWritesTheDescriptorsName) {
    const std::string file = threeRows();
    ASSERT_TRUE(table.renameColumn(0, "road name 2024x"));
    // The first 11 characters fill the name field completely, leaving no room for a closing zero.
    EXPECT_EQ(readFileBytes(file).substr(32, 11), "ROAD_NAME_2");
    EXPECT_EQ(table.ColumnName(0), "ROAD_NAME_2");
    ASSERT_TRUE(table.renameColumn(0, "n"));
    // A shorter name must clear the rest of the field, or the tail of ROAD_NAME_2 would still be
    // there.
    EXPECT_EQ(readFileBytes(file).substr(32, 11), "N" + std::string(10, '\0'));
    // The flag is set before the table is opened again; the rename then succeeds in memory only,
    // and the file keeps N.
    table.readonly = true;
    ASSERT_TRUE(table.setFilename(file));
    EXPECT_TRUE(table.renameColumn(0, "only here"));
    EXPECT_EQ(table.ColumnName(0), "ONLY_HERE");
    EXPECT_EQ(readFileBytes(file).substr(32, 1), "N");
}

TEST_F(DbaseColumnsTest, SwappingColumnsMovesCellsAndKeepsFlags) {
    const std::string file = threeRows();
    ASSERT_TRUE(table.swapColumns(0, 3)) << table.err();
    EXPECT_EQ(table.ColumnName(0), "VALUE");
    EXPECT_EQ(table.ColumnName(3), "NAME");
    EXPECT_EQ(table.getString(0, 2), "3.50");
    EXPECT_EQ(table.getString(3, 2), "gamma");
    EXPECT_EQ(table.getString(1, 2), "3");
    EXPECT_EQ(record(file, 1)[0], '*');
    // VALUE's 16 bytes now come first, straight after the flag.
    EXPECT_EQ(record(file, 0).substr(1, 16), "            1.50");
    // A second table object reads the descriptors from disk, which shows that the swap is in the
    // file and not just in the first object's columns.
    Tdbf again;
    ASSERT_TRUE(again.setFilename(file));
    EXPECT_EQ(again.ColumnName(0), "VALUE");
    EXPECT_EQ(again.ColumnWidth(0), 16);
    EXPECT_EQ(again.getString(3, 0), "alpha");
    again.setFilename("");

    // From VALUE, COUNT, FLAG, NAME the first move gives VALUE, COUNT, NAME, FLAG and the second
    // VALUE, NAME, COUNT, FLAG. The outermost columns have nowhere to go and are refused.
    ASSERT_TRUE(table.MoveColumnLeft(3));
    EXPECT_EQ(table.ColumnName(2), "NAME");
    ASSERT_TRUE(table.MoveColumnRight(1));
    EXPECT_EQ(table.ColumnName(1), "NAME");
    EXPECT_FALSE(table.MoveColumnLeft(0));
    EXPECT_FALSE(table.MoveColumnRight(3));
    EXPECT_EQ(table.getString(1, 0), "alpha");

    table.readonly = true;
    ASSERT_TRUE(table.setFilename(file));
    EXPECT_FALSE(table.swapColumns(0, 1));  // names and cells would no longer match
    EXPECT_EQ(table.ColumnName(1), "NAME");
}

TEST_F(DbaseColumnsTest, AppendedColumnsTakeTheirTypesDefault) {
    const std::string file = threeRows();
    const std::string definition = path("more.txt");
    // A line gives name, width, letter and decimals. Count is already in the table and Rate
    // repeats the line before it, both ignoring case, so only two of the four columns are added.
    writeFileBytes(definition, "extra, 6, C, 0\r\ncount, 5, N, 0\r\nrate, 8, N, 2\r\nRate, 4, N, 0\r\n");
    ASSERT_TRUE(table.appendcolumns(definition)) << table.err();
    ASSERT_EQ(table.cols(), 6);
    EXPECT_EQ(table.ColumnName(4), "EXTRA");
    EXPECT_EQ(table.ColumnName(5), "RATE");
    EXPECT_EQ(table.ColumnType(5), 6);
    // The new cells follow the old 68 bytes: six blanks for the text and a right-aligned zero in
    // eight bytes.
    EXPECT_EQ(record(file, 2).substr(68), std::string(6, ' ') + "    0.00");
    EXPECT_EQ(record(file, 1)[0], '*');
    EXPECT_EQ(table.getString(0, 2), "gamma");
    EXPECT_FALSE(table.appendcolumns(path("missing.txt")));
    writeFileBytes(definition, "name, 3, C, 0\r\n");
    EXPECT_TRUE(table.appendcolumns(definition));  // nothing new
    EXPECT_EQ(table.cols(), 6);
}

TEST_F(DbaseColumnsTest, AColumnNamedLikeAnExistingOneIsRefused) {
    const std::string file = threeRows();
    const std::string before = readFileBytes(file);
    struct Case {
        const char* name;
        bool refused;
    } const cases[] = {
        {"name", true}, {"Count", true}, {"VALUE", true}, {"flag and more", false}, {"Flag_and_Mo", true},
    };
    // The order of the cases matters: "flag and more" is cut to FLAG_AND_MO and inserted, and that
    // column is what the last case collides with. Names are therefore compared in their stored
    // form, after cutting and replacing blanks.
    for (const Case& c : cases) EXPECT_EQ(table.InsertColumn(1, 1, 5, 0, c.name), !c.refused) << c.name;
    EXPECT_NE(table.err().find("already has a column FLAG_AND_MO"), std::string::npos) << table.err();
    EXPECT_EQ(table.cols(), 5);
    ASSERT_TRUE(table.DeleteColumn(1));
    // Deleting the one inserted column has to restore header, cells and flags byte for byte.
    EXPECT_EQ(readFileBytes(file), before);
}

TEST_F(DbaseColumnsTest, NamesStoredInLowerCaseAreMatchedIgnoringCase) {
    TdbfMake make;
    // Without this the names would be stored in upper case and the comparison would not be put to
    // the test.
    make.allowLowerCase = true;
    make.add("extra", 'C', 6, 0);
    make.add("rate", 'N', 8, 2);
    const std::string file = path("lower.dbf");
    ASSERT_TRUE(make.save(file));
    ASSERT_TRUE(table.setFilename(file));
    table.addrow();
    const std::string before = readFileBytes(file);
    const std::string definition = path("more.txt");
    writeFileBytes(definition, "EXTRA, 6, C, 0\r\nRate, 4, N, 0\r\n");
    EXPECT_TRUE(table.appendcolumns(definition)) << table.err();  // nothing new
    // The refusal must come before any rebuild, as the bytes are compared with the earlier ones
    // below.
    EXPECT_FALSE(table.InsertColumn(0, 1, 5, 0, "Extra"));
    EXPECT_EQ(table.cols(), 2);
    EXPECT_EQ(readFileBytes(file), before);
}
