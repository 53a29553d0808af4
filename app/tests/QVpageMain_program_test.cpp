// The program itself, started offscreen in a home of the test's own and driven through its
// channel and its files: a layer added, the project saved, loaded and saved again, exit; and
// a start killed with SIGKILL, after which the next start recovers.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/p_macroMessage.h"
#include "app/p_session.h"
#include "app_fixture.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_os.h"
#include "platform/local_channel.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

namespace plat::testing {
const char* mainProgramFile();
}

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class ProgramTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startOs();
        home = (root / "home").string();
        config = home + "/.local/share/Quorvale/Quorvale Vantor 4/";
    }
    void TearDown() override {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        AppTest::TearDown();
    }
    void startProgram() {
        pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const std::string h = "HOME=" + home, data = "XDG_DATA_HOME=" + home + "/.local/share",
                              conf = "XDG_CONFIG_HOME=" + home + "/.config", run = "XDG_RUNTIME_DIR=" + (root / "run").string();
            fs::create_directories(root / "run");
            fs::permissions(root / "run", fs::perms::owner_all);
            // the channels live in the temporary folder, which the test has its own of
            const char* tmp = ::getenv("TMPDIR");
            std::vector<std::string> env = {h, data, conf, run, std::string("TMPDIR=") + (tmp ? tmp : "/tmp"),
                                            "QT_QPA_PLATFORM=offscreen", "ASAN_OPTIONS=detect_leaks=0"};
            std::vector<char*> envp;
            for (auto& e : env) envp.push_back(e.data());
            envp.push_back(nullptr);
            std::string program = plat::testing::mainProgramFile();
            char* argv[] = {program.data(), nullptr};
            ::execve(program.c_str(), argv, envp.data());
            ::_exit(127);
        }
    }
    // The channel of the running instance once its start-up has ended (its crash copy marked
    // as its own); empty after 15 s.
    std::string channelOfRunning() const {
        const auto until = Clock::now() + std::chrono::seconds(15);
        while (Clock::now() < until) {
            TQVini ini(config + "session.ini", true);
            long p = 0;
            std::string channel;
            const std::string handle = ini.readString("1", "handle", "");
            const std::string mark = config + "live layer " + std::to_string(counter()) + ".owner";
            if (parseInstanceHandle(handle, p, channel) && p == pid && readFileBytes(mark) == handle &&
                plat::channelAccepts(channel))
                return channel;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return {};
    }
    int counter() const { return TQVini(config + "Quorvale4.ini", true).readInteger("configuration", "session", 0); }
    int send(const std::string& channel, const std::string& text) const {
        return plat::sendToChannel(channel, plat::channelMessage(macroMessageFrame(macroDataWord, text)), 10000).value_or(-1);
    }
    // True when the program ended by itself within the time.
    bool ended(int seconds) {
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < until) {
            if (::waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    std::vector<std::string> sections(const std::string& file) const {
        std::vector<std::string> s;
        std::string text = readFileBytes(file);
        std::size_t at = 0;
        while ((at = text.find('[', at)) != std::string::npos) {
            if (at == 0 || text[at - 1] == '\n') s.push_back(text.substr(at, text.find(']', at) - at + 1));
            ++at;
        }
        return s;
    }
    std::string drawing(const std::string& name) const {
        TgobArray g;
        g.add(2, {{0, 0}, {1000, 1000}});
        g.updateBounds();
        TwriteDra writer;
        writer.withPercent = false;
        const std::string file = (root / name).string();
        EXPECT_TRUE(writer.write(g, file));
        return file;
    }

    std::string home, config;
    pid_t pid = -1;
};

TEST_F(ProgramTest, ALayerAddedZoomedSavedLoadedAndSavedAgainThenExit) {
    const std::string a = drawing("a.dra"), t = path("t.geo"), t2 = path("t2.geo");
    startProgram();
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    EXPECT_EQ(send(channel, "command=add layer,filename=" + a), 1);
    const std::string t0 = path("t0.geo");
    EXPECT_EQ(send(channel, "command=save project,filename=" + t0), 1);
    EXPECT_EQ(send(channel, "command=zoom relative,factor=2"), 1);
    EXPECT_EQ(send(channel, "command=save project,filename=" + t), 1);
    const double before = TQVini(t0, true).readFloatUK("map 1", "scale", 0);
    EXPECT_GT(before, 0);
    // Half the scale, made neat as the map view makes every scale (the width the tool column
    // leaves decides whether half is neat already).
    EXPECT_NEAR(TQVini(t, true).readFloatUK("map 1", "scale", 0), Tunits::NeatScale(before / 2), before * 1e-6)
        << "zoomed in twice";
    const std::string text = readFileBytes(t);
    EXPECT_EQ(text.rfind("[version 4 project]", 0), 0u);
    EXPECT_NE(text.find("[layer 1]"), std::string::npos);
    EXPECT_EQ(send(channel, "command=load project,filename=" + t), 1);
    EXPECT_EQ(send(channel, "command=save project,filename=" + t2), 1);
    EXPECT_EQ(sections(t2), sections(t));
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
    EXPECT_FALSE(TQVini(config + "session.ini", true).sectionExists("1"));
}

TEST_F(ProgramTest, AfterAKilledStartTheNextStartRecovers) {
    startProgram();
    ASSERT_FALSE(channelOfRunning().empty());
    EXPECT_EQ(counter(), 1);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
    startProgram();
    const std::string channel = channelOfRunning();  // the dead instance's section is taken over
    ASSERT_FALSE(channel.empty());
    EXPECT_EQ(counter(), 2);
    EXPECT_FALSE(fs::exists(config + "live layer 1.owner"));  // the dead run's mark went
    ::kill(pid, SIGTERM);                                     // the close path, unattended
    EXPECT_TRUE(ended(15));
    EXPECT_FALSE(TQVini(config + "session.ini", true).sectionExists("1"));
    EXPECT_TRUE(fs::exists(config + "options.txt"));
}

}  // namespace
