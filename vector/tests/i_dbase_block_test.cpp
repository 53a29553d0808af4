// dBase reads through the block of records: the table's own writes, another handle's writes
// and rebuilds all show in what is read next.
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "dbase_fixture.h"
#include "vector/i_dbase_cells.h"

namespace {

// 2000 * 68 is 136000 bytes against 65536 in a block. A block holds 963 whole records, so rows 3
// and 1500 cannot share one.
constexpr int kBlockTestRows = 2000;  // more than one 64 KiB block of 68-byte records

class DbfBlockTest : public DbaseTest {
protected:
    // The four-column table with rows named "r<i>", count i, flag and value 0.
    std::string makeRows() {
        const std::string file = makeTable();
        for (int i = 0; i < kBlockTestRows; ++i) {
            // The leading blank is dBase's mark for a record that is not deleted. With widths 40,
            // 10, 1 and 16 it makes the 68 bytes.
            const std::string record = " " + paddedCell("r" + std::to_string(i), 40, false) +
                                       paddedCell(std::to_string(i), 10, true) + "N" + paddedCell("0.00", 16, true);
            EXPECT_EQ(table.addrowWithData(record), i) << table.err();
        }
        return file;
    }
    // Every name read, so that the block holds rows when the next operation starts.
    void readAll(Tdbf& t) {
        // The loop ends in the last rows, so row 3 is read once more to bring back the block that
        // the tests then change.
        for (int row = 0; row < t.records(); ++row) t.getString(0, row);
        t.getString(0, 3);
    }
    // A block younger than kFreshMs may be used without looking at the file again; the 10 ms more
    // puts its age clearly past that.
    static void waitTillBlockIsOld() {
        std::this_thread::sleep_for(std::chrono::milliseconds(TrecordBlock::kFreshMs + 10));
    }
};

struct TcellExpected {
    int col, row;
    const char* text;
};

}  // namespace

TEST_F(DbfBlockTest, TheTablesOwnWritesShowAtOnce) {
    struct Case {
        const char* what;
        std::function<bool(Tdbf&)> change;
        std::vector<TcellExpected> cells;
        int records;
    } const cases[] = {
        {"a cell", [](Tdbf& t) { return t.setStringValue(0, 3, "changed"); }, {{0, 3, "changed"}, {0, 4, "r4"}},
         kBlockTestRows},
        {"a row added",
         [](Tdbf& t) { return t.addrow() == kBlockTestRows && t.setStringValue(0, kBlockTestRows, "new"); },
         {{0, kBlockTestRows, "new"}, {1, kBlockTestRows - 1, "1999"}},
         kBlockTestRows + 1},
        {"a row inserted", [](Tdbf& t) { return t.insertRow(1); }, {{0, 1, ""}, {0, 2, "r1"}, {1, 3, "2"}},
         kBlockTestRows + 1},
        {"a row deleted", [](Tdbf& t) { return t.deleteRow(0); }, {{0, 0, "r1"}, {0, 1998, "r1999"}},
         kBlockTestRows - 1},
        {"rows swapped across blocks", [](Tdbf& t) { return t.Swaprows(3, 1500); },
         {{0, 3, "r1500"}, {0, 1500, "r3"}}, kBlockTestRows},
        {"columns swapped", [](Tdbf& t) { return t.swapColumns(0, 1); }, {{0, 3, "3"}, {1, 3, "r3"}}, kBlockTestRows},
        {"a column deleted (a rebuild)", [](Tdbf& t) { return t.DeleteColumn(0); }, {{0, 3, "3"}, {0, 1999, "1999"}},
         kBlockTestRows},
    };
    // Each case starts from a new table, and the rows are read before the change. Without that
    // read no old rows would be held, and a change that failed to renew the block would go
    // unnoticed.
    for (const Case& c : cases) {
        makeRows();
        readAll(table);
        ASSERT_TRUE(c.change(table)) << c.what << ": " << table.err();
        EXPECT_EQ(table.records(), c.records) << c.what;
        for (const TcellExpected& cell : c.cells)
            EXPECT_EQ(table.getString(cell.col, cell.row), cell.text) << c.what << " row " << cell.row;
    }
}

TEST_F(DbfBlockTest, AnotherHandlesWriteShowsOnceTheBlockIsOld) {
    const std::string file = makeRows();
    readAll(table);
    Tdbf other;
    ASSERT_TRUE(other.setFilename(file));
    ASSERT_TRUE(other.setStringValue(0, 3, "elsewhere")) << other.err();
    ASSERT_TRUE(other.setIntegerValue(1, 1990, -5)) << other.err();
    // Before this wait the table may still answer "r3" from its block, so only reads after it are
    // checked.
    waitTillBlockIsOld();
    EXPECT_EQ(table.getString(0, 3), "elsewhere");
    EXPECT_EQ(table.getInteger(1, 1990), -5);
    other.setFilename("");
}

// There is no wait here, so the table's block may still hold "r3" when the change starts. A change
// that moved bytes from the block would write the old text back over "theirs".
TEST_F(DbfBlockTest, AWriteStartsFromWhatAnotherHandleWroteJustBefore) {
    struct Case {
        const char* what;
        std::function<bool(Tdbf&)> change;
        // Swapping rows 3 and 4 carries the text to row 4; the other two changes leave it in row
        // 3.
        int row;  // whose record must hold the other handle's text
    } const cases[] = {
        {"swapped", [](Tdbf& t) { return t.Swaprows(3, 4); }, 4},
        {"copied", [](Tdbf& t) { return t.insertRowAsCopy(3); }, 3},
        {"columns swapped", [](Tdbf& t) { return t.swapColumns(0, 1); }, 3},
    };
    for (const Case& c : cases) {
        const std::string file = makeRows();
        readAll(table);
        Tdbf other;
        ASSERT_TRUE(other.setFilename(file));
        ASSERT_TRUE(other.setStringValue(0, 3, "theirs")) << other.err();
        other.setFilename("");
        ASSERT_TRUE(c.change(table)) << c.what << ": " << table.err();
        // The record is taken from the file, not through the table, and searched whole because
        // swapping columns moves the text within it.
        EXPECT_NE(record(file, c.row).find("theirs"), std::string::npos) << c.what;
    }
}
