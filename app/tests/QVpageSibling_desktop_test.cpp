// "UK utilities" on a real display: the program run from a folder of its own that holds the
// sibling program (a stand-in showing a window titled "Quorvale UK"). The Utilities menu's
// first row starts it with "qv"; chosen again, the window shown is raised and nothing is
// started; "exit" closes the sibling's window with the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "desktop_fixture.h"
#include "platform/testing/build_paths.h"

namespace {

namespace fs = std::filesystem;

class SiblingDesktopTest : public DesktopTest {
protected:
    void TearDown() override {
        const fs::path folder = programFolder();
        DesktopTest::TearDown();  // the program ended first
        std::error_code e;
        if (folder.parent_path() != root) fs::remove_all(folder.parent_path(), e);
    }
    // Where the program's copy stands: in the test's folder, or where that stood before it
    // moved to memory (the disk, where the program file can be linked to rather than copied).
    fs::path programFolder() const {
        if (!outerTmpdir()) return root / "program";
        const fs::path outer = outerTmpdir()->empty() ? fs::path("/tmp") : fs::path(*outerTmpdir());
        return outer / root.filename() / "program";
    }
    // The program's folder copied by links, with the stand-in as QVUK; the program file in it.
    std::string programFolderWithSibling() {
        const fs::path from = fs::path(plat::testing::mainProgramFile()).parent_path(), to = programFolder();
        fs::create_directories(to);
        for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
            const fs::path name = entry.path().filename();
            if (name == "Quorvale4" || name == "QVUK") continue;
            fs::create_symlink(entry.path(), to / name);
        }
        std::error_code linked;
        fs::create_hard_link(plat::testing::mainProgramFile(), to / "Quorvale4", linked);
        if (linked) fs::copy_file(plat::testing::mainProgramFile(), to / "Quorvale4");
        fs::copy_file(plat::testing::siblingWindowStubFile(), to / "QVUK");
        return (to / "Quorvale4").string();
    }
    int siblingWindows() const {
        std::istringstream ids(xdotool("search --onlyvisible --name '^Quorvale UK$'"));
        int n = 0;
        for (std::string id; std::getline(ids, id);) n += !id.empty();
        return n;
    }
};

TEST_F(SiblingDesktopTest, UKUtilitiesStartsTheSiblingOnceAndItsWindowClosesWithTheProgram) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string program = programFolderWithSibling();
    linkRollBackCopy(program);
    pid = spawn(program, {}, environment(display.name()));
    ASSERT_GE(pid, 0);
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());

    ASSERT_TRUE(chooseFromMenuBar(kBar + 91, {0})) << "no Utilities menu";
    EXPECT_FALSE(windowNamed("^Quorvale UK$").id.empty()) << "the sibling's window did not show";
    ASSERT_TRUE(chooseFromMenuBar(kBar + 91, {0})) << "no Utilities menu the second time";
    EXPECT_EQ(send(channel, ""), 1);  // the click handled
    EXPECT_EQ(siblingWindows(), 1);
    EXPECT_EQ(readFileBytes((programFolder() / "QVUK.args").string()), "qv\n");

    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
    EXPECT_TRUE(gone("^Quorvale UK$")) << "the sibling's window outlived the program";
}

}  // namespace
