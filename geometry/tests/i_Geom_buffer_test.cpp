#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <vector>

#include "foundation/testing/failing_allocation.h"
#include "foundation/testing/report_recorder.h"
#include "geom_fixture.h"
#include "geometry/i_Geom_buffer.h"

namespace {


// The area of a quarter circle of radius r drawn as the offset draws it: six 15-degree steps.
double quarterArcArea(double r) { return 6 * 0.5 * r * r * std::sin(std::numbers::pi / 12); }

class BufferTest : public GeomTest {
protected:
    // The chain with points closer than trig.equality merged (the pieces of an offset meet
    // within rounding).
    Txyvalues merged(Txyvalues chain) {
        man.eliminateDuplicates(chain);
        return chain;
    }
    void expectResults(TpolyXyView expected) {
        ASSERT_EQ(buffer.results.size(), expected.size());
        for (std::size_t c = 0; c < expected.size(); ++c) {
            const Txyvalues chain = merged(buffer.results[c]);
            ASSERT_EQ(chain.size(), expected[c].size()) << "chain " << c;
            for (std::size_t k = 0; k < chain.size(); ++k) {
                EXPECT_NEAR(chain[k].x, expected[c][k].x, 1e-12) << "chain " << c << " point " << k;
                EXPECT_NEAR(chain[k].y, expected[c][k].y, 1e-12) << "chain " << c << " point " << k;
            }
        }
    }
    // Every result point lies at the distance from the source.
    void expectAllAtDistance(TpolyXyView source, double distance) {
        for (const Txyvalues& chain : buffer.results)
            for (const xyrec& p : chain)
                EXPECT_NEAR(man.DistanceTo(p.x, p.y, source), distance, 1e-9) << p.x << " " << p.y;
    }
    TbufferLite buffer;
};

}  // namespace

TEST_F(BufferTest, TwoPointLineMovesToTheRight) {
    buffer.execute(Txyvalues{{0, 0}, {0, 10}}, 5, false);
    expectResults({{{5, 0}, {5, 10}}});
    buffer.execute(Txyvalues{{0, 0}, {10, 0}}, -5, false);  // left of travel east is north
    expectResults({{{0, 5}, {10, 5}}});
    EXPECT_TRUE(buffer.q.empty());
    EXPECT_TRUE(buffer.u.empty());
}

// The search for self-cuts reports a failure inside it as a warning and the offset goes on
// with the cuts found by then: each allocation in turn fails until one falls within the search.
TEST_F(BufferTest, AFailedSearchForSelfCutsIsReportedAsAWarning) {
    const Txyvalues chain = {{0, 0}, {0, 10}, {-10, 10}, {-10, 0}, {5, 5}};
    const Treport searchFailed{TreportKind::warning, "selfcuts"};
    std::vector<Treport> reported;
    for (int succeeding = 0; std::find(reported.begin(), reported.end(), searchFailed) == reported.end();
         ++succeeding) {
        TreportRecorder recorder;
        bool failed = false;
        {
            const TfailingAllocation failing(succeeding);
            try {
                buffer.execute(chain, 2, false);
            } catch (const std::bad_alloc&) {
                // failed outside the guarded search
            }
            failed = failing.failed();
        }
        reported = recorder.reports;
        ASSERT_TRUE(failed) << "no allocation failed within the search";
    }
    EXPECT_EQ(reported, std::vector<Treport>{searchFailed});
    buffer.execute(chain, 2, false);  // the offset works on afterwards
    EXPECT_FALSE(buffer.results.empty());
}

TEST_F(BufferTest, OuterCornerGetsAnArcInFifteenDegreeSteps) {
    // North, then a left turn to the west: the right side is the outer side.
    const Txyvalues chain = {{0, 0}, {0, 10}, {-10, 10}};
    buffer.execute(chain, 5, false);
    ASSERT_EQ(buffer.results.size(), 1u);
    const Txyvalues line = merged(buffer.results[0]);
    ASSERT_EQ(line.size(), 9u);  // the two sides' far ends and seven arc points
    EXPECT_NEAR(line.front().x, 5, 1e-12);
    EXPECT_NEAR(line.front().y, 0, 1e-12);
    EXPECT_NEAR(line.back().x, -10, 1e-12);
    EXPECT_NEAR(line.back().y, 15, 1e-12);
    for (std::size_t k = 1; k + 1 < line.size(); ++k) {
        EXPECT_NEAR(std::hypot(line[k].x, line[k].y - 10), 5, 1e-12);
        const double bearing = std::atan2(line[k].x, line[k].y - 10);
        EXPECT_NEAR(bearing, std::numbers::pi / 2 - (k - 1) * std::numbers::pi / 12, 1e-12) << k;
    }
    expectAllAtDistance({chain}, 5);
}

TEST_F(BufferTest, InnerCornerDropsTheOverhangs) {
    // North, then a right turn to the east: the offsets of the two sides cross at (5, 5).
    const Txyvalues chain = {{0, 0}, {0, 10}, {10, 10}};
    buffer.execute(chain, 5, false);
    expectResults({{{5, 0}, {5, 2.5}, {5, 5}, {10, 5}}});
}

TEST_F(BufferTest, SquareOffsetOutwardIsOneRoundedOutline) {
    // A clockwise ring: its outer corners lie on its left.
    const Txyvalues ring = square(0, 0, 10);
    buffer.execute(ring, -5, true);
    ASSERT_EQ(buffer.results.size(), 1u);
    const Txyvalues outline = merged(buffer.results[0]);
    EXPECT_TRUE(man.closed(outline));
    EXPECT_EQ(outline.size(), 4u * 7 + 1);  // four arcs of seven points, the closing point
    EXPECT_NEAR(man.area(outline), 100 + 4 * 10 * 5 + 4 * quarterArcArea(5), 1e-9);
    expectAllAtDistance({ring}, 5);
}

TEST_F(BufferTest, SquareOffsetInwardIsTheInnerSquare) {
    buffer.execute(TpolyXyValues{square(0, 0, 10)}, 2);
    ASSERT_EQ(buffer.results.size(), 1u);
    const Txyvalues outline = merged(buffer.results[0]);
    EXPECT_TRUE(man.closed(outline));
    EXPECT_NEAR(man.area(outline), 36, 1e-9);
    expectAllAtDistance({square(0, 0, 10)}, 2);
}

TEST_F(BufferTest, PolygonRingsOffsetApart) {
    // An outer ring and a hole, each offset to its own right: inward for both.
    const TpolyXyValues polygon = {square(0, 0, 30), reversed(square(10, 10, 10))};
    buffer.execute(polygon, 2);
    ASSERT_EQ(buffer.results.size(), 2u);
    double areas = 0;
    for (const Txyvalues& ring : buffer.results) {
        EXPECT_TRUE(man.closed(ring));
        areas += std::fabs(man.area(ring));
    }
    EXPECT_NEAR(areas, 26 * 26 + 10 * 10 + 4 * 10 * 2 + 4 * quarterArcArea(2), 1e-9);
    expectAllAtDistance(polygon, 2);
}

TEST_F(BufferTest, SharpSpikeLeavesOnlyTheOuterPieces) {
    // A spike too thin for the offset: its inner offsets and the arcs' overlap are dropped.
    const Txyvalues chain = {{-10, 0}, {0, 0}, {0.5, 10}, {1, 0}, {11, 0}};
    buffer.execute(chain, 1, false);
    ASSERT_EQ(buffer.results.size(), 1u);
    const Txyvalues& line = buffer.results[0];
    EXPECT_NEAR(line.front().x, -10, 1e-12);
    EXPECT_NEAR(line.front().y, -1, 1e-12);
    EXPECT_NEAR(line.back().x, 11, 1e-12);
    EXPECT_NEAR(line.back().y, -1, 1e-12);
    bool throughCrossing = false;
    for (const xyrec& p : line) {
        EXPECT_LT(p.y, 0) << p.x;
        EXPECT_GT(man.DistanceTo(p.x, p.y, chain), 1 - 1e-9) << p.x << " " << p.y;
        throughCrossing = throughCrossing || (std::fabs(p.x - 0.5) < 1e-9 && std::fabs(p.y + std::sqrt(0.75)) < 1e-9);
    }
    EXPECT_TRUE(throughCrossing);
}

TEST_F(BufferTest, RepeatedPointsMakeNoArcs) {
    buffer.execute(Txyvalues{{0, 0}, {0, 5}, {0, 5}, {0, 10}}, 5, false);
    expectResults({{{5, 0}, {5, 5}, {5, 10}}});
}

TEST_F(BufferTest, PixelForms) {
    buffer.execute(Tpoints{{0, 0}, {0, 10}}, 5, false);
    EXPECT_EQ(buffer.resultsi, (TpolyPoints{{{5, 0}, {5, 10}}}));
    // Pixel rows grow downwards: the same rule puts the offset on the other side visually.
    buffer.executeSimpleLine(Tpoints{{0, 0}, {10, 0}}, 2);
    EXPECT_EQ(buffer.resultsi, (TpolyPoints{{{0, 2}, {10, 2}, {10, -2}, {0, -2}, {0, 2}}}));
    // The inner corner is cut at the crossing, the outer one bevelled.
    buffer.executeSimpleLine(Tpoints{{0, 0}, {10, 0}, {10, 10}}, 2);
    EXPECT_EQ(buffer.resultsi,
              (TpolyPoints{{{0, 2}, {8, 2}, {8, 10}, {12, 10}, {12, 0}, {10, -2}, {0, -2}, {0, 2}}}));
}

TEST_F(BufferTest, DistanceLessThan) {
    const Txyvalues chain = {{0, 0}, {10, 0}, {10, 10}};
    EXPECT_TRUE(buffer.DistanceLessThan(chain, 1, 5, 0.5));
    EXPECT_FALSE(buffer.DistanceLessThan(chain, 1, 5, 1));  // exactly d away
    EXPECT_TRUE(buffer.DistanceLessThan(chain, 1, 10.5, 5));
    EXPECT_FALSE(buffer.DistanceLessThan(TpolyXyValues{chain, {{20, 20}, {30, 20}}}, 1, 15, 5));
    EXPECT_TRUE(buffer.DistanceLessThan(TpolyXyValues{chain, {{20, 20}, {30, 20}}}, 1, 25, 20.5));
}

TEST_F(BufferTest, AnOpenChainAfterARingStaysApart) {
    // The last chain of two links is still a chain of its own.
    buffer.execute(TpolyXyValues{square(0, 0, 10), {{20, 0}, {20, 10}}}, 2);
    ASSERT_EQ(buffer.results.size(), 2u);
    const Txyvalues last = merged(buffer.results[1]);
    ASSERT_EQ(last.size(), 2u);
    EXPECT_NEAR(last[0].x, 22, 1e-12);
    EXPECT_NEAR(last[0].y, 0, 1e-12);
    EXPECT_NEAR(last[1].x, 22, 1e-12);
    EXPECT_NEAR(last[1].y, 10, 1e-12);
    EXPECT_NEAR(std::fabs(man.area(buffer.results[0])), 36, 1e-9);
}

TEST_F(BufferTest, NearlyStraightCornersKeepTheOffsetWhole) {
    // Corners turning by next to nothing either way, and not at all: the offset is one chain
    // of points at the distance, without loops where the sides' offsets meet.
    const TpolyXyValues chains = {
        {{0, 0}, {0, 10}, {1e-4, 20}, {0, 30}},      // inner, then outer for an offset to the right
        {{0, 0}, {0, 10}, {1e-12, 20}, {0, 30}},     // the same, turning by a rounding error
        {{0, 0}, {0, 10}, {0, 20}, {0, 30}},         // straight on
        {{0, 0}, {3, 1}, {6, 2}, {9, 3}, {12, 4}}};  // points along a slanted line
    for (const Txyvalues& chain : chains) {
        for (double v : {5.0, -5.0}) {
            buffer.execute(chain, v, false);
            ASSERT_EQ(buffer.results.size(), 1u) << chain[2].x << " offset by " << v;
            expectAllAtDistance({chain}, 5);
            // Longer or shorter than the chain by the distance times the corners' turns.
            EXPECT_NEAR(man.linelength(buffer.results[0]), man.linelength(chain), 1e-3);
        }
    }
}

TEST_F(BufferTest, RingStartingInsideASideOffsetsWhole) {
    // The last side runs on into the first; the piece from its last cut reaches its end.
    const Txyvalues ring = {{5, 0}, {0, 0}, {0, 10}, {10, 10}, {10, 0}, {5, 0}};
    buffer.execute(ring, 2, true);
    ASSERT_EQ(buffer.results.size(), 1u);
    const Txyvalues outline = merged(buffer.results[0]);
    EXPECT_TRUE(man.closed(outline));
    EXPECT_NEAR(man.area(outline), 36, 1e-9);
    expectAllAtDistance({ring}, 2);
}
