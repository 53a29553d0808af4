/*
 * Checks how objects are hit by a point, circle, box, polygon or line, according to the object's
 * type number. A test first rejects by the bounds passed in, then looks at the geometry, and
 * leaves the details in hit() and the query place in lastx and lasty. The tables use a new
 * TlineMan for each case, so nothing left by an earlier hit can satisfy a later check. Edges take
 * precedence over the inside, and a hole counts as outside.
 */
#include <gtest/gtest.h>

#include "geom_fixture.h"

namespace {

// In the tables below kText is hit like a line, kPolygonLike like a polygon except by lines, and
// kOther not at all.
constexpr int kPoint = 1, kLine = 2, kPolygon = 6, kText = 20, kPolygonLike = 101, kOther = 7;

// A square polygon 0..100 with a square hole 40..60.
const TpolyXyValues& holed() {
    // Static, because the case tables keep pointers to it. The hole runs in the opposite direction
    // to the outer ring.
    static const TpolyXyValues xy{square(0, 0, 100), reversed(square(40, 40, 20))};
    return xy;
}

// The corner lies at (10, 0), and the point (5, 5) is 5 away from both segments.
const TpolyXyValues line{{{0, 0}, {10, 0}, {10, 10}}};
const TpolyXyValues point{{{5, 5}}};

}  // namespace

using TlineManHits = GeomTest;

TEST_F(TlineManHits, AChainHitNamesSegmentAndVertex) {
    struct Case {
        double x, y;
        int hittype, vertex;
        double u, hx, hy;
    };
    const Txyvalues& chain = line[0];
    // The codes seen here are 14 for the first vertex, 22 for the last, 6 for one between and 2
    // for a place along a segment. At a vertex u is 0 and the place is the vertex itself: (10.2,
    // 9.8) is 0.28 from (10, 10), within 0.5, so it becomes vertex 2.
    for (const Case& c : {Case{0.3, 0.2, 14, 0, 0, 0, 0}, Case{5, 0.4, 2, 0, 0.5, 5, 0},
                          Case{10.3, 5, 2, 1, 0.5, 10, 5}, Case{10.2, 9.8, 22, 2, 0, 10, 10},
                          Case{9.9, 0.1, 6, 1, 0, 10, 0}}) {
        TlineMan tools;
        ASSERT_TRUE(tools.PointHit(chain, c.x, c.y, 0.5)) << c.x << "," << c.y;
        EXPECT_EQ(tools.hit().hittype, c.hittype) << c.x << "," << c.y;
        EXPECT_EQ(tools.hit().vertex, c.vertex) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(tools.hit().u, c.u) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(tools.hit().x, c.hx) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(tools.hit().y, c.hy) << c.x << "," << c.y;
        EXPECT_TRUE(tools.snaptocorners);  // left on
    }
    EXPECT_FALSE(man.PointHit(chain, 5, 2, 0.5));
    EXPECT_FALSE(man.PointHit(Txyvalues{}, 0, 0, 1));
}

TEST_F(TlineManHits, AChainHitOnAClosedRingNamesVertexZero) {
    // The first and last vertices coincide, and the hit is reported as the first: code 14 and not
    // 22.
    ASSERT_TRUE(man.PointHit(square(0, 0, 10), 0.1, 0.1, 0.5));
    EXPECT_EQ(man.hit().hittype, 14);
    EXPECT_EQ(man.hit().vertex, 0);
}

TEST_F(TlineManHits, PointHitsByObjectType) {
    struct Case {
        const TpolyXyValues* xy;
        int obtype;
        double x, y;
        bool hits;
        int hittype, loop;
    };
    const TpolyXyValues& poly = holed();
    // With a snap of 1, the point object is hit from 0.5 away but not from 1.5. Code 36 marks a
    // point object and 1 the inside of a polygon. At (50, 39.5) the hole's edge at y = 40 is 0.5
    // away, so the edge hit in loop 1 is reported although the place is also inside.
    for (const Case& c : {
             Case{&point, kPoint, 5.5, 5, true, 36, 0},
             Case{&point, kPoint, 6.5, 5, false, 0, 0},
             Case{&line, kLine, 0.2, 0.1, true, 14, 0},
             Case{&line, kText, 5, -0.3, true, 2, 0},
             Case{&line, kLine, 5, 5, false, 0, 0},
             Case{&poly, kPolygon, 20, 20, true, 1, 0},
             Case{&poly, kPolygonLike, 20, 20, true, 1, 0},
             Case{&poly, kPolygon, 50, 39.5, true, 2, 1},  // inside, but near the hole's edge
             Case{&poly, kPolygon, 99.8, 50, true, 2, 0},
             Case{&poly, kPolygon, 50, 50, false, 0, 0},  // in the hole
             Case{&poly, kOther, 20, 20, false, 0, 0},
             Case{&line, kOther, 0, 0, false, 0, 0},
         }) {
        TlineMan tools;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        tools.bounds(x1, y1, x2, y2, *c.xy);
        EXPECT_EQ(tools.PointHit(*c.xy, c.obtype, x1, y1, x2, y2, c.x, c.y, 1), c.hits) << c.obtype << " " << c.x;
        // The query place is recorded on misses too, so it is checked before they are skipped.
        EXPECT_EQ(tools.lastx, c.x);
        EXPECT_EQ(tools.lasty, c.y);
        // The details in hit() are only checked after a hit.
        if (!c.hits) continue;
        EXPECT_EQ(tools.hit().hittype, c.hittype) << c.obtype << " " << c.x;
        EXPECT_EQ(tools.hit().loop, c.loop) << c.obtype << " " << c.x;
        EXPECT_EQ(tools.hit().obType, c.obtype);
        EXPECT_EQ(tools.hit().xy, *c.xy);
    }
}

TEST_F(TlineManHits, HitPlacesOfPointsAndInsides) {
    // A point object reports its own stored place, (5, 5), whereas a hit inside a polygon reports
    // the place asked for.
    ASSERT_TRUE(man.PointHit(point, kPoint, 5, 5, 5, 5, 5.5, 5.2, 1));
    EXPECT_EQ(man.hit().x, 5);
    EXPECT_EQ(man.hit().y, 5);
    EXPECT_EQ(man.hit().vertex, 0);
    ASSERT_TRUE(man.CircleHit(holed(), kPolygon, 0, 0, 100, 100, 20, 30, 2));
    EXPECT_EQ(man.hit().hittype, 1);
    EXPECT_EQ(man.hit().x, 20);
    EXPECT_EQ(man.hit().y, 30);
}

TEST_F(TlineManHits, ThePointTestAlwaysRejectsByTheBoundsAsGiven) {
    // The geometry lies at the query, but the bounds passed say elsewhere.
    EXPECT_FALSE(man.PointHit(point, kPoint, 50, 50, 60, 60, 5, 5, 1));
    EXPECT_FALSE(man.PointHit(point, kPoint, 0, 0, 0, 0, 5, 5, 1));  // never skipped
    // The bounds start at 6.5 and the query is at 5. Growing one side by 1 would leave a gap of
    // 0.5; growing both makes them overlap between 5.5 and 6.
    EXPECT_TRUE(man.PointHit(point, kPoint, 6.5, 6.5, 7, 7, 5, 5, 1));  // both grown by snap
    EXPECT_EQ(man.hit().hittype, 36);
}

TEST_F(TlineManHits, CircleHitsUseTheRadius) {
    // The radius does the work of the snap distance: 7.9 is 2.9 from the point and 8.1 is 3.1,
    // against a radius of 3.
    EXPECT_TRUE(man.CircleHit(point, kPoint, 5, 5, 5, 5, 7.9, 5, 3));
    EXPECT_FALSE(man.CircleHit(point, kPoint, 5, 5, 5, 5, 8.1, 5, 3));
    EXPECT_TRUE(man.CircleHit(line, kLine, 0, 0, 10, 10, 5, 2.5, 3));
    EXPECT_EQ(man.hit().hittype, 2);
    EXPECT_FALSE(man.CircleHit(line, kLine, 30, 30, 40, 40, 5, 2.5, 3));  // bounds say far
    // Four zero bounds switch the early rejection off here, unlike in the point test above, so the
    // line is found 2.5 away.
    EXPECT_TRUE(man.CircleHit(line, kLine, 0, 0, 0, 0, 5, 2.5, 3));       // bounds not known
    // The centre is 2.5 below the hole's edge at y = 40, within the radius, so the hole's ring is
    // named.
    EXPECT_TRUE(man.CircleHit(holed(), kPolygon, 0, 0, 100, 100, 50, 37.5, 3));
    EXPECT_EQ(man.hit().loop, 1);
}

TEST_F(TlineManHits, BoxHitsByObjectType) {
    struct Case {
        const TpolyXyValues* xy;
        int obtype;
        double x1, y1, x2, y2;
        bool hits;
    };
    const TpolyXyValues& poly = holed();
    // A box hits a line by holding a vertex or by being crossed, and a polygon also when it lies
    // wholly inside. The box from 45 to 55 touches no edge and lies in the hole, so it misses.
    for (const Case& c : {
             Case{&point, kPoint, 5, 5, 8, 8, true},  // edges included
             Case{&point, kPoint, 5.1, 5, 8, 8, false},
             Case{&line, kLine, -1, -1, 1, 1, true},   // first vertex inside
             Case{&line, kLine, 4, -1, 6, 1, true},    // crossed without a vertex inside
             Case{&line, kLine, 2, 2, 8, 8, false},
             Case{&poly, kPolygon, 10, 10, 20, 20, true},  // inside
             Case{&poly, kPolygon, 95, 20, 120, 30, true},  // across the edge
             Case{&poly, kPolygon, 45, 45, 55, 55, false},  // in the hole
             Case{&poly, kPolygonLike, 10, 10, 20, 20, true},
             Case{&poly, kOther, 10, 10, 20, 20, false},
         }) {
        TlineMan tools;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        tools.bounds(x1, y1, x2, y2, *c.xy);
        EXPECT_EQ(tools.BoxHit(*c.xy, c.obtype, x1, y1, x2, y2, c.x1, c.y1, c.x2, c.y2), c.hits)
            << c.obtype << " " << c.x1;
        // For a box the recorded place is its centre, on hits and misses alike.
        EXPECT_EQ(tools.lastx, (c.x1 + c.x2) / 2);
        EXPECT_EQ(tools.lasty, (c.y1 + c.y2) / 2);
    }
    // With no edge in the box, the hit is of the inside and is placed at the box centre, (15, 20).
    ASSERT_TRUE(man.BoxHit(poly, kPolygon, 0, 0, 100, 100, 10, 10, 20, 30));
    EXPECT_EQ(man.hit().hittype, 1);
    EXPECT_EQ(man.hit().x, 15);
    EXPECT_EQ(man.hit().y, 20);
    // This box holds the hole's corner (40, 40), so the edge decides and loop 1 is reported.
    ASSERT_TRUE(man.BoxHit(poly, kPolygon, 0, 0, 100, 100, 35, 35, 45, 45));  // over the hole's edge
    EXPECT_EQ(man.hit().loop, 1);
    EXPECT_FALSE(man.BoxHit(line, kLine, 0, 0, 10, 10, 20, 20, 30, 30));
}

TEST_F(TlineManHits, PolygonHitsByObjectType) {
    // The diamond surrounds (5, 5) but ends at x = 7, short of the line at x = 10. The rectangle
    // named across surrounds the corner (10, 0) and cuts the polygon's lower edge.
    const TpolyXyValues diamond{{{5, 3}, {3, 5}, {5, 7}, {7, 5}, {5, 3}}};
    const TpolyXyValues across{{{8, -2}, {8, 2}, {12, 2}, {12, -2}, {8, -2}}};
    const TpolyXyValues far{square(200, 200, 5)};
    // Starts outside the big square and ends inside it, crossing the edge at x = 0.
    const TpolyXyValues leaving{{{-5, 50}, {5, 50}}};
    struct Case {
        const TpolyXyValues* xy;
        int obtype;
        const TpolyXyValues* poly;
        bool hits;
    };
    const TpolyXyValues& poly = holed();
    for (const Case& c : {
             Case{&point, kPoint, &diamond, true},
             Case{&point, kPoint, &across, false},
             Case{&line, kLine, &across, true},  // crossing
             Case{&line, kLine, &diamond, false},
             Case{&leaving, kText, &poly, true},
             Case{&poly, kPolygon, &diamond, true},  // inside
             Case{&poly, kPolygonLike, &across, true},  // across the edge
             Case{&poly, kPolygon, &far, false},
             Case{&poly, kOther, &diamond, false},
         }) {
        TlineMan tools;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        tools.bounds(x1, y1, x2, y2, *c.xy);
        EXPECT_EQ(tools.PolyHit(*c.xy, c.obtype, x1, y1, x2, y2, *c.poly), c.hits) << c.obtype;
    }
    // The diamond lies wholly inside, so the hit is placed at its centre, (5, 5).
    ASSERT_TRUE(man.PolyHit(poly, kPolygon, 0, 0, 100, 100, diamond));
    EXPECT_EQ(man.hit().hittype, 1);
    EXPECT_EQ(man.hit().x, 5);
    EXPECT_EQ(man.hit().y, 5);
    EXPECT_EQ(man.lastx, 5);
    EXPECT_FALSE(man.PolyHit(poly, kPolygon, 0, 0, 100, 100, TpolyXyValues{}));
}

TEST_F(TlineManHits, LineHitsByObjectType) {
    struct Case {
        const TpolyXyValues* xy;
        int obtype;
        Txyvalues linexy;
        double snap;
        bool hits;
    };
    const TpolyXyValues& poly = holed();
    // Crossing counts even with a snap of 0; otherwise the gap must be within snap, as with 0.3
    // against 0.5. A line inside the polygon hits, one that stays in the hole does not, and one
    // leaving the hole crosses its edge at y = 40. The kPolygonLike rows expect a miss both inside
    // and right across.
    for (const Case& c : {
             Case{&point, kPoint, {{0, 5.3}, {10, 5.3}}, 0.5, true},
             Case{&point, kPoint, {{0, 5.6}, {10, 5.6}}, 0.5, false},
             Case{&line, kLine, {{5, -5}, {5, 5}}, 0, true},  // crossing
             Case{&line, kLine, {{5, 0.3}, {5, 5}}, 0.5, true},  // within snap
             Case{&line, kLine, {{5, 0.3}, {5, 5}}, 0, false},
             Case{&poly, kPolygon, {{20, 20}, {30, 30}}, 0, true},  // inside
             Case{&poly, kPolygon, {{50, 50}, {50, 45}}, 0, false},  // in the hole
             Case{&poly, kPolygon, {{50, 50}, {50, 30}}, 0, true},  // out of the hole
             Case{&poly, kPolygon, {{101, 0}, {101, 100}}, 2, true},  // beside the edge
             Case{&poly, kPolygonLike, {{20, 20}, {30, 30}}, 0, false},
             Case{&poly, kPolygonLike, {{-5, 50}, {105, 50}}, 2, false},
             Case{&poly, kOther, {{20, 20}, {30, 30}}, 0, false},
         }) {
        TlineMan tools;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        tools.bounds(x1, y1, x2, y2, *c.xy);
        EXPECT_EQ(tools.LineHit(*c.xy, c.obtype, x1, y1, x2, y2, c.linexy, c.snap), c.hits)
            << c.obtype << " " << c.linexy[0].x << "," << c.linexy[0].y;
    }
    ASSERT_TRUE(man.LineHit(point, kPoint, 5, 5, 5, 5, {{0, 5.3}, {10, 5.3}}, 0.5));
    EXPECT_EQ(man.hit().hittype, 36);
    // The recorded place is the middle of the query line, (5, 5.3).
    EXPECT_EQ(man.lastx, 5);
    EXPECT_EQ(man.lasty, 5.3);
    EXPECT_FALSE(man.LineHit(line, kLine, 0, 0, 10, 10, {}, 1));
}

TEST_F(TlineManHits, ALineWithinSnapPassesTheBoundsTest) {
    // The line's own bounds miss the object's, but it passes within snap.
    EXPECT_TRUE(man.LineHit(line, kLine, 0, 0, 10, 10, {{10.3, 2}, {10.3, 8}}, 0.5));
    // The object's bounds end at x = 10: a line at 10.3 is within the snap of 0.5, one at 10.6 is
    // not.
    EXPECT_FALSE(man.LineHit(line, kLine, 0, 0, 10, 10, {{10.6, 2}, {10.6, 8}}, 0.5));
}

TEST_F(TlineManHits, EmptyObjectsAreNeverHit) {
    // One has no rings, the other a single ring without vertices. The zero bounds lie at the
    // query, so the miss has to come from the missing vertices and not from the early rejection.
    const TpolyXyValues none, emptyRing{{}};
    for (int obtype : {kPoint, kLine, kPolygon}) {
        EXPECT_FALSE(man.PointHit(none, obtype, 0, 0, 0, 0, 0, 0, 1));
        EXPECT_FALSE(man.CircleHit(emptyRing, obtype, 0, 0, 0, 0, 0, 0, 1));
        EXPECT_FALSE(man.BoxHit(none, obtype, 0, 0, 0, 0, -1, -1, 1, 1));
        EXPECT_FALSE(man.PolyHit(emptyRing, obtype, 0, 0, 0, 0, holed()));
        EXPECT_FALSE(man.LineHit(none, obtype, 0, 0, 0, 0, {{0, 0}, {1, 1}}, 1));
    }
}
