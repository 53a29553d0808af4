// The crash copies: the counter, the copies left behind by dead runs offered, those of live
// instances left alone, and the marks.
#include "app/m_crashCopies.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/p_session.h"
#include "app_fixture.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"

namespace {

namespace fs = std::filesystem;

class CrashCopiesTest : public AppTest {
protected:
    // The application folder is made on disk before the os is pointed at it, because both the
    // settings file and the copies live there. The trailing slash belongs to the folder name, so a
    // file name can be appended to it directly.
    void SetUp() override {
        AppTest::SetUp();
        startOs();
        fs::create_directories(root / "app");
        os->setAppDir((root / "app").string() + "/");
        settingsFile = (root / "app" / "Quorvale4.ini").string();
    }
    // The full path of copy n, built the same way as the code under test must build it: the tests
    // compare these strings exactly, including the slash between folder and name.
    std::string copy(int n) const { return (root / "app" / ("live layer " + std::to_string(n) + ".dra")).string(); }
    // Plays an earlier run by writing the number that a later TcrashCopies on the same file
    // returns from stored().
    void storeCounter(int n) {
        TQVini ini(settingsFile);
        ini.writeInteger("configuration", "session", n);
        ini.save();
    }
    std::string settingsFile;
    FakeLink link;
};

TEST_F(CrashCopiesTest, AFirstStartFindsNothingAndTakesOne) {
    TcrashCopies copies(settingsFile, link);
    EXPECT_EQ(copies.stored(), 0);
    EXPECT_TRUE(copies.leftBehind().empty());
    EXPECT_EQ(copies.takeNext(), copy(1));
    EXPECT_EQ(copies.number(), 1);
    // A second object reads the settings file anew, so this holds only if takeNext wrote the
    // counter to disk and did not just keep it in memory.
    EXPECT_EQ(TcrashCopies(settingsFile, link).stored(), 1);
    EXPECT_EQ(readFileBytes(TcrashCopies::markOf(copy(1))), "100 own");
}

TEST_F(CrashCopiesTest, CopiesOfDeadRunsAreOfferedThoseOfLiveInstancesNever) {
    // The counter stands at 7 while a copy numbered 12 exists. takeNext must then give 8: it
    // counts on from the stored number and not from the highest file found.
    storeCounter(7);
    for (int n : {3, 5, 7, 12}) writeFileBytes(copy(n), "dra");
    writeFileBytes(TcrashCopies::markOf(copy(5)), "55 live");   // a running instance
    writeFileBytes(TcrashCopies::markOf(copy(7)), "77 dead");   // killed: its mark stays
    writeFileBytes(TcrashCopies::markOf(copy(12)), "");         // an empty mark names no one
    writeFileBytes(root / "app" / "live layer x.dra", "not a copy");
    // Just the handles listed here count as running, so "77 dead" is taken for a finished run
    // although its mark is still there.
    link.liveHandles = {"55 live"};
    TcrashCopies copies(settingsFile, link);
    EXPECT_EQ(copies.leftBehind(), (std::vector<std::string>{copy(3), copy(7), copy(12)}));
    copies.remove(copy(7));
    EXPECT_FALSE(fs::exists(copy(7)));
    EXPECT_FALSE(fs::exists(TcrashCopies::markOf(copy(7))));
    EXPECT_EQ(copies.takeNext(), copy(8));
    // the live one is untouched, and this instance's own copy is never offered to itself
    writeFileBytes(copy(8), "dra");
    EXPECT_EQ(copies.leftBehind(), (std::vector<std::string>{copy(3), copy(12)}));
    EXPECT_TRUE(fs::exists(copy(5)));
    EXPECT_TRUE(fs::exists(TcrashCopies::markOf(copy(5))));
}

TEST_F(CrashCopiesTest, MarksOfDeadRunsWithoutCopiesGo) {
    // A mark without a copy has nothing to offer, so it can go once its run is dead. Mark 6 is
    // just as dead but has a copy beside it and stays with it.
    writeFileBytes(TcrashCopies::markOf(copy(4)), "44 dead");  // killed before any edit
    writeFileBytes(TcrashCopies::markOf(copy(5)), "55 live");
    writeFileBytes(TcrashCopies::markOf(copy(6)), "66 dead");  // its copy waits to be offered
    writeFileBytes(copy(6), "dra");
    link.liveHandles = {"55 live"};
    TcrashCopies(settingsFile, link).dropDeadMarks();
    EXPECT_FALSE(fs::exists(TcrashCopies::markOf(copy(4))));
    EXPECT_TRUE(fs::exists(TcrashCopies::markOf(copy(5))));
    EXPECT_TRUE(fs::exists(TcrashCopies::markOf(copy(6))));
}

// A copy's name is the fixed prefix, one to nine digits and the exact ending. The names here each
// break that in one place: no digits, a letter or sign among them, text before or after, another
// case, or ten digits.
TEST_F(CrashCopiesTest, OnlyNamesOfOneNumberAreCopiesAndMarks) {
    for (const char* name : {"live layer .dra", "live layer 1a.dra", "live layer -1.dra", "live layer 3.dra.bak",
                             "old live layer 3.dra", "live layer 3.DRA", "live layer 1234567890.dra"})
        writeFileBytes(root / "app" / name, "dra");
    writeFileBytes(copy(123456789), "dra");  // nine digits, the longest number read
    const char* const notMarks[] = {"live layer .owner", "live layer 4x.owner", "live layer 4.owner.old"};
    for (const char* name : notMarks) writeFileBytes(root / "app" / name, "44 dead");
    // Leading zeros still read as a number, so this is a mark, and a dead one without a copy: it
    // must go while the three malformed names stay.
    writeFileBytes(root / "app" / "live layer 0012.owner", "12 dead");
    TcrashCopies copies(settingsFile, link);
    EXPECT_EQ(copies.leftBehind(), std::vector<std::string>{copy(123456789)});
    copies.dropDeadMarks();
    for (const char* name : notMarks) EXPECT_TRUE(fs::exists(root / "app" / name)) << name;
    EXPECT_FALSE(fs::exists(root / "app" / "live layer 0012.owner"));
}

TEST_F(CrashCopiesTest, ReleaseDeletesTheCopyOrKeepsItForTheNextStart) {
    for (bool keep : {false, true}) {
        TcrashCopies copies(settingsFile, link);
        const std::string own = copies.takeNext();
        writeFileBytes(own, "dra");
        // This instance's own handle is declared alive. A kept copy must still be offered by the
        // next object, which works because release deletes the mark and so leaves nothing that
        // ties the copy to a living run.
        link.liveHandles = {"100 own"};
        copies.release(keep);
        EXPECT_EQ(fs::exists(own), keep);
        EXPECT_FALSE(fs::exists(TcrashCopies::markOf(own)));
        TcrashCopies next(settingsFile, link);
        EXPECT_EQ(next.leftBehind().size(), keep ? 1u : 0u);
        if (keep) next.remove(own);
    }
}

// Taking a number rewrites one value in a settings file shared with the preferences. The counter
// goes from 41 to 42 and the other section must come through unchanged.
TEST_F(CrashCopiesTest, TheCounterKeepsTheOtherSettings) {
    {
        TQVini ini(settingsFile);
        ini.writestring("preferences", "start project", "last");
        ini.writeInteger("configuration", "session", 41);
        ini.save();
    }
    TcrashCopies copies(settingsFile, link);
    EXPECT_EQ(copies.takeNext(), copy(42));
    TQVini ini(settingsFile, true);
    EXPECT_EQ(ini.readString("preferences", "start project", ""), "last");
    EXPECT_EQ(ini.readInteger("configuration", "session", 0), 42);
}

}  // namespace
