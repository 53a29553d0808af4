// Two instances of the program on one project, on a real display: the later save through
// the File menu asks before it drops the other's work, and does as answered.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <sstream>
#include <string>

#include "desktop_fixture.h"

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
    void saveProjectFromTheMenu() { xdotool(click(kBar + 11, 10) + hover(kBar + 40, 133) + click(kBar + 40, 133)); }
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
    EXPECT_TRUE(written(shared));
    EXPECT_TRUE(names(shared, "rivers.dra"));
    EXPECT_FALSE(names(shared, "roads.dra"));
    // Its own file since: the next save asks nothing and comes back.
    EXPECT_EQ(send(b, "command=save project"), 1);
    EXPECT_TRUE(gone("^Quorvale$"));
}

}  // namespace
