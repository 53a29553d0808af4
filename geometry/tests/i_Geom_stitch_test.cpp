#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "geom_fixture.h"

namespace {

const xyrec A{0, 0}, B{10, 0}, C{10, 10}, D{20, 0};

}  // namespace

TEST_F(GeomTest, StitchingThreeChainsIntoARing) {
    TpolyXyValues lines = {{A, B}, {B, C}, {C, A}};
    man.StitchLines(lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], (Txyvalues{B, C, A, B}));
}

TEST_F(GeomTest, StitchingExtendsAChainAtItsStartFirst) {
    // B-C meets A-B at its start and C-A at its end: the ring grows backwards from B-C.
    TpolyXyValues lines = {{B, C}, {C, A}, {A, B}};
    man.StitchLines(lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], (Txyvalues{C, A, B, C}));
}

TEST_F(GeomTest, StitchingNeverJoinsThroughAJunction) {
    const TpolyXyValues star = {{A, B}, {B, C}, {B, D}};
    TpolyXyValues lines = star;
    man.StitchLines(lines);
    EXPECT_EQ(lines, star);
}

TEST_F(GeomTest, StitchingReversesAChainThatRunsTheOtherWay) {
    TpolyXyValues lines = {{A, B}, {C, B}};
    man.StitchLines(lines);
    EXPECT_EQ(lines, (TpolyXyValues{{A, B, C}}));
}

TEST_F(GeomTest, StitchingAbsorbsAClosedChainIntoALaterOne) {
    // A closed chain is never extended itself, but the chain that meets it takes it in
    // (reversed, its last point being the one met first).
    const Txyvalues apart = {{30, 0}, {40, 0}};
    TpolyXyValues lines = {{A, B, C, A}, {D, A}, apart};
    man.StitchLines(lines);
    EXPECT_EQ(lines, (TpolyXyValues{{D, A, C, B, A}, apart}));
}

TEST_F(GeomTest, StitchingClosesChainsButNotALoneOne) {
    const TpolyXyValues alone = {{A, B, C, {0, 1e-9}}};
    TpolyXyValues lines = alone;
    man.StitchLines(lines);
    EXPECT_EQ(lines, alone);
    lines = {{A, B, C, {0, 1e-9}}, {D, {30, 0}}};
    man.StitchLines(lines);
    EXPECT_EQ(lines, (TpolyXyValues{{A, B, C, A}, {D, {30, 0}}}));
    lines = {{A, B, C, {0, 0.5}}, {D, {30, 0}}};
    man.StitchLines(lines, 1);
    EXPECT_EQ(lines, (TpolyXyValues{{A, B, C, {0, 0.5}, A}, {D, {30, 0}}}));
}

TEST_F(GeomTest, StitchingWithinASnapDistance) {
    TpolyXyValues lines = {{A, B}, {{10.5, 0.5}, C}};
    man.StitchLines(lines, 1);
    EXPECT_EQ(lines, (TpolyXyValues{{A, B, {10.5, 0.5}, C}}));
    lines = {{A, B}, {{11, 0}, C}};  // exactly snap apart: not joined
    man.StitchLines(lines, 1);
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(GeomTest, StitchingInABoxLeavesEndsOnTheBorderApart) {
    // Box 0..10 x 0..10 with snap 0.5; B lies on the border, (5, 5) inside.
    const TpolyXyValues onBorder = {{A, B}, {B, C}};
    TpolyXyValues lines = onBorder;
    man.StitchLines(lines, 0, 0, 10, 10, 0.5);
    EXPECT_EQ(lines, onBorder);
    lines = {{A, {5, 5}}, {{5, 5}, C}};
    man.StitchLines(lines, 0, 0, 10, 10, 0.5);
    EXPECT_EQ(lines, (TpolyXyValues{{A, {5, 5}, C}}));
}

TEST_F(GeomTest, StitchingOnAnEdgeLineOnly) {
    // Pieces cut along x = 10 meet there; the ends meeting at (5, 5) stay apart.
    TpolyXyValues lines = {{A, B}, {B, D}, {{5, 5}, {5, 8}}, {{0, 8}, {5, 5}}};
    man.StitchLinesOnXedge(lines, 10, 0.5);
    EXPECT_EQ(lines, (TpolyXyValues{{A, B, D}, {{5, 5}, {5, 8}}, {{0, 8}, {5, 5}}}));
    lines = {{A, {0, 10}}, {{0, 10}, {10, 20}}, {{5, 5}, {5, 8}}, {{0, 8}, {5, 5}}};
    man.StitchLinesOnYedge(lines, 10, 0.5);
    EXPECT_EQ(lines, (TpolyXyValues{{A, {0, 10}, {10, 20}}, {{5, 5}, {5, 8}}, {{0, 8}, {5, 5}}}));
}

TEST_F(GeomTest, StitchingTheShuffledPiecesOfALongChain) {
    // Pieces of a zigzag, shuffled and some reversed, come back as the one chain (or its
    // reverse).
    Txyvalues whole;
    for (int i = 0; i <= 2000; ++i) whole.push_back({double(i), double(i % 2)});
    TpolyXyValues pieces;
    for (std::size_t i = 0; i + 1 < whole.size(); i += 4)
        pieces.push_back(Txyvalues(whole.begin() + i, whole.begin() + std::min(i + 5, whole.size())));
    std::mt19937 rng(3);
    std::shuffle(pieces.begin(), pieces.end(), rng);
    for (std::size_t i = 0; i < pieces.size(); i += 3) pieces[i] = reversed(pieces[i]);
    man.StitchLines(pieces);
    ASSERT_EQ(pieces.size(), 1u);
    if (pieces[0].front() != whole.front()) pieces[0] = reversed(pieces[0]);
    EXPECT_EQ(pieces[0], whole);
}

namespace {

double totalArea(TlineMan& man, const TpolyPolyXYvalues& polygons) {
    double sum = 0;
    for (const TpolyXyValues& polygon : polygons) sum += man.area(polygon);
    return sum;
}

}  // namespace

TEST_F(GeomTest, ManifoldOfABoxCutAcross) {
    TpolyPolyXYvalues pieces;
    const TpolyXyValues across = {{{0, 4}, {10, 4}}};
    man.MakeManifold(0, 0, 10, 10, across, pieces);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(man.area(pieces[0]), 60, 1e-12);
    EXPECT_NEAR(man.area(pieces[1]), 40, 1e-12);
    // A closed square in the upper half is a face of its own and that half's hole.
    TpolyXyValues chains = across;
    chains.push_back(square(2, 6, 2));
    man.MakeManifold(0, 0, 10, 10, chains, pieces);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].size(), 2u);
    EXPECT_NEAR(man.area(pieces[0]), 56, 1e-12);
    EXPECT_NEAR(man.area(pieces[2]), 4, 1e-12);
    EXPECT_NEAR(totalArea(man, pieces), 100, 1e-12);
}

TEST_F(GeomTest, ManifoldCutsEachPieceByTheChainsInTurn) {
    // The second chain starts and ends on the first one's pieces; the third misses the box.
    TpolyPolyXYvalues pieces;
    man.MakeManifold(0, 0, 10, 10, {{{0, 4}, {10, 4}}, {{5, 4}, {5, 10}}, {{20, 0}, {20, 10}}}, pieces);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_NEAR(totalArea(man, pieces), 100, 1e-12);
    for (const TpolyXyValues& piece : pieces) EXPECT_GT(man.area(piece), 0);
}

TEST_F(GeomTest, ManifoldLeavesTheRegionUncutByAChainStartingOutside) {
    TpolyPolyXYvalues pieces;
    man.MakeManifold(square(0, 0, 10), {{{-5, 5}, {0, 5}, {10, 5}}}, pieces);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_NEAR(man.area(pieces[0]), 100, 1e-12);
}

TEST_F(GeomTest, ManifoldOfAnEllipse) {
    TpolyPolyXYvalues pieces;
    man.MakeManifold(100, 50, 20, 10, 36, {{{100, 60}, {100, 40}}}, pieces);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(man.area(pieces[0]), man.area(pieces[1]), 1e-9);
    EXPECT_NEAR(totalArea(man, pieces), 36 * 0.5 * 20 * 10 * std::sin(2 * std::numbers::pi / 36), 1e-9);
    man.MakeManifold(100, 50, 20, 10, 2, {}, pieces);
    EXPECT_TRUE(pieces.empty());
}

TEST_F(GeomTest, ManifoldOfAPolygon) {
    const TpolyXyValues polygon = {square(0, 0, 10), reversed(square(6, 6, 2))};
    TpolyPolyXYvalues pieces;
    // A closed chain becomes a hole, kept as it runs, and no polygon of its own.
    const Txyvalues ring = square(1, 1, 2);
    man.MakeManifold(polygon, {ring}, pieces);
    ASSERT_EQ(pieces.size(), 1u);
    ASSERT_EQ(pieces[0].size(), 3u);
    EXPECT_EQ(pieces[0][2], ring);
    // An open chain across splits it; a hole stays with its half.
    man.MakeManifold(polygon, {{{0, 5}, {10, 5}}}, pieces);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(totalArea(man, pieces), 96, 1e-12);
    // A chain whose first midpoint lies outside leaves it uncut.
    man.MakeManifold(polygon, {{{0, -5}, {0, 5}, {10, 5}}}, pieces);
    EXPECT_EQ(pieces, (TpolyPolyXYvalues{polygon}));
}
