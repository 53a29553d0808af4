// The import dialog's page headless: a shapefile in US survey feet shown with that unit and
// saved in metres, a DXF feature unchecked left out of the saved drawing, and the import
// codes of the Utilities menu that open it; a CSV's columns guessed, chosen and re-read with
// a new delimiter.
#include <gtest/gtest.h>

#include "controls/i_combobox.h"
#include "controls/i_forms.h"
#include "controls/i_listbox.h"
#include "controls/i_textedit.h"
#include "vector/i_Dra_layers.h"
#include "foundation/i_File.h"
#include "foundation/i_base_units.h"
#include "platform/application.h"
#include "project/p_map.h"
#include "project/p_preferences.h"
#include "project/p_project.h"
#include "vecact_fixture.h"
#include "vector/i_Dra_read.h"
#include "vector_tools/p_utility.h"
#include "vector_tools/p_vecActCodes.h"
#include "vector_tools/p_vecImportDlg.h"
#include "vector_tools/p_vecLive.h"

namespace {

// The pages find their surroundings through the connected actor, so a project and a map are built
// and connected before any page is made. Sources are small CSV texts, most of them turned into the
// wanted format by ogr2ogr, and are opened through openSource without a file dialog.
class VecImportDlgTest : public VecActTest {
protected:
    void SetUp() override {
        VecActTest::SetUp();
        // A skip leaves SetUp at once and the test body does not run, but TearDown still does. The
        // project and map are then null, and resetting a null pointer does nothing.
        if (!gdalPresent()) GTEST_SKIP() << "ogr2ogr (gdal-bin) is not installed";
        project = std::make_unique<Tproject>();
        map = std::make_unique<Tmap>(project.get());
        connectVecAct(*map);
        vecActor().showDone = [] {};
    }
    void TearDown() override {
        plat::Application::processEvents(20);
        // The actor is disconnected while the map it was given still exists. The map then goes
        // before the project, because it was built on the project's raw pointer.
        disconnectVecAct();
        delete recent;
        recent = nullptr;
        map.reset();
        project.reset();
        VecActTest::TearDown();
    }
    void ogr(const std::string& target, const std::vector<std::string>& options, const std::string& csv) {
        std::vector<std::string> arguments = options;
        arguments.insert(arguments.end(), {target, csv});
        std::string output;
        // A failed ASSERT in a helper returns only from the helper, so the calling test carries on
        // to its next line with the failure already recorded.
        ASSERT_TRUE(plat::testing::runChecker("ogr2ogr", arguments, output)) << output;
    }
    // The one file is passed both as the source and as the whole list of chosen files, as if a
    // single file had been picked.
    static void open(TvecImportDlg& page, const std::string& file) {
        TStringList chosen;
        chosen.add(file);
        page.frame.openSource(file, chosen);
    }
    // Declared before the map, so that default destruction also removes the map first.
    std::unique_ptr<Tproject> project;
    std::unique_ptr<Tmap> map;
};

TEST_F(VecImportDlgTest, AShapefileInUsFeetIsShownInThatUnitAndSavedInMetres) {
    // The option -a_srs labels the coordinates without converting them. The file therefore still
    // holds 1000 and 2000, and only its coordinate system says that they are US survey feet.
    ogr(path("feet.shp"), {"-f", "ESRI Shapefile", "-a_srs", "EPSG:2227"},
        file("spots.csv", "WKT,name\n\"POINT (1000 2000)\",a\n\"POINT (3000 500)\",b\n"));
    auto* page = new TvecImportDlg(6, nullptr);
    page->display();
    EXPECT_EQ(page->dlg->caption(), "Import ArcView Shape file (*.shp)");
    ASSERT_NE(page->unitBox, nullptr);
    EXPECT_EQ(page->featureBox, nullptr);
    // The unit cannot be chosen until a file is open, since the file's own factor decides what the
    // box shows.
    EXPECT_FALSE(page->unitBox->getEnabled());
    open(*page, path("feet.shp"));
    EXPECT_EQ(page->unitBox->gettext(), units->LongUnitsName(kUsSurveyFeet));
    page->frame.saveResult(path("metres.dra"));
    TgobArray g;
    ASSERT_TRUE(readDra(g, path("metres.dra")));
    ASSERT_EQ(g.getcount(), 2);
    // 1000 survey feet become about 304.80 m, and the second point's 500 about 152.40 m. Nothing
    // but opening and saving was asked of the page, so the scaling belongs to the save.
    EXPECT_NEAR(g.getItem(0)->xy[0][0].x, 1000 * 0.3048006096012192, 1e-6);
    EXPECT_NEAR(g.getItem(1)->xy[0][0].y, 500 * 0.3048006096012192, 1e-6);
    page->dlg->close();
}

TEST_F(VecImportDlgTest, AnUncheckedDxfFeatureIsLeftOutOfTheSavedDrawing) {
    // The CSV's Layer column becomes the DXF layer of each line, and those layer names are what
    // the import lists as features.
    ogr(path("ways.dxf"), {"-f", "DXF"},
        file("ways.csv", "WKT,Layer\n\"LINESTRING (0 0,10 10)\",roads\n\"LINESTRING (5 0,5 10)\",rivers\n"
                         "\"LINESTRING (0 5,10 5)\",roads\n"));
    auto* page = new TvecImportDlg(7, nullptr);
    page->display();
    open(*page, path("ways.dxf"));
    ASSERT_NE(page->featureBox, nullptr);
    // Three lines give two entries, because roads occurs twice and is listed once.
    ASSERT_EQ(page->featureBox->count(), 2);
    EXPECT_TRUE(page->featureBox->enabled());
    // The place in the list is looked up by name, as the list need not follow the order of the
    // file.
    const int roads = page->state.features.indexOf("roads");
    ASSERT_GE(roads, 0);
    page->featureBox->setSelected(roads, false);
    // Changing the selection in code does not tell the page, so the click is sent as well. It only
    // enables refreshing, yet the save below leaves the roads out without a refresh.
    page->doClick(page->featureBox);
    EXPECT_TRUE(page->frame.refreshEnabled);
    page->frame.saveResult(path("rivers.dra"));
    TgobArray g;
    ASSERT_TRUE(readDra(g, path("rivers.dra")));
    ASSERT_EQ(g.getcount(), 1);
    // The river is the only line that starts at x = 5; both roads start at 0. The value shows that
    // the right line was kept, not just the right number.
    EXPECT_DOUBLE_EQ(g.getItem(0)->xy[0][0].x, 5);
    page->dlg->close();
}

TEST_F(VecImportDlgTest, TheImportCodesOpenOnceThePageIsRegistered) {
    TutilityMan man;
    EXPECT_FALSE(man.opens(2));
    registerVecImportDialog(nullptr);
    // One registration serves several menu codes, which is why 2, 8 and 5 are all tried.
    EXPECT_TRUE(man.opens(2));
    EXPECT_TRUE(man.opens(8));
    EXPECT_TRUE(man.opens(5));  // CSV
    registerVecDialog("TvecImportDlg", nullptr);
}

TEST_F(VecImportDlgTest, ACsvSourcesColumnsAreGuessedChosenAndReadAgainWithANewDelimiter) {
    preferences = nullptr;  // the delimiter ","
    const std::string csv = file("spots.csv", "label,easting,northing,height\nA,1000,2000,5\nB,3000,500,7\n");
    auto* page = new TvecImportDlg(27, nullptr);
    page->display();
    // By the checks below, box 0 holds the x column, box 1 East/West, box 2 the y column and box 5
    // the name. They stay disabled until a file supplies the column names.
    ASSERT_EQ(page->csvBoxes.size(), 7u);
    EXPECT_FALSE(page->csvBoxes[0]->getEnabled());
    open(*page, csv);
    ASSERT_NE(page->state.csv, nullptr);
    EXPECT_EQ(page->csvBoxes[0]->gettext(), "easting");
    EXPECT_EQ(page->csvBoxes[2]->gettext(), "northing");
    EXPECT_TRUE(page->csvBoxes[1]->getEnabled()) << "East/West with n.nnnnnn";
    ASSERT_EQ(page->frame.g.getcount(), 1);
    // The header line is not an object: two data rows give two points in one layer.
    EXPECT_EQ(page->frame.g.getitem(0)->getcount(), 2);
    // The heights as x: chosen, refreshed, saved.
    page->csvBoxes[0]->setItemIndex(3);
    // Items count from 0, so item 3 is "height" and row A's x changes from 1000 to 5. The click
    // alone re-reads nothing; the new x appears after refresh().
    page->doClick(page->csvBoxes[0]);
    EXPECT_TRUE(page->frame.refreshEnabled);
    page->frame.refresh();
    EXPECT_DOUBLE_EQ(page->frame.g.getitem(0)->getItem(0)->xy[0][0].x, 5);
    page->formatBox->setItemIndex(1);
    page->doClick(page->formatBox);
    EXPECT_FALSE(page->csvBoxes[1]->getEnabled()) << "no East/West with dmm.mmmm";
    // A semicolon file read again once the delimiter is typed: the names and guesses anew.
    page->dlg->close();
    // Events are handled between the two pages so that closing the first is finished before the
    // second is made.
    plat::Application::processEvents(20);
    const std::string semi = file("semi.csv", "name;x;y\nC;10;20\n");
    page = new TvecImportDlg(27, nullptr);
    page->display();
    // Read with the comma, the header is the single column "name;x;y", so there is nothing to
    // guess x and y from yet.
    open(*page, semi);
    page->commaEdit->settext(";");
    // Unlike a change of column, a new delimiter reads the file again at once: the checks follow
    // with no call to refresh().
    page->doClick(page->commaEdit);
    EXPECT_EQ(page->csvBoxes[0]->gettext(), "x");
    EXPECT_EQ(page->csvBoxes[5]->gettext(), "name");
    ASSERT_EQ(page->frame.g.getitem(0)->getcount(), 1);
    EXPECT_DOUBLE_EQ(page->frame.g.getitem(0)->getItem(0)->xy[0][0].y, 20);
    page->dlg->close();
}

TEST_F(VecImportDlgTest, ACsvImportOnTheLiveLayerBeforeFilesAreChosenReadsNothing) {
    // Only the state object is needed here, with no page around it.
    TvecImport state(27);
    TgobArrays opened;
    // The one-point layer plays the part of the live layer's copy, already opened when the CSV
    // columns are set up.
    add(*opened.getitem(opened.add()), 1, {{1, 1}});
    // An empty file name means that nothing has been chosen yet. The call must then report false,
    // make no CSV reader and leave the opened layers alone.
    EXPECT_FALSE(state.setUpCsv(opened, "", ','));
    EXPECT_EQ(state.csv, nullptr);
    ASSERT_EQ(opened.getcount(), 1) << "the live layer's copy stays";
}

}  // namespace
