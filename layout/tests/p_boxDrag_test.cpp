// The drag geometry of page items: edges moved by hit code past the threshold, the snap
// grid, dragged rectangles as boxes, and which releases open the editor.
#include "layout/p_boxDrag.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Box {
    double left = 10, top = 20, width = 30, height = 40;
};

TEST(BoxDragTest, DragMovesTheEdgesOfTheHit) {
    struct {
        int hit, dx, dy;
        Box expected;
    } cases[] = {
        {boxHit::inside, 10, 20, {20, 40, 30, 40}},
        {boxHit::left, 10, 20, {20, 20, 20, 40}},
        {boxHit::right, 10, 20, {10, 20, 40, 40}},
        {boxHit::top, 10, 20, {10, 40, 30, 20}},
        {boxHit::bottom, 10, 20, {10, 20, 30, 60}},
        {boxHit::top + boxHit::left, 10, 20, {20, 40, 20, 20}},
        {boxHit::inside + boxHit::right, 10, 20, {10, 20, 40, 40}},  // an edge inside moves only the edge
        {boxHit::inside, 4, 4, {10, 20, 30, 40}},                    // within the threshold
        {boxHit::inside, 5, 4, {15, 20, 30, 40}},                    // one axis past it
        {boxHit::right, -50, 0, {10, 20, -20, 40}},                  // no limits while dragging
    };
    for (const auto& c : cases) {
        TboxDrag drag;
        drag.startDrag();
        Box b;
        int downx = 100, downy = 100;
        drag.adjustbox(b.left, b.top, b.width, b.height, downx, downy, 100 + c.dx, 100 + c.dy, c.hit, 1);
        SCOPED_TRACE(testing::Message() << c.hit << " by " << c.dx << ", " << c.dy);
        EXPECT_DOUBLE_EQ(b.left, c.expected.left);
        EXPECT_DOUBLE_EQ(b.top, c.expected.top);
        EXPECT_DOUBLE_EQ(b.width, c.expected.width);
        EXPECT_DOUBLE_EQ(b.height, c.expected.height);
        EXPECT_EQ(drag.moved(), c.dx > 4 || c.dy > 4 || c.dx < -4);
    }
}

TEST(BoxDragTest, DragFollowsFromTheLastPixelOncePastTheThreshold) {
    TboxDrag drag;
    drag.startDrag();
    Box b;
    int downx = 0, downy = 0;
    drag.adjustbox(b.left, b.top, b.width, b.height, downx, downy, 3, 0, boxHit::inside, 0.5);
    EXPECT_DOUBLE_EQ(b.left, 10);
    EXPECT_EQ(downx, 0);  // not yet past: the down pixel stays
    drag.adjustbox(b.left, b.top, b.width, b.height, downx, downy, 6, 0, boxHit::inside, 0.5);
    EXPECT_DOUBLE_EQ(b.left, 13);
    EXPECT_EQ(downx, 6);
    drag.adjustbox(b.left, b.top, b.width, b.height, downx, downy, 7, 0, boxHit::inside, 0.5);
    EXPECT_DOUBLE_EQ(b.left, 13.5);  // each pixel once past
    drag.startDrag();
    EXPECT_FALSE(drag.moved());
}

TEST(BoxDragTest, SnapAndDraggedBoxes) {
    double l = 10.4, t = 20.5, w = 21.5, h = -0.6;
    TboxDrag::snapbox(l, t, w, h);
    EXPECT_EQ(l, 10);
    EXPECT_EQ(t, 20);  // halves to even
    EXPECT_EQ(w, 22);
    EXPECT_EQ(h, -1);
    // A band from (30.2, 150.4) to (80.6, 100.3) on a 210 mm high page, in a parent at (20, 30).
    const TboxMM b = draggedBox(80.6, 100.3, 30.2, 150.4, 210, 20, 30);
    EXPECT_EQ(b.leftmm, 10);
    EXPECT_EQ(b.topmm, 30);  // 210 - 150.4 - 30 = 29.6
    EXPECT_EQ(b.widthmm, 50);
    EXPECT_EQ(b.heightmm, 50);
}

TEST(BoxDragTest, OnlyAStillClickInsideAwayFromTheEdgesOpensTheEditor) {
    struct Step {
        int x, y;
    };
    struct {
        const char* what;
        int hit;
        std::vector<Step> path;  // pointer positions after the press at (100, 100)
        bool opens;
    } cases[] = {
        {"a click inside", boxHit::inside, {}, true},
        {"a click with a 3-pixel jitter", boxHit::inside, {{103, 97}, {97, 103}, {100, 100}}, true},
        {"a click inside within 3 pixels of the left edge", boxHit::inside + boxHit::left, {}, false},
        {"a click inside a corner", boxHit::inside + boxHit::top + boxHit::right, {{101, 101}}, false},
        {"a click on the edge outside", boxHit::bottom, {}, false},
        {"a drag of 5 pixels", boxHit::inside, {{105, 100}}, false},
        {"a drag that came back", boxHit::inside, {{100, 106}, {100, 100}}, false},
    };
    for (const auto& c : cases) {
        TboxDrag drag;
        drag.startDrag();
        Box b;
        int downx = 100, downy = 100;
        for (const Step& s : c.path)
            drag.adjustbox(b.left, b.top, b.width, b.height, downx, downy, s.x, s.y, c.hit, 0.5);
        EXPECT_EQ(drag.opensEditor(c.hit), c.opens) << c.what;
        if (c.opens) {
            EXPECT_DOUBLE_EQ(b.left, 10) << c.what;  // the jitter left the box alone
        }
    }
}

}  // namespace
