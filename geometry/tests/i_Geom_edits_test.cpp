/*
 * Checks the operations that change chains and polygons: closing, splitting, cutting to a part,
 * joining, moving, cleaning, resampling and rounding of coordinates. Most of them edit their
 * argument in place, so the tests refill a chain before reusing it and compare whole results,
 * including the order of vertices. Positions are given as a segment index with a fraction, or as
 * their sum. Some calls also depend on the duplicate setting held by the shared utility object.
 */
#include <gtest/gtest.h>

#include "foundation/i_base_util.h"
#include "geom_fixture.h"

TEST_F(GeomTest, ClosureTests) {
    const Txyvalues tri = {{0, 0}, {5, 0}, {5, 5}, {0.5, 0}};
    EXPECT_TRUE(man.closed(tri, 1));
    EXPECT_FALSE(man.closed(tri, 0.4));
    // Three vertices that go out and back do not count as closed, even though the ends coincide.
    EXPECT_FALSE(man.closed(Txyvalues{{0, 0}, {5, 0}, {0, 0}}, 1));
    Txyvalues nearly = {{0, 0}, {1, 0}, {1, 1}, {0, 0.0000001}};
    // An end that almost meets the start is moved onto it and the count stays 4; the open chain
    // below gets an extra vertex instead.
    man.closeLoop(nearly);
    EXPECT_EQ(nearly.size(), 4u);
    EXPECT_EQ(nearly.back(), (xyrec{0, 0}));
    Txyvalues open = {{0, 0}, {1, 0}, {1, 1}};
    man.closeLoop(open);
    EXPECT_EQ(open.back(), (xyrec{0, 0}));
    EXPECT_EQ(open.size(), 4u);
    EXPECT_TRUE(man.acute(Txyvalues{{0, 0}, {10, 0}, {0, 1}}));
    EXPECT_FALSE(man.acute(Txyvalues{{0, 0}, {10, 0}, {10, 10}}));
}

TEST_F(GeomTest, SplittingAtPositions) {
    Txyvalues a = {{0, 0}, {10, 0}, {20, 0}}, b;
    // Halfway along segment 1 is x = 15. The cut vertex is stored in both parts, as the end of a
    // and the start of b.
    ASSERT_TRUE(man.splitChain(a, b, 1, 0.5));
    EXPECT_EQ(a, (Txyvalues{{0, 0}, {10, 0}, {15, 0}}));
    EXPECT_EQ(b, (Txyvalues{{15, 0}, {20, 0}}));
    a = {{0, 0}, {10, 0}, {20, 0}};
    // A cut at the very start would leave nothing before it, so the split is refused.
    EXPECT_FALSE(man.splitChain(a, b, 0, 0));
    ASSERT_TRUE(man.splitChain(a, b, 1, 0));
    EXPECT_EQ(a, (Txyvalues{{0, 0}, {10, 0}}));
    EXPECT_EQ(b, (Txyvalues{{10, 0}, {20, 0}}));
    TpolyXyValues parts;
    // The list holds positions: 0.5 and 0.75 of the length 8 cut at x = 4 and x = 6, so two cuts
    // give three parts.
    ASSERT_TRUE(man.splitchain(Txyvalues{{0, 0}, {8, 0}}, parts, Tdlist{0.5, 0.75}));
    EXPECT_EQ(parts, (TpolyXyValues{{{0, 0}, {4, 0}}, {{4, 0}, {6, 0}}, {{6, 0}, {8, 0}}}));
    // Here x and y give the cut point and z its position. The point is used as given, so both
    // parts bend to (4, 1), off the original line.
    ASSERT_TRUE(man.splitchain(Txyvalues{{0, 0}, {8, 0}}, parts, Txyzvalues{{4, 1, 0.5}}));
    EXPECT_EQ(parts, (TpolyXyValues{{{0, 0}, {4, 1}}, {{4, 1}, {8, 0}}}));
    EXPECT_FALSE(man.splitchain(Txyvalues{{0, 0}, {8, 0}}, parts, Tdlist{0, 1}));
}

TEST_F(GeomTest, KeepingPartsOfAChain) {
    Txyvalues xy = {{0, 0}, {8, 0}};
    // The end position comes first, then the start: 0.75 * 8 = 6 and 0.25 * 8 = 2.
    man.truncate(xy, 0, 0.75, 0, 0.25);
    EXPECT_EQ(xy, (Txyvalues{{2, 0}, {6, 0}}));
    xy = {{0, 0}, {10, 0}, {10, 10}};
    man.truncate(xy, 1.5);
    EXPECT_EQ(xy, (Txyvalues{{0, 0}, {10, 0}, {10, 5}}));
    xy = {{0, 0}, {10, 0}, {10, 10}};
    // shorten drops what lies before the position, whereas truncate with one position drops what
    // lies after it.
    man.shorten(xy, 0, 0.5);
    EXPECT_EQ(xy, (Txyvalues{{5, 0}, {10, 0}, {10, 10}}));
    man.shorten(xy, 1);
    EXPECT_EQ(xy.front(), (xyrec{10, 0}));
    Txyvalues part;
    const Txyvalues source = {{0, 0}, {10, 0}, {10, 10}};
    EXPECT_FALSE(man.extract(part, source, 1.5, 1.5));
    // The two-position form is given the end before the start, while the four-number form below
    // starts with the lower position. Both parts keep the direction of the source.
    ASSERT_TRUE(man.extract(part, source, 1.5, 0.5));
    EXPECT_EQ(part, (Txyvalues{{5, 0}, {10, 0}, {10, 5}}));
    ASSERT_TRUE(man.extract(part, source, 0, 0.5, 2, 0));
    EXPECT_EQ(part, (Txyvalues{{5, 0}, {10, 0}, {10, 10}}));
}

TEST_F(GeomTest, PrependMovesAndTurns) {
    Txyvalues a = {{5, 0}, {6, 0}};
    util->allowduplicates = true;
    // The final true turns the added chain round, so that it ends at (5, 0) where a begins. That
    // shared vertex is stored once although duplicates are allowed outside the call.
    man.prePend(a, Txyvalues{{5, 0}, {4, 0}}, true);
    EXPECT_EQ(a, (Txyvalues{{4, 0}, {5, 0}, {6, 0}}));
    EXPECT_TRUE(util->allowduplicates);  // restored
    TpolyXyValues p = {{{1, 1}, {2, 3}}};
    man.shift(p, 1, -1);
    EXPECT_EQ(p[0], (Txyvalues{{2, 0}, {3, 2}}));
    // Offsets from the fixed point (2, 0) are scaled by 2 and 3: (3, 2) is offset (1, 2), which
    // becomes (2, 6) and lands on (4, 6).
    man.stretch(p, 2, 0, 2, 3);
    EXPECT_EQ(p[0], (Txyvalues{{2, 0}, {4, 6}}));
    TpolyXyValues q = {{{0, 1}}};
    man.rotate(q, 0, 0, 3.14159265358979 / 2);  // clockwise: north to east
    EXPECT_NEAR(q[0][0].x, 1, 1e-12);
    EXPECT_NEAR(q[0][0].y, 0, 1e-12);
    TpolyXyValues s = {{{1, 1}}};
    // The axis angle is in degrees here, while rotate above takes radians.
    man.stretch(s, 0, 0, 2, 1, 45);  // the x axis turned clockwise runs across (1, 1)
    EXPECT_NEAR(s[0][0].x, 1, 1e-12);
    EXPECT_NEAR(s[0][0].y, 1, 1e-12);
    man.stretch(s, 0, 0, 2, 1, -45);  // and now along it
    EXPECT_NEAR(s[0][0].x, 2, 1e-12);
    EXPECT_NEAR(s[0][0].y, 2, 1e-12);
}

TEST_F(GeomTest, CleaningChains) {
    Txyvalues dup = {{0, 0}, {1, 0}, {1, 1e-7}, {1, 0}, {2, 0}};
    man.eliminateDuplicates(dup);
    ASSERT_EQ(dup.size(), 3u);
    EXPECT_NEAR(dup[1].x, 1, 1e-12);
    const xyrec A{0, 0}, B{10, 0}, C{20, 5}, D{10, 10};
    // The path runs from B out to C and straight back; removing the spike drops C and the second
    // B.
    Txyvalues spiky = {A, B, C, B, D, A};
    man.eliminateSpikes(spiky);
    EXPECT_EQ(spiky, (Txyvalues{A, B, D, A}));
    Txyvalues shortSeg = {{0, 0}, {10, 0}, {10.2, 0}, {20, 0}};
    // Only the step from 10 to 10.2 is below the limit of 1. The return value tells whether
    // something was removed, hence false for the limit 0 below.
    EXPECT_TRUE(man.removeShortSegments(shortSeg, 1));
    EXPECT_EQ(shortSeg, (Txyvalues{{0, 0}, {10, 0}, {20, 0}}));
    EXPECT_FALSE(man.removeShortSegments(shortSeg, 0));
    Txyvalues sharp = {{0, 0}, {10, 0}, {0, 0.1}, {-5, 5}};
    man.eliminateSpikes(sharp, 0.1);
    EXPECT_EQ(util->indexOf(sharp, 10, 0), -1);
}

TEST_F(GeomTest, Resampling) {
    Txyvalues xy = {{0, 0}, {10, 0}};
    // Three equal parts need four points, 10 / 3 apart.
    ASSERT_TRUE(man.resample(xy, 3, 0));
    ASSERT_EQ(xy.size(), 4u);
    EXPECT_NEAR(xy[1].x, 10.0 / 3, 1e-12);
    EXPECT_NEAR(xy[2].x, 20.0 / 3, 1e-12);
    EXPECT_EQ(xy[3], (xyrec{10, 0}));
    xy = {{0, 0}, {10, 0}};
    // The 5 decides here: six points bound five parts.
    EXPECT_TRUE(man.resample(xy, 100, 5));
    EXPECT_EQ(xy.size(), 6u);
    EXPECT_FALSE(man.resample(xy, 0, 5));
    xy = {{0, 0}, {10, 0}};
    // No step may exceed 3. Three steps would be 3.33 long, so four of 2.5 are made.
    man.resampleWithoutloss(xy, 3);
    EXPECT_EQ(xy, (Txyvalues{{0, 0}, {2.5, 0}, {5, 0}, {7.5, 0}, {10, 0}}));
    Tpoints ip = {{0, 0}, {0, 10}};
    man.resample(ip, 5);
    EXPECT_EQ(ip, (Tpoints{{0, 0}, {0, 5}, {0, 10}}));
    TpolyXyValues snapped = {{{12.3456, -12.3456}, {7.9, 3.5}}};
    // Values are cut towards zero, not rounded: 12.3456 gives 12.34 and -12.3456 gives -12.34.
    man.snapOrdinates(snapped, 0.01);
    EXPECT_NEAR(snapped[0][0].x, 12.34, 1e-9);
    EXPECT_NEAR(snapped[0][0].y, -12.34, 1e-9);
    man.snapOrdinates(snapped, 1);
    EXPECT_EQ(snapped[0][1], (xyrec{7, 3}));
}
