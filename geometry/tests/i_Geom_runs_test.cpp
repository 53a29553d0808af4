#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "geometry/i_Geom_boxtree.h"
#include "geometry/i_Geom_runs.h"
#include "shapely_support.h"

namespace {

using Tpairs = std::vector<std::pair<int, int>>;

// The pairs as a tree over the chains' segments gives them to each segment of a, grown.
Tpairs treePairs(const Txyvalues& a, const std::vector<const Txyvalues*>& chains, double grow) {
    TboxTree tree;
    for (const Txyvalues* chain : chains) tree.addSegments(*chain, 0);
    tree.finish();
    Tpairs pairs;
    eachBoxMeetingSegments(tree, a, a.size(), grow, [&](int i, int n) {
        pairs.push_back({i, n});
        return true;
    });
    return pairs;
}

Txyvalues arc(double cx, double cy, double r, double from, double to, int points) {
    Txyvalues xy;
    for (int k = 0; k < points; ++k) {
        const double a = from + (to - from) * k / (points - 1);
        xy.push_back({cx + r * std::sin(a), cy + r * std::cos(a)});
    }
    return xy;
}

Txyvalues walk(Draw& draw, int points, double step) {
    Txyvalues xy{{0, 0}};
    while (static_cast<int>(xy.size()) < points) xy.push_back({xy.back().x + draw.real(-step, step), xy.back().y + draw.real(-step, step)});
    return xy;
}

}  // namespace

// A chain against one or more others gives the pairs the tree gives: arcs crossing and
// touching, sides one grown distance apart far from the origin, vertical and horizontal
// stretches (runs where x or y stands still), repeated vertices, chains of no segment among
// the others, and chains past the length limit or with coordinates that are no finite number
// (refused).
TEST(RunsTest, PairsOfAChainWithOthersAreThoseOfTheTree) {
    Draw draw(23);
    const double nan = std::numeric_limits<double>::quiet_NaN(), far = 1e5, pi = std::numbers::pi;
    const Txyvalues circle = arc(0, 0, 100, 0, 2 * pi, 91), other = arc(150, 20, 100, -pi, pi, 91);
    const Txyvalues sideA = {{far, far}, {far + 50, far}, {far + 50, far + 30}}, sideB = {{far + 10, far + 30.1}, {far + 60, far + 30.1}};
    const Txyvalues comb = {{0, 0}, {0, 10}, {1, 10}, {1, 0}, {2, 0}, {2, 10}, {3, 10}, {3, 3}, {3, 3}, {0, 5}};
    const Txyvalues bar = {{-1, 5}, {4, 5}}, dot = {{2, 2}}, none = {};
    const Txyvalues longWalk = walk(draw, 600, 5), shortWalk = walk(draw, 120, 5);
    const Txyvalues broken = {{0, 0}, {nan, 1}, {2, 2}};
    struct Case {
        std::string name;
        Txyvalues a;
        std::vector<const Txyvalues*> chains;
        bool taken;
    };
    const std::vector<Case> cases = {
        {"crossing circles", circle, {&other}, true},
        {"a circle against itself", circle, {&circle}, true},
        {"sides the grown distance apart", sideA, {&sideB}, true},
        {"comb and bar", comb, {&bar}, true},
        {"bar against comb and more", bar, {&none, &comb, &dot, &circle}, true},
        {"walks", shortWalk, {&comb, &shortWalk}, true},
        {"a long first chain", longWalk, {&bar}, false},
        {"long other chains", bar, {&shortWalk, &longWalk}, false},
        {"no number", broken, {&bar}, false},
        {"no number among the others", bar, {&comb, &broken}, false},
    };
    for (const Case& c : cases) {
        for (const double grow : {0.0, 0.1, 3.0}) {
            SCOPED_TRACE(c.name + ", grow " + std::to_string(grow));
            Tpairs pairs{{-1, -1}};
            ASSERT_EQ(runSegmentPairs(c.a, c.chains, grow, pairs), c.taken);
            if (c.taken) {
                EXPECT_EQ(pairs, treePairs(c.a, c.chains, grow));
            } else {
                EXPECT_EQ(pairs, (Tpairs{{-1, -1}}));
            }
        }
    }
    Tpairs pairs;
    EXPECT_FALSE(runSegmentPairs(circle, {&other}, -1, pairs));
    EXPECT_FALSE(runSegmentPairs(circle, -1, pairs));
}
