/*
 * Checks the list of recently used files against real files and against the text of recent.ini. A
 * test starts the services object in a fresh root, makes small files under maps, and then either
 * adds them through recent or restarts the list on a store written by hand, which is how exact
 * times get in. Results are read from getGroup, for what is shown, and from store(), for what is
 * kept on disk. The two differ where an entry is hidden but not forgotten.
 */
#include <gtest/gtest.h>

#include "foundation/i_File.h"
#include "foundation/i_date.h"
#include "foundation/testing/foundation_fixture.h"

namespace fs = std::filesystem;

namespace {

// Holds the global list for the length of a test. It is made after startOs, because store() and
// restartWith ask os for the folder of recent.ini, and it is freed before the base TearDown.
class RecentTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        fs::create_directories(root / "maps");
        recent = new Trecent();
    }
    void TearDown() override {
        delete recent;
        recent = nullptr;
        FoundationTest::TearDown();
    }
    // Makes the file as well as its name, since a listed file missing from a folder that is still
    // in use is dropped. file(3) gives <root>/maps/map3.geo.
    std::string file(int n) {
        const fs::path path = root / "maps" / ("map" + std::to_string(n) + ".geo");
        writeFileBytes(path, "x");
        return path.string();
    }
    std::string store() const { return readFileBytes(os->appDataDir() + "recent.ini"); }
    // Restarts the list on a store of the given lines in the group "projects".
    void restartWith(const std::vector<std::string>& lines) {
        // The old list goes before the store is written, so that it cannot write over the new
        // text; the new list then starts from that text.
        delete recent;
        std::string text = "[projects]\r\n";
        for (const std::string& line : lines) text += line + "\r\n";
        writeFileBytes(os->appDataDir() + "recent.ini", text + "\r\n");
        recent = new Trecent();
    }
    static long double timeOf(const TStringList& files, int index) {
        // The object slot of an entry carries the address of its Ttime, so the index must be in
        // range and the entry still in the list.
        return reinterpret_cast<const Ttime*>(files.object(index))->jd;
    }
    static std::size_t occurrences(const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
};

}  // namespace

TEST_F(RecentTest, AGroupKeepsTheTwelveNewest) {
    // Thirteen adds go one past the limit of twelve: map13 leads, map2 ends at index 11, and map1
    // must leave the store too.
    for (int n = 1; n <= 13; ++n) recent->add("projects", file(n));
    const TStringList& files = recent->getGroup("projects");
    ASSERT_EQ(files.count(), 12);
    EXPECT_EQ(files[0], file(13));
    EXPECT_EQ(files[11], file(2));
    EXPECT_EQ(store().find("map1.geo"), std::string::npos);
}

TEST_F(RecentTest, NewerTimesComeFirstAndStaleFilesGo) {
    const std::string a = file(1), b = file(2);
    const std::string folder = (root / "maps").string() + "/";
    // gone.geo has the newest time but no file, while its folder holds others, so it must vanish
    // from list and store instead of coming first.
    restartWith({a + "=2020-01-01 10:00:00", b + "=2019-01-01 10:00:00", folder + "gone.geo=2021-01-01 10:00:00"});
    const TStringList& files = recent->getGroup("projects");
    ASSERT_EQ(files.count(), 2);
    EXPECT_EQ(files[0], a);
    EXPECT_EQ(files[1], b);
    EXPECT_EQ(timeOf(files, 0), dateman->SQLtime("2020-01-01 10:00:00"));
    EXPECT_EQ(timeOf(files, 1), dateman->SQLtime("2019-01-01 10:00:00"));
    EXPECT_EQ(store().find("gone.geo"), std::string::npos);
}

TEST_F(RecentTest, DistinctTimesOrderTheListAndTheOldestLeaves) {
    std::vector<std::string> lines;
    for (int n = 1; n <= 13; ++n) {
        // 5 and 13 share no factor, so no day comes twice: map1 gets day 6, map5 day 13 and map13
        // day 1. The file added last is therefore the oldest, and the one to leave.
        const int day = (n * 5) % 13 + 1;  // 1..13, scrambled
        lines.push_back(file(n) + "=2020-01-" + (day < 10 ? "0" : "") + std::to_string(day) + " 10:00:00");
    }
    restartWith(lines);
    const TStringList& files = recent->getGroup("projects");
    ASSERT_EQ(files.count(), 12);
    for (int i = 1; i < files.count(); ++i) EXPECT_GT(timeOf(files, i - 1), timeOf(files, i));
    EXPECT_EQ(timeOf(files, 0), dateman->SQLtime("2020-01-13 10:00:00"));
    EXPECT_EQ(timeOf(files, 11), dateman->SQLtime("2020-01-02 10:00:00"));
    EXPECT_EQ(store().find("2020-01-01"), std::string::npos);
}

TEST_F(RecentTest, FilesOfAMissingFolderAreHiddenNotForgotten) {
    fs::create_directories(root / "drive");
    const std::string away = (root / "drive" / "far.geo").string();
    writeFileBytes(away, "x");
    recent->add("projects", away);
    recent->add("projects", file(1));
    // The folder goes along with the file, as when a drive is taken away. The entry stays in the
    // store and shows again once both are back.
    fs::remove_all(root / "drive");
    EXPECT_EQ(recent->getGroup("projects").count(), 1);
    EXPECT_NE(store().find("far.geo"), std::string::npos);
    fs::create_directories(root / "drive");
    writeFileBytes(away, "x");
    EXPECT_EQ(recent->getGroup("projects").count(), 2);
}

TEST_F(RecentTest, FilesOfAnEmptyMountPointAreHiddenNotForgotten) {
    // The folder exists but is empty, like a mount point without its drive. That sets far.geo
    // apart from gone.geo above, whose folder still holds files.
    fs::create_directories(root / "mnt");
    const std::string away = (root / "mnt" / "far.geo").string();
    restartWith({away + "=2020-01-01 10:00:00"});
    EXPECT_EQ(recent->getGroup("projects").count(), 0);
    EXPECT_NE(store().find("far.geo"), std::string::npos);
}

TEST_F(RecentTest, HiddenEntriesCountTowardsTheLimit) {
    const std::string drive = (root / "drive").string() + "/";
    // The drive folder is never made, so both entries are hidden. Of the fourteen, newest.geo and
    // map12 down to map2 fill the twelve places; map1 and oldest.geo fall out, and eleven remain
    // to be shown.
    std::vector<std::string> lines = {drive + "newest.geo=2021-01-01 10:00:00", drive + "oldest.geo=2000-01-01 10:00:00"};
    for (int n = 1; n <= 12; ++n) lines.push_back(file(n) + "=2020-01-" + (n < 10 ? "0" : "") + std::to_string(n) + " 10:00:00");
    restartWith(lines);
    const TStringList& files = recent->getGroup("projects");
    ASSERT_EQ(files.count(), 11);
    EXPECT_EQ(files[10], file(2));
    const std::string stored = store();
    EXPECT_NE(stored.find("newest.geo"), std::string::npos);
    EXPECT_EQ(stored.find("oldest.geo"), std::string::npos);
    EXPECT_EQ(stored.find("map1.geo"), std::string::npos);
}

TEST_F(RecentTest, TheSameFileTwiceKeepsOneLineWithTheNewerTime) {
    const std::string a = file(1);
    restartWith({a + "=2000-01-01 10:00:00"});
    recent->add("projects", a);
    EXPECT_EQ(occurrences(store(), "map1.geo"), 1u);
    EXPECT_EQ(store().find("2000-01-01"), std::string::npos);
    const TStringList& files = recent->getGroup("projects");
    ASSERT_EQ(files.count(), 1);
    EXPECT_GT(timeOf(files, 0), dateman->SQLtime("2020-01-01 00:00:00"));
    recent->remove("projects", a);
    EXPECT_EQ(recent->getGroup("projects").count(), 0);
    EXPECT_EQ(store().find("map1.geo"), std::string::npos);
}

TEST_F(RecentTest, FileNamesDifferingInCaseAreTwoFiles) {
    const std::string upper = (root / "maps" / "A.geo").string(), lower = (root / "maps" / "a.geo").string();
    writeFileBytes(upper, "x");
    writeFileBytes(lower, "x");
    recent->add("projects", upper);
    recent->add("projects", lower);
    EXPECT_EQ(recent->getGroup("projects").count(), 2);
    recent->remove("projects", lower);
    const TStringList& files = recent->getGroup("projects");
    ASSERT_EQ(files.count(), 1);
    EXPECT_EQ(files[0], upper);
}

TEST_F(RecentTest, ANameWithAnEqualsSignIsKeptWhole) {
    // A line of the store is name=time, so splitting at the first equals sign would cut this name
    // short after its "a".
    const std::string odd = (root / "maps" / "a=b.geo").string();
    writeFileBytes(odd, "x");
    recent->add("projects", odd);
    const TStringList& files = recent->getGroup("projects");
    ASSERT_EQ(files.count(), 1);
    EXPECT_EQ(files[0], odd);
}

TEST_F(RecentTest, LastFolderOfAGroup) {
    recent->add("projects", file(1));
    EXPECT_EQ(recent->getrecent("projects"), (root / "maps").string() + "/");
    recent->add("projects", "bare.geo");  // a name without a folder leaves the last folder alone
    EXPECT_EQ(recent->getrecent("projects"), (root / "maps").string() + "/");
    const std::string myMaps = os->LocationOf(5) + "My Maps/";
    EXPECT_EQ(recent->getrecent("never used"), myMaps);
    EXPECT_TRUE(fs::is_directory(myMaps));
    recent->setRecent("styles", (root / "gone").string() + "/");
    EXPECT_EQ(recent->getrecent("styles"), myMaps);
    // The folder comes first, then the names, with or without quotes, parted by bars. The two
    // files are made after this call, so whether they exist is judged when the group is read.
    recent->addMultifile("tables", (root / "maps").string() + "|" + "\"map7.geo\"|map8.geo");
    file(7);
    file(8);
    EXPECT_EQ(recent->getGroup("tables").count(), 2);
}

TEST_F(RecentTest, FontsMoveToTheFrontAndSurviveARestart) {
    for (const char* font : {"A", "B", "C", "D", "E", "F"}) recent->addfont(font);
    recent->addfont("D");  // third from the front
    EXPECT_EQ(recent->fonts.text(), "D\r\nF\r\nE\r\nC\r\nB\r\nA\r\n");
    // A seventh font pushes out the last one, A, and leaves G D F E C B, which a new list must
    // read back in the same order.
    recent->addfont("G");
    EXPECT_EQ(recent->fonts.count(), 6);
    EXPECT_EQ(recent->fonts.indexOf("A"), -1);
    delete recent;
    recent = new Trecent();
    EXPECT_EQ(recent->fonts.text(), "G\r\nD\r\nF\r\nE\r\nC\r\nB\r\n");
}
