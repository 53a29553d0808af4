// The inherit page: targets chosen after the sources, the snap proposed, a box unticked
// running the inheritance again over every target, and the targets saved, also when the
// page was opened on the live layer.
#include <gtest/gtest.h>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_units.h"
#include "vecpage_fixture.h"
#include "vector_tools/p_vecInheritDlg.h"

namespace {

// Two drawings are written for each test. The first target, at (5, 5), lies inside the square and
// 1 away from the well, so either can give to it; the second, at (500, 500), is out of reach of
// both.
class VecInheritDlgTest : public VecPageTest {
protected:
    void SetUp() override {
        VecPageTest::SetUp();
        units->LinearUnits = 0;
        TgobArray s;
        s.addColumn("zone", "", 1);
        add(s, 6, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, 3, "square").setcol(0, "field");
        add(s, 1, {{5, 6}}, 20004, "well").setcol(0, "spring");
        sources = drawing("sources.dra", s);
        TgobArray t;
        t.addColumn("zone", "", 1);
        add(t, 1, {{5, 5}});
        add(t, 1, {{500, 500}});
        targets = drawing("targets.dra", t);
    }
    std::string sources, targets;
};

TEST_F(VecInheritDlgTest, TargetsTakeFromTheSourcesAndAreSaved) {
    TvecInherit& page = shown(new TvecInherit(), sources);
    EXPECT_TRUE(page.openBut2->enabled());
    // There is nothing to save until targets are chosen, even though the sources are already open.
    EXPECT_FALSE(page.saveBut->enabled());
    choose(*page.openBut2, targets);
    EXPECT_TRUE(page.saveBut->enabled());
    EXPECT_FALSE(page.snapEdit->gettext().empty());
    EXPECT_TRUE(page.rules.found(0, 0));
    EXPECT_FALSE(page.rules.found(0, 1)) << "far off: found by no view, still visited";
    // A snap of 2 takes in the well, which is 1 away from the first target.
    page.snapEdit->settext("2");
    page.doClick(page.snapEdit);
    page.polyBox->setchecked(false);
    // Unticking polygons takes the square out of the running, so the saved zone is the well's
    // "spring" and no longer "field".
    page.doClick(page.polyBox);
    choose(*page.saveBut, path("inherited.dra"));
    TgobArray back;
    read(back, path("inherited.dra"));
    ASSERT_EQ(back.getcount(), 2);
    EXPECT_EQ(back.getItem(0)->getdata("zone"), "spring");
    EXPECT_EQ(back.getItem(0)->caption(), "well");
    // The target that found nothing is still saved, with its caption empty.
    EXPECT_EQ(back.getItem(1)->caption(), "");
    close(page);
}

TEST_F(VecInheritDlgTest, OpenedOnTheLiveLayerTheTargetsGoToAFile) {
    TgobArray live;
    read(live, sources);
    static_cast<TgobArray&>(*map->liveLayer).append(live, true, false);
    // Set before the page is made, so that it opens on the live layer filled just above.
    useLive = true;
    auto* page = new TvecInherit();
    page->display();
    // Events are handled for a while so that the live layer is loaded as the source before targets
    // are chosen.
    plat::Application::processEvents(250);
    EXPECT_TRUE(page->saveBut->visible());
    // The live layer holds the sources here while the result is the targets, so writing back into
    // it is not offered.
    EXPECT_FALSE(page->saveLiveBut->visible());
    choose(*page->openBut2, targets);
    choose(*page->saveBut, path("fromlive.dra"));
    TgobArray back;
    read(back, path("fromlive.dra"));
    // With polygons still ticked the square wins over the well.
    EXPECT_EQ(back.getItem(0)->caption(), "square");
    EXPECT_EQ(map->liveLayer->getcount(), 2) << "the live layer stays";
    close(*page);
}

}  // namespace
