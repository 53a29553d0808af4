// The gazetteer dialogs over a store, shown modally and driven through their controls.
#include <gtest/gtest.h>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_dlg.h"
#include "controls/i_listbox.h"
#include "controls/i_textedit.h"
#include "platform/testing/dialog_answers.h"
#include "platform/testing/native_probe.h"
#include "project/p_gaz.h"
#include "settings_ui/tests/nav_fixture.h"
#include "settings_ui/p_gazDlgs.h"
#include "settings_ui/p_gazState.h"

namespace {

using navtest::clickRow;
using navtest::press;
using navtest::retype;

// Gives each test a store with Walks as group 0, holding three entries, and an empty Towns as
// group 1. The entries are added out of order, while the tests expect them listed by name. Castle
// has scale 0 for the test of the scale that is read in its place.
class GazDlgsTest : public NavTest {
protected:
    void SetUp() override {
        NavTest::SetUp();
        gaz.addGazetteer("Walks");
        gaz.add("Walks", "Mill", 100, 200, 2500);
        gaz.add("Walks", "Castle", 300, 400, 0);
        gaz.add("Walks", "Old mill", 500, 600, 5000);
        gaz.addGazetteer("Towns");
        gaz.lastGaz = "Walks";
    }
    // Reads the names from the store rather than from a dialog's list, so it shows what was really
    // kept.
    std::vector<std::string> names(int group) {
        std::vector<std::string> n;
        for (int i = 0; i < gaz.getgaz(group)->count(); ++i) n.push_back(gazEntry((*gaz.getgaz(group))[i]).name);
        return n;
    }
    Tgaz gaz;
};

TEST_F(GazDlgsTest, SavingUnderAnExistingNameInAnyCaseReplacesIt) {
    TgazSave page(nullptr);
    EXPECT_FALSE(page.execute(0, 0));  // no store
    page.gaz = &gaz;
    page.x = 1;
    page.y = 2;
    page.scale = 1250;
    // The starting values differ from the expected ones, so the test fails if the callback never
    // runs.
    bool okAtFirst = true;
    int chosenRow = -2;
    std::vector<std::string> listed;
    // execute shows the dialog modally, so the gestures have to be registered before it is called.
    whenShown([&] {
        okAtFirst = page.dlg->okbut->enabled();
        listed = page.list->items();
        // The lower-case name must select the existing Castle in row 0.
        retype(*page.nameEdit, "castle");
        chosenRow = page.list->itemIndex();
        press(*page.dlg->okbut);
    });
    ASSERT_TRUE(page.execute(0, 0));
    EXPECT_FALSE(okAtFirst);
    EXPECT_EQ(listed, (std::vector<std::string>{"Castle", "Mill", "Old mill"}));  // sorted
    EXPECT_EQ(chosenRow, 0);
    EXPECT_EQ(names(0), (std::vector<std::string>{"castle", "Mill", "Old mill"}));
    double x, y, scale;
    // The entry is now spelt "castle", so finding it as "Castle" shows that the lookup ignores
    // case as well.
    ASSERT_TRUE(gaz.find("Walks", "Castle", x, y, scale));
    EXPECT_EQ(x, 1);
    EXPECT_EQ(scale, 1250);
}

TEST_F(GazDlgsTest, ADeletedEntryStaysDeletedAfterCancel) {
    TgazSave page(nullptr);
    page.gaz = &gaz;
    bool deleteEnabled = false;
    whenShown([&] {
        clickRow(*page.list, 1);  // Mill
        deleteEnabled = page.dlg->noBut->enabled();
        press(*page.dlg->noBut);
        press(*page.dlg->cancelBut);
    });
    // Cancel makes execute return false, yet Mill is already gone from the store.
    EXPECT_FALSE(page.execute(0, 0));
    EXPECT_TRUE(deleteEnabled);
    EXPECT_EQ(names(0), (std::vector<std::string>{"Castle", "Old mill"}));
}

TEST_F(GazDlgsTest, GoToFiltersKeepsEachRowsOwnEntryAndReadsScaleZeroAs10000) {
    TgazGoto page(nullptr);
    page.gaz = &gaz;
    page.zoomTo = true;
    std::vector<std::string> filtered;
    bool zoomTicked = false;
    whenShown([&] {
        zoomTicked = page.zoomBox->checked();
        // The list is read straight after typing, so the filter must not wait.
        page.filterEdit->delay = 0;
        retype(*page.filterEdit, "ill");
        filtered = page.list->items();
        // Row 1 is Old mill in the filtered list but Mill in the full one, so using the row as an
        // index into the store would delete the wrong entry.
        clickRow(*page.list, 1);  // Old mill
        press(*page.dlg->noBut);
        // One letter and a backspace leave the filter empty through typed keys, and the list is
        // back to Castle and Mill.
        retype(*page.filterEdit, "l\b");  // emptied again
        clickRow(*page.list, 0);  // Castle
        press(*page.markbox);
        press(*page.dlg->okbut);
    });
    ASSERT_TRUE(page.execute(0, 0));
    EXPECT_TRUE(zoomTicked);
    EXPECT_EQ(filtered, (std::vector<std::string>{"Mill", "Old mill"}));
    EXPECT_EQ(names(0), (std::vector<std::string>{"Castle", "Mill"}));
    EXPECT_EQ(page.location, "Castle");
    EXPECT_EQ(page.x, 300);
    // Castle is stored with scale 0 and comes back as 10000, which the suffix below shows too.
    EXPECT_EQ(page.scale, 10000);
    EXPECT_TRUE(page.showmarker);
    EXPECT_TRUE(page.zoomTo);
    EXPECT_EQ(gazPlaceSuffix((*gaz.getgaz(0))[0]), "  (x=300 y=400   1:10000)");
}

TEST_F(GazDlgsTest, ADoubleClickOnALocationGoesThere) {
    TgazGoto page(nullptr);
    page.gaz = &gaz;
    whenShown([&] {
        // No button is pressed in this test, so the double click alone has to choose the row and
        // confirm the dialog.
        const plat::Rect r = plat::shownItemRect(*page.list, 2);  // Old mill
        plat::userDoubleClick(*page.list, r.left + 4, (r.top + r.bottom) / 2);
    });
    ASSERT_TRUE(page.execute(0, 0));
    EXPECT_EQ(page.location, "Old mill");
    EXPECT_EQ(page.x, 500);
    EXPECT_EQ(page.scale, 5000);
}

TEST_F(GazDlgsTest, ANewGazetteerNamedLikeAnotherCannotBeConfirmed) {
    Tgaznew page(nullptr);
    page.gaz = &gaz;
    plat::Control anchor(nullptr);
    bool okForCopy = true, okForNew = false;
    int copyColour = 0, newColour = 0;
    whenShown([&] {
        // Towns exists with a capital, so the comparison must ignore case to refuse this name.
        retype(*page.nameEdit, "towns");
        okForCopy = page.dlg->okbut->enabled();
        copyColour = page.nameEdit->colour();
        retype(*page.nameEdit, "Rivers");
        okForNew = page.dlg->okbut->enabled();
        newColour = page.nameEdit->colour();
        press(*page.dlg->okbut);
    });
    ASSERT_TRUE(page.execute(anchor));
    EXPECT_FALSE(okForCopy);
    EXPECT_EQ(copyColour, Tos::FadeColour(0x0000FF, 0xFFFFFF, 90));
    EXPECT_TRUE(okForNew);
    // The field returns to its plain colour once the name is free.
    EXPECT_EQ(newColour, 0xFFFFFF);
    EXPECT_EQ(gazGroupNames(gaz), (std::vector<std::string>{"Walks", "Towns", "Rivers"}));
    // The new group also becomes the last one used.
    EXPECT_EQ(gaz.lastGaz, "Rivers");
}

}  // namespace
