// One pass of a line: patterns across vertices, dots, zig-zags, symbol rows, back lines and
// the sizes a part is raised to.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "platform/pen.h"
#include "style/i_style_parts.h"
#include "style/i_style_simpleline.h"
#include "style/i_style_stroke.h"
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

// The dashes of a chain as polylines of device points, with the pixels at their ends: the
// pattern carried across vertices, each point rounded to the even.
struct DashPolylines {
    std::vector<plat::Point> points;
    std::vector<int> counts;
    std::vector<plat::Point> ends;
};

DashPolylines dashPolylines(const Tpoints& xy, const Tdlist& pattern) {
    DashPolylines out;
    const auto add = [&](const TPoint& p) {
        out.points.push_back({p.x, p.y});
        ++out.counts.back();
    };
    int i = -1;
    double rest = 0;
    for (std::size_t k = 0; k + 1 < xy.size(); ++k) {
        const TPoint a = xy[k], b = xy[k + 1];
        const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
        const double d = dx == 0 && dy == 0 ? 0 : std::sqrt(dx * dx + dy * dy);
        double pos = rest;
        for (; pos < d; pos += pattern[i]) {
            const TPoint p{int(std::nearbyint(a.x + dx * pos / d)), int(std::nearbyint(a.y + dy * pos / d))};
            if (i % 2 != 0) {
                out.counts.push_back(0);
                add(p);
            } else if (pos > 0 || out.counts.back() == 1) {
                add(p);
                out.ends.push_back({p.x, p.y});
            }
            i = (i + 1) % int(pattern.size());
        }
        if (i % 2 == 0) add(b);
        rest = pos - d;
    }
    return out;
}

// The pixels a dashed pass on 32-bit pixels sets, handing its points to the line converter
// one by one as the walk finds them, and those of its dashes drawn whole by the converter,
// with their end pixels: how many the first inks and how many of the two differ.
struct WalkedAndWhole {
    int inked = 0, differing = 0;
};

WalkedAndWhole walkedAndWhole(TSimplelineDraw& pass, const Tpoints& chain, int width, bool clipped) {
    constexpr int kWidth = 120, kHeight = 60;
    constexpr TColor kWhite = 0xFFFFFF;
    plat::Bitmap walked(kWidth, kHeight), whole(kWidth, kHeight);
    for (plat::Bitmap* b : {&walked, &whole}) {
        b->setPixelFormat(plat::PixelFormat::pf32bit);
        b->fill(kWhite);
    }
    {
        plat::Canvas canvas(walked);
        if (clipped) canvas.intersectClipRect({6, 4, 100, 52});
        pass.Draw(canvas, chain);
    }
    const DashPolylines dashes = dashPolylines(chain, pass.step);
    {
        plat::Canvas canvas(whole);
        if (clipped) canvas.intersectClipRect({6, 4, 100, 52});
        canvas.setPen(plat::flatRoundPen(0, width));
        TlineStroker().polyPolyline(canvas, dashes.points, dashes.counts);
    }
    for (const plat::Point& p : dashes.ends)
        if (p.x >= 0 && p.x < kWidth && p.y >= 0 && p.y < kHeight) whole.setPixel(p.x, p.y, 0);
    WalkedAndWhole out;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            out.inked += walked.pixel(x, y) != kWhite;
            out.differing += walked.pixel(x, y) != whole.pixel(x, y);
        }
    return out;
}

// The walk's dashes set the pixels of their polylines drawn whole: ends and joins of dashes,
// the pattern's phase across vertices and on them, points repeated, segments too long for a
// stamp, along the axes and at 45 degrees, chains over the bitmap's edge and far outside it,
// with and without a clip.
TEST_F(SimpleLine, DashesPassedPointByPointSetThePixelsOfTheirPolylinesDrawnWhole) {
    const std::vector<Tpoints> chains = {
        {{0, 10}, {14, 10}, {14, 50}},
        {{2, 5}, {10, 5}, {10, 9}, {22, 9}, {22, 21}, {30, 21}},  // steps end on vertices
        {{5, 30}, {5, 30}, {9, 33}, {9, 33}, {30, 40}, {30, 40}},
        {{3, 3}, {90, 50}, {100, 10}, {104, 12}},
        {{-20, 30}, {10, -15}, {60, 70}, {130, 20}, {118, 58}},
        {{-300, 40}, {20, 3}, {21, 30}, {60, 31}, {63, 10}, {900, -200}},
        {{40, 30}, {47, 25}, {41, 18}, {52, 24}, {45, 33}, {57, 37}, {50, 44}, {38, 40}, {44, 29}},
        // Axis-aligned and 45-degree steps of 16 and 17 pixels each way, either side of the
        // short segments' lengths table.
        {{20, 20}, {36, 36}, {52, 20}, {36, 4}, {20, 20}, {20, 36}, {36, 36}, {36, 19}, {19, 19}},
        {{60, 3}, {77, 20}, {60, 37}, {43, 20}, {60, 3}, {77, 3}, {77, 20}, {60, 20}},
        {{-1000000, 20}, {1000000, 27}, {25, 1000000}},  // far-off ends
    };
    const double gaps[] = {4, 2.5};
    for (int width : {2, 3, 6})
        for (double gap : gaps)
            for (bool clipped : {false, true})
                for (const Tpoints& chain : chains) {
                    TLineData ld = part(21, width);
                    ld.dash = 7.5;
                    ld.gap = gap;
                    pass.load(&ld);
                    const WalkedAndWhole drawn = walkedAndWhole(pass, chain, width, clipped);
                    EXPECT_GT(drawn.inked, 0) << width << " " << gap << " " << clipped << " " << chain[0].x;
                    EXPECT_EQ(drawn.differing, 0) << width << " " << gap << " " << clipped << " " << chain[0].x;
                }
}

// The same for chains that run out to near the ends of the whole numbers and back, with dashes
// and gaps of millions of pixels: the pattern's phase comes back from there as the walk of
// doubles carries it.
TEST_F(SimpleLine, DashesFromNearTheLimitsOfTheCoordinatesKeepTheirPhase) {
    struct Case {
        double dash, gap;
        Tpoints chain;
    } cases[] = {
        {1e8, 3e7, {{5, 10}, {5, 2000000000}, {30, 2000000017}, {30, 20}, {90, 20}}},
        {7e7, 9e7, {{-2140000000, 30}, {-2140000005, 45}, {60, 31}, {60, -2140000000}, {61, 25}}},
        {123456789.5, 2.5, {{2140000000, -2140000000}, {2140000011, -2139999990}, {40, 40}}},
        // A step across the whole range of the whole numbers, longer than any of them.
        {1e8, 3e7, {{2147483000, 30}, {-2147483000, 35}, {40, 40}}},
    };
    for (const Case& c : cases)
        for (int width : {2, 5})
            for (bool clipped : {false, true}) {
                TLineData ld = part(21, width);
                ld.dash = c.dash;
                ld.gap = c.gap;
                pass.load(&ld);
                const WalkedAndWhole drawn = walkedAndWhole(pass, c.chain, width, clipped);
                EXPECT_GT(drawn.inked, 0) << c.dash << " " << width << " " << clipped;
                EXPECT_EQ(drawn.differing, 0) << c.dash << " " << width << " " << clipped;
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
