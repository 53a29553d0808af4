// The Project manager window: pages by code, its width for a page, the Units tab, "OK", "Save
// project" and "Save project as", and the close box.
#include "manager/p_manager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "controls/i_button.h"
#include "controls/i_combobox.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_units.h"
#include "foundation/testing/report_recorder.h"
#include "manager/p_livePages.h"
#include "manager/p_object.h"
#include "exchange/p_vecFile_picker.h"
#include "manager/tests/manager_fixture.h"
#include "platform/application.h"
#include "platform/desktop.h"
#include "project/p_preferences.h"
#include "settings_ui/p_prefPages.h"

namespace {

// Drives the real manager window through ManagerTest's form, layer list and project, by code, by
// click and by pressed button, then reads back tabs, sizes, callbacks and stored settings. Row 0
// of the layer list is the live layer and map layers follow from row 1. Some effects arrive only
// through the event loop, so those tests run processEvents before they count.
class ManagerWindowTest : public ManagerTest {
protected:
    Ttab* selected() const { return form->getTabs()->selected(); }
};

TEST_F(ManagerWindowTest, CodesOutsideTheTableKeepTheTab) {
    // Starting from the style tab gives the unknown codes a known page to keep.
    form->showPage(3);
    EXPECT_EQ(selected(), form->ProjComponents->styleT);
    for (int code : {4, 20}) {
        form->showPage(code);
        EXPECT_EQ(selected(), form->ProjComponents->styleT) << code;
    }
    form->showPage(6);
    EXPECT_EQ(selected(), form->ProjComponents->gazT);
    form->showPage(5);
    EXPECT_EQ(selected(), form->ProjComponents->unitsT);
}

// The Units tab edits the project map's units, shown in the display units at once.
TEST_F(ManagerWindowTest, FootOnTheUnitsTabChangesTheDisplayUnitsAtOnce) {
    // The display units and the map's own units start equal, so the pick has to move both of them
    // to 53.
    units->LinearUnits = 2;
    map->units.LinearUnits = 2;
    form->setBounds(0, 0, 640, 528);
    clickTab(*form->getTabs(), form->ProjComponents->unitsT);
    TUnitTabs& page = *form->ProjComponents->unitP;
    EXPECT_EQ(page.project(), ownProject.get());
    plat::userPick(*page.unitP->rows[0], 6);  // foot
    EXPECT_EQ(map->units.LinearUnits, 53);
    EXPECT_EQ(units->LinearUnits, 53);
    // Puts the shared display units back to the value the test began with.
    units->LinearUnits = 2;
}

TEST_F(ManagerWindowTest, FifteenOnAProjectWithoutLayersOpensTheLiveLayersActions) {
    form->showPage(3);
    // Coming from the style tab, the code has to change three things: the main tab, the list row
    // and the tab inside the live page.
    form->showPage(15);
    EXPECT_EQ(selected(), form->ProjComponents->layersT);
    EXPECT_EQ(list().row(), 0);
    EXPECT_TRUE(list().livepage->visible());
    EXPECT_EQ(list().livepage->tabs->selected(), list().livepage->actT);
}

TEST_F(ManagerWindowTest, OneOpensTheLiveLayerAsThirteenDoes) {
    list().addLayer(drawing("a.dra"));
    // Adding a layer selects its row, so code 1 really has to move the selection back to row 0.
    EXPECT_EQ(list().row(), 1);
    form->showPage(1);
    EXPECT_EQ(list().row(), 0);
    EXPECT_TRUE(list().livepage->visible());
}

TEST_F(ManagerWindowTest, TheAttributeTabWidensTheWindowAndOthersGive640) {
    Ttab attributes(form->getTabs());
    // The size rule goes by the tab's id, so a bare tab numbered 700 is enough and no attribute
    // page is needed.
    attributes.id = 700;
    form->setBounds(400, 50, 640, 528);
    form->doSizeForPage(&attributes);
    EXPECT_EQ(form->width(), plat::screenRect().width() - 200);
    // At most 180 and not exactly 180, because a window already further left is not moved.
    EXPECT_LE(form->boundsRect().left, 180);
    form->doSizeForPage(form->ProjComponents->styleT);
    EXPECT_EQ(form->width(), 640);
    // While repressSize is set the width stays at 640, yet the tab is still remembered in lastTab.
    form->repressSize = 1;
    form->doSizeForPage(&attributes);
    EXPECT_EQ(form->width(), 640) << "held while repressed";
    EXPECT_EQ(form->lastTab, &attributes);
    form->repressSize = 0;
    // lastTab points at a tab local to this test, so it is cleared before that tab is destroyed.
    form->lastTab = nullptr;
}

TEST_F(ManagerWindowTest, OkWithoutAChangeHidesFiresOnClosedAndDrawsNothing) {
    int closed = 0, redraws = 0;
    form->onClosed = [&](TObject*) { ++closed; };
    // Both the project's redraw and the form's refresh add to one counter, which is why a single
    // change gives 2 further down.
    ownProject->onRedraw = [&](TObject*) { ++redraws; };
    form->onRefresh = [&](TObject*) { ++redraws; };
    form->showManager();
    press(*form->OKbut);
    EXPECT_FALSE(form->visible());
    EXPECT_EQ(closed, 1);
    // The redraw comes from a 10 ms delay, so its absence can be claimed only after the loop has
    // run for longer than that.
    plat::Application::processEvents(40);
    EXPECT_EQ(redraws, 0);

    form->showManager();
    list().addLayer(drawing("a.dra"));
    press(*form->OKbut);
    plat::Application::processEvents(40);
    EXPECT_EQ(redraws, 2) << "after a change the map is redrawn 10 ms later";
}

TEST_F(ManagerWindowTest, TheCloseBoxHidesAndOnClosedFollows) {
    int closed = 0;
    form->onClosed = [&](TObject*) { ++closed; };
    form->showManager();
    form->close();
    EXPECT_FALSE(form->visible());
    // close() hides the window at once but leaves onClosed to the event loop, unlike OK, where the
    // callback has already run when the press returns.
    EXPECT_EQ(closed, 0);
    plat::Application::processEvents(40);
    EXPECT_EQ(closed, 1);
}

TEST_F(ManagerWindowTest, SaveProjectWaitsForANameAndSaveAsSetsTheCaption) {
    form->showManager();
    EXPECT_FALSE(form->SaveBut->enabled());
    std::string caption;
    form->onCaption = [&](const std::string& c) { caption = c; };
    const std::string file = (root / "p.geo").string();
    // Setting the name and calling onResult takes the path of a chosen file without opening a file
    // dialog.
    form->saveAsBut->files.fname = file;
    form->saveAsBut->onResult(form->saveAsBut);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(caption, "Quorvale -  " + file);
    EXPECT_EQ(prefs->read("last project", ""), file);
    EXPECT_EQ(recent->recentfiles("projects")[0], file);
    EXPECT_TRUE(form->SaveBut->enabled());

    caption.clear();
    // The folder is never created, so the save has to fail, and the recorder is in place to take
    // its report.
    const std::string nowhere = (root / "missing" / "q.geo").string();
    TreportRecorder reports;
    form->saveAsBut->files.fname = nowhere;
    form->saveAsBut->onResult(form->saveAsBut);
    EXPECT_EQ(caption, "") << "a failed save changes no caption";
    EXPECT_EQ(prefs->read("last project", ""), file) << "nor the last project";
}

TEST_F(ManagerWindowTest, TheObjectEditorIsMadeHiddenWithItsFourTabs) {
    TobjectMan editor(nullptr);
    // The constructor sets the global objectMan to the new editor.
    EXPECT_EQ(objectMan, &editor);
    EXPECT_FALSE(editor.visible());
    EXPECT_EQ(editor.caption(), "Edit object");
    EXPECT_EQ(editor.width(), 500);
    EXPECT_EQ(editor.height(), 350);
    ASSERT_EQ(editor.tabs->getcount(), 4);
    const char* const names[] = {"Basics", "Actions", "Attributes", "Attachments"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(editor.tabs->getname(i), names[i]);
    EXPECT_EQ(editor.basicT->page(), editor.basicP);
    EXPECT_EQ(editor.actionsT->page(), nullptr);
    EXPECT_EQ(editor.gob, nullptr);
}

}  // namespace
