#include "topology/p_VecTidy_pairs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

#include "topology/tests/random_shapes.h"
#include "topology/tests/topology_fixture.h"

namespace {

// A link table as the vertex tidier makes one from chains: nodes compared exactly, one link
// for each pair of nodes in either direction.
struct Ttable {
    std::vector<Txyi> nodes;
    std::vector<Tlnk> links;
};

Ttable tableOf(const TpolyXyValues& chains) {
    Ttable t;
    std::map<std::pair<double, double>, std::uint32_t> nodeAt;
    std::set<std::pair<std::uint32_t, std::uint32_t>> pairs;
    const auto node = [&](const xyrec& p) {
        const auto [at, made] = nodeAt.try_emplace({p.x, p.y}, static_cast<std::uint32_t>(t.nodes.size()));
        if (made) t.nodes.push_back({p.x, p.y, 0, 0, 0});
        return at->second;
    };
    for (const Txyvalues& chain : chains)
        for (std::size_t s = 1; s < chain.size(); ++s) {
            const std::uint32_t a = node(chain[s - 1]), b = node(chain[s]);
            if (a == b || !pairs.insert({std::min(a, b), std::max(a, b)}).second) continue;
            Tlnk link;
            link.a = a;
            link.b = b;
            link.minx = std::min(chain[s - 1].x, chain[s].x);
            link.miny = std::min(chain[s - 1].y, chain[s].y);
            link.maxx = std::max(chain[s - 1].x, chain[s].x);
            link.maxy = std::max(chain[s - 1].y, chain[s].y);
            t.links.push_back(link);
        }
    return t;
}

using Tpairs = std::set<std::pair<std::uint32_t, std::uint32_t>>;

// Every pair of links tested.
Tpairs everyMeetingPair(const Ttable& t) {
    Tpairs out;
    for (std::uint32_t p = 0; p < t.links.size(); ++p)
        for (std::uint32_t r = p + 1; r < t.links.size(); ++r) {
            const Tlnk& a = t.links[p];
            const Tlnk& b = t.links[r];
            if (a.minx <= b.maxx && b.minx <= a.maxx && a.miny <= b.maxy && b.miny <= a.maxy) out.insert({p, r});
        }
    return out;
}

// The pairs given, each checked to be listed once each way.
Tpairs listedPairs(const Ttable& t) {
    const TlinkPartners found = meetingLinks(t.nodes, t.links);
    EXPECT_EQ(found.start.size(), t.links.size() + 1);
    Tpairs out;
    std::multiset<std::pair<std::uint32_t, std::uint32_t>> each;
    for (std::uint32_t k = 0; k < t.links.size(); ++k)
        for (std::uint32_t i = found.start[k]; i < found.start[k + 1]; ++i) {
            const std::uint32_t other = found.partners[i];
            EXPECT_NE(other, k);
            each.insert({k, other});
            out.insert({std::min(k, other), std::max(k, other)});
        }
    for (const auto& [a, b] : out) {
        EXPECT_EQ(each.count({a, b}), 1u) << a << " " << b;
        EXPECT_EQ(each.count({b, a}), 1u) << a << " " << b;
    }
    return out;
}

Txyvalues wavy(double cx, double cy, double radius, int n, int waves) {
    Txyvalues xy;
    for (int k = n; k-- > 0;) {
        const double a = 2 * std::numbers::pi * k / n, r = radius * (1 + 0.05 * std::sin(waves * a));
        xy.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    xy.push_back(xy.front());
    return xy;
}

struct Tcase {
    const char* name;
    TpolyXyValues chains;
};

TEST(LinkPairsTest, ThePairsAreThoseOfEveryLinkAgainstEveryOther) {
    const std::vector<Tcase> cases = {
        {"squares sharing an edge", {square(0, 0, 10), square(10, 0, 10)}},
        {"squares touching at a corner", {square(0, 0, 10), square(10, 10, 10)}},
        {"a vertex on another square's side", {square(0, 0, 10), {{10, 5}, {15, 0}, {20, 5}, {15, 10}, {10, 5}}}},
        {"collinear overlapping lines", {{{0, 0}, {10, 0}}, {{5, 0}, {15, 0}}, {{0, 0}, {0, 4}, {0, 9}}, {{0, 2}, {0, 12}}}},
        {"a polygon with a hole", {square(0, 0, 10), reversed(square(3, 3, 4)), square(4, 4, 2)}},
        {"a ring turning back on itself", {{{0, 0}, {5, 0}, {10, 0}, {5, 0}, {0, 0}}, {{5, -1}, {5, 1}}}},
        {"a ring of one point and one of two", {{{3, 3}, {3, 3}}, {{1, 1}, {2, 2}, {1, 1}}}},
        {"straight runs along x and y", {{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {3, 3}, {3, 2}}, {{0, 1}, {4, 1}}}},
        {"a zigzag", {{{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 1}}, {{0, 0.5}, {5, 0.5}}}},
        {"two wavy rings overlapping", {wavy(0, 0, 100, 400, 9), wavy(60, 30, 100, 400, 7)}},
    };
    for (const Tcase& c : cases) {
        SCOPED_TRACE(c.name);
        const Ttable t = tableOf(c.chains);
        EXPECT_EQ(listedPairs(t), everyMeetingPair(t));
    }
}

TEST(LinkPairsTest, RandomLineWorkAndPolygonsGiveThePairsOfEveryLinkAgainstEveryOther) {
    Draw draw(20261220);
    for (int k = 0; k < 30; ++k) {
        SCOPED_TRACE(k);
        TpolyXyValues chains = lineSet(draw);
        for (int n = draw.integer(0, 3); n-- > 0;) {
            const TpolyXyValues star = starPolygon(draw, draw.real(0, 500), draw.real(0, 500), draw.real(5, 300));
            chains.insert(chains.end(), star.begin(), star.end());
        }
        const Ttable t = tableOf(chains);
        EXPECT_EQ(listedPairs(t), everyMeetingPair(t));
    }
}

TEST(LinkPairsTest, AnEmptyTableHasNoPairs) {
    const TlinkPartners found = meetingLinks({}, {});
    EXPECT_EQ(found.start, std::vector<std::uint32_t>{0});
    EXPECT_TRUE(found.partners.empty());
}

}  // namespace
