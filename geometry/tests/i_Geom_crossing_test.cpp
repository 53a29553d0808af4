/*
 * Pins down exact results for segment and chain crossings, overlap and identity, with coordinates
 * small enough to work out by hand. A crossing call returns a bool and leaves its details in the
 * fixture's man object: the fractions u1 and u2, crossstatus and the point given by xc() and yc().
 * A later call may overwrite them, so the tests read them straight after the call they check. The
 * same object then serves chains, closed rings and polygons with holes.
 */
#include <gtest/gtest.h>

#include "foundation/i_base_trig.h"
#include "foundation/testing/report_recorder.h"
#include "geom_fixture.h"

namespace {

// Must differ from every fraction a row expects. The exact == in the loop is sound because the row
// and the test use this same constant.
constexpr double kUnset = -99;

struct CrossCase {
    const char* name;
    xyrec p1, p2, p3, p4;
    bool crosses;
    // A sum of bits. In these rows 64 goes with a crossing strictly inside segment 1 and 128 with
    // one strictly inside segment 2, so the T junction, at u2 = 0, has 64 alone. 256 to 2048 tell
    // which ends coincide, and rows with one of them expect no crossing.
    int status;
    // Fractions of a segment's length from its first end, which may fall outside 0 to 1. In the
    // miss, 10 - 4t = 3t gives t = 10/7, past the end of segment 2. For a collinear overlap both
    // are ends of one segment measured on the other: x = 0 and 10 on 5 to 15 give -0.5 and 0.5.
    double u1, u2;
};

}  // namespace

TEST_F(GeomTest, SegmentCrossingTable) {
    // In the row for parallels 1 apart, u1 is (0, 1) projected on segment 1: 10 / 200 = 0.05.
    const CrossCase cases[] = {
        {"proper X", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true, 64 + 128, 0.5, 0.5},
        {"first ends equal", {0, 0}, {10, 0}, {0, 0}, {0, 10}, false, 256, 0, 0},
        {"first to second", {0, 0}, {10, 0}, {5, 5}, {0, 0}, false, 512, 0, 1},
        {"second to first", {0, 0}, {10, 0}, {10, 0}, {10, 5}, false, 1024, 1, 0},
        {"second ends equal", {0, 0}, {10, 0}, {5, 5}, {10, 0}, false, 2048, 1, 1},
        {"T junction", {0, 0}, {10, 0}, {5, 0}, {5, 5}, true, 64, 0.5, 0},
        {"miss", {0, 0}, {10, 10}, {10, 0}, {6, 3}, false, 0, 3.0 / 7, 10.0 / 7},
        {"extents apart", {0, 0}, {1, 1}, {5, 5}, {6, 7}, false, 0, kUnset, kUnset},
        {"parallel 1 apart", {0, 0}, {10, 10}, {0, 1}, {10, 11}, false, 1, 0.05, 0},
        {"collinear overlap", {0, 0}, {10, 0}, {5, 0}, {15, 0}, true, 2 + 4 + 32, -0.5, 0.5},  // segment 1 measured on 2
        {"collinear end to end", {0, 0}, {10, 0}, {10, 0}, {20, 0}, false, 1024, 1, 0},
        {"vertical collinear by y", {0, 0}, {0, 10}, {0, 2}, {0, 4}, true, 2 + 4 + 8, 0.2, 0.4},
    };
    for (const CrossCase& c : cases) {
        // No row expects -1, so a call that leaves status unwritten fails the check.
        std::int32_t status = -1;
        EXPECT_EQ(man.linesCross(c.p1.x, c.p1.y, c.p2.x, c.p2.y, c.p3.x, c.p3.y, c.p4.x, c.p4.y, status), c.crosses)
            << c.name;
        EXPECT_EQ(status, c.status) << c.name;
        if (c.u1 == kUnset) continue;  // rejected before the fractions are touched
        EXPECT_NEAR(man.u1, c.u1, 1e-12) << c.name;
        EXPECT_NEAR(man.u2, c.u2, 1e-12) << c.name;
    }
}

TEST_F(GeomTest, EndsWithinToleranceButNotExactCross) {
    // Segment 2 starts 1e-7 beyond the end of segment 1, at u1 = 1 + 1e-8, which the tolerance
    // still accepts as a crossing.
    EXPECT_TRUE(man.linesCross({0, 0}, {10, 0}, {10 + 1e-7, 0}, {10, 5}));
    // 0xF00 is 256 + 512 + 1024 + 2048, the shared-end bits. Near ends must not set them, or this
    // pair would count as merely joined.
    EXPECT_EQ(man.crossstatus & 0xF00, 0);
    EXPECT_NEAR(man.xc(), 10, 1e-6);
}

TEST_F(GeomTest, CrossingPointAndStatusWithoutArgument) {
    EXPECT_TRUE(man.linesCross({0, 0}, {4, 0}, {1, -1}, {1, 3}));
    EXPECT_EQ(man.crossstatus, 64 + 128);
    EXPECT_DOUBLE_EQ(man.xc(), 1);
    EXPECT_DOUBLE_EQ(man.yc(), 0);
}

TEST_F(GeomTest, ExactlyParallelWithZeroToleranceBeepsAndFails) {
    const TequalityGuard zero(*trig, 0);
    TreportRecorder recorder;
    EXPECT_FALSE(man.linesCross({0, 0}, {10, 0}, {0, 1}, {10, 1}));  // apart: no test reaches the slopes
    EXPECT_TRUE(recorder.reports.empty());
    // These extents overlap, unlike those of the pair above, so the slopes are compared and the
    // parallel case is reached.
    EXPECT_FALSE(man.linesCross({0, 0}, {10, 10}, {0, 1}, {10, 11}));
    EXPECT_EQ(recorder.reports, (std::vector<Treport>{{TreportKind::sound, ""}}));
}

TEST_F(GeomTest, DebugShowsItsBoxesOnlyWhenSet) {
    TreportRecorder recorder;
    man.linesCross({0, 0}, {10, 0}, {5, 0}, {15, 0});
    EXPECT_TRUE(recorder.reports.empty());
    man.debug = true;
    man.linesCross({0, 0}, {10, 0}, {5, 0}, {15, 0});
    man.linesCross({0, 0}, {10, 10}, {0, 10}, {10, 0});
    // Comparing the whole vector also fixes the order and rules out extra reports. The warning
    // holds the fractions of the X, 0.5 and 0.5; the collinear pair has -0.5 and 0.5.
    EXPECT_EQ(recorder.reports, (std::vector<Treport>{{TreportKind::notice, "a1"},
                                                      {TreportKind::notice, "a2"},
                                                      {TreportKind::warning, "0.5\r0.5"}}));
}

TEST_F(GeomTest, SegmentAgainstChainFirstOrClosest) {
    // The line y = 5 from x = 10 to -1 meets the uprights at x = 8, 5 and 0, which are segments 4,
    // 2 and 0, so chain order and distance order give opposite answers.
    const Txyvalues comb = {{0, 0}, {0, 10}, {5, 10}, {5, 0}, {8, 0}, {8, 10}};
    EXPECT_TRUE(man.linescross(10, 5, -1, 5, comb));  // the first crossing: segment 0 of the chain
    EXPECT_DOUBLE_EQ(man.xc(), 0);
    // The range 0 to 5 takes in all five segments; 1 to 2 below leaves just the top side at y =
    // 10.
    EXPECT_TRUE(man.linescross(10, 5, -1, 5, comb, 0, 5, true));  // the nearest to (10, 5)
    EXPECT_DOUBLE_EQ(man.xc(), 8);
    EXPECT_FALSE(man.linescross(10, 5, -1, 5, comb, 1, 2));  // segment 1 only: no crossing
}

TEST_F(GeomTest, AllCrossingsOfTwoChainsAsPositions) {
    const Txyvalues a = {{0, 0}, {10, 0}, {10, 10}};
    const Txyvalues b = {{5, -5}, {5, 5}, {15, 5}};
    Tdlist ca, cb;
    ASSERT_TRUE(man.linescross(a, b, ca, cb));
    // A position is the segment's index plus the fraction along it: (10, 5) lies halfway up
    // segment 1 of a, hence 1.5.
    EXPECT_EQ(ca, (Tdlist{0.5, 1.5}));
    EXPECT_EQ(cb, (Tdlist{0.5, 1.5}));
    EXPECT_TRUE(man.linescross(a, b));
}

// All four segment pairs meet end to end at (5, 5), and an exactly shared end is no crossing.
TEST_F(GeomTest, ChainsSharingAVertexExactlyDoNotCross) {
    const Txyvalues a = {{0, 0}, {5, 5}, {10, 0}};
    const Txyvalues b = {{0, 10}, {5, 5}, {10, 10}};
    // The old entry shows that the call empties ca even when it finds nothing.
    Tdlist ca = {7}, cb = {7};
    EXPECT_FALSE(man.linescross(a, b, ca, cb));
    EXPECT_TRUE(ca.empty());
    EXPECT_FALSE(man.linescross(a, b));
}

TEST_F(GeomTest, CollinearChainsRecordTheOverlapEnds) {
    const Txyvalues a = {{0, 0}, {10, 0}};
    const Txyvalues b = {{5, 0}, {15, 0}};
    Tdlist ca, cb;
    ASSERT_TRUE(man.linescross(a, b, ca, cb));
    // On a, 0.5 is b's start at (5, 0) and 1 is a's own end at (10, 0).
    EXPECT_EQ(ca, (Tdlist{0.5, 1}));
    EXPECT_EQ(cb, (Tdlist{0.5}));  // distances from b's start: both ends of a lie 5 away
}

TEST_F(GeomTest, PointAtPosition) {
    const Txyvalues xy = {{0, 0}, {10, 0}, {10, 10}};
    // A whole number lands on a vertex, and a position past the last one, such as 7, gives the
    // last vertex.
    const struct {
        double u, x, y;
    } cases[] = {{0, 0, 0}, {0.25, 2.5, 0}, {1, 10, 0}, {1.5, 10, 5}, {2, 10, 10}, {7, 10, 10}};
    for (const auto& c : cases) {
        // No expected coordinate is -1, so an output left unwritten is noticed.
        double x = -1, y = -1;
        man.getCut(xy, c.u, x, y);
        EXPECT_DOUBLE_EQ(x, c.x) << c.u;
        EXPECT_DOUBLE_EQ(y, c.y) << c.u;
    }
}

TEST_F(GeomTest, OverlapTable) {
    const Txyvalues big = square(0, 0, 10);
    const struct {
        const char* name;
        Txyvalues a;
        // Describes the first argument against the second: 0 outside or only touching, 1 inside, 2
        // partly inside, 3 containing.
        int code;
    } cases[] = {
        {"ring inside", square(2, 2, 2), 1},
        {"ring containing", square(-5, -5, 20), 3},
        {"chain partly inside", {{5, 5}, {15, 5}, {15, 6}}, 2},
        {"touching at a vertex", {{10, 10}, {20, 20}, {20, 10}}, 0},
        {"apart", square(20, 20, 2), 0},
        {"one point inside", {{5, 5}}, 1},
        {"crossing ring", square(5, 5, 10), 2},
    };
    for (const auto& c : cases) EXPECT_EQ(man.Overlap(c.a, big), c.code) << c.name;
}

TEST_F(GeomTest, OverlapAgainstAPolygonWithAHole) {
    const TpolyXyValues donut = {square(0, 0, 10), reversed(square(3, 3, 4))};
    EXPECT_EQ(man.Overlap(square(1, 1, 1), donut), 1);
    EXPECT_EQ(man.Overlap(square(2, 2, 2), donut), 2);  // crosses the hole's edge
    // One ring alone gives 1 and the other 2; the mixture counts as partly inside.
    EXPECT_EQ(man.Overlap(TpolyXyValues{square(1, 1, 1), square(2, 2, 2)}, donut), 2);
}

TEST_F(GeomTest, IdentityTable) {
    const Txyvalues ring = square(0, 0, 1);
    // The same ring in the same direction, begun at (0, 1). A closed ring may start at any vertex,
    // but reversing it makes it different.
    const Txyvalues restarted = {{0, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}};
    const Txyvalues open = {{0, 0}, {1, 0}, {2, 1}};
    EXPECT_TRUE(man.identical(ring, restarted));
    EXPECT_TRUE(man.identical(restarted, ring));
    EXPECT_FALSE(man.identical(ring, reversed(ring)));
    EXPECT_TRUE(man.identical(open, open));
    EXPECT_FALSE(man.identical(open, reversed(open)));
    EXPECT_FALSE(man.identical(open, Txyvalues{{0, 0}, {1, 0}}));
    const Txyvalues nearly = {{0, 0}, {1e-7, 1}, {1, 1}, {1, 0}, {0, 0}};
    EXPECT_TRUE(man.identical(ring, nearly));
}

TEST_F(GeomTest, IdentityOfPolygons) {
    const TpolyXyValues a = {square(0, 0, 10), reversed(square(2, 2, 2))};
    // The order of the rings does not matter, though their directions do: below, an unreversed
    // hole is enough to make the polygons differ.
    const TpolyXyValues b = {reversed(square(2, 2, 2)), square(0, 0, 10)};
    EXPECT_TRUE(man.identical(a, b));
    EXPECT_FALSE(man.identical(a, TpolyXyValues{square(0, 0, 10), square(2, 2, 2)}));
    EXPECT_FALSE(man.identical(a, TpolyXyValues{square(0, 0, 10)}));
}
