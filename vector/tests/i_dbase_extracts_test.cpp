// Extracts, lists and updates of dBase tables by ID lists, and the export as CSV.
#include <gtest/gtest.h>

#include "dbase_fixture.h"
#include "vector/i_dbase_cells.h"

namespace {

// The first and third names differ only in case, so an ID finds both, while the comma and quotes
// of the second test how lines are split and quoted.
class DbaseExtractsTest : public DbaseTest {
protected:
    // Rows a, "b, c", a again and d; the row of d flagged deleted.
    std::string fourRows() {
        const std::string file = makeTable();
        addRow("a", 1, true, 1.5);
        addRow("b, \"c\"", 2, false, 2);
        addRow("A", 3, true, 0);
        addRow("d", 4, false, 0);
        flagDeleted(file, 3);
        return file;
    }
    // Every call writes the same ids.txt, so a list is valid only until the next call.
    std::string listFile(const std::string& text) {
        const std::string file = path("ids.txt");
        writeFileBytes(file, text);
        return file;
    }
};

}  // namespace

TEST_F(DbaseExtractsTest, ExtractsTakeTheFirstRowOfEachIdFound) {
    fourRows();
    const std::string target = path("extract.dbf");
    TStringList ids;
    // IDs match ignoring case and stop at the first valid row: "A" takes row 0, holding "a", and
    // not row 2.
    for (const char* id : {"d", "A", "none", "b, \"c\""}) ids.add(id);
    ASSERT_TRUE(table.makeExtract(target, ids, 0)) << table.err();
    Tdbf extract;
    ASSERT_TRUE(extract.setFilename(target));
    EXPECT_EQ(extract.records(), 2);  // d is deleted and none is missing
    EXPECT_EQ(get32(readFileBytes(target), 4), 2u);
    EXPECT_EQ(extract.getString(0, 0), "a");
    EXPECT_EQ(extract.getString(0, 1), "b, \"c\"");
    EXPECT_EQ(extract.ColumnName(3), "VALUE");
    extract.setFilename("");

    // A line of the list file is one whole ID here, with its comma and quotes.
    ASSERT_TRUE(table.makeExtract(target, listFile("b, \"c\"\r\n"), 0));
    ASSERT_TRUE(extract.setFilename(target));
    EXPECT_EQ(extract.records(), 1);
    extract.setFilename("");
    EXPECT_FALSE(table.makeExtract(target, TStringList(), 0));
    EXPECT_FALSE(table.makeExtract(target, path("missing.txt"), 0));
}

TEST_F(DbaseExtractsTest, ExtractsByRowNumberCopyTheHeaderAndTheListedRecords) {
    const std::string file = fourRows();
    const std::string target = path("rows.dbf");
    // Row numbers are taken as they come: the deleted row 3 is copied with its flag, 9 and -1 are
    // outside the table and skipped, and row 0 is copied twice, which makes three records.
    ASSERT_TRUE(table.makeExtractFromRowNumbers(target, TiList{3, 0, 9, -1, 0}));
    const std::string bytes = readFileBytes(target), source = readFileBytes(file);
    // The header must match its source except for bytes 4 to 7, which hold the record count.
    EXPECT_EQ(bytes.substr(0, 4), source.substr(0, 4));
    EXPECT_EQ(bytes.substr(8, 161 - 8), source.substr(8, 161 - 8));
    EXPECT_EQ(get32(bytes, 4), 3u);
    EXPECT_EQ(bytes.substr(161), record(file, 3) + record(file, 0) + record(file, 0));
}

TEST_F(DbaseExtractsTest, ListsJoinTheNamedColumnsOfTheRowsFound) {
    fourRows();
    const std::string target = path("list.txt");
    // Values come in the order the columns are named, and the unknown name is passed over. The
    // deleted row d is not listed.
    ASSERT_TRUE(table.listValues("", 0, target, "count, none, name"));
    EXPECT_EQ(readFileBytes(target), "1,a\r\n2,b, \"c\"\r\n3,A\r\n");
    // When none of the names is a column, the rows are written with all their columns.
    ASSERT_TRUE(table.listValues(listFile("A\r\nd\r\nb, \"c\"\r\n"), 0, target, "none"));
    EXPECT_EQ(readFileBytes(target), "a,1,Y,1.50\r\nb, \"c\",2,N,2.00\r\n");
}

TEST_F(DbaseExtractsTest, UpdatesWriteTheValuesOfEachIdFound) {
    fourRows();
    // A line holds the ID and then values for the named columns in order. Row 0 first gets 7 and
    // 9.25; "A,5" then finds the same row, replaces the count and, having no second value, leaves
    // 9.25 alone.
    ASSERT_TRUE(table.updateData(listFile("a,7,9.25\r\nnone,8,1\r\nA,5\r\n"), "count,value", 0)) << table.err();
    EXPECT_EQ(table.getString(1, 0), "5");  // "A" finds row 0 first, after a
    EXPECT_EQ(table.getString(3, 0), "9.25");
    EXPECT_EQ(table.getString(1, 2), "3");
    EXPECT_EQ(table.getString(1, 1), "2");
    // The text has 17 characters and COUNT holds ten, so the update reports failure.
    EXPECT_FALSE(table.updateData(listFile("a,wide number 12345\r\n"), "count", 0));
    EXPECT_FALSE(table.updateData(path("missing.txt"), "count", 0));
}

TEST_F(DbaseExtractsTest, DeletingByIdsRemovesTheRowsFound) {
    fourRows();
    // "A" removes row 0 only. Row d is already flagged, so its ID finds nothing and the record
    // stays in the file, leaving three.
    ASSERT_TRUE(table.deleteData(listFile("A\r\nnone\r\nd\r\n"), 0));
    EXPECT_EQ(table.records(), 3);
    EXPECT_EQ(column(0), (std::vector<std::string>{"b, \"c\"", "A", "d"}));
}

TEST_F(DbaseExtractsTest, AnIdListedTwiceDeletesTwoRowsHoldingIt) {
    fourRows();
    // Each listing removes the first match still there: row 0, then the row holding "A". The third
    // finds none, which is no failure.
    ASSERT_TRUE(table.deleteData(listFile("a\r\na\r\na\r\n"), 0)) << table.err();
    EXPECT_EQ(column(0), (std::vector<std::string>{"b, \"c\"", "d"}));
    EXPECT_EQ(filesInRoot(), 2);
}

TEST_F(DbaseExtractsTest, CsvIsUtf8QuotedWhereItMustAndWithoutDeletedRows) {
    fourRows();
    ASSERT_TRUE(table.setStringValue(0, 0, "Zürich"));
    const std::string target = path("table.csv");
    ASSERT_TRUE(table.saveAsCSV(target, true, {}));
    EXPECT_EQ(readFileBytes(target),
              "NAME,COUNT,FLAG,VALUE\r\n"
              "Zürich,1,Y,1.50\r\n"
              "\"b, \"\"c\"\"\",2,N,2.00\r\n"
              "A,3,Y,0.00\r\n");
    // The chosen rows come out in table order, not list order: row 0 before row 2. Row 3 is
    // deleted and 17 does not exist, so both are skipped.
    ASSERT_TRUE(table.saveAsCSV(target, false, TiList{2, 3, 0, 17}));
    EXPECT_EQ(readFileBytes(target), "Zürich,1,Y,1.50\r\nA,3,Y,0.00\r\n");
    EXPECT_FALSE(table.saveAsCSV(path("no/such/folder/t.csv"), true, {}));
    // The table and the first CSV remain; the failed export has left nothing behind.
    EXPECT_EQ(filesInRoot(), 2);
}
