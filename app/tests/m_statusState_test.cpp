// The status bar's decisions: the position texts by coordinate system, the progress
// display's switches, the GPS file and its position, and the parts of the bar.
#include "app/m_statusState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_view.h"
#include "foundation/testing/foundation_fixture.h"
#include "geometry/i_LL.h"
#include "geometry/i_LL_ostn.h"
#include "platform/testing/build_paths.h"

namespace {

class StatusStateTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        // ostn is a global raw pointer, so the object it holds is deleted before a new one takes
        // its place. The folder is set at once, before a conversion can ask for the shift grid.
        delete ostn;
        ostn = new Tostn02();
        ostn->dir = plat::testing::dataDir();
        ownView = std::make_unique<Tview>();  // it needs os
        ownView->box = {0, 0, 400, 300};
        ownView->setscale(10000);
    }
    void TearDown() override {
        ownView.reset();
        FoundationTest::TearDown();
    }
    void at(double x, double y) {
        view().worldx = x;
        view().worldy = y;
    }
    Tview& view() { return *ownView; }
    std::unique_ptr<Tview> ownView;
};

TEST_F(StatusStateTest, TheNationalGridShowsMetresAGridReferenceAndLatitudeAndLongitude) {
    TlatLong uk;
    ASSERT_TRUE(uk.isUK());
    // Rounded to whole metres this is 530,012 and 180,035. The grid reference goes down to 100 m:
    // the point lies 30.0 km east and 80.0 km north inside square TQ, hence 300 and 800.
    at(530012.4, 180034.6);
    const TpositionTexts t = positionTexts(view(), &uk);
    EXPECT_EQ(t.coordinates, "530,012 m, 180,035 m");
    EXPECT_EQ(t.gridReference, "TQ300800");
    // Near Charing Cross: 51.504 N, 0.128 W, in the configured units and decimals.
    EXPECT_EQ(t.latLong.rfind("0.128", 0), 0u) << t.latLong;
    EXPECT_NE(t.latLong.find("° W,  51.504"), std::string::npos) << t.latLong;
    EXPECT_NE(t.latLong.find("  -  " + uk.getName()), std::string::npos) << t.latLong;
    view().setscale(100);  // finer scales take decimals
    EXPECT_EQ(positionTexts(view(), &uk).coordinates, "530,012.4 m, 180,034.6 m");
}

TEST_F(StatusStateTest, ALatLongMapShowsOnlyLatitudeAndLongitude) {
    TlatLong wgs;
    wgs.setdef("lat/long (wgs84)");
    ASSERT_TRUE(wgs.isLatLong());
    at(-3.25, 55.5);
    const TpositionTexts t = positionTexts(view(), &wgs);
    EXPECT_EQ(t.coordinates, "");
    EXPECT_EQ(t.gridReference, "");
    EXPECT_NE(t.latLong.find("55.5"), std::string::npos) << t.latLong;
    EXPECT_NE(t.latLong.find("3.25"), std::string::npos) << t.latLong;
    EXPECT_NE(t.latLong.find("  -  " + wgs.getName()), std::string::npos);
}

TEST_F(StatusStateTest, WithoutASystemTheViewsProjectionNameDecidesTheGridReference) {
    at(530000, 180000);
    // The name is compared whole and without regard to case: "Uk National Grid" counts, "uk grid"
    // does not. Without a system there is nothing to convert with, so latLong stays empty in all
    // six cases.
    for (const auto& [projection, grid] : {std::pair{"UK", true}, {"uk national grid", true}, {"Uk National Grid", true},
                                           {"", false}, {"UTM", false}, {"uk grid", false}}) {
        view().projection = projection;
        const TpositionTexts t = positionTexts(view(), nullptr);
        EXPECT_FALSE(t.coordinates.empty()) << projection;
        EXPECT_EQ(!t.gridReference.empty(), grid) << projection;
        EXPECT_EQ(t.latLong, "") << projection;
    }
}

TEST_F(StatusStateTest, AFailedConversionShowsNoLatitudeAndLongitude) {
    TlatLong uk;
    at(5.0e7, -3.0e7);  // far outside the grid's shifts
    TpositionTexts t = positionTexts(view(), &uk);
    EXPECT_FALSE(t.coordinates.empty());
    EXPECT_EQ(t.latLong, "") << "not longitude 0.1, latitude 0";
    // Without the shift grid nothing converts at all.
    delete ostn;
    ostn = new Tostn02();
    // A folder that does not exist leaves the grid without its data. The grid reference still
    // appears, since it is worked out from the coordinates alone.
    ostn->dir = (root / "nothing/").string();
    at(530000, 180000);
    t = positionTexts(view(), &uk);
    EXPECT_EQ(t.gridReference, "TQ300800");
    EXPECT_EQ(t.latLong, "");
}

TEST(ProgressStateTest, MinusOneShowsTheBarAndZeroTheScaleBoxAgain) {
    using C = TprogressState::Tchange;
    TprogressState p;
    // One object takes all the steps in order, so each row depends on those before it. The first
    // -1 shows the bar and the second updates it; 20 after 20 is no change; 0 hides the bar once
    // and then does nothing. 100 is an ordinary update: the bar stays busy until a 0 arrives.
    struct {
        int percent;
        C change;
        bool busy;
    } const steps[] = {
        {0, C::none, false},  {-1, C::shown, true},   {-1, C::updated, true}, {20, C::updated, true},
        {20, C::none, true},  {0, C::hidden, false},  {0, C::none, false},    {55, C::shown, true},
        {100, C::updated, true}, {0, C::hidden, false},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(p.take(s.percent), s.change) << s.percent;
        EXPECT_EQ(p.busy(), s.busy) << s.percent;
    }
}

class GpsTest : public StatusStateTest {
protected:
    std::string folder() const { return (root / "gps").string() + "/"; }
    std::string gpsFile() const { return folder() + "gps.txt"; }
    // Writes the position as the tests need it, longitude on the first line and latitude on the
    // second, making the folder if it is not there yet.
    void write(const std::string& text) {
        std::filesystem::create_directories(folder());
        writeFileBytes(gpsFile(), text);
    }
    TgpsPosition gps;
};

TEST_F(GpsTest, APositionOnTheMapsSystem) {
    TlatLong uk;
    write("-0.1276\r\n51.5072\r\n");
    EXPECT_EQ(gps.poll(folder(), &uk), TgpsPosition::Tread::fixed);
    EXPECT_DOUBLE_EQ(gps.lon, -0.1276);
    EXPECT_DOUBLE_EQ(gps.lat, 51.5072);
    EXPECT_NEAR(gps.x, 530000, 1000);
    EXPECT_NEAR(gps.y, 180000, 1000);
    EXPECT_EQ(gps.text.rfind("GPS: ", 0), 0u) << gps.text;
    EXPECT_NE(gps.text.find("51.51"), std::string::npos) << "two decimals: " << gps.text;
    EXPECT_NE(gps.text.find("  " + std::to_string(std::lround(gps.x)) + ", " + std::to_string(std::lround(gps.y))),
              std::string::npos)
        << gps.text;
    EXPECT_EQ(gps.colour, 0x008000u);
}

TEST_F(GpsTest, WhatCannotBeReadLeavesTheLastPositionAndWhatIsOffTheEarthShowsNothing) {
    TlatLong wgs;
    wgs.setdef("lat/long (wgs84)");
    write("10.5\n20.25\n");
    ASSERT_EQ(gps.poll(folder(), &wgs), TgpsPosition::Tread::fixed);
    const std::string shown = gps.text;
    // There are three outcomes. An unreadable file (a missing line, words, or 1e999, which
    // overflows a double) keeps the old position; readable numbers beyond 180 or 90 degrees clear
    // it; the limits themselves, -180 and 90, are still a position.
    struct {
        const char* content;
        TgpsPosition::Tread read;
    } const cases[] = {
        {"", TgpsPosition::Tread::kept},
        {"10.5", TgpsPosition::Tread::kept},
        {"east\nnorth\n", TgpsPosition::Tread::kept},
        {"10.5\n\n", TgpsPosition::Tread::kept},
        {"1e999\n2\n", TgpsPosition::Tread::kept},
        {"181\n20\n", TgpsPosition::Tread::cleared},
        {"10\n-90.5\n", TgpsPosition::Tread::cleared},
        {"-180\n90\n", TgpsPosition::Tread::fixed},
    };
    for (const auto& c : cases) {
        // Puts the known text and longitude back, so that a kept result is not confused with what
        // the previous case left.
        gps.text = shown;
        gps.lon = 10.5;
        write(c.content);
        EXPECT_EQ(gps.poll(folder(), &wgs), c.read) << c.content;
        if (c.read == TgpsPosition::Tread::kept) {
            EXPECT_EQ(gps.text, shown) << c.content;
            EXPECT_EQ(gps.lon, 10.5) << c.content;
        }
        if (c.read == TgpsPosition::Tread::cleared) {
            EXPECT_FALSE(gps.shown()) << c.content;
        }
    }
    // Gone, or locked by the program writing it.
    gps.text = shown;
    std::filesystem::remove(gpsFile());
    EXPECT_EQ(gps.poll(folder(), &wgs), TgpsPosition::Tread::kept);
    write("1\n2\n");
    const int fd = ::open(gpsFile().c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // A process does not conflict with its own fcntl locks, so a child has to hold this one. It
    // inherits the open descriptor and keeps the lock for up to 5 s.
    const pid_t child = ::fork();
    if (child == 0) {
        // The lock is another process's, as the writer's would be.
        ::fcntl(fd, F_SETLKW, &lock);
        ::sleep(5);
        ::_exit(0);
    }
    ::usleep(200000);
    // The pause of 200 ms gives the child time to take the lock, well within the 5 s it holds it.
    EXPECT_EQ(gps.poll(folder(), &wgs), TgpsPosition::Tread::kept) << "in use";
    EXPECT_EQ(gps.text, shown);
    ::kill(child, SIGKILL);
    ::close(fd);
    // The kernel drops the lock when the child dies; waiting for the child makes sure of that
    // before the next poll, which then reads 1 and 2.
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(gps.poll(folder(), &wgs), TgpsPosition::Tread::fixed);
}

TEST_F(GpsTest, TrackingRecentresOutsideTheMiddleHalf) {
    view().centrex = 1000, view().centrey = 2000;
    // At 1 m per pixel the middle half reaches 100 m either side of x 1000 and 75 m either side of
    // y 2000. So 1099 is inside and 1101 outside, 2074 inside and 2076 outside.
    view().setmp(1);  // the box is 400 x 300 m
    struct {
        double x, y;
        bool outside;
    } const cases[] = {{1000, 2000, false}, {1099, 2074, false}, {1101, 2000, true}, {899, 2000, true},
                       {1000, 2076, true},  {1000, 1924, true},  {901, 1926, false}};
    for (const auto& c : cases) EXPECT_EQ(TgpsPosition::outsideMiddle(view(), c.x, c.y), c.outside) << c.x << ", " << c.y;
}

TEST(StatusPartsTest, TheNorthArrowAndTheTextRightOfIt) {
    // The left edge belongs to the arrow and the right edge does not: 320 and 340 give part 1, 341
    // gives part 2.
    const plat::Rect north{320, 0, 341, 21};
    for (const auto& [x, part] : {std::pair{0, 0}, {319, 0}, {320, 1}, {340, 1}, {341, 2}, {900, 2}})
        EXPECT_EQ(statusPartAt(x, north), part) << x;
}

TEST(ProgressFrameTest, FramesTurnAndTravelAcrossTheBar) {
    // Three frames take turns, p modulo 3, so 100 gives 1.
    for (const auto& [p, frame] : {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 0}, {100, 1}}) EXPECT_EQ(progressFrame(p), frame);
    // The distance travelled is 160 + 30 = 190, so 50 % gives 95, and 33 % gives 62.7, rounded to
    // 63.
    for (const auto& [p, right] : {std::pair{0, 0}, {50, 95}, {100, 190}, {33, 63}})
        EXPECT_EQ(progressFrameRight(160, 30, p), right) << p;
}

}  // namespace
