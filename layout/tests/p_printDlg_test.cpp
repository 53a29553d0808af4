// The print dialog on the tests' own CUPS queue: the panes it shows and picks with the mouse,
// the paper turned for a landscape page, the overlap and copies typed and chosen, the quick
// print's single pane, and silent printing with the printer kept.
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "controls/i_button.h"
#include "controls/i_combobox.h"
#include "controls/i_dlg.h"
#include "controls/i_textedit.h"
#include "foundation/testing/foundation_fixture.h"
#include "furniture/i_Print.h"
#include "furniture/testing/cups_queue.h"
#include "layout/p_printDlg.h"
#include "platform/bitmap.h"
#include "platform/testing/dialog_answers.h"
#include "platform/testing/native_probe.h"

namespace {

// Drives the print dialog through simulated mouse and keyboard input against a CUPS queue shared
// by the suite. open() lays a blank sheet under a new dialog, and its onPrint handler notes the
// position and copies of the panes as they print. A test queues its user actions with whenShown()
// before calling execute(), because execute() returns once a button has closed the dialog. Values
// seen in the open dialog go into locals and are checked afterwards. TearDown() drops the dialog
// before the print object and the foundation beneath it.
class PrintDlgTest : public FoundationTest {
protected:
    static void SetUpTestSuite() { CupsQueue::shared(); }
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        ASSERT_TRUE(CupsQueue::shared().started()) << CupsQueue::shared().failure;
        // Portrait at the start, so a landscape setting found after a test was made by the dialog.
        makePrint().setlandscape(false);
        sheet.setPixelFormat(plat::PixelFormat::pf24bit);
    }
    void TearDown() override {
        dlg.reset();
        freePrint();
        FoundationTest::TearDown();
    }
    // A dialog over a sheet of the size, tiled (printing into printed) unless quick.
    void open(double width, double height, bool tiled = true) {
        sheet.setSize(static_cast<int>(width * 2), static_cast<int>(height * 2));
        sheet.fill(0xFFFFFF);
        dlg = std::make_unique<TprintDlg>();
        dlg->bm = &sheet;
        dlg->po->sheetwidth = width;
        dlg->po->sheetheight = height;
        // For a quick print onPrint stays unset, so printed and copies stay empty.
        if (tiled)
            dlg->po->onPrint = [this](TObject*) {
                printed.push_back({dlg->po->pageLeftx, dlg->po->pageTopy});
                copies.push_back(dlg->po->copies);
            };
    }
    // The centre of the pane in the dialog's pixels.
    plat::Point centre(int col) const {
        const plat::Rect& b = dlg->po->pane[col][0].box;
        return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    }
    static void press(plat::Control& button) { plat::userClick(button, 3, 3); }

    plat::Bitmap sheet;
    std::unique_ptr<TprintDlg> dlg;
    std::vector<std::pair<double, double>> printed;
    std::vector<int> copies;
};

TEST_F(PrintDlgTest, AnA3PageShowsThreePanesAndPrintsThoseLeftIn) {
    open(420, 297);
    int panes = 0;
    bool overlapShown = false, setupShown = false, middleOut = true, middleBack = false;
    whenShown([&] {
        panes = dlg->po->panes;
        overlapShown = dlg->overlapEdit->visible();
        setupShown = dlg->setupBut->visible();
        // The middle pane runs from about 200 to 410 mm and its neighbours reach in by 10 mm at
        // either side, so a click at its centre flips this pane alone.
        const plat::Point c = centre(1);
        plat::userClick(*dlg, c.x, c.y);
        plat::userClick(*dlg, c.x, c.y);
        middleBack = dlg->po->pane[1][0].selected;  // twice: back in
        plat::userClick(*dlg, c.x, c.y);
        middleOut = !dlg->po->pane[1][0].selected;
        press(*dlg->dlg->okbut);
    });
    ASSERT_TRUE(dlg->execute());
    EXPECT_EQ(panes, 3);
    EXPECT_TRUE(overlapShown);
    EXPECT_TRUE(setupShown);
    EXPECT_TRUE(middleBack);
    EXPECT_TRUE(middleOut);
    ASSERT_EQ(printed.size(), 2u);  // the queue's A4 is 209.9 mm wide
    EXPECT_DOUBLE_EQ(printed[0].first, 0);
    // Panes 0 and 2 are left. Columns step by the paper width less the 10 mm overlap, so the third
    // starts at about 2 x (209.9 - 10) = 399.8 mm.
    EXPECT_NEAR(printed[1].first, 2 * (dlg->po->paperwidth - 10), 1e-9);
    EXPECT_NEAR(printed[1].first, 400, 0.5);
}

TEST_F(PrintDlgTest, CancelPrintsNothing) {
    open(420, 297);
    whenShown([&] { press(*dlg->dlg->cancelBut); });
    EXPECT_FALSE(dlg->execute());
    EXPECT_TRUE(printed.empty());
}

TEST_F(PrintDlgTest, ALandscapePageTurnsThePaperFirst) {
    // On upright paper 297 mm would need two columns, so the single pane below shows that the
    // paper turned before the panes were laid out.
    open(297, 210);
    int panes = 0;
    whenShown([&] {
        panes = dlg->po->panes;
        press(*dlg->dlg->okbut);
    });
    ASSERT_TRUE(dlg->execute());
    EXPECT_TRUE(print->landscape);
    EXPECT_NEAR(dlg->po->paperwidth, 297, 1);
    EXPECT_EQ(panes, 1);
    EXPECT_EQ(printed.size(), 1u);
}

TEST_F(PrintDlgTest, TypedOverlapsWithinAHundredRetileAndCopiesReachThePrint) {
    open(420, 297);
    struct {
        // The order matters: a refused text keeps the overlap in force, so "-3" still gives the
        // two panes of the "0" before it, where 2 x 209.9 mm leaves 0.2 mm of the sheet, too
        // little for a third column.
        const char* text;
        int panes;
    } steps[] = {{"150", 3}, {"abc", 3}, {"0", 2}, {"-3", 2}, {"10", 3}};
    std::vector<int> seen;
    whenShown([&] {
        for (const auto& s : steps) {
            dlg->overlapEdit->settext("");
            plat::userTypes(*dlg->overlapEdit, s.text);
            seen.push_back(dlg->po->panes);
        }
        plat::userPick(*dlg->copiesBox, 2);
        press(*dlg->dlg->okbut);
    });
    ASSERT_TRUE(dlg->execute());
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], steps[i].panes) << steps[i].text;
    EXPECT_EQ(dlg->copies(), 3);
    EXPECT_EQ(copies, (std::vector<int>{3, 3, 3}));
}

TEST_F(PrintDlgTest, TheQuickPrintShowsOnePaneWithoutOverlapOrSetUp) {
    open(210, 297, false);
    // Both start as the opposite of what is expected, so the test fails if the steps never run.
    bool overlapShown = true, setupShown = true;
    int panes = 0;
    whenShown([&] {
        panes = dlg->po->panes;
        overlapShown = dlg->overlapEdit->visible();
        setupShown = dlg->setupBut->visible();
        press(*dlg->dlg->okbut);
    });
    EXPECT_TRUE(dlg->execute());
    EXPECT_EQ(panes, 1);
    EXPECT_FALSE(overlapShown);
    EXPECT_FALSE(setupShown);
}

TEST_F(PrintDlgTest, SilentPrintPrintsEveryPaneAndKeepsThePrinter) {
    open(420, 297);
    dlg->setCopies(2);
    ASSERT_TRUE(dlg->silentPrint(""));
    EXPECT_EQ(printed.size(), 3u);
    EXPECT_EQ(copies, (std::vector<int>{2, 2, 2}));
    printed.clear();
    // An unknown queue fails before a pane prints, and the printer chosen earlier stays in force.
    EXPECT_FALSE(dlg->silentPrint("NoSuchQueue"));
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(makePrint().printername(), CupsQueue::kQueue);
    // An exception from the handler must not leave silentPrint(): it comes back as false, with its
    // text in err().
    dlg->po->onPrint = [](TObject*) { throw std::runtime_error("the printer went"); };
    EXPECT_FALSE(dlg->silentPrint(CupsQueue::kQueue));
    EXPECT_EQ(makePrint().printername(), CupsQueue::kQueue);
    EXPECT_NE(dlg->err().find("the printer went"), std::string::npos);
}

}  // namespace
