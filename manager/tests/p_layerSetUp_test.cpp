// The layer set-up and its pages through clicks and typing: binding, the Visibility page's
// fields and enabling, the About page's rename, "Change files" and the files' hints, and the
// mask file with its "clear" entry.
#include "manager/p_layerSetUp.h"

#include <gtest/gtest.h>

#include <optional>

#include "controls/i_checkbox.h"
#include "controls/i_filebutton.h"
#include "controls/i_sliderlite.h"
#include "controls/i_textedit.h"
#include "data_ui/p_dataPanels.h"
#include "data_ui/p_dataStr.h"
#include "data_ui/p_layDataPage.h"
#include "manager/p_layerPages.h"
#include "manager/p_setupRules.h"
#include "manager/p_stylePages.h"
#include "exchange/p_vecFile_picker.h"
#include "exchange/testing/preview_files.h"
#include "manager/tests/manager_fixture.h"
#include "project/p_layer.h"
#include "project/p_layerFile.h"
#include "project/p_mask.h"

namespace {

// Drives the layer set-up by clicking rows and tabs, typing in edits and calling the pages'
// handlers, then reads the outcome from the layer on the map and from the controls. A list row has
// to be clicked before a page is used, since that click binds the set-up to a layer. Rows run
// against the layer indexes: with two layers, row 1 is layer(1) and row 2 is layer(0). The pages
// and layer(i) work on the same objects, so an edit can be checked on the layer straight away.
class SetUpTest : public ManagerTest {
protected:
    TlayerSetUp& setUp() const { return *list().layerSetup; }
    Tlayer& layer(int i) const { return *map->getitem(i); }
    // Blanks the edit by code, then focuses it and types, so that the page receives the text the
    // way it would from a user. With an empty text the edit is simply left blank.
    static void retype(Tedit& edit, const std::string& text) {
        edit.settext("");
        plat::userFocus(edit);
        plat::userTypes(edit, text);
    }
};

TEST_F(SetUpTest, TheSameRowTwiceDoesNotRebind) {
    list().addLayer(drawing("a.dra"));
    clickRow(*list().listBox, 1);
    EXPECT_EQ(setUp().layer(), &layer(0));
    layer(0).hidden = true;  // changed behind the page's back
    clickRow(*list().listBox, 1);
    // The layer is hidden by now, so a box that still shows its old state proves that the second
    // click did not load the page.
    EXPECT_FALSE(setUp().visP->hideBox->checked()) << "not loaded again";
}

TEST_F(SetUpTest, ALayerReplacedElsewhereAtTheSameIndexIsBoundAfresh) {
    list().addLayer(drawing("a.dra"));
    list().addLayer(drawing("c.dra"));
    clickRow(*list().listBox, 1);  // c, index 1
    // The layer is replaced on the map itself, while the set-up is still bound to the old one. The
    // new layer gets index 1 again, so the index alone cannot reveal the change: update has to
    // notice that the layer is another one, and the name "d" shows that the About page was loaded
    // from it.
    map->Delete(1);
    TStringList files;
    files.add(drawing("d.dra"));
    ASSERT_NE(map->addLayer("", files), nullptr);  // index 1 again
    list().update();
    EXPECT_EQ(setUp().index(), 1);
    EXPECT_EQ(setUp().layer(), &layer(1));
    EXPECT_EQ(setUp().aboutP->nameEdit->gettext(), "d");
}

TEST_F(SetUpTest, HideLayerDisablesTheRestAndGreysTheRow) {
    list().addLayer(drawing("a.dra"));
    clickRow(*list().listBox, 1);
    TvisPage& vis = *setUp().visP;
    // Adding the layer may already have marked the map changed. The flag is lowered here so that
    // the check below sees only what the press does.
    map->setChanged(false);
    press(*vis.hideBox);
    EXPECT_TRUE(layer(0).hidden);
    EXPECT_TRUE(map->fchanged);
    EXPECT_FALSE(layer(0).getvis());
    // The other settings have no effect on a hidden layer, so their controls are disabled with it
    // and must all come back when the box is unticked.
    EXPECT_FALSE(vis.hideObBox->getenabled());
    EXPECT_FALSE(vis.dropInEdit->getenabled());
    EXPECT_FALSE(vis.dropOutEdit->getenabled());
    EXPECT_FALSE(vis.opacityBox->getEnable());
    press(*vis.hideBox);
    EXPECT_FALSE(layer(0).hidden);
    EXPECT_TRUE(vis.hideObBox->getenabled() && vis.dropInEdit->getenabled() && vis.opacityBox->getEnable());
}

TEST_F(SetUpTest, ScaleEditsSetTheRangeAndAnEmptyOneKeepsIt) {
    list().addLayer(drawing("a.dra"));
    clickRow(*list().listBox, 1);
    TvisPage& vis = *setUp().visP;
    EXPECT_EQ(vis.dropOutEdit->gettext(), "10000000");
    retype(*vis.dropInEdit, "2500");
    EXPECT_EQ(layer(0).dropin, 2500);
    // A blank edit holds no number, so nothing is written and dropin stays 2500 instead of falling
    // to 0. This also covers the moment when a user has cleared the field but not yet typed the
    // new value.
    retype(*vis.dropInEdit, "");
    EXPECT_EQ(layer(0).dropin, 2500);
}

TEST_F(SetUpTest, ARenameOnAboutRenamesTheRowAtOnce) {
    list().addLayer(drawing("a.dra"));
    clickRow(*list().listBox, 1);
    TlayerAboutPage& about = *setUp().aboutP;
    retype(*about.nameEdit, "Roads");
    EXPECT_EQ(layer(0).name, "Roads");
    // No update is called between the typing and this check, so the rename itself has to refresh
    // the list.
    EXPECT_EQ(rows()[1], "Roads");
    plat::userFocus(*about.notes);
    plat::userTypes(*about.notes, "surveyed");
    ASSERT_EQ(layer(0).notes.count(), 1);
    EXPECT_EQ(layer(0).notes[0], "surveyed");
}

TEST_F(SetUpTest, EachLayerShowsItsOwnNotes) {
    list().addLayer(drawing("a.dra"));
    list().addLayer(drawing("b.dra"));
    // The notes are set on the layers before any row is clicked, so the page has to fetch them
    // when it is bound. Row 2 is layer(0) and shows "first"; the click on row 1 must then replace
    // that text, not add to it.
    layer(0).notes.setText("first");
    layer(1).notes.setText("second");
    clickRow(*list().listBox, 2);
    EXPECT_EQ(setUp().aboutP->notes->getBar(), "first");
    clickRow(*list().listBox, 1);
    EXPECT_EQ(setUp().aboutP->notes->getBar(), "second");
}

TEST_F(SetUpTest, ChangingFilesRemovesOneLoadsOneAndReloadsNone) {
    drawing("a.dra");
    drawing("b.dra", {{20, 0}});
    drawing("c.dra", {{40, 0}});
    drawing("d.dra", {{60, 0}});
    // The folder and the names after it make one layer of three files. d.dra lies in the same
    // folder but is left out, so that it can be picked later.
    list().addLayer(root.string() + "/|a.dra|b.dra|c.dra");
    clickRow(*list().listBox, 1);
    Tlayer& lay = layer(0);
    // These pointers identify the loaded files. If a or c were loaded again, the layer would hold
    // other objects and the comparisons below would fail.
    Tfile* keptA = lay.getitem(0);
    Tfile* keptC = lay.getitem(2);
    TfilePage& files = *setUp().fileP;
    std::vector<std::string> offered;
    // Takes the place of a user in the file chooser: it fills the list, notes what is offered and
    // selects everything but b.dra. onClick is called by hand after the last setSelected, so that
    // the chooser takes in the finished selection; returning true accepts it.
    files.onChoose = [&](TFileSel& chooser) {
        chooser.fill();
        offered = chooser.lb->items();
        for (int i = 0; i < chooser.lb->count(); ++i) chooser.lb->setSelected(i, chooser.lb->item(i) != "b.dra");
        chooser.lb->onClick(chooser.lb);
        return true;
    };
    press(*files.fileBut);
    EXPECT_EQ(offered, (std::vector<std::string>{"a.dra", "b.dra", "c.dra", "d.dra"}));
    ASSERT_EQ(lay.getcount(), 3);
    EXPECT_EQ(lay.getitem(0), keptA) << "kept files are not reloaded";
    // With b removed, c moves up from index 2 to 1, and the newly loaded d goes to the end. The
    // page's list must show this same order.
    EXPECT_EQ(lay.getitem(1), keptC);
    EXPECT_EQ(TsetupRules::bareName(lay.fileNames[2]), "d.dra");
    EXPECT_EQ(files.lb->items(), (std::vector<std::string>{"a.dra", "c.dra", "d.dra"}));

    files.onChoose = [](TFileSel& chooser) {
        // Accepting with an empty choice must not be read as a wish to remove every file.
        chooser.shortfiles.clear();
        return true;
    };
    press(*files.fileBut);
    EXPECT_EQ(lay.getcount(), 3) << "nothing chosen changes nothing";
}

TEST_F(SetUpTest, TheRasterStylePageShowsOnlyOnTheStyleTabOfARasterLayer) {
    list().addLayer(drawing("a.dra"));
    clickRow(*list().listBox, 1);
    // A drawing is a vector layer, so bitStyleP must stay hidden both before and after the Style
    // tab is opened, and the tab itself must carry styleP.
    EXPECT_FALSE(setUp().bitStyleP->visible()) << "nothing covers the tab row of a vector layer";
    clickTab(*setUp().tabs, setUp().styleT);
    EXPECT_FALSE(setUp().bitStyleP->visible());
    EXPECT_EQ(setUp().styleT->page(), static_cast<plat::Control*>(setUp().styleP)) << "the vector Style page";
}

TEST_F(SetUpTest, MaskControlsWaitForAMaskFile) {
    list().addLayer(drawing("a.dra"));
    const std::string mask = drawing("mask.dra", {{-5, -5}});
    clickRow(*list().listBox, 1);
    TmaskPage& page = *setUp().maskP;
    EXPECT_FALSE(page.Inedit->getEnable() || page.ingrayBox->getenabled() || page.outgrayBox->getenabled());
    // fname has to be set before onResult is called, because the handler takes the chosen file
    // from there, stores it in the layer's mask and enables the controls.
    page.chooseBut->files.fname = mask;
    page.chooseBut->onResult(page.chooseBut);
    EXPECT_EQ(layer(0).getMask().fname, mask);
    EXPECT_TRUE(page.Inedit->getEnable() && page.OutEdit->getEnable() && page.ingrayBox->getenabled());
    press(*page.ingrayBox);
    EXPECT_TRUE(layer(0).getMask().insideGrayscale);
    // An empty name takes the same path and counts as no mask. The controls depend on the file
    // alone: they are disabled although insideGrayscale was ticked just before.
    page.chooseBut->files.fname.clear();
    page.chooseBut->onResult(page.chooseBut);
    EXPECT_FALSE(page.Inedit->getEnable() || page.ingrayBox->getenabled());
}

// The Data tab holds the layer data page bound to the selected drawing layer: its table is
// loaded when the tab is shown, and the window is sized for the attribute table's tab.
TEST_F(SetUpTest, TheDataTabLoadsTheLayersTableWhenShown) {
    list().addLayer(drawing("a.dra", {{0, 0}, {20, 0}}));
    list().addLayer(drawing("b.dra"));
    clickRow(*list().listBox, 2);
    TlayDataPage& data = *setUp().dataP;
    EXPECT_EQ(setUp().dataT->page(), static_cast<plat::Control*>(&data));
    // Selecting the row binds the page to the layer but loads no table, so clicking through the
    // list stays cheap while another tab is open.
    EXPECT_EQ(data.layer(), &layer(0));
    EXPECT_FALSE(data.readOnly) << "a drawing's table is edited";
    EXPECT_EQ(data.inPage->objects(), nullptr) << "loaded only when shown";
    clickTab(*setUp().tabs, setUp().dataT);
    ASSERT_EQ(data.inPage->objects(), layer(0).drawingOf(0));
    // a.dra was written with two points, and each becomes a row.
    EXPECT_EQ(data.inPage->table()->ds->getrows(), 2);
    EXPECT_EQ(form->lastTab, data.inT) << "the window sized for the attribute table";
    // The Data tab is still open, so binding and loading happen in one step here, unlike after the
    // first row click.
    clickRow(*list().listBox, 1);
    EXPECT_EQ(data.layer(), &layer(1));
    EXPECT_EQ(data.inPage->objects(), layer(1).drawingOf(0)) << "shown, so loaded at once";
    list().removeLayer();  // the top row: the live layer's row is selected, the set-up hidden
    EXPECT_FALSE(setUp().visible());
    // The page and the set-up both refer to the layer by a plain pointer, so both must drop it on
    // removal, or they would be left pointing at a layer that is gone.
    EXPECT_EQ(data.layer(), nullptr) << "the removed layer is let go";
    EXPECT_EQ(setUp().layer(), nullptr);
}

// A shapefile's table is shown read-only (only a drawing's is edited here); a layer of two
// shapefiles greys the Data tab, which a click then does not open.
TEST_F(SetUpTest, AShapefilesTableIsReadOnlyAndTwoShapefilesGreyTheDataTab) {
    twoColumnShapefile((root / "a").string());
    twoColumnShapefile((root / "b").string());
    list().addLayer((root / "a.shp").string());
    list().addLayer(root.string() + "/|a.shp|b.shp");
    TlayDataPage& data = *setUp().dataP;
    // The layer with a.shp alone was added first, so it is layer(0) in row 2; the layer of two
    // files is in row 1.
    clickRow(*list().listBox, 2);
    EXPECT_FALSE(setUp().dataT->grayed);
    clickTab(*setUp().tabs, setUp().dataT);
    ASSERT_EQ(data.inPage->objects(), layer(0).drawingOf(0));
    EXPECT_TRUE(data.inPage->table()->readonly);
    // Leaves the Data tab first. Otherwise the last check could not tell a refused click from a
    // tab that was already open.
    clickTab(*setUp().tabs, setUp().visT);

    clickRow(*list().listBox, 1);
    ASSERT_EQ(layer(1).getcount(), 2);
    EXPECT_TRUE(setUp().dataT->grayed);
    EXPECT_TRUE(data.readOnly);
    clickTab(*setUp().tabs, setUp().dataT);
    EXPECT_EQ(setUp().tabs->selected(), setUp().visT) << "a greyed tab is not opened";
}

// The button offers "clear" only while the layer has a mask file; choosing it removes the
// mask's file, and the controls wait again.
TEST_F(SetUpTest, TheMaskButtonsClearEntryComesWithAMaskFileAndRemovesIt) {
    list().addLayer(drawing("a.dra"));
    const std::string mask = drawing("mask.dra", {{-5, -5}});
    clickRow(*list().listBox, 1);
    TmaskPage& page = *setUp().maskP;
    // Asks the button for its entries on each call, so the same helper serves before and after the
    // mask changes. The entry is returned by value and can be used once the list it came from is
    // gone; no value means "clear" is not offered.
    const auto clearEntry = [&page]() -> std::optional<TfileEntry> {
        for (const TfileEntry& e : page.chooseBut->files.entries(TStringList(), false))
            if (e.tag == feClear) return e;
        return std::nullopt;
    };
    EXPECT_FALSE(clearEntry()) << "nothing to clear yet";
    page.chooseBut->files.fname = mask;
    page.chooseBut->onResult(page.chooseBut);
    const std::optional<TfileEntry> clear = clearEntry();
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->caption(), "clear");
    // Choosing "clear" must report a result, just as picking a file does, so that the removal
    // reaches the layer through the same onResult handler.
    ASSERT_EQ(page.chooseBut->files.choose(*clear), TfileAction::result);
    page.chooseBut->onResult(page.chooseBut);
    EXPECT_EQ(layer(0).getMask().fname, "");
    EXPECT_FALSE(page.Inedit->getEnable() || page.OutEdit->getEnable() || page.outgrayBox->getenabled());
    EXPECT_FALSE(clearEntry());

    layer(0).getMask().setname(mask);  // a layer that comes with its mask offers it at once
    // No onResult runs here, so setLay itself has to hand the layer's mask to the button and
    // enable the controls.
    page.setLay(&layer(0));
    EXPECT_TRUE(clearEntry());
    EXPECT_TRUE(page.Inedit->getEnable());
}

// Over the Files page's list the hint is the full path of the file under the mouse, none
// below the rows.
TEST_F(SetUpTest, TheFilesListHintsTheFullPathOfTheFileUnderTheMouse) {
    const std::string a = drawing("a.dra"), b = drawing("b.dra", {{20, 0}});
    list().addLayer(root.string() + "/|a.dra|b.dra");
    clickRow(*list().listBox, 1);
    // Mouse positions are worked out from the rows as shown, so the form needs a real size and the
    // Files tab must be open before the list is used.
    form->setBounds(0, 0, 800, 560);
    clickTab(*setUp().tabs, setUp().filesT);
    TlistBox& files = *setUp().fileP->lb;
    ASSERT_EQ(files.items(), (std::vector<std::string>{"a.dra", "b.dra"}));
    // Aims at half the height of the row and 4 pixels in from its left edge, using the row's own
    // rectangle, so that no row height is assumed.
    const auto moveOver = [&files](int row) {
        const plat::Rect r = plat::shownItemRect(files, row);
        plat::userMouse(files, plat::UserMouse::Move, r.left + 4, (r.top + r.bottom) / 2);
    };
    moveOver(1);
    EXPECT_EQ(files.hint(), b);
    moveOver(0);
    EXPECT_EQ(files.hint(), a);
    // A point 3 pixels above the bottom edge lies below the two rows. The hint left by the last
    // row must be cleared there, not kept.
    plat::userMouse(files, plat::UserMouse::Move, 4, files.height() - 3);
    EXPECT_EQ(files.hint(), "");
}

}  // namespace
