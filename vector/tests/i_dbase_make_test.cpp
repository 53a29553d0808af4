// New dBase tables from column definitions.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "dbase_fixture.h"
#include "foundation/i_date.h"
#include "platform/testing/python_with.h"
#include "vector/i_dbase_cells.h"

namespace {

class DbaseMakeTest : public DbaseTest {};

}  // namespace

// dbfread, which refuses a logical column of any width but 1, reads the table back.
TEST_F(DbaseMakeTest, AnIndependentReaderReadsTheTableWithItsLogicalColumn) {
    const std::string python = plat::testing::pythonWith("dbfread");
    if (python.empty()) GTEST_SKIP() << "python3 with dbfread is not installed";
    const std::string file = makeTable();
    addRow("alpha", 7, true, 1.5);
    addRow("beta", -2, false, 0);
    table.setFilename("");
    const char* const script =
        "import sys, dbfread\n"
        "t = dbfread.DBF(sys.argv[1], encoding='cp850')\n"
        "print(','.join(f'{f.name}:{f.type}:{f.length}' for f in t.fields))\n"
        "for r in t: print('|'.join(repr(v) for v in r.values()))\n";
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker(python, {"-c", script, file}, output)) << output;
    // The reader turns a numeric cell with a decimal point into a float, so the 0 stored as 0.00
    // comes back as 0.0 while COUNT stays an integer.
    EXPECT_EQ(output, "NAME:C:40,COUNT:N:10,FLAG:L:1,VALUE:N:16\n'alpha'|7|True|1.5\n'beta'|-2|False|0.0\n");
}

TEST_F(DbaseMakeTest, FourColumnsGiveTheirFixedWidthsAndTheLayout) {
    Tcolumns columns;
    makeColumns(columns);
    TdbfMake make;
    make.add(columns);
    const std::string file = path("four.dbf");
    ASSERT_TRUE(make.save(file));
    EXPECT_EQ(make.reclength, 68);
    const std::string bytes = readFileBytes(file);
    // No rows yet, so the file is the header alone: 32 bytes, four descriptors of 32 and the
    // terminator.
    ASSERT_EQ(bytes.size(), 161u);
    // The first byte is the version; 3 marks a dBase III table without a memo file.
    EXPECT_EQ(bytes[0], 3);
    TSystemTime now;
    plat::tryDecodeDateTime(dateman->LocalTime(), now);
    // One byte holds the years since 1900. It is read as unsigned because values from 128 on,
    // reached in 2028, would be negative in a signed char.
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), now.year - 1900);
    EXPECT_EQ(bytes[2], now.month);
    EXPECT_EQ(bytes[3], now.day);
    EXPECT_EQ(get32(bytes, 4), 0u);
    // The lengths of header and record are 16-bit numbers at offsets 8 and 10; readers find the
    // first record by the former.
    EXPECT_EQ(get16(bytes, 8), 161u);
    EXPECT_EQ(get16(bytes, 10), 68u);
    EXPECT_EQ(bytes.substr(12, 20), std::string(20, '\0'));
    // This byte ends the list of descriptors and is the last one of the header. No end-of-file
    // byte follows it.
    EXPECT_EQ(bytes[160], '\x0D');
    EXPECT_EQ(bytes.find('\x1A'), std::string::npos);

    struct Expected {
        const char* name;
        char letter;
        int width, decplaces;
    } const expected[] = {{"NAME", 'C', 40, 0}, {"COUNT", 'N', 10, 0}, {"FLAG", 'L', 1, 0}, {"VALUE", 'N', 16, 2}};
    for (int i = 0; i < 4; ++i) {
        const std::string d = bytes.substr(32 + 32 * static_cast<std::size_t>(i), 32);
        const Expected& e = expected[i];
        EXPECT_EQ(d.substr(0, 11), std::string(e.name) + std::string(11 - std::string(e.name).size(), '\0'));
        EXPECT_EQ(d[11], e.letter);
        EXPECT_EQ(d.substr(12, 4), std::string(4, '\0'));
        EXPECT_EQ(d[16], e.width);
        EXPECT_EQ(d[17], e.decplaces);
        EXPECT_EQ(d.substr(18), std::string(14, '\0'));
        const Tcolumn& c = *columns.getitem(i);  // the caller's columns carry what was written
        EXPECT_EQ(c.dbfwidth, e.width);
        EXPECT_EQ(c.width, e.width);
        EXPECT_EQ(c.decplaces, e.decplaces);
        // The tag links a caller's column to its index in the new table.
        EXPECT_EQ(c.tag, i);
    }
}

TEST_F(DbaseMakeTest, NamesAreCutUpperCasedAndBlanksBecomeUnderscores) {
    // The cut is to 11 bytes in the code page, and allowLowerCase only keeps the case: blanks
    // still turn into underscores.
    struct Case {
        const char* name;
        bool allowLowerCase;
        std::string stored;
    } const cases[] = {
        {"road name 2024x", false, "ROAD_NAME_2"},
        {"road name 2024x", true, "road_name_2"},
        {"Höhe", false, "H\x94HE"},  // ö in code page 850; only a to z change case
        {"x", false, "X"},
    };
    for (const Case& c : cases) {
        TdbfMake make;
        make.allowLowerCase = c.allowLowerCase;
        // Adding returns the index of the new column, here the first.
        EXPECT_EQ(make.add(c.name, 'C', 10, 0), 0);
        const std::string file = path("names.dbf");
        ASSERT_TRUE(make.save(file));
        const std::string bytes = readFileBytes(file);
        EXPECT_EQ(bytes.substr(32, 11), c.stored + std::string(11 - c.stored.size(), '\0')) << c.name;
    }
}

TEST_F(DbaseMakeTest, ColumnsOfOtherTypesKeepTheirWidthOrGetTheirTypes) {
    Tcolumns columns;
    Tcolumn& date = *columns.Add(9);
    date.name = "when";
    // A dBase width already set is kept: this column stays 5 wide, where the date and the memo
    // column get 8 and 10 from their types.
    Tcolumn& small = *columns.Add(2);
    small.name = "small";
    small.dbfwidth = 5;
    small.decplaces = 0;
    Tcolumn& memo = *columns.Add(16);
    memo.name = "memo";
    TdbfMake make;
    make.add(columns);
    ASSERT_TRUE(make.save(path("types.dbf")));
    const std::string bytes = readFileBytes(path("types.dbf"));
    // Descriptors start at 32, 64 and 96, with the letter at byte 11 and the width at byte 16 of
    // each.
    EXPECT_EQ(bytes[32 + 11], 'D');
    EXPECT_EQ(bytes[32 + 16], 8);  // a column without dBase width gets its type's
    EXPECT_EQ(date.dbfwidth, 8);
    EXPECT_EQ(bytes[64 + 11], 'N');
    EXPECT_EQ(bytes[64 + 16], 5);
    EXPECT_EQ(bytes[96 + 11], 'M');
    EXPECT_EQ(bytes[96 + 16], 10);

    TdbfMake single;
    Tcolumn text;
    text.settype(1);  // width 200
    EXPECT_EQ(single.add(text), 0);
    EXPECT_EQ(text.tag, 0);
    // A column with neither width set falls back to 40 bytes, which the record length below
    // includes.
    text.width = 0;
    EXPECT_EQ(single.add(text), 1);
    ASSERT_TRUE(single.save(path("single.dbf")));
    // 200 does not fit a signed char, hence the cast.
    EXPECT_EQ(static_cast<unsigned char>(readFileBytes(path("single.dbf"))[32 + 16]), 200);
    EXPECT_EQ(single.reclength, 1 + 200 + 40);
}

TEST_F(DbaseMakeTest, WidthsOutsideOneTo255AreRefused) {
    TdbfMake make;
    // The width is stored in a single byte, so 256 cannot be written. Zero is refused too, as are
    // more decimals than the cell has bytes.
    EXPECT_EQ(make.add("wide", 'C', 256, 0), -1);
    EXPECT_NE(make.err().find("refused"), std::string::npos);
    EXPECT_EQ(make.add("none", 'C', 0, 0), -1);
    EXPECT_EQ(make.add("dec", 'N', 4, 5), -1);
    // Refused columns take no index, so the valid one added at the end still gets 0.
    EXPECT_EQ(make.count(), 0);
    Tcolumns columns;
    Tcolumn& c = *columns.Add(2);
    c.dbfwidth = 300;
    make.add(columns);
    // When a whole list is added, a tag of -1 tells the caller which column was left out.
    EXPECT_EQ(c.tag, -1);
    EXPECT_EQ(make.add("ok", 'C', 255, 0), 0);
}

TEST_F(DbaseMakeTest, SavingWithoutColumnsOrTargetFails) {
    TdbfMake none;
    EXPECT_FALSE(none.save(path("none.dbf")));
    EXPECT_FALSE(std::filesystem::exists(path("none.dbf")));

    TdbfMake make;
    make.add("a", 'C', 3, 0);
    EXPECT_FALSE(make.save(path("no/such/folder/a.dbf")));
    EXPECT_NE(make.err().find("could not be created"), std::string::npos);
    const std::string locked = path("locked.dbf");
    writeFileBytes(locked, "old");
    ::chmod(locked.c_str(), 0444);
    // A file marked read-only is refused and keeps its content, although replacing it by a rename
    // would only need write access to the folder.
    EXPECT_FALSE(make.save(locked));
    EXPECT_EQ(readFileBytes(locked), "old");

    const std::string old = path("old.dbf");
    writeFileBytes(old, std::string(500, 'x'));
    EXPECT_TRUE(make.save(old));
    // The new table replaces the 500 old bytes completely: header, one descriptor and terminator
    // make 65.
    EXPECT_EQ(readFileBytes(old).size(), 32u + 32 + 1);
    // Only locked.dbf and old.dbf are there.
    EXPECT_EQ(filesInRoot(), 2);  // no temporary file is left
}
