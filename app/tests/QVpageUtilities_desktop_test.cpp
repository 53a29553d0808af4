// The Utilities menu and the live layer's right-click menu on a real display: a drawing
// indexed, marked read-only and given its default label places through Utilities › Vector
// utilities (the dispatcher's file actions, which choose the drawing in the shared file
// picker), the live layer deleted from the map view's right-click menu, and a shapefile in
// US survey feet (made by ogr2ogr) imported in metres, added as a layer and exported to KML,
// which ogrinfo reads; and the sheet picked of a workbook openpyxl made saved as a drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "desktop_fixture.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/python_with.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

class UtilitiesDesktopTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        maps = home + "/Documents/My Maps/";
        std::filesystem::create_directories(maps);
    }
    // A drawing of two points whose labels stand away from their default places.
    std::string labelledDrawing(const std::string& file) const {
        TgobArray g;
        for (const double x : {1000.0, 2000.0}) {
            Tgob& p = *g.getItem(g.add(1, TpolyXyValues{{{x, 500}}}));
            p.setCaption("spot");
            p.setLabelx(25);
            p.setLabely(-15);
            p.updateBounds();
        }
        g.updateBounds();
        TwriteDra writer;
        writer.withPercent = false;
        EXPECT_TRUE(writer.write(g, file));
        return file;
    }
    // Utilities (right of Navigate), "Vector utilities" (its first row), then the rows of
    // the items inside it, the last one chosen.
    void vectorUtility(std::initializer_list<int> rows) const {
        std::vector<MenuRow> path = {0};
        path.insert(path.end(), rows.begin(), rows.end());
        ASSERT_TRUE(chooseFromMenuBar(kBar + 91, path)) << "a Utilities menu did not show";
    }
    // The shared file picker showing the documents' one drawing: its file, the first row of
    // the list right of the folders (no list of types above it: drawings are the one type),
    // then Open at the bottom right.
    void pickTheDrawing() const {
        ASSERT_TRUE(pickFile("^Choose file - ", 640, 80)) << "the file picker did not show or stayed";
    }
    // On an import or export dialog: its source button's list (Browse, a separator, the recent
    // files) dropped down and its last row, the newest file, chosen, loaded once the program
    // answers its channel.
    void chooseNewestSource(const Shown& page, const std::string& channel) const {
        ASSERT_TRUE(chooseFromDropDown(page.id, 40, 14, -10)) << "the source button's list did not drop down";
        EXPECT_EQ(send(channel, ""), 1);
    }
    // "Save result as" at the page's foot, which browses at once, the name typed into the
    // picker's name box and its button at the bottom right pressed.
    void saveResultAs(const Shown& page, const std::string& name) const {
        xdotool(clickIn(page.id, 40, page.height - 14));
        ASSERT_TRUE(saveAs(name)) << "the save picker did not show or stayed";
    }
    void newestSourceSavedAs(const Shown& page, const std::string& name, const std::string& channel) const {
        chooseNewestSource(page, channel);
        if (!HasFatalFailure()) saveResultAs(page, name);
    }

    std::string maps;
};

TEST_F(UtilitiesDesktopTest, ADrawingIsIndexedMarkedReadOnlyAndItsLabelsPutBack) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string dra = labelledDrawing(maps + "spots.dra");
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());

    // "Labels" (the twentieth row) › "Reset default label locations".
    vectorUtility({19, 0});
    pickTheDrawing();
    EXPECT_EQ(send(channel, ""), 1);
    // Read again until the labels are back (a loaded machine writes the file late).
    TgobArray g;
    for (const auto until = Clock::now() + std::chrono::seconds(10);;) {
        g.clear();
        ASSERT_TRUE(readDra(g, dra));
        ASSERT_EQ(g.getcount(), 2);
        if ((g.getItem(0)->labelx() == 0 && g.getItem(1)->labely() == 0) || Clock::now() >= until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(g.getItem(0)->labelx(), 0);
    EXPECT_EQ(g.getItem(1)->labely(), 0);

    // "Create index for large DRA file", after "Labels".
    vectorUtility({20});
    pickTheDrawing();
    EXPECT_TRUE(written(maps + "spots.drx")) << "no index beside the drawing";

    // "Mark/Unmark DRA file as read-only": its message closed with Return.
    vectorUtility({21});
    pickTheDrawing();
    ASSERT_FALSE(windowNamed("^Quorvale$").id.empty()) << "no message";
    xdotool("key Return");
    EXPECT_TRUE(gone("^Quorvale$"));
    TreadDra reader;
    TgobArray back;
    ASSERT_TRUE(reader.read(back, dra));
    EXPECT_TRUE(reader.readOnly);
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

// A suite of its own, so that it runs beside the other.
class LiveMenuDesktopTest : public UtilitiesDesktopTest {};

TEST_F(LiveMenuDesktopTest, TheRightClickMenuDeletesTheLiveLayer) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string dra = labelledDrawing(path("live.dra")), t = path("t.geo");
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());
    EXPECT_EQ(send(channel, "command=load live layer,filename=" + dra), 1);
    EXPECT_EQ(send(channel, "command=tool,tool=polygon"), 1);
    EXPECT_EQ(send(channel, "command=save project,filename=" + t), 1);
    TgobArray before;
    ASSERT_TRUE(liveLayerOf(t, before));
    ASSERT_EQ(before.getcount(), 2);
    // A right click on the map: the live layer's twenty entries and "Browse back-ups", nothing
    // selected; "Delete live layer" the fifth.
    const Popup menu = dropDown(window, width / 2, height / 2 + 150, "", 3);
    ASSERT_NE(menu.id, 0) << "no right-click menu";
    ASSERT_TRUE(pointAtMenuRow(0, 4, true, menu.height / 21));
    EXPECT_EQ(send(channel, "command=save project,filename=" + t), 1);
    TgobArray after;
    liveLayerOf(t, after);
    EXPECT_EQ(after.getcount(), 0);
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

}  // namespace

namespace {

// A suite of its own, so that it runs beside the others.
class ImportDesktopTest : public UtilitiesDesktopTest {};

TEST_F(ImportDesktopTest, AShapefileInUsFeetIsSavedInMetresAddedAsALayerAndExportedToKml) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    if (plat::findExecutable("ogr2ogr").empty()) GTEST_SKIP() << "ogr2ogr (gdal-bin) is not installed";
    writeFileBytes(maps + "spots.csv", "WKT,name\n\"POINT (1000 2000)\",a\n\"POINT (3000 500)\",b\n");
    std::string out;
    ASSERT_TRUE(plat::testing::runChecker("ogr2ogr", {"-f", "ESRI Shapefile", "-a_srs", "EPSG:2227", maps + "feet.shp",
                                                      maps + "spots.csv"}, out)) << out;
    std::filesystem::create_directories(config);
    writeFileBytes(config + "recent.ini", "[vector]\r\n" + maps + "feet.shp=2026-12-19 09:00:00\r\n");
    const std::string t = path("t.geo"), dra = maps + "metres.dra";
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());
    vectorUtility({0, 0});  // "Import vector file" › "ArcView Shape file (*.shp)"
    const Shown page = windowNamed("^Import ArcView Shape file");
    ASSERT_FALSE(page.id.empty()) << "the import dialog did not show";
    // The recent shapefile saved as "metres" in the documents' folder.
    newestSourceSavedAs(page, "metres", channel);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(written(dra)) << "no drawing saved";
    TgobArray g;
    ASSERT_TRUE(readDra(g, dra));
    ASSERT_EQ(g.getcount(), 2);
    EXPECT_NEAR(g.getItem(0)->xy[0][0].x, 1000 * 0.3048006096012192, 1e-6);
    EXPECT_NEAR(g.getItem(0)->xy[0][0].y, 2000 * 0.3048006096012192, 1e-6);
    EXPECT_EQ(send(channel, "command=add layer,filename=" + dra), 1);
    EXPECT_EQ(send(channel, "command=save project,filename=" + t), 1);
    EXPECT_TRUE(TQVini(t, true).sectionExists("layer 1"));

    // "Export vector file" › "Google Earth (*.kml)" (its fifth row): the drawing just saved,
    // the newest recent file of the source button's list, written as KML into "spots.kml".
    vectorUtility({1, 4});
    const Shown exporter = windowNamed("^Export to Google Earth");
    ASSERT_FALSE(exporter.id.empty()) << "the export dialog did not show";
    newestSourceSavedAs(exporter, "spots", channel);
    if (HasFatalFailure()) return;
    const std::string kml = maps + "spots.kml";
    ASSERT_TRUE(written(kml)) << "no KML written";
    std::string info;
    ASSERT_TRUE(plat::testing::runChecker("ogrinfo", {"-ro", "-al", "-so", kml}, info)) << info;
    EXPECT_NE(info.find("Feature Count: 2"), std::string::npos) << info;
    EXPECT_TRUE(gone("^Export to Google Earth")) << "the dialog closes after saving";
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

}  // namespace

namespace {

// A suite of its own, so that it runs beside the others.
class WorkbookImportDesktopTest : public UtilitiesDesktopTest {};

TEST_F(WorkbookImportDesktopTest, TheSheetPickedOfAWorkbookIsSavedAsADrawingOfItsPoints) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string python = plat::testing::pythonWith("openpyxl");
    if (python.empty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    const std::string book = maps + "sites.xlsx", script = path("book.py");
    writeFileBytes(script, "import openpyxl,sys\nb=openpyxl.Workbook()\nb.active.title='Notes'\n"
                           "s=b.create_sheet('Points')\ns.append(['x','y','name'])\n"
                           "for r in [(10,20,'mill'),(30,40,'ford'),(50,60,'weir')]: s.append(list(r))\nb.save(sys.argv[1])\n");
    std::string out;
    ASSERT_TRUE(plat::runProgramForOutput(python, {script, book}, out)) << out;
    std::filesystem::create_directories(config);
    writeFileBytes(config + "recent.ini", "[vector]\r\n" + book + "=2026-12-19 09:00:00\r\n");
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());
    vectorUtility({0, 9});  // "Import vector file" › "Excel spreadsheet (*.xls/xlsx)", its tenth row
    const Shown page = windowNamed("^Import Excel");
    ASSERT_FALSE(page.id.empty()) << "the import dialog did not show";
    chooseNewestSource(page, channel);
    if (HasFatalFailure()) return;
    // The sheets listed from the dialog's top: "Notes", then "Points"; OK once one is clicked.
    const Shown pick = windowNamed("^Pick table$");
    ASSERT_FALSE(pick.id.empty()) << "no sheet to pick";
    xdotool(clickIn(pick.id, 40, 30) + clickIn(pick.id, pick.width - 16, pick.height - 12));
    EXPECT_TRUE(gone("^Pick table$"));
    saveResultAs(page, "sites");
    if (HasFatalFailure()) return;
    const std::string dra = maps + "sites.dra";
    ASSERT_TRUE(written(dra)) << "no drawing saved";
    TgobArray g;
    ASSERT_TRUE(readDra(g, dra));
    ASSERT_EQ(g.getcount(), 3);
    EXPECT_EQ(g.getItem(1)->xy[0][0].x, 30);
    EXPECT_EQ(g.getItem(1)->xy[0][0].y, 40);
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

}  // namespace
