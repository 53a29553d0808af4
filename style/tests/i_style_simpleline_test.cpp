// One pass of a line: patterns across vertices, dots, zig-zags, symbol rows, back lines and
// the sizes a part is raised to.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "style/i_style_parts.h"
#include "style/i_style_simpleline.h"
#include "style/tests/drawing_fixture.h"

namespace {

class SimpleLine : public DrawingTest {
protected:
    TLineData part(int type, double width = 1) {
        TLineData ld;
        ld.create(nullptr);
        ld.linetype = type;
        ld.width = width;
        ld.colour = 0;
        return ld;
    }
    void draw(const TLineData& ld, const Tpoints& xy) {
        pass.load(&ld);
        plat::Canvas canvas(bm);
        pass.Draw(canvas, xy);
    }
    TSimplelineDraw pass;
};

TEST_F(SimpleLine, PatternsRepeatAlongTheChain) {
    struct Case {
        int type;
        double gap;
        const char* pixels;  // x 0 to 39 along row 10
    } cases[] = {
        {21, 4, "#########...#########...#########...####"},    // [8, 4]
        {22, 4, "#....#....#....#....#....#....#....#....#"},  // [0, 5]
        {23, 4.25, "#########....#....#########...#....#####"},  // [8, 4.75, 0, 4.75]
        {24, 4.25, "#########....#....#....#########....#..."},  // [8, 4.75, 0, 5.25, 0, 4.75]
    };
    for (const Case& c : cases) {
        bm.fill(kWhite);
        TLineData ld = part(c.type);
        ld.dash = 8;
        ld.gap = c.gap;
        draw(ld, {{0, 10}, {100, 10}});
        EXPECT_EQ(row(10, 0, 39), std::string(c.pixels).substr(0, 40)) << c.type;
        EXPECT_EQ(row(9, 0, 39), std::string(40, '.')) << c.type;
    }
}

TEST_F(SimpleLine, ADashContinuesRoundACorner) {
    TLineData ld = part(21);
    ld.dash = 8;
    ld.gap = 4;
    // The second dash starts 2 pixels before the corner at 14 and runs 6 more down.
    draw(ld, {{0, 10}, {14, 10}, {14, 50}});
    EXPECT_EQ(row(10, 0, 14), "#########...###");
    EXPECT_EQ(column(14, 10, 21), "#######...##");
}

TEST_F(SimpleLine, WideDotsAreRoundAndSpacedByGapAndDot) {
    TLineData ld = part(22, 3);
    ld.gap = 4;
    draw(ld, {{10, 20}, {60, 20}});
    // Centres 7 apart: 10, 17, 24 …; each dot 3 across both ways, its corners left out.
    EXPECT_EQ(row(20, 8, 26), ".###....###....###.");
    EXPECT_EQ(column(17, 17, 23), "..###..");
    EXPECT_EQ(bm.pixel(16, 19), kWhite);  // round: the corners stay out
    EXPECT_EQ(bm.pixel(18, 21), kWhite);
}

TEST_F(SimpleLine, DotsOfAnotherColourFollowTheDashes) {
    TLineData ld = part(23, 3);
    ld.dash = 8;
    ld.gap = 4;
    ld.dotcolour = 0x0000FF;
    draw(ld, {{0, 20}, {60, 20}});
    // Dash 0..8 flat-ended in black, the dot at 8 + 5.5 in red.
    EXPECT_EQ(row(20, 0, 9), "#########.");
    EXPECT_EQ(bm.pixel(14, 20), 0x0000FF);
    EXPECT_EQ(bm.pixel(8, 23), kWhite);  // flat end: nothing beyond the chain's width
}

TEST_F(SimpleLine, TooSmallSizesAreRaisedForDrawingOnly) {
    styleman->ppmm = 4.0;
    TLineData ld = part(21);
    ld.gap = 0;
    ld.dash = 0.1;
    ld.spacing = 0;
    pass.load(&ld);
    EXPECT_DOUBLE_EQ(pass.gap, 8.0);  // 2.0 mm
    EXPECT_DOUBLE_EQ(pass.dash, 12.0);  // 3.0 mm
    EXPECT_DOUBLE_EQ(pass.spacing, 8.0);  // 2.0 mm
    EXPECT_EQ(ld.gap, 0);
    EXPECT_EQ(ld.dash, 0.1);
    EXPECT_EQ(ld.spacing, 0);
}

TEST_F(SimpleLine, ABackLineIsWiderThanItsLineAndFollowsTheRoadPass) {
    styleman->ppmm = 4.0;
    TLineData ld = part(20, 1);  // 4 pixels
    ld.colour = 0x0000FF;
    ld.withBackLine = true;
    ld.backcolour = 0;
    ld.backextrawidth = 0.1;
    pass.load(&ld);
    EXPECT_GE(pass.backwidth, 6);
    struct Case {
        int roadstatus;
        bool back, line;
    } cases[] = {{0, true, true}, {1, true, false}, {2, false, true}};
    for (const Case& c : cases) {
        bm.fill(kWhite);
        styleman->roadstatus = c.roadstatus;
        draw(ld, {{10, 30}, {100, 30}});
        const std::string across = column(50, 24, 36, 0) ;
        EXPECT_EQ(across.find('#') != std::string::npos, c.back) << c.roadstatus << " " << across;
        EXPECT_EQ(bm.pixel(50, 30) == 0x0000FF, c.line) << c.roadstatus;
    }
}

TEST_F(SimpleLine, ATranslucentBackLineMovesPixelsHalfWay) {
    TLineData ld = part(20, 2);
    ld.withBackLine = true;
    ld.backcolour = 0;
    ld.backOpacity = 50;
    ld.backextrawidth = 6;
    {
        plat::Canvas canvas(bm);
        canvas.setBrushColour(0x404040);
        canvas.fillRect({0, 40, kWidth, kHeight});
    }
    styleman->viewBox = {0, 0, 90, kHeight};
    draw(ld, {{10, 38}, {110, 38}});
    EXPECT_EQ(bm.pixel(50, 35), 0x808080);  // white half way to black
    EXPECT_EQ(bm.pixel(50, 41), 0x202020);
    EXPECT_EQ(bm.pixel(50, 38), 0);       // the line itself
    EXPECT_EQ(bm.pixel(95, 35), kWhite);  // outside the view's box
}

TEST_F(SimpleLine, SymbolsAreCentredAlongTheChainOrSitAtVertices) {
    TLineData ld = part(25);
    ld.spacing = 30;
    std::vector<std::pair<int, int>> placed;
    pass.onSymbol = [&](TSimplelineDraw& sender) { placed.emplace_back(sender.symbolx, sender.symboly); };
    draw(ld, {{0, 10}, {60, 10}, {60, 50}});
    EXPECT_EQ(placed, (std::vector<std::pair<int, int>>{{5, 10}, {35, 10}, {60, 15}, {60, 45}}));
    placed.clear();
    pass.symbolorientation = 3;
    draw(ld, {{0, 10}, {60, 10}, {60, 50}});
    EXPECT_EQ(placed, (std::vector<std::pair<int, int>>{{0, 10}, {60, 10}, {60, 50}}));
}

TEST_F(SimpleLine, SecondSymbolsAlternateAndTheDefaultIsACircle) {
    TLineData ld = part(25);
    ld.spacing = 30;
    pass.load(&ld);
    pass.hasSecondSymbol = true;
    std::vector<bool> second;
    pass.onSymbol = [&](TSimplelineDraw& sender) { second.push_back(sender.isSecondSymbol); };
    {
        plat::Canvas canvas(bm);
        pass.Draw(canvas, {{0, 10}, {100, 10}});
    }
    EXPECT_EQ(second, (std::vector<bool>{false, true, false, true}));
    pass.onSymbol = nullptr;
    {
        plat::Canvas canvas(bm);
        pass.Draw(canvas, {{0, 30}, {100, 30}});
    }
    // Radius a quarter of 15: a ring round (35, 30).
    EXPECT_EQ(bm.pixel(35, 26), 0);
    EXPECT_EQ(bm.pixel(35, 24), kWhite);
}

TEST_F(SimpleLine, AZigzagPeaksRightFirstOnEveryChain) {
    TLineData ld = part(26);
    ld.dash = 8;
    ld.gap = 5;
    pass.load(&ld);
    plat::Canvas canvas(bm);
    for (int y : {10, 40}) {
        // 28 pixels: three peaks, so the next chain would start on the left were it carried over.
        pass.Draw(canvas, {{0, y}, {28, y}});
        EXPECT_EQ(bm.pixel(8, y + 5), 0) << y;
        EXPECT_EQ(bm.pixel(24, y - 5), 0) << y;
        EXPECT_EQ(bm.pixel(16, y), 0) << y;
        EXPECT_EQ(bm.pixel(8, y - 5), kWhite) << y;
    }
}

TEST_F(SimpleLine, TypesWithoutAPatternAndShortChainsDrawNothing) {
    for (int type : {19, 27, 29, 30, 32, 33, 34}) {
        TLineData ld = part(type, 2);
        ld.withBackLine = true;
        draw(ld, {{0, 10}, {100, 10}, {100, 50}});
    }
    draw(part(21), {{0, 10}});
    pass.load(nullptr);
    {
        plat::Canvas canvas(bm);
        pass.Draw(canvas, {{0, 10}, {100, 10}});
    }
    EXPECT_EQ(inked(), 0);
}

TEST_F(SimpleLine, EachTypeLooksAsBefore) {
    const struct {
        int type;
        const char* name;
    } types[] = {{20, "line_solid"}, {21, "line_dashed"}, {22, "line_dots"}, {23, "line_dot_dash"},
                 {24, "line_dot_dot_dash"}, {25, "line_symbol"}, {26, "line_zigzag"}};
    for (const auto& t : types) {
        bm.fill(kWhite);
        TLineData ld = part(t.type, 2);
        ld.dash = 6;
        ld.gap = 3;
        ld.spacing = 12;
        ld.colour = 0x8000C0;
        ld.withBackLine = true;
        ld.backcolour = 0x60E0FF;
        ld.backextrawidth = 4;
        draw(ld, {{6, 50}, {40, 12}, {80, 40}, {114, 8}});
        expectGolden(t.name);
    }
}

}  // namespace
