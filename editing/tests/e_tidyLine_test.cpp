// Outline tidying: staircases made straight, the ends and the untouched vertices kept, the
// lower bound of the minimum segment, short lines and stretches.
#include <gtest/gtest.h>

#include <cmath>

#include "editing/e_tidyLine.h"
#include "foundation/i_base_view.h"
#include "foundation/testing/foundation_fixture.h"
#include "geometry/i_Geom.h"

namespace {

// One-pixel steps from (x0, y0): right, then up, n times.
Txyvalues staircase(double x0, double y0, int n) {
    Txyvalues xy{{x0, y0}};
    for (int i = 0; i < n; ++i) {
        xy.push_back({x0 + i + 1, y0 + i});
        xy.push_back({x0 + i + 1, y0 + i + 1});
    }
    return xy;
}

// The distance of p from the infinite line through a and b.
double offLine(const xyrec& p, const xyrec& a, const xyrec& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / std::hypot(dx, dy);
}

TEST(TidyLine, AStaircaseAlongADiagonalBecomesItsStraightLine) {
    for (const int steps : {5, 30, 100}) {
        Txyvalues xy = staircase(2, 3, steps);
        TTidyLine().tidy(4, xy);
        EXPECT_EQ(xy, (Txyvalues{{2, 3}, {2.0 + steps, 3.0 + steps}})) << steps;
    }
    // Steps of two across and one up: a line of slope one half, within a step of the stairs.
    Txyvalues xy{{0, 0}};
    for (int i = 0; i < 20; ++i) {
        xy.push_back({2.0 * i + 2, 1.0 * i});
        xy.push_back({2.0 * i + 2, 1.0 * i + 1});
    }
    TTidyLine().tidy(4, xy);
    EXPECT_EQ(xy.front(), (xyrec{0, 0}));
    EXPECT_EQ(xy.back(), (xyrec{40, 20}));
    EXPECT_LE(xy.size(), 4u);
    for (const xyrec& p : xy) EXPECT_LT(offLine(p, {0, 0}, {40, 20}), 1.0) << p.x << " " << p.y;
}

TEST(TidyLine, AClosedRingStaysClosedAndKeepsItsCorner) {
    // The staircase up to (20, 20), then straight back along x = 0 ... a closed traced outline.
    Txyvalues xy = staircase(0, 0, 20);
    xy.push_back({10, 20});
    xy.push_back({0, 20});
    xy.push_back({0, 10});
    xy.push_back({0, 0});
    TTidyLine().tidy(4, xy);
    ASSERT_GE(xy.size(), 4u);
    EXPECT_EQ(xy.front(), xy.back());
    EXPECT_EQ(xy.front(), (xyrec{0, 0}));
    EXPECT_GT(sharedToolbox().area(xy), -220);  // anticlockwise triangle of area 200 kept
    EXPECT_LT(sharedToolbox().area(xy), -180);
}

// A line that no pass changes: its turns are all sharp. Its second segment is 0.4 long.
const Txyvalues kSharp{{0, 0}, {10, 0}, {10, 0.4}, {20, 10}};

struct MinimumCase {
    double min, resolution;
    std::size_t vertices;
};

class TidyLineMinimum : public testing::TestWithParam<MinimumCase> {};

TEST_P(TidyLineMinimum, AMinimumBelowTheResolutionUsesTheResolution) {
    const MinimumCase& c = GetParam();
    TTidyLine tidy;
    tidy.minResolution = c.resolution;
    Txyvalues xy = kSharp;
    tidy.tidy(c.min, xy);
    EXPECT_EQ(xy.size(), c.vertices);
    EXPECT_EQ(xy.front(), kSharp.front());
    EXPECT_EQ(xy.back(), kSharp.back());
}

INSTANTIATE_TEST_SUITE_P(Cases, TidyLineMinimum,
                         testing::Values(MinimumCase{0.1, 0.5, 3},    // 0.5 removes the 0.4 segment
                                         MinimumCase{0, 0.5, 3},      // as does a minimum of nothing
                                         MinimumCase{0.45, 0.5, 3},
                                         MinimumCase{0.1, 0.3, 4},    // a lower resolution keeps it
                                         MinimumCase{0.35, 0.3, 4},
                                         MinimumCase{0.41, 0.3, 3}));

class TidyLineView : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
};

TEST_F(TidyLineView, TheViewFormTakesFourPixelsOfTheView) {
    Tview view;
    view.setmp(0.2);  // 0.8 world units: the 0.4 segment goes
    Txyvalues xy = kSharp;
    TTidyLine().tidy(view, xy);
    EXPECT_EQ(xy.size(), 3u);
    view.setmp(0.05);  // 0.2, raised to 0.5: it goes too
    xy = kSharp;
    TTidyLine().tidy(view, xy);
    EXPECT_EQ(xy.size(), 3u);
}

TEST(TidyLine, TwoVerticesComeBackAsTheyWere) {
    for (const double min : {0.0, 1.0, 10.0, 1000.0}) {
        Txyvalues xy{{2, 3}, {5, 7}};
        TTidyLine().tidy(min, xy);
        EXPECT_EQ(xy, (Txyvalues{{2, 3}, {5, 7}})) << min;
    }
}

TEST(TidyLine, AStretchLeavesTheVerticesOutsideItAsTheyWere) {
    const Txyvalues before = staircase(0, 0, 19);
    ASSERT_EQ(before.size(), 39u);
    Txyvalues line = before;
    line.push_back({19, 25});  // 40 vertices
    const Txyvalues original = line;
    TTidyLine().tidy(4, 10, 20, line);
    ASSERT_GE(line.size(), 31u);
    EXPECT_LT(line.size(), original.size());  // the stretch was tidied
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(line[i], original[i]) << i;
    for (int k = 0; k < 20; ++k) EXPECT_EQ(line[line.size() - 20 + k], original[20 + k]) << 20 + k;
}

TEST(TidyLine, AStretchOutsideTheLineChangesNothing) {
    const Txyvalues original = staircase(0, 0, 5);
    for (const auto& [start, finish] : {std::pair{-1, 5}, {3, 11}, {6, 6}, {7, 2}}) {
        Txyvalues xy = original;
        TTidyLine().tidy(4, start, finish, xy);
        EXPECT_EQ(xy, original) << start << " " << finish;
    }
    Txyvalues one{{1, 1}};
    TTidyLine().tidy(4, one);
    EXPECT_EQ(one, (Txyvalues{{1, 1}}));
}

}  // namespace
