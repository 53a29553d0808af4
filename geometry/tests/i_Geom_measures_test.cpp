/*
 * Pins the numbers that the toolbox's measuring calls give for small shapes whose areas, lengths,
 * centres and points along a line can be worked out by hand. Results come back as return values or
 * through reference arguments. The signed area also leaves a direction flag on the shared man
 * object, so that flag has to be read before another area call replaces it.
 */
#include <gtest/gtest.h>

#include "geom_fixture.h"

TEST_F(GeomTest, SignedAreaAndOrientation) {
    const Txyvalues sq = {{0, 1}, {0, 2}, {1, 2}, {1, 1}, {0, 1}};
    EXPECT_DOUBLE_EQ(man.area(sq), 1);
    EXPECT_TRUE(man.fclockwise);
    EXPECT_DOUBLE_EQ(man.area(reversed(sq)), -1);
    EXPECT_FALSE(man.fclockwise);
    // Down to y = 0 the three segments contribute 0, 2 and 0, and the absent closing side would
    // have added -1. With 0, 1 passed as well, the result is 1, as if heights were measured from y
    // = 1, where that side counts for nothing.
    EXPECT_DOUBLE_EQ(man.area(Txyvalues(sq.begin(), sq.end() - 1)), 2);  // the missing term is not added
    EXPECT_DOUBLE_EQ(man.area(Txyvalues(sq.begin(), sq.end() - 1), 0, 1), 1);
    EXPECT_DOUBLE_EQ(man.area(Tpoints{{0, 1}, {0, 2}, {1, 2}, {1, 1}, {0, 1}}), 1);
    EXPECT_DOUBLE_EQ(man.area(TpolyXyValues{square(0, 0, 10), reversed(square(2, 2, 2))}), 96);
}

TEST_F(GeomTest, LengthsWholeAndBetweenPositions) {
    const Txyvalues xy = {{0, 0}, {10, 0}, {10, 10}, {20, 10}};
    EXPECT_DOUBLE_EQ(man.linelength(xy), 30);
    // A position is a segment index plus a fraction: 0.5 is (5, 0) and 2.5 is (15, 10), so the
    // length between is 5 + 10 + 5.
    EXPECT_DOUBLE_EQ(man.linelength(xy, 0.5, 2.5), 20);
    EXPECT_DOUBLE_EQ(man.linelength(xy, 2.5, 0.5), man.linelength(xy, 0.5, 2.5));
    EXPECT_DOUBLE_EQ(man.linelength(xy, 1.25, 1.75), 5);
    EXPECT_DOUBLE_EQ(man.linelength(Txyvalues{{1, 1}}), 0);
    EXPECT_DOUBLE_EQ(man.linelength(TpolyXyValues{square(0, 0, 1), square(0, 0, 2)}), 12);
}

TEST_F(GeomTest, BoundsSkipAnEmptyFirstRing) {
    double x1 = -7, y1 = -7, x2 = -7, y2 = -7;
    man.bounds(x1, y1, x2, y2, Txyvalues{});
    EXPECT_EQ(x1, -7);
    man.bounds(x1, y1, x2, y2, TpolyXyValues{{}, {{1, 2}, {3, -4}}});
    // y1 comes back as the lower bound and y2 as the upper one, hence y2 before y1 here.
    EXPECT_EQ((boxrec{x1, y2, x2, y1}), (boxrec{1, 2, 3, -4}));
}

TEST_F(GeomTest, SeedPoints) {
    const Txyvalues ell = {{0, 0}, {0, 10}, {4, 10}, {4, 4}, {10, 4}, {10, 0}, {0, 0}};
    double x = 0, y = 0;
    ASSERT_TRUE(man.seedPoint(x, y, ell));
    EXPECT_DOUBLE_EQ(y, 5);
    EXPECT_TRUE(man.inLoop(x, y, ell));
    ASSERT_TRUE(man.seedPoint(x, y, TpolyXyValues{square(0, 0, 10)}, true));
    EXPECT_DOUBLE_EQ(x, 4.321);
    // Equal spans beside the hole: the first of the two equally near the middle.
    ASSERT_TRUE(man.seedPoint(x, y, TpolyXyValues{square(0, 0, 10), reversed(square(4, 4, 2))}));
    EXPECT_DOUBLE_EQ(x, 2);
    // The wider span wins.
    ASSERT_TRUE(man.seedPoint(x, y, TpolyXyValues{square(0, 0, 10), reversed(square(6, 4, 2))}));
    // Across y = 5 the polygon covers 0 to 6 and 8 to 10; the middle of the wider stretch is 3.
    EXPECT_DOUBLE_EQ(x, 3);
}

TEST_F(GeomTest, CentroidsWithAndWithoutHoles) {
    const Txyvalues sq = square(0, 0, 2);
    for (const Txyvalues& ring : {sq, reversed(sq)}) {
        double x = 0, y = 0;
        EXPECT_DOUBLE_EQ(man.Centroid(ring, x, y), 4);
        EXPECT_DOUBLE_EQ(x, 1);
        EXPECT_DOUBLE_EQ(y, 1);
    }
    double x = 0, y = 0;
    man.Centroid(TpolyXyValues{sq, reversed(square(0, 0, 1))}, x, y);
    // Area 4 centred on 1, less area 1 centred on 0.5: (4 - 0.5) / 3.
    EXPECT_DOUBLE_EQ(x, 7.0 / 6);
    EXPECT_DOUBLE_EQ(y, 7.0 / 6);
}

TEST_F(GeomTest, ShapeMeasures) {
    const Txyvalues thin = {{0, 0}, {0, 1}, {10, 1}, {10, 0}, {0, 0}};
    TpolyXyValues turned = {thin};
    man.rotate(turned, 0, 0, 0.7853981633974483);
    const Txyvalues copy = turned[0];
    EXPECT_NEAR(man.aspectRatio(turned[0]), 0.1, 0.02);
    EXPECT_EQ(turned[0], copy);
    EXPECT_DOUBLE_EQ(man.psuedoWidth(thin), 10 / std::sqrt(101.0));
    EXPECT_LT(man.psuedoWidth(reversed(thin)), 0);
    double xc = 0, yc = 0, r = 0;
    man.boundingCircle(square(0, 0, 2), xc, yc, r);
    EXPECT_NEAR(xc, 1, 1e-9);
    EXPECT_NEAR(r, std::sqrt(2.0), 1e-9);
    // The square of 46341 is the first to pass 2147483647, so a squared radius held in 32 signed
    // bits would overflow here.
    man.boundingCircle(Txyvalues{{0, 0}, {200000, 0}}, xc, yc, r);  // beyond a radius of 46341
    EXPECT_NEAR(r, 100000, 1e-6);
    EXPECT_NEAR(man.plumpness(square(0, 0, 2)), 4 / (3.14159265358979 * 2), 1e-9);
}

TEST_F(GeomTest, PercentPoints) {
    const Txyvalues line = {{0, 0}, {10, 0}};
    const struct {
        double percent, x, y;
    } cases[] = {{150, 15, 0}, {-50, -5, 0}, {25, 2.5, 0}, {100, 10, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        double x = 0, y = 0, dx = 0, dy = 0;
        man.LinePercentPoint(x, y, dx, dy, line, c.percent);
        EXPECT_DOUBLE_EQ(x, c.x) << c.percent;
        EXPECT_DOUBLE_EQ(y, c.y) << c.percent;
        if (c.percent != 0) {
            EXPECT_EQ((xyrec{dx, dy}), (xyrec{1, 0})) << c.percent;
        }
    }
    double u = -1;
    man.LinePercentPoint(u, Txyvalues{{0, 0}, {10, 0}, {10, 10}}, 75);
    // 75 percent of the length 20 is 15: the whole first segment and half of the second.
    EXPECT_DOUBLE_EQ(u, 1.5);
    man.LinePercentPoint(u, line, 0);
    EXPECT_DOUBLE_EQ(u, 0);
    std::int32_t ix = 0, iy = 0;
    double dx = 0, dy = 0;
    man.lineFromEnd(ix, iy, dx, dy, Tpoints{{0, 0}, {10, 0}}, 50, true);
    EXPECT_EQ((TPoint{ix, iy}), (TPoint{5, 0}));
    man.lineFromEnd(ix, iy, dx, dy, Tpoints{{0, 0}, {10, 0}}, 3, false);
    EXPECT_EQ((TPoint{ix, iy}), (TPoint{7, 0}));
    double mx = 0, my = 0;
    man.LineMidPoint(mx, my, Txyvalues{{0, 0}, {0, 4}, {4, 4}});
    EXPECT_EQ((xyrec{mx, my}), (xyrec{0, 4}));
}
