/*
 * Builds small networks of lines or polygons with TlinksLite and checks their nodes, links, faces,
 * levels and saved objects. A Make call turns the input into links that meet at nodes, where each
 * link end is a spoke sorted by bearing; allPolys, makePolys or Remake then walk the spokes to
 * trace faces, and the Save calls turn links or faces into objects. Many checks rely on links
 * keeping the order in which they were made. The tolerance in trig and the Esc flag in os are
 * shared by the tests, so a test that changes them puts them back.
 */
#include "topology/p_nodesLinks_lite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_log.h"
#include "foundation/testing/failing_allocation.h"
#include "foundation/testing/report_recorder.h"
#include "style/i_styleset.h"
#include "topology/tests/topology_fixture.h"

namespace {

using std::numbers::pi;

class LinksLiteTest : public TopologyTest {};

// The network of the chains, built from lines.
void buildFromLines(TlinksLite& nl, TpolyXyValues chains) { nl.MakeFromLines(chains); }

TEST_F(LinksLiteTest, BearingsRunClockwiseFromNorthAndZeroLengthLeavesEast) {
    TlinksLite nl;
    buildFromLines(nl, {{{0, 0}, {0, 1}}, {{0, 0}, {1, 0}}, {{0, 0}, {-1, -1}}, {{5, 5}, {5, 5}, {6, 6}}});
    ASSERT_EQ(nl.links.size(), 4u);
    const TnodeLite& centre = *nl.links[0]->start;
    ASSERT_EQ(centre.spokes.size(), 3u);
    // Bearings are in radians: (0, 1) lies north at 0, (1, 0) east at pi/2 and (-1, -1) south-west
    // at 5 * pi / 4. The spokes come out in that order.
    EXPECT_DOUBLE_EQ(centre.spokes[0].bearing, 0);
    EXPECT_DOUBLE_EQ(centre.spokes[1].bearing, pi / 2);
    EXPECT_DOUBLE_EQ(centre.spokes[2].bearing, 5 * pi / 4);
    // The chain's repeated point was merged before the link was made: the MakeFromLines form
    // on chains tidies them; a link whose first segment has no length leaves at pi/2.
    TlinkLite link;
    // setxy is called directly, so the repeated first point stays and the first segment really has
    // no length.
    link.setxy({{2, 2}, {2, 2}, {3, 9}});
    TnodeLite node(2, 2);
    node.add(&link, true);
    EXPECT_DOUBLE_EQ(node.spokes[0].bearing, pi / 2);
}

TEST_F(LinksLiteTest, OfEqualBearingsTheLaterSpokeSortsFirst) {
    TlinksLite nl;
    buildFromLines(nl, {{{0, 0}, {1, 1}}, {{0, 0}, {2, 2}}, {{0, 0}, {0, 3}}});
    const TnodeLite& node = *nl.links[0]->start;
    ASSERT_EQ(node.spokes.size(), 3u);
    // The northward link was made last but has bearing 0, so it leads. The other two both lie at
    // pi/4, and there the one added later goes in front.
    EXPECT_EQ(node.spokes[0].link, nl.links[2].get());
    EXPECT_EQ(node.spokes[1].link, nl.links[1].get());
    EXPECT_EQ(node.spokes[2].link, nl.links[0].get());
}

TEST_F(LinksLiteTest, ClosedLineIsOneLinkWithTwoSpokesAndOneFaceEitherWay) {
    for (const bool clockwise : {true, false}) {
        SCOPED_TRACE(clockwise);
        const Txyvalues ring = clockwise ? square(0, 0, 10) : reversed(square(0, 0, 10));
        TlinksLite nl;
        buildFromLines(nl, {ring});
        ASSERT_EQ(nl.links.size(), 1u);
        ASSERT_EQ(nl.nodes.size(), 1u);
        // Start and finish are one node, and it holds a spoke for each end of the link.
        EXPECT_EQ(nl.links[0]->start, nl.links[0]->finish);
        EXPECT_EQ(nl.nodes[0]->spokes.size(), 2u);
        TgobArray& faces = nl.allPolys();
        ASSERT_EQ(faces.getcount(), 1);
        // ringArea is positive for clockwise rings, so the face and the outline in outer both come
        // out clockwise whichever way the line was drawn.
        EXPECT_DOUBLE_EQ(ringArea(faces.getItem(0)->xy[0]), 100);
        ASSERT_EQ(nl.outer.getcount(), 1);
        EXPECT_DOUBLE_EQ(ringArea(nl.outer.getItem(0)->xy[0]), 100);
        // The data of a face lists the links walked, with the sign for the direction: a clockwise
        // line is followed as drawn, an anticlockwise one backwards.
        EXPECT_EQ(dataTexts(*faces.getItem(0)), std::vector<std::string>{clockwise ? "+0" : "-0"});
        // makePolys traces only the right side of a link without a source on its left.
        EXPECT_EQ(nl.makePolys().getcount(), clockwise ? 1 : 0);
    }
}

TEST_F(LinksLiteTest, OneOpenLineWithoutDanglesHasNoFaceAndLevelMinusOne) {
    TlinksLite nl;
    buildFromLines(nl, {{{0, 0}, {3, 4}, {6, 0}}});
    // Without dangles a link with a free end is left out of tracing and marked with level -1; the
    // network's highest level is still 0.
    EXPECT_EQ(nl.allPolys(false).getcount(), 0);
    EXPECT_EQ(nl.links[0]->level, -1);
    EXPECT_EQ(nl.maxLevel(), 0);
}

TEST_F(LinksLiteTest, ADanglingLineIsWalkedOutAndBackOnlyWithDangles) {
    TlinksLite nl;
    buildFromLines(nl, {square(0, 0, 10), {{0, 0}, {4, 5}}});
    ASSERT_EQ(nl.links.size(), 2u);
    TgobArray& with = nl.allPolys(true);
    ASSERT_EQ(with.getcount(), 1);
    const std::vector<std::string> entries = dataTexts(*with.getItem(0));
    // The line into the square is walked to its free end and back, so both directions appear in
    // the face. The two passes cancel out, and the area stays 100.
    EXPECT_NE(std::find(entries.begin(), entries.end(), "+1"), entries.end());
    EXPECT_NE(std::find(entries.begin(), entries.end(), "-1"), entries.end());
    EXPECT_DOUBLE_EQ(ringArea(with.getItem(0)->xy[0]), 100);
    // Face 0 surrounds the dangling line, so it is on both sides.
    EXPECT_EQ(nl.links[1]->rightIndex, 0);
    EXPECT_EQ(nl.links[1]->leftIndex, 0);

    TgobArray& without = nl.allPolys(false);
    ASSERT_EQ(without.getcount(), 1);
    EXPECT_EQ(dataTexts(*without.getItem(0)), std::vector<std::string>{"+0"});
    // The second call marks the dangling link as left out and puts the square's link at level 0,
    // whatever the first call had set.
    EXPECT_EQ(nl.links[1]->level, -1);
    EXPECT_EQ(nl.links[0]->level, 0);
}

// Two clockwise squares side by side, as a coverage: 0 on the left, 1 on the right.
void twoSquares(TgobArray& g, bool clockwise) {
    for (const double x : {0.0, 10.0}) addPolygon(g, {clockwise ? square(x, 0, 10) : reversed(square(x, 0, 10))});
}

TEST_F(LinksLiteTest, CoverageOfTwoSquaresGivesTheirUnionAndTheSquaresByLevel) {
    TgobArray g;
    twoSquares(g, true);
    TlinksLite nl;
    nl.MakeFromPolys2(g);
    // Level 0 holds the outline of the whole coverage and level 1 the polygons themselves; beyond
    // the highest level there is no list at all.
    EXPECT_EQ(nl.maxLevel(), 1);
    ASSERT_NE(nl.levelPolys(0), nullptr);
    ASSERT_EQ(nl.levelPolys(0)->getcount(), 1);
    const Tgob& outline = *nl.levelPolys(0)->getItem(0);
    EXPECT_DOUBLE_EQ(ringArea(outline.xy[0]), 200);
    EXPECT_EQ(outline.xy.size(), 1u);
    ASSERT_EQ(nl.levelPolys(1)->getcount(), 2);
    EXPECT_EQ(nl.levelPolys(2), nullptr);
    EXPECT_EQ(nl.outer.getcount(), 0);
    int shared = 0;
    for (const auto& link : nl.links) {
        // An outer link has no polygon on its left; only the link between the squares has an id on
        // both sides.
        if (link->leftid < 0) continue;
        ++shared;
        EXPECT_EQ(link->level, 1);
        EXPECT_EQ(link->rightid, 0);
        EXPECT_EQ(link->leftid, 1);
        // The link runs south from (10, 10), so its right hand is to the west, on square 0, and
        // its left on square 1.
        EXPECT_EQ(link->xy, (Txyvalues{{10, 10}, {10, 0}}));
    }
    EXPECT_EQ(shared, 1);
    // The outline's redundant nodes are joined: the shared link and two outer links remain.
    EXPECT_EQ(nl.links.size(), 3u);
    TgobArray lines;
    // Saving a level includes the levels above it in rank: 0 gives the two outline links, 1 adds
    // the shared one. The style number is 10001 plus the link's level, and the caption is the face
    // on the right, then the one on the left, with -1 for none.
    nl.SaveAsLines(lines, 0);
    EXPECT_EQ(lines.getcount(), 2);
    for (int i = 0; i < lines.getcount(); ++i) {
        EXPECT_EQ(lines.getItem(i)->styleNumber, 10001);
        EXPECT_EQ(lines.getItem(i)->caption(), "0|-1");
    }
    nl.SaveAsLines(lines, 1);
    ASSERT_EQ(lines.getcount(), 3);
    EXPECT_EQ(lines.getItem(0)->styleNumber, 10002);  // the shared link, made first
    EXPECT_EQ(lines.getItem(0)->caption(), "-1|-1");  // level 0 faces were made last
}

TEST_F(LinksLiteTest, AnticlockwiseCoverageGivesNoLevelZeroFaceAndItsOutlineInOuter) {
    TgobArray g;
    twoSquares(g, false);
    TlinksLite nl;
    nl.MakeFromPolys2(g);
    // Drawn anticlockwise, the polygons lie to the left of their links, and the right side that
    // level 0 traces is the outside. That walk ends up in outer, turned so that its area is
    // positive.
    EXPECT_EQ(nl.levelPolys(0)->getcount(), 0);
    ASSERT_EQ(nl.outer.getcount(), 1);
    EXPECT_DOUBLE_EQ(ringArea(nl.outer.getItem(0)->xy[0]), 200);
}

TEST_F(LinksLiteTest, SquareWithASquareHoleMadeOfLines) {
    for (const bool centred : {true, false}) {
        SCOPED_TRACE(centred);
        TlinksLite nl;
        // The centred hole covers 3 to 7 both ways and so the middle of the large square; the
        // other, 1 to 4 by 5 to 8, leaves the middle free.
        buildFromLines(nl, {square(0, 0, 10), centred ? square(3, 3, 4) : square(1, 5, 3)});
        TgobArray& faces = nl.allPolys();
        ASSERT_EQ(faces.getcount(), 2);
        const Tgob& ring = *faces.getItem(0);
        ASSERT_EQ(ring.xy.size(), 2u);
        EXPECT_DOUBLE_EQ(ringArea(ring.xy[0]), 100);
        EXPECT_LT(ringArea(ring.xy[1]), 0);  // the hole runs anticlockwise
        const Tgob& inner = *faces.getItem(1);
        EXPECT_EQ(inner.xy.size(), 1u);
        EXPECT_GT(ringArea(inner.xy[0]), 0);
        ASSERT_EQ(nl.outer.getcount(), 1);
        EXPECT_DOUBLE_EQ(ringArea(nl.outer.getItem(0)->xy[0]), 100);
        // Both sides of the inner square know their faces: the ring outside, itself inside.
        EXPECT_EQ(nl.links[1]->rightIndex, 1);
        EXPECT_EQ(nl.links[1]->leftIndex, 0);
        EXPECT_EQ(nl.links[0]->leftIndex, -1);
    }
}

TEST_F(LinksLiteTest, AHoleGoesToTheSmallestFaceThatHoldsIt) {
    // Three nested squares: the smallest one's outside is a hole of the middle ring, not of
    // the outer ring.
    TlinksLite nl;
    buildFromLines(nl, {square(0, 0, 30), square(5, 5, 20), square(10, 10, 10)});
    TgobArray& faces = nl.allPolys();
    ASSERT_EQ(faces.getcount(), 3);
    std::vector<double> holes;
    for (int i = 0; i < faces.getcount(); ++i)
        holes.push_back(faces.getItem(i)->xy.size() > 1 ? -ringArea(faces.getItem(i)->xy[1]) : 0);
    // The innermost square also lies within the outermost one, so being inside is not enough. The
    // 20-wide square is the hole of the first face, 400, the 10-wide one that of the second, 100,
    // and the third has none.
    EXPECT_EQ(holes, (std::vector<double>{400, 100, 0}));
}

TEST_F(LinksLiteTest, PolygonsTouchingAtACornerAreNodedThere) {
    // Four by four unit cells without (1, 2) and (2, 1): the cells (1, 1) and (2, 2) touch at
    // (2, 2), which the outline of each passes without a neighbour on either side, the rings
    // starting at their lower left corners (one of them then ends a link there) or at their
    // upper right ones (neither does). The two holes are faces of their own.
    for (const int start : {0, 2})
        for (const bool coverage : {false, true}) {
            // Gives each of the four combinations its own number: 0, 2, 10 and 12.
            SCOPED_TRACE(coverage * 10 + start);
            TgobArray g;
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j) {
                    if ((i == 1 && j == 2) || (i == 2 && j == 1)) continue;
                    const Txyvalues ring = square(i, j, 1);
                    // Turns the closed ring to begin at another corner: with start 2, the points 0
                    // 1 2 3 0 become 2 3 0 1 2. The closing point is left out of the first part
                    // and the new first point is repeated at the end.
                    Txyvalues turned(ring.begin() + start, ring.end() - 1);
                    turned.insert(turned.end(), ring.begin(), ring.begin() + start + 1);
                    addPolygon(g, {turned});
                }
            TlinksLite nl;
            coverage ? nl.MakeFromPolys2(g) : nl.MakeFromPolys(g);
            TgobArray& faces = nl.allPolys();
            // Fourteen cells and two holes. The holes meet only at (2, 2); without a node there a
            // walk along the boundary would run from one into the other and give one face of area
            // 2.
            ASSERT_EQ(faces.getcount(), 16);
            for (int i = 0; i < faces.getcount(); ++i) {
                EXPECT_EQ(faces.getItem(i)->xy.size(), 1u);
                EXPECT_DOUBLE_EQ(ringArea(faces.getItem(i)->xy[0]), 1);
            }
            ASSERT_EQ(nl.outer.getcount(), 1);
            EXPECT_DOUBLE_EQ(ringArea(nl.outer.getItem(0)->xy[0]), 16);
        }
}

TEST_F(LinksLiteTest, PolygonToleranceFollowsTheExtentAndTheCallerKeepsItsOwn) {
    struct Case {
        double size;
        double polys, polys2;
    };
    // The tolerance is the larger side divided by 1e4 for MakeFromPolys and by 1e6 for
    // MakeFromPolys2, but at most 0.01. A side of 5000 would give 0.5 with the first, which is
    // capped, and 0.005 with the second, which is kept.
    const Case cases[] = {{10, 10 / 1e4, 10 / 1e6}, {1e5, 0.01, 0.01}, {5000, 0.01, 5000 / 1e6}};
    for (const Case& c : cases) {
        TgobArray g;
        addPolygon(g, {{{0, 0}, {0, c.size / 2}, {c.size, c.size / 2}, {c.size, 0}, {0, 0}}});
        // Far from what either polygon builder picks, so a builder that failed to restore it would
        // show. MakeFromLines takes this value as it is.
        trig->equality = 0.5;
        TlinksLite nl;
        nl.MakeFromPolys(g);
        EXPECT_DOUBLE_EQ(nl.tolerance(), c.polys) << c.size;
        EXPECT_EQ(trig->equality, 0.5);
        nl.MakeFromPolys2(g);
        EXPECT_DOUBLE_EQ(nl.tolerance(), c.polys2) << c.size;
        EXPECT_EQ(trig->equality, 0.5);
        nl.MakeFromLines(g);
        EXPECT_EQ(nl.tolerance(), 0.5);
    }
    trig->equality = trig->defEquality;
}

TEST_F(LinksLiteTest, ResultsAreThoseOfARunThatLeavesTheToleranceSet) {
    // Neighbours whose shared edge differs by less than the builder's tolerance and more
    // than the caller's: the builder's own tolerance joins them in every later call.
    const auto run = [](TlinksLite& nl, TgobArray& g) {
        // Only this call works out a tolerance from the polygons; the later two must still use it
        // although trig has gone back to the caller's.
        nl.MakeFromPolys(g);
        TgobArray& faces = nl.allPolys();
        TgobArray lines;
        nl.SaveAsLines(lines, 0);
        return std::make_pair(faces.getcount(), lines.getcount());
    };
    const auto make = [](TgobArray& g) {
        addPolygon(g, {square(0, 0, 10)});
        addPolygon(g, {{{10.0003, 0}, {10.0003, 10}, {20, 10}, {20, 0}, {10.0003, 0}}});
    };
    // Each run needs its own polygons, as MakeFromPolys writes link ends back into the rings it is
    // given.
    TgobArray g1, g2;
    make(g1);
    make(g2);
    TlinksLite guarded, unguarded;
    const auto a = run(guarded, g1);
    EXPECT_EQ(trig->equality, trig->defEquality);
    // The builder's own value for an extent of 20, that is 0.002. It is wider than the gap of
    // 0.0003, so this run shows what the first must give.
    trig->equality = 20.0 / 1e4;
    const auto b = run(unguarded, g2);
    trig->equality = trig->defEquality;
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.first, 2);
}

TEST_F(LinksLiteTest, PolygonsShareBoundariesThatLieOnEachOther) {
    // The right square's left edge has a vertex the left square lacks; the link ends are
    // written back into the rings.
    TgobArray g;
    addPolygon(g, {square(0, 0, 10)});
    addPolygon(g, {{{10, 0}, {10, 4}, {10, 10}, {20, 10}, {20, 0}, {10, 0}}});
    TlinksLite nl;
    nl.MakeFromPolys(g);
    EXPECT_EQ(nl.indices, (TiList{0, 1}));
    int shared = 0;
    for (const auto& link : nl.links) {
        // MakeFromPolys puts every link at level 0, the shared one too, unlike MakeFromPolys2,
        // which gives a shared link level 1.
        EXPECT_EQ(link->level, 0);
        if (link->leftid >= 0) {
            ++shared;
            EXPECT_EQ(link->rightid, 0);
            EXPECT_EQ(link->leftid, 1);
        }
    }
    EXPECT_EQ(shared, 1);
    TgobArray& faces = nl.allPolys();
    ASSERT_EQ(faces.getcount(), 2);
    EXPECT_DOUBLE_EQ(ringArea(faces.getItem(0)->xy[0]) + ringArea(faces.getItem(1)->xy[0]), 200);
}

TEST_F(LinksLiteTest, RemakeMakesEveryLevelWithCaptions) {
    // Four squares in a row; levels: 0 the outline, 1 between the pairs, 2 inside a pair.
    TgobArray g;
    for (int i = 0; i < 4; ++i) addPolygon(g, {square(10.0 * i, 0, 10)});
    g.getItem(2)->setCaption("third");
    TlinksLite nl;
    nl.MakeFromPolys(g);
    // One entry for each polygon, with its name at level 1 before the bar and at level 2 after it.
    for (const char* names : {"north|a", "north|b", "south|c", "south|d"}) nl.levelNames.add(names);
    // Only the square that was given a caption makes a seed.
    ASSERT_EQ(nl.seeds.size(), 1u);
    EXPECT_EQ(nl.seeds[0].caption, "third");
    nl.onNeedLevel = [](TObject* sender) {
        auto& link = *static_cast<TlinkLite*>(sender);
        // Integer halves pair the squares as 0, 1 and 2, 3. The link between 1 and 2 has halves 0
        // and 1 and gets level 1; the link between 0 and 1 has equal halves and gets level 2.
        link.level = link.leftid < 0 ? 0 : (link.leftid / 2 != link.rightid / 2 ? 1 : 2);
    };
    std::vector<int> captionLevels;
    nl.onNeedCaption = [&](TObject* sender) {
        auto& face = *static_cast<Tgob*>(sender);
        // During the callback state holds the level of the face; afterwards it is back at 0, so a
        // handler must read it here. The outline at level 0 gets no call.
        captionLevels.push_back(face.state);
        face.setCaption("level " + std::to_string(face.state) + " of " + std::to_string(face.dataid));
    };
    nl.Remake();
    EXPECT_EQ(nl.maxLevel(), 2);
    EXPECT_EQ(nl.levelPolys(0)->getcount(), 1);
    EXPECT_EQ(nl.levelPolys(1)->getcount(), 2);
    EXPECT_EQ(nl.levelPolys(2)->getcount(), 4);
    EXPECT_EQ(captionLevels, (std::vector<int>{1, 1, 2, 2, 2, 2}));
    EXPECT_EQ(nl.captions.size(), 6u);
    EXPECT_EQ(nl.levelPolys(1)->getItem(0)->state, 0);
    // Remake may narrow the range for its stages, but must hand back the full one.
    EXPECT_EQ(os->minPercent, 0);
    EXPECT_EQ(os->maxPercent, 100);

    TgobArray out;
    // Squares with the same name at this level come out as one polygon, here of area 200. At level
    // 2 the names of both levels are run together, so the last is "southd". Level 0 needs no names
    // and gives the whole outline.
    nl.SavePolys(out, 1);
    ASSERT_EQ(out.getcount(), 2);
    EXPECT_EQ(out.getItem(0)->caption(), "north");
    EXPECT_DOUBLE_EQ(ringArea(out.getItem(0)->xy[0]), 200);
    nl.SavePolys(out, 2);
    ASSERT_EQ(out.getcount(), 4);
    EXPECT_EQ(out.getItem(3)->caption(), "southd");
    nl.SavePolys(out, 0);
    ASSERT_EQ(out.getcount(), 1);
    EXPECT_DOUBLE_EQ(ringArea(out.getItem(0)->xy[0]), 400);
    nl.levelNames.clear();
    nl.SavePolys(out, 1);
    // Without names there is nothing to group by, so the list is emptied.
    EXPECT_EQ(out.getcount(), 0);
    nl.SaveInternalBoundaries(out);
    ASSERT_EQ(out.getcount(), 3);
    // These boundaries are numbered 10000 plus the level: the one within a pair is of level 2, the
    // one between the pairs of level 1.
    EXPECT_EQ(out.getItem(0)->styleNumber, 10002);
    EXPECT_EQ(out.getItem(1)->styleNumber, 10001);
}

TEST_F(LinksLiteTest, RemakeWithoutALevelHandlerMakesNothing) {
    TgobArray g;
    twoSquares(g, true);
    TlinksLite nl;
    nl.MakeFromPolys(g);
    nl.Remake();
    // With no handler to set levels there are none, and asking for any level, even a negative one,
    // gives null.
    EXPECT_EQ(nl.maxLevel(), -1);
    for (const int level : {-1, 0, 1}) EXPECT_EQ(nl.levelPolys(level), nullptr);
}

TEST_F(LinksLiteTest, BoundariesByTheirFacesOnEitherSide) {
    TlinksLite nl;
    buildFromLines(nl,
                   {{{10, 0}, {0, 0}, {0, 10}, {10, 10}}, {{10, 10}, {10, 0}}, {{10, 0}, {20, 0}, {20, 10}, {10, 10}}});
    // The saves below tell inner from outer links by the faces on either side, and those are
    // filled in only by this call.
    nl.allPolys();
    TgobArray out;
    nl.SaveInternalBoundaries2(out);
    ASSERT_EQ(out.getcount(), 1);
    // The middle link is the only one with a face on both sides; the first and third chains each
    // have the outside on one side.
    EXPECT_EQ(out.getItem(0)->xy[0], nl.links[1]->xy);
    nl.SaveExternalBoundaries2(out);
    EXPECT_EQ(out.getcount(), 2);
}

TEST_F(LinksLiteTest, LineStylesOfEveryLevel) {
    TlinksLite nl;
    nl.levelNames.add("x");
    TgobArray g;
    for (int i = 0; i < 8; ++i) addPolygon(g, {square(10.0 * i, 0, 10)});
    nl.MakeFromPolys(g);
    nl.onNeedLevel = [](TObject* sender) {
        auto& link = *static_cast<TlinkLite*>(sender);
        // Neighbours i and i + 1 share a link whose right side is i, so eight squares give levels
        // 0 to 6, one for each style.
        link.level = link.leftid < 0 ? 0 : link.rightid;
    };
    nl.Remake();
    ASSERT_EQ(nl.maxLevel(), 6);
    TgobArray out;
    // An older style under a number the save will use: 10005 is level 4, and the expected list
    // shows it replaced.
    out.getIni().writestring("styles", "10005.name", "old");
    nl.SaveLineStyles(out);
    Tstylesetrec ssr(out.getIni(), true);
    ASSERT_EQ(ssr.getcount(), 7);
    const std::vector<std::vector<std::string>> expected = {
        {"name=Level 0", "line.width=0.8"},
        {"name=Level 1", "line.width=0.5"},
        {"name=Level 2", "line.width=0.2"},
        {"name=Level 3", "line.type=dashed", "line.dash=1", "line.gap=0.8"},
        {"name=Level 4", "line.type=dots", "line.gap=0.2"},
        {"name=Level 5", "line.type=dots", "line.gap=0.4"},
        {"name=Level 6", "line.colour=black:30"},
    };
    for (int i = 0; i < ssr.getcount(); ++i) {
        Tstylerec& rec = *ssr.getrec(i);
        EXPECT_EQ(rec.uid, std::to_string(10001 + i));
        EXPECT_EQ(rec.obType, 2);
        std::vector<std::string> lines;
        for (int k = 0; k < rec.a.count(); ++k) lines.push_back(rec.a[k]);
        EXPECT_EQ(lines, expected[static_cast<std::size_t>(i)]);
    }
}

TEST_F(LinksLiteTest, RedundantNodesJoinButHeadToHeadStays) {
    TlinksLite nl;
    // A chain in three links, a pair head to head, a pair tail to tail, a closed link.
    buildFromLines(nl, {{{0, 0}, {1, 0}},
                        {{1, 0}, {2, 1}},
                        {{2, 1}, {3, 0}},
                        {{0, 5}, {1, 5}},
                        {{2, 5}, {1, 5}},
                        {{1, 9}, {0, 9}},
                        {{1, 9}, {2, 9}},
                        square(10, 10, 2)});
    // A different level does not prevent the join.
    nl.links[1]->level = 7;
    nl.DeleteRedundantNodes();
    // The chain becomes one link. Where two links both finish, at (1, 5), or both start, at (1,
    // 9), neither can simply be carried on by the other, so each pair stays, and the closed link
    // keeps its node: 1 + 2 + 2 + 1.
    ASSERT_EQ(nl.links.size(), 6u);
    EXPECT_EQ(nl.links[0]->xy, (Txyvalues{{0, 0}, {1, 0}, {2, 1}, {3, 0}}));
    EXPECT_EQ(nl.links[0]->level, 0);  // the first keeps its own fields
    // The far node must point to the surviving link, since the one it knew before is gone; the
    // extent has to grow as well.
    EXPECT_EQ(nl.links[0]->finish->spokes[0].link, nl.links[0].get());
    EXPECT_DOUBLE_EQ(nl.links[0]->maxx, 3);
    EXPECT_EQ(nl.nodes.size(), 2u + 3u + 3u + 1u);
}

TEST_F(LinksLiteTest, DanglesGoWithTheirNodes) {
    TlinksLite nl;
    buildFromLines(nl, {square(0, 0, 10), {{0, 0}, {-5, -5}, {-6, -9}}, {{-6, -9}, {-8, 0}}, {{30, 30}, {31, 31}}});
    // Removal repeats: once the link to (-8, 0) is gone, the one before it has a free end and goes
    // too. The separate line is free at both ends. The square's node keeps its two spokes and is
    // no dangle.
    nl.DeleteDangles();
    ASSERT_EQ(nl.links.size(), 1u);
    EXPECT_EQ(nl.nodes.size(), 1u);
    EXPECT_EQ(nl.links[0]->start->spokes.size(), 2u);
}

TEST_F(LinksLiteTest, DeletingALinkLeavesItsNodes) {
    TlinksLite nl;
    buildFromLines(nl, {{{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}});
    TlinkLite stranger;
    // A link that is not in the list is ignored.
    nl.deleteLink(&stranger);
    EXPECT_EQ(nl.links.size(), 2u);
    TlinkLite* first = nl.links[0].get();
    // Deletes the object, so first must not be used after this. The nodes stay even when bare: the
    // first one has no spokes left, the middle one keeps that of the other link.
    nl.deleteLink(first);
    ASSERT_EQ(nl.links.size(), 1u);
    EXPECT_EQ(nl.nodes.size(), 3u);
    EXPECT_TRUE(nl.nodes[0]->spokes.empty());
    EXPECT_EQ(nl.nodes[1]->spokes.size(), 1u);
}

TEST_F(LinksLiteTest, AMissingSpokeIsReportedAndAFailedDeleteNamesItsStage) {
    TlinksLite nl;
    buildFromLines(nl, {{{0, 0}, {1, 0}, {1, 1}}, {{1, 1}, {2, 0}}});
    TlinkLite* link = nl.links[0].get();
    link->finish->spokes.clear();  // the finish no longer knows the link
    {
        TreportRecorder recorder;
        nl.links[0]->start->Delete(link, true);
        ASSERT_EQ(recorder.reports.size(), 1u);
        EXPECT_EQ(recorder.reports[0], (Treport{TreportKind::warning, "TnodeList delete spoke - no"}));
        // The missing spoke costs a warning, but the link is still taken off its start.
        EXPECT_EQ(link->start, nullptr);
    }
    buildFromLines(nl, {{{0, 0}, {1, 0}, {1, 1}}, {{1, 1}, {2, 0}}});
    link = nl.links[0].get();
    link->finish->spokes.clear();
    // Made before the allocations are set to fail, so that the recorder itself is ready when the
    // report comes.
    TreportRecorder recorder;
    {
        // The report of the missing spoke fails for want of memory.
        TfailingAllocation failing(0);
        nl.deleteLink(link);
    }
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0], (Treport{TreportKind::error, "TlinksLite deleteLink a 2 0 3"}));
    // A delete that fails part of the way leaves the link in the list.
    EXPECT_EQ(nl.links.size(), 2u);
}

TEST_F(LinksLiteTest, AJoinWhoseFarSpokeIsMissingShowsItsFourNumbers) {
    TlinksLite nl;
    buildFromLines(nl, {{{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}, {{5, 5}, {6, 6}}});
    // The first two links could be joined at (1, 0), but then the spoke at (2, 0) would have to be
    // handed over to the first. It is not there, so the join is given up with a warning and all
    // three links remain.
    nl.links[1]->finish->spokes.clear();
    TreportRecorder recorder;
    nl.DeleteRedundantNodes();
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0], (Treport{TreportKind::warning, "1\r0\r-1\r0"}));
    EXPECT_EQ(nl.links.size(), 3u);
}

TEST_F(LinksLiteTest, LinkEndsSnapToTheFirstNodeInListOrder) {
    // Nodes the caller placed closer together than the tolerance: a point equal to both goes
    // to the one placed first, as a scan of the list would.
    for (const bool eastFirst : {false, true}) {
        TgobArray g;
        addObject(g, 2, {{0.0004, 0}, {0.0004, 5}});
        TlinksLite nl;
        nl.onNeedNodes = [&](TObject*) {
            for (const double x : eastFirst ? std::vector<double>{0.0007, 0} : std::vector<double>{0, 0.0007})
                nl.nodes.push_back(std::make_unique<TnodeLite>(x, 0));
        };
        // The line starts at x = 0.0004, which is 0.0004 from one node and 0.0003 from the other,
        // both within 0.0005. The nearer one wins only when it was placed first.
        const TequalityGuard tolerance(0.0005);
        nl.MakeFromLines(g);
        ASSERT_EQ(nl.links.size(), 1u);
        EXPECT_EQ(nl.links[0]->start, nl.nodes[0].get());
        EXPECT_EQ(nl.links[0]->xy[0].x, eastFirst ? 0.0007 : 0);
        // The two placed nodes and the one made for the far end; the start made none.
        EXPECT_EQ(nl.nodes.size(), 3u);
    }
}

TEST_F(LinksLiteTest, ManyLinksFindTheirNodesThroughTheIndex) {
    // A grid of 40 x 40 cells as lines: every inner node joins four links.
    TpolyXyValues chains;
    for (int i = 0; i <= 40; ++i)
        for (int j = 0; j < 40; ++j) {
            // The tiny offsets keep the ends from matching exactly, so neighbours meet only by the
            // tolerance. One missed match would raise the node count above 41 * 41 and open a
            // cell.
            chains.push_back({{i * 1.0, j * 1.0}, {i * 1.0, j + 1.0 + 1e-7}});
            chains.push_back({{j * 1.0, i * 1.0}, {j + 1.0 - 1e-7, i * 1.0}});
        }
    TlinksLite nl;
    nl.MakeFromLines(chains);
    EXPECT_EQ(nl.nodes.size(), 41u * 41u);
    EXPECT_EQ(nl.allPolys().getcount(), 1600);
    EXPECT_EQ(nl.outer.getcount(), 1);
}

TEST_F(LinksLiteTest, EscapeStopsTheCoverageBuildAndProgressEndsAtAHundred) {
    TgobArray g;
    twoSquares(g, true);
    TlinksLite nl;
    // Esc is down before the build starts, which must then leave no half-made links and still
    // finish the progress at 100.
    os->EscapeFlag = tickCount();
    nl.MakeFromPolys2(g);
    EXPECT_TRUE(nl.links.empty());
    EXPECT_EQ(os->percent(), 100);
    os->EscapeFlag = 0;
}

TEST_F(LinksLiteTest, CoordinatesThatAreNotNumbersAreRefused) {
    TgobArray g;
    addPolygon(g, {square(0, 0, 10)});
    // One bad coordinate is enough to refuse the whole input, with a message and no links.
    g.getItem(0)->xy[0][2].x = std::nan("");
    TlinksLite nl;
    nl.MakeFromPolys2(g);
    EXPECT_TRUE(nl.links.empty());
    EXPECT_FALSE(nl.err().empty());
    TpolyXyValues chains = {{{0, 0}, {INFINITY, 1}}};
    nl.MakeFromLines(chains);
    EXPECT_TRUE(nl.links.empty());
}

TEST_F(LinksLiteTest, HitLinkFindsTheFirstLinkWithinTheSnap) {
    TlinksLite nl;
    buildFromLines(nl, {{{0, 0}, {10, 0}}, {{0, 1}, {10, 1}}});
    // The point is 0.6 from the first link and 0.4 from the second, so only the second is in
    // reach. At y = 0.5 both are exactly at the limit, which counts as a hit, and the lower index
    // wins.
    EXPECT_EQ(nl.hitLink(5, 0.6, 0.5), 1);
    EXPECT_EQ(nl.hitLink(5, 0.5, 0.5), 0);
    EXPECT_EQ(nl.hitLink(5, 3, 0.5), -1);
}

TEST_F(LinksLiteTest, DisabledLinksAreAbsentToTracing) {
    TgobArray g;
    twoSquares(g, true);
    TlinksLite nl;
    nl.MakeFromPolys2(g);
    // With the link between the squares disabled, the walk passes over it and follows the outline,
    // so the two squares come out as one face.
    for (const auto& link : nl.links)
        if (link->leftid >= 0) link->enabled = false;
    TgobArray& merged = nl.allPolys(false);
    ASSERT_EQ(merged.getcount(), 1);
    EXPECT_DOUBLE_EQ(ringArea(merged.getItem(0)->xy[0]), 200);
}

}  // namespace
