// The attribute data forms on a real display: the Data tool on a live-layer polygon shows its
// record in the data-hit box and a value typed there is saved with the project; Utilities ›
// "Database utilities" › "Edit database" on a CSV file adds a column of serial numbers,
// filters it and writes the file back, which Python's csv reads.
#include <gtest/gtest.h>

#include <string>

#include "desktop_fixture.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/python_with.h"

namespace {

using DataFormDesktopTest = DesktopTest;

TEST_F(DataFormDesktopTest, ACsvColumnAddedSetFilteredAndUpdatedInTheTableEditor) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    // In the folder the file picker opens at first.
    std::filesystem::create_directories(home + "/Documents/My Maps");
    const std::string csv = home + "/Documents/My Maps/t.csv";
    std::string text = "id,name\n";
    for (int i = 1; i <= 8; ++i) text += std::to_string(i) + ",r" + std::to_string(i) + "\n";
    writeFileBytes(csv, text);
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());
    // Utilities, its third row "Database utilities", "Edit database", then the formats:
    // drawing, dBase, CSV.
    ASSERT_TRUE(chooseFromMenuBar(kBar + 91, {2, 0, 2})) << "a Utilities menu did not show";

    // The picker of CSV files: the file, the first row of the list right of the folders, then
    // Open at the bottom right.
    ASSERT_TRUE(pickFile("^Choose database$", 450, 80)) << "the file picker did not show or stayed";
    const Shown editor = windowNamed("t\\.csv$");
    ASSERT_FALSE(editor.id.empty()) << "the table editor did not show";
    // The editor's window stands at (100, 100) of the screen: its column headers from 1 to 51
    // of it, right of the 50 px row header, 80 px a column; a header's menu and dialogs open
    // at its lower left.
    // The last column's header menu: Filter, Clear filter, Move column left, Delete column,
    // Insert new column, Add new column, Rename column, 22 px a row.
    ASSERT_NE(dropDown(editor.id, 171, 15).id, 0) << "the header menu did not show";
    ASSERT_TRUE(pointAtMenuRow(0, 5, true, 22));
    const Shown newCol = windowNamed("^New column$");
    ASSERT_FALSE(newCol.id.empty()) << "the new column dialog did not show";
    xdotool(clickIn(newCol.id, 120, 18) + "key ctrl+a type --delay 30 n");
    // The type list opens under its box, 16 px a row: string, decimal number, integer.
    ASSERT_TRUE(chooseFromDropDown(newCol.id, 120, 42, 2 * 16 + 8)) << "the type list did not drop down";
    xdotool(clickIn(newCol.id, 120, 66) + "type --delay 30 [#]");
    // OK at the right of the dialog's button row.
    xdotool(clickIn(newCol.id, newCol.width - 12, newCol.height - 12));
    EXPECT_TRUE(gone("^New column$"));
    // The new last column "n": its menu's first row, "Filter".
    ASSERT_NE(dropDown(editor.id, 251, 15).id, 0) << "the header menu did not show";
    ASSERT_TRUE(pointAtMenuRow(0, 0, true, 22));
    const Shown filter = windowNamed("Filter data$");
    ASSERT_FALSE(filter.id.empty()) << "the filter dialog did not show";
    // "Add filter", then the condition's operator list (equals, not equal to, greater than)
    // and its value.
    xdotool(clickIn(filter.id, 30, 18));
    ASSERT_TRUE(chooseFromDropDown(filter.id, 150, 42, 2 * 16 + 8)) << "the operator list did not drop down";
    xdotool(clickIn(filter.id, 150, 78) + "key ctrl+a type --delay 30 5");
    const Shown grown = windowNamed("Filter data$");
    xdotool(clickIn(grown.id, grown.width - 12, grown.height - 12));
    EXPECT_TRUE(gone("Filter data$"));
    // "Update the file" at the editor's foot, right.
    xdotool(at(1435, 884) + "click 1 ");
    const auto until = Clock::now() + std::chrono::seconds(20);
    while (readFileBytes(csv) == text && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(written(csv)) << "the file was not updated";
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker(plat::testing::pythonWith("csv"),
                                          {"-c",
                                           "import csv,sys\n"
                                           "rows = list(csv.reader(open(sys.argv[1], newline='')))\n"
                                           "print(rows)",
                                           csv},
                                          output))
        << output;
    EXPECT_EQ(output,
              "[['id', 'name', 'n'], ['1', 'r1', '1'], ['2', 'r2', '2'], ['3', 'r3', '3'], ['4', 'r4', '4'], "
              "['5', 'r5', '5'], ['6', 'r6', '6'], ['7', 'r7', '7'], ['8', 'r8', '8']]\n");
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

// A suite of its own, so that it runs beside the other.
class DataToolDesktopTest : public DataFormDesktopTest {};

TEST_F(DataToolDesktopTest, TheDataToolShowsALivePolygonsRecordAndATypedValueIsSavedWithTheProject) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string a = squaresDrawing("a.dra", "name", {{0, "old"}}), p = path("p.geo");
    const std::string channel = dataHitOnLiveLayer(a);
    ASSERT_FALSE(channel.empty()) << "the data-hit box did not show";
    // The data-hit box at the map view's top left: its title, the hit's row, its button, the
    // record panel's tabs, then a field a row of 30 px: object type, style number, caption
    // and "name", on the screen at 217.
    xdotool(at(380, 217) + "click 1 sleep 0.3 key ctrl+a type --delay 40 forest");
    // The edit reaches the object once the typing has been taken in: saved until it shows, for
    // up to 10 s on a loaded machine.
    TgobArray saved;
    for (int tries = 0; tries < 20; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_EQ(send(channel, "command=save project,filename=" + p), 1);
        saved.clear();
        if (liveLayerOf(p, saved) && saved.getcount() == 1 && saved.getItem(0)->getdata("name") == "forest") break;
    }
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
    ASSERT_EQ(saved.getcount(), 1);
    EXPECT_EQ(saved.getItem(0)->getdata("name"), "forest");
}

}  // namespace
