// The companion programs beside the running program on a real display: macros sent by
// QVmacro4 from its command line (a layer added and saved, a column added to a drawing and
// set), and a script typed into QVmacro4test and run from it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "desktop_fixture.h"
#include "vector/i_Data_columns.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"

namespace {

class CompanionsDesktopTest : public DesktopTest {
protected:
    void TearDown() override {
        if (editor > 0) {
            ::kill(editor, SIGKILL);
            ::waitpid(editor, nullptr, 0);
        }
        DesktopTest::TearDown();
    }
    // A companion program of the folder Quorvale4 stands in, run in the program's environment.
    pid_t companion(const std::string& name, const std::vector<std::string>& args) const {
        const std::string program = (std::filesystem::path(plat::testing::mainProgramFile()).parent_path() / name).string();
        return spawn(program, args, environment(display.name()));
    }
    // Whether the process ended with exit code 0 within the seconds.
    static bool endsWell(pid_t process, int seconds) {
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        int status = 0;
        while (Clock::now() < until) {
            if (::waitpid(process, &status, WNOHANG) == process) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    pid_t editor = -1;
};

}  // namespace

TEST_F(CompanionsDesktopTest, MacrosFromTheSenderAndTheScriptEditorRunInTheProgram) {
    ASSERT_FALSE(display.name().empty());
    startProgram(display.name());
    ASSERT_FALSE(channelOfRunning().empty());

    const std::string a = drawing("a.dra"), t = path("t.geo");
    const pid_t sender = companion("QVmacro4", {"command=add layer,filename=" + a, "command=save project,filename=" + t});
    ASSERT_TRUE(endsWell(sender, 30));
    ASSERT_TRUE(written(t));
    EXPECT_NE(readFileBytes(t).find("a.dra"), std::string::npos) << "the second macro saw the first one's layer";

    // The utility macros on a drawing: a column added into a copy, then set in it.
    const std::string c = path("c.dra");
    const pid_t columns = companion("QVmacro4", {"command=add attribute,filename=" + a + ",target=" + c + ",height=double;2",
                                                 "command=set attribute,filename=" + c + ",height=height * 3"});
    ASSERT_TRUE(endsWell(columns, 30));
    TgobArray copy;
    ASSERT_TRUE(readDra(copy, c));
    ASSERT_TRUE(copy.columns() && copy.columns()->indexOf("height") >= 0);
    EXPECT_EQ(copy.getItem(0)->getcol(copy.columns()->indexOf("height")), "6");

    const std::string b = drawing("b.dra"), u = path("u.geo");
    editor = companion("QVmacro4test", {});
    const Shown form = windowNamed("^Quorvale script test$");
    ASSERT_FALSE(form.id.empty());
    // xdotool's "type" takes every word after it as text: one call each.
    xdotool(clickIn(form.id, 100, 100));
    for (const std::string& line : {"command=add layer,filename=" + b, std::string("[save project]"), "filename=" + u}) {
        xdotool("type --delay 20 '" + line + "'");
        xdotool("key Return");
    }
    xdotool(clickIn(form.id, form.width - 46, form.height - 20));
    ASSERT_TRUE(written(u, 30));
    EXPECT_NE(readFileBytes(u).find("b.dra"), std::string::npos);
}
