// Captions: the panel behind them (margins, corners, opacity, shadow, turning), leader
// arrows and their gaps, the placement of captions by location, captions that are only a
// symbol, and the style manager's captions of objects and of lines.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/region.h"
#include "platform/region_polygon.h"
#include "platform/testing/bitmap_pixels.h"
#include "platform/testing/colours.h"
#include "platform/testing/glyphs_at_fractions.h"
#include "style/i_arrowdraw.h"
#include "style/i_captiondraw.h"
#include "style/i_rectpanel.h"
#include "style/i_style.h"
#include "style/i_style_parts.h"
#include "style/i_styledef.h"
#include "style/tests/drawing_fixture.h"

namespace {

// A 60 x 40 target of the format, its pixels graded in every channel so that any blend shows.
plat::Bitmap gradedTarget(plat::PixelFormat format) {
    // The largest values are 59 * 4 = 236 and 39 * 6 = 234, so the two upper channels fit a byte
    // without spilling into each other; the lowest, x * y, passes 255 and is wrapped by the
    // modulo.
    plat::Bitmap target(60, 40);
    target.setPixelFormat(format);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) target.setPixel(x, y, (x * 4) << 16 | (y * 6) << 8 | (x * y) % 256);
    return target;
}

constexpr double kPi = std::numbers::pi;

// Fixture for captions: one style whose caption part the tests change, drawn through a view and a
// canvas onto the fixture's bitmap. The base sets a scale of one pixel to a millimetre, so a font
// height of 10 means 10 pixels unless a test raises ppmm.
class Captions : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        // The base has already made a bitmap of 120 x 60; it is resized and filled again before
        // the canvas is made on it, and the view box below has to follow the new size.
        bm.setSize(kW, kH);
        bm.fill(kWhite);
        styleman->viewBox = {0, 0, kW, kH};
        canvas = std::make_unique<plat::Canvas>(bm);
        view = std::make_unique<Tview>();
        // The view only borrows the canvas, so the canvas has to live at least as long as the
        // view.
        view->canvas = canvas.get();
        style.obType = 2;
        style.cap = std::make_unique<TcaptionData>();
        style.cap->create(&style);
        style.cap->font->font = "Arial";
        style.cap->font->height = 10;
        // Text stands alone by default, so that ink on the bitmap is the text's own; tests that
        // want a panel call withPanel.
        style.cap->panel->backType = TrectPanel::kNone;
        // The manager is given the address of a member of this fixture, which is why TearDown
        // takes it away again before the fixture goes.
        styleman->setStyleDef(&style);
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the manager lets go of the style, then the view
        // goes before the canvas it points to, and the canvas before the bitmap of the base class.
        styleman->setStyleDef(nullptr);
        view.reset();
        canvas.reset();
        DrawingTest::TearDown();
    }
    TcaptionData& cap() { return *style.cap; }
    // The whole bitmap in one colour, through the canvas that draws on it.
    void paint(TColor colour) {
        // Leaves the canvas with a solid brush of this colour; pixels of earlier drawings are all
        // covered, which tests need before they measure ink a second time.
        canvas->setBrushStyle(plat::BrushStyle::Solid);
        canvas->setBrushColour(colour);
        canvas->fillRect({0, 0, kW, kH});
    }
    // Changes the caption part alone. A test that holds a caption drawer calls this before load,
    // so that the drawer gets the panel.
    void withPanel(int type = TrectPanel::kRectangular, int opacity = 100) {
        cap().panel->backType = type;
        cap().panel->opacity = opacity;
        cap().panel->colour = kBlue;
    }
    // The bounds of the pixels of exactly this colour, right and bottom exclusive: a single pixel
    // at (120, 80) gives {120, 80, 121, 81}. Blended edge pixels do not count. With no match the
    // box stays inside out with right at 0, so a right above 0 tells that the colour is there.
    plat::Rect inkOf(TColor colour) const {
        plat::Rect r{kW, kH, 0, 0};
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (bm.pixel(x, y) == colour)
                    r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1), std::max(r.bottom, y + 1)};
        return r;
    }
    // The bounds of every pixel that is not white.
    plat::Rect inked() const {
        // Hides the pixel count of the same name in DrawingTest. Without ink the result is the
        // inside-out starting box, not an empty box at the origin.
        plat::Rect r{kW, kH, 0, 0};
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (bm.pixel(x, y) != kWhite)
                    r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1), std::max(r.bottom, y + 1)};
        return r;
    }
    // Any inked pixel makes right at least 1, even one in column 0, so 0 is left only when nothing
    // was drawn.
    bool blank() const { return inked().right == 0; }
    // Keeps a drawing apart from the fixture's bitmap, so that the bitmap can be painted over and
    // drawn on again for a comparison.
    plat::Bitmap copy() const {
        plat::Bitmap b(kW, kH);
        plat::Canvas c(b);
        c.copyRect({0, 0, kW, kH}, bm, {0, 0, kW, kH}, plat::Canvas::srcCopy);
        return b;
    }
    // Counts pixels that differ at all, without a tolerance; both bitmaps must have the fixture's
    // size.
    int differing(const plat::Bitmap& other) const {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) n += bm.pixel(x, y) != other.pixel(x, y);
        return n;
    }
    bool same(const plat::Bitmap& other) const { return differing(other) == 0; }

    // The anchor (120, 80) is the middle of the 240 x 160 bitmap, which leaves room for text on
    // every side of it.
    static constexpr int kW = 240, kH = 160, kX = 120, kY = 80;
    Tstyledef style;
    std::unique_ptr<plat::Canvas> canvas;
    std::unique_ptr<Tview> view;
};

}  // namespace

TEST_F(Captions, APanelClearsToMarginsOfTwoAndOneMillimetreAtSixtyPercent) {
    // The margins are worked out in pixels from this scale, so it is set before the panel is made:
    // 2 mm * 4 = 8 and 1 mm * 4 = 4. DrawingTest puts ppmm back afterwards.
    styleman->ppmm = 4;
    TrectPanel panel;
    panel.clear();
    EXPECT_EQ(panel.hmargin, 8);
    EXPECT_EQ(panel.vmargin, 4);
    EXPECT_EQ(panel.tipsize, 12);
    EXPECT_EQ(panel.opacity, 60);
    EXPECT_EQ(panel.backType, TrectPanel::kRectangular);
    EXPECT_EQ(panel.colour, kWhite);
    EXPECT_EQ(panel.arrowPath, 5);
}

TEST_F(Captions, PanelOutlinesAreRectanglesOrFortyOnePointsRoundTheCorners) {
    TrectPanel panel;
    panel.hmargin = 5;
    const plat::Rect box{10, 10, 110, 40};
    EXPECT_EQ(panel.outline(box, 0).size(), 5u);
    panel.backType = TrectPanel::kRoundCornered;
    const std::vector<plat::Point> round = panel.outline(box, 0);
    // One starting point and four arcs of ten points each: 1 + 4 * 10 = 41. The assertion ends the
    // test here on a wrong count, before the points are indexed.
    ASSERT_EQ(round.size(), 41u);
    // A margin of 5 gives a radius of 10. The top edge therefore starts at 10 + 10 = 20 and ends
    // at 109 - 10 = 99, as 109 is the last column inside the exclusive right of 110; the first arc
    // ends on that column at 10 + 10 = 20 down.
    EXPECT_EQ(round[0], (plat::Point{20, 10}));
    EXPECT_EQ(round[1], (plat::Point{99, 10}));  // the first arc starts at its top
    EXPECT_EQ(round[10], (plat::Point{109, 20}));
    // The radius is held to half the height.
    panel.hmargin = 40;
    // Twice the margin would be 80, but the box is 30 high, so the radius stops at 15 and the top
    // edge starts at 10 + 15 = 25.
    EXPECT_EQ(panel.outline(box, 0)[0], (plat::Point{25, 10}));
    panel.backType = TrectPanel::kNone;
    panel.hmargin = 5;
    // A panel without a background still yields the rectangle's points; only a type that the panel
    // does not know, 7 below, yields none.
    EXPECT_EQ(panel.outline(box, 0).size(), 5u);
    panel.backType = 7;
    EXPECT_TRUE(panel.outline(box, 0).empty());
}

TEST_F(Captions, APanelTurnsAboutItsCentre) {
    TrectPanel panel;
    // The centre is (120, 80). The top-left corner lies at (-20, -10) from it, which a quarter
    // turn clockwise, with y growing downward, takes to (10, -20), hence (130, 60).
    const plat::Rect box{100, 70, 140, 90};
    const std::vector<plat::Point> turned = panel.outline(box, kPi / 2);
    // A quarter turn clockwise takes the top-left corner to the top-right of the turned box.
    EXPECT_EQ(turned[0], (plat::Point{130, 60}));
    // The bottom-right corner, (20, 10) from the centre, goes to (-10, 20). The turned outline
    // uses the full right and bottom of 140 and 90, not the last pixels inside them.
    EXPECT_EQ(turned[2], (plat::Point{110, 100}));
}

TEST_F(Captions, PanelOpacityLaysTheColourOverWhatLiesBeneath) {
    struct Case {
        int opacity;
        TColor inside;
    } cases[] = {{100, kBlue}, {60, Tos::FadeColour(kRed, kBlue, 60)}, {0, kRed}};
    for (const Case& c : cases) {
        // Painted afresh for each case, because a translucent panel mixes with whatever the case
        // before left there.
        paint(kRed);
        TrectPanel panel;
        panel.colour = kBlue;
        panel.opacity = c.opacity;
        panel.Draw(*canvas, {40, 40, 140, 100}, 0);
        // A gap of 2 in a channel allows for rounding in the blend; the border and the
        // surroundings below have to be exact.
        EXPECT_LE(golden::channelGap(bm.pixel(90, 70), c.inside), 2) << c.opacity;
        // The border does not fade with the panel: it is full black even at opacity 0, where the
        // inside stays red.
        EXPECT_EQ(bm.pixel(40, 70), 0) << c.opacity;  // the border
        EXPECT_EQ(bm.pixel(30, 70), kRed) << c.opacity;
    }
}

// An upright translucent panel tinted in place lays the pixels that the background laid back
// over its opaque box gives, as a whole turn (the same box) still draws it: opacities from 1 to
// 99, 32 and 24 bits, inside a clip of a polygon or none, the box running off the bitmap.
TEST_F(Captions, AnUprightTranslucentPanelLaysThePixelsOfTheBlendedBox) {
    struct Case {
        int opacity;
        plat::PixelFormat format;
        bool clipped;
        plat::Rect box;
    };
    // The second box starts left of the bitmap, the third above it and also past its right edge,
    // and the last runs off the right and the bottom, so both ways of drawing have to cut the box
    // alike.
    const Case cases[] = {{60, plat::PixelFormat::pf32bit, false, {8, 6, 50, 30}},
                          {1, plat::PixelFormat::pf32bit, true, {-6, 4, 40, 33}},
                          {99, plat::PixelFormat::pf24bit, true, {3, -5, 70, 20}},
                          {35, plat::PixelFormat::pf24bit, false, {20, 10, 64, 45}}};
    const plat::Region clip = plat::polygonRegion({{2, 1}, {57, 9}, {30, 38}, {0, 26}}, {4});
    for (const Case& c : cases) {
        std::vector<int> drawn[2];
        // The flag doubles as the index: 0 holds the upright panel, 1 the reference. Each pass
        // gets its own target, as the result depends on the pixels beneath.
        for (const bool reference : {false, true}) {
            plat::Bitmap target = gradedTarget(c.format);
            plat::Canvas on(target);
            if (c.clipped) on.selectClipRegion(clip, plat::rgnCopy);
            TrectPanel panel;
            panel.colour = 0x2080E0;
            panel.opacity = c.opacity;
            // A whole turn leaves the corners where they are but is not an angle of 0, so the
            // panel takes the general way through its outline.
            panel.Draw(on, c.box, reference ? 2 * kPi : 0);
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 60; ++x) drawn[reference].push_back(target.pixel(x, y));
        }
        EXPECT_EQ(drawn[0], drawn[1]) << "opacity " << c.opacity << (c.clipped ? " clipped" : "");
    }
}

// An upright panel with a solid border a pixel wide, tinted and outlined in one call to the
// canvas where it can be, lays the pixels, and leaves the pen and brush, of the panel drawn
// through its outline (a whole turn): opacities of the ends and between, 32 and 24 bits,
// panels one pixel across or down, borders on the bitmap's first or last pixels or off it,
// inside a clip rectangle, a polygon's clip or none.
TEST_F(Captions, AnUprightPanelInOneCallLaysThePixelsOfItsOutline) {
    enum Clip { none, rectangle, polygon };
    struct Case {
        plat::PixelFormat format;
        Clip clip;
        plat::Rect box;
    };
    constexpr auto k32 = plat::PixelFormat::pf32bit, k24 = plat::PixelFormat::pf24bit;
    // The targets are 60 x 40, so 59 and 39 are their last column and row. {20, 9, 21, 30} is one
    // pixel across and {10, 20, 50, 21} one down; {40, 30, 70, 45} crosses the clip rectangle
    // below, while {5, 4, 55, 35} lies wholly inside it.
    const Case cases[] = {{k32, none, {8, 6, 50, 30}},      {k24, none, {8, 6, 50, 30}},
                          {k32, rectangle, {20, 9, 21, 30}}, {k24, none, {10, 20, 50, 21}},
                          {k32, none, {1, 1, 58, 38}},       {k24, none, {0, 5, 30, 20}},
                          {k32, none, {30, 25, 59, 39}},     {k24, rectangle, {40, 30, 70, 45}},
                          {k32, polygon, {12, 10, 40, 25}},  {k24, rectangle, {5, 4, 55, 35}}};
    const plat::Region clip = plat::polygonRegion({{2, 1}, {57, 9}, {30, 38}, {0, 26}}, {4});
    styleman->ppmm = 4;  // a border of a pixel
    // Five opacities times ten cases, each drawn twice. The ends 0 and 100 matter as much as the
    // blends between, since nothing is mixed there but the border is still laid.
    for (const int opacity : {0, 1, 50, 99, 100})
        for (const Case& c : cases) {
            std::vector<int> drawn[2];
            plat::Pen pens[2];
            int brushes[2] = {};
            for (const bool reference : {false, true}) {
                plat::Bitmap target = gradedTarget(c.format);
                plat::Canvas on(target);
                if (c.clip == rectangle) on.intersectClipRect({4, 3, 57, 37});
                if (c.clip == polygon) on.selectClipRegion(clip, plat::rgnCopy);
                TrectPanel panel;
                panel.colour = 0x2080E0;
                panel.opacity = opacity;
                panel.Draw(on, c.box, reference ? 2 * kPi : 0);
                for (int y = 0; y < 40; ++y)
                    for (int x = 0; x < 60; ++x) drawn[reference].push_back(target.pixel(x, y));
                // Later drawing on the same canvas goes on with the pen and brush it finds, so the
                // shorter way has to leave them as the outline does, not just match its pixels.
                pens[reference] = on.pen();
                // A colour is compared only for a solid brush; -1 stands for every other style and
                // is no 24-bit colour.
                brushes[reference] = on.brushStyle() == plat::BrushStyle::Solid ? on.brushColour() : -1;
            }
            const std::string label = "opacity " + std::to_string(opacity) + " box " + std::to_string(c.box.left) +
                                      "," + std::to_string(c.box.top) + (c.format == k24 ? " 24 bits" : " 32 bits");
            EXPECT_EQ(drawn[0], drawn[1]) << label;
            EXPECT_EQ(pens[0], pens[1]) << label;
            EXPECT_EQ(brushes[0], brushes[1]) << label;
        }
}

TEST_F(Captions, AShadowIsAFortyPercentBlackCopyOffsetRightAndDown) {
    TrectPanel panel;
    panel.colour = kBlue;
    panel.opacity = 100;
    panel.shadow = 6;
    panel.Draw(*canvas, {40, 40, 140, 100}, 0);
    // Black at 40 percent leaves 60 percent of the white: 255 * 0.6 = 153 = 0x99. The point lies 3
    // pixels right of the panel, within the 6 that the shadow sticks out.
    EXPECT_LE(golden::channelGap(bm.pixel(143, 70), 0x999999), 2);
    EXPECT_LE(golden::channelGap(bm.pixel(90, 103), 0x999999), 2);
    EXPECT_EQ(bm.pixel(90, 70), kBlue);
    // The shadow's left edge is at 40 + 6 = 46, so column 43 stays white although row 103 is
    // within its height.
    EXPECT_EQ(bm.pixel(43, 103), kWhite);  // the shadow starts shadow pixels to the right
}

TEST_F(Captions, ArrowsLeaveAGapForTheirHeads) {
    styleman->ppmm = 4;  // a head of 2 mm is 8 pixels
    struct Case {
        int tip, gap;
    } cases[] = {{0, 0}, {1, 0}, {2, 4}, {3, 4}, {4, 2}, {5, 4}, {6, 4}};
    // With a head of 8 pixels the gap is half of it for most tips, a quarter for tip 4, and
    // nothing for tips 0 and 1.
    for (const Case& c : cases) {
        TarrowDraw arrow;
        arrow.tipType = c.tip;
        EXPECT_EQ(arrow.tipGap(), c.gap) << c.tip;
    }
    // A bubble draws no head: the line starts its gap away from the tip.
    TarrowDraw arrow;
    arrow.tipType = TarrowDraw::kBubble;
    arrow.Draw(*canvas, {{50, 30}, {150, 30}});
    EXPECT_EQ(inked().left, 55);
    // Without this the bubble's line would still be there and inked would measure both arrows
    // together.
    paint(kWhite);
    arrow.tipType = TarrowDraw::kSimple;
    arrow.Draw(*canvas, {{50, 30}, {150, 30}});
    EXPECT_LE(inked().left, 50);
}

TEST_F(Captions, ArrowHeadsPointAtTheTipUnlessTheFirstPointsCoincide) {
    styleman->ppmm = 4;
    TarrowDraw arrow;
    arrow.tipType = TarrowDraw::kArrow;
    arrow.Draw(*canvas, {{50, 30}, {150, 30}});
    const plat::Rect head = inked();
    EXPECT_LE(head.left, 51);
    EXPECT_GE(head.height(), 7);  // the head is as wide as its size
    paint(kWhite);
    // The head takes its direction from the first two points. Where they coincide there is none,
    // so only the line is drawn, at most 2 pixels high.
    arrow.Draw(*canvas, {{50, 30}, {50, 30}, {150, 30}});
    EXPECT_LE(inked().height(), 2);
}

TEST_F(Captions, OneLineOnAPanelIsAtLeastAsWideAsTall) {
    withPanel();
    TcaptionDraw& c = styleman->caption();
    c.load(&cap());
    c.setcaption("i");
    const plat::Rect box = c.measure(*canvas, kX, kY, TcaptionDraw::kNoTip, 0, 0, 0, 0);
    // An "i" is far narrower than it is tall, so the box must have been widened to its height; one
    // pixel is allowed for rounding.
    EXPECT_GE(box.right - box.left, box.bottom - box.top - 1);
    EXPECT_TRUE(blank());
}

TEST_F(Captions, TheLocationRuleMovesTheBoxByHalfItsHeight) {
    withPanel();
    TcaptionDraw& c = styleman->caption();
    c.load(&cap());
    c.setcaption("HH");
    const plat::Rect centred = c.measure(*canvas, kX, kY, kX, kY, 0, 0, 0);
    // Locations 3 and 4 move the box up or down by h; 5 and 6 move it left or right by half the
    // width plus h. With w = 20 and H = 14, h is 7 and location 5 moves the box 10 + 7 = 17 to the
    // left.
    const int w = centred.right - centred.left - 1, H = centred.bottom - centred.top - 1, h = H / 2;
    struct Case {
        int location, dx, dy;
    } cases[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, -h}, {4, 0, h}, {5, -(w / 2 + h), 0}, {6, w / 2 + h, 0}};
    for (const Case& k : cases) {
        // Set on the drawer after load, not on the part, since load sets the placement itself.
        c.location = k.location;
        const plat::Rect box = c.measure(*canvas, kX, kY, kX, kY, 0, 0, 50);
        EXPECT_NEAR(box.left - centred.left, k.dx, 1) << k.location;
        EXPECT_NEAR(box.top - centred.top, k.dy, 1) << k.location;
    }
    // Horizontal captions move by their justification.
    c.location = 1;
    // Left justification puts the box to the right of the anchor by the same distance as location
    // 6, and a vertical 500 hangs it below by half its height.
    c.hjustify = 1;
    c.vjustify = 500;
    const plat::Rect box = c.measure(*canvas, kX, kY, kX, kY, 0, 0, 50);
    EXPECT_NEAR(box.left - centred.left, w / 2 + h, 1);
    EXPECT_NEAR(box.top - centred.top, H / 2, 1);
    EXPECT_TRUE(blank());
}

// A caption with a halo, or outlined on a panel, comes out the same pixels after glyphs of
// its face drawn for the first time at a whole pixel and at fractions of one, upright or turned.
TEST_F(Captions, ACaptionIsTheSameWhateverGlyphsWereDrawnBefore) {
    const struct {
        const char* face;
        int effect;
        bool panel, outline;
        double rotation;
    } cases[] = {
        {"Arial", 4, false, false, 0},
        {"DejaVu Serif", 1, false, false, 0.4},
        {"Liberation Sans", 0, true, true, 0},
        {"Open Sans", 0, true, true, -0.3},
    };
    // Counts on through four cases of three turns, 15 to 26, so no size comes twice and each turn
    // really draws new glyphs.
    int em = 15;  // sizes of the glyphs drawn before, new ones for each case
    for (const auto& k : cases) {
        cap().font->font = k.face;
        cap().font->height = 24;
        cap().font->effect = k.effect;
        cap().font->outline = k.outline;
        cap().font->outlinecolour = kRed;
        // Nothing turns the panel off again within this test, so the cases without a panel have to
        // stand before those with one.
        if (k.panel) withPanel();
        TcaptionDraw& c = styleman->caption();
        std::vector<int> pixels[3];
        for (int turn = 0; turn < 3; ++turn) {
            // The first turn draws a letter that the caption does not contain and so gives the
            // reference; the other two draw the caption's own letters beforehand.
            plat::testing::drawGlyphsAtFractions(k.face, {em++}, turn == 0 ? "W" : "Hg 42 Wq");
            paint(kGreen);
            c.load(&cap());
            c.setcaption("Hg 42");
            c.draw(*canvas, kX, kY, TcaptionDraw::kNoTip, 0, k.rotation, 0, 0);
            pixels[turn] = plat::testing::pixelsOf(bm);
        }
        for (int turn : {1, 2}) EXPECT_EQ(pixels[turn], pixels[0]) << k.face << " " << turn;
    }
}

TEST_F(Captions, APercentSizeAppliesOnce) {
    TcaptionDraw& c = styleman->caption();
    // The text is set once and outlasts both loads, which replace only what comes from the part.
    c.setcaption("HH");
    cap().font->height = 20;
    cap().font->percentSize = 50;
    c.load(&cap());
    const plat::Rect half = c.measure(*canvas, kX, kY, TcaptionDraw::kNoTip, 0, 0, 0, 0);
    cap().font->height = 10;
    cap().font->percentSize = 100;
    c.load(&cap());
    EXPECT_EQ(c.measure(*canvas, kX, kY, TcaptionDraw::kNoTip, 0, 0, 0, 0), half);
    // Half of 20 is 10 pixels at this scale. A percent size applied twice would give 5, and one
    // left out 20.
    EXPECT_NEAR(half.bottom - half.top, 10, 1);
}

TEST_F(Captions, TheMarkOfTinyCaptionsIsDrawnOnlyWhenDrawing) {
    cap().font->height = 2;
    cap().font->colour = kRed;
    // A height of 2 pixels is under the limit of 4, so a short line stands for the text. Measuring
    // reports its box, from 10 pixels left of the anchor, but must not draw it.
    EXPECT_EQ(styleman->MeasureCaption(*view, kX, kY, TcaptionDraw::kNoTip, 0, 0, "Tiny").left, kX - 10);
    EXPECT_TRUE(blank());
    styleman->DrawCaption(*view, kX, kY, TcaptionDraw::kNoTip, 0, "Tiny");
    EXPECT_EQ(inkOf(kRed).height(), 1);
}

TEST_F(Captions, MarksOfParagraphsAreNeverDrawn) {
    styleman->DrawCaption(*view, kX, kY, TcaptionDraw::kNoTip, 0, "AB");
    const plat::Bitmap plain = copy();
    paint(kWhite);
    styleman->DrawCaption(*view, kX, kY, TcaptionDraw::kNoTip, 0, "A\u00A7B\u00A7");
    EXPECT_TRUE(same(plain));
    paint(kWhite);
    // Once its mark is taken out, this caption has no text left and counts as empty.
    styleman->DrawCaption(*view, kX, kY, TcaptionDraw::kNoTip, 0, "\u00A7");
    EXPECT_TRUE(blank());
}

TEST_F(Captions, AnEmptyCaptionOrJustSymbolDrawsTheSymbolAlone) {
    cap().setProperty("symbol.size", "10");  // makes the symbol part
    // The part has no symbol of its own until the property above is set, so that line has to come
    // before these.
    cap().symbol->symbolType = "solid circle";
    cap().symbol->size = 10;
    // Both texts mean the same: no letters, and the symbol centred on the anchor. The word itself
    // must not show, which the width limit of 12 for a symbol of size 10 checks.
    for (const std::string text : {"", "just_symbol"}) {
        paint(kWhite);
        styleman->DrawCaption(*view, kX, kY, TcaptionDraw::kNoTip, 0, text);
        const plat::Rect disc = inked();
        EXPECT_NEAR((disc.left + disc.right) / 2, kX, 1) << text;
        EXPECT_LE(disc.right - disc.left, 12) << text;
        EXPECT_GT(inkOf(kSilver).right, 0) << text;
    }
    // Drawing leaves the caption's symbol type in the manager's default symbol, where code that
    // reads it afterwards finds it.
    EXPECT_EQ(styleman->defSymbol().symbolType, "solid circle");
}

TEST_F(Captions, ASymbolStandsAboveTheText) {
    cap().setProperty("symbol.size", "10");  // makes the symbol part
    cap().symbol->symbolType = "solid circle";
    cap().symbol->size = 10;
    cap().font->colour = kRed;
    styleman->DrawCaption(*view, kX, kY, TcaptionDraw::kNoTip, 0, "HH");
    EXPECT_GT(inkOf(kSilver).right, 0);
    EXPECT_GT(inkOf(kRed).top, kY + 4);
}

TEST_F(Captions, WithoutTextOrSymbolNothingIsDrawn) {
    styleman->DrawCaption(*view, kX, kY, TcaptionDraw::kNoTip, 0, "");
    EXPECT_TRUE(blank());
    // The measure is the all-zero rectangle, not an empty box at the anchor, so a caller can tell
    // that there is no caption.
    EXPECT_EQ(styleman->MeasureCaption(*view, kX, kY, TcaptionDraw::kNoTip, 0, 0, ""), plat::Rect{});
}

TEST_F(Captions, LocationZeroHidesObjectCaptionsAndLaysLineCaptionsFlat) {
    cap().location = 0;
    styleman->DrawCaption(*view, kX, kY, TcaptionDraw::kNoTip, 0, "HH");
    EXPECT_TRUE(blank());
    // The line runs at 45 degrees, yet location 0 keeps its caption level: the angle is 0 and the
    // ink more than twice as wide as high.
    styleman->DrawLineCaption(*view, kX, kY, 1, 1, "HHHH");
    EXPECT_EQ(styleman->LastCaptionAngle, 0);
    const plat::Rect ink = inked();
    EXPECT_GT(ink.right - ink.left, 2 * (ink.bottom - ink.top));
}

TEST_F(Captions, AnAboveCaptionOfALineRunningRightToLeftIsUprightAndAbove) {
    cap().location = 3;
    // The direction (-1, 0) is half a turn, which would stand the text on its head, so the angle
    // becomes 0.
    styleman->DrawLineCaption(*view, kX, kY, -1, 0, "HHHH");
    EXPECT_EQ(styleman->LastCaptionAngle, 0);
    const plat::Rect ink = inked();
    EXPECT_LE(ink.bottom, kY);
    EXPECT_GT(ink.right - ink.left, 2 * (ink.bottom - ink.top));
    paint(kWhite);
    // Above and below are meant on the page: the flip that keeps the text upright does not swap
    // the sides, for location 4 any more than for 3.
    cap().location = 4;
    styleman->DrawLineCaption(*view, kX, kY, -1, 0, "HHHH");
    EXPECT_GE(inked().top, kY);
}

TEST_F(Captions, ALineCaptionTurnsWithTheLine) {
    cap().location = 2;
    // With y growing downward, (0, 1) runs down the page, a quarter turn clockwise.
    styleman->DrawLineCaption(*view, kX, kY, 0, 1, "HHHHHH");
    EXPECT_NEAR(styleman->LastCaptionAngle, kPi / 2, 1e-9);
    const plat::Rect ink = inked();
    EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left));
}

TEST_F(Captions, ATurnBeyondAQuarterKeepsTheTextUprightAndTurnsThePanelFully) {
    withPanel(TrectPanel::kRectangular, 100);
    styleman->DrawCaption(*view, kX, kY, TcaptionDraw::kNoTip, 0, 100 * kPi / 180, "HHHH");
    // The recorded angle is the full 100 degrees asked for, although the text itself is turned by
    // 100 - 180 = -80 to stay readable.
    EXPECT_NEAR(styleman->LastCaptionAngle, 100 * kPi / 180, 1e-9);
    const plat::Bitmap turned = copy();
    paint(kWhite);
    styleman->DrawCaption(*view, kX, kY, TcaptionDraw::kNoTip, 0, -80 * kPi / 180, "HHHH");
    // The same text and the same rectangle; its border may be walked the other way round.
    EXPECT_LT(differing(turned), 20);
    paint(kWhite);
    styleman->DrawCaption(*view, kX, kY, TcaptionDraw::kNoTip, 0, 80 * kPi / 180, "HHHH");
    // The control: 80 degrees leans the other way, so a large difference shows that the comparison
    // above can tell two drawings apart.
    EXPECT_GT(differing(turned), 200);
}

TEST_F(Captions, LoadWithoutAPartResetsThePlacement) {
    TcaptionDraw c;
    c.location = 5;
    c.hjustify = 2;
    c.rotation = 3;
    // Without a part the drawer falls back to location 1, centred and unturned, with no symbol,
    // whatever was set on it before.
    c.load(nullptr);
    EXPECT_EQ(c.location, 1);
    EXPECT_EQ(c.hjustify, 0);
    EXPECT_EQ(c.rotation, 0);
    EXPECT_EQ(c.symbol().symbolType, "none");
    c.setcaption("one\ntwo");
    EXPECT_EQ(c.getcaption(), "one\ntwo");
    EXPECT_FALSE(c.justSymbol);
}

TEST_F(Captions, ASplitCircleShowsTheFirstLineAndThePendingAreaInHectares) {
    cap().setProperty("symbol.size", "10");
    cap().symbol->symbolType = "split circle";
    cap().symbol->symb.uid = 20;
    styleman->pendingArea = 7300;
    styleman->DrawCaption(*view, kX, kY, TcaptionDraw::kNoTip, 0, "Arial\nignored");
    // Set back by hand, as the TearDown of this fixture does not do it; the draw has already put
    // the number into the symbol, so the checks below no longer need it.
    styleman->pendingArea = 0;
    // The first line of the caption ends up in fontname and the second is dropped. The area goes
    // into ch: 7300 / 10000 = 0.73, a hectare being 10000 square metres.
    EXPECT_EQ(cap().symbol->symb.fontname, "Arial");
    EXPECT_EQ(cap().symbol->symb.ch, "0.73");
    EXPECT_GT(inkOf(kSilver).right, 0);
}
