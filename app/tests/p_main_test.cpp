// The main block and routine: the start-up log's steps, the locations file, the program log's
// folder with the last run's log kept, the session round the main window, and a stopped
// instance that shows no window but still closes its session.
#include "app/p_main.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/p_instanceChannel.h"
#include "app/p_log.h"
#include "app/p_session.h"
#include "app_fixture.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"

namespace {

namespace fs = std::filesystem;

class MainTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        fs::create_directories(root / "bin");
        program = (root / "bin" / "Quorvale4").string();
        writeFileBytes(program, "program");
        // The log and the locations file go under the documents folder, while session.ini lies in
        // the data folder that the tests call config.
        logFolder = (root / "home" / "Documents" / "Quorvale" / "configuration" / "Quorvale Vantor 4").string() + "/";
    }
    // startLog, logdir and tempInConfig outlive runMainBlock, so they are reset here or the next
    // test would start with this one's values. The tests read startLog after the run, which is why
    // it is freed only now.
    void TearDown() override {
        delete startLog;
        startLog = nullptr;
        logdir.clear();
        tempInConfig = false;
        AppTest::TearDown();
    }
    // The texts of the start-up log's lines, without their times.
    std::vector<std::string> startSteps() const {
        std::vector<std::string> steps;
        for (const std::string& line : startLog->list) steps.push_back(line.substr(line.find(' ') + 1));
        return steps;
    }
    std::string program, logFolder;
};

TEST_F(MainTest, TheStepsRoundTheMainWindow) {
    fs::create_directories(logFolder);
    // Left as if by an earlier run: it must turn up as log.previous.txt before the new log.txt is
    // begun.
    writeFileBytes(logFolder + "log.txt", "the last run\n");
    int windows = 0;
    std::string handle;
    // The callback stands in for the main window. What it checks holds only while the session is
    // open: the channel listens, and section "1" of session.ini carries this instance's handle.
    const int code = runMainBlock({}, program, [&](TinstanceChannel& channel) {
        ++windows;
        EXPECT_TRUE(channel.listening());
        handle = channel.ownHandle();
        TQVini ini(os->configdir() + "session.ini", true);
        EXPECT_EQ(ini.readString("1", "handle", ""), handle);  // registered while the window runs
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(windows, 1);
    const std::vector<std::string> steps = startSteps();
    ASSERT_EQ(steps.size(), 9u);
    EXPECT_EQ(steps[0], "start " + program);
    EXPECT_EQ(steps[1], "start b");
    EXPECT_EQ(steps[2], "main");
    // "os created " is 11 characters long; the rest of that step is not checked.
    EXPECT_EQ(steps[3].substr(0, 11), "os created ");
    EXPECT_EQ(std::vector<std::string>(steps.begin() + 4, steps.end()),
              std::vector<std::string>({"main a", "main session", "session starting", "end of loop", "end app"}));
    EXPECT_EQ(startLog->path(), (root / "home" / "Documents" / "Quorvale" / "QV4_log.txt").string());
    // Compares just the first two characters, enough to show that the file opens with the stamp of
    // the list's first line.
    EXPECT_EQ(readFileBytes(startLog->path()).substr(0, 2), startLog->list[0].substr(0, 2));

    EXPECT_EQ(readFileBytes(logFolder + "log.previous.txt"), "the last run\n");
    EXPECT_NE(readFileBytes(logFolder + "log.txt").find("the end"), std::string::npos);
    TQVini locations(logFolder + "settings.ini", true);
    EXPECT_EQ(locations.readString("locations", "program", ""), program);
    const std::string config = (root / "data" / "Quorvale" / "Quorvale Vantor 4").string() + "/";
    EXPECT_EQ(locations.readString("locations", "config directory", ""), config);
    EXPECT_EQ(locations.readString("locations", "temp directory", ""), config + "temp/");
    // The section seen from inside the callback must be gone, and the session pointer is null
    // again once the block has returned.
    EXPECT_FALSE(TQVini(config + "session.ini", true).sectionExists("1"));
    EXPECT_EQ(session, nullptr);
}

// A sole argument that names a missing file stops the instance before the window, yet the last
// three steps are the same as in a full run.
TEST_F(MainTest, AnOnlyArgumentNamingNoFileShowsNoWindow) {
    int windows = 0;
    runMainBlock({(root / "missing.geo").string()}, program, [&](TinstanceChannel&) { ++windows; });
    EXPECT_EQ(windows, 0);
    const std::vector<std::string> steps = startSteps();
    // Must stop the test when it fails, since stepping back three from the end of a shorter vector
    // is undefined.
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(steps.end() - 3, steps.end()),
              std::vector<std::string>({"session starting", "end of loop", "end app"}));
    const std::string config = (root / "data" / "Quorvale" / "Quorvale Vantor 4").string() + "/";
    // A stopped instance never registers: session.ini is not even created, whereas a full run
    // leaves the file and removes its section.
    EXPECT_FALSE(fs::exists(config + "session.ini"));
}

}  // namespace
