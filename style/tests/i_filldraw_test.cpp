// The fill drawer: base colours, hatches, symbol and dot rows, edge bands, the selection
// hatch, anchoring to the ground, and one golden image per fill type.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/i_base_blend.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/region.h"
#include "platform/region_polygon.h"
#include "platform/testing/colours.h"
#include "style/i_filldraw.h"
#include "style/i_style.h"
#include "style/i_style_rgnmake.h"
#include "style/i_style_spans.h"
#include "style/i_style_parts.h"
#include "style/i_styledef.h"
#include "style/tests/golden_image.h"
#include "style/tests/style_fixture.h"

namespace {

using Lines = std::initializer_list<std::pair<const char*, const char*>>;

// Each test loads a style into fill, draws into bm and reads pixels back. With ppmm at 4, a size
// of 1 mm in a style comes out as 4 pixels, and the numbers the tests expect rest on that. A test
// that wants sizes in pixels sets them on fill itself after the load.
class FillDraw : public StyleTest {
protected:
    // bm made anew, 40 x 40 in the format, every pixel another colour.
    void patternedBitmap(plat::PixelFormat format) {
        bm = plat::Bitmap(40, 40);
        bm.setPixelFormat(format);
        // x * 6 and y * 6 reach at most 39 * 6 = 234, so each stays within its own byte and does
        // not carry into the next channel.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) bm.setPixel(x, y, (x * 6) << 16 | (y * 6) << 8 | (x * y) % 256);
    }
    void SetUp() override {
        StyleTest::SetUp();
        styleman->ppmm = 4;
        fill = std::make_unique<TfillDraw>();
        sd = std::make_unique<Tstyledef>();
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
        bm.fill(kWhite);
    }
    // The symbol callback may hold references to a test's local variables and styleman outlives
    // the test, so the callback has to go before the next test draws a symbol. The ghost switch is
    // shared in the same way.
    void TearDown() override {
        styleman->onSymbolDraw = nullptr;
        styleman->ghost = false;
        fill.reset();
        sd.reset();
        StyleTest::TearDown();
    }
    // Fill lines without a base colour unless they give one.
    void style(Lines lines) {
        // Opacity 0 goes in first so that a line of the caller's can override it. Properties add
        // up in sd over repeated calls; a test that calls this in a loop has to set the same keys
        // each time or make sd anew.
        sd->setProperty("fill.opacity", "0");
        for (const auto& [key, value] : lines) sd->setProperty(std::string("fill.") + key, value);
        fill->load(sd.get());
    }
    // Draws over the whole bitmap, clipped to clip when given.
    void draw(const plat::Rect* clip = nullptr, const plat::Rect* box = nullptr) {
        plat::Canvas canvas(bm);
        // The rectangle's right and bottom edges lie outside the clip: {0, 0, 20, 40} lets through
        // columns 0 to 19.
        if (clip) canvas.selectClipRegion(plat::Region(*clip), plat::rgnCopy);
        fill->Draw(canvas, box ? *box : plat::Rect{0, 0, bm.width(), bm.height()});
    }
    bool inked(int x, int y) const { return bm.pixel(x, y) != kWhite; }

    std::unique_ptr<TfillDraw> fill;
    std::unique_ptr<Tstyledef> sd;
    plat::Bitmap bm{40, 40};
};

}  // namespace

// The part after the colon is a tint in per cent: "255:50" is red faded half way from white. Sizes
// are multiplied by ppmm, so the edge width of 1 becomes 4 and the dot size of 0.5 becomes 2,
// while the spacing of 0.01 would be 0.04 and is raised to 1.
TEST_F(FillDraw, LoadAppliesTintsAndPixelSizes) {
    style({{"type", "dots"},
           {"colour", "255:50"},
           {"edge colour", "0:50"},
           {"edge width", "1"},
           {"dot size", "0.5"},
           {"dot spacing", "0.01"}});
    EXPECT_EQ(fill->filltype, 10);
    EXPECT_EQ(fill->colour, Tos::FadeColour(kWhite, kRed, 50));
    EXPECT_EQ(fill->edgecolour, Tos::FadeColour(kWhite, kBlack, 50));
    EXPECT_EQ(fill->edgewidth, 4);
    EXPECT_DOUBLE_EQ(fill->dotsize, 2);
    EXPECT_DOUBLE_EQ(fill->dotspacing, 1);  // the pixel floor of a positive size
    // Zero does not take the floor of 1 that a small positive spacing gets; it ends at 0.3. The
    // drawing applies a least pitch of its own later.
    sd->setProperty("fill.dot spacing", "0");
    fill->load(sd.get());
    EXPECT_DOUBLE_EQ(fill->dotspacing, 0.3);
}

TEST_F(FillDraw, ClearForgetsTheStyleAndTheSecondFill) {
    style({{"type", "dots"}, {"opacity", "30"}});
    // The second fill is put in by hand, so clear() has one to drop although the loaded style
    // names none.
    fill->secondFd = std::make_unique<TfillDraw>();
    fill->clear();
    EXPECT_EQ(fill->filltype, 1);
    EXPECT_EQ(fill->opacity, styleman->defOpacity);
    EXPECT_EQ(fill->colour, styleman->defaultColour);
    EXPECT_EQ(fill->secondFd, nullptr);
}

// Black at 50 % over white leaves about 255 / 2 in each channel, and the tolerance of 2 allows for
// the rounding of the opacity level. The three channels must still agree exactly. Column 30 lies
// beyond the clip's right edge at 20 and keeps the background.
TEST_F(FillDraw, ASolidFillAtHalfOpacityMovesEachPixelHalfWay) {
    style({{"type", "solid"}, {"colour", "0"}, {"opacity", "50"}});
    const plat::Rect clip{0, 0, 20, 40};
    draw(&clip);
    const int grey = bm.pixel(10, 10) & 0xFF;
    EXPECT_NEAR(grey, 128, 2);
    EXPECT_EQ(bm.pixel(10, 10), grey | grey << 8 | grey << 16);
    EXPECT_EQ(bm.pixel(30, 10), kWhite);
}

// A solid fill's colour laid straight into the pixels matches the blend's tint of its box,
// pixel for pixel: opacities from nearly none to full, 32 and 24 bits, inside a clip of a
// polygon or none, the box running off the bitmap; a shifted canvas, which the tint lays
// another way, likewise.
TEST_F(FillDraw, ASolidFillLaysThePixelsOfTheBlendsTint) {
    struct Case {
        int opacity;
        plat::PixelFormat format;
        bool clipped, shifted;
        plat::Rect box;
    };
    const Case cases[] = {{60, plat::PixelFormat::pf32bit, true, false, {3, 2, 30, 33}},
                          {1, plat::PixelFormat::pf32bit, false, false, {-5, 10, 25, 50}},
                          {100, plat::PixelFormat::pf24bit, true, false, {0, 0, 40, 40}},
                          {35, plat::PixelFormat::pf24bit, false, false, {12, -3, 45, 20}},
                          {60, plat::PixelFormat::pf32bit, true, true, {3, 2, 30, 33}}};
    // The second argument gives the number of points in each ring, here a single ring of four.
    const plat::Region clip = plat::polygonRegion({{2, 1}, {37, 9}, {20, 38}, {0, 26}}, {4});
    for (const Case& c : cases) {
        // 2130144 is 0x2080E0, with three different channel bytes, so channels laid in the wrong
        // order would show. The string made by to_string lives until the whole call ends, which
        // keeps its pointer valid while style() reads it.
        style({{"type", "solid"}, {"colour", "2130144"}, {"opacity", std::to_string(c.opacity).c_str()}});
        // Indexed by the bool of the loop below: drawn[0] holds the fill's pixels and drawn[1]
        // those of the blend's tint.
        std::vector<int> drawn[2];
        for (const bool reference : {false, true}) {
            // The background is made anew for each pass, because a tint depends on what lies
            // beneath it and the second pass must not start from the result of the first.
            patternedBitmap(c.format);
            plat::Canvas canvas(bm);
            if (c.clipped) canvas.selectClipRegion(clip, plat::rgnCopy);
            // The last two numbers move the drawing by 2 pixels right and 1 down. Both passes get
            // the same shift.
            if (c.shifted) canvas.setWorldTransform({1, 0, 0, 1, 2, 1});
            if (reference)
                os->blend->Tint(canvas, c.box, 2130144, c.opacity);
            else
                fill->Draw(canvas, c.box);
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x) drawn[reference].push_back(bm.pixel(x, y));
        }
        EXPECT_EQ(drawn[0], drawn[1]) << "opacity " << c.opacity << (c.clipped ? " clipped" : "")
                                      << (c.shifted ? " shifted" : "");
    }
}

// A solid colour tinted over the rings' own spans lays the pixels of the fill drawn over the
// box clipped to the rings' region and the canvas's clip: a concave ring, a ring with a hole,
// rings running off the bitmap's top and left, 32 and 24 bits, with a clip of the canvas's own
// or none.
TEST_F(FillDraw, ASolidColourOverTheRingsSpansLaysThePixelsOfTheFillInTheirRegion) {
    // The points of all rings stand one after another in a, and polys says how many belong to
    // each. An empty polys means that a is one single ring.
    struct Case {
        Tpoints a;
        TiList polys;
        plat::PixelFormat format;
        bool clipped;
    };
    const Tpoints star{{20, 2}, {25, 15}, {38, 16}, {27, 24}, {32, 37}, {20, 29}, {8, 37}, {13, 24}, {2, 16}, {15, 15}};
    // Points 0 to 3 are the outer ring and points 4 to 7 the hole, which is why its cases carry
    // the counts {4, 4}.
    const Tpoints holed{{3, 3}, {36, 5}, {34, 35}, {4, 33}, {12, 12}, {27, 12}, {27, 27}, {12, 27}};
    const Tpoints off{{-9, -6}, {30, -2}, {18, 25}, {-4, 31}};
    const Case cases[] = {{star, {}, plat::PixelFormat::pf32bit, false},
                          {star, {}, plat::PixelFormat::pf24bit, true},
                          {holed, {4, 4}, plat::PixelFormat::pf32bit, true},
                          {holed, {4, 4}, plat::PixelFormat::pf24bit, false},
                          {off, {}, plat::PixelFormat::pf32bit, true}};
    const plat::Region clip = plat::polygonRegion({{0, 8}, {30, 0}, {39, 30}, {10, 39}}, {4});
    style({{"type", "solid"}, {"colour", "2130144"}, {"opacity", "60"}});
    for (const Case& c : cases) {
        // The box starts as the first point and grows over the others. Its right and bottom are
        // the largest coordinates themselves, with nothing added, and both passes are given the
        // same box.
        plat::Rect box{c.a[0].x, c.a[0].y, c.a[0].x, c.a[0].y};
        for (const TPoint& p : c.a)
            box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
        std::vector<int> drawn[2];
        for (const bool reference : {false, true}) {
            patternedBitmap(c.format);
            plat::Canvas canvas(bm);
            if (c.clipped) canvas.selectClipRegion(clip, plat::rgnCopy);
            if (reference) {
                TrgnMake rm;
                if (const plat::Region* region = rm.PolyRgn(box.left, box.top, box.right, box.bottom, c.a, c.polys)) {
                    // The rings' region replaces the clip selected above, so the canvas's own clip
                    // has to be intersected in again afterwards. In the opposite order the copy
                    // would throw that clip away, and the reference would cover more than the
                    // spans do.
                    canvas.selectClipRegion(*region, plat::rgnCopy);
                    if (c.clipped) canvas.selectClipRegion(clip, plat::rgnAnd);
                    fill->Draw(canvas, box);
                }
            } else {
                // Here no region is made: the canvas carries only its own clip, and the rings'
                // shape has to come from the spans. The result must be true, which keeps a call
                // that declined to draw from being taken for a drawn one.
                EXPECT_TRUE(fill->tintRings(canvas, box, c.a, c.polys));
            }
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x) drawn[reference].push_back(bm.pixel(x, y));
        }
        EXPECT_EQ(drawn[0], drawn[1]) << c.a.size() << " points" << (c.clipped ? " clipped" : "")
                                      << (c.format == plat::PixelFormat::pf24bit ? " 24 bits" : " 32 bits");
    }
}

// In each case one property alone stops the base colour, and the other two would paint solid
// black. Each case sets all three keys, so nothing is left over in sd from the case before.
TEST_F(FillDraw, NoBaseColourForEmptyNoneOrZeroOpacity) {
    for (Lines lines : {Lines{{"type", "empty"}, {"colour", "0"}, {"opacity", "100"}},
                        Lines{{"type", "solid"}, {"colour", "none"}, {"opacity", "100"}},
                        Lines{{"type", "solid"}, {"colour", "0"}, {"opacity", "0"}}}) {
        style(lines);
        draw();
        EXPECT_EQ(bm.pixel(20, 20), kWhite) << lines.begin()[0].second << " " << lines.begin()[1].second;
    }
}

TEST_F(FillDraw, DotsOfSizeCFillCMinusOnePixelsSquare) {
    // Square grid at a 10-pixel pitch: a dot has its top left at (10, 10).
    const struct {
        // The size in pixels is four times this: 0.75 gives 3 and a side of 2, 1.25 gives 5 and a
        // side of 4. A size of 1 pixel would come to 0 by that rule, but the dot keeps a side of
        // 1.
        const char* size;
        int side;
    } cases[] = {{"0.25", 1}, {"0.5", 1}, {"0.75", 2}, {"1.25", 4}};
    for (const auto& c : cases) {
        bm.fill(kWhite);
        style({{"type", "dots"}, {"dot colour", "255"}, {"dot size", c.size}, {"dot spacing", "2.5"},
               {"square spacing", "yes"}});
        draw();
        // Six pixels reach past the largest side of 4 and stop before the next dot at 20, so a dot
        // that is too large fails as well as one that is too small.
        for (int d = 0; d < 6; ++d) {
            EXPECT_EQ(bm.pixel(10 + d, 10) == kRed, d < c.side) << c.size << " x+" << d;
            EXPECT_EQ(bm.pixel(10, 10 + d) == kRed, d < c.side) << c.size << " y+" << d;
        }
    }
}

// The spacing of 0.25 mm is 1 pixel, which is raised to 1.5 along the row. Rows still follow each
// other at 1 pixel, so every row of the bitmap must hold dots.
TEST_F(FillDraw, DotPitchIsAtLeastOneAndAHalfAndTheSquareRowStepStaysOne) {
    style({{"type", "dots"}, {"dot colour", "0"}, {"dot size", "0.25"}, {"dot spacing", "0.25"},
           {"square spacing", "yes"}});
    draw();
    for (int y = 0; y < 40; ++y) {
        int dots = 0, lastx = -1;
        for (int x = 0; x < 40; ++x) {
            if (!inked(x, y)) continue;
            ++dots;
            if (lastx >= 0) {
                // At a pitch of 1.5 the dots land on whole pixels 1 or 2 apart, so a larger step
                // means that a dot is missing.
                EXPECT_LE(x - lastx, 2) << x << "," << y;
            }
            lastx = x;
        }
        EXPECT_NEAR(dots, 40 / 1.5, 1.5) << y;  // every row, a dot each 1.5 pixels
    }
}

// The jitter has to repeat for the same fill and box, or an area would change its look each time
// it is redrawn. The second check is needed because a fill that ignored its randomness would pass
// the first one too.
TEST_F(FillDraw, TheSameRandomDotFillGivesTheSamePixelsTwice) {
    style({{"type", "dots"}, {"dot colour", "0"}, {"dot size", "0.5"}, {"dot spacing", "1.5"},
           {"dot space randomness", "60"}, {"dot size randomness", "50"}});
    draw();
    const plat::Bitmap first = bm;
    bm.fill(kWhite);
    draw();
    bool same = true, offGrid = false;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) same = same && first.pixel(x, y) == bm.pixel(x, y);
    EXPECT_TRUE(same);
    // Without randomness the dots would stand only on rows 6 · √3/2 apart; jitter leaves them.
    for (int x = 0; x < 40; ++x) offGrid = offGrid || inked(x, 1);
    EXPECT_TRUE(offGrid);
}

// The clip's right edge at 21 still holds the centre column 20; at 20 it just leaves it out. With
// spilling on, the centre decides: at 21 the disc shows past the clip at column 22, at 20 it is
// missing altogether, even at column 19. With spilling off, the disc is simply cut at the clip, so
// column 19 is inked in both cases and column 22 in neither.
TEST_F(FillDraw, SpillingSymbolsShowWholeWhenTheirCentreIsInside) {
    // Silver discs 8 pixels across on a square 10-pixel grid; one column of centres at x = 20.
    for (bool spill : {true, false})
        for (int clipRight : {21, 20}) {
            bm.fill(kWhite);
            style({{"type", "symbols"}, {"square spacing", "yes"}, {"symbols spill out", spill ? "yes" : "no"}});
            fill->symbol1.size = 8;
            fill->symbol1.spacing = 10;
            const plat::Rect clip{0, 0, clipRight, 40};
            draw(&clip);
            const bool whole = spill && clipRight == 21;
            EXPECT_EQ(inked(22, 20), whole) << spill << " " << clipRight;
            EXPECT_EQ(inked(19, 20), clipRight == 21 || !spill) << spill << " " << clipRight;
            EXPECT_TRUE(inked(12, 10)) << spill << " " << clipRight;  // the disc at (10, 10), whole
        }
}

// The cell of a symbol is drawn once for the loaded symbol and again only when the ghost
// switch or the load changes it.
TEST_F(FillDraw, SymbolCellsAreDrawnOnceUntilTheGhostSwitchOrALoadChangesThem) {
    int drawn = 0;
    // The callback stands in for the symbol's own drawing. It counts the calls and fills the cell
    // with a colour that tells whether the ghost switch was on when the cell was made.
    styleman->onSymbolDraw = [&](TsymbolDraw& s) {
        ++drawn;
        s.canvas->setBrushColour(styleman->ghost ? kBlue : kRed);
        s.canvas->fillRect(s.extent);
    };
    // Size and spacing are set again in each step with the same values, so writing them must not
    // by itself make the cell count as changed.
    const auto drawTwice = [&] {
        fill->symbol1.size = 6;
        fill->symbol1.spacing = 10;
        draw();
        draw();
    };
    // The count runs on through the steps: one cell for the first load, none for the unchanged
    // second step, one when ghost goes on, and one for the reload with ghost still on. Two draws
    // in a step never add more than one.
    const struct {
        bool reload, ghost;
        int drawn;
        TColor centre;
    } steps[] = {{true, false, 1, kRed}, {false, false, 1, kRed}, {false, true, 2, kBlue}, {true, true, 3, kBlue}};
    for (const auto& step : steps) {
        if (step.reload) style({{"type", "symbols"}, {"square spacing", "yes"}});
        styleman->ghost = step.ghost;
        drawTwice();
        EXPECT_EQ(drawn, step.drawn) << step.reload << step.ghost;
        EXPECT_EQ(bm.pixel(10, 10), step.centre) << step.reload << step.ghost;
    }
}

// The spacing of 2 pixels asked for is raised to 4. Each inked column must therefore have a
// partner 4 further on, unless that falls off the bitmap, and none at the distance of 2 that was
// asked for.
TEST_F(FillDraw, SymbolPitchIsAtLeastFour) {
    style({{"type", "symbols"}, {"square spacing", "yes"}});
    fill->symbol1.size = 1.5;
    fill->symbol1.spacing = 2;
    const plat::Rect strip{0, 18, 40, 22};  // a few rows are enough
    draw(nullptr, &strip);
    std::set<int> columns;
    for (int x = 0; x < 40; ++x)
        if (inked(x, 20)) columns.insert(x);
    // With no ink at all the loop below would check nothing and the test would pass.
    ASSERT_FALSE(columns.empty());
    for (int x : columns) {
        EXPECT_TRUE(columns.count(x + 4) || x + 4 >= 40) << x;
        EXPECT_FALSE(columns.count(x + 2)) << x;
    }
}

// The band is built up in the mask graybm by passes of growing width, each in a lower grey than
// the last, and the mask then says how strongly the edge colour is laid. The widest pass has grey
// 0, so the band fades out completely at its inner end.
TEST_F(FillDraw, AGradedEdgeOfWidthFourStepsThroughFourGreys) {
    style({{"type", "solid"}, {"edge width", "1"}, {"edge graded", "yes"}, {"edge colour", "0"},
           {"edge opacity", "100"}});
    ASSERT_EQ(fill->edgewidth, 4);
    {
        plat::Canvas canvas(bm);
        fill->DrawPerimeter(canvas, {5, 5, 35, 35});
    }
    // The mask is shifted by the band's reach (4 - 1): the left outline at x = 5 lies on its
    // column 4. Inward from it the passes of widths 1, 3 and 4 show, in their greys.
    std::vector<int> inward;
    for (int x = 4; x <= 7; ++x) inward.push_back(fill->graybm.pixel(x, 20) & 0xFF);
    EXPECT_EQ(inward, (std::vector<int>{191, 64, 0, 0}));
    EXPECT_EQ(fill->graybm.pixel(3, 20) & 0xFF, 0);  // outside: clipped away
    // 128 does not appear in the row read above, but it is allowed elsewhere in the mask.
    const std::set<int> passes{0, 64, 128, 191};
    for (int y = 0; y < 38; ++y)
        for (int x = 0; x < 38; ++x) ASSERT_TRUE(passes.count(fill->graybm.pixel(x, y) & 0xFF)) << x << "," << y;
    // The mask holds 191 here, so black over white leaves about 255 - 191 = 64, which is below
    // 0x60 (96).
    EXPECT_LT(bm.pixel(5, 20) & 0xFF, 0x60);         // the outline darkest
    EXPECT_EQ(bm.pixel(20, 20), kWhite);
    EXPECT_TRUE(golden::matches(bm, "fill_edge_graded"));
}

// A width of 0.25 mm is 1 pixel, so there is a single pass, and as the widest one it gets grey 0.
// Nothing reaches the bitmap although the edge is black at full opacity.
TEST_F(FillDraw, AGradedEdgeOfWidthOneIsInvisible) {
    style({{"type", "solid"}, {"edge width", "0.25"}, {"edge graded", "yes"}, {"edge colour", "0"},
           {"edge opacity", "100"}});
    ASSERT_EQ(fill->edgewidth, 1);
    {
        plat::Canvas canvas(bm);
        fill->DrawPerimeter(canvas, {5, 5, 35, 35});
    }
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(bm.pixel(x, y), kWhite) << x << "," << y;
}

// The left outline is at x = 10. Column 8 lies outside it and column 11 inside, and both carry the
// band; column 4 is 6 pixels out, beyond the band's width of 4. The red is compared with a gap of
// up to 2 per channel because it arrives through a blend.
TEST_F(FillDraw, AnOutsideFlatEdgeLiesOnBothSidesOfTheOutlineInTheMask) {
    style({{"type", "solid"}, {"edge width", "1"}, {"edge out", "yes"}, {"edge colour", "255"},
           {"edge opacity", "100"}});
    const Tpoints ring{{10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 10}};
    {
        plat::Canvas canvas(bm);
        fill->DrawPerimeter(canvas, ring, {10, 10, 30, 30});
    }
    EXPECT_LE(golden::channelGap(bm.pixel(8, 20), kRed), 2);
    EXPECT_LE(golden::channelGap(bm.pixel(11, 20), kRed), 2);
    EXPECT_EQ(bm.pixel(20, 20), kWhite);
    EXPECT_EQ(bm.pixel(4, 20), kWhite);
}

// Colour and opacity would show a black edge, so the width of 0 alone must stop it. Column 5 is
// the left outline itself.
TEST_F(FillDraw, NoEdgeWidthNoPerimeter) {
    style({{"type", "solid"}, {"edge width", "0"}, {"edge colour", "0"}, {"edge opacity", "100"}});
    {
        plat::Canvas canvas(bm);
        fill->DrawPerimeter(canvas, {5, 5, 35, 35});
    }
    EXPECT_EQ(bm.pixel(5, 20), kWhite);
}

// No style is loaded first, since the selection hatch does not depend on one. The pixels of one
// hatch line share the same x + y, and the lines are those where that sum is a multiple of 8.
TEST_F(FillDraw, TheSelectionIsARedDottedHatchEveryEightPixels) {
    {
        plat::Canvas canvas(bm);
        fill->DrawSelected(canvas, {3, 5, 40, 40});
    }
    int red = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            if (!inked(x, y)) continue;
            ++red;
            EXPECT_EQ(bm.pixel(x, y), kRed);
            EXPECT_EQ((x + y) % 8, 0) << x << "," << y;
            // (x - 1, y + 1) is the next pixel on the same diagonal, so it must be blank if the
            // line is dotted. The bounds keep the probe on the bitmap.
            if (x > 0 && y < 39) {
                EXPECT_FALSE(inked(x - 1, y + 1)) << "dotted at " << x << "," << y;
            }
        }
    // The checks above run only on inked pixels and would all pass on a blank bitmap. The box has
    // 37 * 35 pixels, an eighth of them on the lines and about half of those dotted, so roughly 80
    // are expected.
    EXPECT_GT(red, 40);
}

// The fill only borrows the two pointers for one Draw and then sets them to null, so it cannot
// reach a caller's lists that have since gone. The base colour is white like the background, so
// whatever differs from white at (6, 20) comes from the band along the polygon.
TEST_F(FillDraw, APolygonHandedOverGetsItsBandAndIsForgottenAfterOneDraw) {
    style({{"type", "solid"}, {"colour", "16777215"}, {"opacity", "100"}, {"edge width", "1"},
           {"edge colour", "255"}, {"edge opacity", "100"}});
    const Tpoints ring{{5, 5}, {35, 5}, {35, 35}, {5, 35}, {5, 5}};
    const TiList rings{5};
    fill->pa = &ring;
    fill->pp = &rings;
    draw();
    EXPECT_EQ(fill->pa, nullptr);
    EXPECT_EQ(fill->pp, nullptr);
    EXPECT_NE(bm.pixel(6, 20), kWhite);
    EXPECT_EQ(bm.pixel(20, 20), kWhite);
}

// The lines are 1 pixel wide and the spacings 3 and 5, so red is followed by blue 3 further on and
// by the next red after another 5, a pitch of 8. The box starts at 3, but the counting starts at
// the multiple of 8 before it: column 3 is blue, and the red line at 0 shows because the canvas is
// not clipped to the box.
TEST_F(FillDraw, TwoHatchesAlternateTheirLinesAndGapsFromAMultipleOfThePitch) {
    style({{"type", "vertical hatch"}, {"has second hatch", "yes"},
           {"hatch.width", "0.25"}, {"hatch.spacing", "0.75"}, {"hatch.colour", "255"},
           {"hatch2.width", "0.25"}, {"hatch2.spacing", "1.25"}, {"hatch2.colour", "16711680"}});
    const plat::Rect box{3, 0, 40, 40};
    draw(nullptr, &box);
    for (int x = 0; x < 40; ++x) {
        const TColor expected = x % 8 == 0 ? kRed : x % 8 == 3 ? kBlue : kWhite;
        EXPECT_EQ(bm.pixel(x, 20), expected) << x;
    }
}

// Dash and gap are 3 pixels each, so the pattern repeats after 6 and an odd row is shifted by 3.
// Rows are 4 apart: row 4 is the shifted one and row 8 matches row 0 again.
TEST_F(FillDraw, AnOffsetHatchShiftsOddRowsByHalfItsPatternRepeat) {
    style({{"type", "offset horizontal hatch"}, {"hatch.type", "dashed"}, {"hatch.width", "0.25"},
           {"hatch.dash", "0.75"}, {"hatch.gap", "0.75"}, {"hatch.spacing", "1"}});
    ASSERT_DOUBLE_EQ(fill->hatch1.patternRepeat, 6);
    draw();
    // An unbroken line would satisfy the shifted comparison as well, so the two rows must also
    // differ somewhere.
    bool differs = false;
    for (int x = 0; x < 30; ++x) {
        EXPECT_EQ(inked(x, 4), inked(x + 3, 0)) << x;
        differs = differs || inked(x, 4) != inked(x, 0);
    }
    EXPECT_TRUE(differs);
    for (int x = 0; x < 36; ++x) EXPECT_EQ(inked(x, 8), inked(x, 0)) << x;
}

// The hatch has to be tied to world coordinates, so that it moves with the map when the view is
// panned and does not slide over the ground. At 1 world unit per pixel, moving the centre by 3
// must move the whole picture by exactly 3 columns.
TEST_F(FillDraw, DiagonalHatchesWithAViewStayOnTheGround) {
    Tview view;
    view.box = {0, 0, 40, 40};
    view.setmp(1);
    view.centrex = 1000;
    view.centrey = 1000;
    fill->view = &view;
    style({{"type", "left hatch"}, {"hatch.width", "0.25"}, {"hatch.spacing", "1.5"}});
    draw();
    const plat::Bitmap before = bm;
    bm.fill(kWhite);
    view.centrex += 3;  // the ground moves 3 pixels left
    draw();
    int lines = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 37; ++x) {
            EXPECT_EQ(bm.pixel(x, y), before.pixel(x + 3, y)) << x << "," << y;
            lines += inked(x, y);
        }
    EXPECT_GT(lines, 100);
}

// The hatch colour given in the style is blue and must lose to the fill's red darkened half way to
// black. The fill colour counts here even though its opacity is 0 and it is not painted.
TEST_F(FillDraw, AutocolourDarkensTheFillColourForTheHatch) {
    style({{"type", "cross hatch"}, {"colour", "255"}, {"hatch.autocolour", "50"}, {"hatch.colour", "16711680"}});
    EXPECT_EQ(fill->hatch1.colour, Tos::FadeColour(kRed, kBlack, 50));
}

// The line part belongs to the style, so load must put in its replacement for unusable values
// without writing to it. Otherwise loading a style would change it. The spacing of 0 is drawn as 2
// mm, which is 8 pixels, while the part still says 0.
TEST_F(FillDraw, LoadingLeavesTheHatchLinePartAsItWas) {
    style({{"type", "vertical hatch"}, {"hatch.type", "dashed"}});
    TLineData& part = *sd->Fill->hatch;
    part.gap = 0;
    part.dash = 0.1;
    part.spacing = 0;
    fill->load(sd.get());
    EXPECT_EQ(part.gap, 0);
    EXPECT_EQ(part.dash, 0.1);
    EXPECT_EQ(part.spacing, 0);
    EXPECT_DOUBLE_EQ(fill->hatch1.spacing, 8);  // drawn as 2 mm
}

TEST_F(FillDraw, ASecondFillDrawsOverTheFirst) {
    style({{"type", "vertical hatch"}, {"hatch.width", "0.25"}, {"hatch.spacing", "2.5"}});
    auto second = std::make_unique<Tstyledef>();
    second->setProperty("fill.type", "horizontal hatch");
    // A base colour in the second fill would cover the first hatch, so it is switched off here;
    // style() does that only for sd.
    second->setProperty("fill.opacity", "0");
    second->setProperty("fill.hatch.colour", "255");
    second->setProperty("fill.hatch.width", "0.25");
    second->setProperty("fill.hatch.spacing", "2.5");
    // The style takes ownership of the second definition, and only the load that follows makes a
    // drawer from it.
    sd->Fill->secondSD = std::move(second);
    fill->load(sd.get());
    ASSERT_NE(fill->secondFd, nullptr);
    draw();
    EXPECT_EQ(bm.pixel(10, 5), kBlack);
    // The vertical lines stand at multiples of 10 and so do the horizontal ones. Each of the first
    // two points lies on one line only, so it shows one fill without the other.
    EXPECT_EQ(bm.pixel(5, 10), kRed);
    EXPECT_EQ(bm.pixel(5, 5), kWhite);
}

TEST_F(FillDraw, EachFillTypeKeepsItsLook) {
    const struct {
        const char* name;
        Lines lines;
    } cases[] = {
        {"fill_solid", {{"type", "solid"}, {"colour", "32768"}, {"opacity", "60"}}},
        {"fill_left_hatch", {{"type", "left hatch"}, {"hatch.colour", "255"}}},
        {"fill_right_hatch", {{"type", "right hatch"}, {"hatch.colour", "255"}}},
        {"fill_diamond_hatch", {{"type", "diamond hatch"}, {"hatch.colour", "255"}}},
        {"fill_vertical_hatch", {{"type", "vertical hatch"}, {"hatch.type", "dashed"}}},
        {"fill_horizontal_hatch", {{"type", "horizontal hatch"}, {"has second hatch", "yes"},
                                   {"hatch2.colour", "16711680"}, {"hatch2.width", "0.5"}}},
        {"fill_cross_hatch", {{"type", "cross hatch"}, {"colour", "65535"}, {"opacity", "40"}}},
        {"fill_offset_hatch", {{"type", "offset horizontal hatch"}, {"hatch.type", "dashed"},
                               {"hatch.spacing", "1"}}},
        {"fill_symbols", {{"type", "symbols"}, {"randomness", "30"}}},
        {"fill_dots", {{"type", "dots"}, {"dot colour", "8388608"}, {"dot size", "0.5"}, {"dot spacing", "1"},
                       {"dot size randomness", "40"}, {"dot space randomness", "40"}}},
    };
    bm.setSize(48, 48);
    for (const auto& c : cases) {
        // A new style for each case, because properties set for one fill type would otherwise stay
        // on for the next.
        sd = std::make_unique<Tstyledef>();
        style(c.lines);
        if (fill->filltype == 9) {
            fill->symbol1.size = 6;
            fill->symbol1.spacing = 9;
        }
        bm.fill(kWhite);
        // The margin left around the clip makes ink outside it show up as a difference from the
        // golden image.
        const plat::Rect clip{4, 4, 44, 40};
        draw(&clip);
        EXPECT_TRUE(golden::matches(bm, c.name));
    }
}

// The symbols form a chequerboard at a pitch of 10: row 10 begins with red at x = 10, row 20 with
// blue. A cell of 6 around 10 ends well before 15, so (15, 15) lies in the gap between four
// symbols.
TEST_F(FillDraw, TwoSymbolsAlternateAlongRowsAndEachRowStartsWithTheOther) {
    style({{"type", "symbols"}, {"square spacing", "yes"}, {"has second symbol", "yes"}, {"symbol2.size", "1"}});
    for (TsymbolDraw* symbol : {&fill->symbol1, &fill->symbol2}) {
        symbol->size = 6;
        symbol->spacing = 10;
    }
    styleman->onSymbolDraw = [this](TsymbolDraw& s) {
        // The symbols are told apart by address, so the drawer must hand over its own symbol1 and
        // symbol2, not copies.
        s.canvas->setBrushColour(&s == &fill->symbol1 ? kRed : kBlue);
        s.canvas->fillRect(s.extent);
    };
    draw();
    const struct {
        int x, y;
        TColor colour;
    } cases[] = {{10, 10, kRed}, {20, 10, kBlue}, {30, 10, kRed}, {10, 20, kBlue}, {20, 20, kRed}};
    for (const auto& c : cases) EXPECT_EQ(bm.pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
    EXPECT_EQ(bm.pixel(15, 15), kWhite);
}

// Spans tinted straight into the pixels take the opacity level the blend's tint takes, so a
// polygon tinted either way looks the same (50 % is level 128, 25 % level 64).
TEST(TintSpans, EqualTheBlendsTintAtEveryOpacity) {
    // Each background takes one column of a bitmap one row high, so a single span covers them all.
    const std::vector<int> backgrounds{kWhite, kBlack, 0x5A3C1E, 0x00FF80};
    const int width = static_cast<int>(backgrounds.size());
    for (const int colour : {0x0000FF, 0x3264C8, 0xFFFFFF}) {
        for (int percent = 0; percent <= 100; ++percent) {
            plat::Bitmap spans, blended;
            for (plat::Bitmap* bm : {&spans, &blended}) {
                bm->setPixelFormat(plat::PixelFormat::pf32bit);
                bm->setSize(width, 1);
                plat::Canvas canvas(*bm);
                for (int x = 0; x < width; ++x) canvas.setPixel(x, 0, backgrounds[x]);
            }
            plat::Canvas spanCanvas(spans), blendCanvas(blended);
            plat::Canvas::DirectPixels px;
            ASSERT_TRUE(spanCanvas.directPixels(px));
            // The sink writes straight into the memory of the bitmap spans, which must outlive it.
            // The colour goes in already turned into the pixel's own layout, while Tint takes it
            // as it is.
            const TtintSpans sink{TpixelRows{px.bits, px.stride, px.width, px.height}, plat::Canvas::pixelOf(colour),
                                  percent};
            // The last column of a span is included, hence width - 1, whereas the rectangle given
            // to Tint ends one past it.
            sink.span(0, 0, width - 1);
            Tblend blend;
            blend.Tint(blendCanvas, plat::Rect{0, 0, width, 1}, colour, percent);
            for (int x = 0; x < width; ++x)
                EXPECT_EQ(spanCanvas.pixel(x, 0), blendCanvas.pixel(x, 0))
                    << "colour " << colour << " at " << percent << " % over " << backgrounds[x];
        }
    }
}
