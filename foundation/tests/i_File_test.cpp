#include <gtest/gtest.h>

#include "foundation/i_File.h"
#include "foundation/testing/foundation_fixture.h"

namespace fs = std::filesystem;

namespace {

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
    std::string file(int n) {
        const fs::path path = root / "maps" / ("map" + std::to_string(n) + ".geo");
        writeFileBytes(path, "x");
        return path.string();
    }
    std::string store() const { return readFileBytes(os->appDataDir() + "recent.ini"); }
};

}  // namespace

TEST_F(RecentTest, AGroupKeepsTheTwelveNewest) {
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
    delete recent;
    writeFileBytes(os->appDataDir() + "recent.ini",
                   "[projects]\r\n" + a + "=2020-01-01 10:00:00\r\n" + b + "=2019-01-01 10:00:00\r\n" + folder +
                       "gone.geo=2021-01-01 10:00:00\r\n\r\n");
    recent = new Trecent();
    const TStringList& files = recent->getGroup("projects");
    ASSERT_EQ(files.count(), 2);
    EXPECT_EQ(files[0], a);
    EXPECT_EQ(files[1], b);
    EXPECT_EQ(store().find("gone.geo"), std::string::npos);
}

TEST_F(RecentTest, FilesOfAMissingFolderAreHiddenNotForgotten) {
    fs::create_directories(root / "drive");
    const std::string away = (root / "drive" / "far.geo").string();
    writeFileBytes(away, "x");
    recent->add("projects", away);
    recent->add("projects", file(1));
    fs::remove_all(root / "drive");
    EXPECT_EQ(recent->getGroup("projects").count(), 1);
    EXPECT_NE(store().find("far.geo"), std::string::npos);
    fs::create_directories(root / "drive");
    writeFileBytes(away, "x");
    EXPECT_EQ(recent->getGroup("projects").count(), 2);
}

TEST_F(RecentTest, TheSameFileTwiceKeepsOneLine) {
    const std::string a = file(1);
    recent->add("projects", a);
    recent->add("projects", a);
    EXPECT_EQ(recent->getGroup("projects").count(), 1);
    recent->remove("projects", a);
    EXPECT_EQ(recent->getGroup("projects").count(), 0);
}

TEST_F(RecentTest, LastFolderOfAGroup) {
    recent->add("projects", file(1));
    EXPECT_EQ(recent->getrecent("projects"), (root / "maps").string() + "/");
    const std::string myMaps = os->LocationOf(5) + "My Maps/";
    EXPECT_EQ(recent->getrecent("never used"), myMaps);
    EXPECT_TRUE(fs::is_directory(myMaps));
    recent->setRecent("styles", (root / "gone").string() + "/");
    EXPECT_EQ(recent->getrecent("styles"), myMaps);
    recent->addMultifile("tables", (root / "maps").string() + "|" + "\"map7.geo\"|map8.geo");
    file(7);
    file(8);
    EXPECT_EQ(recent->getGroup("tables").count(), 2);
}

TEST_F(RecentTest, FontsMoveToTheFrontAndSurviveARestart) {
    for (const char* font : {"A", "B", "C", "D", "E", "F"}) recent->addfont(font);
    recent->addfont("D");  // third from the front
    EXPECT_EQ(recent->fonts.text(), "D\r\nF\r\nE\r\nC\r\nB\r\nA\r\n");
    recent->addfont("G");
    EXPECT_EQ(recent->fonts.count(), 6);
    EXPECT_EQ(recent->fonts.indexOf("A"), -1);
    delete recent;
    recent = new Trecent();
    EXPECT_EQ(recent->fonts.text(), "G\r\nD\r\nF\r\nE\r\nC\r\nB\r\n");
}
