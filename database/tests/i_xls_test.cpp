/*
 * Reads, edits and saves workbooks through Txls, and in places through TxlsxBook directly, and
 * checks the files that result. Input comes from three sources: fixtures a Python script writes
 * with openpyxl, packages put together here from XML texts, and workbooks Txls makes itself. Edits
 * reach the file at the latest when the Txls goes out of scope, so many tests use an inner block
 * before they look at the file. Rows and columns count from 0 within the used range, with the
 * captions in the row above data row 0.
 */
#include "database/i_xls.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "database/i_xlsx_book.h"
#include "foundation/i_base_ziparchive.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "platform/process.h"
#include "platform/testing/build_paths.h"
#include "platform/testing/python_with.h"

namespace fs = std::filesystem;

namespace {

// The script has two modes: "make" writes the fixtures into a folder, and "dump" prints the cells
// of the files given.
std::string checker() { return std::string(plat::testing::testDir()) + "xlsx_check.py"; }

// The parts of a package by name.
std::map<std::string, std::string> partsOf(const std::string& file) {
    std::map<std::string, std::string> parts;
    TzipReader zip(file);
    // The parts are compared unpacked, so differences in how the zip was compressed do not matter.
    for (const TzipEntry& entry : zip.entries()) {
        std::ostringstream out;
        zip.extract(entry, out);
        parts[entry.name] = out.str();
    }
    return parts;
}

// These four texts are the fixed parts that package() puts around a sheet. They lead from the
// package to the workbook, and from there to sheet1.xml.
const char* const kTypes =
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>";
const char* const kRootRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"r1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";
const char* const kWorkbook =
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rS\"/></sheets></workbook>";
// The id rS has to match the r:id in kWorkbook, as this is how the sheet named "S" finds its part.
// rT leads to the shared strings.
const char* const kBookRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rS\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rT\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
    "Target=\"sharedStrings.xml\"/></Relationships>";

std::string sheetWith(const std::string& data) {
    return "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + data +
           "</sheetData></worksheet>";
}

}  // namespace

// The fixtures are made once and shared by all the tests, while each test works on copies or new
// files in its own root.
class XlsTest : public FoundationTest {
protected:
    // The process id in the folder name keeps test programs that run side by side apart. If Python
    // is absent or the script fails, made stays false and the tests that need fixtures are
    // skipped.
    static void SetUpTestSuite() {
        fixtures = fs::temp_directory_path() / ("qv-xls-fixtures-" + std::to_string(::getpid()));
        fs::create_directories(fixtures);
        if (!fs::exists(plat::testing::kSystemPython)) return;
        std::string output;
        made = plat::runProgramForOutput(plat::testing::kSystemPython, {checker(), "make", fixtures.string()}, output);
        if (!made) std::cerr << output;
    }
    static void TearDownTestSuite() { fs::remove_all(fixtures); }
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
    // A copy of an openpyxl fixture in the test's folder.
    std::string fixture(const std::string& name) {
        if (!made) return {};
        // A copy, because a test may change the workbook and the next one needs the original.
        fs::copy_file(fixtures / name, root / name);
        return (root / name).string();
    }
    // A package of the usual parts with the sheet and shared strings given.
    std::string package(const std::string& name, const std::string& sheet, const std::string& strings = "") {
        const std::map<std::string, std::string> parts = {
            {"[Content_Types].xml", kTypes}, {"_rels/.rels", kRootRels}, {"xl/workbook.xml", kWorkbook},
            {"xl/_rels/workbook.xml.rels", kBookRels}, {"xl/worksheets/sheet1.xml", sheet},
            {"xl/sharedStrings.xml", "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
                                         strings + "</sst>"}};
        TzipWriter zip((root / name).string());
        int n = 0;
        for (const auto& [part, bytes] : parts) {
            // Part names contain slashes, so the files to be packed are simply numbered and get
            // their real names only inside the zip.
            const fs::path file = root / ("part" + std::to_string(n++));
            writeFileBytes(file, bytes);
            zip.add(file.string(), part);
        }
        zip.finish();
        return (root / name).string();
    }
    // The workbook of the one sheet part read, its first cell set to the text "x", saved to
    // `saved` and read back into `again`, which holds the one sheet.
    void editAndReadBack(const std::string& sheet, std::string& saved, TxlsxBook& again) {
        TxlsxBook book;
        // An ASSERT leaves only this helper, not the test that called it, so callers wrap the call
        // in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(book.load(package("edited.xlsx", sheet))) << book.err;
        ASSERT_EQ(book.sheets.size(), 1u);
        // Key 0 is the cell A1; B1 is found under key 1.
        book.sheets[0].cells[0] = {"x", "", 0, true};
        // The cell is written straight into the book's data, so the marks for a change are set by
        // hand, on the sheet and on the book.
        book.sheets[0].changed = book.changed = true;
        saved = (root / "saved.xlsx").string();
        ASSERT_TRUE(book.save(saved)) << book.err;
        ASSERT_TRUE(again.load(saved)) << again.err;
        ASSERT_EQ(again.sheets.size(), 1u);
    }
    std::string dump(const std::vector<std::string>& files) {
        std::vector<std::string> arguments = {checker(), "dump"};
        arguments.insert(arguments.end(), files.begin(), files.end());
        std::string output;
        // A failed run does not stop here: the output is returned, and the caller's comparison
        // then shows it too.
        EXPECT_TRUE(plat::runProgramForOutput(plat::testing::kSystemPython, arguments, output)) << output;
        return output;
    }

    static inline fs::path fixtures;
    static inline bool made = false;
};

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test's body and
// not in a helper.
#define NEED_FIXTURES() \
    if (!made) GTEST_SKIP() << "python3-openpyxl is not installed"

TEST_F(XlsTest, ReadsTheUsedRangeWithCaptionsTypesAndWidths) {
    NEED_FIXTURES();
    Txls xls;
    xls.setfile(fixture("shared.xlsx"));
    ASSERT_EQ(xls.getsheets(), 2);
    EXPECT_EQ(xls.tableNames.commaText(), "Data,\"Second Sheet\"");
    // Columns B to AB are 2 to 28 in the sheet, which makes 27. Rows 3 to 5 make two rows of data
    // under the captions.
    EXPECT_EQ(xls.columns(), 27);
    EXPECT_EQ(xls.rows(), 2);
    // The used range starts at B3: data row 0, column 0 is B4.
    EXPECT_EQ(xls.getitem(0, 0), "alpha");
    EXPECT_EQ(xls.getitem(0, 1), "beta ü");
    EXPECT_EQ(xls.getitem(1, 1), "-2.25");
    EXPECT_EQ(xls.getitem(3, 0), "45296");  // 2024-01-05 as a day number
    EXPECT_EQ(xls.getitem(26, 0), "far");
    // A cell outside the range reads as empty, whether below the last row or, next, beyond the
    // last column.
    EXPECT_EQ(xls.getitem(0, 2), "");
    EXPECT_EQ(xls.getitem(27, 0), "");

    struct Column {
        int col;
        const char* name;
        int type, decimals, width;
    };
    // Columns without a caption are named from their index, written in base 26 with A as 0: 25
    // gives "Z", and 26 is 1 x 26 + 0 and gives "BA". The types are codes such as 1 for text, 3
    // for whole numbers, 6 for decimals and 9 for dates.
    const Column columns[] = {{0, "Name", 1, 0, 8}, {1, "Price", 6, 2, 8}, {2, "Count", 3, 0, 4}, {3, "When", 9, 0, 8},
                              {4, "Note", 1, 0, 20}, {5, "Share", 3, 0, 4}, {25, "Z", 1, 0, 8}, {26, "BA", 1, 0, 8}};
    for (const Column& c : columns) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(xls.getcolName(c.col), c.name);
        EXPECT_EQ(xls.getColumnType(c.col), c.type);
        EXPECT_EQ(xls.getdecplaces(c.col), c.decimals);
        EXPECT_EQ(xls.getColumnWidth(c.col), c.width);
    }
    EXPECT_EQ(xls.getFields().count(), 27);
    EXPECT_EQ(xls.ColumnFromName("price"), 1);
    EXPECT_TRUE(xls.getpercentage(5));
    // A percentage is stored in the file as a fraction, so 0.25 is given out as 25.
    EXPECT_DOUBLE_EQ(xls.getnumber(5, 0), 25);
    EXPECT_DOUBLE_EQ(xls.total(2), 43);
    EXPECT_DOUBLE_EQ(xls.min(1), -2.25);
    EXPECT_DOUBLE_EQ(xls.max(1), 1.5);
    EXPECT_EQ(xls.RowFromValue(0, "beta ü"), 1);

    xls.setsheet(1);
    EXPECT_EQ(xls.CurrentSheetName(), "Second Sheet");
    // The formula is asked for by column alone. On this sheet it stands in A2, the first row below
    // the caption.
    EXPECT_EQ(xls.getformula(0), "=1+2");
    EXPECT_TRUE(xls.getcalculated(0));
    xls.setsheet(2);  // beyond the sheets: ignored
    EXPECT_EQ(xls.Table(), 1);
}

TEST_F(XlsTest, ReadsInlineStringsRunsAndBooleans) {
    NEED_FIXTURES();
    Txls xls;
    xls.setfile(fixture("inline.xlsx"));
    EXPECT_EQ(xls.getcolName(0), "Caption");
    // The runs of a rich text are joined into one, and the space at the start is kept.
    EXPECT_EQ(xls.getitem(0, 0), " two runs");
    EXPECT_EQ(xls.getitem(0, 1), "TRUE");
}

TEST_F(XlsTest, ReadsLegacyWorkbooksReadOnly) {
    NEED_FIXTURES();
    const std::string file = fixture("legacy.xls");
    // Taken before the workbook is opened, to show at the end that the refused changes did not
    // touch the file.
    const std::string bytes = readFileBytes(file);
    {
        Txls xls;
        xls.setfile(file);
        EXPECT_TRUE(xls.readonly());
        EXPECT_EQ(xls.tableNames.commaText(), "Legacy,Other");
        EXPECT_EQ(xls.getFields().commaText(), "Name,Value,When");
        ASSERT_EQ(xls.rows(), 2);
        EXPECT_EQ(xls.getitem(0, 0), "ü text");
        EXPECT_EQ(xls.getitem(1, 0), "2.5");
        EXPECT_EQ(xls.getitem(2, 0), "45296");
        EXPECT_EQ(xls.getColumnType(2), 9);
        EXPECT_EQ(xls.getitem(1, 1), "7");
        // The call gives no answer, so only reading the cell again shows that the change was
        // ignored.
        xls.setItem(0, 0, "changed");
        EXPECT_EQ(xls.getitem(0, 0), "ü text");
        EXPECT_EQ(xls.AddTable("New"), -1);
    }
    EXPECT_EQ(readFileBytes(file), bytes);
}

TEST_F(XlsTest, LegacyWorkbooksDeclaringMoreThanOneWholeSheetAreRefused) {
    NEED_FIXTURES();
    {
        // One whole sheet declared: read, its far cell too.
        Txls xls;
        xls.setfile(fixture("whole.xls"));
        ASSERT_EQ(xls.getsheets(), 1);
        // A whole legacy sheet has 65536 rows and 256 columns, 16777216 cells. With the captions
        // in row 1, data row 65534 is the sheet's last row, and column 255 its last column.
        EXPECT_EQ(xls.getitem(255, 65534), "far");
    }
    // Four: refused before libfreexl builds a cell.
    TreportRecorder recorder;
    Txls xls;
    xls.setfile(fixture("far.xls"));
    EXPECT_EQ(xls.getsheets(), 0);
    ASSERT_EQ(recorder.reports.size(), 1u);
    // Four whole sheets: 4 x 16777216 = 67108864.
    EXPECT_NE(recorder.reports[0].text.find("the sheets declare 67108864 cells, more than the 16777216 that can be read"),
              std::string::npos)
        << recorder.reports[0].text;
}

TEST_F(XlsTest, ChangesOpenInOpenpyxlAndUntouchedPartsStayByteForByte) {
    NEED_FIXTURES();
    const std::string shared = fixture("shared.xlsx");
    const std::string made = (root / "Made.xlsx").string();
    const auto before = partsOf(shared);
    {
        Txls xls;
        xls.setfile(shared);
        // Row -1 stands for the last row, whichever that is at the time of the call.
        xls.setItem(0, -1, "last");  // the last row, B5
        // The range grows by one row, so the same -1 now means B6.
        xls.setRows(xls.rows() + 1);
        xls.setItem(0, -1, "below");  // the row below the used range, B6
        xls.setNumber(5, 0, 33.3);    // a percentage column: 0.333 with two more decimals
        // The column shows no decimals, so the fraction is rounded at two: 0.333 becomes 0.33 and
        // is read back as 33.
        EXPECT_EQ(xls.getitem(5, 0), "0.33");
        EXPECT_DOUBLE_EQ(xls.getnumber(5, 0), 33);
        xls.setItem(2, 1, "=D4*2");
    }
    {
        Txls xls;
        xls.setfile(made);  // does not exist: made at once with the one table "new"
        EXPECT_TRUE(fs::exists(made));
        EXPECT_EQ(xls.tableNames.commaText(), "new");
        xls.setcolumns(2);
        xls.setcolName(0, "Name");
        xls.setcolName(1, "Value");
        xls.setRows(2);
        xls.setItem(0, 0, "a & <b>");
        xls.setItem(0, 1, " padded ");
        xls.setItem(1, 0, "1.5");
        xls.setItem(1, 1, "-3");
        xls.setdecplaces(1, 3);
        // The answer is the index of the new table, after "new" at 0. Repeated names are not
        // refused but numbered, with underscores for the spaces: "My_Table_1", then "My_Table_2".
        EXPECT_EQ(xls.AddTable("My Table"), 1);
        EXPECT_EQ(xls.AddTable("My Table"), 2);
        EXPECT_EQ(xls.AddTable("My Table"), 3);
        EXPECT_EQ(xls.getSheetName(3), "My_Table_2");
        // A table that is not found is added, here at the end as index 4. One that exists only
        // gives its index.
        EXPECT_EQ(xls.FindTable("Other sheet"), 4);
        EXPECT_EQ(xls.FindTable("My_Table_1"), 2);
        EXPECT_TRUE(xls.DeleteTable("My_Table_1"));
        // Index 1 lies before the deleted table and still means "My Table".
        xls.setsheetname(1, "Renamed");
    }
    // openpyxl reads both files back. The texts "1.5" and "-3" have become number cells (n), the
    // text starting with = a formula (f), and the three decimals are the format of the whole
    // column, caption included.
    EXPECT_EQ(dump({shared, made}),
              "== shared.xlsx\n-- Data\n"
              "B3|s|'Name'|General\nC3|s|'Price'|General\nD3|s|'Count'|General\nE3|s|'When'|General\n"
              "F3|s|'Note'|General\nG3|s|'Share'|General\n"
              "B4|s|'alpha'|General\nC4|n|1.5|0.00\nD4|n|3|0\nE4|d|datetime.datetime(2024, 1, 5, 0, 0)|yyyy-mm-dd\n"
              "F4|s|'x'|General\nG4|n|0.33|0%\nAB4|s|'far'|General\n"
              "B5|s|'last'|General\nC5|n|-2.25|0.00\nD5|f|'=D4*2'|0\nE5|d|datetime.datetime(1999, 12, 31, 0, 0)|yyyy-mm-dd\n"
              "F5|n|7|General\nG5|n|0.5|0%\nB6|s|'below'|General\n"
              "-- Second Sheet\nA1|s|'Key'|General\nA2|f|'=1+2'|General\n"
              "== Made.xlsx\n-- new\nA1|s|'Name'|General\nB1|s|'Value'|0.000\n"
              "A2|s|'a & <b>'|General\nB2|n|1.5|0.000\nA3|s|' padded '|General\nB3|n|-3|0.000\n"
              "-- Renamed\n-- My_Table_2\n-- Other sheet\n");

    const auto after = partsOf(shared);
    for (const auto& [name, bytes] : before) {
        // Only this sheet was edited, so it alone may differ. A new text such as "below" must
        // therefore not have altered any other part that was there before.
        if (name == "xl/worksheets/sheet1.xml") continue;
        SCOPED_TRACE(name);
        ASSERT_TRUE(after.count(name));
        EXPECT_EQ(after.at(name), bytes);
    }
}

TEST_F(XlsTest, EditsRowsAndColumnsWithinTheUsedRange) {
    Txls xls;
    xls.setfile((root / "edit.xlsx").string());
    xls.setcolumns(2);
    xls.setcolName(0, "A");
    xls.setcolName(1, "B");
    xls.setRows(3);
    for (int row = 0; row < 3; ++row) {
        xls.setItem(0, row, "a" + std::to_string(row));
        xls.setItem(1, row, "b" + std::to_string(row));
    }
    // Writes the table as one text, captions first and then a semicolon before each row, so a
    // whole edit is checked in one comparison.
    auto table = [&] {
        std::string text = xls.getFields().commaText();
        for (int row = 0; row < xls.rows(); ++row) {
            text += ";";
            for (int col = 0; col < xls.columns(); ++col) text += (col ? "," : "") + xls.getitem(col, row);
        }
        return text;
    };
    // Row 1 is inserted as a copy of the row that stood there, which is why a1,b1 appears twice.
    EXPECT_EQ(xls.InsertRow(1, true), 1);
    EXPECT_EQ(table(), "A,B;a0,b0;a1,b1;a1,b1;a2,b2");
    EXPECT_TRUE(xls.deleteRow(0));
    // Three rows are left after the deletion, so 4 is out of range.
    EXPECT_FALSE(xls.deleteRow(4));
    EXPECT_TRUE(xls.swapRows(0, 2));
    // Swapping a row with itself changes nothing and answers false.
    EXPECT_FALSE(xls.swapRows(1, 1));
    EXPECT_EQ(table(), "A,B;a2,b2;a1,b1;a1,b1");
    EXPECT_EQ(xls.InsertColumn(1, "New"), 2);
    EXPECT_EQ(table(), "A,New,B;a2,,b2;a1,,b1;a1,,b1");
    EXPECT_FALSE(xls.swapColumns(0, 2));
    EXPECT_EQ(table(), "B,New,A;b2,,a2;b1,,a1;b1,,a1");
    EXPECT_TRUE(xls.DeleteColumn(1));
    EXPECT_EQ(table(), "B,A;b2,a2;b1,a1;b1,a1");
    // The answer is the index of the cleared table, or -1 if there is none of that name. The
    // captions' columns stay, but no rows do.
    EXPECT_EQ(xls.ClearTable("new"), 0);
    EXPECT_EQ(xls.ClearTable("absent"), -1);
    EXPECT_EQ(xls.rows(), 0);
    // A table without rows can still be written out.
    EXPECT_TRUE(xls.saveAsCSV((root / "out.csv").string()));
}

TEST_F(XlsTest, AReadOnlyWorkbookRefusesEveryChange) {
    const std::string file = (root / "ro.xlsx").string();
    {
        Txls xls;
        xls.setfile(file);
        xls.setcolumns(1);
        xls.setcolName(0, "Name");
        xls.setRows(1);
        xls.setItem(0, 0, "kept");
    }
    const std::string bytes = readFileBytes(file);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The superuser writes any file it may read, but not one marked immutable.
    const int fd = ::open(file.c_str(), O_RDONLY);
    int flags = 0;
    // The present flags are read first so that only the immutable one is added to them. The
    // conditions stop at the first that fails: for an ordinary user nothing is changed, as the
    // permissions above are enough.
    const bool immutable = ::geteuid() == 0 && fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                           (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (::geteuid() == 0 && !immutable) {
        ::close(fd);
        // Not every file system has this flag, and without it the superuser could write the file,
        // so there would be nothing to test.
        GTEST_SKIP() << "cannot make a file read-only for the superuser here";
    }
    {
        Txls xls;
        xls.setfile(file);
        EXPECT_TRUE(xls.readonly());
        // Most of these calls give no answer, so the reads at the end of the block show that
        // nothing was changed, even in memory.
        xls.setItem(0, 0, "changed");
        xls.setItemAsVariant(0, 0, "changed");
        xls.setcolName(0, "changed");
        xls.setdecplaces(0, 2);
        xls.setformula(0, "=1");
        xls.setfillcolour(0, 0, 255);
        xls.setsheetname(0, "changed");
        xls.setRows(5);
        EXPECT_EQ(xls.rows(), 1);
        EXPECT_EQ(xls.AddTable("x"), -1);
        // In a workbook that can be written, FindTable would add the missing table; here it has to
        // answer -1.
        EXPECT_EQ(xls.FindTable("x"), -1);
        EXPECT_FALSE(xls.DeleteTable("new"));
        EXPECT_EQ(xls.InsertRow(0), -1);
        EXPECT_TRUE(xls.deleteRow(0));  // in range, as the answer says, yet nothing is deleted
        EXPECT_EQ(xls.getitem(0, 0), "kept");
        EXPECT_EQ(xls.getcolName(0), "Name");
        EXPECT_EQ(xls.getSheetName(0), "new");
    }
    if (immutable) {
        // An immutable file cannot be deleted, not even by the superuser, so the flag must go
        // before the test's folder is cleared away. The block above uses only EXPECT, so a failure
        // there still reaches this line.
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0) ::close(fd);
    EXPECT_EQ(readFileBytes(file), bytes);
}

TEST_F(XlsTest, AFailedSaveKeepsTheOldFileAndSaysSo) {
    const std::string file = (root / "keep.xlsx").string();
    Txls xls;
    xls.setfile(file);
    // setfile has already made the file, so these are the bytes of the new, empty workbook.
    const std::string bytes = readFileBytes(file);
    xls.setcolumns(1);
    xls.setcolName(0, "Name");
    // A folder where the temporary package would go.
    fs::create_directory(file + ".saving");
    TreportRecorder recorder;
    // Clearing saves the pending edits. The save goes through the ".saving" name, which is now a
    // folder and cannot be written as a file, so it fails before the old workbook is replaced.
    xls.clear();
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_NE(recorder.reports[0].text.find("cannot save"), std::string::npos);
    EXPECT_EQ(readFileBytes(file), bytes);
}

TEST_F(XlsTest, ASaveRemovesTheTemporaryAKilledSaveLeft) {
    // A folder of its own, so that the listing below shows what the save left behind and nothing
    // else.
    const fs::path dir = root / "books";
    fs::create_directories(dir);
    const std::string file = (dir / "book.xlsx").string();
    writeFileBytes(file + ".saving", "the start of a package");
    {
        Txls xls;
        xls.setfile(file);
        xls.setcolumns(1);
        xls.setcolName(0, "Name");
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"book.xlsx"});
    // Opening the book again shows that it holds the new edit and not the leftover bytes.
    Txls again;
    again.setfile(file);
    EXPECT_EQ(again.getFields().commaText(), "Name");
}

TEST_F(XlsTest, DamagedWorkbooksAreRefusedWithAnError) {
    struct Case {
        const char* what;
        std::string sheet;
        std::string strings;
        const char* error;
    };
    // XFD and 1048576 are the last column and row of the format, so XFE and 1048577 are each one
    // too far. Shared strings count from 0: with a single one in the list, index 1 is already past
    // the end.
    const Case cases[] = {
        {"past XFD", sheetWith("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"), "", "cell reference XFE1"},
        {"past the last row", sheetWith("<row r=\"1048577\"><c r=\"A1048577\"><v>1</v></c></row>"), "", "row 1048577"},
        {"cell in another row", sheetWith("<row r=\"2\"><c r=\"A3\"><v>1</v></c></row>"), "", "cell reference A3"},
        {"past the shared strings", sheetWith("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c></row>"), "<si><t>x</t></si>",
         "shared string 1"},
        {"negative shared string", sheetWith("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>-1</v></c></row>"), "", "shared string -1"},
        {"no XML", "not xml", "", "is not XML"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = package("bad.xlsx", c.sheet, c.strings);
        TreportRecorder recorder;
        Txls xls;
        xls.setfile(file);
        // One bad cell refuses the whole workbook: no sheet is offered, and reading a cell gives
        // an empty text instead of failing.
        EXPECT_EQ(xls.getsheets(), 0);
        EXPECT_EQ(xls.getitem(0, 0), "");
        ASSERT_EQ(recorder.reports.size(), 1u);
        EXPECT_NE(recorder.reports[0].text.find(c.error), std::string::npos) << recorder.reports[0].text;
    }
    // A file that is no zip at all is refused in the same way, with one report.
    writeFileBytes(root / "plain.xlsx", "not a zip");
    TreportRecorder recorder;
    Txls xls;
    xls.setfile((root / "plain.xlsx").string());
    EXPECT_EQ(xls.getsheets(), 0);
    EXPECT_EQ(recorder.reports.size(), 1u);
}

// A save replaces the sheet data the reader took, the root's own child, and keeps the rest:
// text that names the element elsewhere does not mislead it.
TEST_F(XlsTest, ASaveReplacesTheSheetDataOfTheRoot) {
    const std::string cell = "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>2</v></c></row>";
    const std::string open = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    // Each sheet places the element's name where a plain text search would go wrong. In the nested
    // case, stopping at the inner end tag would leave "</x></row></sheetData>" behind and the
    // saved part would no longer be well-formed. In the last case the ">" inside the attribute
    // value does not end the tag.
    const struct {
        const char* what;
        std::string sheet, kept;
    } cases[] = {
        {"a comment naming it first", "<!-- <sheetData> --><sheetData>" + cell + "</sheetData>",
         "<!-- <sheetData> -->"},
        {"one nested before it", "<extLst><ext><sheetData/></ext></extLst><sheetData>" + cell + "</sheetData>",
         "<extLst><ext><sheetData/></ext></extLst>"},
        {"one nested inside it", "<sheetData>" + cell + "<row r=\"2\"><x><sheetData></sheetData></x></row></sheetData>",
         "</sheetData></worksheet>"},
        {"a longer name first, a \">\" in a value", "<sheetDataX/><sheetData n=\"a>b\">" + cell + "</sheetData>",
         "<sheetDataX/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string saved;
        TxlsxBook again;
        ASSERT_NO_FATAL_FAILURE(editAndReadBack(open + c.sheet + "</worksheet>", saved, again));
        // Only A1 was edited; B1 must come through the rewritten sheet data with its value.
        EXPECT_EQ(again.sheets[0].cells.size(), 2u);
        EXPECT_EQ(again.sheets[0].cells[0].value, "x");
        EXPECT_EQ(again.sheets[0].cells[1].value, "2");
        const std::string text = partsOf(saved).at("xl/worksheets/sheet1.xml");
        EXPECT_NE(text.find(c.kept), std::string::npos) << text;
        // "</worksheet>" has 12 characters. Its first occurrence must also be the very end of the
        // part, so nothing is doubled or left over after it.
        EXPECT_EQ(text.find("</worksheet>"), text.size() - 12) << text;
    }
}

// A sheet whose elements carry a prefix keeps its edits: the sheet data written in the
// main namespace, as our reader and openpyxl both read it.
TEST_F(XlsTest, APrefixedSheetKeepsItsEdits) {
    const std::string open = "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    // In the second case the sheet has no sheet data to replace, so the save has to add the
    // element itself.
    const struct {
        const char* what;
        std::string sheet;
    } cases[] = {
        {"with sheet data", "<x:dimension ref=\"A1:B1\"/><x:sheetData><x:row r=\"1\"><x:c r=\"A1\"><x:v>1</x:v></x:c>"
                            "<x:c r=\"B1\"><x:v>2</x:v></x:c></x:row></x:sheetData>"},
        {"without", "<x:dimension ref=\"A1\"/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string saved;
        TxlsxBook again;
        ASSERT_NO_FATAL_FAILURE(editAndReadBack(open + c.sheet + "</x:worksheet>", saved, again));
        ASSERT_FALSE(again.sheets[0].cells.empty());
        // The first key is the smallest, which is A1 in both cases; B1 exists only in the first.
        EXPECT_EQ(again.sheets[0].cells.begin()->second.value, "x");
        EXPECT_NE(dump({saved}).find("A1|s|'x'|"), std::string::npos) << dump({saved});
    }
}

TEST_F(XlsTest, KeepsTheLetterCaseOfThePath) {
    const std::string file = (root / "MixedCase.xlsx").string();
    Txls xls;
    xls.setfile(file);
    // File names are case-sensitive on Linux, so a path put into lower case would name, and
    // create, a different file.
    EXPECT_EQ(xls.filename(), file);
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(XlsTest, ALockFileBesideTheWorkbookMeansOpenElsewhere) {
    const std::string file = (root / "book.xlsx").string();
    EXPECT_FALSE(Txls::FileOpenInExcel(file));
    // Two forms of lock file, both built around the workbook's name. They are written empty, so it
    // is their presence that counts.
    for (const char* lock : {".~lock.book.xlsx#", "~$book.xlsx"}) {
        SCOPED_TRACE(lock);
        writeFileBytes(root / lock, "");
        EXPECT_TRUE(Txls::FileOpenInExcel(file));
        // Removed again, so that the second form is tried without the first beside it.
        fs::remove(root / lock);
    }
}

TEST_F(XlsTest, AutomationOnlyOperationsAnswerFalse) {
    // No workbook is opened. These operations answer false in any case and leave the reason in
    // err().
    Txls xls;
    EXPECT_FALSE(xls.show(true));
    EXPECT_NE(xls.err().find("not available"), std::string::npos);
    EXPECT_FALSE(xls.runMacro("Macro1"));
    EXPECT_NE(xls.err().find("not available"), std::string::npos);
}
