// The program's connection of the dispatcher: the twin drawings of layer files made through
// its reading, in map units and with the readers' reasons, and the live layer's site over a
// real map.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/testing/report_recorder.h"
#include "platform/testing/checker_run.h"
#include "project/p_layerFile.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "vecact_fixture.h"
#include "vector/i_Dra_read.h"
#include "vector_tools/p_vecLive.h"

namespace {

class VecLiveTest : public VecActTest {
protected:
    // The order matters: the map is built on the project's pointer, and the connection needs a
    // finished map. The redraw callback is hooked last and only counts.
    void SetUp() override {
        VecActTest::SetUp();
        project = std::make_unique<Tproject>();
        map = std::make_unique<Tmap>(project.get());
        connectVecAct(*map);
        project->onRedrawLiveLayer = [this](TObject*) { ++liveRedraws; };
    }
    // Taken down in reverse: the dispatcher is disconnected while the map it was given still
    // exists, and the map goes before the project whose pointer it received.
    void TearDown() override {
        disconnectVecAct();
        map.reset();
        project.reset();
        VecActTest::TearDown();
    }
    std::unique_ptr<Tproject> project;
    std::unique_ptr<Tmap> map;
    int liveRedraws = 0;
};

TEST_F(VecLiveTest, TwinDrawingsAreReadThroughTheDispatcherInMapUnits) {
    if (!gdalPresent()) GTEST_SKIP() << "ogr2ogr (gdal-bin) is not installed";
    // Two points at (1000, 2000) and (3000, 500). The PostScript cases below use the same two
    // positions as a line, so the first vertex is comparable in every format.
    const std::string csv = file("spots.csv", "WKT,name\n\"POINT (1000 2000)\",a\n\"POINT (3000 500)\",b\n");
    struct Case {
        std::string name;
        std::vector<std::string> options;  // ogr2ogr's; none: the bytes
        std::string bytes;
        double x, y;  // the first object's first vertex in the twin
    };
    // The US survey foot in metres, the unit of EPSG:2227. The x of 1000 feet must therefore
    // appear in the twin as about 304.80, while the same file in EPSG:27700 keeps its 1000.
    const double foot = 0.3048006096012192;
    const std::vector<Case> cases = {
        {"feet.shp", {"-f", "ESRI Shapefile", "-a_srs", "EPSG:2227"}, "", 1000 * foot, 2000 * foot},
        {"metres.shp", {"-f", "ESRI Shapefile", "-a_srs", "EPSG:27700"}, "", 1000, 2000},
        {"spots.mif", {"-f", "MapInfo File", "-dsco", "FORMAT=MIF"}, "", 1000, 2000},
        {"spots.tab", {"-f", "MapInfo File"}, "", 1000, 2000},
        {"path.ps", {}, "%!PS\n%%BeginDocument: x.eps\n1000 2000 m\n3000 500 l\n", 1000, 2000},
        {"path.eps", {}, "%!PS\n%%BeginDocument: x.eps\n1000 2000 m\n3000 500 l\n", 1000, 2000},
    };
    for (const Case& c : cases) {
        // A case without ogr2ogr options is written directly from its bytes. The others are made
        // by converting the CSV, and a failed conversion ends the test with ogr2ogr's output.
        if (c.options.empty()) {
            file(c.name, c.bytes);
        } else {
            std::vector<std::string> arguments = c.options;
            // ogr2ogr expects the destination before the source.
            arguments.insert(arguments.end(), {path(c.name), csv});
            std::string output;
            ASSERT_TRUE(plat::testing::runChecker("ogr2ogr", arguments, output)) << output;
        }
        Tfile f;
        // Loading is what makes the twin drawing. It is checked in memory through f.dra and on
        // disk under the full source name with ".dra" added, for example feet.shp.dra.
        ASSERT_TRUE(f.load(path(c.name))) << c.name << ": " << f.reason;
        ASSERT_NE(f.dra, nullptr);
        ASSERT_GT(f.dra->getcount(), 0) << c.name;
        EXPECT_NEAR(f.dra->getItem(0)->xy[0][0].x, c.x, 0.01) << c.name;
        EXPECT_NEAR(f.dra->getItem(0)->xy[0][0].y, c.y, 0.01) << c.name;
        EXPECT_TRUE(std::filesystem::exists(path(c.name) + ".dra")) << c.name;
    }
}

TEST_F(VecLiveTest, AFileItsReaderRefusesGivesTheReasonAndNoTwin) {
    // All three parts of the shapefile exist but hold only the letter x, so the refusal comes from
    // the content and not from a part that is absent.
    for (const char* ext : {"shp", "shx", "dbf"}) file(std::string("broken.") + ext, std::string(100, 'x'));
    struct Case {
        std::string file, reason;
    };
    // One case for each kind of refusal: damaged content, an empty file, and a file that was never
    // created. The reason is matched as a part of the text, so the reader may add to it.
    const Case cases[] = {
        {path("broken.shp"), "not a shapefile"},
        {file("empty.mif", ""), "the header has no Data line"},
        {path("gone.ps"), "does not exist"},
    };
    for (const Case& c : cases) {
        TreportRecorder reports;
        Tfile f;
        EXPECT_FALSE(f.load(c.file)) << c.file;
        EXPECT_NE(f.reason.find(c.reason), std::string::npos) << c.file << ": " << f.reason;
        EXPECT_FALSE(std::filesystem::exists(c.file + ".dra")) << c.file;
    }
}

TEST_F(VecLiveTest, TheSiteStoresIntoTheMapsLiveLayer) {
    Tlivelayer& live = *map->liveLayer;
    add(live, 1, {{0, 0}}, 0, "old");
    // State 3 marks an object as selected. It is the only difference that matters between the two
    // points when "select" is used below.
    add(live, 1, {{0, 0}}, 0, "chosen").state = 3;
    TgobArray result;
    add(result, 1, {{500, 700}}, 0, "new");
    TvecSave save;
    // Saving to "select" replaces the selected objects and keeps the rest: "old" stays, "chosen"
    // gives way to "new", and the count remains 2. The new object is selected in its turn, so the
    // next "select" finds it.
    ASSERT_TRUE(save.SaveResultAs(result, "select", 0));
    ASSERT_EQ(live.getcount(), 2);
    EXPECT_EQ(live.getItem(0)->caption(), "old");
    EXPECT_EQ(live.getItem(1)->caption(), "new");
    EXPECT_EQ(live.getItem(1)->state, 3);
    EXPECT_EQ(liveRedraws, 1);
    TgobArray loaded;
    // Loading from "select" takes only the object in state 3, so "old" is not among the results.
    EXPECT_EQ(save.LoadFile(loaded, "select", nullptr), 1);
    ASSERT_EQ(loaded.getcount(), 1);
    EXPECT_EQ(loaded.getItem(0)->caption(), "new");
    // Saving to "live" replaces the whole layer. The bounds must follow: with "old" at 0 gone, the
    // left edge moves to 500.
    ASSERT_TRUE(save.SaveResultAs(result, "live", 0));
    EXPECT_EQ(live.getcount(), 1);
    EXPECT_DOUBLE_EQ(live.x1, 500);
}

}  // namespace
