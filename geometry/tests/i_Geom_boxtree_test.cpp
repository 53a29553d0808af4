#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "geometry/i_Geom_boxtree.h"
#include "shapely_support.h"

namespace {

struct Box {
    double x1, y1, x2, y2;
};

bool meets(const Box& a, const Box& b) { return !(a.x2 < b.x1 || b.x2 < a.x1 || a.y2 < b.y1 || b.y2 < a.y1); }

// The pairs as the tree finds them: each segment's grown box searched among the others.
std::vector<std::pair<int, int>> treePairs(const Txyvalues& xy, double grow) {
    std::vector<std::pair<int, int>> pairs;
    eachTreeSegmentPair(xy, grow, [&](int i, int j) {
        pairs.push_back({i, j});
        return true;
    });
    return pairs;
}

Txyvalues walk(Draw& draw, int points, double x, double y, double step) {
    Txyvalues xy{{x, y}};
    while (static_cast<int>(xy.size()) < points) xy.push_back({xy.back().x + draw.real(-step, step), xy.back().y + draw.real(-step, step)});
    return xy;
}

Txyvalues circle(int points, double cx, double cy, double r) {
    Txyvalues xy;
    for (int k = 0; k < points; ++k) {
        const double a = 2 * std::numbers::pi * k / (points - 1);
        xy.push_back({cx + r * std::sin(a), cy + r * std::cos(a)});
    }
    xy.back() = xy.front();
    return xy;
}

}  // namespace

// Every size from empty through several levels, boxes of mixed sizes (a few span the whole
// field), queries that touch boxes exactly: the tree lists what a scan of all boxes finds.
TEST(BoxTreeTest, SearchFindsWhatAScanFinds) {
    Draw draw(5);
    for (const int count : {0, 1, 2, 15, 16, 17, 255, 256, 257, 5000}) {
        std::vector<Box> boxes;
        TboxTree tree;
        for (int i = 0; i < count; ++i) {
            const double x = draw.real(0, 1000), y = draw.real(0, 1000);
            const double size = i % 97 == 0 ? 1000 : draw.real(0, 20);
            boxes.push_back({x, y, x + size, y + draw.real(0, 20)});
            tree.add(boxes.back().x2, boxes.back().y2, boxes.back().x1, boxes.back().y1);  // corners swapped
        }
        tree.finish();
        ASSERT_EQ(tree.size(), count);
        TiList found;
        for (int q = 0; q < 200; ++q) {
            Box query{draw.real(-50, 1050), draw.real(-50, 1050), 0, 0};
            query.x2 = query.x1 + draw.real(0, 60);
            query.y2 = query.y1 + draw.real(0, 60);
            if (count > 0 && q % 10 == 0) query.x1 = query.x2 = boxes[q % count].x2;  // touching an edge
            TiList expected;
            for (int i = 0; i < count; ++i)
                if (meets(boxes[i], query)) expected.push_back(i);
            tree.search(query.x1, query.y1, query.x2, query.y2, found);
            ASSERT_EQ(found, expected) << count << " boxes, query " << q;
        }
    }
}

TEST(BoxTreeTest, NearSegmentPairsSkipNeighboursAndStop) {
    const Txyvalues zigzag = {{0, 0}, {10, 0}, {10, 1}, {0, 1}, {0, 2}, {10, 2}};
    std::vector<std::pair<int, int>> pairs;
    const auto all = [&](int i, int j) {
        pairs.push_back({i, j});
        return true;
    };
    eachNearSegmentPair(zigzag, 0, all);
    EXPECT_TRUE(pairs.empty());  // only neighbours meet
    eachNearSegmentPair(zigzag, 1, all);
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{0, 2}, {0, 3}, {1, 4}, {2, 4}}));
    pairs.clear();
    eachNearSegmentPair(zigzag, 1, [&](int i, int j) {
        pairs.push_back({i, j});
        return pairs.size() < 2;
    });
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{0, 2}, {0, 3}}));
}

// The runs of short chains give the tree's pairs exactly: rings that close on their start,
// segments that only touch (also at the grown distance, far from the origin), repeated
// vertices, lines going back over themselves, to and fro in one direction while creeping on in
// the other, chains on both sides of the length limit and chains with coordinates that are no
// finite number (those go through the tree).
TEST(BoxTreeTest, NearSegmentPairsOfTheRunsAreThoseOfTheTree) {
    Draw draw(17);
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    const double far = 1e5;
    struct Case {
        std::string name;
        Txyvalues xy;
        bool swept;
    };
    const std::vector<Case> cases = {
        {"closed circle", circle(91, 10, 20, 100), true},
        {"closed circle far out", circle(200, far, -far, 100), true},
        {"staircase touching at corners", {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}, {0, 3}, {0, 0}}, true},
        {"parallels the grown distance apart", {{far, far}, {far + 10, far}, {far + 10, far + 0.1}, {far, far + 0.1},
                                                {far, far + 0.2}, {far + 10, far + 0.2}}, true},
        {"repeated vertices", {{0, 0}, {0, 0}, {5, 0}, {5, 0}, {5, 5}, {0, 5}, {0, 5}, {0, 0}}, true},
        {"back over itself", {{0, 0}, {10, 0}, {3, 0}, {8, 0}, {-2, 0}, {4, 0}}, true},
        {"spike", {{0, 0}, {10, 0}, {0, 1e-9}, {-5, 3}}, true},
        {"up and down creeping along x", {{0, 0}, {0.01, 0}, {0.02, 50}, {0.03, 50}, {0.04, 0}, {0.05, 0}}, true},
        {"to and fro creeping along y", {{0, 0}, {0, -0.01}, {50, -0.02}, {50, -0.03}, {0, -0.04}, {0, -0.05}}, true},
        {"short walk", walk(draw, 40, 0, 0, 5), true},
        {"walk at the limit", walk(draw, 513, 0, 0, 5), true},
        {"walk past the limit", walk(draw, 514, 0, 0, 5), false},
        {"long walk", walk(draw, 3000, 0, 0, 5), false},
        {"infinite coordinate", {{0, 0}, {inf, 0}, {1, 1}, {0, 1}, {2, -1}}, false},
        {"coordinate no number", {{0, 0}, {nan, 0}, {1, 1}, {0, 1}, {2, -1}}, false},
    };
    for (const Case& c : cases) {
        for (const double grow : {0.0, 0.1, 2.0}) {
            SCOPED_TRACE(c.name + ", grow " + std::to_string(grow));
            std::vector<std::pair<int, int>> swept;
            EXPECT_EQ(runSegmentPairs(c.xy, grow, swept), c.swept);
            std::vector<std::pair<int, int>> pairs;
            eachNearSegmentPair(c.xy, grow, [&](int i, int j) {
                pairs.push_back({i, j});
                return true;
            });
            EXPECT_EQ(pairs, treePairs(c.xy, grow));
            if (c.swept) {
                EXPECT_EQ(swept, pairs);
            }
        }
    }
}
