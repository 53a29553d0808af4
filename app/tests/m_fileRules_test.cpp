// The decisions of project loading: the caption and the name a loaded file counts as, the
// load's progress, the first layer's zoom limit, saved live layers, pickers.
#include "app/m_fileRules.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app_fixture.h"
#include "foundation/i_base_os.h"

namespace {

namespace fs = std::filesystem;

// Each test runs with the OS object started and a real temporary folder on disk. The folder's path
// ends in a slash because the tests append file names to it directly.
class FileRulesTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startOs();
        temp = path("tmp") + "/";
        fs::create_directories(temp);
    }
    // Writes a one-byte file under the test root and returns its path, for rules that may depend
    // on a file being on disk.
    std::string existing(const std::string& name) const {
        writeFileBytes(root / name, "x");
        return path(name);
    }
    std::string temp;
};

TEST_F(FileRulesTest, TheCaptionHasTwoBlanksAfterTheDash) {
    EXPECT_EQ(windowCaption("New project"), "Quorvale -  New project");
    EXPECT_EQ(windowCaption("/data/a.geo"), "Quorvale -  /data/a.geo");
}

TEST_F(FileRulesTest, TempGeoAndTemplatesCountAsNoFileName) {
    const std::string tempGeo = temp + "temp.geo";
    writeFileBytes(tempGeo, "x");
    fs::create_directories(root / "other");
    const std::string otherTemp = existing("other/temp.geo");
    struct Case {
        std::string file;
        int type;
        TloadedName expected;
    };
    // The third row spells the same temporary file through "..", so comparing the paths as plain
    // text would fail it. The fourth has the same file name in another folder and must keep its
    // name. A template (type 80) gives a caption but no file name, so the name half of the pair
    // stays empty.
    const Case cases[] = {
        {"", 0, {"", "New project"}},
        {tempGeo, 17, {"", "New project"}},
        {temp + "../tmp/temp.geo", 17, {"", "New project"}},
        {otherTemp, 17, {otherTemp, otherTemp}},
        {"/data/a.geo", 17, {"/data/a.geo", "/data/a.geo"}},
        {"/data/t.ptp", 80, {"", "From template: t.ptp"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loadedName(c.file, c.type, temp, "New project", "From template"), c.expected) << c.file;
}

TEST_F(FileRulesTest, TheProjectLoadFillsFiveToFiftyFive) {
    // The expected values are 5 + in / 2 with halves rounded up: 33 gives 21.5 and so 22. 99 gives
    // 54.5 and must become 55, which rounding halves to even would miss.
    const std::pair<int, int> cases[] = {{0, 5}, {1, 6}, {33, 22}, {50, 30}, {99, 55}, {100, 55}};
    for (const auto& [in, out] : cases) EXPECT_EQ(loadPercent(in), out) << in;
}

TEST_F(FileRulesTest, OnlyALayerOverTwentyMebibytesLimitsTheZoom) {
    struct Case {
        std::vector<std::uint64_t> bytes;
        double expected;
    };
    // The limit is 20 x 1048576 = 20971520 bytes and must be exceeded, not just reached. Sizes are
    // judged layer by layer: 100 and 20971520 together pass the limit, yet the result is 0. The
    // order of the layers makes no difference.
    const Case cases[] = {
        {{}, 0},
        {{20971520}, 0},
        {{20971521}, 50000},
        {{100, 20971520}, 0},
        {{100, 20971521}, 50000},
        {{20971521, 100}, 50000},
    };
    for (const Case& c : cases) EXPECT_EQ(firstLayerLargestScale(c.bytes, 50000), c.expected);
}

TEST_F(FileRulesTest, ALayersBytesAreItsFilesSizesOnDisk) {
    writeFileBytes(root / "a.dra", std::string(10, 'a'));
    const std::string big = path("big.dra");
    writeFileBytes(big, "");
    // Growing the file by resizing gives it the size without writing over 20 MiB of data.
    fs::resize_file(big, kLargeLayerBytes + 1);
    // 10 bytes, plus the limit and 1, plus nothing for the missing file, which must not make the
    // sum fail.
    EXPECT_EQ(filesBytes({path("a.dra"), big, path("gone.dra")}), kLargeLayerBytes + 11);
}

// Both conditions must hold: the file is a drawing, and it was saved from the live layer.
TEST_F(FileRulesTest, OnlyDrawingsSavedFromTheLiveLayerBecomeLayers) {
    EXPECT_TRUE(savedLiveBecomesLayer(fileType::drawing, true));
    EXPECT_FALSE(savedLiveBecomesLayer(fileType::drawing, false));
    EXPECT_FALSE(savedLiveBecomesLayer(fileType::csv, true));
    EXPECT_FALSE(savedLiveBecomesLayer(fileType::project, true));
}

TEST_F(FileRulesTest, ANewLayerMayBeOfEveryDrawableClassButNoTable) {
    const bSet allowed = allowedTypes(pickSetup(Tpick::newLayer));
    EXPECT_TRUE(allowed.test(fileType::drawing));
    EXPECT_TRUE(allowed.test(static_cast<std::size_t>(os->getFileType("a.tif"))));
    EXPECT_FALSE(allowed.test(fileType::csv));
    EXPECT_FALSE(allowed.test(fileType::project));
    const bSet withColumns = allowedTypes(pickSetup(Tpick::saveLiveWithColumns));
    EXPECT_TRUE(withColumns.test(fileType::drawing));
    EXPECT_TRUE(withColumns.test(fileType::csv));
    // Without the columns variant a table is refused, so the two save pickers must keep separate
    // type sets.
    EXPECT_FALSE(allowedTypes(pickSetup(Tpick::saveLive)).test(fileType::csv));
}

TEST_F(FileRulesTest, TheLiveLayerTakesDrawingsAndTheFilesReadThroughTwins) {
    for (const Tpick pick : {Tpick::loadLive, Tpick::addToLive}) {
        const bSet allowed = allowedTypes(pickSetup(pick));
        // The types come from the file names through the OS object, so this also covers how the
        // extensions map to types.
        for (const char* name : {"a.dra", "a.shp", "a.mif", "a.tab", "a.ps", "a.eps"})
            EXPECT_TRUE(allowed.test(static_cast<std::size_t>(os->getFileType(name)))) << name;
        for (const char* name : {"a.csv", "a.tif", "a.geo"})
            EXPECT_FALSE(allowed.test(static_cast<std::size_t>(os->getFileType(name)))) << name;
    }
}

}  // namespace
