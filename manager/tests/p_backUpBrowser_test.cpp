// The back-up browser over the live layer's back-ups: the newest selected and loaded, the
// selection kept over the refresh, "Save as", "Clear all back-ups" and OK's answer.
#include "manager/p_backUpBrowser.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "controls/i_listbox.h"
#include "exchange/p_vecFile_picker.h"
#include "manager/tests/manager_fixture.h"
#include "project/p_backup.h"
#include "project/p_livelayer.h"
#include "vector/i_Dra_read.h"

namespace {

class BackUpBrowserTest : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        // The second clear removes what the first one took over, so each test counts from no
        // back-ups, whatever an earlier run left on disk.
        TbackUp& b = *live().backUp;
        b.supressClear = false;
        b.clear();  // the first clear adopts what a former run left
        b.clear();
    }
    Tlivelayer& live() const { return *map->liveLayer; }
    // Back-ups of one square, then of two.
    void twoBackUps() {
        // The live layer is not emptied between the two back-ups, so number 0 holds one square and
        // number 1 holds two. The tests tell them apart by that count.
        live().append(drawing("a.dra"));
        ASSERT_TRUE(live().backUp->backUp(live(), false));
        live().append(drawing("b.dra", {{20, 0}}));
        ASSERT_TRUE(live().backUp->backUp(live(), false));
    }
};

TEST_F(BackUpBrowserTest, TheNewestIsSelectedAndLoaded) {
    twoBackUps();
    TBackUpBrowser browser(form.get(), live());
    browser.fill(false);
    // Rows run from the newest down while back-up numbers run from the oldest up: of two, row 0 is
    // number 1 and row 1 is number 0.
    browser.select(0);
    EXPECT_EQ(browser.listBox->count(), 2);
    EXPECT_EQ(browser.findex, 1) << "the newest back-up's number";
    EXPECT_EQ(browser.loaded().getcount(), 2);
    EXPECT_TRUE(browser.finish(1));
}

TEST_F(BackUpBrowserTest, TheSelectionSurvivesTheRefresh) {
    twoBackUps();
    TBackUpBrowser browser(form.get(), live());
    browser.fill(false);
    browser.select(1);
    EXPECT_EQ(browser.findex, 0);
    // The argument true asks for a refill that keeps the choice. The row, the back-up's number and
    // the loaded objects must all still be those of the older one.
    browser.fill(true);
    EXPECT_EQ(browser.listBox->itemIndex(), 1);
    EXPECT_EQ(browser.findex, 0);
    EXPECT_EQ(browser.loaded().getcount(), 1);
}

TEST_F(BackUpBrowserTest, SaveAsWritesTheLoadedBackUp) {
    twoBackUps();
    TBackUpBrowser browser(form.get(), live());
    browser.fill(false);
    // The older back-up is chosen because its single square differs from the two in the live
    // layer, so the count read back shows which of them was written.
    browser.select(1);
    const std::string file = (root / "older.dra").string();
    ASSERT_TRUE(browser.saveAs(file));
    TgobArray back;
    ASSERT_TRUE(TreadDra().read(back, file));
    EXPECT_EQ(back.getcount(), 1);
}

TEST_F(BackUpBrowserTest, ClearAllBackUpsDeletesThemAndRestoresNothing) {
    twoBackUps();
    // The file's path is taken while the back-up still exists, so that its removal from disk can
    // be checked afterwards.
    const std::string first = live().backUp->tempName(0);
    ASSERT_TRUE(std::filesystem::exists(first));
    TBackUpBrowser browser(form.get(), live());
    browser.fill(false);
    browser.select(0);
    // 7 is the answer for clearing all. It returns false, as nothing is to be restored, but the
    // files are deleted all the same.
    EXPECT_FALSE(browser.finish(7));
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_EQ(live().backUp->count(), 0);
}

TEST_F(BackUpBrowserTest, WithoutBackUpsOkRestoresNothing) {
    TBackUpBrowser browser(form.get(), live());
    browser.fill(false);
    // With an empty list the selection is -1, which must leave no back-up number, a disabled save
    // button and a false answer even to OK.
    browser.select(browser.listBox->count() > 0 ? 0 : -1);
    EXPECT_EQ(browser.findex, -1);
    EXPECT_FALSE(browser.saveBut->enabled());
    EXPECT_FALSE(browser.finish(1));
}

}  // namespace
