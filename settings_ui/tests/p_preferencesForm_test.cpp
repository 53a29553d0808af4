// The Preferences window and its pages through clicks and typing, over a project's map and
// the preferences on a settings file.
#include "settings_ui/p_preferencesForm.h"

#include <gtest/gtest.h>

#include <memory>

#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_listbox.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "foundation/i_File.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/bitmap.h"
#include "platform/testing/native_probe.h"
#include "platform/testing/scoped_env.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_preferences.h"
#include "project/p_project.h"
#include "settings_ui/p_generalPage.h"
#include "settings_ui/p_liveOptForms.h"
#include "settings_ui/p_liveRuleForm.h"
#include "settings_ui/p_prefPages.h"
#include "style/i_styleset.h"
#include "style_ui/p_stylebox.h"
#include "style_ui/p_styleList.h"
#include "vector/i_Dra_layer.h"

namespace {

// Builds the real window over a project, its map and a settings file in the test's folder. The
// window and pages also work through global pointers, which SetUp() points at the fixture's
// objects and TearDown() clears before those objects are freed.
class PreferencesFormTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        // Inside this class the name project means the member, so the global pointer has to be
        // written with a leading ::.
        project = std::make_unique<Tproject>();
        map = std::make_unique<Tmap>(project.get());
        ::project = project.get();
        settingsFile = (root / "Quorvale4.ini").string();
        store = std::make_unique<TQVini>(settingsFile);
        prefs = std::make_unique<Tpreferences>(*store);
        preferences = prefs.get();
        TgeneralHooks hooks;
        // The hook's meaning is the reverse of the flag's: backing up on means dontBackUp false.
        // It reaches the map through the fixture, so the form must be gone before the map is.
        hooks.liveBackUp = [this](bool on) { map->liveLayer->dontBackUp = !on; };
        form = std::make_unique<TpreferencesForm>(*store, hooks);
        form->setVisible(true);
    }
    void TearDown() override {
        // The order is the reverse of building. The form refers to the store and, through its
        // hook, to the map; the preferences refer to the store; and the map was made with the
        // project.
        form.reset();
        preferences = nullptr;
        prefs.reset();
        store.reset();
        map.reset();
        ::project = nullptr;
        project.reset();
        // Deleting a null pointer does nothing, so this also holds for a test in which no recent
        // files were made.
        delete recent;  // the file buttons' recent files
        recent = nullptr;
        FoundationTest::TearDown();
    }
    // Clicks the middle of the tab's box with a move, a press and a release, so the tab is chosen
    // through the control's own mouse handling.
    void clickTab(Ttabs& tabs, Ttab* tab) {
        const int x = (tab->tabbox.left + tab->tabbox.right) / 2, y = (tab->tabbox.top + tab->tabbox.bottom) / 2;
        plat::userMouse(tabs, plat::UserMouse::Move, x, y);
        plat::userMouse(tabs, plat::UserMouse::Press, x, y);
        plat::userMouse(tabs, plat::UserMouse::Release, x, y);
    }
    // Saves the settings first and then reads them through a second object, so the answer comes
    // from the file and not from memory. "<missing>" tells an absent key from one stored empty.
    std::string onDisk(const std::string& section, const std::string& key) const {
        store->save();
        TQVini other(settingsFile, true);
        return other.valueExists(section, key) ? other.readString(section, key, "") : "<missing>";
    }

    // The variable is unset as soon as the fixture is constructed, before SetUp() runs, and put
    // back when it goes. A desktop keyring is reached over this bus.
    ScopedEnv noBus{"DBUS_SESSION_BUS_ADDRESS", nullptr};
    std::unique_ptr<Tproject> project;
    std::unique_ptr<Tmap> map;
    std::string settingsFile;
    std::unique_ptr<TQVini> store;
    std::unique_ptr<Tpreferences> prefs;
    std::unique_ptr<TpreferencesForm> form;
};

TEST_F(PreferencesFormTest, NewProjectOptionsMakeTheWindowTallerAndTheCloseBoxOnlyHidesIt) {
    EXPECT_EQ(form->height(), os->gp(350));
    clickTab(*form->tabs, form->newT);
    EXPECT_EQ(form->tabs->selected(), form->newT);
    EXPECT_EQ(form->height(), os->gp(516));
    clickTab(*form->tabs, form->startT);
    EXPECT_EQ(form->height(), os->gp(350));
    int hidden = 0;
    form->onHidden = [&](TObject*) { ++hidden; };
    // The page's address is kept so that the test can show the window comes back with the same
    // page, not a rebuilt one.
    TGeneralPage* page = form->startP;
    form->close();
    EXPECT_FALSE(form->visible());
    EXPECT_EQ(hidden, 1);
    form->setVisible(true);
    EXPECT_EQ(form->startP, page);
    EXPECT_TRUE(page->visible());
}

TEST_F(PreferencesFormTest, TheDefaultStylesTabEditsTheSetThatShutDownSaves) {
    Tstyleeditor& editor = *form->newP->styleP;
    // The editor must work on the dialog's own set and not on a copy, since shutDown() saves that
    // set.
    ASSERT_EQ(editor.styleset(), &form->state.ssr());
    const int before = form->state.ssr().getcount();
    // The number 2 is the new style's type, and the search in the reloaded set uses it again.
    editor.listP->newStyle(2);
    ASSERT_EQ(form->state.ssr().getcount(), before + 1);
    Tstylerec* made = editor.listP->state.edited();
    ASSERT_NE(made, nullptr);
    Tos::WriteS(&made->a, "name", "Towpath");
    ASSERT_TRUE(form->shutDown());
    // A separate dialog reads the saved set from the same folder, as the next start would.
    TprefDialog next(*prefs, *store, os->appDataDir());
    EXPECT_GE(next.ssr().IndexOf(2, "Towpath"), 0) << "the style made on the tab is in the saved set";
}

TEST_F(PreferencesFormTest, UntickingTheBackUpBoxStopsTheLiveLayersBackUpAtOnce) {
    TcheckBox* backUp = form->startP->boxes[5];
    // The box is reached by position, so its caption is checked first: if the boxes are reordered,
    // the test stops here and does not click the wrong one.
    ASSERT_EQ(backUp->caption(), "Continuously back up live layer");
    EXPECT_TRUE(backUp->checked());
    plat::userClick(*backUp, 5, 5);
    // The flag changes through the hook during the click, with no OK or shut-down needed.
    EXPECT_TRUE(map->liveLayer->dontBackUp);
    EXPECT_EQ(onDisk("preferences", "Continuously back up live layer"), "no");
}

TEST_F(PreferencesFormTest, TheEditingOptionsOfNewProjectsAreTheGlobalPreferences) {
    clickTab(*form->tabs, form->newT);
    clickTab(*form->newP->tabs, form->newP->editT);
    TliveOptEditPage& page = *form->newP->editP->editP;
    TcheckBox* vertices = page.boxes[2];
    ASSERT_EQ(vertices->caption(), "Highlight vertices");
    EXPECT_FALSE(vertices->checked());
    plat::userClick(*vertices, 5, 5);
    EXPECT_EQ(onDisk("preferences", "Highlight vertices"), "yes");
    // The new-project page has no project of its own, so the open project's list must not gain the
    // key.
    EXPECT_EQ(Tos::IndexOfKey(&project->prefer, "Highlight vertices"), -1);
}

TEST_F(PreferencesFormTest, ServersKeepTypedPasswordsOutOfTheFileAndAConnectionStringDisablesTheBox) {
    clickTab(*form->tabs, form->serverT);
    TserverPage& page = *form->serverP;
    Tedit& password = *page.edits[TserverState::myPassword];
    ASSERT_TRUE(password.visible());
    plat::userTypes(password, "pa55word");
    EXPECT_EQ(page.state.value(TserverState::myPassword), "pa55word");
    // Searching for the first part of the password also finds one stored half typed.
    EXPECT_EQ(readFileBytes(settingsFile).find("pa55"), std::string::npos);
    EXPECT_TRUE(page.authBox->getenabled());
    // Text in this box overrides Windows authentication, so the check box goes from enabled to
    // disabled as it is typed.
    plat::userTypes(*page.msConnectEdit, "Driver=FreeTDS");
    EXPECT_EQ(onDisk("servers", "mssql connection"), "Driver=FreeTDS");
    EXPECT_FALSE(page.authBox->getenabled());
}

TEST_F(PreferencesFormTest, TheJoinDataRulesEditTheLiveLayersRules) {
    // The columns are added before the rule page is opened, and its list shows them in this order.
    // "area" is first and so is the chosen column when the rules are picked.
    map->liveLayer->addColumn("area", "", 6);
    map->liveLayer->addColumn("name", "", 1);
    clickTab(*form->tabs, form->newT);
    clickTab(*form->newP->tabs, form->newP->editT);
    TliveOptPage& options = *form->newP->editP;
    clickTab(*options.tabs, options.tabs->gettab(1));
    TliveOptJoinTabs& join = *options.joinP;
    clickTab(*join.tabs, join.tabs->gettab(2));
    TliveRulePage& rules = *join.ruleP;
    ASSERT_EQ(rules.dataBox->count(), 2);
    EXPECT_EQ(rules.dataBox->item(0), "area");
    // Rows of the box are not rule numbers: row 1 is rule 4.
    plat::userPick(*rules.ruleBox, 1);  // "Use the highest value"
    ASSERT_EQ(map->liveLayer->rules->joinColumns().size(), 1u);
    EXPECT_EQ(map->liveLayer->rules->joinColumns()[0].rule->rule, 4);
    plat::userPick(*rules.ruleBox, 4);  // "Use the average": the default, removed and still shown
    // The default is shown but not kept, so picking it empties the set and does not store a second
    // rule.
    EXPECT_TRUE(map->liveLayer->rules->joinColumns().empty());
    EXPECT_EQ(rules.ruleBox->gettext(), "Use the average");
}

TEST_F(PreferencesFormTest, AProjectsEditingPageReadsItsListFirstAndSnapsToItsVectorLayers) {
    Tlayer* roads = map->addlayer("roads");
    roads->fileType = 1;
    roads->snapTo = true;
    // File type 5 is not a vector layer and is left out of the snap list. Rivers is therefore row
    // 1 there although it is the map's third layer.
    map->addlayer("photo")->fileType = 5;
    Tlayer* rivers = map->addlayer("rivers");
    rivers->fileType = 1;
    prefs->write("Highlight vertices", "yes");
    TliveOptEditPage page(form.get(), nullptr);
    page.setBounds(0, 0, 400, 300);
    page.setVisible(true);
    EXPECT_FALSE(page.layerBox->visible());  // no project: the global preferences
    // Giving the page a project switches it from the global preferences to the project's own list
    // and shows the layer list.
    page.setProj(project.get());
    ASSERT_TRUE(page.layerBox->visible());
    ASSERT_EQ(page.layerBox->count(), 2);
    EXPECT_EQ(page.layerBox->item(1), "rivers");
    EXPECT_TRUE(page.layerBox->selected(0));
    EXPECT_FALSE(page.layerBox->selected(1));
    TcheckBox* vertices = page.boxes[2];
    EXPECT_TRUE(vertices->checked());  // the project's list lacks it: the global value
    plat::userClick(*vertices, 5, 5);
    // The click is stored in the project's list alone. That list is read first from now on, while
    // the global "yes" still serves as the fallback.
    EXPECT_EQ(Tos::ReadS(&project->prefer, "Highlight vertices", ""), "no");
    EXPECT_EQ(onDisk("preferences", "Highlight vertices"), "yes");
    // The row's rectangle is asked of the control, so the click does not depend on a fixed row
    // height.
    const plat::Rect r = plat::shownItemRect(*page.layerBox, 1);
    plat::userClick(*page.layerBox, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    EXPECT_TRUE(rivers->snapTo);
    // Ticking rivers must not untick roads, since several layers can be snapped to at once.
    EXPECT_TRUE(roads->snapTo);
}

TEST_F(PreferencesFormTest, AProjectWithoutVectorLayersShowsAnEmptyDisabledSnapList) {
    map->addlayer("photo")->fileType = 5;
    TliveOptEditPage page(form.get(), nullptr);
    page.setProj(project.get());
    // The list stays visible because there is a project; it is disabled because it has no row to
    // choose.
    EXPECT_TRUE(page.layerBox->visible());
    EXPECT_EQ(page.layerBox->count(), 0);
    EXPECT_FALSE(page.layerBox->enabled());
}

TEST_F(PreferencesFormTest, FootOnTheProjectsUnitsTabChangesTheDisplayUnitsAtOnceOnTheDialogsNot) {
    // A known starting value, so that the checks show whether a pick reached the display units.
    units->LinearUnits = 2;
    clickTab(*form->tabs, form->newT);
    clickTab(*form->newP->tabs, form->newP->unitT);
    TUnitTabs& dialogs = *form->newP->unitP;
    plat::userPick(*dialogs.unitP->rows[0], 6);  // foot
    EXPECT_EQ(form->state.units().LinearUnits, 53);
    // The dialog's units are for projects not yet made, so the units now on display must not move.
    EXPECT_EQ(units->LinearUnits, 2);

    // The same kind of page, this time on the open project. Here a pick goes both to the map's
    // units and to the display units.
    TUnitTabs projects(form.get());
    projects.setBounds(0, 0, 500, 400);
    projects.setVisible(true);
    projects.setProj(project.get());
    plat::userPick(*projects.unitP->rows[0], 6);
    EXPECT_EQ(map->units.LinearUnits, 53);
    EXPECT_EQ(units->LinearUnits, 53);
    // Puts the display units back to the value set at the start of the test.
    units->LinearUnits = 2;
}

TEST_F(PreferencesFormTest, TheLayoutTabDrawsTheChosenTemplateBelowItsButton) {
    const std::string geo = (root / "template.geo").string();
    writeFileBytes(geo,
                   "[version 4 project]\r\npaper width=297.00\r\npaper height=210.00\r\n\r\n[furniture 1]\r\n"
                   "type=text\r\nleft mm=20\r\ntop mm=20\r\nwidth mm=100\r\nheight mm=50\r\n");
    // These settings have no file; the page needs just the one key from them.
    TQVini options;
    options.writestring("preferences", "layout", geo);
    TLayoutPage page(form.get());
    page.setBounds(0, 0, 500, 400);
    page.setVisible(true);
    // The preview is drawn by this call, from bounds that are already set.
    page.setIni(&options);
    ASSERT_TRUE(page.bm);
    const plat::Rect box = page.previewBox();
    EXPECT_EQ(page.bm->width(), box.width());
    EXPECT_EQ(page.bm->height(), box.height());
    // The mask drops the top byte, so the comparison is of colour alone.
    EXPECT_EQ(page.bm->pixel(box.width() / 2, box.height() / 2) & 0xFFFFFF, 0xFFFFFFu) << "the white page";
    // The paper is wider than it is high, so the page does not reach the foot of the box, where
    // this pixel lies.
    EXPECT_NE(page.bm->pixel(1, box.height() - 2) & 0xFFFFFF, 0xFFFFFFu) << "the dialog's colour below it";

    options.EraseValue("preferences", "layout");
    // The settings must be handed over again for the change to be noticed, and the bitmap drawn
    // before has to be dropped.
    page.setIni(&options);
    EXPECT_FALSE(page.bm) << "no template, no preview";
    TLayoutPage small(form.get());
    small.setBounds(0, 0, 120, 150);
    // The key was erased above and is written again, so that the size of the box is the one reason
    // for there being no preview.
    options.writestring("preferences", "layout", geo);
    small.setIni(&options);
    EXPECT_FALSE(small.bm) << "a box of 100 pixels or less draws none";
}

}  // namespace
