/*
 * Checks distances from points to infinite lines, segments, chains and polygons, distances between
 * chains, and the searches for a line or vertex near a point. A place on a chain is one number,
 * the segment index plus the fraction along that segment. Results come back partly through
 * reference arguments and partly as state left in the manager, so reads of that state must
 * directly follow the call they belong to. The closing test compares the chain search with a plain
 * loop over the segments, at several scales and distances from the origin.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "geom_fixture.h"

TEST_F(GeomTest, DistanceToTheInfiniteLine) {
    double u = 0, xc = 0, yc = 0;
    bool right = true;
    EXPECT_DOUBLE_EQ(man.DistanceToInfiniteLine(0, 1, 0, 0, 10, 0, u, xc, yc, right), 1);
    // The xyrec only packs u and xc so that one comparison covers both; it is not a point.
    EXPECT_EQ((xyrec{u, xc}), (xyrec{0, 0}));
    EXPECT_FALSE(right);
    EXPECT_DOUBLE_EQ(man.DistanceToInfiniteLine(5, -1, 0, 0, 10, 0, u, xc, yc, right), 1);
    EXPECT_TRUE(right);
    // The point lies beyond the end, at 20 on a line defined by 0 to 10, so u is 20 / 10 = 2. An
    // infinite line does not clamp the fraction to 0..1.
    EXPECT_EQ(man.DistanceToInfiniteLine(20, 0, 0, 0, 10, 0, u, xc, yc), 0);
    EXPECT_DOUBLE_EQ(u, 2);
    double zc = 0;
    EXPECT_DOUBLE_EQ(man.DistanceToInfiniteLine(0, 0, 1, 0, 0, 0, 10, 0, 0, u, xc, yc, zc), 1);
}

TEST_F(GeomTest, DistancesToSegmentsAndChains) {
    double u = 0, xc = 0, yc = 0;
    // A segment does clamp: the nearest point is the end (10, 0), which is 5 and 1 away along the
    // axes, giving sqrt(25 + 1) and u = 1.
    EXPECT_DOUBLE_EQ(man.DistanceTo(15, 1, 0, 0, 10, 0, u, xc, yc), std::sqrt(26.0));
    EXPECT_DOUBLE_EQ(u, 1);
    // One vertex makes no segment, so the chain distance is noDistance. DistanceLessThan at the
    // end of this test does accept a single vertex.
    EXPECT_EQ(man.DistanceTo(1, 1, Txyvalues{{0, 0}}), TlineMan::noDistance);
    const Txyvalues chain = {{0, 0}, {10, 0}, {10, 10}};
    // (12, 4) is 2 to the right of segment 1, at 4 / 10 of its length, hence the position 1.4.
    EXPECT_DOUBLE_EQ(man.DistanceTo(12, 4, chain, u, xc, yc), 2);
    EXPECT_DOUBLE_EQ(u, 1.4);
    // After the search gx and gy equal the end minus the start of the nearest segment: (10, 10) -
    // (10, 0).
    EXPECT_EQ((xyrec{man.gx, man.gy}), (xyrec{0, 10}));
    int loop = -1;
    const TpolyXyValues poly = {square(0, 0, 10), reversed(square(4, 4, 2))};
    // The lower edge of the inner ring, at y = 4, is 1 away and the outer ring's is 3 away, so
    // loop 1 wins.
    EXPECT_DOUBLE_EQ(man.DistanceTo(5, 3, poly, loop, u, xc, yc), 1);
    EXPECT_EQ(loop, 1);
    EXPECT_TRUE(man.DistanceLessThan(5, 3, poly, 1.5));
    // The limit itself is excluded: a distance of exactly 1 is not less than 1.
    EXPECT_FALSE(man.DistanceLessThan(5, 3, poly, 1));
    EXPECT_TRUE(man.DistanceLessThan(0.5, 0, Txyvalues{{0, 0}}, 1));
}

TEST_F(GeomTest, DistanceBetweenChainsIsFromVertices) {
    const Txyvalues a = {{0, 0}, {10, 10}}, b = {{0, 10}, {10, 0}};
    double ua = 0, xa = 0, ya = 0, ub = 0, xb = 0, yb = 0;
    // The diagonals cross at (5, 5), yet the answer is not 0. Only vertices are measured against
    // the other chain, and a corner such as (0, 10) is 10 / sqrt(2) = 7.07 from the other
    // diagonal.
    EXPECT_NEAR(man.DistanceTo(a, b, ua, xa, ya, ub, xb, yb), std::sqrt(50.0), 1e-12);
    EXPECT_FALSE(man.DistanceLessThan(a, b, 7));
    EXPECT_TRUE(man.DistanceLessThan(a, TpolyXyValues{{{20, 20}}, b}, 7.1));
    int la = -1, lb = -1;
    const TpolyXyValues pa = {square(0, 0, 1)}, pb = {square(5, 5, 1), square(2, 0, 1)};
    EXPECT_DOUBLE_EQ(man.DistanceTo(pa, pb, la, ua, xa, ya, lb, ub, xb, yb), 1);
    EXPECT_EQ(lb, 1);
}

TEST_F(GeomTest, PointOnLineAndSnapToCorners) {
    const Txyvalues line = {{0, 0}, {10, 0}};
    int vertex = -1;
    double u = -1;
    EXPECT_TRUE(man.PointOnLine(5, 0.5, 1, line, vertex, u));
    EXPECT_EQ(vertex, 0);
    EXPECT_DOUBLE_EQ(u, 0.5);
    EXPECT_DOUBLE_EQ(man.vc(), 0.5);
    // On a miss vc() ends as the snap distance, 1, and not as the real distance of 1.5.
    EXPECT_FALSE(man.PointOnLine(5, 1.5, 1, line, vertex, u));
    EXPECT_DOUBLE_EQ(man.vc(), 1);
    // With corner snapping on, a point near a vertex is moved onto it: u becomes 0 here instead of
    // 0.04.
    man.snaptocorners = true;
    EXPECT_TRUE(man.PointOnLine(0.4, 0.2, 1, line, vertex, u));
    EXPECT_EQ(vertex, 0);
    EXPECT_EQ(u, 0);
    EXPECT_EQ((xyrec{man.xc(), man.yc()}), (xyrec{0, 0}));
    // Beside the closing vertex of an exactly closed ring: vertex 0, never the last.
    EXPECT_TRUE(man.PointOnLine(0.1, -0.2, 1, square(0, 0, 10), vertex, u, false));
    EXPECT_EQ(vertex, 0);
    EXPECT_EQ(u, 0);
    man.snaptocorners = false;
    EXPECT_TRUE(man.PointOnLine(5, 0, line, vertex, u));
}

TEST_F(GeomTest, PointOnLineAllHitsAndPolygonRings) {
    const Txyvalues zig = {{0, 0}, {10, 0}, {10, 1}, {0, 1}};
    Txyzvalues vud;
    int closest = -1;
    // Segments 0 and 2 pass at 0.4 and 0.6, both within 1, while segment 1 is 5 away. Each hit
    // carries its segment index in x, and closest indexes the list of hits.
    ASSERT_TRUE(man.PointOnLine(5, 0.4, 1, zig, vud, closest));
    ASSERT_EQ(vud.size(), 2u);
    EXPECT_EQ(closest, 0);
    EXPECT_DOUBLE_EQ(vud[1].x, 2);
    EXPECT_DOUBLE_EQ(man.vc(), 0.4);
    const TpolyXyValues poly = {square(0, 0, 10), reversed(square(4, 4, 2))};
    ASSERT_TRUE(man.PointOnLine(4.1, 5, 0.5, poly));
    EXPECT_EQ(man.hit().loop, 1);
    EXPECT_EQ(man.hit().hittype, 2);
}

TEST_F(GeomTest, NearestVertexPrefersTheLaterOfEquals) {
    // snap is read as the search radius and overwritten with the distance found, so it has to be
    // set again before the next search.
    double snap = 2;
    int vertex = -1;
    EXPECT_TRUE(man.PointOnVertex(5, 0, snap, Txyvalues{{4, 0}, {9, 9}, {6, 0}}, vertex));
    EXPECT_EQ(vertex, 2);
    EXPECT_DOUBLE_EQ(snap, 1);
    snap = 0.5;
    EXPECT_FALSE(man.PointOnVertex(5, 0, snap, Txyvalues{{4, 0}}, vertex));
    EXPECT_EQ(vertex, -1);
}

namespace {

// The nearest segment of a chain found as by measuring every one: the first of the least
// distance, with its fraction and nearest point.
struct Nearest {
    double d = TlineMan::noDistance, u = 0, xc = 0, yc = 0;
};

Nearest nearestByEverySegment(TlineMan& man, double x, double y, const Txyvalues& chain) {
    Nearest best;
    // Written as i + 1 < size() because size() - 1 would wrap round for an empty chain. Without
    // segments the initial noDistance is returned.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        double f = 0, px = 0, py = 0;
        const double d = man.DistanceTo(x, y, chain[i].x, chain[i].y, chain[i + 1].x, chain[i + 1].y, f, px, py);
        if (d < best.d) best = {d, static_cast<double>(i) + f, px, py};
    }
    return best;
}

}  // namespace

// Chains far from the origin and points on, near and off them, where segments compete within
// rounding: the chain search answers exactly as measuring every segment does.
TEST_F(GeomTest, DistanceToAChainIsThatOfItsNearestSegment) {
    std::mt19937_64 rng(3);
    for (const double origin : {0.0, 1e3, 5e5, 1e9}) {
        // At origin 1e9 doubles are about 1.2e-7 apart, so a spread of 1e-6 leaves only some 17
        // values per axis and many segments tie.
        for (const double spread : {1e-6, 1.0, 1e3}) {
            std::uniform_real_distribution<double> along(-spread, spread);
            Txyvalues chain;
            for (int i = 0; i < 200; ++i) chain.push_back({origin + along(rng), origin + along(rng)});
            // Repeated and collinear vertices, and a point that lies on a segment.
            chain.push_back(chain.back());
            // back() is the repeated last random vertex and size() - 3 the one before it, so this
            // point continues their segment in a straight line by its own length.
            chain.push_back({2 * chain.back().x - chain[chain.size() - 3].x, 2 * chain.back().y - chain[chain.size() - 3].y});
            const xyrec middle{(chain[10].x + chain[11].x) / 2, (chain[10].y + chain[11].y) / 2};
            std::vector<xyrec> points = {middle, chain[50], {origin, origin}};
            for (int k = 0; k < 50; ++k) points.push_back({origin + 2 * along(rng), origin + 2 * along(rng)});
            for (const xyrec& p : points) {
                const Nearest expected = nearestByEverySegment(man, p.x, p.y, chain);
                double u = 0, xc = 0, yc = 0;
                const double d = man.DistanceTo(p.x, p.y, chain, u, xc, yc);
                SCOPED_TRACE(std::to_string(origin) + " " + std::to_string(spread));
                // Exact equality is intended: a tolerance would hide the choice of another segment
                // among near equals.
                EXPECT_EQ(d, expected.d);
                EXPECT_EQ(u, expected.u);
                EXPECT_EQ((xyrec{xc, yc}), (xyrec{expected.xc, expected.yc}));
            }
        }
    }
}
