#pragma once
// The program itself run by a test: started in a home of the test's own (offscreen, or on a
// display the test names), reached through its channel once its start-up has ended, and
// killed if the test leaves it running.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/i_base_macromessage.h"
#include "app/p_session.h"
#include "app_fixture.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_date.h"
#include "platform/local_channel.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

namespace plat::testing {
const char* mainProgramFile();
}

class ProgramRun : public AppTest {
public:
    // The tests' folders (the program's home among them) in memory where the machine has a
    // memory folder with room that runs programs: a first start writes some 11,000 projection
    // files and saves its settings some dozens of times, each save flushed to the disk, which
    // took a loaded machine's disk many seconds.
    static void SetUpTestSuite() {
        struct statvfs room {};
        if (::statvfs(kMemoryFolder, &room) != 0 || room.f_bavail * room.f_frsize < (2ull << 30) ||
            (room.f_flag & ST_NOEXEC) || ::access(kMemoryFolder, W_OK) != 0)
            return;
        const char* outer = std::getenv("TMPDIR");
        outerTmpdir() = outer ? outer : "";
        ::setenv("TMPDIR", kMemoryFolder, 1);
    }
    static void TearDownTestSuite() {
        if (!outerTmpdir()) return;
        if (outerTmpdir()->empty()) ::unsetenv("TMPDIR");
        else ::setenv("TMPDIR", outerTmpdir()->c_str(), 1);
        outerTmpdir().reset();
    }

protected:
    static constexpr const char* kMemoryFolder = "/dev/shm";
    // TMPDIR before the suite moved it ("" when unset); none when it did not move.
    static std::optional<std::string>& outerTmpdir() {
        static std::optional<std::string> outer;
        return outer;
    }

    using Clock = std::chrono::steady_clock;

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
    // Starts the program offscreen, or with the platform and display of `display` ("" keeps
    // it offscreen); `extra` adds "NAME=value" entries to its environment.
    void startProgram(const std::string& display = "", const std::vector<std::string>& extra = {}) {
        linkRollBackCopy();
        pid = spawn(plat::testing::mainProgramFile(), {}, environment(display, extra));
        ASSERT_GE(pid, 0);
    }
    // The day's roll-back copy of the program file, which the program's first start of a day
    // makes, stood in for by a link to the file: copying the 300 MB of a sanitized program took
    // a loaded machine's disk many seconds a start. Each start here is then the day's second.
    void linkRollBackCopy(const std::string& program = plat::testing::mainProgramFile()) const {
        namespace fs = std::filesystem;
        const std::string day = TdateMan::SQLtimestampDT(os->FileLastModified(program)).substr(0, 10);
        const fs::path copy = fs::path(config) / "rollback" / (day + " " + fs::path(program).filename().string());
        std::error_code e;
        fs::create_directories(copy.parent_path(), e);
        if (!fs::exists(fs::symlink_status(copy, e))) fs::create_symlink(program, copy, e);
    }
    // The environment the program runs in: the test's own home, folders and display.
    std::vector<std::string> environment(const std::string& display = "", const std::vector<std::string>& extra = {}) const {
        namespace fs = std::filesystem;
        fs::create_directories(root / "run");
        fs::permissions(root / "run", fs::perms::owner_all);
        // the channels live in the temporary folder, which the test has its own of
        const char* tmp = ::getenv("TMPDIR");
        std::vector<std::string> env = {"HOME=" + home,
                                        "XDG_DATA_HOME=" + home + "/.local/share",
                                        "XDG_CONFIG_HOME=" + home + "/.config",
                                        "XDG_RUNTIME_DIR=" + (root / "run").string(),
                                        std::string("TMPDIR=") + (tmp ? tmp : "/tmp"),
                                        "ASAN_OPTIONS=detect_leaks=0"};
        if (display.empty()) {
            env.push_back("QT_QPA_PLATFORM=offscreen");
        } else {
            env.push_back("QT_QPA_PLATFORM=xcb");
            env.push_back("DISPLAY=" + display);
        }
        env.insert(env.end(), extra.begin(), extra.end());
        return env;
    }
    // A program started with the arguments and environment; its process id, -1 when none.
    static pid_t spawn(std::string program, const std::vector<std::string>& args, std::vector<std::string> env) {
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> argp, envp;
        for (auto& a : argv) argp.push_back(a.data());
        argp.push_back(nullptr);
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            ::execve(program.c_str(), argp.data(), envp.data());
            ::_exit(127);
        }
        return child;
    }
    // The channel of the running instance once its start-up has ended (its crash copy marked
    // as its own); empty after 120 s (a loaded machine starts it slowly: in the first wave of
    // a full run one start took over 60 s).
    std::string channelOfRunning() const {
        const auto until = Clock::now() + std::chrono::seconds(120);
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
    // The program's reply to the macro text, -1 without one within the time.
    int send(const std::string& channel, const std::string& text, int milliseconds = 10000) const {
        return plat::sendToChannel(channel, plat::channelMessage(macroMessageFrame(macroDataWord, text)), milliseconds)
            .value_or(-1);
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
    // The saved project loaded and saved again gives the same sections; then "exit" ends the
    // program and leaves no session section.
    void expectReloadedAlikeThenExit(const std::string& channel, const std::string& saved, const std::string& again) {
        EXPECT_EQ(send(channel, "command=load project,filename=" + saved), 1);
        EXPECT_EQ(send(channel, "command=save project,filename=" + again), 1);
        EXPECT_EQ(sections(again), sections(saved));
        EXPECT_EQ(send(channel, "command=exit"), 1);
        EXPECT_TRUE(ended(15));
        EXPECT_FALSE(TQVini(config + "session.ini", true).sectionExists("1"));
    }
    // The section heads of an INI file, in order.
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
    // A drawing file of one line from (0, 0) to (1000, 1000).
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
