// The sort and one-style pages: values arranged with the buttons and unchecked in the list,
// the sorted drawing saved, and opened on the live layer the sorted objects written back;
// a source of polygons only giving every polygon the typed number.
#include <gtest/gtest.h>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_listbox.h"
#include "controls/i_textedit.h"
#include "vecpage_fixture.h"
#include "vector_tools/p_vecOneStyleDlg.h"
#include "vector_tools/p_vecSortDlg.h"

namespace {

class VecSortDlgTest : public VecPageTest {
protected:
    // Gives points a to e the styles 20002, 20001, 20003, 20002 and 20001. Styles 20001 and 20002
    // thus own two objects each and 20003 one, and a result read as a string of captions shows
    // both the order of the groups and the order inside a group.
    static void sample(TgobArray& g) {
        const int styles[] = {2, 1, 3, 2, 1};
        for (int i = 0; i < 5; ++i) add(g, 1, {{double(i), 0}}, 20000 + styles[i], std::string(1, char('a' + i)));
    }
    static std::string captions(const TgobArray& g) {
        std::string s;
        for (int i = 0; i < g.getcount(); ++i) s += g.getItem(i)->caption();
        return s;
    }
};

// The box lists the groups ascending, but the save writes them from the bottom of the list to the
// top, so moving an entry down brings its objects forward in the file.
TEST_F(VecSortDlgTest, ArrangedValuesSaveTheLastGroupFirstAndUncheckedOnesNot) {
    TgobArray g;
    sample(g);
    TvecSort& page = shown(new TvecSort(), drawing("points.dra", g));
    ASSERT_EQ(page.valueBox->count(), 3);
    EXPECT_EQ(page.valueBox->item(0), "20001");
    EXPECT_TRUE(page.reverseBut->enabled());
    // A click on the first entry: current and, ticked again, checked.
    page.valueBox->setItemIndex(0);
    page.valueBox->setSelected(0, true);
    page.doClick(page.valueBox);
    EXPECT_FALSE(page.upBut->enabled());
    EXPECT_TRUE(page.downBut->enabled());
    page.doClick(page.downBut);  // 20002, 20001, 20003
    EXPECT_EQ(page.valueBox->item(1), "20001");
    EXPECT_TRUE(page.valueBox->selected(1)) << "the check moves with its entry";
    // Entry 2 is 20003 by now, so c drops out. Reading the list upwards then gives 20001 with b
    // and e, and 20002 with a and d.
    page.valueBox->setSelected(2, false);
    page.doClick(page.valueBox);
    choose(*page.saveBut, path("sorted.dra"));
    TgobArray back;
    EXPECT_EQ(captions(read(back, path("sorted.dra"))), "bead") << "20001 (b, e) after 20002 (a, d); 20003 unchecked";
    close(page);
}

TEST_F(VecSortDlgTest, OpenedOnTheLiveLayerItsSaveBackWritesTheSortedObjects) {
    sample(*map->liveLayer);
    useLive = true;
    auto* page = new TvecSort();
    page->display();
    plat::Application::processEvents(250);
    ASSERT_EQ(page->valueBox->count(), 3);
    // Upwards this list reads 20001, 20002, 20003, which gives be, ad and c; nothing is unchecked,
    // so all five objects return to the layer.
    page->doClick(page->reverseBut);  // 20003, 20002, 20001
    page->saveLiveBut->onClick(page->saveLiveBut);
    EXPECT_EQ(captions(*map->liveLayer), "beadc");
}

TEST_F(VecSortDlgTest, APolygonsOnlySourceHidesItsCheckedBoxAndSavesTheTypedNumber) {
    TgobArray g;
    // The polygons start with styles 0, 1 and 2, so a 12 read back can only come from the typed
    // number.
    for (int i = 0; i < 3; ++i) add(g, 6, {{0, 0}, {0, 1}, {1, 1}, {0, 0}}, i);
    TvecOneStyle& page = shown(new TvecOneStyle(), drawing("polygons.dra", g));
    EXPECT_FALSE(page.refreshBut->visible());
    EXPECT_FALSE(page.boxes[0]->visible());
    // The box is hidden yet stays checked, and the number beside it stays editable; that is how
    // polygons get their style although the user has no box to tick.
    EXPECT_TRUE(page.boxes[0]->checked());
    EXPECT_TRUE(page.edits[0]->enabled());
    EXPECT_FALSE(page.edits[1]->visible());
    page.edits[0]->settext("12");
    page.doClick(page.edits[0]);
    choose(*page.saveBut, path("one.dra"));
    TgobArray back;
    read(back, path("one.dra"));
    ASSERT_EQ(back.getcount(), 3);
    for (int i = 0; i < back.getcount(); ++i) EXPECT_EQ(back.getItem(i)->styleNumber, 12);
    close(page);
}

}  // namespace
