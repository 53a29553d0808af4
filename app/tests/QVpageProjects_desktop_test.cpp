// The project saved from the File menu on a real display: by two instances of the program on
// one project, where the later save asks before it drops the other's work and does as
// answered; and killed part-way, where the project and its back-ups stay whole.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop_fixture.h"
#include "project/testing/project_readings.h"

namespace {

class TwoProgramsDesktopTest : public DesktopTest {
protected:
    void TearDown() override {
        if (first > 0) {
            ::kill(first, SIGKILL);
            ::waitpid(first, nullptr, 0);
        }
        DesktopTest::TearDown();
    }
    // The channel of the instance started last, the process, once its start-up has ended
    // (its crash copy marked as its own), from its section of session.ini; empty after 15 s.
    std::string channelOfTheLast(pid_t process) const {
        const auto until = Clock::now() + std::chrono::seconds(15);
        while (Clock::now() < until) {
            TQVini ini(config + "session.ini", true);
            const std::string mark = readFileBytes(config + "live layer " + std::to_string(counter()) + ".owner");
            for (const TQVini::Tsection& section : ini.sections()) {
                long p = 0;
                std::string channel;
                const std::string handle = ini.readString(section.name, "handle", "");
                if (parseInstanceHandle(handle, p, channel) && p == process && mark == handle &&
                    plat::channelAccepts(channel))
                    return channel;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return {};
    }
    // The visible main window of the process; empty when none shows within 15 s.
    std::string mainWindowOf(pid_t process) const {
        const auto until = Clock::now() + std::chrono::seconds(15);
        while (Clock::now() < until) {
            std::istringstream ids(xdotool("search --onlyvisible --pid " + std::to_string(process) + " --name '^Quorvale - '"));
            std::string id;
            if (ids >> id) return id;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return {};
    }
    // The question box shown, answered by a key (Return yes, Escape no) with the pointer on
    // it, where keys go without a window manager; false when no box showed or it stayed.
    // The next question may stand at once in its place, under the same title.
    bool answer(bool yes) const {
        const Shown box = windowNamed("^Quorvale$");
        if (box.id.empty()) return false;
        xdotool("mousemove --window " + box.id + " " + std::to_string(box.width / 2) + " 10 sleep 0.3 key " +
                (yes ? "Return" : "Escape") + " sleep 0.3");
        const auto until = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < until) {
            if (xdotool("search --onlyvisible --name '^Quorvale$'").find(box.id) == std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // File's "Save project" (its sixth row, two below "Open project") in the main window.
    void saveProjectFromTheMenu() { ASSERT_TRUE(chooseFromMenuBar(kBar + 11, {{5, 2}})) << "the File menu did not show"; }
    // Whether the project file names the drawing.
    bool names(const std::string& project, const std::string& drawingName) const {
        return readFileBytes(project).find(drawingName) != std::string::npos;
    }

    pid_t first = -1;
};

TEST_F(TwoProgramsDesktopTest, TheLaterSaveAsksBeforeItDropsTheOthersWork) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string roads = drawing("roads.dra"), rivers = drawing("rivers.dra"), shared = path("shared.geo");
    startProgram(display.name());
    const std::string a = channelOfRunning();
    ASSERT_FALSE(a.empty());
    first = pid;
    EXPECT_EQ(send(a, "command=save project,filename=" + shared), 1);
    startProgram(display.name());  // the second instance: pid is its own from here on
    const std::string b = channelOfTheLast(pid);
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(send(b, "command=load project,filename=" + shared), 1);

    // The first adds roads and saves; the second adds rivers and saves from the File menu.
    EXPECT_EQ(send(a, "command=add layer,filename=" + roads), 1);
    EXPECT_EQ(send(a, "command=save project,filename=" + shared), 1);
    ASSERT_TRUE(names(shared, "roads.dra"));
    EXPECT_EQ(send(b, "command=add layer,filename=" + rivers), 1);
    // The first's window out of the way: the second's lies under it, at the same place.
    const std::string firstWindow = mainWindowOf(first);
    ASSERT_FALSE(firstWindow.empty());
    xdotool("windowunmap --sync " + firstWindow);
    window = mainWindowOf(pid);
    ASSERT_FALSE(window.empty());
    saveProjectFromTheMenu();
    // "Save over it?" no, "Save the project under another name?" no: nothing is written.
    ASSERT_TRUE(answer(false)) << "no question before saving over the other's work";
    ASSERT_TRUE(answer(false));
    EXPECT_TRUE(names(shared, "roads.dra"));
    EXPECT_FALSE(names(shared, "rivers.dra"));
    // Asked again and answered yes: the second's work replaces the file.
    saveProjectFromTheMenu();
    ASSERT_TRUE(answer(true));
    // The old file stands meanwhile: waited for until it names the second's layer.
    const auto until = Clock::now() + std::chrono::seconds(20);
    while (!names(shared, "rivers.dra") && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(names(shared, "rivers.dra"));
    EXPECT_FALSE(names(shared, "roads.dra"));
    // Its own file since: the next save asks nothing and comes back.
    EXPECT_EQ(send(b, "command=save project"), 1);
    EXPECT_TRUE(gone("^Quorvale$"));
}

// A drawing of many lines, so that the live layer's data takes a while to write.
std::string manyLines(const std::string& file) {
    TgobArray g;
    for (int i = 0; i < 20000; ++i) g.add(2, {{i * 1.0, 0}, {i + 0.5, 100}, {i + 1.0, 0}});
    g.updateBounds();
    TwriteDra writer;
    writer.withPercent = false;
    EXPECT_TRUE(writer.write(g, file));
    return file;
}

// Each round adds a layer and saves from the File menu, killed a random moment after the
// click: the project reads as before the save or after it, every back-up as a whole project,
// and the next save leaves no temporary beside the project or among the back-ups.
// A suite of its own, so that it runs beside the others.
class SaveKillsDesktopTest : public TwoProgramsDesktopTest {};

TEST_F(SaveKillsDesktopTest, AKillDuringSaveProjectLeavesTheProjectAndItsBackUpsWhole) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    namespace fs = std::filesystem;
    const fs::path folder = root / "projects";
    fs::create_directories(folder);
    const std::string project = (folder / "killed.geo").string();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> delay(0, 250);
    std::vector<fs::path> states;
    std::vector<std::pair<std::size_t, std::size_t>> bounds;  // the before and after states of a round
    constexpr int kRounds = 3;
    for (int round = 0; round <= kRounds; ++round) {
        startProgram(display.name());
        const std::string channel = channelOfRunning();
        ASSERT_FALSE(channel.empty()) << round;
        if (round == 0) {
            EXPECT_EQ(send(channel, "command=load live layer,filename=" + manyLines(path("many.dra"))), 1);
            EXPECT_EQ(send(channel, "command=save project,filename=" + project), 1);
        } else {
            EXPECT_EQ(send(channel, "command=load project,filename=" + project), 1);
        }
        const fs::path before = root / ("before " + std::to_string(round) + ".geo");
        fs::copy_file(project, before, fs::copy_options::overwrite_existing);
        EXPECT_EQ(send(channel, "command=add layer,filename=" + drawing("r" + std::to_string(round) + ".dra")), 1);
        ASSERT_TRUE(findMainWindow());
        if (round == kRounds) {  // the last save runs whole
            saveProjectFromTheMenu();
            const auto until = Clock::now() + std::chrono::seconds(15);
            while (!names(project, "r" + std::to_string(round) + ".dra") && Clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            EXPECT_EQ(send(channel, "command=exit"), 1);
            EXPECT_TRUE(ended(15));
            pid = -1;
            break;
        }
        ASSERT_NE(dropDown(window, kBar + 11, 10).id, 0) << "the File menu did not show";
        ASSERT_TRUE(pointAtMenuRow(0, 5, false, 20, 2));
        xdotool("click 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
        const fs::path killed = root / ("killed " + std::to_string(round) + ".geo");
        fs::copy_file(project, killed, fs::copy_options::overwrite_existing);
        bounds.emplace_back(states.size(), states.size() + 1);
        states.push_back(before);
        states.push_back(killed);
    }
    // Temporaries: what killed saves left, beside the project and among the back-ups.
    int temporaries = 0;
    std::vector<fs::path> backUps;
    for (const auto& entry : fs::recursive_directory_iterator(home))
        if (entry.path().parent_path().filename() == "project backups") {
            if (entry.path().extension() == ".geo") backUps.push_back(entry.path());
            else ++temporaries;
        }
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != "killed.geo") ++temporaries;
    std::vector<fs::path> all = states;
    all.push_back(project);
    all.insert(all.end(), backUps.begin(), backUps.end());
    const std::vector<std::string> readings = configParserReadings(all);
    ASSERT_EQ(readings.size(), all.size());
    int cut = 0;
    for (std::size_t k = 0; k < bounds.size(); ++k) {
        // killed: the project as before the save, or the same with the new layer named
        const std::string& old = readings[bounds[k].first];
        const std::string& killed = readings[bounds[k].second];
        const std::string added = "r" + std::to_string(k) + ".dra";
        const bool whole = killed == old || (killed.find(added) != std::string::npos && killed != "unreadable");
        cut += whole ? 0 : 1;
        EXPECT_TRUE(whole) << "round " << k << ": " << killed << " against " << old;
    }
    // The live layer's data as long in every back-up as in the project saved whole.
    const auto dataLength = [](const std::string& reading) {
        std::istringstream fields(reading);
        std::string sections, length;
        fields >> sections >> length;
        return length;
    };
    const std::string& last = readings[states.size()];
    EXPECT_NE(last.find("r" + std::to_string(kRounds) + ".dra"), std::string::npos) << last;
    for (std::size_t i = states.size() + 1; i < all.size(); ++i)
        if (readings[i] == "unreadable" || dataLength(readings[i]) != dataLength(last)) {
            ++cut;
            ADD_FAILURE() << all[i].filename() << " reads as " << readings[i];
        }
    std::cout << "save project (program, File menu): kills tried " << kRounds << ", back-ups " << backUps.size()
              << ", files cut " << cut << ", temporaries left " << temporaries << std::endl;
    EXPECT_FALSE(backUps.empty());
    EXPECT_EQ(temporaries, 0);
}

}  // namespace
