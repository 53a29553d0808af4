// The CSV export: items holding the separator, a quote or a line break quoted, read back by
// Python's csv module to the same cells; a table without rows gives its header line alone;
// a killed export leaves the old file or the new one.
#include <gtest/gtest.h>

#include <filesystem>

#include "data_ui/p_tableCsv.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/kill_sweep.h"
#include "platform/testing/python_with.h"

namespace fs = std::filesystem;

namespace {

using Tcells = std::vector<std::vector<std::string>>;

// Per file: its rows as csv reads them (the separator named by the file's stem), hex-encoded.
const char* const kCsvReadings = R"(
import csv, sys
for name in sys.argv[1:]:
    try:
        with open(name, newline="", encoding="utf-8") as f:
            rows = list(csv.reader(f, delimiter=";" if "semicolon" in name else ","))
        print("\x1e".join("\x1f".join(row) for row in rows).encode().hex())
    except Exception as e:
        print("unreadable:", type(e).__name__)
)";

// Two lowercase digits per byte, matching Python's hex(): "Z" gives "5a". The loop variable is
// unsigned because a negative char from UTF-8 text would index outside the digits. In hex, cells
// with line breaks still make a single output line.
std::string hex(const std::string& s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : s) out += {digits[c >> 4], digits[c & 15]};
    return out;
}

// Builds the text the Python script prints for a file: 1e between rows and 1f between cells, then
// hex. The rows must already have the cells that the reader will see, so short ones are padded by
// the caller.
std::string expectedReading(const std::vector<std::string>& names, const Tcells& rows) {
    std::string text;
    auto line = [&](const std::vector<std::string>& cells) {
        // The header is recognised by its address, not its contents, so a data row with the same
        // words still gets its row mark.
        if (&cells != &names) text += "\x1e";
        for (std::size_t i = 0; i < cells.size(); ++i) text += (i ? "\x1f" : "") + cells[i];
    };
    line(names);
    for (const auto& r : rows) line(r);
    return hex(text);
}

// The exporter asks for one row at a time through the callback, which may hand back fewer cells
// than there are names.
bool save(const fs::path& file, const std::string& separator, const std::vector<std::string>& names,
          const Tcells& rows) {
    return saveCsvTable(file.string(), separator, names, static_cast<int>(rows.size()),
                        [&](int row, std::vector<std::string>& cells) { cells = rows[row]; });
}

class TableCsvTest : public FoundationTest {};

TEST_F(TableCsvTest, OnlyItemsThatNeedItAreQuoted) {
    struct Case {
        const char* item;
        const char* sep;
        const char* written;
    };
    // Quoting depends on the separator in use: "a,b" is quoted under a comma and left alone under
    // a semicolon. Inner quotes are doubled, a carriage return alone is enough to need quotes, and
    // a leading space or an empty item is not.
    for (const Case& c : {Case{"plain", ",", "plain"}, Case{"a,b", ",", "\"a,b\""}, Case{"a,b", ";", "a,b"},
                          Case{"a;b", ";", "\"a;b\""}, Case{"say \"hi\"", ";", "\"say \"\"hi\"\"\""},
                          Case{"two\nlines", ",", "\"two\nlines\""}, Case{"cr\r", ",", "\"cr\r\""},
                          Case{"", ",", ""}, Case{" lead", ",", " lead"}})
        EXPECT_EQ(csvItem(c.item, c.sep), c.written) << c.item;
}

TEST_F(TableCsvTest, PythonsCsvReadsEveryExportBackToTheSameCells) {
    const std::string python = plat::testing::pythonWith("csv");
    if (python.empty()) GTEST_SKIP() << "python3 is not installed";
    const std::vector<std::string> names = {"name", "note, with comma", "h\"q"};
    const Tcells tricky = {{"High Street", "a,b", "say \"hi\""},
                           {"two|lines", "line\nbreak", "cr\r\nlf"},
                           {"", "  spaced  ", "Zürich ✓"},
                           {"semi;colon", "'single'", "\""}};
    struct Export {
        const char* file;
        const char* sep;
        Tcells rows;
    };
    // The file names matter: the script reads with a semicolon if the name contains that word and
    // with a comma otherwise.
    const std::vector<Export> exports = {{"comma.csv", ",", tricky},
                                         {"semicolon.csv", ";", tricky},
                                         {"empty.csv", ",", {}},
                                         {"short.csv", ",", {{"only one"}}}};
    std::vector<fs::path> files;
    std::vector<std::string> expected;
    for (const Export& e : exports) {
        files.push_back(root / e.file);
        ASSERT_TRUE(save(files.back(), e.sep, names, e.rows)) << e.file;
        // The short row is written with two empty cells after "only one", so the expected row has
        // three cells too.
        Tcells padded = e.rows;
        for (auto& r : padded) r.resize(names.size());  // missing cells are written empty
        expected.push_back(expectedReading(names, padded));
    }
    // This is empty.csv: even without rows there is a header ending in CR LF, with its own items
    // quoted by the same rules.
    EXPECT_EQ(readFileBytes(files[2]), "name,\"note, with comma\",\"h\"\"q\"\r\n");
    EXPECT_EQ(pythonReadings(kCsvReadings, files), expected);
}

TEST_F(TableCsvTest, AFailedExportLeavesTheTargetAlone) {
    // The export does not create a missing folder; it reports failure.
    EXPECT_FALSE(save(root / "missing" / "x.csv", ",", {"a"}, {}));
    // A folder stands where the file should go. The export must fail, leave the folder in place
    // and not leave its ".saving" file beside it.
    fs::create_directories(root / "dir.csv");
    EXPECT_FALSE(save(root / "dir.csv", ",", {"a"}, {}));
    EXPECT_TRUE(fs::is_directory(root / "dir.csv"));
    EXPECT_FALSE(fs::exists(root / "dir.csv.saving"));
}

TEST_F(TableCsvTest, AKilledExportLeavesTheOldFileOrTheNew) {
    if (plat::testing::pythonWith("csv").empty()) GTEST_SKIP() << "python3 is not installed";
    const fs::path file = root / "kills" / "table.csv";
    fs::create_directories(file.parent_path());
    const std::vector<std::string> names = {"id", "text"};
    auto rows = [](const std::string& word) {
        Tcells r;
        // Every row has a separator, quotes and a line break in its second cell, so a file cut at
        // almost any point reads differently. The 60000 rows give the kill a longer stretch of
        // writing to fall into.
        for (int i = 0; i < 60000; ++i) r.push_back({std::to_string(i), word + ", \"" + std::to_string(i) + "\"\nend"});
        return r;
    };
    const Tcells oldRows = rows("old"), newRows = rows("new");
    TkillSweep sweep;
    sweep.writer = "CSV exports of the table view";
    sweep.target = file;
    // Puts the old table in place through the same export, so old and new differ in the word
    // alone.
    sweep.putOld = [&] { ASSERT_TRUE(save(file, ",", names, oldRows)); };
    sweep.save = [&] { return save(file, ",", names, newRows); };
    // Python's reading judges the file after a kill: it has to equal that of the complete old
    // table or the complete new one.
    const TkillFigures figures =
        runKillSweep(sweep, [](const std::vector<fs::path>& files) { return pythonReadings(kCsvReadings, files); });
    // Without this check a sweep that tried no kill at all would pass with its zero counts.
    EXPECT_GT(figures.tried, 0);
    EXPECT_EQ(figures.cut, 0) << testing::PrintToString(figures.cutReadings);
    EXPECT_EQ(figures.left, 0);
}

}  // namespace
