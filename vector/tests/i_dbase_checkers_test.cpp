// Tables we write, read back cell for cell by two independent readers: GDAL's ogrinfo (with
// SHAPE_ENCODING naming the code page) and shapelib's dbfdump (raw cells, decoded here).
// Each sweep puts all its cases as rows of one table, so each reader runs once a sweep.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "dbase_fixture.h"
#include "platform/process.h"
#include "platform/text_encoding.h"
#include "platform/testing/checker_run.h"
#include "vector/i_dbase_cells.h"

namespace {

using Record = std::map<std::string, std::string>;  // field name -> text as the reader gives it

bool haveCheckers() { return !plat::findExecutable("ogrinfo").empty() && !plat::findExecutable("dbfdump").empty(); }

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

std::string withoutEndBlanks(const std::string& s) {
    const std::size_t first = s.find_first_not_of(' '), last = s.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

// "OGRFeature(t):0" opens a record, "  NAME (String) = value" is one field.
std::vector<Record> ogrinfoRecords(const std::string& file, const std::string& encoding) {
    std::string output;
    EXPECT_TRUE(plat::testing::runChecker(
        "ogrinfo", {"-ro", "-al", "-q", "--config", "SHAPE_ENCODING", encoding, file}, output));
    std::vector<Record> records;
    for (const std::string& line : lines(output)) {
        if (line.rfind("OGRFeature(", 0) == 0) records.emplace_back();
        const std::size_t type = line.find(" ("), equals = line.find(") = ");
        if (records.empty() || line.rfind("  ", 0) != 0 || type == std::string::npos || equals == std::string::npos)
            continue;
        records.back()[line.substr(2, type - 2)] = line.substr(equals + 4);
    }
    return records;
}

struct Dump {
    std::vector<std::string> fields;  // "Type=C, Title=`NAME', Width=40, Decimals=0"
    std::vector<Record> records;
};

// "Field 0: ..." lines, then "Record: 0" and "NAME: raw cell" lines, names and cells in
// codePage.
Dump dbfdumpRecords(const std::string& file, const std::string& codePage) {
    std::string output, text;
    EXPECT_TRUE(plat::testing::runChecker("dbfdump", {"-h", "-r", "-m", file}, output));
    // dbfdump prints stray bytes, line ends among them, as the type name of a date field:
    // the type names are dropped ("Type=D, Title=...").
    for (std::size_t at = output.find("Type="); at != std::string::npos; at = output.find("Type=", at + 1)) {
        const std::size_t name = at + 6, title = output.find(", Title=", name);
        if (title != std::string::npos && output[name] == '/') output.erase(name, title - name);
    }
    EXPECT_TRUE(plat::codePageToUtf8(output, codePage, text));
    Dump dump;
    for (const std::string& line : lines(text)) {
        if (line.rfind("Field ", 0) == 0) {
            dump.fields.push_back(line.substr(line.find(": ") + 2));
        } else if (line.rfind("Record: ", 0) == 0) {
            dump.records.emplace_back();
        } else if (const std::size_t colon = line.find(": "); !dump.records.empty() && colon != std::string::npos) {
            dump.records.back()[line.substr(0, colon)] = withoutEndBlanks(line.substr(colon + 2));
        }
    }
    return dump;
}

// A cell as we wrote or read it: its letter and text, empty for a cell that holds nothing.
struct Cell {
    char letter;
    std::string text;
};

// What ogrinfo shows of a cell: (null) or no field for an empty one, dates with slashes,
// numbers as numbers.
void expectOgr(const Record& record, const std::string& name, const Cell& cell, const std::string& where) {
    const auto found = record.find(name);
    if (cell.text.empty()) {
        EXPECT_TRUE(found == record.end() || found->second == "(null)") << where << " " << found->second;
        return;
    }
    ASSERT_NE(found, record.end()) << where;
    if (cell.letter == 'N')
        EXPECT_DOUBLE_EQ(std::stod(found->second), std::stod(cell.text)) << where;
    else if (cell.letter == 'D')
        EXPECT_EQ(found->second, cell.text.substr(0, 4) + "/" + cell.text.substr(4, 2) + "/" + cell.text.substr(6)) << where;
    else
        EXPECT_EQ(found->second, cell.text) << where;
}

// What dbfdump shows of a cell: its raw text, blanks taken off; "(NULL)" for an empty number.
void expectDump(const Record& record, const std::string& name, const Cell& cell, const std::string& where) {
    const auto found = record.find(name);
    ASSERT_NE(found, record.end()) << where;
    if (cell.letter == 'N' && !cell.text.empty())
        EXPECT_DOUBLE_EQ(std::stod(found->second), std::stod(cell.text)) << where;
    else
        EXPECT_EQ(found->second, cell.text) << where;
}

class DbaseCheckersTest : public DbaseTest {
protected:
    void SetUp() override {
        DbaseTest::SetUp();
        if (!haveCheckers()) GTEST_SKIP() << "ogrinfo (gdal-bin) or dbfdump (shapelib) is not installed";
    }

    // Both readers see every row's cells as expected, and the descriptors as the table has them.
    void check(const std::string& file, const std::vector<std::vector<Cell>>& rows, const std::string& encoding,
               const std::string& codePage) {
        const std::vector<Record> ogr = ogrinfoRecords(file, encoding);
        const Dump dump = dbfdumpRecords(file, codePage);
        ASSERT_EQ(ogr.size(), rows.size());
        ASSERT_EQ(dump.records.size(), rows.size());
        ASSERT_EQ(dump.fields.size(), static_cast<std::size_t>(table.cols()));
        for (int col = 0; col < table.cols(); ++col) {
            const std::string& field = dump.fields[static_cast<std::size_t>(col)];
            EXPECT_EQ(field.substr(5, 1), std::string(1, rows.at(0).at(static_cast<std::size_t>(col)).letter)) << field;
            EXPECT_NE(field.find("Title=`" + table.ColumnName(col) + "', Width=" + std::to_string(table.ColumnWidth(col)) +
                                 ", Decimals=" + std::to_string(table.ColumnDecPlaces(col))),
                      std::string::npos)
                << field;
        }
        for (std::size_t row = 0; row < rows.size(); ++row)
            for (int col = 0; col < table.cols(); ++col) {
                const Cell& cell = rows[row][static_cast<std::size_t>(col)];
                const std::string where = "row " + std::to_string(row) + " column " + table.ColumnName(col);
                expectOgr(ogr[row], table.ColumnName(col), cell, where);
                expectDump(dump.records[row], table.ColumnName(col), cell, where);
            }
    }

    // The cells as this table reads them, empty where the cell holds nothing.
    std::vector<std::vector<Cell>> cellsAsRead(const std::string& file) {
        const std::string bytes = readFileBytes(file);
        std::vector<std::vector<Cell>> rows;
        for (int row = 0; row < table.records(); ++row) {
            std::vector<Cell> cells;
            int offset = 1;
            for (int col = 0; col < table.cols(); ++col) {
                const std::string raw = bytes.substr(table.headersize + static_cast<std::size_t>(row) * table.recordsize +
                                                         static_cast<std::size_t>(offset),
                                                     static_cast<std::size_t>(table.ColumnWidth(col)));
                offset += table.ColumnWidth(col);
                const char letter = bytes[32 + 32 * static_cast<std::size_t>(col) + 11];
                cells.push_back({letter, trimmedCell(raw).empty() ? std::string() : table.getString(col, row)});
            }
            rows.push_back(cells);
        }
        return rows;
    }

    // Rows of generated cases in the four columns and a date; every seventh row untouched.
    std::vector<std::vector<Cell>> writeCases(const std::vector<std::string>& words, int count) {
        std::mt19937 draw(20240611);
        const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(draw); };
        std::vector<std::vector<Cell>> rows;
        for (int i = 0; i < count; ++i) {
            const int row = table.addrow();
            if (i % 7 == 3) {
                rows.push_back({{'C', ""}, {'N', ""}, {'L', ""}, {'N', ""}, {'D', ""}});
                continue;
            }
            std::string name = words[static_cast<std::size_t>(pick(0, static_cast<int>(words.size()) - 1))];
            if (pick(0, 1)) name += " " + words[static_cast<std::size_t>(pick(0, static_cast<int>(words.size()) - 1))];
            name = name.substr(0, 40);
            const int number = pick(-999999999, 999999999);
            const bool flag = pick(0, 1);
            const double value = pick(-99999999, 99999999) / 100.0 * pick(1, 1000);
            const int year = pick(1900, 2100), month = pick(1, 12), day = pick(1, 28);
            EXPECT_TRUE(table.setStringValue(0, row, name)) << table.err();
            EXPECT_TRUE(table.setIntegerValue(1, row, number));
            EXPECT_TRUE(table.setBooleanValue(2, row, flag));
            EXPECT_TRUE(table.setDoubleValue(3, row, value)) << value;
            EXPECT_TRUE(table.setDateValue(4, row, year, month, day));
            rows.push_back({{'C', name},
                            {'N', std::to_string(number)},
                            {'L', flag ? "Y" : "N"},
                            {'N', Tos::DoubleToStrUK(value, 2)},
                            {'D', dateStamp(year, month, day)}});
        }
        return rows;
    }

    std::string makeCaseTable() {
        const std::string file = makeTable("cases.dbf");
        EXPECT_TRUE(table.AddColumn(9, 0, 0, "when"));
        return file;
    }
};

// Words of code page 850, with commas and quotes.
const std::vector<std::string> kOemWords = {"Zürich", "Ærø", "façade", "São Paulo", "naïve, or not", "say \"q\"",
                                            "½ mile", "Straße", "El Niño", "Ål", "plain", "x",
                                            std::string(40, 'w')};

}  // namespace

TEST_F(DbaseCheckersTest, WrittenTablesReadBackInCodePage850) {
    const std::string file = makeCaseTable();
    const auto rows = writeCases(kOemWords, 150);
    check(file, rows, "CP850", "CP850");
}

TEST_F(DbaseCheckersTest, RestructuredTablesReadBackAsWeReadThem) {
    const std::string file = makeCaseTable();
    writeCases(kOemWords, 60);
    ASSERT_TRUE(table.InsertColumn(1, 1, 12, 0, "a note"));
    for (int row = 0; row < table.records(); row += 3) ASSERT_TRUE(table.setStringValue(1, row, "Nº " + std::to_string(row)));
    ASSERT_TRUE(table.AmendColumn(2, 6, 20, 1, "count"));  // N 10 to N 13.1, every cell converted
    ASSERT_TRUE(table.AmendColumn(3, 1, 3, 0, "flag"));    // L to C: "Yes" and "No"
    ASSERT_TRUE(table.DeleteColumn(4));
    ASSERT_TRUE(table.swapColumns(0, 4));
    ASSERT_TRUE(table.renameColumn(1, "Straße"));
    const std::string more = path("more.txt");
    writeFileBytes(more, "extra, 5, C, 0\r\nrate, 8, N, 2\r\n");
    ASSERT_TRUE(table.appendcolumns(more));
    ASSERT_TRUE(table.deleteRow(5));
    ASSERT_TRUE(table.insertRow(9));
    ASSERT_TRUE(table.setStringValue(1, 9, "inserted"));
    EXPECT_EQ(table.ColumnName(1), "STRAßE");
    check(file, cellsAsRead(file), "CP850", "CP850");
}

TEST_F(DbaseCheckersTest, WithoutOemTablesReadBackInWindows1252) {
    os->useOEM = false;
    const std::string file = makeCaseTable();
    const auto rows = writeCases({"5 €", "œuvre", "Ÿ", "Zürich", "‰ per mille", "“quoted”", "plain"}, 70);
    check(file, rows, "CP1252", "WINDOWS-1252");
}
