// The triangulated surface: nodes and the context ring, heights on planes, contours, and its
// files saved and refused.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "foundation/i_base_trig.h"
#include "foundation/testing/report_recorder.h"
#include "raster/p_3d_tin.h"
#include "raster_fixture.h"

namespace {

// Small surfaces are built through setXyz, or loaded from text sections, and then asked for
// heights, triangles and contours. Several tests start from kSquare, whose points lie on the plane
// z = y / 10, so the expected values hold whichever diagonal splits the square. The file tests
// also check that a refused load leaves the surface in memory as it was, and a refused save the
// file on disk.
class TinTest : public RasterTest {};

// The corners of a 100 m square, 0 m along the south edge and 10 m along the north edge.
const Txyzvalues kSquare = {{0, 0, 0}, {100, 0, 0}, {100, 100, 10}, {0, 100, 10}};

// The flag is set before the points because setXyz adds the ring nodes itself: they are already in
// fxy when it returns.
std::unique_ptr<TTriangles3d> surface(const Txyzvalues& points, bool withContext) {
    auto tin = std::make_unique<TTriangles3d>();
    tin->withContext = withContext;
    tin->setXyz(points);
    return tin;
}

// Data nodes keep indexes 0 to 3 and the ring follows from 4, clockwise from the south-west: the
// corners and side midpoints of a square reaching one data width (100) beyond each side. Its
// height is the middle of the data's range, (0 + 10) / 2 = 5.
TEST_F(TinTest, ContextRingLiesOutsideTheDataAtMidHeight) {
    auto tin = surface(kSquare, true);
    ASSERT_EQ(tin->fxy.size(), 12u);
    EXPECT_EQ(tin->dataCnt, 4);
    const Txyvalues ring = {{-100, -100}, {-100, 50}, {-100, 200}, {50, 200},
                            {200, 200},   {200, 50},  {200, -100}, {50, -100}};
    for (std::size_t i = 0; i < ring.size(); ++i) {
        EXPECT_EQ(tin->fxy[4 + i], ring[i]) << i;
        EXPECT_EQ(tin->z[4 + i], 5) << i;
    }
    // The extent covers the data alone, although the ring's nodes run from -100 to 200.
    EXPECT_EQ(tin->minx, 0);
    EXPECT_EQ(tin->miny, 0);
    EXPECT_EQ(tin->maxx, 100);
    EXPECT_EQ(tin->maxy, 100);
    EXPECT_EQ(tin->minz, 0);
    EXPECT_EQ(tin->maxz, 10);
    // Twelve nodes, eight of them on the ring's boundary: 2 x 12 - 2 - 8 triangles.
    EXPECT_EQ(tin->tri.size(), 14u);
}

TEST_F(TinTest, HeightsArePlanarInsideAndZeroBeyondTheRing) {
    auto tin = surface(kSquare, true);
    // Either diagonal gives the plane z = y / 10 over the square; sides and nodes included.
    const struct {
        double x, y, z;
    } cases[] = {{30, 40, 4}, {75, 12.5, 1.25}, {50, 50, 5}, {0, 0, 0}, {100, 100, 10}, {100, 35, 3.5}, {0, 70, 7}};
    for (const auto& c : cases) EXPECT_NEAR(tin->getZ(c.x, c.y), c.z, 1e-12) << c.x << " " << c.y;
    EXPECT_EQ(tin->locate(500, 500), -1);
    EXPECT_EQ(tin->getZ(500, 500), 0);
    EXPECT_EQ(tin->getZ(-100.5, 0), 0);
    // Comparisons with NaN are false, so a search that relies on them must still end and count the
    // point as outside.
    EXPECT_EQ(tin->getZ(NAN, 10), 0);
    // Within the ring, beyond the data: on the planes through the context nodes.
    EXPECT_NEAR(tin->getZ(-100, 50), 5, 1e-12);
    EXPECT_GE(tin->locate(-99, -99), 0);
}

TEST_F(TinTest, WalkFindsTheTriangleThatHoldsThePoint) {
    // A lattice of jittered points, visited in an order that jumps across the surface.
    Txyzvalues points;
    // The jitter is at most 3 on a spacing of 10, so neighbours never coincide and the hull is
    // sure to hold the square from 3 to 287.
    for (int i = 0; i < 30; ++i)
        for (int j = 0; j < 30; ++j)
            points.push_back({i * 10 + std::sin(i * 7.0 + j) * 3, j * 10 + std::cos(i * 3.0 - j) * 3, double(i * j)});
    auto tin = surface(points, false);
    // 900 nodes with at most 116 on the hull give at least 2 x 900 - 2 - 116 = 1682 triangles.
    ASSERT_GT(tin->tri.size(), 1500u);
    for (int k = 0; k < 2000; ++k) {
        // The coordinates stay between 10 and 280, inside the hull, so locate must find a triangle
        // for each place. Steps of about half the width in x make successive places lie far apart.
        const double x = 10 + std::fmod(k * 137.13, 270.0), y = 10 + std::fmod(k * 71.7, 270.0);
        const int found = tin->locate(x, y);
        ASSERT_GE(found, 0) << x << " " << y;
        const TriRec& t = tin->tri[found];
        const xyrec &a = tin->fxy[t.a], &b = tin->fxy[t.b], &c = tin->fxy[t.c];
        EXPECT_TRUE(trig->InOrOnTriangle(x, y, a.x, a.y, b.x, b.y, c.x, c.y)) << x << " " << y;
        // A point on a shared side fits more than one triangle, so the two indexes need to agree
        // only where InTriangle names one.
        const int strictly = tin->InTriangle(x, y);
        if (strictly >= 0) {
            EXPECT_EQ(found, strictly) << x << " " << y;
        }
    }
}

TEST_F(TinTest, ContourLevelsAndTheirRules) {
    auto tin = surface(kSquare, true);
    // The line put in beforehand shows whether a call touched the list: refused levels keep it,
    // while the first level that succeeds replaces it, leaving one line rather than two.
    TpolyXyValues lines = {{{1, 2}}};
    EXPECT_FALSE(tin->GetContour(-0.5, lines));
    EXPECT_FALSE(tin->GetContour(10.5, lines));
    EXPECT_EQ(lines.size(), 1u) << "a level outside the range leaves the lines";
    ASSERT_TRUE(tin->GetContour(2.5, lines));
    ASSERT_EQ(lines.size(), 1u);
    for (const xyrec& p : lines[0]) EXPECT_NEAR(p.y, 25, 1e-12);
    // The line enters by one side, crosses the diagonal and leaves by the other side. More points
    // would mean that it ran on into the ring's triangles, which slope towards height 5.
    EXPECT_EQ(lines[0].size(), 3u) << "across the two data triangles, the diagonal crossed once";
    // The lowest nodes' level gives those nodes as crossings.
    ASSERT_TRUE(tin->GetContour(0, lines));
    for (const Txyvalues& chain : lines)
        for (const xyrec& p : chain) EXPECT_EQ(p.y, 0);
}

// Points on one line form no triangle among themselves, so every triangle here has a ring node as
// a corner. The level 2.5 lies within the data's 1 to 4, so the range is not what refuses it.
TEST_F(TinTest, CollinearPointsGiveNoContour) {
    auto tin = surface({{0, 0, 1}, {10, 10, 2}, {20, 20, 3}, {30, 30, 4}}, true);
    EXPECT_FALSE(tin->tri.empty());
    TpolyXyValues lines;
    EXPECT_FALSE(tin->GetContour(2.5, lines));
    EXPECT_TRUE(lines.empty());
}

TEST_F(TinTest, SavedFilesLoadWithTheirHeights) {
    auto tin = surface({{0, 0, 1.5}, {100, 0, 2.25}, {100, 100, 10}, {0, 100, 7.125}, {40, 60, 3}}, true);
    const std::string file = path("surface.tin");
    // The save has to replace an existing file, not just create a new one.
    save("surface.tin", "old");
    ASSERT_TRUE(tin->savetofile(file)) << tin->err();
    for (const auto& entry : std::filesystem::directory_iterator(root))
        if (entry.path().filename().string().find("surface") != std::string::npos) {
            EXPECT_EQ(entry.path().filename(), "surface.tin") << "no temporary file is left";
        }
    TTriangles3d loaded;
    ASSERT_TRUE(loaded.setFilename(file)) << loaded.err();
    EXPECT_EQ(loaded.filename(), file);
    EXPECT_EQ(loaded.fxy.size(), tin->fxy.size());
    EXPECT_EQ(loaded.tri.size(), tin->tri.size());
    EXPECT_EQ(loaded.edge.size(), tin->edge.size());
    // The places cover the data, a node, the ring's area (-50, 20) and a point beyond the ring
    // (500, 0).
    for (const xyrec& at : Txyvalues{{10, 10}, {40, 60}, {90, 50}, {-50, 20}, {500, 0}})
        EXPECT_NEAR(loaded.getZ(at.x, at.y), tin->getZ(at.x, at.y), 1e-9) << at.x << " " << at.y;
    // After loading, no nodes are counted as data, and the surface gives heights but no contours,
    // even for a level such as 5 that lies inside its range.
    EXPECT_EQ(loaded.dataCnt, 0);
    TpolyXyValues lines;
    EXPECT_FALSE(loaded.GetContour(5, lines));
    EXPECT_FALSE(tin->savetofile(path("no folder/surface.tin")));
}

TEST_F(TinTest, FilesThatNameMissingNodesAreRefusedWhole) {
    const std::string nodes = "[nodes]\n0=0,0,0\n1=10,0,0\n2=10,10,10\n";
    // The shared nodes are numbered 0 to 2, so 3, -1 and 7 name none. The other cases lack a
    // section or leave it empty.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"no nodes", "[triangles]\n0=0,1,2\n[edges]\n"},
        {"no triangles", nodes + "[edges]\n0=0,1\n"},
        {"an empty triangle section", nodes + "[triangles]\n\n[edges]\n"},
        {"an empty node section", "[nodes]\n[triangles]\n0=0,1,2\n"},
        {"triangle beyond", nodes + "[triangles]\n0=0,1,3\n[edges]\n"},
        {"negative node", nodes + "[triangles]\n0=0,-1,2\n[edges]\n"},
        {"edge beyond", nodes + "[triangles]\n0=0,1,2\n[edges]\n0=2,7\n"},
    };
    // One surface serves all the cases, so a load that changed it before failing would show in the
    // node count, the height or the file name.
    auto tin = surface(kSquare, false);
    for (const auto& c : cases) {
        EXPECT_FALSE(tin->setFilename(save("bad.tin", c.text))) << c.name;
        EXPECT_FALSE(tin->err().empty()) << c.name;
        EXPECT_EQ(tin->fxy.size(), 4u) << c.name;
        EXPECT_NEAR(tin->getZ(50, 50), 5, 1e-12) << c.name;
        EXPECT_TRUE(tin->filename().empty()) << c.name;
    }
    EXPECT_FALSE(tin->setFilename(path("missing.tin")));
    // The edges section may be absent, unlike nodes and triangles. These nodes lie on the plane z
    // = y, hence the height 5 at (9, 5).
    ASSERT_TRUE(tin->setFilename(save("good.tin", nodes + "[triangles]\n0=0,1,2\n")));
    EXPECT_NEAR(tin->getZ(9, 5), 5, 1e-12);
}

// What loading refuses is never written: a surface without triangles or nodes is not saved,
// and a file that stood there stays as it was.
TEST_F(TinTest, ASurfaceTheLoaderWouldRefuseIsNotWritten) {
    const struct {
        const char* name;
        Txyzvalues points;
    } cases[] = {
        {"no points", {}},
        {"two points, no triangle", {{0, 0, 1}, {10, 0, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Created before the surface, so that it is in place when setXyz triangulates.
        TreportRecorder reports;  // the triangulation reports too few nodes
        auto tin = surface(c.points, false);
        ASSERT_TRUE(tin->tri.empty());
        const std::string file = save("kept.tin", "old");
        EXPECT_FALSE(tin->savetofile(file));
        EXPECT_FALSE(tin->err().empty());
        // The old bytes show that the refusal came before the file was opened for writing or
        // replaced.
        EXPECT_EQ(readFileBytes(file), "old");
    }
}

}  // namespace
