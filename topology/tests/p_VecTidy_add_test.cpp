/*
 * Exercises edits of a polygon array: merging two neighbours, cutting objects with an open or
 * closed cutter, and trimming a new polygon to the space still free. The fixture points the editor
 * at one array, which every edit changes in place, and the editor then lists what it did in
 * deleted, newPolys and newlines. Test polygons carry a caption, a column value and a style
 * derived from one name, so a piece can be traced to its original after a split. Results are
 * mostly compared as sorted areas, which do not depend on the order in which pieces are stored.
 */
#include "topology/p_VecTidy_add.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/i_base_trig.h"
#include "topology/tests/topology_fixture.h"

namespace {

class AddPolyTest : public TopologyTest {
protected:
    void SetUp() override {
        TopologyTest::SetUp();
        // The column has to exist before polygon() writes its value into column 0. The editor
        // holds only a pointer to g, so a test can take the array away again.
        g.addColumn("name", "", 1);
        edit.g = &g;
    }
    // A polygon with a caption, a value and a style of its own.
    int polygon(TpolyXyView rings, const std::string& name) {
        // Objects are added at the end, so the first polygon of a test has index 0, the next 1,
        // and the tests use these numbers directly.
        Tgob& ob = *g.getItem(addPolygon(g, rings));
        ob.setCaption(name);
        ob.setcol(0, "v " + name);
        ob.styleNumber = 7;
        return static_cast<int>(ob.index);
    }
    double area(int i) { return polygonArea(g.getItem(i)->xy); }
    // The areas of the polygons alone (type 6), smallest first. Lines in the array are passed
    // over.
    std::vector<double> polygonAreas() {
        std::vector<double> areas;
        for (int i = 0; i < g.getcount(); ++i)
            if (g.getItem(i)->obType() == 6) areas.push_back(area(i));
        std::sort(areas.begin(), areas.end());
        return areas;
    }
    // True only if caption, column value and style all came over from the polygon or line of that
    // name.
    static bool inherits(const Tgob& ob, const std::string& name) {
        return ob.caption() == name && ob.getcol(0) == "v " + name && ob.styleNumber == 7;
    }

    TgobArray g;
    TAddPoly edit;
};

TEST_F(AddPolyTest, MergeAcrossASharedEdgeLeavesOnePolygonAtA) {
    polygon({square(0, 0, 10)}, "a");
    polygon({square(20, 0, 10)}, "apart");
    polygon({square(10, 0, 10)}, "b");
    // The polygon named apart lies between the two in the array. The union of 100 + 100 takes the
    // place of index 0, index 2 is removed, and apart keeps index 1. The extent has to follow the
    // new shape, hence x2 = 20.
    ASSERT_TRUE(edit.merge(0, 2));
    ASSERT_EQ(g.getcount(), 2);
    EXPECT_DOUBLE_EQ(area(0), 200);
    EXPECT_EQ(g.getItem(0)->caption(), "a");
    EXPECT_DOUBLE_EQ(g.getItem(0)->x2, 20);
    EXPECT_EQ(edit.deleted, (TiList{2}));
    EXPECT_EQ(g.getItem(1)->caption(), "apart");
}

TEST_F(AddPolyTest, MergeOfAPolygonWithItselfOrAnOverlappingOneChangesNothing) {
    polygon({square(0, 0, 10)}, "a");
    polygon({square(5, 5, 10)}, "b");
    polygon({square(40, 0, 10)}, "c");
    // In turn: a polygon with itself, an overlapping pair both ways round, a pair that does not
    // touch, and an index past the end. Each must be refused before anything in the array has
    // changed.
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {0, 2}, {0, 9}}) {
        SCOPED_TRACE(std::to_string(a) + " " + std::to_string(b));
        EXPECT_FALSE(edit.merge(a, b));
        EXPECT_EQ(g.getcount(), 3);
        EXPECT_EQ(polygonAreas(), (std::vector<double>{100, 100, 100}));
        EXPECT_TRUE(edit.deleted.empty());
    }
}

TEST_F(AddPolyTest, AClosedCutterFromOutsideAddsOnlyItsPartsOutsideThePolygons) {
    polygon({square(0, 0, 10)}, "a");
    polygon({square(10, 0, 10)}, "b");
    // From outside, over both squares' upper halves and beyond.
    ASSERT_TRUE(edit.cut(square(-5, 5, 30), false));
    EXPECT_DOUBLE_EQ(area(0), 100);
    EXPECT_DOUBLE_EQ(area(1), 100);
    double added = 0;
    for (const Tgob* ob : edit.newPolys) {
        EXPECT_TRUE(ob->caption().empty());
        added += polygonArea(ob->xy);
    }
    EXPECT_DOUBLE_EQ(added, 30 * 30 - 2 * 50);
    EXPECT_EQ(g.getcount(), 2 + static_cast<int>(edit.newPolys.size()));
}

TEST_F(AddPolyTest, AClosedCutterStartedInAPolygonSplitsIt) {
    polygon({square(0, 0, 10)}, "p");
    // From inside P out over its right side.
    ASSERT_TRUE(edit.cut(square(5, 2, 10), false));
    EXPECT_EQ(polygonAreas(), (std::vector<double>{40, 60, 60}));
    // P's pieces carry its attributes; the part outside it is a plain polygon.
    double ofP = 0;
    for (int i = 0; i < g.getcount(); ++i)
        if (inherits(*g.getItem(i), "p")) ofP += area(i);
        else EXPECT_TRUE(g.getItem(i)->caption().empty());
    EXPECT_NEAR(ofP, 100, 1e-9);
    EXPECT_EQ(edit.newPolys.size(), 2u);
}

TEST_F(AddPolyTest, AClosedCutterWhollyInsideAPolygonSplitsItIntoTheRingAndTheIsland) {
    for (const bool retain : {false, true}) {
        SCOPED_TRACE(retain);
        // The next polygon writes column 0 again, so the column added in SetUp has to outlast
        // clearObjects.
        g.clearObjects();
        polygon({square(0, 0, 10)}, "p");
        // The cutter is given in the opposite direction to the polygon, which must make no
        // difference. The island is 4 * 4 = 16 and the ring round it 100 - 16 = 84, whatever
        // retain says.
        ASSERT_TRUE(edit.cut(reversed(square(3, 3, 4)), retain));
        EXPECT_EQ(polygonAreas(), (std::vector<double>{16, 84}));
        ASSERT_EQ(g.getcount(), 2);
        EXPECT_TRUE(inherits(*g.getItem(0), "p"));
        EXPECT_TRUE(inherits(*g.getItem(1), "p"));
        EXPECT_EQ(edit.newPolys, (std::vector<Tgob*>{g.getItem(1)}));
    }
}

TEST_F(AddPolyTest, APolygonWhollyInsideACutterStartedInAnotherStays) {
    polygon({square(0, 0, 10)}, "start");
    polygon({square(20, 2, 4)}, "inside");
    // From inside the first square round the second.
    const Txyvalues cutter{{5, 5}, {5, 8}, {30, 8}, {30, 0}, {5, 0.5}, {5, 5}};
    // Only the polygon the cutter starts in is split. The second square lies wholly inside the
    // cutter and keeps its vertices and its caption.
    ASSERT_TRUE(edit.cut(cutter, false));
    EXPECT_EQ(g.getItem(1)->xy, (TpolyXyValues{square(20, 2, 4)}));
    EXPECT_EQ(g.getItem(1)->caption(), "inside");
}

TEST_F(AddPolyTest, AnOpenCutterSplitsLinesAndPolygonsItCrosses) {
    const int line = addObject(g, 2, {{0, 20}, {10, 20}, {20, 20}});
    g.getItem(line)->setCaption("road");
    g.getItem(line)->setcol(0, "v road");
    g.getItem(line)->styleNumber = 7;
    polygon({square(0, 0, 10)}, "p");
    // The cutter runs along x = 5. The first piece of the road stays in the original object and
    // ends at the cut, the rest becomes a new line starting at exactly the same point, and the
    // square falls into two halves of 50.
    ASSERT_TRUE(edit.cut({{5, -5}, {5, 25}}, false));
    ASSERT_EQ(edit.newlines.size(), 1u);
    EXPECT_TRUE(inherits(*edit.newlines[0], "road"));
    EXPECT_EQ(g.getItem(line)->xy[0].back(), (xyrec{5, 20}));
    EXPECT_EQ(edit.newlines[0]->xy[0].front(), (xyrec{5, 20}));
    EXPECT_EQ(polygonAreas(), (std::vector<double>{50, 50}));
    ASSERT_EQ(edit.newPolys.size(), 1u);
    EXPECT_TRUE(inherits(*edit.newPolys[0], "p"));
}

TEST_F(AddPolyTest, ACutterIsARingOnlyRoundSomeArea) {
    polygon({square(0, 0, 10)}, "p");
    // Ends within the tolerance of each other: the ring is closed exactly.
    const TequalityGuard tolerance(0.01);
    // The last point is 0.005 from the first, inside the tolerance of 0.01, so this counts as a
    // ring of 2 * 2 = 4 and leaves 96 of the square.
    ASSERT_TRUE(edit.cut({{2, 2}, {2, 4}, {4, 4}, {4, 2}, {2.005, 2}}, false));
    for (int i = 0; i < g.getcount(); ++i)
        for (const Txyvalues& ring : g.getItem(i)->xy) EXPECT_EQ(ring.front(), ring.back());
    EXPECT_EQ(polygonAreas(), (std::vector<double>{4, 96}));
    // Points along a line that come back within the tolerance enclose nothing: no hole, no island.
    g.clearObjects();
    polygon({square(0, 0, 10)}, "p");
    // The ends are only 0.001 apart in x and y, but all the points lie on y = x. Closeness of the
    // ends is therefore not enough to make a ring: it must also enclose some area.
    EXPECT_FALSE(edit.cut({{5, 5}, {5.002, 5.002}, {5.004, 5.004}, {5.003, 5.003}, {5.001, 5.001}}, true));
    EXPECT_EQ(g.getcount(), 1);
    EXPECT_EQ(g.getItem(0)->xy.size(), 1u);
}

TEST_F(AddPolyTest, ACutThatMeetsNothingAddsAClosedCutterAsAPolygon) {
    EXPECT_TRUE(edit.cut(reversed(square(0, 0, 5)), false));
    ASSERT_EQ(g.getcount(), 1);
    // ringArea is signed. The cutter came in reversed, so a positive 25 shows that the new polygon
    // is stored in the direction of square().
    EXPECT_DOUBLE_EQ(ringArea(g.getItem(0)->xy[0]), 25);
    // An open cutter that crosses nothing has no area to add, so the call reports no change.
    EXPECT_FALSE(edit.cut({{0, 10}, {5, 10}}, false));
    // Without an array both edits return false and do nothing.
    edit.g = nullptr;
    EXPECT_FALSE(edit.cut(square(0, 0, 5), false));
    EXPECT_FALSE(edit.trim(square(0, 0, 5), false));
}

TEST_F(AddPolyTest, TrimClosesOpenRingsAndAddsNoShapeWithoutArea) {
    EXPECT_FALSE(edit.trim(Txyvalues{{0, 0}, {10, 10}}, false));
    // Closing the two-point line gives a ring that runs out and back over itself, without area.
    EXPECT_FALSE(edit.trim(Txyvalues{{0, 0}, {10, 10}, {0, 0}}, false));
    EXPECT_EQ(g.getcount(), 0);
    ASSERT_TRUE(edit.trim(Txyvalues{{0, 0}, {0, 10}, {10, 10}}, false));
    ASSERT_EQ(g.getcount(), 1);
    EXPECT_EQ(g.getItem(0)->xy[0], (Txyvalues{{0, 0}, {0, 10}, {10, 10}, {0, 0}}));
    // One coordinate that is not a number makes trim and cut refuse the whole shape, and the array
    // keeps its single polygon.
    EXPECT_FALSE(edit.trim(Txyvalues{{0, 0}, {0, std::nan("")}, {10, 10}, {0, 0}}, false));
    EXPECT_FALSE(edit.cut(Txyvalues{{0, 0}, {0, std::nan("")}, {10, 10}, {0, 0}}, false));
    EXPECT_EQ(g.getcount(), 1);
}

TEST_F(AddPolyTest, TrimInsideAnExistingPolygonAddsNothing) {
    polygon({square(0, 0, 10)}, "p");
    for (const bool cutOriginals : {false, true}) {
        SCOPED_TRACE(cutOriginals);
        // All of the new square is already covered, so nothing is left to add. The existing
        // polygon is not cut either, even when cutting the originals was asked for.
        EXPECT_FALSE(edit.trim(square(2, 2, 3), cutOriginals));
        EXPECT_EQ(g.getcount(), 1);
        EXPECT_TRUE(edit.newPolys.empty());
    }
}

TEST_F(AddPolyTest, APolygonInsideTheTrimmedOneBecomesItsHole) {
    polygon({square(2, 2, 3)}, "small");
    ASSERT_TRUE(edit.trim(square(0, 0, 10), false));
    ASSERT_EQ(edit.newPolys.size(), 1u);
    const Tgob& added = *edit.newPolys[0];
    ASSERT_EQ(added.xy.size(), 2u);
    EXPECT_LT(ringArea(added.xy[1]), 0);
    // The new square keeps its full outline of 100 and gives up the 3 * 3 already taken, 91 in
    // all. The hole runs against the outer ring, hence its negative area.
    EXPECT_DOUBLE_EQ(polygonArea(added.xy), 91);
    EXPECT_TRUE(added.caption().empty());
}

TEST_F(AddPolyTest, TrimTakesOnlyTheSpaceNoPolygonCovers) {
    polygon({square(0, 0, 10)}, "a");
    polygon({square(10, 0, 10)}, "b");
    // The new square spans 5 to 15 both ways and overlaps each neighbour by 5 * 5, so 100 - 50 =
    // 50 is free. The two originals stay whole.
    ASSERT_TRUE(edit.trim(square(5, 5, 10), false));
    EXPECT_EQ(polygonAreas(), (std::vector<double>{50, 100, 100}));
    // With the originals cut, the overlapped polygons give way along its boundary.
    g.clearObjects();
    polygon({square(0, 0, 10)}, "a");
    // Here the overlap of 25 is split off the original, leaving 75 of it, and the new polygon gets
    // its own 75 outside. Both pieces of the original keep its attributes.
    ASSERT_TRUE(edit.trim(square(5, 5, 10), true));
    EXPECT_EQ(polygonAreas(), (std::vector<double>{25, 75, 75}));
    int fromA = 0;
    for (int i = 0; i < g.getcount(); ++i) fromA += inherits(*g.getItem(i), "a");
    EXPECT_EQ(fromA, 2);
}

}  // namespace

namespace {

TEST_F(AddPolyTest, PiecesOfATrimmedPolygonCutEveryPartOfAnOriginal) {
    // A U round the foot of a bar; the trimmed square crosses both, so the bar splits it in
    // two before the U is reached, and each piece cuts a different part of the U.
    polygon({{{0, 0}, {0, 10}, {4, 10}, {4, 2}, {6, 2}, {6, 10}, {10, 10}, {10, 0}, {0, 0}}}, "u");
    polygon({{{4, 2}, {4, 20}, {6, 20}, {6, 2}, {4, 2}}}, "bar");
    ASSERT_TRUE(edit.trim(square(0, 5, 10), true));
    const std::vector<double> areas = polygonAreas();
    double total = 0;
    for (const double a : areas) total += a;
    // The U is 100 less the slot of 2 * 8, the bar 2 * 18 = 36. The new square adds only what lies
    // above y = 10 beside the bar, two pieces of 4 * 5 = 20.
    EXPECT_DOUBLE_EQ(total, 84 + 36 + 40);  // the union: nothing overlaps
    EXPECT_EQ(areas.size(), 3u + 3u + 2u);  // the U and the bar in three parts each, two pieces
    double ofU = 0;
    for (int i = 0; i < g.getcount(); ++i)
        if (inherits(*g.getItem(i), "u")) ofU += area(i);
    // The U ends as two arm tops of 20 each and a foot of 44, all still carrying its attributes.
    EXPECT_DOUBLE_EQ(ofU, 84);
}

}  // namespace
