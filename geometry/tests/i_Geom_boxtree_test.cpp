#include <gtest/gtest.h>

#include <algorithm>

#include "geometry/i_Geom_boxtree.h"
#include "shapely_support.h"

namespace {

struct Box {
    double x1, y1, x2, y2;
};

bool meets(const Box& a, const Box& b) { return !(a.x2 < b.x1 || b.x2 < a.x1 || a.y2 < b.y1 || b.y2 < a.y1); }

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
