// Styled lines: side lines beside the chain, the default base, effects along the centre and
// the sides, their repeatable randomness, and rings without ends.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "style/i_draw_context.h"
#include "style/i_style_frame.h"
#include "style/i_style_linedraw.h"
#include "style/i_styledef.h"
#include "style/tests/drawing_fixture.h"

namespace {

// Holds one style with an otherwise empty fancy line and one drawer. A test fills slots through
// part() and effect(), draws, then reads pixels from the bitmap. Ink stays on the bitmap from one
// draw to the next, so tests that compare draws fill it white in between. Unless a test changes
// ppmm, sizes work out as pixels.
class LineDraw : public DrawingTest {
protected:
    // The base class is set up first. The line part is then made with sd as its owner, since
    // line() dereferences it without a check.
    void SetUp() override {
        DrawingTest::SetUp();
        sd.Line = std::make_unique<TFancyLineData>();
        sd.Line->create(&sd);
    }
    TFancyLineData& line() { return *sd.Line; }
    // The slot is a member of the current sd.Line, so a reference returned here must not be used
    // after sd.Line has been replaced or reset.
    TLineData& part(std::unique_ptr<TLineData>& slot, int type, double width) {
        TLineData& ld = subPart(slot, &sd);
        ld.linetype = type;
        ld.width = width;
        return ld;
    }
    // Sets three fields and leaves the others, so a spread or colour is set by the test on the
    // returned reference after this call.
    TeffectData& effect(std::unique_ptr<TeffectData>& slot, int type, double width, double spacing) {
        TeffectData& e = subPart(slot, &sd);
        e.effectType = type;
        e.width = width;
        e.spacing = spacing;
        return e;
    }
    // Loads the style on each call, so changes made to sd since the last draw take effect. The
    // canvas ends with the call, before a test looks at the pixels.
    void draw(const Tpoints& xy, bool closed = false) {
        drawer.load(&sd);
        plat::Canvas canvas(bm);
        drawer.Draw(canvas, xy, closed);
    }
    // Rows of column x that are not white.
    std::string inkDown(int x, int y0, int y1) const {
        // Both ends are included, so the text has y1 - y0 + 1 characters. When y0 is 0, the
        // position of the first '#' is the row itself.
        std::string text;
        for (int y = y0; y <= y1; ++y) text += bm.pixel(x, y) != kWhite ? '#' : '.';
        return text;
    }

    Tstyledef sd;
    TlineDraw drawer;
};

TEST_F(LineDraw, ARightLineLiesHalfTheBaseOrBackWidthRightOfTheChain) {
    // The chain lies on row 20 and runs to the right, so its right side is further down. Without a
    // back line the offset is half the base, 20 + 4 / 2 = 22; with one it is half of base plus
    // extra width, 20 + (4 + 4) / 2 = 24.
    struct Case {
        bool backLine;
        int y;
    } cases[] = {{false, 22}, {true, 24}};
    for (const Case& c : cases) {
        bm.fill(kWhite);
        // Type 19 draws no base line, but its width still pushes the side line out, so the right
        // line is the only ink.
        TLineData& base = part(line().base, 19, 4);
        base.withBackLine = c.backLine;
        base.backextrawidth = 4;
        part(line().right, 20, 1);
        draw({{10, 20}, {110, 20}});
        EXPECT_EQ(row(c.y, 20, 100), std::string(81, '#')) << c.backLine;
        // Searching the whole column from the top also proves that nothing was drawn on the left
        // side.
        EXPECT_EQ(inkDown(60, 0, kHeight - 1).find('#'), static_cast<std::size_t>(c.y)) << c.backLine;
        EXPECT_EQ(row(20, 20, 100), std::string(81, '.')) << c.backLine;  // nothing along the chain
    }
}

TEST_F(LineDraw, AStyleWithoutABaseStillDrawsTheDefaultLine) {
    styleman->ppmm = 4.0;  // 0.2 mm is a pixel
    // A right line of type 19 makes the line part non-empty without adding ink. The base slot
    // stays empty, and that is what calls for the default line.
    part(line().right, 19, 1);
    draw({{10, 20}, {110, 20}});
    EXPECT_EQ(row(20, 10, 110), std::string(101, '#'));
    EXPECT_EQ(row(21, 10, 110), std::string(101, '.'));
}

TEST_F(LineDraw, SideTicksPointAwayFromTheChainEverySpacing) {
    styleman->ppmm = 4.0;
    struct Case {
        bool right;
        int from, to;  // rows the ticks cover
    } cases[] = {{true, 21, 28}, {false, 12, 19}};
    for (const Case& c : cases) {
        bm.fill(kWhite);
        // A new line part for each case, or the effect of the first side would still be drawn with
        // the second.
        sd.Line = std::make_unique<TFancyLineData>();
        sd.Line->create(&sd);
        part(line().base, 19, 0.25);
        effect(c.right ? line().righteffect : line().lefteffect, 24, 2, 5);
        draw({{10, 20}, {110, 20}});
        // Ticks 8 pixels long, 20 apart.
        int ticks = 0;
        // A column counts only when all eight rows beside the chain are inked: 2 mm at 4 pixels
        // per mm. The spacing of 5 mm is 20 pixels, so the chain of 100 carries five ticks, and a
        // short or shifted one would be missed from the count.
        for (int x = 0; x < kWidth; ++x) ticks += inkDown(x, c.from, c.to) == "########";
        EXPECT_EQ(ticks, 5) << c.right;
        // A row that ticks on the wrong side would cross: 12 is above the chain, 25 below it.
        const int other = c.right ? 12 : 25;
        EXPECT_EQ(row(other, 0, kWidth - 1), std::string(kWidth, '.')) << c.right;
    }
}

TEST_F(LineDraw, CentreEffectsStraddleTheChain) {
    // Width 6 gives 3 on each side of row 20, so ticks reach 17 and 23. Beads are asked for less,
    // rows 18 and 21. Rows 14 and 26 are beyond either shape.
    struct Case {
        int type;
        int above, below;  // rows that must be inked at the first effect point
    } cases[] = {{24, 17, 23}, {4, 18, 21}};
    for (const Case& c : cases) {
        bm.fill(kWhite);
        part(line().base, 19, 1);
        effect(line().centreeffect, c.type, 6, 30);
        draw({{20, 20}, {110, 20}});
        EXPECT_NE(bm.pixel(20, c.above), kWhite) << c.type;
        EXPECT_NE(bm.pixel(20, c.below), kWhite) << c.type;
        EXPECT_EQ(bm.pixel(20, 26), kWhite) << c.type;
        EXPECT_EQ(bm.pixel(20, 14), kWhite) << c.type;
    }
}

TEST_F(LineDraw, FootstepsStartOnTheRight) {
    part(line().base, 19, 1);
    effect(line().centreeffect, 28, 20, 20);
    draw({{10, 30}, {110, 30}});
    // The conditional below must yield a variable that can be added to, so the chain's own row
    // needs a counter too. Columns 10 to 25 end before the second step, due 20 further on at 30,
    // which keeps the other foot out of the count.
    int right = 0, left = 0, ignored = 0;  // the chain's own row is neither side
    for (int y = 0; y < kHeight; ++y)
        for (int x = 10; x < 26; ++x) (y > 30 ? right : y < 30 ? left : ignored) += bm.pixel(x, y) != kWhite;
    EXPECT_GT(right, 20);
    EXPECT_EQ(left, 0);
}

TEST_F(LineDraw, EffectsWithoutAShapeDrawNothing) {
    part(line().base, 19, 1);
    // These codes have keywords but no shape. With the types in EachEffectLooksAsBefore and 0 they
    // make up the whole effect table, so a type given a shape moves from this list to that one.
    // The bitmap is not cleared between types, and the one check at the end covers them all.
    for (int type : {3, 20, 21, 23, 25, 27}) {
        effect(line().centreeffect, type, 6, 10);
        effect(line().righteffect, type, 6, 10);
        draw({{10, 30}, {110, 30}, {60, 50}});
    }
    EXPECT_EQ(inked(), 0);
}

TEST_F(LineDraw, RandomWidthsAndSpacingsRepeatExactly) {
    part(line().base, 19, 1);
    TeffectData& e = effect(line().centreeffect, 24, 10, 6);
    e.randomwidth = 80;
    e.randomspacing = 80;
    const Tpoints chain{{5, 30}, {60, 10}, {115, 40}};
    draw(chain);
    // A copy, since the next draw goes onto the same bitmap. The random sequence has to start
    // afresh with each draw and not run on from the last, or a redrawn line would change its look.
    const plat::Bitmap first = bm;
    bm.fill(kWhite);
    draw(chain);
    int same = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) same += bm.pixel(x, y) == first.pixel(x, y);
    EXPECT_EQ(same, kWidth * kHeight);
    // The spread is real: without it the ticks fall elsewhere.
    e.randomwidth = 0;
    e.randomspacing = 0;
    bm.fill(kWhite);
    draw(chain);
    same = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) same += bm.pixel(x, y) == first.pixel(x, y);
    // Guards the first comparison, which would also hold if the spreads were ignored.
    EXPECT_LT(same, kWidth * kHeight);
}

TEST_F(LineDraw, ASpacingSpreadWiderThanTheSpacingStillMovesOn) {
    part(line().base, 19, 1);
    // The main point is that draw() returns: if negative steps were taken as they come, the walk
    // along the chain might never reach its end.
    effect(line().centreeffect, 24, 6, 10).randomspacing = 400;  // some steps would go backwards
    draw({{10, 30}, {110, 30}});
    EXPECT_GT(inked(), 0);
}

TEST_F(LineDraw, RingsGetNoEndsAndShortChainsNothing) {
    part(line().base, 20, 2);
    TlineEndData& end = subPart(line().startEnd, &sd);
    end.endType = 1;
    end.size = 16;
    // The last point repeats the first in both draws, so it is the closed flag, not the meeting
    // points, that leaves the ends off. Pixel (30, 4) is 6 above the corner, clear of the line of
    // width 2 but within an end of size 16.
    const Tpoints ring{{30, 10}, {90, 10}, {90, 50}, {30, 50}, {30, 10}};
    draw(ring, true);
    EXPECT_EQ(bm.pixel(30, 4), kWhite);
    draw(ring, false);
    EXPECT_NE(bm.pixel(30, 4), kWhite);
    bm.fill(kWhite);
    // A single point has no direction to draw along, so neither line nor end may appear.
    draw({{30, 10}});
    EXPECT_EQ(inked(), 0);
}

TEST_F(LineDraw, SymbolsTurnWithTheLineByTheirOrientation) {
    struct Turn {
        // The first row of the canvas transform, rounded because the cosine of a quarter turn is
        // not exactly zero. The cases here use quarter and half turns, so the entries are -1, 0 or
        // 1.
        long cosg, sing;
        bool operator==(const Turn&) const = default;
    };
    // Orientation 0 ignores the line. With 1 a line going up the screen leaves the symbol as it
    // is, and one going down turns it by a half. With 2 the line going down gives a quarter turn.
    struct Case {
        int orientation;
        int fromY, toY;  // the chain runs straight up or down the screen
        Turn turn;
    } cases[] = {{0, 5, 55, {1, 0}}, {1, 55, 5, {1, 0}}, {1, 5, 55, {-1, 0}}, {2, 5, 55, {0, 1}}};
    std::vector<Turn> turns;
    styleman->onSymbolDraw = [&](TsymbolDraw& sender) {
        const plat::Transform t = sender.canvas->worldTransform();
        turns.push_back({std::lround(t.m11), std::lround(t.m12)});
    };
    for (const Case& c : cases) {
        turns.clear();
        TLineData& base = part(line().base, 25, 1);
        base.spacing = 20;
        subPart(line().symbol, &sd).size = 4;
        line().symbolOrientation = c.orientation;
        draw({{60, c.fromY}, {60, c.toY}});
        ASSERT_EQ(turns.size(), 3u) << c.orientation;  // at 5, 25 and 45 of 50
        for (const Turn& t : turns) EXPECT_EQ(t, c.turn) << c.orientation << ": " << t.cosg << ", " << t.sing;
    }
    // The handler refers to the local vector and styleman outlives this test, so it has to be
    // taken off before the vector goes.
    styleman->onSymbolDraw = nullptr;
}

TEST_F(LineDraw, SecondSymbolsTakeEveryOtherPlace) {
    std::vector<double> sizes;
    // The size tells which symbol is drawn, 4 for the first and 8 for the second. A spacing of 20
    // gives four places on the chain of 80, and the first symbol takes the first one.
    styleman->onSymbolDraw = [&](TsymbolDraw& sender) { sizes.push_back(sender.size); };
    part(line().base, 25, 1).spacing = 20;
    subPart(line().symbol, &sd).size = 4;
    subPart(line().symbol2, &sd).size = 8;
    line().hassecondsymbol = true;
    draw({{10, 30}, {90, 30}});
    EXPECT_EQ(sizes, (std::vector<double>{4, 8, 4, 8}));
    styleman->onSymbolDraw = nullptr;
}

TEST_F(LineDraw, EachEffectLooksAsBefore) {
    const struct {
        int type;
        const char* name;
    } types[] = {{1, "effect_zigzag"},  {2, "effect_diamonds"}, {4, "effect_beads"},      {5, "effect_crosses"},
                 {6, "effect_diagonal_crosses"}, {7, "effect_hedge"}, {8, "effect_arrow_head"}, {22, "effect_embankment"},
                 {24, "effect_lines"},  {26, "effect_sloped_lines"}, {28, "effect_footsteps"}};
    for (const auto& t : types) {
        bm.fill(kWhite);
        sd.Line = std::make_unique<TFancyLineData>();
        sd.Line->create(&sd);
        part(line().base, 20, 2).colour = 0x404040;
        effect(line().righteffect, t.type, 8, 10).colourStr = "red";
        // The embankment is drawn on the side alone; 0 switches the centre effect off for it. Red
        // and blue keep side and centre apart in the picture.
        effect(line().centreeffect, t.type == 22 ? 0 : t.type, 6, 14).colourStr = "blue";
        draw({{6, 40}, {40, 14}, {80, 34}, {114, 10}});
        expectGolden(t.name);
    }
}

// The pen read from the style alone strokes a ring as the loaded line draws it, wherever that
// is one plain stroke; lines that draw more, or otherwise, have none.
TEST_F(LineDraw, APlainPenStrokesARingAsTheLoadedLineDoes) {
    // plain is the answer expected of plainPenOf. It is true where the loaded line comes down to
    // one solid stroke, and false as soon as another line, an effect, a pattern or the back pass
    // of roads is involved.
    const struct {
        const char* name;
        std::function<void(TdrawContext&)> setUp;
        bool plain;
    } cases[] = {
        {"no line part", [this](TdrawContext&) { sd.Line.reset(); }, true},
        {"no base", [](TdrawContext&) {}, true},
        {"solid 0.6 mm, tinted", [this](TdrawContext&) {
             TLineData& base = part(line().base, 20, 0.6);
             base.colour = 0x0000FF;
             base.tint = 40;
         }, true},
        {"a hairline", [this](TdrawContext&) { part(line().base, 20, 0.1); }, true},
        {"a back colour but no back line", [this](TdrawContext&) {
             // The colour alone must not count: withBackLine decides whether there is a back line.
             part(line().base, 20, 0.4).backcolour = 0xFF0000;
         }, true},
        {"a back line", [this](TdrawContext&) {
             TLineData& base = part(line().base, 20, 0.4);
             base.withBackLine = true;
             base.backextrawidth = 0.4;
         }, false},
        {"dashed", [this](TdrawContext&) { part(line().base, 21, 0.4); }, false},
        {"no base line", [this](TdrawContext&) { part(line().base, 19, 0.4); }, false},
        {"sides of no line", [this](TdrawContext&) {
             // Parts that exist but draw nothing must not cost the line its plain pen, so the type
             // has to be looked at and not just whether the slot is filled.
             part(line().base, 20, 0.4);
             part(line().left, 19, 0.2);
             part(line().right, 19, 0.2);
             part(line().centre, 19, 0.2);
         }, true},
        {"a centre line", [this](TdrawContext&) { part(line().centre, 20, 0.2); }, false},
        {"a left line", [this](TdrawContext&) { part(line().left, 20, 0.2); }, false},
        {"a right line", [this](TdrawContext&) { part(line().right, 20, 0.2); }, false},
        {"effects of no shape", [this](TdrawContext&) {
             effect(line().centreeffect, 0, 6, 10);
             effect(line().lefteffect, 0, 6, 10);
             effect(line().righteffect, 0, 6, 10);
         }, true},
        {"a centre effect", [this](TdrawContext&) { effect(line().centreeffect, 1, 6, 10); }, false},
        {"a left effect", [this](TdrawContext&) { effect(line().lefteffect, 4, 6, 10); }, false},
        {"a right effect", [this](TdrawContext&) { effect(line().righteffect, 5, 6, 10); }, false},
        {"the back pass of roads", [this](TdrawContext& dc) {
             part(line().base, 20, 0.4);
             dc.roadPass = 1;
         }, false},
        {"the front pass of roads", [this](TdrawContext& dc) {
             part(line().base, 20, 0.4);
             dc.roadPass = 2;
         }, true},
        {"sized on the ground", [this](TdrawContext& dc) {
             part(line().base, 20, 0.3);
             dc.scale = {10, 0.05, true};
         }, true},
    };
    const Tpoints ring{{10, 10}, {100, 14}, {80, 50}, {30, 40}, {10, 10}};
    for (const auto& c : cases) {
        sd.Line = std::make_unique<TFancyLineData>();
        sd.Line->create(&sd);
        // A local context, so the scale and road pass a case sets do not reach the next one. setUp
        // runs after the default scale is assigned, which lets a case replace it, and before load,
        // which reads the result.
        TdrawContext dc = styleman->drawContext();
        dc.scale = {10, 1, false};
        c.setUp(dc);
        bm.fill(kWhite);
        drawer.load(dc, &sd);
        {
            plat::Canvas canvas(bm);
            drawer.Draw(dc, canvas, ring, true);
        }
        const plat::Bitmap loaded = bm;
        plat::Pen pen;
        // Asked of the style and context alone, without the drawer. When the answer is no, the pen
        // is not used and the case ends here.
        ASSERT_EQ(TlineDraw::plainPenOf(dc, &sd, pen), c.plain) << c.name;
        if (!c.plain) continue;
        bm.fill(kWhite);
        {
            plat::Canvas canvas(bm);
            canvas.setPen(pen);
            canvas.polyline(platPoints(ring));
        }
        // Two blank pictures would also match, so the stroke must have left real ink before the
        // comparison means anything.
        EXPECT_GT(inked(), 100) << c.name;
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) differing += bm.pixel(x, y) != loaded.pixel(x, y);
        // Not one pixel may differ, in width, colour or tint, so the plain pen can stand in for
        // the loaded line without a visible change.
        EXPECT_EQ(differing, 0) << c.name;
    }
}

}  // namespace
