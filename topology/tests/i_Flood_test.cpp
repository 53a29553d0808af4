// Flood-fill capture: a click in lines drawn into a monochrome bitmap through the four steps,
// and the crossing vertices of TcutLines.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/i_base_view.h"
#include "platform/bitmap.h"
#include "topology/i_Flood.h"
#include "topology/tests/topology_fixture.h"
#include "vector/i_Dra_layers.h"

namespace {

constexpr int kView = 200;

// A view of kView pixels square, one map unit a pixel, its centre at (100, 100): pixel (x, y)
// shows the map at (x, 200 - y).
class FloodTest : public TopologyTest {
protected:
    void SetUp() override {
        TopologyTest::SetUp();
        view = std::make_unique<Tview>();
        view->box = {0, 0, kView, kView};
        view->centrex = view->centrey = kView / 2.0;
        view->setmp(1);
        drawing.setPixelFormat(plat::PixelFormat::pf1bit);
        drawing.setSize(kView, kView);
        for (int y = 0; y < kView; ++y) std::fill_n(drawing.scanLine(y), drawing.bytesPerLine(), 0xFF);
        layers.add(&lines);
    }
    // Draws the map segment (axis-parallel) black into the drawing.
    void draw(double x1, double y1, double x2, double y2) {
        for (int x = static_cast<int>(std::min(x1, x2)); x <= static_cast<int>(std::max(x1, x2)); ++x)
            for (int y = static_cast<int>(std::min(y1, y2)); y <= static_cast<int>(std::max(y1, y2)); ++y)
                drawing.scanLine(kView - y)[x >> 3] &= static_cast<std::uint8_t>(~(0x80 >> (x & 7)));
    }
    void addLine(const Txyvalues& xy) {
        lines.add(2, xy);
        for (std::size_t i = 0; i + 1 < xy.size(); ++i) draw(xy[i].x, xy[i].y, xy[i + 1].x, xy[i + 1].y);
    }
    // Four lines overlapping at the corners of the square from (50, 50) to (150, 150).
    void addSquareOfLines() {
        addLine({{30, 50}, {170, 50}});
        addLine({{150, 30}, {150, 170}});
        addLine({{170, 150}, {30, 150}});
        addLine({{50, 170}, {50, 30}});
    }
    // The four steps for a click at the map point.
    TpolyXyValues click(double x, double y) {
        plat::Bitmap& mask = flood.getMask(drawing, static_cast<int>(x), kView - static_cast<int>(y));
        const std::unique_ptr<plat::MonoRegion> region = flood.MaskToRgn(mask);
        TpolyPoints loops;
        TpolyXyValues rings;
        if (!flood.RgnToXY(mask, region.get(), loops)) return rings;
        flood.PointsToXY(*view, layers, flood.box, loops, rings);
        return rings;
    }

    std::unique_ptr<Tview> view;  // made once os is
    plat::Bitmap drawing;
    TgobArray lines;
    TgobArrays layers;
    Tflood flood;
};

TEST_F(FloodTest, FourLinesOverlappingAtTheCornersGiveOneClockwiseRingOfTheCrossings) {
    addSquareOfLines();
    flood.checkForCuts = flood.checkSelfCuts = true;
    const TpolyXyValues rings = click(100, 100);
    ASSERT_EQ(rings.size(), 1u);
    const Txyvalues& ring = rings[0];
    ASSERT_EQ(ring.size(), 5u);
    EXPECT_EQ(ring.front(), ring.back());
    EXPECT_GT(ringArea(ring), 0);
    EXPECT_NEAR(ringArea(ring), 100 * 100, 1e-9);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(ring[i].x == 50 || ring[i].x == 150) << ring[i].x;
        EXPECT_TRUE(ring[i].y == 50 || ring[i].y == 150) << ring[i].y;
    }
    EXPECT_EQ(flood.box, (plat::Rect{51, 51, 151, 151}));
    EXPECT_EQ(lines.getItem(0)->xy[0].size(), 2u);  // the caller's lines keep their vertices
    EXPECT_EQ(flood.g1.getcount(), 0);
}

TEST_F(FloodTest, AnOuterRingOfNoAreaDoesNotTurnTheWrongWay) {
    // A click in a drawing of 3 by 5 pixels, the pixel (0, 2) black, among lines whose
    // vertex and crossings make the outer ring three points in a line: its area is 0 as
    // found, a rounding below 0 reversed.
    Tview small;
    small.box = {0, 0, 3, 5};
    small.centrex = 1.5;
    small.centrey = 2.5;
    small.setmp(1);
    plat::Bitmap picture(3, 5);
    picture.setPixelFormat(plat::PixelFormat::pf1bit);
    for (int y = 0; y < 5; ++y) picture.scanLine(y)[0] = y == 2 ? 0x7F : 0xFF;
    lines.add(2, Txyvalues{{54, -55}, {0, 5}});
    lines.add(2, Txyvalues{{-3, -100}, {2, 11}, {11, -100}});
    flood.checkForCuts = flood.checkSelfCuts = true;
    plat::Bitmap& mask = flood.getMask(picture, 1, 2);
    const std::unique_ptr<plat::MonoRegion> region = flood.MaskToRgn(mask);
    TpolyPoints loops;
    ASSERT_TRUE(flood.RgnToXY(mask, region.get(), loops));
    TpolyXyValues rings;
    flood.PointsToXY(small, layers, flood.box, loops, rings);
    ASSERT_FALSE(rings.empty());
    ASSERT_EQ(rings[0].size(), 4u);
    EXPECT_GE(ringArea(rings[0]), 0);
}

TEST_F(FloodTest, WithoutCrossingVerticesNoPointFindsAVertex) {
    addSquareOfLines();
    const TpolyXyValues rings = click(100, 100);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_TRUE(rings[0].empty());
}

TEST_F(FloodTest, AnIslandGivesAnAnticlockwiseRing) {
    addSquareOfLines();
    addLine({{90, 90}, {90, 110}, {110, 110}, {110, 90}, {90, 90}});
    flood.checkForCuts = true;
    const TpolyXyValues rings = click(70, 70);
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_NEAR(ringArea(rings[0]), 100 * 100, 1e-9);
    EXPECT_NEAR(ringArea(rings[1]), -20 * 20, 1e-9);
    EXPECT_EQ(rings[1].size(), 5u);
}

TEST_F(FloodTest, TheNearerOfTwoPixelPointsHoldsAVertex) {
    lines.add(2, Txyvalues{{100, 100}, {120, 100}});
    // Pixel (99, 100) lies on the map at (98.5, 100.5) after the half pixel, 1.58 from the
    // vertex (100, 100); pixel (100, 100) at (99.5, 100.5), 0.71 from it, takes it over.
    const TpolyPoints loops{{{99, 100}}, {{100, 100}}};
    TpolyXyValues rings;
    flood.PointsToXY(*view, layers, {90, 90, 110, 110}, loops, rings);
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_TRUE(rings[0].empty());
    ASSERT_EQ(rings[1].size(), 2u);
    EXPECT_EQ(rings[1][0], (xyrec{100, 100}));
}

TEST_F(FloodTest, RgnToXYGivesFalseWithoutARegionAndDropsLoopsThatCannotGoOn) {
    TpolyPoints loops{{{1, 1}}};
    EXPECT_FALSE(flood.RgnToXY(drawing, nullptr, loops));
    plat::MonoRegion empty;
    EXPECT_FALSE(flood.RgnToXY(drawing, &empty, loops));
    plat::MonoRegion dot;
    dot.addRect({10, 10, 11, 11});
    EXPECT_TRUE(flood.RgnToXY(drawing, &dot, loops));
    EXPECT_TRUE(loops.empty());
    EXPECT_EQ(flood.box, (plat::Rect{10, 10, 11, 11}));
    plat::Bitmap blank(4, 4);
    blank.setPixelFormat(plat::PixelFormat::pf1bit);
    for (int y = 0; y < 4; ++y) std::fill_n(blank.scanLine(y), blank.bytesPerLine(), 0);
    EXPECT_EQ(flood.MaskToRgn(blank), nullptr);
}

// --- crossing vertices ---

class CutLinesTest : public TopologyTest {
protected:
    TgobArray g;
    TcutLines cuts;
};

TEST_F(CutLinesTest, CrossingsCloserThanAThousandthAreOne) {
    addObject(g, 2, {{-10, 0}, {10, 0}});
    addObject(g, 2, {{0, -10}, {0, 10}});
    addObject(g, 2, {{0.0005, -10}, {0.0005, 10}});
    ASSERT_TRUE(cuts.InsertIntersections(g));
    ASSERT_EQ(cuts.cuts.size(), 1u);
    EXPECT_EQ(cuts.cuts[0].index.size(), 4u);
    EXPECT_EQ(g.getItem(1)->xy[0], (Txyvalues{{0, -10}, {0, 0}, {0, 10}}));
    EXPECT_EQ(g.getItem(2)->xy[0], (Txyvalues{{0.0005, -10}, {0, 0}, {0.0005, 10}}));  // the one point
}

TEST_F(CutLinesTest, ACrossingOnAVertexIsNotInsertedAgain) {
    addObject(g, 2, {{-10, 0}, {0, 0}, {10, 0}});
    addObject(g, 2, {{0, -10}, {0, 10}});
    ASSERT_TRUE(cuts.InsertIntersections(g));
    EXPECT_EQ(g.getItem(0)->xy[0], (Txyvalues{{-10, 0}, {0, 0}, {10, 0}}));
    EXPECT_EQ(g.getItem(1)->xy[0], (Txyvalues{{0, -10}, {0, 0}, {0, 10}}));
}

TEST_F(CutLinesTest, SelfCrossingsAreInsertedOnlyWhenObjectsCross) {
    const Txyvalues eight{{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    addObject(g, 2, eight);
    addObject(g, 2, {{50, 50}, {60, 60}});
    cuts.checkSelfCuts = true;
    EXPECT_FALSE(cuts.InsertIntersections(g));
    EXPECT_EQ(g.getItem(0)->xy[0], eight);
    addObject(g, 2, {{-5, 2}, {20, 2}});  // crosses the eight's three sides at y = 2
    ASSERT_TRUE(cuts.InsertIntersections(g));
    const Txyvalues& crossed = g.getItem(0)->xy[0];
    EXPECT_EQ(crossed, (Txyvalues{{0, 0}, {2, 2}, {5, 5}, {10, 10}, {10, 2}, {10, 0}, {8, 2}, {0, 10}}));
}

}  // namespace
