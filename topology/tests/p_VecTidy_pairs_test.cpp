/*
 * Checks two searches for neighbouring segments, meetingLinks over one link table and TnearPieces
 * between the rings of two objects, against plain loops that compare each segment with each other
 * one. Two segments form a pair when their bounding boxes meet, touching included, whether or not
 * the segments themselves cross. The shapes, hand-made or random, go through both the search and
 * the loop, and the two collections must be equal. Collections that count repeats are used so that
 * a pair reported twice fails as surely as one left out.
 */
#include "topology/p_VecTidy_pairs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <tuple>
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

// Nodes are numbered in the order they first appear and links refer to them by number. A segment
// with equal ends gives no link, nor does one already there in either direction. The ring (0,0),
// (5,0), (10,0), (5,0), (0,0) therefore gives three nodes and two links, not four.
Ttable tableOf(TpolyXyView chains) {
    Ttable t;
    std::map<std::pair<double, double>, std::uint32_t> nodeAt;
    std::set<std::pair<std::uint32_t, std::uint32_t>> pairs;
    const auto node = [&](const xyrec& p) {
        // The size of the node list before the push is the number of the node about to be added.
        // If the point is known already, its old number stays and nothing is pushed.
        const auto [at, made] = nodeAt.try_emplace({p.x, p.y}, static_cast<std::uint32_t>(t.nodes.size()));
        if (made) t.nodes.push_back({p.x, p.y, 0, 0, 0});
        return at->second;
    };
    for (const Txyvalues& chain : chains)
        for (std::size_t s = 1; s < chain.size(); ++s) {
            const std::uint32_t a = node(chain[s - 1]), b = node(chain[s]);
            // Storing the smaller number first makes a segment and its reverse the same key.
            if (a == b || !pairs.insert({std::min(a, b), std::max(a, b)}).second) continue;
            t.links.push_back({a, b, false});
        }
    return t;
}

using Tpairs = std::set<std::pair<std::uint32_t, std::uint32_t>>;

// Every pair of links tested.
Tpairs everyMeetingPair(const Ttable& t) {
    Tpairs out;
    for (std::uint32_t p = 0; p < t.links.size(); ++p)
        for (std::uint32_t r = p + 1; r < t.links.size(); ++r) {
            const auto extent = [&](const Tlnk& l) {
                const Txyi& u = t.nodes[l.a];
                const Txyi& v = t.nodes[l.b];
                return TlinkBox{std::min(u.x, v.x), std::min(u.y, v.y), std::max(u.x, v.x), std::max(u.y, v.y)};
            };
            const TlinkBox a = extent(t.links[p]), b = extent(t.links[r]);
            // The comparisons include equality, so boxes sharing only an edge or a corner count.
            // Level and upright links, whose boxes have no height or no width, depend on that too.
            // As p < r, each pair goes in once.
            if (a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2) out.insert({p, r});
        }
    return out;
}

// The pairs given, each checked to be listed once each way.
Tpairs listedPairs(const Ttable& t) {
    const TlinkPartners found = meetingLinks(t.nodes, t.links);
    // The partners of link k stand in partners from start[k] up to, but not including, start[k +
    // 1]. The last link needs an end as well, hence one entry more than there are links.
    EXPECT_EQ(found.start.size(), t.links.size() + 1);
    Tpairs out;
    std::multiset<std::pair<std::uint32_t, std::uint32_t>> each;
    for (std::uint32_t k = 0; k < t.links.size(); ++k)
        for (std::uint32_t i = found.start[k]; i < found.start[k + 1]; ++i) {
            const std::uint32_t other = found.partners[i];
            EXPECT_NE(other, k);
            // The multiset keeps repeats and direction, which the ordered pairs in out lose. Links
            // 2 and 5 should appear here as (2, 5) and as (5, 2), each once.
            each.insert({k, other});
            out.insert({std::min(k, other), std::max(k, other)});
        }
    for (const auto& [a, b] : out) {
        EXPECT_EQ(each.count({a, b}), 1u) << a << " " << b;
        EXPECT_EQ(each.count({b, a}), 1u) << a << " " << b;
    }
    return out;
}

// A ring of n points round a circle, its radius swinging by 5 percent, waves times in a turn.
// Counting k down makes it run clockwise. The closing point is a copy of the first and not
// computed again, because tableOf compares coordinates exactly and a rounding difference would
// leave the ring open.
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
    // The cases dwell on boxes that only touch, boxes without width or height, and segments that
    // repeat. The wavy rings add hundreds of short links.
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
        // Up to three star polygons are laid over the line work. Their rings go in as further
        // chains, so links of both kinds share one table.
        for (int n = draw.integer(0, 3); n-- > 0;) {
            const TpolyXyValues star = starPolygon(draw, draw.real(0, 500), draw.real(0, 500), draw.real(5, 300));
            chains.insert(chains.end(), star.begin(), star.end());
        }
        const Ttable t = tableOf(chains);
        EXPECT_EQ(listedPairs(t), everyMeetingPair(t));
    }
}

// Pieces of two objects' rings: (ring, first vertex, last vertex) of each side.
using Tpiece = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;
using TpiecePairs = std::multiset<std::pair<Tpiece, Tpiece>>;

// A ring of n points gives n - 1 pieces, a ring of one point a single piece from vertex 0 to
// itself, and an empty ring none. Unlike tableOf this drops nothing: a repeated vertex still gives
// a piece, of no length.
std::vector<Tpiece> piecesOf(TpolyXyView rings) {
    std::vector<Tpiece> out;
    for (std::uint32_t r = 0; r < rings.size(); ++r) {
        if (rings[r].size() == 1) out.emplace_back(r, 0, 0);
        for (std::uint32_t s = 1; s < rings[r].size(); ++s) out.emplace_back(r, s - 1, s);
    }
    return out;
}

TpiecePairs everyNearPiece(TpolyXyView own, TpolyXyView others, double margin) {
    TpiecePairs out;
    const auto box = [](TpolyXyView rings, const Tpiece& p, double m) {
        const auto& [r, a, b] = p;
        const xyrec& u = rings[r][a];
        const xyrec& v = rings[r][b];
        return TlinkBox{std::min(u.x, v.x) - m, std::min(u.y, v.y) - m, std::max(u.x, v.x) + m, std::max(u.y, v.y) + m};
    };
    for (const Tpiece& p : piecesOf(own))
        for (const Tpiece& q : piecesOf(others)) {
            // The margin widens only the boxes of own, so it counts once between the two objects.
            // With a margin of 0.5 a piece ending at x = 10 still meets one starting at x = 10.5.
            const TlinkBox a = box(own, p, margin), b = box(others, q, 0);
            if (a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2) out.insert({p, q});
        }
    return out;
}

TpiecePairs listedPieces(TpolyXyView own, TpolyXyView others, double margin) {
    TpiecePairs out;
    // The search is built on own and then asked about others. The temporary lives until the whole
    // statement ends, so it outlasts all the callbacks.
    TnearPieces(own, margin).each(others, [&](const TringSpan& p, const TringSpan& q) {
        // Each span is reduced to ring, first and last vertex, the form piecesOf uses, so that
        // both multisets compare directly.
        out.insert({{p.ring, p.first, p.last}, {q.ring, q.first, q.last}});
    });
    return out;
}

struct TtwoObjects {
    const char* name;
    TpolyXyValues own, others;
};

TEST(NearPiecesTest, ThePiecesAreThoseOfEverySegmentAgainstEveryOther) {
    const std::vector<TtwoObjects> cases = {
        {"squares sharing an edge", {square(0, 0, 10)}, {square(10, 0, 10)}},
        {"squares touching at a corner", {square(0, 0, 10)}, {square(10, 10, 10)}},
        {"a vertex on the other's side", {square(0, 0, 10)}, {{{10, 5}, {15, 0}, {20, 5}, {15, 10}, {10, 5}}}},
        {"collinear overlapping lines", {{{0, 0}, {10, 0}, {10, 3}}}, {{{5, 0}, {15, 0}}, {{10, 1}, {10, 2}}}},
        {"a polygon with a hole and one inside it", {square(0, 0, 10), reversed(square(3, 3, 4))}, {square(4, 4, 2)}},
        {"rings turning back on themselves", {{{0, 0}, {5, 0}, {10, 0}, {5, 0}, {0, 0}}}, {{{5, -1}, {5, 1}, {5, -1}}}},
        {"rings of one and two points", {{{3, 3}}, {{1, 1}, {2, 2}}}, {{{3, 3}}, {{2, 2}, {1, 1}, {2, 2}}, {}}},
        {"repeated vertices", {{{0, 0}, {0, 0}, {4, 4}, {4, 4}, {0, 4}}}, {{{4, 4}, {4, 4}}, {{2, 0}, {2, 5}}}},
        {"far apart", {square(0, 0, 1)}, {square(100, 100, 1)}},
        {"two wavy rings overlapping", {wavy(0, 0, 100, 400, 9)}, {wavy(60, 30, 100, 400, 7)}},
    };
    for (const TtwoObjects& c : cases)
        for (const double margin : {0.0, 0.002, 1.0}) {
            SCOPED_TRACE(std::string(c.name) + " margin " + std::to_string(margin));
            EXPECT_EQ(listedPieces(c.own, c.others, margin), everyNearPiece(c.own, c.others, margin));
        }
}

TEST(NearPiecesTest, RandomPolygonsGiveThePiecesOfEverySegmentAgainstEveryOther) {
    Draw draw(20261221);
    for (int k = 0; k < 30; ++k) {
        SCOPED_TRACE(k);
        const TpolyXyValues own = starPolygon(draw, draw.real(0, 100), draw.real(0, 100), draw.real(5, 80));
        const TpolyXyValues others = starPolygon(draw, draw.real(0, 100), draw.real(0, 100), draw.real(5, 80));
        EXPECT_EQ(listedPieces(own, others, 0), everyNearPiece(own, others, 0));
        EXPECT_EQ(listedPieces(own, others, 0.5), everyNearPiece(own, others, 0.5));
    }
}

TEST(LinkPairsTest, AnEmptyTableHasNoPairs) {
    const TlinkPartners found = meetingLinks({}, {});
    // Even without links start holds its closing entry, so a loop over start[k] to start[k + 1]
    // needs no special case.
    EXPECT_EQ(found.start, std::vector<std::uint32_t>{0});
    EXPECT_TRUE(found.partners.empty());
}

}  // namespace
