// The program itself, started offscreen in a home of the test's own and driven through its
// channel and its files: a first start's terms in the language file, a layer added, the
// project saved, loaded and saved again, exit; and
// a start killed with SIGKILL, after which the next start recovers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/i_base_units.h"
#include "program_fixture.h"

namespace {

namespace fs = std::filesystem;

using ProgramTest = ProgramRun;

TEST_F(ProgramTest, ALayerAddedZoomedSavedLoadedAndSavedAgainThenExit) {
    const std::string a = drawing("a.dra"), t = path("t.geo"), t2 = path("t2.geo");
    startProgram();
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    // A first start: the start-up's terms are in the language file once it has ended.
    TQVini english(config + "English.txt", true);
    EXPECT_EQ(english.readString("menu", "Open project", ""), "Open project");
    EXPECT_EQ(english.readString("menu", "Save project as", ""), "Save project as");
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
    expectReloadedAlikeThenExit(channel, t, t2);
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
