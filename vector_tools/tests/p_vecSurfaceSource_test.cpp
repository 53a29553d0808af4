/*
 * Checks how a layer becomes the height points of a surface, and which cell size and contour
 * interval are proposed for it. A source is made for points or for contours, load reads the layer,
 * and points then builds the list from the same layer. The choice of height, by fromZ and field,
 * and the cell size may change between two builds. The layers' bounds are updated before load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "vecact_fixture.h"
#include "vector/i_Dra_layer.h"
#include "vector_tools/p_vecSurfaceSource.h"

namespace {

class SurfaceSourceTest : public VecActTest {
protected:
    // Returns the same object, so that a column value can be set in the same expression.
    static Tgob& withZ(Tgob& gob, double z) {
        gob.setZ(z);
        return gob;
    }
};

}  // namespace

TEST_F(SurfaceSourceTest, DefaultCellAndIntervalAreTheNeatNumbersNotBelowTheirShare) {
    // The rows fit a fiftieth of the side, rounded up to the next neat number: 60 / 50 = 1.2 gives
    // 1.25, and 12.4 / 50 = 0.248 gives 0.25. The intervals fit a twenty-fifth of the height
    // range: 3000 / 25 = 120 gives 125.
    const struct {
        double side, cell;
    } cells[] = {{1000, 25}, {4000, 100}, {50, 1}, {60, 1.25}, {12.4, 0.25}};
    for (const auto& c : cells) EXPECT_DOUBLE_EQ(TsurfaceSource::defaultCell(c.side), c.cell) << c.side;
    const struct {
        double minz, maxz, interval;
    } intervals[] = {{0, 100, 5}, {10, 35, 1}, {0, 3000, 125}, {-50, 200, 10}};
    for (const auto& c : intervals)
        EXPECT_DOUBLE_EQ(TsurfaceSource::defaultInterval(c.minz, c.maxz), c.interval) << c.maxz;
}

TEST_F(SurfaceSourceTest, PointsKeepTheHeightOfTheirOwnObjectBySource) {
    TgobArray g;
    g.addColumn("height", "", 1);
    withZ(add(g, 1, {{0, 0}}, 0, "12.5"), 3).setcol(0, "7");
    withZ(add(g, 2, {{0, 0}, {1000, 500}}, 0, "99"), 50);  // not a point
    withZ(add(g, 1, {{1000, 500}}, 0, "abc"), 4).setcol(0, "x");
    withZ(add(g, 1, {{400, 200}}, 0, "-2"), 5).setcol(0, "1e2");
    g.updateBounds();
    TsurfaceSource source(TsurfaceSource::fromPoints);
    source.load(g);
    EXPECT_EQ(source.cellsize, 0);
    ASSERT_EQ(source.fields.count(), 2);
    EXPECT_EQ(source.fields[0], "use default caption");
    EXPECT_EQ(source.fields[1], "height");
    EXPECT_DOUBLE_EQ(TsurfaceSource::defaultCell(source.largerSide()), 25);
    const struct {
        bool fromZ;
        int field;
        double heights[3];
    } cases[] = {{true, 0, {3, 4, 5}}, {false, 0, {12.5, 0, -2}}, {false, 1, {7, 0, 100}}};
    for (const auto& c : cases) {
        source.fromZ = c.fromZ;
        source.field = c.field;
        const Txyzvalues xyz = source.points(g);
        ASSERT_EQ(xyz.size(), 3u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(xyz[i].z, c.heights[i]) << c.fromZ << c.field << i;
        // The line between the first two points is skipped. The second height must still go with
        // the second point's position, not slip to another object.
        EXPECT_EQ(xyz[1].x, 1000);
        EXPECT_EQ(xyz[1].y, 500);
    }
}

TEST_F(SurfaceSourceTest, ContoursAreResampledToHalfTheCellJitteredApartAndTheSameEachBuild) {
    TgobArray g;
    withZ(add(g, 2, {{0, 0}, {4000, 0}, {4000, 2000}}), 10);
    withZ(add(g, 2, {{0, 0}, {0, 2000}}), 20);  // shares its first vertex with the other
    add(g, 1, {{10, 10}});                      // a point is no contour
    g.updateBounds();
    TsurfaceSource source(TsurfaceSource::fromContours);
    source.load(g);
    EXPECT_DOUBLE_EQ(source.cellsize, 100);
    const Txyzvalues xyz = source.points(g);
    // The lines measure 4000 + 2000 + 2000, and steps of half the cell, 50, make 80 + 40 + 40 =
    // 160 points at least.
    ASSERT_GT(xyz.size(), 4000u / 50 + 2000 / 50 + 2000 / 50);
    std::set<std::pair<double, double>> seen;
    for (std::size_t i = 0; i < xyz.size(); ++i) {
        EXPECT_TRUE(seen.insert({xyz[i].x, xyz[i].y}).second) << "two points at " << xyz[i].x << " " << xyz[i].y;
        EXPECT_LE(xyz[i].x, 4000);
        EXPECT_LE(xyz[i].y, 2000);
        EXPECT_GE(xyz[i].x, -1e-4);
        // The two contours have different heights, so equal heights mean both points come from the
        // same line; the jump from one line to the next is not measured.
        if (i > 0 && xyz[i].z == xyz[i - 1].z) {
            EXPECT_LE(std::hypot(xyz[i].x - xyz[i - 1].x, xyz[i].y - xyz[i - 1].y), 50 + 1e-3);
        }
    }
    EXPECT_EQ(source.points(g), xyz);  // a second build gives the same points
    // A refused entry leaves the cell at 100. With 250 the step grows to 125, so fewer points come
    // out.
    EXPECT_FALSE(source.typeCell("4"));  // not above 4000 / 1000
    EXPECT_FALSE(source.typeCell("abc"));
    EXPECT_DOUBLE_EQ(source.cellsize, 100);
    EXPECT_TRUE(source.typeCell("250"));
    EXPECT_LT(source.points(g).size(), xyz.size());
}
