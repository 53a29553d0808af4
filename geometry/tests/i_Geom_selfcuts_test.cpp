#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/i_base_trig.h"
#include "foundation/testing/failing_allocation.h"
#include "foundation/testing/report_recorder.h"
#include "geom_fixture.h"

namespace {

const Txyvalues kEight = {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}};

Txyvalues anticlockwise(double x0, double y0, double size) { return reversed(square(x0, y0, size)); }

}  // namespace

TEST_F(GeomTest, FigureOfEightCutsItself) {
    EXPECT_TRUE(man.selfCuts(kEight));
    Tdlist u;
    ASSERT_TRUE(man.selfcuts(kEight, u));
    EXPECT_EQ(u, (Tdlist{0.5, 2.5}));
    Txyvalues cut = kEight;
    man.applySelfCuts(cut, u);
    EXPECT_EQ(cut, (Txyvalues{{0, 0}, {5, 5}, {10, 10}, {10, 0}, {5, 5}, {0, 10}, {0, 0}}));
}

TEST_F(GeomTest, ClosedAndOpenChainsThatDoNotCutThemselves) {
    Tdlist u;
    for (const Txyvalues& chain : {square(0, 0, 10), Txyvalues{{0, 0}, {1, 1}, {2, 0}, {3, 1}}, Txyvalues{}}) {
        EXPECT_FALSE(man.selfCuts(chain));
        EXPECT_FALSE(man.selfcuts(chain, u));
        EXPECT_TRUE(u.empty());
    }
}

TEST_F(GeomTest, ApplySelfCutsRescalesCutsOnOneSegment) {
    Txyvalues xy = {{0, 0}, {10, 0}, {10, 10}};
    man.applySelfCuts(xy, {0.25, 0.5, 1.5, 2});  // 2 is a vertex: nothing to insert
    EXPECT_EQ(xy, (Txyvalues{{0, 0}, {2.5, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}}));
}

TEST_F(GeomTest, NewLinkBetweenVerticesCrossingTheChain) {
    // Round a square, then straight across it.
    const Txyvalues chain = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}, {20, 5}};
    EXPECT_TRUE(man.selfCuts(chain, 3, 1));  // the diagonal crosses the last segment
    EXPECT_FALSE(man.selfCuts(chain, 2, 4));
    EXPECT_FALSE(man.selfCuts(chain, -1, 2));
    EXPECT_FALSE(man.selfCuts(chain, 1, 6));
}

TEST_F(GeomTest, RingLinkTestsTheOtherRings) {
    const TpolyXyValues polygon = {square(0, 0, 10), anticlockwise(4, 4, 2)};
    EXPECT_FALSE(man.selfCuts(polygon, 0, 1, 2));
    // The hole's segment from vertex 1 to 2, and its last segment, against the outer ring.
    TpolyXyValues poking = polygon;
    poking[1][1] = {11, 5};
    EXPECT_TRUE(man.selfCuts(poking, 1, 1, 1));
    poking = polygon;
    poking[1][3] = {-1, 5};
    EXPECT_TRUE(man.selfCuts(poking, 1, -1, -1));
    EXPECT_FALSE(man.selfCuts(polygon, 5, 0, 1));
}

TEST_F(GeomTest, PolygonCutsWithinAndBetweenRings) {
    EXPECT_FALSE(man.selfCuts(TpolyXyValues{square(0, 0, 10), anticlockwise(4, 4, 2)}));
    EXPECT_TRUE(man.selfCuts(TpolyXyValues{square(0, 0, 10), kEight}));
    EXPECT_TRUE(man.selfCuts(TpolyXyValues{square(0, 0, 10), anticlockwise(8, 4, 4)}));

    TpolyDlist u;
    EXPECT_FALSE(man.selfcuts(TpolyXyValues{kEight}, u));
    ASSERT_EQ(u.size(), 1u);
    const TpolyXyValues overlapping = {square(0, 0, 10), anticlockwise(8, 4, 4), square(50, 50, 1)};
    man.assumeBounds = false;
    ASSERT_TRUE(man.selfcuts(overlapping, u));
    EXPECT_FALSE(man.assumeBounds);  // restored
    ASSERT_EQ(u.size(), 3u);
    // The outer square's right side (segment 2, downwards) is crossed at y = 8 and y = 4.
    ASSERT_EQ(u[0].size(), 2u);
    EXPECT_NEAR(u[0][0], 2.2, 1e-12);
    EXPECT_NEAR(u[0][1], 2.6, 1e-12);
    ASSERT_EQ(u[1].size(), 2u);
    EXPECT_NEAR(u[1][0], 0.5, 1e-12);
    EXPECT_NEAR(u[1][1], 2.5, 1e-12);
    EXPECT_TRUE(u[2].empty());
}

TEST_F(GeomTest, SplitIntoLoopsPeelsOffTheLoopItCloses) {
    // Up, right, down, then back left across the first segment.
    const Txyvalues chain = {{0, 0}, {0, 10}, {10, 10}, {10, 5}, {-5, 5}};
    TpolyXyValues pxy;
    ASSERT_TRUE(man.splitIntoLoops(chain, pxy));
    ASSERT_EQ(pxy.size(), 2u);
    EXPECT_EQ(pxy[0], (Txyvalues{{0, 0}, {0, 5}, {-5, 5}}));
    EXPECT_EQ(pxy[1], (Txyvalues{{0, 5}, {0, 10}, {10, 10}, {10, 5}, {0, 5}}));
    EXPECT_FALSE(man.polyIntersect->excludeends);

    EXPECT_FALSE(man.splitIntoLoops(Txyvalues{{0, 0}, {1, 1}, {2, 0}}, pxy));
    EXPECT_EQ(pxy.size(), 1u);
    EXPECT_FALSE(man.splitIntoLoops(Txyvalues{{0, 0}, {0, 10}, {10, 10}, {10, 0}}, pxy));
    EXPECT_EQ(pxy.size(), 1u);
    pxy = {{{1, 1}}};
    EXPECT_FALSE(man.splitIntoLoops(Txyvalues{{0, 0}, {1, 1}}, pxy));
    EXPECT_EQ(pxy.size(), 1u);  // untouched
}

TEST_F(GeomTest, SplitIntoLoopsWithTwoCrossingsOnOneSegment) {
    // A zigzag, then straight down across its two lower runs.
    const Txyvalues chain = {{0, 0}, {10, 0}, {10, 2}, {0, 2}, {0, 4}, {5, 4}, {5, -1}};
    TpolyXyValues pxy;
    ASSERT_TRUE(man.splitIntoLoops(chain, pxy));
    EXPECT_EQ(pxy, (TpolyXyValues{{{0, 0}, {5, 0}, {5, -1}},
                                  {{5, 2}, {0, 2}, {0, 4}, {5, 4}, {5, 2}},
                                  {{5, 0}, {10, 0}, {10, 2}, {5, 2}, {5, 0}}}));
    double total = 0;
    for (const Txyvalues& ring : pxy) total += man.linelength(ring);
    EXPECT_NEAR(total, man.linelength(chain), 1e-9);
}

TEST_F(GeomTest, CheckClockwiseRepairsOrientation) {
    TpolyXyValues polygon = {anticlockwise(0, 0, 10), square(4, 4, 2)};
    man.CheckClockwise(polygon);
    EXPECT_EQ(polygon[0], square(0, 0, 10));
    EXPECT_EQ(polygon[1], anticlockwise(4, 4, 2));
    man.CheckClockwise(polygon);  // already right
    EXPECT_EQ(polygon[0], square(0, 0, 10));

    TpolyXyValues order = {square(4, 4, 2), anticlockwise(0, 0, 10)};
    man.CheckClockwiseAndOrder(order);
    EXPECT_EQ(order, (TpolyXyValues{square(0, 0, 10), anticlockwise(4, 4, 2)}));
    TpolyXyValues single = {anticlockwise(0, 0, 3)};
    man.CheckClockwiseAndOrder(single);
    EXPECT_EQ(single[0], square(0, 0, 3));
}

TEST_F(GeomTest, CheckPolygonNestsOrientsAndOrders) {
    const Txyvalues flat = {{0, 0}, {5, 0}, {10, 0}};  // no area
    Txyvalues small = anticlockwise(30, 0, 4);
    small.pop_back();  // open: closed by the repair
    TpolyXyValues polygon = {square(4, 4, 2), small, flat, anticlockwise(0, 0, 10)};
    man.CheckPolygon(polygon);
    EXPECT_EQ(polygon, (TpolyXyValues{square(0, 0, 10), anticlockwise(4, 4, 2), square(30, 0, 4)}));

    TpolyXyValues one = {anticlockwise(0, 0, 1)};
    man.CheckPolygon(one);
    EXPECT_EQ(one, (TpolyXyValues{square(0, 0, 1)}));
    TpolyXyValues none;
    man.CheckPolygon(none);
    EXPECT_TRUE(none.empty());
}

TEST_F(GeomTest, CheckPolygonKeepsAnIslandInAHoleAsAnOuterRing) {
    TpolyXyValues polygon = {square(3, 3, 4), square(0, 0, 10), square(4, 4, 2)};
    man.CheckPolygon(polygon);
    EXPECT_EQ(polygon, (TpolyXyValues{square(0, 0, 10), anticlockwise(3, 3, 4), square(4, 4, 2)}));
}

TEST_F(GeomTest, ParentPolysGroupsRingsByNesting) {
    const Txyvalues a = square(0, 0, 30), b = square(5, 5, 20), c = square(10, 10, 10);
    TpolyPolyXYvalues polys;
    man.ParentPolys({a, anticlockwise(5, 5, 20), c}, polys, false);
    EXPECT_EQ(polys, (TpolyPolyXYvalues{{a, anticlockwise(5, 5, 20)}, {b, anticlockwise(10, 10, 10)}}));
    man.ParentPolys({a, b, c}, polys);
    EXPECT_EQ(polys, (TpolyPolyXYvalues{{a, anticlockwise(5, 5, 20)}, {b, anticlockwise(10, 10, 10)}, {c}}));

    man.ParentPolys({square(0, 0, 10), square(3, 3, 2)}, polys, false);
    EXPECT_EQ(polys, (TpolyPolyXYvalues{{square(0, 0, 10), anticlockwise(3, 3, 2)}}));
    man.ParentPolys({square(0, 0, 10), square(3, 3, 2)}, polys, true);
    EXPECT_EQ(polys.size(), 2u);

    man.ParentPolys({anticlockwise(0, 0, 2)}, polys);
    EXPECT_EQ(polys, (TpolyPolyXYvalues{{square(0, 0, 2)}}));
    man.ParentPolys({square(0, 0, 2), square(10, 0, 2)}, polys, false);
    EXPECT_EQ(polys.size(), 2u);  // apart: each its own polygon
    man.ParentPolys({}, polys);
    EXPECT_TRUE(polys.empty());
}

// A failure while the rings are grouped is reported as the toolbox's error with the stage
// it reached, and leaves no polygons: each allocation in turn fails, and none of the
// failures leaves the grouping otherwise.
TEST_F(GeomTest, AFailedGroupingOfRingsIsReportedWithItsStage) {
    const TpolyXyValues rings = {square(0, 0, 30), square(5, 5, 20), square(40, 0, 5)};
    std::vector<std::string> stages;
    for (int succeeding = 0;; ++succeeding) {
        TreportRecorder recorder;
        TpolyPolyXYvalues polys;
        bool failed = false;
        {
            const TfailingAllocation failing(succeeding);
            man.ParentPolys(rings, polys, false);
            failed = failing.failed();
        }
        if (!failed) {
            EXPECT_TRUE(recorder.reports.empty());
            EXPECT_EQ(polys.size(), 2u);
            break;
        }
        ASSERT_EQ(recorder.reports.size(), 1u) << succeeding;
        EXPECT_EQ(recorder.reports[0].kind, TreportKind::error);
        stages.push_back(recorder.reports[0].text);
        if (succeeding == 0) {
            EXPECT_TRUE(polys.empty());
        }
    }
    ASSERT_FALSE(stages.empty());
    EXPECT_EQ(stages.front(), "TlineMan ParentPolys a");
    for (const std::string& stage : stages) EXPECT_EQ(stage.rfind("TlineMan ParentPolys ", 0), 0u) << stage;
}

TEST_F(GeomTest, ParentPolysNeverNestsNeighboursSharingAnEdge) {
    // Faces of a coverage along slanted shared edges, at map coordinates: a point taken on
    // a face's boundary falls inside its neighbour about half the time.
    int nested = 0;
    for (int i = 0; i < 200; ++i) {
        const double x0 = 512345.678 + 13.37 * i, y0 = 187654.321 + 7.91 * i;
        const xyrec p{x0, y0}, q{x0 + 3.1 + 0.01 * i, y0 + 7.3}, r{x0 + 9.7, y0 + 0.3 + 0.02 * i};
        const xyrec left{x0 - 5.5, y0 + 4.4}, right{x0 + 8.8, y0 + 9.9};
        const Txyvalues a{p, left, q, p};          // left of p-q
        const Txyvalues b{p, q, right, r, p};      // right of p-q, the larger
        TpolyPolyXYvalues polys;
        man.ParentPolys({a, b}, polys, false);
        for (const TpolyXyValues& polygon : polys) nested += polygon.size() > 1;
    }
    EXPECT_EQ(nested, 0);
}
