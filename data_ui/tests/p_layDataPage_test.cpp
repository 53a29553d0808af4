// The layer data page on a shown form over a real layer of one drawing: its three tabs, the
// table loaded on re-entry, the same layer again returning to "Attributes", an edit enabling
// Update, which writes the drawing; the click page's options for the layer's columns; a live
// layer's link loaded and cleared.
#include "data_ui/p_layDataPage.h"

#include <gtest/gtest.h>

#include "controls/i_button.h"
#include "controls/i_combobox.h"
#include "controls/i_listbox.h"
#include "controls/i_menu.h"
#include "controls/i_tabs.h"
#include "data_ui/p_dataPanels.h"
#include "data_ui/p_dataStr.h"
#include "data_ui/p_layPages.h"
#include "data_ui/tests/grid_fixture.h"
#include "foundation/i_File.h"
#include "platform/popup_menu.h"
#include "platform/timer.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/python_with.h"
#include "project/p_dataLink.h"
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

// A layer whose captions link to the codes of a CSV: its columns follow the layer's under the
// header strip; a cell typed in is written to the CSV (read back by Python's csv) and the
// "Create record" cell of the object without a row adds it.
TEST_F(LayDataPageTest, ALinkedCsvShowsItsColumnsTakesEditsAndCreatesRecords) {
    const std::string csv = (root / "owners.csv").string();
    writeFileBytes(csv, "code,name\na,Ann\n");
    Tlayer layer;
    layer.attachFile(drawing());
    layer.externalData = new TdataLink(csv, layer.drawingOf(0));
    layer.externalData->extLinkField = "code";
    layer.externalData->intLinkField = "caption";
    layer.externalData->fic = std::make_shared<plat::Bitmap>(16, 16);  // the table's program icon: red
    layer.externalData->fic->fill(0x0000FF);
    layer.externalData->ficFetched = true;
    TlayDataPage page(form.get());
    page.setBounds(0, 0, 800, 500);
    page.setLay(&layer);
    page.reenter();
    TdataTable& t = *page.inPage->table();
    const int n = t.ds->internalColumns();
    ASSERT_EQ(t.g->colCount(), n + 2);
    EXPECT_EQ(page.inPage->headRect().bottom, 19);
    EXPECT_EQ(t.boundsRect().top, 19);
    EXPECT_EQ(t.g->col(n).tag, 2);
    EXPECT_TRUE(t.g->col(n).readonly);
    EXPECT_TRUE(t.g->col(n + 1).isexternal);
    EXPECT_LT(t.g->externalX, t.g->width());
    {
        plat::Bitmap strip(page.inPage->width(), 19);
        page.inPage->renderTo(strip, false);
        const int left = t.g->boundsRect().left;
        EXPECT_TRUE(maroonish(strip.pixel(left + 2, 2))) << "internal data";
        EXPECT_EQ(strip.pixel(left + t.g->externalX + 2, 2), os->selColour) << "external data";
        int red = 0;
        for (int y = 0; y < strip.height(); ++y)
            for (int x = left + t.g->externalX; x < strip.width(); ++x) red += strip.pixel(x, y) == 0x0000FF;
        EXPECT_GT(red, 50) << "the table's program icon after the title";
    }
    int edits = 0;
    page.onEdit = [&](TObject*) { ++edits; };
    plat::Rect cell;
    ASSERT_TRUE(t.g->getCellRect(cell, n + 1, 0));
    clickAt(*t.g, cell.left + 5, (cell.top + cell.bottom) / 2);
    ASSERT_TRUE(t.g->editBox().visible());
    t.g->editBox().settext("Ann, O'Hara");
    t.g->closeEdit();
    EXPECT_EQ(edits, 1);

    // Row 1 ("b") has no external row: its link cell offers "Create record".
    std::string value;
    int state = -1;
    ASSERT_TRUE(t.g->cached(n, 1, value, state));
    EXPECT_EQ(value + "/" + std::to_string(state), "b/2");
    ASSERT_TRUE(t.g->getCellRect(cell, n, 1));
    clickAt(*t.g, cell.left + 5, (cell.top + cell.bottom) / 2);
    ASSERT_TRUE(t.g->cached(n, 1, value, state));
    EXPECT_EQ(value + "/" + std::to_string(state), "b/0");
    ASSERT_TRUE(t.updateBut->enabled());
    page.doClick(t.updateBut);  // the drawing and the edited table written

    std::string output;
    ASSERT_TRUE(plat::testing::runChecker(plat::testing::pythonWith("csv"),
                                          {"-c", "import csv,sys; print(list(csv.reader(open(sys.argv[1], newline=''))))", csv},
                                          output))
        << output;
    EXPECT_EQ(output, "[['code', 'name'], ['a', \"Ann, O'Hara\"], ['b', '']]\n");
}

// Clearing the link of a large layer binds the table again: no column of the gone link stays.
TEST_F(LayDataPageTest, AClearedLinkLeavesNoExternalColumnEvenOnALargeLayer) {
    const std::string csv = (root / "owners.csv").string();
    writeFileBytes(csv, "code,name\na,Ann\n");
    Tlayer layer;
    {
        TgobArray g;
        g.addColumn("owner", "", 1);
        for (int i = 0; i < TlayDataState::kRebuildLimit; ++i) g.add(1, Txyvalues{{0, 0}});
        TwriteDra w;
        ASSERT_TRUE(w.write(g, (root / "big.dra").string()));
    }
    layer.attachFile((root / "big.dra").string());
    layer.externalData = new TdataLink(csv, layer.drawingOf(0));
    TlayDataPage page(form.get());
    page.setBounds(0, 0, 800, 500);
    page.setLay(&layer);
    page.reenter();
    TdataTable& t = *page.inPage->table();
    const int n = t.ds->internalColumns();
    ASSERT_EQ(t.g->colCount(), n + 2);
    delete layer.externalData;
    layer.externalData = nullptr;
    std::uint32_t now = 0;
    page.inPage->clock = [&] { return now += 2000; };
    page.inPage->UpdateLink();
    EXPECT_EQ(t.ds->dataLink, nullptr);
    EXPECT_EQ(t.g->colCount(), n);
    EXPECT_EQ(page.inPage->headRect().bottom, 0);
}

// "Choose database" pops the owner-drawn menu: a type with recent files holds "Browse" drawn
// bold on white with its hint in blue, then the files; a selected row is drawn in the
// selection colour.
TEST_F(LayDataPageTest, TheDatabaseMenuDrawsItsBrowseHeaderAndSelection) {
    const std::string csv = (root / "owners.csv").string();
    writeFileBytes(csv, "code,name\na,Ann\n");
    recent = new Trecent();
    recent->add("data edit csv", csv);
    Tlayer layer;
    layer.attachFile(drawing());
    TlayDataPage page(form.get());
    page.setBounds(0, 0, 800, 500);
    page.setLay(&layer);
    TlayLinkPage& link = *page.exPage;
    const auto drawn = [](plat::MenuItem& item, bool selected) {
        plat::Bitmap bm(300, 24);
        plat::Canvas c(bm);
        EXPECT_TRUE(item.onAdvancedDrawItem);
        if (item.onAdvancedDrawItem) item.onAdvancedDrawItem(&item, c, {0, 0, 300, 24}, {selected, false, false});
        return bm;
    };
    bool shown = false;
    plat::Timer::singleShot(50, [&] {
        shown = link.menu && link.menu->ownerDraw;
        if (shown) {
            plat::MenuItem* csvItem = nullptr;
            for (const auto& item : link.menu->items())
                if (!item->items().empty()) csvItem = item.get();
            EXPECT_NE(csvItem, nullptr) << "the CSV type with its recent file";
            if (csvItem) {
                ASSERT_GE(csvItem->items().size(), 3u);
                plat::MenuItem& browse = *csvItem->items()[0];
                EXPECT_EQ(browse.helpContext, -3);
                const plat::Bitmap header = drawn(browse, false);
                EXPECT_EQ(header.pixel(1, 1), 0xFFFFFF);
                EXPECT_GT(countPixels(header, {0, 0, 300, 24}, bluish), 0) << "the hint";
                EXPECT_GT(countPixels(header, {0, 0, 300, 24}, dark), 0) << "the caption";
                EXPECT_EQ(csvItem->items()[2]->caption, csv);
                EXPECT_EQ(drawn(*csvItem->items()[2], true).pixel(1, 1), os->selColour);
            }
        }
        plat::endShownMenu(false);
    });
    const plat::Rect b = link.chooseBut->boundsRect();
    clickAt(*link.chooseBut, b.width() / 2, b.height() / 2);
    EXPECT_TRUE(shown) << "no owner-drawn menu";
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
