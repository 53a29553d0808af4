/*
 * Checks the map builder that projects an outline in degrees and lays a grid and a background
 * around it. The fixture lends the map a small outline of its own; a test sets the projection code
 * and the options, calls build, and then finds the results in the layers by caption, style and
 * vertex count. The options have to be set before build, and a change to them shows after the next
 * build. Expected positions come from the map's own coordinate system or from cs2cs. The tests
 * that need cs2cs or the generated world outline are skipped where these are missing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "foundation/i_base_os.h"
#include "foundation/testing/report_recorder.h"
#include "platform/process.h"
#include "platform/testing/checker_run.h"
#include "vecact_fixture.h"
#include "platform/testing/build_paths.h"
#include "vector/i_Dra_layers.h"
#include "vector/i_Dra_read.h"
#include "vector_tools/p_worldMap.h"

namespace {

class WorldMapTest : public VecActTest {
protected:
    void SetUp() override {
        VecActTest::SetUp();
        map = std::make_unique<TworldMap>();  // its system reads the settings
        add(outline, 6, {{-60, -70}, {60, -70}, {60, -85}, {-60, -85}, {-60, -70}}, 4, "Antarctica");
        add(outline, 6, {{-50, -5}, {-35, -5}, {-35, -30}, {-50, -30}, {-50, -5}}, 7, "Brazil");
        // The second vertex is a millionth of a degree from the first, which lets a test see
        // whether near-duplicates are dropped.
        add(outline, 2, {{10, 50}, {10.000001, 50}, {11, 51}}, 2, "river");
        outline.updateBounds();
        // The map gets the address of the fixture's outline, which has to outlive its use;
        // TearDown lets the map go first.
        map->outline = &outline;
    }
    void TearDown() override {
        map.reset();
        VecActTest::TearDown();
    }
    // Gives the first object with the caption, searching land and grid alike, or null when there
    // is none, which the tests use to show that something was left out.
    const Tgob* named(const std::string& caption) const {
        for (int l = 0; l < g.getcount(); ++l)
            for (int i = 0; i < g.getitem(l)->getcount(); ++i)
                if (g.getitem(l)->getItem(i)->caption() == caption) return g.getitem(l)->getItem(i);
        return nullptr;
    }
    // The captions of the grid's lines of a style.
    std::set<std::string> captions(int style) const {
        std::set<std::string> found;
        // The grid is the last layer built, so this needs a build with the grid on. The set folds
        // lines that share a caption into one entry.
        const TgobArray& layer = *g.getitem(g.getcount() - 1);
        for (int i = 0; i < layer.getcount(); ++i)
            if (layer.getItem(i)->styleNumber == style) found.insert(layer.getItem(i)->caption());
        return found;
    }

    std::unique_ptr<TworldMap> map;
    TgobArray outline;
    TgobArrays g;
};

}  // namespace

TEST_F(WorldMapTest, MercatorLeavesOutTheFarSouthAndItsGraticuleKeepsWithin60And85) {
    map->code = 64;
    map->grid = map->background = true;
    map->build(g);
    // Background, land and grid, in that order; the helper above relies on the grid being last.
    ASSERT_EQ(g.getcount(), 3);
    EXPECT_EQ(named("Antarctica"), nullptr);
    ASSERT_NE(named("Brazil"), nullptr);
    const std::set<std::string> parallels = captions(TworldMap::kParallel), circles = captions(TworldMap::kCircle);
    // Every 15 degrees from -60 to 75. Zero is missing because the equator has its own style and
    // caption, and the circle at -66.5 is missing because it lies south of the grid's edge at -60.
    EXPECT_EQ(parallels, (std::set<std::string>{"-60", "-45", "-30", "-15", "15", "30", "45", "60", "75"}));
    EXPECT_EQ(circles, (std::set<std::string>{"23.5", "-23.5", "66.5"}));
    EXPECT_EQ(captions(TworldMap::kEquator), std::set<std::string>{"Equator"});
    const Tgob* meridian = named("-180");
    ASSERT_NE(meridian, nullptr);
    // A meridian is straight in Mercator, so its two ends are enough.
    EXPECT_EQ(meridian->xy[0].size(), 2u);
    // From -180 to 180 in steps of 15 gives 360 / 15 + 1 = 25, with both edges of the map drawn.
    EXPECT_EQ(captions(TworldMap::kMeridian).size(), 25u);
    double x = 0, south = 0, north = 0;
    // The expected ends are projected through the map's own system, so this tests the range of the
    // grid and not the projection's formula.
    map->LL.getXY(-180, -60, x, south);
    map->LL.getXY(-180, 85, x, north);
    EXPECT_NEAR(meridian->y1, south, 1e-6);
    EXPECT_NEAR(meridian->y2, north, 1e-6);
    EXPECT_EQ(g.getitem(0)->getItem(0)->styleNumber, TworldMap::kBackground);
}

// PROJ's cs2cs over the same land vertices, one run: Mercator on the system's WGS84 ellipsoid,
// which carries the datum table's scale factor of 0.9996, to a millimetre.
TEST_F(WorldMapTest, MercatorLandAgreesWithProj) {
    if (plat::findExecutable("cs2cs").empty()) GTEST_SKIP() << "no cs2cs";
    map->code = 64;
    map->build(g);
    const Tgob* brazil = named("Brazil");
    ASSERT_NE(brazil, nullptr);
    const Txyvalues& ll = outline.getItem(1)->xy[0];
    {
        // The stream closes at the end of this block, which writes the file out before cs2cs reads
        // it.
        std::ofstream out(root / "ll.txt");
        out.precision(12);
        for (const xyrec& p : ll) out << p.x << ' ' << p.y << '\n';
    }
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker(
        "cs2cs", {"-f", "%.6f", "+proj=longlat", "+datum=WGS84", "+to", "+proj=merc", "+datum=WGS84", "+k_0=0.9996", (root / "ll.txt").string()},
        output));
    std::istringstream lines(output);
    const Txyvalues& ours = brazil->xy[0];
    // The points are compared in order, so the projected area must have kept every vertex.
    ASSERT_EQ(ours.size(), ll.size());
    for (const xyrec& p : ours) {
        double x = 0, y = 0, z = 0;
        // cs2cs prints a height after x and y; it has to be read too, or the next point would
        // start with it.
        ASSERT_TRUE(lines >> x >> y >> z) << output;
        EXPECT_NEAR(p.x, x, 1e-3);
        EXPECT_NEAR(p.y, y, 1e-3);
    }
}

TEST_F(WorldMapTest, OrthographicCullsFarLinesButKeepsPolygonsWhole) {
    outline.clearObjects();
    // Seen from 0, 0 the horizon is 90 degrees away: -10 and 30 are in front, 100 and 150 behind,
    // which leaves a line of two vertices.
    add(outline, 2, {{-10, 0}, {30, 0}, {100, 0}, {150, 0}}, 0, "across");  // the last two behind
    add(outline, 2, {{160, 10}, {170, 10}}, 0, "behind");
    // Its edges at 60 and 120 lie on both sides of the horizon. An area with some vertices in
    // front keeps all five; one wholly behind is dropped.
    add(outline, 6, {{60, 10}, {120, 10}, {120, -10}, {60, -10}, {60, 10}}, 0, "straddling");
    add(outline, 6, {{150, 10}, {170, 10}, {170, -10}, {150, -10}, {150, 10}}, 0, "far");
    map->code = 65;
    map->centreLat = map->centreLong = 0;
    map->build(g);
    ASSERT_NE(named("across"), nullptr);
    EXPECT_EQ(named("across")->xy[0].size(), 2u);
    EXPECT_EQ(named("behind"), nullptr);
    ASSERT_NE(named("straddling"), nullptr);
    EXPECT_EQ(named("straddling")->xy[0].size(), 5u);
    EXPECT_EQ(named("far"), nullptr);
    map->centreLong = 160;  // turned round, the far line comes to the front
    map->land = false;
    map->grid = true;
    map->build(g);
    // The line is now in front of the horizon, so its absence comes from the land being switched
    // off.
    EXPECT_EQ(named("behind"), nullptr);  // no land
    const Tgob* meridian = named("165");
    ASSERT_NE(meridian, nullptr);
    // Seen from longitude 160 this meridian is a curve, so it needs many vertices where Mercator
    // takes two.
    EXPECT_GT(meridian->xy[0].size(), 100u);
}

TEST_F(WorldMapTest, LatitudeAndLongitudeKeepsEveryVertexAndTheEquatorIsStyleThree) {
    map->code = 101;
    map->grid = true;
    map->build(g);
    ASSERT_NE(named("river"), nullptr);
    EXPECT_EQ(named("river")->xy[0].size(), 3u);
    const Tgob* equator = named("Equator");
    ASSERT_NE(equator, nullptr);
    EXPECT_EQ(equator->styleNumber, TworldMap::kEquator);
    EXPECT_EQ(equator->xy[0].size(), 2u);
    // One vertex for each degree from -90 to 90 makes 181, while the equator above gets by with
    // its two ends.
    EXPECT_EQ(named("-180")->xy[0].size(), 181u);
    map->code = 3001;  // a projection in metres drops the vertex a micro-degree from the next
    map->build(g);
    EXPECT_EQ(named("river")->xy[0].size(), 2u);
}

TEST_F(WorldMapTest, TheOutlineIsCopiedToTheUserFolderOrItsAbsenceIsTold) {
    TreportRecorder recorder;
    // Both places have to be empty, since outlineFile falls back on the program's folder when the
    // user's has no copy. This also lets the later copy_file, which does not overwrite, succeed.
    std::filesystem::remove(os->appDataDir() + TworldMap::kOutlineFile);
    std::filesystem::remove(os->basedir() + TworldMap::kOutlineFile);
    EXPECT_EQ(TworldMap::outlineFile(), "");
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_NE(recorder.reports[0].text.find("llworld.dra"), std::string::npos);
    TworldMap without;
    EXPECT_FALSE(without.loadOutline());
    without.build(g);
    EXPECT_EQ(g.getcount(), 0);  // land only, and none to take
    std::filesystem::create_directories(os->basedir());
    drawing("shipped.dra", outline);
    std::filesystem::copy_file(path("shipped.dra"), os->basedir() + TworldMap::kOutlineFile);
    // The path returned is the user's copy and not the shipped file, so the call has made the
    // copy.
    EXPECT_EQ(TworldMap::outlineFile(), os->appDataDir() + TworldMap::kOutlineFile);
    TworldMap with;
    ASSERT_TRUE(with.loadOutline());
    EXPECT_EQ(with.outline->getcount(), 3);
}

// The world outline made beside the program (target llworld), when it has been made: Natural
// Earth's countries, of which Mercator leaves out Antarctica alone.
TEST_F(WorldMapTest, MercatorOverTheNaturalEarthOutlineLeavesOutAntarcticaAlone) {
    const std::string made = std::string(plat::testing::dataDir()) + "../app/" + TworldMap::kOutlineFile;
    if (!std::filesystem::exists(made)) GTEST_SKIP() << "no " << made << " (cmake --build DIR --target llworld)";
    TgobArray world;
    ASSERT_TRUE(readDra(world, made));
    std::set<std::string> names, kept;
    for (int i = 0; i < world.getcount(); ++i) names.insert(world.getItem(i)->caption());
    // The set counts different captions, not objects, so a country in several pieces counts once:
    // 177 here, and 176 once Antarctica is gone.
    EXPECT_EQ(names.size(), 177u);
    EXPECT_EQ(names.count("Antarctica"), 1u);
    map->outline = &world;
    map->code = 64;
    map->build(g);
    // Background is off here, so the land is layer 0 and not layer 1 as in the first test.
    for (int i = 0; i < g.getitem(0)->getcount(); ++i) kept.insert(g.getitem(0)->getItem(i)->caption());
    EXPECT_EQ(kept.size(), 176u);
    EXPECT_EQ(kept.count("Antarctica"), 0u);
    // These islands lie far south too but must stay, so the cut may not reach beyond Antarctica.
    EXPECT_EQ(kept.count("Fr. S. Antarctic Lands"), 1u);
}
