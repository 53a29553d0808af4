// Two instances of one home writing the files they share, both killed at random moments: the
// settings, which each instance's store writes key by key, with the crash counter kept in the
// same file, and session.ini, changed under its lock. After every kill each file is whole
// for an independent reader (Python's configparser), no write that returned is lost, and
// the next start leaves nothing beside the files.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/p_fileLock.h"
#include "app_fixture.h"
#include "foundation/i_base_ini.h"
#include "foundation/testing/kill_sweep.h"

namespace fs = std::filesystem;

namespace {

constexpr int kKills = 12;
constexpr int kWrites = 3000;
constexpr int kCountEvery = 7;     // a crash-counter step after every 7th key
constexpr int kRegisterEvery = 11;  // a session.ini change after every 11th

// What a writer tells after each write that returned: the key's number, and whether the
// counter step and the session change that followed it returned too.
struct Tack {
    int key = -1;
    int counted = 0;
    int registered = -1;
};

std::string valueOf(int writer, int key) { return "value " + std::to_string(writer) + "-" + std::to_string(key); }

// One instance: its settings store writes its keys; every few keys it steps the crash counter
// and records itself in session.ini, each under the file's lock, as the program does.
[[noreturn]] void runWriter(int writer, const std::string& settings, const std::string& session, int acks) {
    TQVini store(settings);
    Tack ack;
    const std::string section = "instance " + std::to_string(writer);
    for (int key = 0; key < kWrites; ++key) {
        store.writestring(section, "k" + std::to_string(key), valueOf(writer, key));
        ack.key = key;
        if (key % kCountEvery == 0 && changeIniLocked(settings, [](TQVini& ini) {
                ini.writeInteger("live layer", "crash copy", ini.readInteger("live layer", "crash copy", 0) + 1);
                return true;
            }))
            ++ack.counted;
        if (key % kRegisterEvery == 0 && changeIniLocked(session, [&](TQVini& ini) {
                ini.writeInteger(std::to_string(writer), "handle", key);
                return true;
            }))
            ack.registered = key;
        if (::write(acks, &ack, sizeof ack) != sizeof ack) _exit(2);
    }
    _exit(0);
}

// The last acknowledgement a writer sent.
Tack lastAck(int acks) {
    Tack ack, one;
    while (::read(acks, &one, sizeof one) == sizeof one) ack = one;
    ::close(acks);
    return ack;
}

constexpr const char* kWholeness = R"(
import configparser, sys
for name in sys.argv[1:]:
    parser = configparser.ConfigParser(interpolation=None, strict=True)
    try:
        with open(name, encoding="utf-8") as f:
            parser.read_file(f)
        print("whole %d" % sum(len(parser[s]) for s in parser.sections()))
    except Exception as e:
        print("cut " + type(e).__name__)
)";

class SharedFilesKillsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startOs();
        fs::create_directories(folder);
        writeFileBytes(settings, "[preferences]\r\nlanguage=English\r\n\r\n[live layer]\r\ncrash copy=0\r\n\r\n");
        writeFileBytes(session, "[language]\r\nfile=English\r\n\r\n");
    }
    // Files in the folder besides the two and their lock files.
    int leftovers() const {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            n += name != "Quorvale4.ini" && name != "session.ini" && name != "Quorvale4.ini.lock" &&
                 name != "session.ini.lock";
        }
        return n;
    }
    const fs::path folder = root / "home" / "config";
    const std::string settings = (folder / "Quorvale4.ini").string();
    const std::string session = (folder / "session.ini").string();
};

}  // namespace

TEST_F(SharedFilesKillsTest, TwoWritersKilledLeaveEachFileWholeAndLoseNoWriteThatReturned) {
    std::mt19937 random(101);
    int tried = 0, lost = 0, left = 0;
    int counter = 0;  // the crash counter after the last run
    std::vector<fs::path> states;
    std::vector<std::string> losses;
    for (int kill = 0; kill < kKills; ++kill) {
        pid_t writers[2];
        int acks[2];
        for (int w = 0; w < 2; ++w) {
            int ends[2];
            ASSERT_EQ(::pipe(ends), 0);
            writers[w] = ::fork();
            ASSERT_GE(writers[w], 0);
            if (writers[w] == 0) {
                ::close(ends[0]);
                runWriter(w, settings, session, ends[1]);
            }
            ::close(ends[1]);
            acks[w] = ends[0];
        }
        // Each killed after a delay of its own, some while the other still writes.
        for (int w = 0; w < 2; ++w) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 150)(random)));
            ::kill(writers[w], SIGKILL);
        }
        Tack ack[2];
        int counted = 0;  // counter steps that returned in this run
        for (int w = 0; w < 2; ++w) {
            int status = 0;
            ::waitpid(writers[w], &status, 0);
            tried += WIFSIGNALED(status) ? 1 : 0;
            ack[w] = lastAck(acks[w]);
            counted += ack[w].counted;
        }
        // The files as an independent reader finds them now, read in one batch at the end.
        for (const std::string& file : {settings, session}) {
            states.push_back(root / ("state-" + std::to_string(states.size()) + ".ini"));
            fs::copy_file(file, states.back());
        }
        // Every write that returned, read through the store's reader.
        TQVini stored(settings, true);
        TQVini registered(session, true);
        for (int w = 0; w < 2; ++w) {
            const std::string section = "instance " + std::to_string(w);
            for (int key = 0; key <= ack[w].key; ++key)
                if (stored.readString(section, "k" + std::to_string(key), "") != valueOf(w, key)) {
                    ++lost;
                    losses.push_back(section + " k" + std::to_string(key));
                    break;
                }
            if (ack[w].registered >= 0 && registered.readInteger(std::to_string(w), "handle", -1) < ack[w].registered) {
                ++lost;
                losses.push_back("session " + std::to_string(w));
            }
        }
        // Each writer may have made one step more than it could tell.
        const int now = stored.readInteger("live layer", "crash copy", 0);
        if (now < counter + counted || now > counter + counted + 2) {
            ++lost;
            losses.push_back("counter " + std::to_string(now) + " after " + std::to_string(counter) + " and " +
                             std::to_string(counted) + " steps");
        }
        counter = now;
        // The next start: a store of the settings opened and closed, an instance registered.
        { TQVini next(settings); }
        changeIniLocked(session, [](TQVini& ini) {
            ini.writestring("next", "handle", "1");
            return true;
        });
        left += leftovers();
    }
    std::vector<std::string> readings = pythonReadings(kWholeness, states);
    ASSERT_EQ(readings.size(), states.size()) << "configparser did not read every state";
    int cut = 0;
    for (std::size_t i = 0; i < readings.size(); ++i) cut += readings[i].rfind("whole ", 0) != 0;
    std::printf("shared files, two writers: kills tried %d, files cut %d, writes lost %d, temporaries left %d\n", tried,
                cut, lost, left);
    EXPECT_GT(tried, kKills);
    EXPECT_EQ(cut, 0) << testing::PrintToString(readings);
    EXPECT_EQ(lost, 0) << testing::PrintToString(losses);
    EXPECT_EQ(left, 0);
}
