/*
 * Runs TpolyCut::makeCut and Join on rows of 10 by 10 squares and on lines, and compares areas,
 * ring counts, copied attributes and indices with values worked out by hand. A call edits the
 * TgobArray in place and leaves its account in the cutter, in fields such as newPolys,
 * subdivisions and cutIndices, which an onOperation callback can read while the call is still
 * running. Several tests make further calls on the same array, so their later numbers build on the
 * earlier result and the order of the calls matters.
 */
#include "topology/p_cut2.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/i_base_log.h"
#include "topology/tests/topology_fixture.h"

namespace {

class PolyCutTest : public TopologyTest {
protected:
    // Squares of 10 side by side from x = 0, each with its caption and a value.
    void row(int count) {
        g.addColumn("name", "", 1);
        for (int i = 0; i < count; ++i) {
            Tgob& ob = *g.getItem(addPolygon(g, {square(10.0 * i, 0, 10)}));
            ob.setCaption("square " + std::to_string(i));
            ob.setcol(0, "v" + std::to_string(i));
            // Starting at 7 keeps the style of every square different from 0, the style of a plain
            // new polygon, so a test can tell inherited attributes from fresh ones.
            ob.styleNumber = 7 + i;
        }
    }
    // Holes are subtracted here: a square with a 4 by 4 hole gives 84. ringArea, by contrast,
    // measures one ring and has a sign, positive for clockwise.
    double area(int i) { return g.getItem(i)->area(); }
    double totalArea() {
        double sum = 0;
        // Only objects of type 6, the polygons, are summed, so a line in the array does not
        // disturb the total.
        for (int i = 0; i < g.getcount(); ++i)
            if (g.getItem(i)->obType() == 6) sum += area(i);
        return sum;
    }

    TgobArray g;
    TpolyCut cutter;
};

// A clockwise square ring as a cutter.
Txyvalues ringCutter(double x0, double y0, double size) { return square(x0, y0, size); }

TEST_F(PolyCutTest, AClosedCutterInsideAPolygonMakesAHoleAndMaybeAnIsland) {
    struct Case {
        int mode;
        bool islands;
        bool island;  // an island polygon is made
        bool listed;  // and listed as new
    };
    // All three cases punch the same hole, 100 - 16 = 84. They differ in whether the piece cut out
    // becomes an object of its own, and in whether that object is reported through newIslandIndex
    // or newPolys.
    for (const Case c : {Case{TpolyCut::cut, false, false, false}, Case{TpolyCut::cut, true, true, false},
                         Case{TpolyCut::newPolygon, false, true, true}}) {
        SCOPED_TRACE(c.mode * 10 + c.islands);
        g.clear();
        row(1);
        cutter.islandsAsPolygons = c.islands;
        // The cutter is passed counter-clockwise on purpose: the hole must still come out negative
        // and the island positive, whatever the direction of the cutter.
        EXPECT_TRUE(cutter.makeCut(g, reversed(ringCutter(3, 3, 4)), c.mode, false, 0.01));
        const Tgob& parent = *g.getItem(0);
        ASSERT_EQ(parent.xy.size(), 2u);
        EXPECT_LT(ringArea(parent.xy[1]), 0);
        EXPECT_DOUBLE_EQ(area(0), 84);
        EXPECT_EQ(parent.state, 0);
        ASSERT_EQ(g.getcount(), c.island ? 2 : 1);
        if (c.island) {
            const Tgob& island = *g.getItem(1);
            EXPECT_DOUBLE_EQ(ringArea(island.xy[0]), 16);
            EXPECT_EQ(island.caption(), "square 0");
            EXPECT_EQ(island.getcol(0), "v0");
            EXPECT_EQ(island.styleNumber, 7);
        }
        EXPECT_EQ(cutter.newIslandIndex, c.islands && c.mode == TpolyCut::cut ? 1 : -1);
        EXPECT_EQ(cutter.newPolys, c.listed ? TiList{1} : TiList{});
        EXPECT_EQ(g.getItem(0)->caption(), "square 0");
    }
}

TEST_F(PolyCutTest, AnOpenCutterAcrossAPolygonSplitsIt) {
    row(1);
    // A state other than 0 is set first so that the check below can see the cut clear it.
    g.getItem(0)->state = 3;
    std::vector<std::pair<int, TiList>> reports;
    double reportedArea = 0;
    cutter.onOperation = [&](TObject*) {
        reports.push_back({cutter.operation, cutter.cutIndices});
        // oldArea is the area before the cut, 100, although each half has only 50.
        reportedArea = cutter.oldArea;
    };
    EXPECT_TRUE(cutter.makeCut(g, {{5, -2}, {5, 12}}, TpolyCut::cut, false, 0.01));
    ASSERT_EQ(g.getcount(), 2);
    EXPECT_DOUBLE_EQ(area(0) + area(1), 100);
    EXPECT_DOUBLE_EQ(area(0), 50);
    EXPECT_EQ(g.getItem(0)->caption(), "square 0");
    EXPECT_EQ(g.getItem(1)->caption(), "square 0");
    EXPECT_EQ(g.getItem(1)->getcol(0), "v0");
    // Both halves carry the same uid, so after a cut a uid no longer picks out a single object.
    EXPECT_EQ(g.getItem(1)->uid, g.getItem(0)->uid);
    EXPECT_EQ(g.getItem(0)->state, 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (std::pair<int, TiList>{TpolyCut::polygonCut, {0, 1}}));
    EXPECT_DOUBLE_EQ(reportedArea, 100);
    // One pair for each piece: the index of the polygon that was cut comes first, then the index
    // of the piece. The first half keeps index 0 and the second is appended.
    EXPECT_EQ(cutter.subdivisions, (Tpoints{{0, 0}, {0, 1}}));
    EXPECT_TRUE(cutter.newPolys.empty());
}

TEST_F(PolyCutTest, ACutAcrossNeighboursSplitsEachAndCutsLines) {
    row(3);
    // The road runs at y = 8, parallel to the cutter at y = 5, so the two never meet.
    const int line = addObject(g, 2, {{-5, 8}, {35, 8}});
    g.getItem(line)->setCaption("road");
    EXPECT_TRUE(cutter.makeCut(g, {{-1, 5}, {31, 5}}, TpolyCut::cut, false, 0.01));
    EXPECT_EQ(g.getcount(), 7);  // three squares in two, and the road
    EXPECT_DOUBLE_EQ(totalArea(), 300);
    EXPECT_EQ(g.getItem(line)->xy[0].size(), 2u);  // the road is not crossed
}

TEST_F(PolyCutTest, NearNoPolygonTheCutterCutsLinesOrIsAdded) {
    const int line = addObject(g, 2, {{0, 0}, {10, 0}});
    g.getItem(line)->setCaption("road");
    EXPECT_TRUE(cutter.makeCut(g, {{5, -5}, {5, 5}}, TpolyCut::cut, false, 0.01));
    ASSERT_EQ(g.getcount(), 2);
    // The first half of the line stays at index 0 and now ends at the crossing; the second half is
    // appended with the same caption. Pieces of lines do not go into newPolys.
    EXPECT_EQ(g.getItem(0)->xy[0].back().x, 5);
    EXPECT_EQ(g.getItem(1)->caption(), "road");
    EXPECT_TRUE(cutter.newPolys.empty());

    int calls = 0;
    cutter.onOperation = [&](TObject*) {
        ++calls;
        EXPECT_EQ(cutter.operation, TpolyCut::added);
    };
    // This ring lies far from everything, so it becomes a polygon itself. The callback was
    // installed after the line cut, so calls counts this operation alone.
    EXPECT_TRUE(cutter.makeCut(g, ringCutter(50, 50, 5), TpolyCut::cut, false, 0.01));
    ASSERT_EQ(g.getcount(), 3);
    EXPECT_EQ(g.getItem(2)->obType(), 6);
    EXPECT_EQ(cutter.newPolys, TiList{2});
    EXPECT_EQ(calls, 1);
    // Erasing has nothing to add when no polygon is near, so the call returns false and the array
    // keeps its three objects.
    EXPECT_FALSE(cutter.makeCut(g, ringCutter(80, 80, 5), TpolyCut::erase, false, 0.01));
    EXPECT_EQ(g.getcount(), 3);
}

TEST_F(PolyCutTest, ACutThatEnclosesFreeSpaceMakesAPlainPolygonUnlessItIsALine) {
    for (const bool asLine : {false, true}) {
        SCOPED_TRACE(asLine);
        g.clear();
        row(1);
        cutter.cutterAsLine = asLine;
        // The cutter enters through the right edge at x = 10 and both its ends stop inside the
        // square, so the square is not divided. Outside, it encloses x from 10 to 15 and y from 5
        // to 8 together with that edge, which gives 5 * 3 = 15.
        EXPECT_TRUE(cutter.makeCut(g, {{5, 5}, {15, 5}, {15, 8}, {5, 8}}, TpolyCut::cut, false, 0.01));
        EXPECT_DOUBLE_EQ(area(0), 100);
        ASSERT_EQ(g.getcount(), asLine ? 1 : 2);
        if (asLine) continue;
        const Tgob& made = *g.getItem(1);
        EXPECT_DOUBLE_EQ(ringArea(made.xy[0]), 15);
        EXPECT_EQ(made.styleNumber, 0);
        EXPECT_TRUE(made.caption().empty());
        EXPECT_EQ(cutter.newPolys, TiList{1});
    }
}

TEST_F(PolyCutTest, AClosedCutterNearPolygonsCrossingNoneChangesNothing) {
    row(1);
    // The gap to the square is 0.001, less than the 0.01 passed as the last argument, so the ring
    // counts as near. Unlike a ring far away it is not added, yet the call returns true: the
    // result alone does not tell whether anything changed.
    EXPECT_TRUE(cutter.makeCut(g, ringCutter(10.001, 2, 3), TpolyCut::cut, false, 0.01));
    EXPECT_EQ(g.getcount(), 1);
    EXPECT_TRUE(cutter.newPolys.empty());
    EXPECT_EQ(g.getItem(0)->xy.size(), 1u);
    EXPECT_EQ(g.getItem(0)->state, 0);
}

TEST_F(PolyCutTest, ANewPolygonTakesItsAreaFromThePolygonsItCovers) {
    row(3);
    g.getItem(1)->state = 3;
    // Over the whole of the middle square and into both neighbours.
    EXPECT_TRUE(cutter.makeCut(g, ringCutter(5, -5, 20), TpolyCut::newPolygon, false, 0.01));
    ASSERT_EQ(cutter.newPolys.size(), 1u);
    const Tgob& made = *g.getItem(cutter.newPolys[0]);
    EXPECT_EQ(made.styleNumber, 0);  // a plain object, no scratch fields
    EXPECT_NE(made.dataid, 1u);
    EXPECT_DOUBLE_EQ(ringArea(made.xy[0]), 400);
    EXPECT_DOUBLE_EQ(area(0), 50);
    EXPECT_DOUBLE_EQ(area(2), 50);
    // The middle square got no piece: it keeps its geometry and its own state.
    EXPECT_DOUBLE_EQ(area(1), 100);
    EXPECT_EQ(g.getItem(1)->state, 3);
    EXPECT_EQ(g.getItem(0)->state, 0);
}

TEST_F(PolyCutTest, ANewPolygonWithTheLocalLimitSubdividesItsPolygon) {
    row(2);
    // The ring starts in the left square and reaches x = 15, but with the local limit it works
    // only up to x = 10. The total stays 200 because the left square is merely divided in two.
    EXPECT_TRUE(cutter.makeCut(g, {{2, 2}, {2, 8}, {15, 8}, {15, 2}, {2, 2}}, TpolyCut::newPolygon, true, 0.01));
    EXPECT_DOUBLE_EQ(area(1), 100);  // the neighbour keeps its area
    EXPECT_DOUBLE_EQ(totalArea(), 200);
    EXPECT_EQ(g.getcount(), 3);
    EXPECT_EQ(cutter.subdivisions.size(), 3u);
}

TEST_F(PolyCutTest, ErasingRemovesTheAreaInsideTheCutter) {
    row(2);
    // The ring covers x and y from 5 to 15, so each square loses a corner of 5 * 5 = 25.
    EXPECT_TRUE(cutter.makeCut(g, ringCutter(5, 5, 10), TpolyCut::erase, false, 0.01));
    EXPECT_DOUBLE_EQ(area(0), 75);
    EXPECT_DOUBLE_EQ(area(1), 75);
    EXPECT_EQ(g.getcount(), 2);
    // With the local limit only the polygon it starts in, and nothing from outside.
    EXPECT_FALSE(cutter.makeCut(g, ringCutter(-5, -5, 3), TpolyCut::erase, true, 0.01));
    // Starting at (2, 1) selects the left square, which loses x from 2 to 10 and y from 1 to 4, 8
    // * 3 = 24. This strip lies below the corner erased before, so the two losses simply add up.
    EXPECT_TRUE(cutter.makeCut(g, {{2, 1}, {2, 4}, {12, 4}, {12, 1}, {2, 1}}, TpolyCut::erase, true, 0.01));
    EXPECT_DOUBLE_EQ(area(0), 75 - 24);
    EXPECT_DOUBLE_EQ(area(1), 75);
}

TEST_F(PolyCutTest, ModifyGrowsThePolygonItStartsIn) {
    row(2);
    // The start (5, 2) selects the left square. Only the part of the ring beyond x = 10 is new to
    // it, 5 * 6 = 30, and the right square loses the same amount.
    EXPECT_TRUE(cutter.makeCut(g, {{5, 2}, {15, 2}, {15, 8}, {5, 8}, {5, 2}}, TpolyCut::modify, false, 0.01));
    EXPECT_DOUBLE_EQ(area(0), 130);
    EXPECT_DOUBLE_EQ(area(1), 70);
    EXPECT_EQ(g.getItem(0)->state, 0);
    // Wholly inside its own polygon nothing changes.
    EXPECT_TRUE(cutter.makeCut(g, ringCutter(1, 1, 2), TpolyCut::modify, false, 0.01));
    EXPECT_EQ(g.getItem(0)->xy.size(), 1u);
    EXPECT_DOUBLE_EQ(area(0), 130);
}

TEST_F(PolyCutTest, ANewPolygonInFreeSpaceFillsOnlyTheUncoveredPart) {
    row(1);
    // The start (15, 2) lies in no polygon, and that turns newPolygon into newInFreeSpace. The
    // part from x = 5 to 10 belongs to the square and is left out, so 5 * 6 = 30 remains.
    EXPECT_TRUE(cutter.makeCut(g, {{15, 2}, {15, 8}, {5, 8}, {5, 2}, {15, 2}}, TpolyCut::newPolygon, true, 0.01));
    EXPECT_EQ(cutter.addMode, TpolyCut::newInFreeSpace);
    ASSERT_EQ(cutter.newPolys.size(), 1u);
    EXPECT_DOUBLE_EQ(ringArea(g.getItem(cutter.newPolys[0])->xy[0]), 30);
    EXPECT_DOUBLE_EQ(area(0), 100);
    // Five points of the closed square plus (10, 2) and (10, 8), so that both polygons have the
    // same vertices along their common edge.
    EXPECT_EQ(g.getItem(0)->xy[0].size(), 7u);  // the square has the new corners
}

TEST_F(PolyCutTest, JoinMergesNeighboursOrFillsAHole) {
    row(2);
    std::vector<TiList> reports;
    int countAtReport = 0;
    cutter.onOperation = [&](TObject*) {
        reports.push_back(cutter.cutIndices);
        countAtReport = g.getcount();
        EXPECT_EQ(cutter.operation, TpolyCut::joined);
    };
    // This erase is here to leave entries in subdivisions for the join to clear. Its hole is taken
    // out again by hand, and the bounds are updated because xy was changed directly.
    EXPECT_TRUE(cutter.makeCut(g, ringCutter(2, 2, 1), TpolyCut::erase, false, 0.01));
    g.getItem(0)->xy.pop_back();
    g.getItem(0)->updateBounds();
    EXPECT_FALSE(cutter.subdivisions.empty());
    EXPECT_FALSE(cutter.makeCut(g, {{2, 2}, {3, 3}}, TpolyCut::join, false, 0.01));  // one polygon
    EXPECT_FALSE(cutter.makeCut(g, {{-2, 2}, {-3, 3}}, TpolyCut::join, false, 0.01));
    EXPECT_TRUE(cutter.makeCut(g, {{2, 2}, {15, 5}}, TpolyCut::join, false, 0.01));
    ASSERT_EQ(g.getcount(), 1);
    // The report comes before the second square is removed, so both indices in cutIndices are
    // still valid inside the callback.
    EXPECT_EQ(countAtReport, 2);
    EXPECT_EQ(reports, (std::vector<TiList>{{0, 1}}));
    EXPECT_DOUBLE_EQ(cutter.oldArea, 100);
    EXPECT_DOUBLE_EQ(area(0), 200);
    EXPECT_TRUE(cutter.subdivisions.empty());  // what the cut before it recorded is gone

    // The hole is a reversed, counter-clockwise ring over x and y from 2 to 5. Joining from (1, 1)
    // to (3, 3), a point in the hole, fills it, while (30, 30) lies outside the outer ring and
    // gives nothing to join.
    g.getItem(0)->xy.push_back(reversed(square(2, 2, 3)));
    g.getItem(0)->updateBounds();
    EXPECT_FALSE(cutter.Join(g, 1, 1, 30, 30));
    EXPECT_TRUE(cutter.Join(g, 1, 1, 3, 3));
    EXPECT_EQ(g.getItem(0)->xy.size(), 1u);
    EXPECT_DOUBLE_EQ(area(0), 200);
    // Polygons without a shared boundary are not joined.
    addPolygon(g, {square(40, 0, 10)});
    EXPECT_FALSE(cutter.Join(g, 1, 1, 45, 5));
    EXPECT_EQ(g.getcount(), 2);
}

TEST_F(PolyCutTest, TwoCandidatesThatCannotBeToldApartChangeNothing) {
    row(2);
    // Starting on the shared edge and running along it: both squares hold the point.
    EXPECT_FALSE(cutter.makeCut(g, {{10, 2}, {10, 8}, {20, 20}, {10, 2}}, TpolyCut::newPolygon, true, 0.01));
    EXPECT_EQ(g.getcount(), 2);
    EXPECT_DOUBLE_EQ(area(0), 100);
    EXPECT_DOUBLE_EQ(area(1), 100);
    // Running into the right square tells them apart.
    EXPECT_TRUE(cutter.makeCut(g, {{10, 2}, {14, 2}, {14, 6}, {10, 6}, {10, 2}}, TpolyCut::newPolygon, true, 0.01));
    EXPECT_DOUBLE_EQ(area(0), 100);
}

TEST_F(PolyCutTest, EscapeDuringTheNetworkBuildChangesNothing) {
    row(2);
    g.getItem(1)->state = 3;
    // The flag is set before the call, so the cut finds the interruption already waiting. It is
    // cleared straight afterwards so that it can't stop later work.
    os->EscapeFlag = tickCount();
    EXPECT_FALSE(cutter.makeCut(g, {{-1, 5}, {21, 5}}, TpolyCut::cut, false, 0.01));
    os->EscapeFlag = 0;
    EXPECT_EQ(g.getcount(), 2);
    EXPECT_DOUBLE_EQ(area(0), 100);
    EXPECT_EQ(g.getItem(0)->state, 0);
    // A completed cut sets the state of a divided polygon to 0, so the 3 still there shows that no
    // result was written back.
    EXPECT_EQ(g.getItem(1)->state, 3);
}

TEST_F(PolyCutTest, TheCallersToleranceIsBackAfterACut) {
    row(2);
    // 0.25 differs from the 0.01 handed to makeCut, so a tolerance left behind by the call would
    // show up.
    trig->equality = 0.25;
    EXPECT_TRUE(cutter.makeCut(g, {{5, -2}, {5, 12}}, TpolyCut::cut, false, 0.01));
    EXPECT_EQ(trig->equality, 0.25);
    // The cut at x = 5 put (1, 1) and (8, 1) into different halves, so there is something to join.
    EXPECT_TRUE(cutter.Join(g, 1, 1, 8, 1));
    EXPECT_EQ(trig->equality, 0.25);
    // trig belongs neither to g nor to the cutter, so the default is put back by hand. The checks
    // above are EXPECT and not ASSERT, so a failure in them does not skip this line.
    trig->equality = trig->defEquality;
}

}  // namespace
