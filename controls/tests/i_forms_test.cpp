// The dialogue form and the tabbed page base: the delayed resize, the frame's icons, the
// dialogue list, the title band and the strip's place.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/i_Edit.h"
#include "controls/i_forms.h"
#include "controls/i_tabs.h"
#include "controls/tests/controls_fixture.h"
#include "foundation/i_base_os.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/form.h"
#include "platform/testing/native_probe.h"

namespace {

using DialogueTest = ControlsTest;

// The resize is applied from the event loop, and held back for as long as the mouse button is
// down. Each wait of 150 ms gives it time to happen, so the first check shows that it was
// withheld, not merely late.
TEST_F(DialogueTest, WhileTheButtonIsHeldTheContentKeepsItsSizeAndFillsTheFormAfterRelease) {
    TqvDialogue dlg(nullptr);
    auto* content = new plat::Control(&dlg);
    dlg.setWin(content);
    dlg.show();
    EXPECT_TRUE(dlg.sizable());
    EXPECT_EQ(content->width(), dlg.clientRect().width());
    plat::userHoldsLeftButton(dlg, true);
    dlg.setBounds(dlg.boundsRect().left, dlg.boundsRect().top, 520, 410);
    plat::Application::processEvents(150);
    EXPECT_NE(content->width(), 520);  // still held: not applied
    plat::userHoldsLeftButton(dlg, false);
    plat::Application::processEvents(150);
    EXPECT_EQ(content->boundsRect(), dlg.clientRect());
    EXPECT_EQ(content->width(), 520);
}

TEST_F(DialogueTest, TheMaximiseIconComesOnlyWhenAskedAndTheMinimiseIconStays) {
    for (const bool withMaximize : {false, true}) {
        TqvDialogue dlg(nullptr, withMaximize);
        EXPECT_TRUE(dlg.hasMinimiseIcon());
        EXPECT_EQ(dlg.hasMaximiseIcon(), withMaximize);
        EXPECT_FALSE(dlg.sizable());
        // The start position is scaled by gp, while the size of 400 by 300 is not.
        EXPECT_EQ(dlg.boundsRect(), (plat::Rect{os->gp(100), os->gp(100), os->gp(100) + 400, os->gp(100) + 300}));
    }
}

TEST_F(DialogueTest, ADialogueIsListedUntilItClosesAndHidesWhileTheProgramIsInTheBackground) {
    auto dlg = std::make_unique<TqvDialogue>(nullptr);
    // The constructor already enters the dialogue in the list, before it is shown.
    ASSERT_EQ(dlgs.size(), 1u);
    EXPECT_EQ(dlgs[0].dlg, dlg.get());
    dlg->show();
    plat::userSwitchesApplication(false);
    EXPECT_FALSE(dlg->visible());
    // Tag 1 marks a dialogue hidden because the program lost the foreground; it goes back to 0
    // when the dialogue is shown again.
    EXPECT_EQ(dlgs[0].tag, 1);
    plat::userSwitchesApplication(true);
    EXPECT_TRUE(dlg->visible());
    EXPECT_EQ(dlgs[0].tag, 0);
    int freed = 0;
    // Adds 1 only if the dialogue itself is the sender, so a wrong sender would leave the count
    // short.
    dlg->onFree = [&](TObject* sender) { freed += sender == dlg.get(); };
    dlg->close();
    EXPECT_EQ(freed, 1);
    EXPECT_TRUE(dlgs.empty());
    auto other = std::make_unique<TqvDialogue>(nullptr);
    other.reset();  // freed while listed
    EXPECT_TRUE(dlgs.empty());
    // Closing didn't delete the object, which the test owns, so it can be shown again; Escape then
    // closes it and fires onFree a second time.
    dlg->show();
    plat::userPressesEscape(*dlg);
    EXPECT_FALSE(dlg->visible());
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(dlg->Perform(TqvDialogue::menuClosedMessage, 0, 0), 0);
}

class Page : public TqvTabPage {
public:
    explicit Page(plat::Control* owner) : TqvTabPage(owner) {}
    // Records the selected tabs in order. A sender that isn't a tab is stored as null and so
    // spoils the comparison.
    void doClick(TObject* sender) override { clicked.push_back(dynamic_cast<Ttab*>(sender)); }
    std::vector<Ttab*> clicked;
    using TqvTabPage::Paint;
};

class TabbedPageTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        page = new Page(form.get());
    }
    Page* page = nullptr;
};

TEST_F(TabbedPageTest, SelectionsReachDoClick) {
    Ttab* a = page->add("General");
    Ttab* b = page->add("Labels");
    page->tabs->setSel(b);
    // The first tab is selected as it is added, which gives the entry for a; adding the second one
    // selects nothing, and setSel gives b.
    EXPECT_EQ(page->clicked, (std::vector<Ttab*>{a, b}));
}

TEST_F(TabbedPageTest, ATitlePutsTheStripBelowABandInTheStripsBackground) {
    page->add("General");
    page->tabs->backcolour = 0x3080F0;
    page->title = "Legend";
    page->setBounds(0, 0, 300, 200);
    // The strip begins below the band of gp(20) and reaches one pixel past the page's right edge,
    // 301 for a width of 300.
    EXPECT_EQ(page->tabs->boundsRect(), (plat::Rect{0, os->gp(20), 301, 200}));
    plat::Bitmap bm(300, 200);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    page->renderTo(bm, false);
    EXPECT_EQ(bm.pixel(298, 2), 0x3080F0);
    page->title.clear();
    // The new height makes this a real resize, which places the strip again now that the title is
    // gone.
    page->setBounds(0, 0, 300, 220);
    EXPECT_EQ(page->tabs->boundsRect().top, 0);
}

TEST_F(TabbedPageTest, SupressResizeLeavesTheStripButStillFiresOnResize) {
    page->setBounds(0, 0, 300, 200);
    const plat::Rect before = page->tabs->boundsRect();
    int resized = 0;
    page->onResize = [&](TObject*) { ++resized; };
    // Set after the first layout, so there is a known strip position to compare with.
    page->supressResize = true;
    page->setBounds(0, 0, 360, 240);
    EXPECT_EQ(page->tabs->boundsRect(), before);
    EXPECT_EQ(resized, 1);
}

TEST_F(TabbedPageTest, ReenteringPassesToTheSelectedOwnPage) {
    page->reenter();  // no tabs: nothing
    Ttab* tab = page->add("General");
    auto* own = new TqvControl(page);
    int reentered = 0;
    own->onReenter = [&](TObject*) { ++reentered; };
    // The tab was selected when it was added, so the control attached here is the page that
    // reenter must reach.
    tab->setPage(own);
    page->reenter();
    EXPECT_EQ(reentered, 1);
}

}  // namespace
