// Gazetteers written as CSV and read back by Python's csv, imported from CSV tables, project
// files and drawings, and the export killed part-way.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/i_File.h"
#include "foundation/i_base_ini.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/kill_sweep.h"
#include "foundation/testing/report_recorder.h"
#include "project/p_gaz.h"
#include "settings_ui/p_gazFiles.h"
#include "settings_ui/p_gazState.h"
#include "vector/i_Dra_layer.h"

namespace fs = std::filesystem;

namespace {

// Starts each test with an empty store, where adding an entry to an unknown group creates that
// group. Entries are compared as stored, in the form name=x,y,scale.
class GazFilesTest : public FoundationTest {
protected:
    void SetUp() override { startOs(); }
    std::string path(const std::string& name) const { return (root / name).string(); }
    std::vector<std::string> entries(int group) const {
        std::vector<std::string> e;
        for (int i = 0; i < gaz.getgaz(group)->count(); ++i) e.push_back((*gaz.getgaz(group))[i]);
        return e;
    }
    // Takes the text through a real file and gazReadLines, as an import would, and returns the new
    // group's index, or -1 when nothing was imported.
    int importCsv(const std::string& file, const std::string& text, const TgazColumns& columns, int& skipped) {
        writeFileBytes(file, text);
        TStringList lines;
        EXPECT_TRUE(gazReadLines(file, lines));
        return gazImportCsv(gaz, lines, file, columns, skipped);
    }
    Tgaz gaz;
};

TEST_F(GazFilesTest, TheExportReadsBackInPythonsCsvAndImportsAsANewGroup) {
    // The three names hold a comma, double quotes and letters outside ASCII, each of which a CSV
    // writer can get wrong.
    gaz.add("walks", "Mill, old", 100.5, 200, 2500);
    gaz.add("walks", "The \"Bell\"", 1, 2, 0);
    gaz.add("walks", "Château d'Eau", 3, 4, 5000);
    const std::string file = path("walks.csv");
    ASSERT_TRUE(gazExportCsv(gaz, 0, file));
    // Python's reader serves as the independent judge of the quoting. It prints the whole file as
    // one line, with fields parted by semicolons and rows by bars, hence the single reading
    // expected.
    const std::vector<std::string> rows = pythonReadings(
        "import csv,sys\n"
        "r=list(csv.reader(open(sys.argv[1],newline='',encoding='utf-8')))\n"
        "print('|'.join(';'.join(f) for f in r))\n",
        {file});
    ASSERT_EQ(rows.size(), 1u);
    // sorted as whole lines, without regard to case
    EXPECT_EQ(rows[0], "x;y;name|3.00;4.00;Château d'Eau|100.50;200.00;Mill, old|1.00;2.00;The \"Bell\"");

    TStringList lines;
    ASSERT_TRUE(gazReadLines(file, lines));
    ASSERT_TRUE(gazStandardHeading(lines[0]));
    // Starts at -1 so that the 0 expected later proves the import set it.
    int skipped = -1;
    // x comes from column 0, y from column 1 and the name from column 2.
    const int group = gazImportCsv(gaz, lines, file, {0, 1, {2}}, skipped);
    ASSERT_EQ(group, 1);
    // The group is named after the file, walks.csv, and gets a number because walks is already
    // there.
    EXPECT_EQ(gaz.getname(1), "walks (1)");
    EXPECT_EQ(gaz.lastGaz, "walks (1)");
    EXPECT_EQ(skipped, 0);
    // The export has no scale column, so 2500, 0 and 5000 all come back as 10000.
    EXPECT_EQ(entries(1), (std::vector<std::string>{"Château d'Eau=3.00,4.00,10000", "Mill, old=100.50,200.00,10000",
                                                    "The \"Bell\"=1.00,2.00,10000"}));
}

TEST_F(GazFilesTest, ChosenColumnsJoinAndShortLinesAreSkippedInOneReport) {
    TreportRecorder recorder;
    int skipped = 0;
    // The heading is neither imported nor counted as skipped. The name is joined from columns 2
    // and 3, so a line with only two fields has no name to offer.
    const int group = importCsv(path("sites.csv"),
                                "east,north,name,kind\n"
                                "10,20,Abbey,ruin\n"
                                "\n"
                                "30,40\n"
                                "50,60,Old Mill,mill\n"
                                "\"7\",8,\"a=b\",x\n",
                                {0, 1, {2, 3}}, skipped);
    ASSERT_GE(group, 0);
    EXPECT_EQ(skipped, 2);  // the blank line and "30,40"
    // an unquoted name is split at its blank
    EXPECT_EQ(entries(group),
              (std::vector<std::string>{"Abbey, ruin=10,20,10000", "Old, Mill=50,60,10000", "a b, x=7,8,10000"}));
    // Two lines were skipped, but they share one warning.
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].kind, TreportKind::warning);
    // The blank splits Old Mill into fields 2 and 3, which pushes the kind to field 4; that is why
    // the entry above reads "Old, Mill" and has lost "mill".
    EXPECT_EQ(gazFields("50,60,Old Mill,mill"), (std::vector<std::string>{"50", "60", "Old", "Mill", "mill"}));
}

TEST_F(GazFilesTest, TooFewLinesOrIncompleteColumnsImportNothing) {
    int skipped = 0;
    // A heading alone holds nothing to import.
    EXPECT_EQ(importCsv(path("one.csv"), "x,y,name\n", {0, 1, {2}}, skipped), -1);
    // Here the lines would do, but -1 means that no y column was chosen.
    EXPECT_EQ(importCsv(path("two.csv"), "x,y,name\n1,2,a\n", {0, -1, {2}}, skipped), -1);
    // Neither refusal may leave an empty group behind.
    EXPECT_EQ(gaz.size(), 0);
}

TEST_F(GazFilesTest, AProjectsGazetteerSectionsImportUnderUniqueNames) {
    gaz.addGazetteer("Towns");
    Tgaz other;
    other.add("Towns", "Bath", 1, 2, 3);
    other.add("Rivers", "Avon", 4, 5, 6);
    TStringList file;
    // Builds a project file by hand: the map section announces two gazetteers, and savetoList adds
    // their sections.
    file.add("[map 1]");
    file.add("gazetteers=2");
    file.add("");
    other.savetoList(file);
    TQVini ini(file);
    ASSERT_TRUE(gazImportProject(gaz, ini));
    // Only the clashing name gets a number; Rivers keeps its own, and the Towns already present
    // stays untouched.
    EXPECT_EQ(gazGroupNames(gaz), (std::vector<std::string>{"Towns", "Towns (1)", "Rivers"}));
    // Unlike the CSV import, a project's entry keeps its own scale, here 3.
    EXPECT_EQ(entries(1), (std::vector<std::string>{"Bath=1.00,2.00,3"}));
    TStringList none;
    none.add("[map 1]");
    none.add("gazetteers=0");
    TQVini empty(none);
    EXPECT_FALSE(gazImportProject(gaz, empty));
    // The count is still three, so the refused project added nothing.
    EXPECT_EQ(gaz.size(), 3);
}

TEST_F(GazFilesTest, ADrawingsObjectsBecomeLocationsNamedByTheChosenColumns) {
    TgobArray drawing;
    drawing.addColumn("town", "", 1);
    drawing.add(6, Txyvalues{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
    drawing.getItem(0)->setCaption("Square");
    drawing.getItem(0)->setcol(0, "Bath");
    // The point is given no town, to show what an empty column does to a name.
    drawing.addPoint(3.25, 4.5);
    drawing.getItem(1)->setCaption("Well");
    const std::vector<TgazNameSource> sources = gazDrawingSources(drawing, false);
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_EQ(sources[2].caption, "town");
    // In the list of name sources -1 stands for the caption, 0 for the first column and -2 for the
    // object's number, so the first object becomes "Square, Bath, 0".
    const int group = gazImportDrawing(gaz, drawing, path("places.dra"), {-1, 0, -2});
    ASSERT_GE(group, 0);
    EXPECT_EQ(gaz.getname(group), "places");
    const std::vector<std::string> e = entries(group);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(gazEntry(e[0]).name, "Square, Bath, 0");
    // The empty town keeps its place between the commas, and the coordinates are written with six
    // decimals.
    EXPECT_EQ(e[1], "Well, , 1=3.250000,4.500000,10000");
    // With no name source chosen the import is refused.
    EXPECT_EQ(gazImportDrawing(gaz, drawing, path("places.dra"), {}), -1);
}

// Sums up each file as its row count and the last row's name, or "cut" when that row does not have
// three fields. The old file in the test below reads "2:old".
std::vector<std::string> csvReadings(const std::vector<fs::path>& files) {
    return pythonReadings(
        "import csv,sys\n"
        "for f in sys.argv[1:]:\n"
        "  r=list(csv.reader(open(f,newline='',encoding='utf-8')))\n"
        "  print(str(len(r))+':'+(r[-1][2] if len(r)>1 and len(r[-1])==3 else 'cut'))\n",
        files);
}

TEST_F(GazFilesTest, AKilledExportLeavesTheOldFileOrTheNew) {
    // Thousands of entries make the write long enough for a kill to land inside it; a complete
    // export has 3001 rows with its heading.
    for (int i = 0; i < 3000; ++i) gaz.add("big", "place " + std::to_string(i), i, i, 1000);
    fs::create_directories(root / "kill");
    TkillSweep sweep;
    sweep.writer = "gazetteer export (gazExportCsv)";
    sweep.target = root / "kill" / "big.csv";
    // The old file is complete and differs from the export, so a reading tells which of the two is
    // on disk.
    sweep.putOld = [&] { writeFileBytes(sweep.target.string(), "x,y,name\r\n1,2,\"old\"\r\n"); };
    sweep.save = [&] { return gazExportCsv(gaz, 0, sweep.target.string()); };
    const TkillFigures figures = runKillSweep(sweep, csvReadings);
    // Without this a sweep that tried nothing would pass.
    EXPECT_GT(figures.tried, 0);
    EXPECT_EQ(figures.cut, 0) << testing::PrintToString(figures.cutReadings);
    EXPECT_EQ(figures.left, 0);
}

}  // namespace
