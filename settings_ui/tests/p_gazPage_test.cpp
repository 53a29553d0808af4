// The gazetteers page on a store: binding, deleting gazetteers and locations, and the imports
// and export through files, the column chooser answered as the user would.
#include <gtest/gtest.h>

#include <memory>

#include "controls/i_button.h"
#include "controls/i_dlg.h"
#include "controls/i_filebutton.h"
#include "foundation/i_File.h"
#include "platform/application.h"
#include "platform/form.h"
#include "platform/testing/dialog_answers.h"
#include "project/p_gaz.h"
#include "settings_ui/p_gazPage.h"
#include "settings_ui/p_gazState.h"
#include "settings_ui/tests/nav_fixture.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

namespace {

using navtest::clickRow;
using navtest::press;

// Drives a gazetteers page, created on a shown form, against a store the fixture fills with two
// gazetteers. A test binds the store with setGaz, then presses buttons, clicks rows or calls the
// import and export directly, and checks both the page's boxes and the store behind them. Tests
// that need "Walks" on show set lastGaz before binding, because the page reads it then. Where an
// import opens the column chooser, its answer is queued with whenShown before the call, since the
// call returns only after the dialog closes.
class GazPageTest : public NavTest {
protected:
    void SetUp() override {
        NavTest::SetUp();
        form = std::make_unique<plat::Form>();
        form->setBounds(0, 0, 600, 400);
        form->show();
        page = new TgazPage(form.get());
        page->setBounds(0, 0, 560, 360);
        // "Walks" comes into being with its first location. The names go in out of alphabetical
        // order, so that stored order and sorted order can be told apart.
        gaz.add("Walks", "Mill", 100, 200, 2500);
        gaz.add("Walks", "Castle", 300, 400, 0);
        gaz.add("Walks", "Abbey", 500, 600, 1000);
        gaz.addGazetteer("Towns");
        // Naming the second gazetteer shows that binding follows lastGaz and does not just take
        // the first one.
        gaz.lastGaz = "Towns";
    }
    void TearDown() override {
        // The form goes first, so the file buttons are gone before the recent files they use, and
        // while the store still exists.
        form.reset();
        delete recent;  // the file buttons' recent files
        recent = nullptr;
        NavTest::TearDown();
    }
    std::string path(const std::string& name) const { return (root / name).string(); }
    std::unique_ptr<plat::Form> form;
    TgazPage* page = nullptr;
    Tgaz gaz;
};

// The page is bound once only, so after the deletion it has to choose the remaining gazetteer and
// refill both boxes by itself.
TEST_F(GazPageTest, BindingShowsTheLastUsedAndDeletingLeavesTheOther) {
    page->setGaz(&gaz);
    EXPECT_EQ(page->gazBox->items(), (std::vector<std::string>{"Walks", "Towns"}));
    EXPECT_EQ(page->gazName, "Towns");
    EXPECT_TRUE(page->delBut->enabled());
    press(*page->delBut);
    EXPECT_EQ(page->gazBox->items(), (std::vector<std::string>{"Walks"}));
    EXPECT_EQ(page->gazName, "Walks");
    EXPECT_EQ(page->locBox->items(), (std::vector<std::string>{"Mill", "Castle", "Abbey"}));  // stored order
    EXPECT_FALSE(page->delBut->enabled());  // the only gazetteer
}

// Rows 0 and 2 are chosen together. Once "Mill" is removed "Abbey" moves from 2 to 1, so a
// deletion that went upwards with the old positions would miss it.
TEST_F(GazPageTest, SelectedLocationsAreDeleted) {
    gaz.lastGaz = "Walks";
    page->setGaz(&gaz);
    EXPECT_FALSE(page->delLocBut->enabled());
    clickRow(*page->locBox, 0);
    clickRow(*page->locBox, 2);
    EXPECT_TRUE(page->delLocBut->enabled());
    press(*page->delLocBut);
    EXPECT_EQ(page->locBox->items(), (std::vector<std::string>{"Castle"}));
    EXPECT_FALSE(page->delLocBut->enabled());
}

// Names are compared without regard to case: "walks" counts as taken, so the import becomes "walks
// (1)".
TEST_F(GazPageTest, AnExportImportsAgainUnderTheFilesNameWithANumber) {
    gaz.lastGaz = "Walks";
    page->setGaz(&gaz);
    // the file's name "walks" is taken by "Walks"
    ASSERT_TRUE(page->exportGaz(path("walks.csv")));
    EXPECT_EQ(page->locBox->items(), (std::vector<std::string>{"Abbey", "Castle", "Mill"}));  // sorted
    ASSERT_TRUE(page->ImportGaz(path("walks.csv")));
    // Binding again goes by lastGaz, so this also expects the import to have made its own
    // gazetteer the last used.
    page->setGaz(&gaz);
    EXPECT_EQ(page->gazName, "walks (1)");
    // "Walks" is 0, "Towns" 1 and the import 2. The scales 2500, 0 and 1000 do not survive the
    // file: each entry comes back with 10000.
    for (int i = 0; i < gaz.getgaz(2)->count(); ++i) EXPECT_EQ(gazEntry((*gaz.getgaz(2))[i]).scale, "10000");
    EXPECT_EQ(page->locBox->items(), (std::vector<std::string>{"Abbey", "Castle", "Mill"}));
}

TEST_F(GazPageTest, AnotherHeadingAsksForTheColumns) {
    page->setGaz(&gaz);
    writeFileBytes(path("sites.csv"), "name,east,north\nWell,1,2\n");
    bool asked = false;
    whenShown([&] {
        // The chooser sits inside a host dialog, which is the active form. If either cast fails
        // nothing is pressed, and asked stays false.
        auto* host = dynamic_cast<TQVdlg*>(plat::Application::activeForm());
        auto* cols = host ? dynamic_cast<Tgazcols*>(host->fwin) : nullptr;
        if (!cols) return;
        asked = true;
        // Rows follow the heading from 0: "east" gives x, "north" gives y and "name" the name.
        clickRow(*cols->xlist, 1);
        clickRow(*cols->ylist, 2);
        clickRow(*cols->nameList, 0);
        press(*cols->dlg->okbut);
    });
    ASSERT_TRUE(page->ImportGaz(path("sites.csv")));
    EXPECT_TRUE(asked);
    // The numbers keep the file's own text, and with no scale column the entry takes 10000.
    EXPECT_EQ((*gaz.getgaz(gazGroupIndex(gaz, "sites")))[0], "Well=1,2,10000");
}

TEST_F(GazPageTest, ADrawingJoinsTheChosenNameColumns) {
    page->setGaz(&gaz);
    TgobArray drawing;
    drawing.addColumn("town", "", 1);
    drawing.addPoint(10, 20);
    drawing.getItem(0)->setCaption("Cross");
    drawing.getItem(0)->setcol(0, "Bath");
    ASSERT_TRUE(saveDra(drawing, path("crosses.dra")));
    std::vector<std::string> offered;
    whenShown([&] {
        auto* host = dynamic_cast<TQVdlg*>(plat::Application::activeForm());
        auto* cols = host ? dynamic_cast<Tgazcols*>(host->fwin) : nullptr;
        if (!cols) return;
        offered = cols->nameList->items();
        // Row 0 is the caption "Cross" and row 2 the column value "Bath"; the chosen parts are
        // joined with a comma and a blank.
        clickRow(*cols->nameList, 0);
        clickRow(*cols->nameList, 2);
        press(*cols->dlg->okbut);
    });
    ASSERT_TRUE(page->ImportGaz(path("crosses.dra")));
    EXPECT_EQ(offered, (std::vector<std::string>{"default caption", "Quorvale ID", "town"}));
    // Coordinates from a drawing are written with six decimals, unlike those of a text file.
    EXPECT_EQ((*gaz.getgaz(gazGroupIndex(gaz, "crosses")))[0], "Cross, Bath=10.000000,20.000000,10000");
    EXPECT_FALSE(page->ImportGaz(path("missing.txt")));
}

}  // namespace
