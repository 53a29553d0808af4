/*
 * Checks a converter that reads a drawing or a terrain grid, moves its coordinates from a source
 * system to a target system and saves the result. A test writes its input into a temporary folder
 * and calls open, which settles both systems, then setTarget, convert and save as needed.
 * Converted vector layers come back in the fixture's g, while a converted grid is reached through
 * the state, which also holds the two systems, the enabling flags and the count of objects left
 * out. The global projection manager and shift data must be in place before the state is made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/i_base_ini.h"
#include "foundation/testing/report_recorder.h"
#include "geometry/i_LL_epsg.h"
#include "geometry/i_LL_ostn.h"
#include "geometry/i_LL_projman.h"
#include "platform/testing/build_paths.h"
#include "platform/process.h"
#include "platform/testing/checker_run.h"
#include "raster/p_3d_files.h"
#include "vecact_fixture.h"
#include "vector/i_Dra_read.h"
#include "vector_tools/p_llConvert.h"

namespace {

class LLconvertTest : public VecActTest {
protected:
    void SetUp() override {
        VecActTest::SetUp();
        // EPSG systems from the program's list, with its datum shifts
        std::filesystem::create_directories(root / "user");
        if (!projMan) projMan = new TprojMan();
        projMan->epsg = std::make_unique<Tepsg>(plat::testing::dataDir(), (root / "user").string() + "/");
        // Unlike projMan, this global is not cleared in TearDown; the next SetUp deletes it here
        // before making another.
        delete ostn;  // the British grid's shifts from the program's data
        ostn = new Tostn02();
        ostn->dir = plat::testing::dataDir();
        state = std::make_unique<TllConvert>();  // its systems read the settings
    }
    void TearDown() override {
        // The state goes first, while the projection manager it was made with still exists.
        state.reset();
        delete projMan;
        projMan = nullptr;
        VecActTest::TearDown();
    }
    // A drawing of one line through the points, with the definition given.
    std::string lineDrawing(const std::string& name, const Txyvalues& points, const std::string& def) {
        // This local g hides the fixture's member, so building an input file leaves the opened
        // layers alone.
        TgobArray g;
        add(g, 2, points);
        g.projectionDef = def;
        g.updateBounds();
        return drawing(name, g);
    }
    // A terrain grid of 4 x 3 cells from (x, y), heights rising to the east.
    std::string terrain(const std::string& name, double x, double y, double cell) {
        Tgrid grid(4, 3, x, y, cell);
        // Every row holds 0, 10, 20, 30, so cell (3, 2) is 30.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) grid.setItem(c, r, 10.0 * c);
        TTer ter;
        EXPECT_TRUE(ter.saveAs(grid, path(name)));
        return path(name);
    }

    std::unique_ptr<TllConvert> state;
    TgobArrays g;
};

}  // namespace

TEST_F(LLconvertTest, TheSourceSystemComesFromTheDrawingItsExtentOrTheDefault) {
    EXPECT_EQ(TllConvert::defaultProjection(), "uk national grid");
    const struct {
        const char* name;
        Txyvalues points;
        const char* def;
        std::string source;
    } cases[] = {
        {"own.dra", {{500000, 0}, {510000, 10}}, "epsg,32630", "epsg,32630"},
        {"ll.dra", {{-1.5, 52.5}, {-1.4, 52.6}}, "", TlatLong().defstr(101)},
        {"grid.dra", {{400000, 300000}, {410000, 310000}}, "", TlatLong().defstr(0)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(state->open(lineDrawing(c.name, c.points, c.def), g)) << c.name;
        EXPECT_EQ(state->fClass, TllConvert::vector);
        EXPECT_EQ(state->sLL.getdef(), c.source) << c.name;
        EXPECT_EQ(state->tLL.getdef(), TlatLong().defstr(0)) << c.name;
        EXPECT_EQ(g.getcount(), 1);
        EXPECT_FALSE(state->saveEnabled);
    }
    // The same drawing without a definition is opened again. Its extent does not fit degrees, so
    // source and target both follow the changed setting.
    settings()->writestring("settings", "projection", "epsg,32631");
    ASSERT_TRUE(state->open(path("grid.dra"), g));
    EXPECT_EQ(state->sLL.getdef(), "epsg,32631");
    EXPECT_EQ(state->tLL.getdef(), "epsg,32631");
}

TEST_F(LLconvertTest, EqualDefinitionsDisableRefreshAndSaveUntilAPanelChanges) {
    ASSERT_TRUE(state->open(lineDrawing("grid.dra", {{400000, 300000}, {410000, 310000}}, ""), g));
    EXPECT_FALSE(state->refreshEnabled);
    EXPECT_FALSE(state->saveEnabled);
    TlatLong utm;
    utm.setdef("epsg,32630");
    // A new target only allows a refresh. Saving has to wait for convert, because until then g
    // still holds the source coordinates.
    state->setTarget(utm.getP());
    EXPECT_TRUE(state->refreshEnabled);
    EXPECT_FALSE(state->saveEnabled);
    state->convert(g);
    EXPECT_FALSE(state->refreshEnabled);
    EXPECT_TRUE(state->saveEnabled);
    state->setTarget(state->sLL.getP());  // back to equal: nothing to refresh, the copy saves
    EXPECT_FALSE(state->refreshEnabled);
    EXPECT_TRUE(state->saveEnabled);
    state->convert(g);
    // The previous convert left UTM coordinates in g. Exact equality here shows that this one
    // started from the source as opened and did not convert back from UTM.
    EXPECT_EQ(g.getitem(0)->getItem(0)->xy[0][1].x, 410000);  // unchanged
    EXPECT_EQ(g.getitem(0)->getItem(0)->xy[0][1].y, 310000);
}

// cs2cs (PROJ) over the same points, one run: our WGS84 to British National Grid within 5 m;
// the saved drawing carries the target's definition.
TEST_F(LLconvertTest, Wgs84ToTheBritishGridAgreesWithCs2csAndSavesTheTarget) {
    if (plat::findExecutable("cs2cs").empty()) GTEST_SKIP() << "no cs2cs";
    // Longitude is x and latitude y. The spread over Britain tests the grid shifts in several
    // places.
    const Txyvalues points = {{-1.5, 52.5}, {-4.25, 55.86}, {0.12, 51.5}, {-3.0, 50.4}, {-2.1, 57.15}};
    ASSERT_TRUE(state->open(lineDrawing("ll.dra", points, ""), g));
    EXPECT_EQ(state->tLL.getdef(), TlatLong().defstr(0));  // the default projection
    ASSERT_TRUE(state->refreshEnabled);
    state->convert(g);
    EXPECT_EQ(state->leftOut, 0);
    {
        std::ofstream out(root / "points.txt");
        out.precision(12);
        // EPSG:4326 puts latitude first, so y is written before x. Swapped, the points would lie
        // far from Britain.
        for (const xyrec& p : points) out << p.y << ' ' << p.x << '\n';
    }
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker("cs2cs", {"-f", "%.4f", "EPSG:4326", "EPSG:27700", (root / "points.txt").string()},
                                          output));
    std::istringstream lines(output);
    const Txyvalues& ours = g.getitem(0)->getItem(0)->xy[0];
    ASSERT_EQ(ours.size(), points.size());
    // cs2cs answers one line per point in input order, so reading three numbers a time keeps the
    // two lists in step.
    for (const xyrec& p : ours) {
        double x = 0, y = 0, z = 0;
        ASSERT_TRUE(lines >> x >> y >> z) << output;
        EXPECT_LT(std::hypot(p.x - x, p.y - y), 5.0) << p.x << " " << p.y << " against " << x << " " << y;
    }
    ASSERT_TRUE(state->save(g, path("bng.dra")));
    TgobArray saved;
    ASSERT_TRUE(readDra(saved, path("bng.dra")));
    EXPECT_EQ(saved.projectionDef, state->tLL.getdef());
    ASSERT_EQ(saved.getcount(), 1);
    EXPECT_NEAR(saved.getItem(0)->xy[0][0].x, ours[0].x, 1e-3);
}

TEST_F(LLconvertTest, AnObjectWithAVertexThatDoesNotConvertIsLeftOutAndCounted) {
    TgobArray layer;
    add(layer, 1, {{420000, 300000}}, 0, "in");
    // The second vertex is far outside the British grid. The whole line must go, not just that
    // vertex, or a changed shape would be saved.
    add(layer, 2, {{420000, 300000}, {2.0e6, 3.0e6}}, 0, "out");
    add(layer, 1, {{430000, 310000}}, 0, "in");
    layer.projectionDef = "epsg,27700";
    ASSERT_TRUE(state->open(drawing("mixed.dra", layer), g));
    state->setTarget(TlatLong().getP());
    TlatLong ll;
    ll.setcode(101);
    state->setTarget(ll.getP());
    TreportRecorder recorder;
    state->convert(g);
    EXPECT_EQ(state->leftOut, 1);
    ASSERT_EQ(g.getitem(0)->getcount(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(g.getitem(0)->getItem(i)->caption(), "in");
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].text, "1 objects were left out: a vertex could not be converted");
}

TEST_F(LLconvertTest, TerrainPreviewShadesSlopesOnlyOffLatitudeAndLongitude) {
    // Has the extent of a British grid file, so source and target agree and the target grid is
    // available without a convert.
    ASSERT_TRUE(state->open(terrain("grid.ter", 400000, 300000, 100), g));
    EXPECT_EQ(state->fClass, TllConvert::terrain);
    ASSERT_NE(state->targetGrid(), nullptr);  // equal systems: the source as it is
    EXPECT_EQ(state->targetGrid()->getItem(3, 2), 30);
    EXPECT_TRUE(state->slopeShading());
    TlatLong ll;
    ll.setcode(101);
    state->setTarget(ll.getP());
    state->convert(g);
    ASSERT_NE(state->targetGrid(), nullptr);
    EXPECT_TRUE(TlatLong::ProbablyLL(state->targetGrid()->minx(), state->targetGrid()->miny(),
                                     state->targetGrid()->maxx(), state->targetGrid()->maxy()));
    // Heights in metres over cells in degrees give no meaningful slope, so the shading is off once
    // the target is latitude and longitude.
    EXPECT_FALSE(state->slopeShading());
    ASSERT_TRUE(state->save(g, path("ll.ter")));
    TTer back;
    ASSERT_TRUE(back.setFilename(path("ll.ter")));
    EXPECT_NEAR(back.minx(), state->targetGrid()->minx(), 1e-6);
}

TEST_F(LLconvertTest, AFileThatGivesNothingIsToldAndNothingOpens) {
    // Exactly one report is expected, so the failure must not be told again on its way up.
    TreportRecorder recorder;
    EXPECT_FALSE(state->open(file("bad.ter", "not a grid"), g));
    EXPECT_FALSE(state->opened);
    EXPECT_FALSE(state->saveEnabled);
    EXPECT_EQ(recorder.reports.size(), 1u);
}
