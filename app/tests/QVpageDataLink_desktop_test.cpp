// Data tables and drawings on a real display: Utilities › "Database utilities" › "Import data
// table into a DRA" › CSV copies a CSV table keyed by caption into a drawing, leaving the
// table as it was; the Data tool on a polygon of such a drawing shows the imported value;
// "Generate data table from a DRA" writes a dBase table of a drawing, which dbfread reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data_ui/p_draImportState.h"
#include "desktop_fixture.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/python_with.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

class DataLinkDesktopTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        maps = home + "/Documents/My Maps/";
        std::filesystem::create_directories(maps);
    }
    // A drawing of one square polygon from (0, 0) to (1000, 1000) captioned "Wood".
    std::string polygonDrawing() const {
        TgobArray g;
        Tgob& square = *g.getItem(g.add(6, TpolyXyValues{{{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}, {0, 0}}}));
        square.setCaption("Wood");
        square.styleNumber = 1;
        g.updateBounds();
        TwriteDra writer;
        writer.withPercent = false;
        const std::string file = maps + "a.dra";
        EXPECT_TRUE(writer.write(g, file));
        return file;
    }
    // Utilities, its third row "Database utilities", then the row of the item and, for the
    // import, the row of the data source kind (drawing, dBase, CSV ...).
    void databaseUtility(int row, int kind = -1) const {
        std::vector<MenuRow> rows = {2, row};
        if (kind >= 0) rows.push_back(kind);
        ASSERT_TRUE(chooseFromMenuBar(kBar + 91, rows)) << "a Utilities menu did not show";
    }
    // The shared file picker showing the documents' one file of its type: that file, the
    // first row of the list right of the folders, then Open at the bottom right.
    void pickTheOneFile(const std::string& title) const {
        ASSERT_TRUE(pickFile(title, 640, 80)) << "the file picker did not show or stayed";
    }

    std::string maps;
};

TEST_F(DataLinkDesktopTest, ACsvTableKeyedByCaptionIsImportedIntoADrawing) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string dra = polygonDrawing();
    writeFileBytes(maps + "owners.csv", "name,owner\nWOOD,Forestry\n");
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());

    // "Import data table into a DRA", the third database utility, for CSV (the third kind):
    // the drawing and data buttons at the page's top browse at once; OK at the right.
    databaseUtility(2, 2);
    const Shown page = windowNamed("^Import data table into a DRA$");
    ASSERT_FALSE(page.id.empty()) << "the import page did not show";
    xdotool(clickIn(page.id, 60, 14));
    pickTheOneFile("^Choose file - ");
    xdotool(clickIn(page.id, 60, 58));
    pickTheOneFile("^Choose file - ");
    xdotool(clickIn(page.id, page.width - 12, page.height - 12));
    EXPECT_EQ(send(channel, ""), 1);  // the import run
    TgobArray back;
    ASSERT_TRUE(readDra(back, dra));
    ASSERT_EQ(back.getcount(), 1);
    EXPECT_EQ(back.getItem(0)->getdata("owner"), "Forestry");
    EXPECT_EQ(readFileBytes(maps + "owners.csv"), "name,owner\nWOOD,Forestry\n");
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

// A suite of its own, so that it runs beside the other.
class DataExtractDesktopTest : public DataLinkDesktopTest {};

TEST_F(DataExtractDesktopTest, ADbaseTableGeneratedFromADrawingReadsBackInDbfread) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    polygonDrawing();
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());
    // "Generate data table from a DRA", the second: the drawing, the page's "Save as", and the
    // proposed name, "a.csv", changed to a dBase file's in the picker's name box.
    databaseUtility(1);
    pickTheOneFile("^Choose DRA file$");
    const Shown extract = windowNamed("^Generate data table from a DRA$");
    ASSERT_FALSE(extract.id.empty()) << "the extract page did not show";
    xdotool(clickIn(extract.id, extract.width - 12, extract.height - 12));
    ASSERT_TRUE(saveAs("a.dbf", "^Pick or name a file$")) << "the save picker did not show or stayed";
    ASSERT_TRUE(written(maps + "a.dbf"));
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
    const std::string python = plat::testing::pythonWith("dbfread");
    if (python.empty()) GTEST_SKIP() << "python3 with dbfread is not installed";
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker(python,
                                          {"-c",
                                           "import sys, dbfread\n"
                                           "t = dbfread.DBF(sys.argv[1])\n"
                                           "print(','.join(f.name for f in t.fields))\n"
                                           "for r in t: print(r['QV_ID'], r['OBTYPE'], r['CAPTION'], r['HECTARES'], "
                                           "r['LENGTH'], r['X'], r['Y'], r['STYLE_NUM'])",
                                           maps + "a.dbf"},
                                          output))
        << output;
    EXPECT_EQ(output, "QV_ID,OBTYPE,CAPTION,HECTARES,LENGTH,X,Y,STYLE_NUM\n0 polygon Wood 100.0 4000.0 500.0 500.0 1\n");
}

// A suite of its own, so that it runs beside the others.
class DataImportedDesktopTest : public DataLinkDesktopTest {};

// The drawing imported into as the page does it, then the Data tool on its polygon: the
// record panel's "owner" field (the fourth, under object type, style number and caption)
// shows the imported value, to which a typed "!" is appended and saved with the project.
TEST_F(DataImportedDesktopTest, TheDataToolShowsTheImportedValue) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string dra = polygonDrawing(), p = path("p.geo");
    writeFileBytes(maps + "owners.csv", "name,owner\nWOOD,Forestry\n");
    {
        TdraImportState import(27);
        ASSERT_TRUE(import.setDrawing(dra));
        ASSERT_TRUE(import.setDataFile(maps + "owners.csv"));
        import.tick(0, false);  // "owner" alone
        ASSERT_TRUE(import.run());
    }
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    EXPECT_EQ(send(channel, "command=load live layer,filename=" + dra), 1);
    ASSERT_TRUE(findMainWindow());
    zoomToProjectExtent();
    EXPECT_EQ(send(channel, "command=tool,tool=data"), 1);
    settled(window);
    ASSERT_TRUE(changesRows(window, 207, 20, click(width / 2, height / 2))) << "the data-hit box did not show";
    xdotool("mousemove 380 217 sleep 0.3 click 1 sleep 0.3 key End type --delay 40 !");
    TgobArray saved;
    for (int tries = 0; tries < 20; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_EQ(send(channel, "command=save project,filename=" + p), 1);
        saved.clear();
        if (liveLayerOf(p, saved) && saved.getcount() == 1 && saved.getItem(0)->getdata("owner") == "Forestry!") break;
    }
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
    ASSERT_EQ(saved.getcount(), 1);
    EXPECT_EQ(saved.getItem(0)->getdata("owner"), "Forestry!");
}

}  // namespace
