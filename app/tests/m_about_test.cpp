// The About dialogue's pages, offscreen: the tabs and the memory timer, the system page's
// facts, and the folder buttons writing the start-up settings file.
#include "app/m_about.h"

#include <filesystem>

#include "app/p_session.h"
#include "app/tests/app_fixture.h"
#include "controls/i_button.h"
#include "controls/i_dlg.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "foundation/i_File.h"
#include "foundation/i_base_ini.h"
#include "foundation/testing/report_recorder.h"
#include "platform/folder_dialog.h"
#include "platform/testing/dialog_answers.h"
#include "platform/timer.h"

namespace fs = std::filesystem;

namespace {

// The page under test is a child of a plain form, so it needs a running OS layer and a visible
// form with bounds before it is built, as the page's timer and heights depend on real controls.
class AboutTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startOs();
        form = std::make_unique<TqvForm>();
        form->setBounds(0, 0, 600, 500);
        form->setVisible(true);
        // Created with the form as parent, so the raw pointer stays valid only until the form is
        // reset.
        about = new TaboutTabs(form.get());
    }
    // The form goes first, and the page with it, so no control is alive when the recent files and
    // then the base fixture are taken down.
    void TearDown() override {
        form.reset();
        delete recent;  // the save button's recent files, kept for the run
        recent = nullptr;
        AppTest::TearDown();
    }
    // Opens the settings file anew at each call, so a test sees what the button put on disk and
    // not a value held in memory. A missing key reads as an empty string.
    std::string startValue(const std::string& key) const {
        TQVini ini(Tsession::registryFile(), true);
        return ini.readString(Tsession::registrySection, key, "");
    }
    std::unique_ptr<TqvForm> form;
    TaboutTabs* about = nullptr;  // the form's child
};

// The page is 150 high on the about tab and 400 on the system tab, and the timer runs only while
// the system tab is selected. Going back must undo both.
TEST_F(AboutTest, TheSystemTabGrowsThePageAndRunsTheMemoryTimer) {
    EXPECT_EQ(about->height(), 150);
    about->tabs->setSel(about->sysT);
    EXPECT_EQ(about->height(), 400);
    EXPECT_TRUE(about->sysP->timer->enabled());
    about->sysP->setBounds(0, 0, 440, 360);
    const std::string text = about->sysP->memo->text();
    for (const char* line : {"Program: ", "Operating System: ", " 64 bit", "Kernel release: ", "Installation directory: ",
                             "Time zone: ", "(GMT "})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // Calls the timer's handler directly, so the test need not wait for a tick.
    about->sysP->memPanel->MemoryStatus(nullptr);
    // rfind from position 0 matches only at the very start, so this checks the prefix and leaves
    // the changing figure open.
    EXPECT_EQ(about->sysP->memPanel->fused.rfind("Memory used: ", 0), 0u) << about->sysP->memPanel->fused;
    about->tabs->setSel(about->aboutT);
    EXPECT_EQ(about->height(), 150);
    EXPECT_FALSE(about->sysP->timer->enabled());
}

TEST_F(AboutTest, ShowsModallyWithACloseButtonOnly) {
    std::string ok;
    // Starts as true so that the check below fails if the callback never runs.
    bool cancelShown = true;
    // Registered before execute, which returns only once the dialogue closes. The callback copies
    // what it needs into locals, because the dialogue pointer is null afterwards, and then closes
    // the dialogue itself.
    whenShown([&] {
        ok = about->dlg->okbut->caption();
        cancelShown = about->dlg->cancelBut->visible();
        about->dlg->ok();
    });
    EXPECT_TRUE(about->execute(10, 10));
    EXPECT_EQ(ok, "Close");
    EXPECT_FALSE(cancelShown);
    EXPECT_EQ(about->dlg, nullptr);
    EXPECT_EQ(about->aboutT->tabs()->getcount(), 2);
}

TEST_F(AboutTest, FolderButtonsWriteTheStartUpSettings) {
    const std::string chosen = (root / "elsewhere").string();
    std::string asked;
    // The hook outlives this test, so the one it replaces is kept and put back at the end. It
    // captures locals by reference and must not be called after the test returns.
    const auto previous = plat::setFolderDialogHook([&](const plat::FolderDialogRequest& r) {
        asked = r.caption;
        return chosen;
    });
    BoxAnswers boxes;
    about->sysP->doClick(about->sysP->tempBut);
    about->sysP->doClick(about->sysP->configBut);
    // Each request overwrites the caption, so only the second button's is checked here.
    EXPECT_EQ(asked, "Change configuration directory");
    EXPECT_EQ(startValue("temporary directory"), chosen);
    EXPECT_EQ(startValue("configuration directory"), chosen);
    EXPECT_EQ(about->sysP->tempstr, chosen);
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(boxes.texts[0], "You must restart the program for this change to take effect");

    // A settings file that cannot be written is reported; the message follows all the same.
    fs::remove(Tsession::registryFile());
    fs::create_directories(Tsession::registryFile());
    TreportRecorder reports;
    about->sysP->doClick(about->sysP->tempBut);
    ASSERT_EQ(reports.reports.size(), 1u);
    EXPECT_EQ(reports.reports[0].text, "The folder could not be written to " + Tsession::registryFile());
    EXPECT_EQ(boxes.texts.size(), 3u);

    // Cancelled: nothing changes.
    plat::setFolderDialogHook([](const plat::FolderDialogRequest&) { return std::string(); });
    // An empty string from the hook stands for a cancelled dialogue, so the count of messages
    // stays at three.
    about->sysP->doClick(about->sysP->configBut);
    EXPECT_EQ(boxes.texts.size(), 3u);
    plat::setFolderDialogHook(previous);
}

}  // namespace
