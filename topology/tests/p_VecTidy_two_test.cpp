#include "topology/p_VecTidy_two.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "foundation/i_base_trig.h"
#include "topology/tests/topology_fixture.h"

namespace {

class TwoPolysTest : public TopologyTest {
protected:
    TTwoPolys two;
};

std::vector<double> areasOf(const TpolyPolyXYvalues& polys) {
    std::vector<double> areas;
    for (const TpolyXyValues& p : polys) areas.push_back(polygonArea(p));
    std::sort(areas.begin(), areas.end());
    return areas;
}

TEST_F(TwoPolysTest, SquaresSharingAnEdgeTouchAndUniteIntoTheRectangle) {
    two.load({square(0, 0, 10)}, {square(10, 0, 10)});
    EXPECT_TRUE(two.touches());
    EXPECT_FALSE(two.intersects());
    TpolyXyValues united;
    ASSERT_TRUE(two.Union(united));
    ASSERT_EQ(united.size(), 1u);
    EXPECT_DOUBLE_EQ(polygonArea(united), 200);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    sharedToolbox().bounds(x1, y1, x2, y2, united);
    EXPECT_EQ((std::vector<double>{x1, y1, x2, y2}), (std::vector<double>{0, 0, 20, 10}));
    EXPECT_GT(ringArea(united[0]), 0);
}

TEST_F(TwoPolysTest, OverlappingSquaresIntersectAndGiveTheirParts) {
    two.load({square(0, 0, 10)}, {square(5, 5, 10)});
    EXPECT_TRUE(two.intersects());
    EXPECT_FALSE(two.touches());
    EXPECT_FALSE(two.AinB());
    EXPECT_FALSE(two.BinA());
    TpolyXyValues united;
    EXPECT_FALSE(two.Union(united));
    EXPECT_TRUE(united.empty());
    TpolyPolyXYvalues polys;
    ASSERT_TRUE(two.Aonly(polys));
    EXPECT_EQ(areasOf(polys), (std::vector<double>{75}));
    ASSERT_TRUE(two.AorAandBonly(polys));
    EXPECT_EQ(areasOf(polys), (std::vector<double>{25, 75}));
    ASSERT_TRUE(two.BorAandBonly(polys));
    EXPECT_EQ(areasOf(polys), (std::vector<double>{25, 75}));
}

TEST_F(TwoPolysTest, ASquareInsideALargerOneIsInIt) {
    struct Case {
        const char* name;
        TpolyXyValues a, b;
        bool ainb, bina;
    };
    const Case cases[] = {
        {"small first", {square(2, 2, 3)}, {square(0, 0, 10)}, true, false},
        {"large first", {square(0, 0, 10)}, {square(2, 2, 3)}, false, true},
        {"small first, anticlockwise", {reversed(square(2, 2, 3))}, {reversed(square(0, 0, 10))}, true, false},
        {"sharing a corner and an edge", {square(0, 0, 3)}, {square(0, 0, 10)}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        two.load(c.a, c.b);
        EXPECT_TRUE(two.intersects());
        EXPECT_EQ(two.AinB(), c.ainb);
        EXPECT_EQ(two.BinA(), c.bina);
        EXPECT_FALSE(two.touches());
    }
}

TEST_F(TwoPolysTest, ALineAcrossAPolygonCutsItInTwo) {
    two.load({square(0, 0, 10)}, {{{-5, 4}, {15, 6}}});
    EXPECT_TRUE(two.intersects());
    TpolyPolyXYvalues polys;
    ASSERT_TRUE(two.AorAandBonly(polys));
    EXPECT_EQ(polys.size(), 2u);
    EXPECT_NEAR(polygonArea(polys[0]) + polygonArea(polys[1]), 100, 1e-9);
    EXPECT_FALSE(two.BorAandBonly(polys));
    // A line that only reaches into the polygon leaves it whole, and so does one beside a
    // polygon with a hole.
    two.load({square(0, 0, 10)}, {{{-5, 4}, {5, 6}}});
    EXPECT_FALSE(two.intersects());
    two.load({square(0, 0, 10), reversed(square(3, 3, 4))}, {{{-5, 4}, {-1, 6}}});
    EXPECT_FALSE(two.intersects());
    two.load({square(0, 0, 10), reversed(square(3, 3, 4))}, {{{-5, 4}, {15, 6}}});
    EXPECT_TRUE(two.intersects());
}

TEST_F(TwoPolysTest, AnASideLoadWithNothingOfBNearMakesNoRegions) {
    struct Case {
        const char* name;
        TpolyXyValues b;
        bool inside;
    };
    const Case cases[] = {
        {"B round the box", {square(-100, -100, 300)}, true},
        {"B elsewhere", {square(50, 50, 10)}, false},
        {"B a line round the box", {{{-100, -100}, {-100, 200}, {200, 200}, {200, -100}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        two.loadForA({square(0, 0, 10)}, c.b, 0, 0, 10, 10);
        EXPECT_EQ(two.AinB(), c.inside);
        EXPECT_EQ(two.intersects(), c.inside);
        EXPECT_EQ(two.regions(), nullptr);
        TpolyPolyXYvalues polys;
        EXPECT_FALSE(two.AorAandBonly(polys));
    }
}

TEST_F(TwoPolysTest, AnASideLoadUsesOnlyBsBoundaryNearTheBox) {
    // B a large polygon whose edge runs through A; its far side is out of reach of the box.
    TpolyXyValues b{{{5, -1000}, {5, 1000}, {1000, 1000}, {1000, -1000}, {5, -1000}}};
    two.loadForA({square(0, 0, 10)}, b, 0, 0, 10, 10);
    EXPECT_TRUE(two.intersects());
    TpolyPolyXYvalues polys;
    ASSERT_TRUE(two.Aonly(polys));
    EXPECT_EQ(areasOf(polys), (std::vector<double>{50}));
    ASSERT_TRUE(two.BorAandBonly(polys));
    EXPECT_EQ(areasOf(polys), (std::vector<double>{50}));
}

TEST_F(TwoPolysTest, AShapeIsALineOnlyWhenItIsOneOpenChain) {
    // A closed ring across A is a polygon: its inside is B (only its boundary near A is used).
    two.loadForA({square(0, 0, 10)}, square(5, 5, 10), 0, 0, 10, 10);
    TpolyPolyXYvalues polys;
    ASSERT_TRUE(two.BorAandBonly(polys));
    EXPECT_EQ(areasOf(polys), (std::vector<double>{25}));
    // The same points left open are a line, which is in no region.
    Txyvalues open = square(5, 5, 10);
    open.pop_back();
    two.loadForA({square(0, 0, 10)}, open, 0, 0, 10, 10);
    EXPECT_FALSE(two.BorAandBonly(polys));
}

TEST_F(TwoPolysTest, APolygonWithAHoleDoesNotTouchAPolygonApart) {
    // The hole's boundary has regions on both sides, but none of B.
    two.load({square(0, 0, 10), reversed(square(3, 3, 4))}, {square(20, 0, 10)});
    EXPECT_FALSE(two.touches());
    TpolyXyValues united;
    EXPECT_FALSE(two.Union(united));
    // An island in the hole touches along the hole's boundary; the union fills the hole.
    two.load({square(0, 0, 10), reversed(square(3, 3, 4))}, {square(3, 3, 4)});
    EXPECT_TRUE(two.touches());
    ASSERT_TRUE(two.Union(united));
    EXPECT_EQ(united.size(), 1u);
    EXPECT_DOUBLE_EQ(polygonArea(united), 100);
}

TEST_F(TwoPolysTest, SquaresTouchingAcrossANotchUniteRoundTheGapTheyEnclose) {
    // A U and a bar across its opening: the gap between them is a hole of the union.
    const TpolyXyValues u{{{0, 0}, {0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {3, 3}, {3, 0}, {0, 0}}};
    two.load(u, {square(0, 3, 3)});
    EXPECT_TRUE(two.touches());
    TpolyXyValues united;
    ASSERT_TRUE(two.Union(united));
    ASSERT_EQ(united.size(), 2u);
    EXPECT_DOUBLE_EQ(polygonArea(united), 7 + 9);
    EXPECT_LT(ringArea(united[1]), 0);
}

TEST_F(TwoPolysTest, AnOutlineThroughAJunctionStillUnites) {
    // B shares a stretch of A's right side and touches A's top at one point, where the gap
    // between them (a hole of the union) meets the outline.
    const TpolyXyValues b{{{10, 0}, {10, 2}, {12, 2}, {12, 12}, {6, 12}, {5, 10}, {4, 12}, {0, 12}, {0, 14},
                           {14, 14}, {14, 0}, {10, 0}}};
    two.load({square(0, 0, 10)}, b);
    EXPECT_TRUE(two.touches());
    TpolyXyValues united;
    ASSERT_TRUE(two.Union(united));
    EXPECT_EQ(united.size(), 2u);
    EXPECT_DOUBLE_EQ(polygonArea(united), 100 + polygonArea(b));
    for (const Txyvalues& ring : united) EXPECT_EQ(ring.front(), ring.back());
}

TEST_F(TwoPolysTest, TheCallersToleranceIsLeftAsItWas) {
    const TequalityGuard wide(0.5);
    two.load({square(0, 0, 10)}, {square(5, 5, 10)});
    EXPECT_EQ(trig->equality, 0.5);
}

// Two combs crossing make many regions, more than are tested plainly before a polygon is
// prepared: each is labelled by where its seed lies in A and in B.
TEST_F(TwoPolysTest, ManyRegionsAreLabelledByWhereTheirSeedsLie) {
    const auto comb = [](double x0, double y0, bool across, int teeth) {
        Txyvalues ring;
        const auto at = [&](double u, double v) { ring.push_back(across ? xyrec{x0 + v, y0 + u} : xyrec{x0 + u, y0 + v}); };
        at(0, 0);
        for (int t = 0; t < teeth; ++t) {
            at(4 * t, 40);
            at(4 * t + 2, 40);
            at(4 * t + 2, 4);
            at(4 * t + 4, 4);
        }
        at(4 * teeth, 0);
        at(0, 0);
        if (sharedToolbox().area(ring) < 0) std::reverse(ring.begin(), ring.end());
        return ring;
    };
    const TpolyXyValues a{comb(0, 0, false, 9)}, b{comb(-1, 1, true, 9)};
    two.load(a, b);
    ASSERT_TRUE(two.intersects());
    const TgobArray& regions = *two.regions();
    EXPECT_GT(regions.getcount(), 40);
    int both = 0;
    for (int i = 0; i < regions.getcount(); ++i) {
        const Tgob& region = *regions.getItem(i);
        ASSERT_NE(region.seedx(), Tgob::noSeed);
        const int expected = (sharedToolbox().inPolygon(region.seedx(), region.seedy(), a) ? TTwoPolys::inAonly : 0) +
                             (sharedToolbox().inPolygon(region.seedx(), region.seedy(), b) ? TTwoPolys::inBonly : 0);
        EXPECT_EQ(region.styleNumber, expected) << i;
        both += expected == TTwoPolys::inBoth;
    }
    EXPECT_GT(both, 16);
}

}  // namespace
