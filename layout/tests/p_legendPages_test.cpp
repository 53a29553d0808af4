// The legend's Option, Legend items and Legend style tabs in the edit dialog's tabbed page,
// driven by the mouse and keyboard: what each writes into the legend data, the tabs the
// option page disables and the size OK takes.
#include <gtest/gtest.h>

#include <fstream>

#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_fontpickex.h"
#include "controls/i_listbox.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "furniture/i_legdata.h"
#include "layout/p_furnitureEdit.h"
#include "layout/p_furnitureTabs.h"
#include "layout/p_itemPages.h"
#include "layout/p_legendItemsPage.h"
#include "layout/p_legendOptionPage.h"
#include "layout/p_legendOptionRules.h"
#include "layout/p_legendStylePage.h"
#include "layout/tests/page_fixture.h"
#include "platform/application.h"
#include "platform/form.h"
#include "platform/testing/native_probe.h"
#include "project/p_layer.h"
#include "raster/i_Render.h"
#include "raster/p_styleCtrl.h"
#include "style/i_styleset.h"

namespace {

// Three plain styles, one of each kind, and one range with a fixed legend size of 40 by 60 mm. The
// plain ones fill the rows of the items tab in this order; the range is offered on the option tab.
const char* const kStyles =
    "[styles]\r\n"
    "1.type=polygon\r\n1.name=Woods\r\n"
    "2.type=line\r\n2.name=Border\r\n"
    "3.type=point\r\n3.name=Well\r\n"
    "50002.type=range\r\n50002.name=Heights\r\n50002.legend width=40\r\n50002.legend height=60\r\n"
    "50002.band 0=mincolour=red,maxcolour=green\r\n";

// Opens the tabbed page on a real legend item and drives its controls with simulated input. The
// controls write straight into the item's legend data, so the tests compare that data after each
// action.
class LegendPagesTest : public PageFixture {
protected:
    // The styles go into the live layer's set, which is why the tests name the layer "live". The
    // global project pointer is set here and cleared again in TearDown.
    void SetUp() override {
        PageFixture::SetUp();
        makeRenderMan();
        ::project = project.get();
        TStringList lines;
        lines.setText(kStyles);
        TQVini ini(lines);
        map->ssr->loadFromFile(ini);
        legend = page->getItem(page->add(TpageItem::legend, 20, 30, 70, 30));
    }
    // Taken down in reverse: the form goes first because its tabs hold a pointer to the edit
    // state, and the base fixture last because it was set up first.
    void TearDown() override {
        form.reset();
        state.reset();
        finalizeEdit();
        ::project = nullptr;
        freeRenderMan();
        PageFixture::TearDown();
    }
    // Tests put their starting values into the legend data before calling this. The item and the
    // state are handed to the tabs before doPreShow, which builds the pages from them.
    void open() {
        state = std::make_unique<TfurnitureEdit>(manager, *legend);
        form = std::make_unique<plat::Form>();
        form->setBounds(0, 0, os->gp(700), os->gp(600));
        // Created with the form as its owner, so it is never deleted here and the pointer is dead
        // once the form is reset.
        tabs = new TfurnitureTabs(form.get());
        tabs->item = legend;
        tabs->state = state.get();
        tabs->doPreShow(nullptr);
        form->show();
    }
    // Selects the tab as a side effect, then returns its page, or null if the page is of another
    // type.
    template <class P>
    P* pageAt(int tab) {
        tabs->tabs->setSel(tabs->tabs->gettab(tab));
        return dynamic_cast<P*>(tabs->tabs->gettab(tab)->page());
    }
    // Reads the flag without selecting the tab, so checking a closed tab does not disturb the
    // selection.
    bool tabOpen(int tab) const { return tabs->tabs->gettab(tab)->enabled; }
    // Clicks just inside the left edge at half the row's height, using the rectangle the list
    // really shows.
    void clickRow(TlistBox& list, int row) {
        const plat::Rect r = plat::shownItemRect(list, row);
        plat::userClick(list, r.left + 4, (r.top + r.bottom) / 2);
    }

    TpageItem* legend = nullptr;
    std::unique_ptr<TfurnitureEdit> state;
    std::unique_ptr<plat::Form> form;
    TfurnitureTabs* tabs = nullptr;
};

TEST_F(LegendPagesTest, TickedStylesUnderSelectedAreWrittenAsTheItemsStyles) {
    // Starts from the other option so that the pick below is a real change.
    legend->legData->option = "all";
    open();
    auto* items = pageAt<TlegendPage>(1);
    ASSERT_NE(items, nullptr);
    plat::userPick(*items->optionBox, 1);
    EXPECT_EQ(legend->legData->option, "selected");
    // The range is not among the rows, so four styles give three.
    ASSERT_EQ(items->styleBox->count(), 3);
    // Each click ticks one row and leaves the others as they are. Rows 0 and 2 are styles 1 and 3.
    clickRow(*items->styleBox, 0);
    clickRow(*items->styleBox, 2);
    EXPECT_EQ(legend->legData->styleList.text(), "1\r\n3\r\n");
    TStringList saved;
    manager.saveToList(*legend, saved);
    EXPECT_NE(saved.text().find("option=selected"), std::string::npos);
    // The keys are held one to a line in memory but saved as a single comma-separated value.
    EXPECT_NE(saved.text().find("styles=1,3"), std::string::npos) << saved.text();
}

TEST_F(LegendPagesTest, UntickingShowPointsDropsThemFromTheList) {
    legend->legData->option = "all";
    open();
    auto* items = pageAt<TlegendPage>(1);
    plat::userClick(*items->flagBoxes[2], 4, 4);  // "Show points"
    EXPECT_FALSE(legend->legData->points);
    // Woods and Border remain; the point style Well is gone.
    EXPECT_EQ(items->styleBox->count(), 2);
}

TEST_F(LegendPagesTest, APredefinedLegendOpensOnOptionWithTheOtherTabsClosed) {
    legend->legData->layerName2 = "live";
    legend->legData->predefined = "50002";
    open();
    // Checked before pageAt is called, since that selects the tab itself and would hide a wrong
    // starting tab.
    EXPECT_EQ(tabs->tabs->selected(), tabs->tabs->gettab(0));
    auto* option = pageAt<TlegOptPage>(0);
    ASSERT_NE(option, nullptr);
    EXPECT_TRUE(option->preBox->checked());
    EXPECT_FALSE(tabOpen(1));
    EXPECT_FALSE(tabOpen(2));
    // Nothing was clicked, so the 40 by 60 has to come from the entry measured when the page
    // opened, replacing the item's own size.
    EXPECT_TRUE(state->finish(TfurnitureEdit::resultOK));
    EXPECT_DOUBLE_EQ(legend->widthmm, 40);
    EXPECT_DOUBLE_EQ(legend->heightmm, 60);
}

TEST_F(LegendPagesTest, TheDynamicLegendEmptiesTheKeyAndOpensTheOtherTabs) {
    legend->legData->layerName2 = "live";
    legend->legData->predefined = "50002";
    open();
    auto* option = pageAt<TlegOptPage>(0);
    plat::userClick(*option->customBox, 4, 4);
    EXPECT_TRUE(legend->legData->predefined.empty());
    EXPECT_TRUE(tabOpen(1));
    EXPECT_TRUE(tabOpen(2));
    // The key was emptied by the click before. The range is the only entry of the live set, so
    // choosing predefined again leads back to 50002.
    plat::userClick(*option->preBox, 4, 4);
    EXPECT_EQ(legend->legData->predefined, "50002");
    EXPECT_FALSE(tabOpen(1));
}

TEST_F(LegendPagesTest, ImportingADynamicDefinitionTicksTheDynamicChoice) {
    legend->legData->layerName2 = "live";
    legend->legData->predefined = "50002";
    open();
    {
        // The inner block closes the stream, so the definition is completely on disk before it is
        // imported. It has no predefined key, which makes it a dynamic legend.
        std::ofstream out(path("dynamic.qvlegend"), std::ios::binary);
        out << "type=legend\r\noption=all\r\ntitle=Imported\r\n";
    }
    ASSERT_TRUE(state->importFrom(path("dynamic.qvlegend")));
    // The import changes only the data; the open pages show it after this refill.
    itemPagesRefill(*tabs->tabs, *legend, state.get());
    auto* option = pageAt<TlegOptPage>(0);
    EXPECT_TRUE(option->customBox->checked());
    EXPECT_TRUE(legend->legData->predefined.empty());
    EXPECT_TRUE(tabOpen(1));
    // After the refill the state must still point at the rules of the page on show, or OK would
    // take its size from the wrong place.
    EXPECT_EQ(state->legendOption, option->rules());
    EXPECT_EQ(pageAt<TlegendStylePage>(2)->titleEdit->gettext(), "Imported");
}

TEST_F(LegendPagesTest, ClearingTheTitleClosesItsFontAndThreeColumnsOpenOnThree) {
    legend->legData->title = "Key";
    legend->legData->columns = 3;
    legend->legData->option = "all";
    open();
    auto* style = pageAt<TlegendStylePage>(2);
    ASSERT_NE(style, nullptr);
    // The list counts from 0, so three columns are entry 2.
    EXPECT_EQ(style->colBox->itemIndex(), 2);
    EXPECT_TRUE(style->fp->enabled());
    // Two letters are set directly and then removed by two backspaces, so the title becomes empty
    // through typing, as it would for a user.
    style->titleEdit->settext("Ke");
    plat::userTypes(*style->titleEdit, "\b\b");
    // Gives the edit time to report the change before the data is read.
    plat::Application::processEvents(50);
    EXPECT_EQ(legend->legData->title, "");
    EXPECT_FALSE(style->fp->enabled());
    EXPECT_FALSE(style->centreBox->getenabled());
    plat::userPick(*style->colBox, 0);
    EXPECT_EQ(legend->legData->columns, 1);
    // With a single column there is nothing to draw lines between.
    EXPECT_FALSE(style->colLinesBox->getenabled());
}

}  // namespace
