// The shared-boundary page headless: hierarchical levels ticked, refreshed and saved by their
// buttons; the merge by a criterion chosen in the list and saved; the colouring saved with a
// style constant; and an edit confirmed on the object page written back when the page closes.
#include <gtest/gtest.h>

#include <cmath>

#include "controls/i_button.h"
#include "controls/i_listbox.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "shapely_cases.h"
#include "vecpage_fixture.h"
#include "vector_tools/p_vecNodesDlg.h"

namespace {

class NodesPageTest : public VecPageTest {
protected:
    // 1.1 and 1.2 side by side, 2.1 above both, with a column "group".
    std::string threeNames() {
        TgobArray g;
        g.addColumn("group", "", 1);
        add(g, 6, rect(0, 0, 10, 10), 1, "1.1").setcol(0, "a");
        add(g, 6, rect(10, 0, 20, 10), 2, "1.2").setcol(0, "a");
        add(g, 6, {{0, 10}, {0, 20}, {20, 20}, {20, 10}, {10, 10}, {0, 10}}, 3, "2.1").setcol(0, "b");
        return drawing("names.dra", g);
    }
    static double areaOf(TgobArray& g) {
        double sum = 0;
        for (int i = 0; i < g.getcount(); ++i) sum += std::fabs(g.getItem(i)->area());
        return sum;
    }
};

TEST_F(NodesPageTest, TickedCaptionsRefreshedGiveOneSaveButtonPerLevel) {
    auto& page = shown(new TvecNodes(142), threeNames());
    EXPECT_FALSE(page.refreshBut->enabled());
    ASSERT_EQ(page.levelBut.size(), 1u);  // no tick: "Save external polygons"
    page.capBox->setSelected(0, true);
    page.capBox->onClick(page.capBox);
    EXPECT_TRUE(page.refreshBut->enabled());
    page.refreshBut->onClick(page.refreshBut);
    EXPECT_FALSE(page.refreshBut->enabled());
    ASSERT_EQ(page.levelBut.size(), 3u);
    page.levelBut[2]->files.fname = path("level2.dra");
    page.levelBut[2]->onResult(page.levelBut[2]);
    TgobArray back;
    read(back, path("level2.dra"));
    EXPECT_EQ(back.getcount(), 3);
    EXPECT_EQ(dones, 1);
    close(page);
}

TEST_F(NodesPageTest, TheMergeByAColumnChosenInTheListIsSaved) {
    auto& page = shown(new TvecNodes(232), threeNames());
    ASSERT_TRUE(page.saveBut->visible());
    page.critBox->setItemIndex(3);  // "group"
    page.critBox->onClick(page.critBox);
    EXPECT_EQ(page.state.mergeCode, 0);
    page.saveBut->files.fname = path("merged.dra");
    page.doClick(page.saveBut);
    TgobArray back;
    read(back, path("merged.dra"));
    ASSERT_EQ(back.getcount(), 2);
    EXPECT_NEAR(areaOf(back), 400, 1e-9);
    close(page);
}

TEST_F(NodesPageTest, TheColouringIsSavedWithTheStyleConstantTyped) {
    auto& page = shown(new TvecNodes(3006), threeNames());
    for (int i = 0; i < 3; ++i)  // the source layer coloured too, for a save back
        EXPECT_EQ(page.frame.g.getitem(0)->getItem(i)->styleNumber, page.state.ga.getItem(i)->styleNumber);
    page.numEdit->settext("10");
    page.numEdit->onChange(page.numEdit);
    page.saveBut->files.fname = path("coloured.dra");
    page.doClick(page.saveBut);
    TgobArray back;
    read(back, path("coloured.dra"));
    ASSERT_EQ(back.getcount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(back.getItem(i)->styleNumber, 11);
        EXPECT_LE(back.getItem(i)->styleNumber, 14);
    }
    close(page);
}

TEST_F(NodesPageTest, AnEditConfirmedOnTheObjectPageIsWrittenBackWhenThePageCloses) {
    const std::string source = threeNames();
    auto* page = new TvecNodes(232);
    shown(page, source);
    Tgob& object = *page->state.ga.getItem(1);
    TVecHitLite hit(nullptr, object);
    ASSERT_EQ(hit.ed.size(), 1u);
    EXPECT_EQ(hit.capEdit->gettext(), "1.2");
    page->objectConfirmed(object, "edited", "7", {"c"});
    delete page;
    TgobArray back;
    read(back, source);
    EXPECT_EQ(back.getItem(1)->caption(), "edited");
    EXPECT_EQ(back.getItem(1)->getcol(0), "c");
}

}  // namespace
