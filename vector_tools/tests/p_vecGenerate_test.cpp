// The "Generate cells" page headless: the first cells 400 ms after opening, the shape boxes
// at once with "Cell height" for rectangles only, typing waiting for the pause, the save to
// a drawing read back, and, opened on the empty live layer, the cells written back into it.
#include <gtest/gtest.h>

#include "foundation/i_File.h"
#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "platform/application.h"
#include "vecact_fixture.h"
#include "foundation/i_base_units.h"
#include "vector/i_Dra_read.h"
#include "controls/i_forms.h"
#include "vector_tools/p_utility.h"
#include "vector_tools/p_vecActCodes.h"
#include "vector_tools/p_vecGenerate.h"

namespace {

// Each test opens a real page with display() and then handles events by hand through waitFor,
// because cells due after a pause appear only while events are being processed. The cell count is
// the signal that the work is done.
class GenerateTest : public VecActTest {
protected:
    void SetUp() override {
        VecActTest::SetUp();
        vecActor().showDone = [] {};
    }
    void TearDown() override {
        // Pending events run first, while recent and the base fixture's objects still exist for
        // them to use.
        plat::Application::processEvents(20);
        delete recent;
        recent = nullptr;
        VecActTest::TearDown();
    }
    // With no layer yet the count is 0, so item 0 is never asked of an empty collection.
    static int cells(TvecGenerate& page) { return page.frame.g.getcount() ? page.frame.g.getitem(0)->getcount() : 0; }
    // Events handled until the cells number n, or 3 s.
    static bool waitFor(TvecGenerate& page, int n) {
        // 150 rounds of 20 ms make the 3 s. The count is compared once more on return, so a
        // timeout gives false rather than hanging the test.
        for (int i = 0; i < 150 && cells(page) != n; ++i) plat::Application::processEvents(20);
        return cells(page) == n;
    }
};

}  // namespace

TEST_F(GenerateTest, ShapesTypingAndTheSave) {
    // The callback supplies the position and scale the page starts from; the 5000 and 7000
    // reappear in the two edits below.
    auto* page = new TvecGenerate([](double& x, double& y, double& scale) {
        x = 5000;
        y = 7000;
        scale = 2500;
        return true;
    });
    page->display();
    EXPECT_FALSE(page->openBut->visible());
    EXPECT_FALSE(page->refreshBut->visible());
    // display() returns before any cell is made; the first ones need the events handled in
    // waitFor.
    EXPECT_EQ(cells(*page), 0);
    EXPECT_EQ(page->dlg->caption(), "Generate cells");
    EXPECT_EQ(units->LinearValue(page->xedit->gettext()), 5000);
    EXPECT_EQ(units->LinearValue(page->yedit->gettext()), 7000);
    ASSERT_TRUE(waitFor(*page, 30)) << cells(*page);
    // The layer's lower edge lies 475 below the given y, at 6525, so the cells were placed from
    // the callback's position and not from 0.
    EXPECT_NEAR(page->frame.g.getitem(0)->y1, 7000 - 475, 1e-6);
    EXPECT_FALSE(page->edge2edit->enabled());
    EXPECT_TRUE(page->saveBut->enabled());

    // Hexagons come last on purpose: the loop ends with the 30 cells that the typing steps below
    // start from.
    const struct {
        TcheckBox* box;
        int cells;
        bool cellHeight;
    } shapes[] = {{page->triBox, 220, false}, {page->rectBox, 100, true}, {page->hexBox, 30, false}};
    for (const auto& s : shapes) {
        page->doClick(s.box);
        EXPECT_EQ(cells(*page), s.cells);  // at once
        EXPECT_EQ(page->edge2edit->enabled(), s.cellHeight);
        // The three checked() values add up as 0 or 1 each, so a sum of 1 means that ticking one
        // box unticked the others.
        EXPECT_EQ(page->hexBox->checked() + page->triBox->checked() + page->rectBox->checked(), 1);
        EXPECT_TRUE(s.box->checked());
    }

    page->widedit->settext("900");
    page->doClick(page->widedit);
    EXPECT_EQ(cells(*page), 30);  // not before the pause
    ASSERT_TRUE(waitFor(*page, 27));
    // An empty edge is not an error but gives no cells, which also turns saving off. Typing 100
    // brings back 27, not 30, so the width of 900 was kept meanwhile.
    page->edgeedit->settext("");
    page->doClick(page->edgeedit);
    ASSERT_TRUE(waitFor(*page, 0));
    EXPECT_FALSE(page->saveBut->enabled());
    page->edgeedit->settext("100");
    page->doClick(page->edgeedit);
    ASSERT_TRUE(waitFor(*page, 27));

    // The file name must be in place before the click, since the save takes it from the button's
    // files.
    page->saveBut->files.fname = path("cells.dra");
    page->doClick(page->saveBut);
    TgobArray saved;
    ASSERT_TRUE(readDra(saved, path("cells.dra")));
    ASSERT_EQ(saved.getcount(), 27);
    for (int i = 0; i < saved.getcount(); ++i) {
        EXPECT_EQ(saved.getItem(i)->obType(), 6);
        // A hexagon has six corners and its ring repeats the first one at the end, hence 7 points.
        EXPECT_EQ(saved.getItem(i)->xy[0].size(), 7u);
    }
    page->dlg->close();
}

TEST_F(GenerateTest, OnTheEmptyLiveLayerTheCellsAreWrittenBackIntoIt) {
    useLive = true;
    auto* page = new TvecGenerate();
    page->display();
    ASSERT_NE(page->saveLiveBut, nullptr);
    ASSERT_TRUE(waitFor(*page, 30));
    plat::Application::processEvents(200);  // the live layer's load comes and goes
    ASSERT_EQ(cells(*page), 30);
    page->doClick(page->rectBox);
    // The handler is called directly, with the button passed as its own sender.
    page->saveLiveBut->onClick(page->saveLiveBut);
    // 100 is the rectangle count, so the shape chosen last is what gets written. One redraw covers
    // the whole write, not one per cell.
    ASSERT_EQ(site.live.getcount(), 100);
    EXPECT_EQ(site.redraws, 1);
    EXPECT_NEAR(site.live.x1, -500, 1e-9);
}

TEST_F(GenerateTest, TheCodeOpensOnceThePageIsRegistered) {
    TutilityMan man;
    // The same man answers before and after registering, so opens() looks the page up at the time
    // of the call.
    EXPECT_FALSE(man.opens(180));
    registerVecGenerateDialog({});
    EXPECT_TRUE(man.opens(180));
    // Registration outlasts the test, so the entry is set back to null; otherwise the first check
    // above would depend on the order of tests.
    registerVecDialog("TvecGenerate", nullptr);
}
