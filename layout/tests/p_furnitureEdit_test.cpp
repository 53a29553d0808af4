// The furniture edit dialog: its captions and buttons by type, how OK, Cancel and Delete end
// it, the export and import of definitions, the tabs by type and their sizes, and the menu
// of new types.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_dlg.h"
#include "controls/i_menu.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "furniture/i_Collar.h"
#include "furniture/i_Collar_draw.h"
#include "furniture/i_legdata.h"
#include "layout/p_furniture.h"
#include "layout/p_furnitureEdit.h"
#include "layout/p_furnitureTabs.h"
#include "layout/p_marginTextPage.h"
#include "layout/p_panelPage.h"
#include "layout/p_sizePages.h"
#include "layout/tests/page_fixture.h"
#include "platform/application.h"
#include "platform/testing/dialog_answers.h"
#include "platform/testing/native_probe.h"
#include "project/p_map.h"
#include "project/p_pageItem.h"
#include "project/p_project.h"

namespace {

std::vector<std::string> linesOf(const TStringList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i) out.push_back(list[i]);
    return out;
}

class FurnitureEditTest : public PageFixture {
protected:
    // The edit dialog's shared state is released while the fixture's page and project still exist.
    void TearDown() override {
        finalizeEdit();
        PageFixture::TearDown();
    }
    TpageItem& add(int type) { return *page->getItem(page->add(type, 20, 30, 60, 40)); }
    // A legend with margins, tint, colour and columns set, so that a value lost on the way through
    // the saved lines makes a difference.
    TpageItem& legend() {
        TpageItem& item = add(TpageItem::legend);
        item.legData->option = "in view";
        item.legData->title = "Land use";
        item.legData->columns = 2;
        item.leftM = 2;
        item.tint = 40;
        item.colour = "255:20";
        return item;
    }
    // The item as it would be saved. Comparing these lines covers the saved values at once, so the
    // tests need not name every field.
    std::vector<std::string> lines(TpageItem& item) {
        TStringList list;
        manager.saveToList(item, list);
        return linesOf(list);
    }
};

TEST_F(FurnitureEditTest, CaptionsAndButtonsFollowTheType) {
    // An empty caption stands for a button that is not shown. The map can be exported but not
    // deleted, and the scale bar the other way round.
    struct {
        int type;
        const char *caption, *del, *exp, *imp;
    } cases[] = {
        {TpageItem::legend, "Edit furniture: Legend", "Delete", "Export", "Import"},
        {TpageItem::mapBox, "Edit furniture: Map", "", "Export", "Import"},
        {TpageItem::scaleBarBox, "Edit furniture: Scale bar", "Delete", "", ""},
        {TpageItem::image, "Edit furniture: Image", "Delete", "", ""},
        {TpageItem::blank, "Edit furniture: ", "Delete", "", ""},
    };
    for (const auto& c : cases) {
        TfurnitureEdit state(manager, add(c.type));
        EXPECT_EQ(state.caption(), c.caption);
        EXPECT_EQ(state.deleteCaption(), c.del) << c.caption;
        EXPECT_EQ(state.exportCaption(), c.exp) << c.caption;
        EXPECT_EQ(state.importCaption(), c.imp) << c.caption;
    }
    // The page itself is an item too, and has no Delete either.
    page->setType(TpageItem::page);
    EXPECT_EQ(TfurnitureEdit(manager, *page).deleteCaption(), "");
}

TEST_F(FurnitureEditTest, CancelRestoresTheLinesFromBeforeAndWritesNothingElse) {
    TpageItem& item = legend();
    const std::vector<std::string> before = lines(item);
    // The state takes its copy of the item when it is built, so it has to be made before the
    // changes that Cancel is to undo.
    TfurnitureEdit state(manager, item);
    item.leftM = item.topM = item.rightM = item.bottomM = 7;
    item.colour = "blue";
    item.tint = 80;
    item.bordercolour = "red";
    item.borderwidthmm = 1.5;
    item.legData->title = "Changed";
    item.legData->option = "";
    // Makes sure that the changes reach the saved lines; otherwise the comparison after Cancel
    // would prove nothing.
    ASSERT_NE(lines(item), before);
    EXPECT_FALSE(state.finish(TfurnitureEdit::resultCancel));
    EXPECT_EQ(lines(item), before);
    EXPECT_EQ(item.fType, TpageItem::legend);
    // A map's collar goes to the project's map on OK only.
    TpageItem& box = add(TpageItem::mapBox);
    // The project has to know this box as its map box, since OK passes the collar of that box on
    // to the map.
    project->mapBox = &box;
    // Box and map start with different types, 2 and 4. After Cancel the box is back at 2 and the
    // map still at 4, so neither took the edited 1.
    box.collarData->collarType = 2;
    project->fmap->collar->collarType = 4;
    TfurnitureEdit mapState(manager, box);
    box.collarData->collarType = 1;
    EXPECT_FALSE(mapState.finish(TfurnitureEdit::resultCancel));
    EXPECT_EQ(box.collarData->collarType, 2);
    EXPECT_EQ(project->fmap->collar->collarType, 4);
    box.collarData->collarType = 1;
    // With the same change, OK brings the 1 to the project's map.
    EXPECT_TRUE(TfurnitureEdit(manager, box).finish(TfurnitureEdit::resultOK));
    EXPECT_EQ(project->fmap->collar->collarType, 1);
}

TEST_F(FurnitureEditTest, OkKeepsTheChangesDeleteMarksTheItemOtherResultsChangeNothing) {
    struct {
        // The number handed to finish. Results 0 and 3 are neither OK, Cancel nor Delete: they do
        // not confirm and do not restore either.
        int result;
        std::string optionBefore;
        bool confirmed;
        int type;
        std::string option;  // after the change to the title
    } cases[] = {
        {TfurnitureEdit::resultOK, "", true, TpageItem::legend, "all"},  // a legend without option shows all
        {TfurnitureEdit::resultOK, "in view", true, TpageItem::legend, "in view"},
        {TfurnitureEdit::resultDelete, "in view", false, TfurnitureEdit::deleted, "in view"},
        {0, "in view", false, TpageItem::legend, "in view"},
        {3, "in view", false, TpageItem::legend, "in view"},
    };
    for (const auto& c : cases) {
        TpageItem& item = legend();
        // Set before the state is made, so the empty option belongs to the item as it was opened;
        // OK turns it into "all".
        item.legData->option = c.optionBefore;
        TfurnitureEdit state(manager, item);
        item.legData->title = "Changed";
        EXPECT_EQ(state.finish(c.result), c.confirmed) << c.result;
        EXPECT_EQ(item.fType, c.type) << c.result;
        EXPECT_EQ(item.legData->option, c.option) << c.result;
        // The new title stays in all five rows, even for a deleted item, since restoring the lines
        // is the work of Cancel.
        EXPECT_EQ(item.legData->title, "Changed") << c.result;
    }
}

TEST_F(FurnitureEditTest, ADefinitionExportedAndImportedIsUnchanged) {
    TpageItem& box = add(TpageItem::mapBox);
    project->mapBox = &box;
    // Opacity and outer border exist both on the panel and on the collar. The panel's are set to
    // values of their own, so that an import writing them into the collar would be seen at the end
    // of the test.
    box.tint = 100;  // the panel's opacity and border are not the collar's
    box.borderwidthmm = 0.8;
    box.collarData->collarType = 4;
    box.collarData->innermm = 3;
    struct {
        TpageItem* item;
        const char* file;
    } cases[] = {{&legend(), "land.qvlegend"}, {&box, "frame.qvcollar"}};
    // The legend and the map box go through the same steps: export, change, import, compare.
    for (const auto& c : cases) {
        TpageItem& item = *c.item;
        const std::vector<std::string> before = lines(item);
        TfurnitureEdit state(manager, item);
        ASSERT_TRUE(state.exportTo(path(c.file)));
        // Changes made after the export, so the import has something to put back.
        item.leftM = 9;
        item.tint = 10;
        // A legend has no collar data and a map no legend data, so the one that exists is changed.
        if (item.legData) item.legData->title = "Other";
        if (item.collarData) item.collarData->innermm = 5;
        ASSERT_TRUE(state.importFrom(path(c.file)));
        EXPECT_EQ(lines(item), before) << c.file;
        // Into another item of the type: the same lines.
        TpageItem& other = add(item.fType);
        // The second item is new and has default values, so what it shows afterwards comes from
        // the file. It has the same position and size as the first because add gives them to both.
        ASSERT_TRUE(TfurnitureEdit(manager, other).importFrom(path(c.file)));
        EXPECT_EQ(lines(other), before) << c.file;
    }
    const TcollarData defaults;
    // The export and import above must have left the collar's own opacity and border at their
    // defaults, not at 100 and 0.8.
    EXPECT_EQ(box.collarData->opacity, defaults.opacity);
    EXPECT_EQ(box.collarData->OuterBordermm, defaults.OuterBordermm);
}

TEST_F(FurnitureEditTest, DefinitionFilesAreReadLenientlyAndFailuresReported) {
    // A Windows-1252 file of another program's: keys it does not know are ignored.
    {
        // Binary mode keeps the line ends and the single byte 0xE9 exactly as written.
        std::ofstream out(path("old.qvlegend"), std::ios::binary);
        out << "type=legend\r\nleft mm=5\r\ntitle=Caf\xe9\r\nunknown key=1\r\ncolumns=3\r\n";
    }
    TpageItem& item = legend();
    TfurnitureEdit state(manager, item);
    ASSERT_TRUE(state.importFrom(path("old.qvlegend")));
    // The single byte for the accented e has become its two bytes in UTF-8, so the text was
    // converted while reading.
    EXPECT_EQ(item.legData->title, "Caf\xc3\xa9");
    EXPECT_EQ(item.legData->columns, 3);
    EXPECT_EQ(item.leftmm, 5);
    // The legend had a left margin of 2. The file has no line for it, so the item is reset before
    // the lines are applied and not merged with them.
    EXPECT_EQ(item.leftM, 0);  // missing keys take the reset values
    // Taken after the good import, as the state that both failures must leave alone.
    const std::vector<std::string> now = lines(item);
    // A missing file and an unwritable one: false, reported, the item as it was.
    TreportRecorder reports;
    EXPECT_FALSE(state.importFrom(path("none.qvlegend")));
    // The folder does not exist. Export reports this and returns false, and does not create the
    // folder, as the last check confirms.
    EXPECT_FALSE(state.exportTo(path("no folder/land.qvlegend")));
    EXPECT_EQ(lines(item), now);
    ASSERT_EQ(reports.reports.size(), 2u);
    EXPECT_EQ(reports.reports[0].kind, TreportKind::error);
    // The report names the file, so the user can tell which one failed.
    EXPECT_NE(reports.reports[0].text.find("none.qvlegend"), std::string::npos);
    EXPECT_NE(reports.reports[1].text.find("no folder"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path("no folder")));
}

// --- the tabs page ---

std::vector<std::string> tabCaptions(const TfurnitureTabs& tabs) {
    // The captions in tab order, so a comparison checks the order as well as the names.
    std::vector<std::string> out;
    for (int i = 0; i < tabs.tabs->getcount(); ++i) out.push_back(tabs.tabs->getname(i));
    return out;
}

using S = std::vector<std::string>;

TEST_F(FurnitureEditTest, TheTabsOfEachTypeEndWithPanelAndSize) {
    // A map box has no panel tab: its three collar tabs are followed directly by the size tab.
    struct {
        int type;
        S tabs;
    } cases[] = {
        {TpageItem::blank, {"Panel style", "Size and position"}},
        {TpageItem::mapBox, {"Collar", "Grid", "Margin text", "Size and position"}},
        {TpageItem::text, {"Style", "Preview", "Panel style", "Size and position"}},
    };
    for (const auto& c : cases) {
        TfurnitureTabs tabs(nullptr);
        // Set before doPreShow, which chooses the tabs by the item's type.
        tabs.item = &add(c.type);
        tabs.doPreShow(nullptr);
        EXPECT_EQ(tabCaptions(tabs), c.tabs) << c.type;
        EXPECT_EQ(tabs.tabs->selected(), tabs.tabs->gettab(0)) << c.type;
        // The first tab is selected at once and already has its page.
        EXPECT_NE(tabs.tabs->gettab(0)->page(), nullptr) << c.type;
    }
}

TEST_F(FurnitureEditTest, TheSizePanelAndMarginTabsCarryTheirPagesOverTheItem) {
    TfurnitureTabs tabs(nullptr);
    TpageItem& map = add(TpageItem::mapBox);
    map.collarData->blText = "Sheet 2";
    tabs.item = &map;
    tabs.doPreShow(nullptr);
    // The tabs of a map box are Collar 0, Grid 1, Margin text 2 and Size and position 3. The casts
    // give null if the order or the page type changes.
    auto* margins = dynamic_cast<TMapTextPage*>(tabs.tabs->gettab(2)->page());
    auto* sizes = dynamic_cast<TsizePage*>(tabs.tabs->gettab(3)->page());
    ASSERT_NE(margins, nullptr);
    ASSERT_NE(sizes, nullptr);
    // The fourth edit is the bottom left corner, so the page has read the item's collar.
    EXPECT_EQ(margins->edits[3]->gettext(), "Sheet 2");
    EXPECT_EQ(sizes->st.selected(), &map);
    TfurnitureTabs blankTabs(nullptr);
    blankTabs.item = &add(TpageItem::blank);
    blankTabs.doPreShow(nullptr);
    auto* panel = dynamic_cast<TpanelStylePage*>(blankTabs.tabs->gettab(0)->page());
    ASSERT_NE(panel, nullptr);
    // The panel page works on the item itself and not on a copy.
    EXPECT_EQ(panel->st.selected(), blankTabs.item);
}

TEST_F(FurnitureEditTest, AnImageOpensLargeAndItsSizeTabIsSmaller) {
    TfurnitureTabs tabs(nullptr);
    tabs.item = &add(TpageItem::image);
    // Before doPreShow the item's type has had no effect and the width is the ordinary one.
    EXPECT_EQ(tabs.width(), os->gp(450));
    tabs.doPreShow(nullptr);
    EXPECT_EQ(tabCaptions(tabs), (S{"Image file", "Panel style", "Size and position"}));
    EXPECT_EQ(tabs.width(), os->gp(700));
    EXPECT_EQ(tabs.height(), os->gp(500));
    // The size follows the selected tab: 700 by 500 for the image, 450 by 400 for the size tab,
    // and back again on return.
    tabs.tabs->setSel(tabs.tabs->gettab(2));
    EXPECT_EQ(tabs.width(), os->gp(450));
    EXPECT_EQ(tabs.height(), os->gp(400));
    tabs.tabs->setSel(tabs.tabs->gettab(0));
    EXPECT_EQ(tabs.width(), os->gp(700));
    EXPECT_EQ(tabs.height(), os->gp(500));
}

TEST_F(FurnitureEditTest, ADynamicLegendWithAnOptionOpensOnItsItems) {
    // An option alone opens the second tab. Without an option, or with a predefined legend named
    // as well, the first tab stays selected.
    struct {
        std::string option, predefined;
        int selected;
    } cases[] = {{"in view", "", 1}, {"", "", 0}, {"all", "range 1", 0}};
    for (const auto& c : cases) {
        TfurnitureTabs tabs(nullptr);
        TpageItem& item = legend();
        item.legData->option = c.option;
        item.legData->predefined = c.predefined;
        tabs.item = &item;
        tabs.doPreShow(nullptr);
        EXPECT_EQ(tabCaptions(tabs), (S{"Option", "Legend items", "Legend style", "Panel style", "Size and position"}));
        EXPECT_EQ(tabs.tabs->selected(), tabs.tabs->gettab(c.selected)) << c.option << c.predefined;
    }
}

// --- the modal dialog and the menu ---

// The dialog shown for the item: its caption, its shown buttons' captions and its tabs, read
// while it shows, then closed with the button.
struct Tshown {
    std::string caption;
    S buttons;
    S tabs;
};

// The button is given as a pointer to a member of TQVdlg, because the dialog does not exist yet
// when the test names it.
Tshown showAndPress(Tfurniture& manager, TpageItem& item, Tbutton* TQVdlg::*button, bool& result) {
    Tshown shown;
    // Has to be set up before edit is called: edit returns when the dialog closes, so reading and
    // pressing must happen from inside it. The references stay valid because this function waits
    // in edit meanwhile.
    whenShown([&] {
        auto* dlg = static_cast<TQVdlg*>(dlgs.back().dlg);
        shown.caption = dlg->caption();
        // The dialog's general buttons are used for the furniture: noBut is Delete, yesBut Export
        // and retryBut Import. The order of this list gives the order of captions that the tests
        // expect.
        for (Tbutton* b : {dlg->okbut, dlg->cancelBut, dlg->noBut, dlg->yesBut, dlg->retryBut})
            if (b->visible()) shown.buttons.push_back(b->caption());
        shown.tabs = tabCaptions(*static_cast<TfurnitureTabs*>(dlg->fwin));
        // A click takes both press and release on the same spot of the button.
        plat::userMouse(*(dlg->*button), plat::UserMouse::Press, 3, 3);
        plat::userMouse(*(dlg->*button), plat::UserMouse::Release, 3, 3);
    });
    result = manager.edit(item);
    return shown;
}

TEST_F(FurnitureEditTest, TheDialogOfALegendDeletesExportsAndImports) {
    TpageItem& item = legend();
    const std::vector<std::string> before = lines(item);
    // Starts as true, so the false below must have come from the dialog.
    bool result = true;
    const Tshown shown = showAndPress(manager, item, &TQVdlg::cancelBut, result);
    EXPECT_EQ(shown.caption, "Edit furniture: Legend");
    EXPECT_EQ(shown.buttons, (S{"OK", "Cancel", "Delete", "Export", "Import"}));
    EXPECT_EQ(shown.tabs, (S{"Option", "Legend items", "Legend style", "Panel style", "Size and position"}));
    EXPECT_FALSE(result);
    EXPECT_EQ(lines(item), before);
    // The same item is opened again, now with Delete. The call returns false as for Cancel, so a
    // caller tells the two apart by the item's type.
    showAndPress(manager, item, &TQVdlg::noBut, result);
    EXPECT_FALSE(result);
    EXPECT_EQ(item.fType, TfurnitureEdit::deleted);
}

TEST_F(FurnitureEditTest, TheDialogOfAScaleBarHasNoDefinitionButtonsAndConfirmsWithOk) {
    TpageItem& item = add(TpageItem::scaleBarBox);
    // Starts as false, the opposite of what OK must return.
    bool result = false;
    const Tshown shown = showAndPress(manager, item, &TQVdlg::okbut, result);
    EXPECT_EQ(shown.caption, "Edit furniture: Scale bar");
    EXPECT_EQ(shown.buttons, (S{"OK", "Cancel", "Delete"}));
    EXPECT_EQ(shown.tabs, (S{"Style", "Panel style", "Size and position"}));
    EXPECT_TRUE(result);
    EXPECT_EQ(item.fType, TpageItem::scaleBarBox);
}

TEST_F(FurnitureEditTest, TheNewItemMenuListsEightTypesAndReturnsTheChosenOne) {
    S captions;
    int rowHeight = 0;
    TQVmenu* shown = nullptr;
    // Sets up what happens once the menu is open: read its entries and row height, then run the
    // given step, which has to close it.
    auto readAnd = [&](std::function<void()> then) {
        // The step is captured by copy because it is a parameter of readAnd, which has returned by
        // the time the menu shows. The other variables belong to the test and outlive the menu.
        whenShown([&, then] {
            shown = dynamic_cast<TQVmenu*>(plat::Application::activeForm());
            ASSERT_NE(shown, nullptr);
            captions = linesOf(shown->items);
            rowHeight = shown->itemheight;
            then();
        });
    };
    // Leaving the menu with Escape gives -1, which is no item type.
    readAnd([&] { plat::userPressesEscape(*shown); });
    EXPECT_EQ(manager.getNewType(40, 40), -1);
    EXPECT_EQ(captions, (S{"North point", "Scale bar", "Text", "Word document", "Rich text (RTF)", "Image", "Legend",
                           "Location map"}));
    readAnd([&] {
        // Legend is the seventh entry, so six rows lie above it and the point falls near the
        // middle of its row; with rows of 20 pixels, y is 131.
        const int y = rowHeight * 6 + rowHeight / 2 + 1;  // the legend's row
        plat::userMouse(*shown, plat::UserMouse::Move, 20, y);
        plat::userMouse(*shown, plat::UserMouse::Press, 20, y);
        plat::userMouse(*shown, plat::UserMouse::Release, 20, y);
    });
    // The return value is the item type and not the row number, so a caller can pass it on when
    // adding the item.
    EXPECT_EQ(manager.getNewType(40, 40), TpageItem::legend);
}

}  // namespace
