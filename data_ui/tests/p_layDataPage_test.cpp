// The layer data page on a shown form over a real layer of one drawing: its three tabs, the
// table loaded on re-entry, the same layer again returning to "Attributes", an edit enabling
// Update, which writes the drawing; the click page's options for the layer's columns; a live
// layer's link loaded and cleared.
#include "data_ui/p_layDataPage.h"

#include <gtest/gtest.h>

#include "controls/i_button.h"
#include "controls/i_combobox.h"
#include "controls/i_listbox.h"
#include "controls/i_tabs.h"
#include "data_ui/p_dataPanels.h"
#include "data_ui/p_dataStr.h"
#include "data_ui/p_layPages.h"
#include "data_ui/tests/grid_fixture.h"
#include "project/p_layer.h"
#include "project/p_layerFile.h"
#include "project/p_livelayer.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

class LayDataPageTest : public GridTest {
protected:
    std::string drawing() {
        TgobArray g;
        g.addColumn("owner", "", 1);
        for (const char* caption : {"a", "b"}) g.getItem(g.add(1, Txyvalues{{0, 0}}))->setCaption(caption);
        const std::string file = (root / "a.dra").string();
        TwriteDra w;
        EXPECT_TRUE(w.write(g, file));
        return file;
    }
};

TEST_F(LayDataPageTest, ALayerIsLoadedOnReentryAndAnEditIsWrittenByUpdate) {
    const std::string file = drawing();
    Tlayer layer;
    layer.attachFile(file);
    TlayDataPage page(form.get());
    page.setBounds(0, 0, 800, 500);
    ASSERT_EQ(page.tabs->getcount(), 3);
    int edits = 0;
    page.onEdit = [&](TObject*) { ++edits; };
    page.setLay(&layer);
    EXPECT_EQ(page.inPage->objects(), nullptr);  // pending until shown
    page.reenter();
    ASSERT_EQ(page.inPage->objects(), layer.drawingOf(0));
    TdataStr& ds = *page.inPage->table()->ds;
    ASSERT_EQ(ds.getrows(), 2);
    Tbutton* update = page.inPage->table()->updateBut;
    ASSERT_NE(update, nullptr);
    EXPECT_FALSE(update->enabled());
    ds.edit(2, 1, "changed");
    EXPECT_EQ(edits, 1);
    EXPECT_TRUE(update->enabled());
    page.doClick(update);
    TgobArray back;
    ASSERT_TRUE(readDra(back, file));
    EXPECT_EQ(back.getItem(1)->caption(), "changed");
    EXPECT_FALSE(update->enabled());

    page.tabs->setSel(page.mouseT);
    page.setLay(&layer);
    EXPECT_EQ(page.tabs->selected(), page.inT);
    EXPECT_EQ(page.inPage->objects(), layer.drawingOf(0));  // the table stays
}

TEST_F(LayDataPageTest, TheClickPageOffersTheLayersColumns) {
    Tlayer layer;
    layer.attachFile(drawing());
    layer.clickOption = 6;
    layer.clickField = "owner";
    TlayDataPage page(form.get());
    page.setBounds(0, 0, 800, 500);
    page.setLay(&layer);
    EXPECT_EQ(page.mouseP->hitBox->count(), 4);
    EXPECT_EQ(page.mouseP->hitBox->itemIndex(), 3);  // "open web page"
    EXPECT_TRUE(page.mouseP->hitBox->getEnabled());
    page.mouseP->hitBox->setItemIndex(0);
    page.mouseP->state.chooseOption(0);
    EXPECT_EQ(layer.clickOption, 1);
}

// A link loaded on the live layer fills both field lists; "Clear" removes it and empties them
// without raising onchanged.
TEST_F(LayDataPageTest, ClearRemovesTheLinkAndRaisesNothing) {
    Tlivelayer live;
    live.addColumn("ref", "", 1);
    live.getItem(live.add(1, Txyvalues{{0, 0}}))->setcol(0, "a");
    const std::string csv = (root / "owners.csv").string();
    writeFileBytes(csv, "ref,owner\na,x\n");
    TlayDataPage page(form.get());
    page.setBounds(0, 0, 800, 500);
    page.setLive(&live);
    int changes = 0;
    page.exPage->onchanged = [&](TObject*) { ++changes; };
    page.exPage->menuItemClicked({csv, 27, csv});  // a recent file
    ASSERT_NE(live.externalData, nullptr);
    EXPECT_EQ(changes, 1);
    page.exPage->ReEnter();
    EXPECT_EQ(page.exPage->fieldBox->count(), 2);
    EXPECT_TRUE(page.exPage->fieldBox->visible());
    page.exPage->menuItemClicked({"Clear", 999});
    EXPECT_EQ(live.externalData, nullptr);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(page.exPage->fieldBox->count(), 0);
    EXPECT_EQ(page.exPage->intFieldBox->count(), 0);
    EXPECT_FALSE(page.exPage->fieldBox->visible());
}

}  // namespace
