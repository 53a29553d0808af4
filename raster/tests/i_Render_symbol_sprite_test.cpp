// Symbol sprites: laid, they leave the pixels and the canvas state that drawing the symbol
// element by element leaves, over every plain element kind, sizes, rotations, pixel
// parities, backgrounds, the surface's edges and clips; a sprite is drawn once for its place
// and colour, blended pixels once more for each grey under them, and refused where it cannot
// stand in for the drawing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/region.h"
#include "raster/i_Render_symbol.h"
#include "raster/i_Render_symbol_sprite.h"
#include "raster/tests/draw_fixture.h"
#include "style/i_symbol.h"
#include "style/i_symbol_element.h"

namespace symbolSpriteTests {

// Tests the laying of symbol pictures at two levels. SpriteComparison plots the same symbols
// through two renderers onto two equal screens and compares pixels and canvas state after each
// plot, the renderer without sprites being the reference. SymbolSprites calls TsymbolSprites
// directly with small drawers of its own: the result of plot tells laid from refused, and the
// count in draws tells how often a picture had to be made. A picture is made only at the second
// plot of its place, so the order of the points and cases in the tables is part of the test.
constexpr int kRed = 0x0000FF, kGreen = 0x00FF00, kMauve = 0xC080A0;

using Tmaker = std::function<void(Tsymbol&)>;

// Appends an element and returns a reference to it, so the caller can fill in the fields its kind
// needs. The size is the width of the pen.
Telement& add(Tsymbol& s, int kind, double size = 8) {
    Telement& e = s.element(s.add());
    e.obType = kind;
    e.size = size;
    return e;
}

// The symbols compared: every plain kind with the pens, fills, turns, repeats and anchors
// that change how it is drawn, and one with a text, which is never laid.
const std::vector<std::pair<std::string, Tmaker>>& symbols() {
    // Built once and shared by the tests. The list holds makers and not symbols because plotting
    // can write into a symbol, as when it holds the repeats to their range, and each comparison
    // needs untouched ones.
    static const std::vector<std::pair<std::string, Tmaker>> made = {
        {"five elements",
         [](Tsymbol& s) {
             add(s, Telement::kCircle).width = 180;
             add(s, Telement::kPolygon).xy = {{{-60, -60}, {0, 80}, {60, -60}, {-60, -60}}};
             add(s, Telement::kLine).xy = {{{-90, 0}, {90, 0}}};
             Telement& box = add(s, Telement::kRectangle);
             box.width = box.height = 60;
             Telement& oval = add(s, Telement::kEllipse);
             oval.width = 120;
             oval.height = 40;
         }},
        {"disc without elements", [](Tsymbol&) {}},
        {"circle off the point, fixed colours",
         [](Tsymbol& s) {
             Telement& c = add(s, Telement::kCircle, 15);
             c.cx = 35;
             c.cy = -17.5;
             c.width = 50;
             c.linecolour = kGreen;
             c.fillcolour = kMauve;
         }},
        {"circle centred on half pixels",  // at size 26.25, an eighth, half a pixel off both ways
         [](Tsymbol& s) {
             Telement& c = add(s, Telement::kCircle, 2);
             // The symbol square is 210 units, so at size 26.25 a unit is 26.25 / 210 = 0.125
             // pixels: the centre moves 4 x 0.125 = 0.5 pixels one way and 12 x 0.125 = 1.5 the
             // other.
             c.cx = 4;
             c.cy = 12;
             c.width = 70;
         }},
        {"open circle", [](Tsymbol& s) {
             Telement& c = add(s, Telement::kCircle, 0.5);
             c.width = 150;
             c.transparent = true;
         }},
        {"thin and unoutlined lines",
         [](Tsymbol& s) {
             // One element with two separate paths. At size 20 the pen is 0.4 x 20 / 210, about
             // 0.04 pixels, far below the one pixel a thin line still draws.
             add(s, Telement::kLine, 0.4).xy = {{{-80, -70}, {75, 33}}, {{10, 90}, {-40, -90}}};
             // Size 0 means no outline, so the edge of this polygon comes from its fill alone.
             add(s, Telement::kPolygon, 0).xy = {{{-30, -30}, {30, -30}, {0, 45}}};
         }},
        {"wide open polygon",
         [](Tsymbol& s) {
             Telement& p = add(s, Telement::kPolygon, 24);
             p.xy = {{{-70, -50}, {-10, 70}, {65, 10}, {20, -80}}};
             p.transparent = true;
         }},
        {"polygon without points", [](Tsymbol& s) { add(s, Telement::kPolygon); }},
        {"turned rectangle",
         [](Tsymbol& s) {
             Telement& r = add(s, Telement::kRectangle, 6);
             r.width = 130;
             r.height = 50;
             r.cx = 10;
             r.cy = 20;
             r.frotation = 0.4;
             r.fillcolour = kGreen;
         }},
        {"repeated turned ellipse",
         [](Tsymbol& s) {
             Telement& e = add(s, Telement::kEllipse, 10);
             e.width = 90;
             e.height = 30;
             e.cx = 40;
             e.frotation = 1.1;
             // Three copies a third of a turn apart. The centre lies 40 units off the origin, so
             // each copy lands in a place of its own.
             e.repeats = 3;
         }},
        {"anchored",
         [](Tsymbol& s) {
             s.anchorx = 30;
             s.anchory = -45;
             Telement& r = add(s, Telement::kRectangle, 3);
             r.width = 80;
             r.height = 40;
         }},
        {"repeats held to 360", [](Tsymbol& s) {
             Telement& l = add(s, Telement::kLine, 2);
             l.xy = {{{0, 0}, {0, 95}}};
             // Plotting stores the held count, 360, back into the element; compareAll checks that
             // both renderers do so.
             l.repeats = 1000;
         }},
        {"with a text",
         [](Tsymbol& s) {
             add(s, Telement::kCircle).width = 60;
             Telement& t = add(s, Telement::kText);
             // The text keeps the whole symbol from being laid, the circle included, so here both
             // renderers draw element by element.
             t.text = "A";
         }},
    };
    return made;
}

// The same draws on two screens, one laying sprites, the other drawing every element.
class SpriteComparison : public RasterTest {
protected:
    static constexpr int kW = 320, kH = 240;
    void SetUp() override {
        RasterTest::SetUp();
        fast = std::make_unique<Tscreen>(kW, kH, 0, 0, 1);
        slow = std::make_unique<Tscreen>(kW, kH, 0, 0, 1);
        // Makes this renderer the reference. In the background below, 7 shares no factor with 256,
        // so 256 neighbouring columns hold 256 different levels of blue.
        drawn.sprites = false;
        // A background of every level in each channel, for the pixels the drawing blends.
        for (Tscreen* screen : {fast.get(), slow.get()})
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    screen->bitmap.setPixel(x, y, (x * 7 % 256) << 16 | (y * 5 % 256) << 8 | (x * y) % 256);
    }
    // The screen fast belongs to laid and slow to drawn. Both pairs last for the whole test and
    // are never wiped, so each plot lands on what the earlier ones left.
    std::unique_ptr<Tscreen> fast, slow;
    TsymbolRender laid, drawn;

    // Compares whole rows of bytes first and looks at single pixels only in a row that differs, to
    // name the first one. A row whose bytes differ but whose pixel values agree passes.
    static ::testing::AssertionResult sameScreens(const Tscreen& a, const Tscreen& b) {
        for (int y = 0; y < kH; ++y) {
            // The width and pixel size of the first row measure the comparison, so both surfaces
            // must have the same size and format.
            const plat::Canvas::ScanRow ra = a.canvas->scanLine(y), rb = b.canvas->scanLine(y);
            if (std::memcmp(ra.bytes, rb.bytes, std::size_t(ra.width) * ra.pixelBytes) == 0) continue;
            for (int x = 0; x < kW; ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    return ::testing::AssertionFailure() << "pixel " << x << "," << y << ": " << std::hex
                                                         << a.pixel(x, y) << " laid, " << b.pixel(x, y) << " drawn";
        }
        return ::testing::AssertionSuccess();
    }
    // Compares what a drawing may leave behind for the next one: pen, brush, modes and transform.
    // The clip is not compared.
    static ::testing::AssertionResult sameState(const plat::Canvas& a, const plat::Canvas& b) {
        if (a.pen() == b.pen() && a.brushStyle() == b.brushStyle() && a.brushColour() == b.brushColour() &&
            a.stretchMode() == b.stretchMode() && a.graphicsMode() == b.graphicsMode() &&
            a.worldTransform() == b.worldTransform())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the canvas state differs";
    }

    // Every symbol at every size, rotation and position, drawn one over the other on both.
    void compareAll() {
        // The first four points plot each pair of x and y parities once, which is not yet enough
        // for a sprite. From (152, 122) on, parities come round again and the sprites made for
        // them can be laid.
        const std::vector<plat::Point> places = {
            {150, 120}, {151, 120}, {150, 121}, {151, 121},                      // inside, each parity
            {152, 122}, {97, 181}, {96, 183}, {153, 123}, {150, 120},            // and again
            {3, 120}, {317, 121}, {160, 2}, {161, 238}, {0, 0}, {319, 239},      // across the edges
            {-40, 100}, {400, 500},                                             // outside
            {45, 60}, {139, 99}, {185, 150}};                                   // about the clip's edges
        // For each symbol this makes 6 sizes x 5 rotations x 20 places = 600 plots on either
        // screen.
        for (const auto& [name, make] : symbols())
            for (const double size : {6.0, 20.0, 26.25, 33.3, 128.0, 129.0})
                for (const double rotation : {0.0, 30.0, 90.0, 212.5, -45.0}) {
                    // Two symbols from one maker, since plotting may change them: a shared one
                    // would reach the second renderer with its repeats already held by the first.
                    Tsymbol a, b;
                    make(a);
                    make(b);
                    for (const plat::Point& p : places) {
                        laid.PlotSymbol(*fast->canvas, a, p.x, p.y, size, rotation, kRed);
                        drawn.PlotSymbol(*slow->canvas, b, p.x, p.y, size, rotation, kRed);
                        SCOPED_TRACE(name + " at size " + std::to_string(size) + ", rotation " +
                                     std::to_string(rotation) + ", " + std::to_string(p.x) + "," +
                                     std::to_string(p.y));
                        // Checked after every plot, so the trace names the place that caused a
                        // difference. The assertion leaves compareAll at once, as later plots
                        // would only carry the difference on.
                        ASSERT_TRUE(sameScreens(*fast, *slow));
                        ASSERT_TRUE(sameState(*fast->canvas, *slow->canvas));
                    }
                    // A renderer that lays a picture must still leave the element as drawing
                    // would: 1000 repeats have to read 360 on both sides.
                    for (std::size_t i = 0; i < a.elements.size(); ++i)
                        EXPECT_EQ(a.elements[i]->repeats, b.elements[i]->repeats) << name;
                }
    }
};

TEST_F(SpriteComparison, LaidSymbolsLeaveTheDrawnPixelsAndState) { compareAll(); }

TEST_F(SpriteComparison, LaidSymbolsLeaveTheDrawnPixelsInsideClipsOfSeveralRectangles) {
    for (Tscreen* screen : {fast.get(), slow.get()}) {
        // The clip is a frame of 240 x 180 pixels with a hole of 40 x 40. The places around (150,
        // 120) lie in the hole, so a symbol of size 6 vanishes there while one of size 128 shows
        // all round it.
        screen->canvas->intersectClipRect({40, 30, 280, 210});
        screen->canvas->excludeClipRect({140, 100, 180, 140});
    }
    compareAll();
}

TEST_F(SpriteComparison, PreviewsLeaveTheDrawnPixels) {
    // Both renderers are switched, so drawing element by element stays the reference.
    laid.preview = drawn.preview = true;
    compareAll();
}

// The sprites on their own, with a drawer that counts its calls.
class SymbolSprites : public RasterTest {
protected:
    void SetUp() override {
        RasterTest::SetUp();
        screen = std::make_unique<Tscreen>(120, 90, 0, 0, 1);
        // The symbol is only what plot is asked about; the drawers below paint the same marks
        // whatever it holds. At the size of 20 used here, the box is 100 x 20 / 210, about 9.5
        // pixels wide.
        Telement& box = add(symbol, Telement::kRectangle);
        box.width = box.height = 100;
    }
    std::unique_ptr<Tscreen> screen;
    Tsymbol symbol;
    TsymbolSprites sprites;
    int draws = 0;
    // A 7 x 5 block about the point, with a pen left set.
    TsymbolSprites::Tdrawer block = [this](plat::Canvas& on, int x, int y) {
        ++draws;
        // The fill does not need this pen. It is a trace to look for afterwards: laying must leave
        // the same pen on the canvas as the drawing would.
        on.setPen(plat::roundPen(kGreen, 3));
        on.setBrushStyle(plat::BrushStyle::Solid);
        on.setBrushColour(kRed);
        on.fillRect({x - 3, y - 2, x + 4, y + 3});
        return true;
    };
    // Plots at a fixed size of 20. Without a drawer of its own a call uses block, which paints in
    // red whatever colour is passed.
    bool plot(int x, int y, double rotation = 0, TColor colour = kRed, const TsymbolSprites::Tdrawer* draw = nullptr) {
        return sprites.plot(*screen->canvas, symbol, colour, false, x, y, 20, rotation, draw ? *draw : block);
    }
};

TEST_F(SymbolSprites, ASpriteIsDrawnAtTheSecondPlotOfItsPlaceAndLaidAtEveryPixelOfItsParity) {
    struct Case {
        int x, y;
        double rotation;
        TColor colour;
        bool laid;
        int draws;  // in all, after the plot
    };
    // Each sprite costs two calls of the drawer. (30, 30) only notes the place, (50, 40) has the
    // same even parities and makes the sprite, and (52, 40) lays it again for nothing. (51, 40)
    // has an odd x and starts anew. Another rotation or colour does too, and the last case shows
    // the first sprite still kept: four sprites, 8 calls.
    for (const Case& c : {Case{30, 30, 0, kRed, false, 0}, Case{50, 40, 0, kRed, true, 2},
                          Case{52, 40, 0, kRed, true, 2}, Case{51, 40, 0, kRed, false, 2},
                          Case{53, 42, 0, kRed, true, 4}, Case{30, 30, 15, kRed, false, 4},
                          Case{30, 30, 15, kRed, true, 6}, Case{30, 30, 0, kGreen, false, 6},
                          Case{31, 31, 0, kGreen, false, 6}, Case{30, 30, 0, kGreen, true, 8},
                          Case{80, 60, 0, kRed, true, 8}}) {
        screen->bitmap.fill(kWhite);
        // Clears the pen, so that a pen found after the plot can only come from the plot.
        screen->canvas->setPen(plat::clearPen());
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        ASSERT_EQ(plot(c.x, c.y, c.rotation, c.colour), c.laid);
        EXPECT_EQ(draws, c.draws);
        if (!c.laid) {
            // A refused plot must leave the surface untouched, as the caller then draws the symbol
            // itself.
            EXPECT_EQ(screen->changed(), 0);
            continue;
        }
        EXPECT_EQ(screen->inkBox(), (plat::Rect{c.x - 3, c.y - 2, c.x + 4, c.y + 3}));
        // Red in the green cases too: the colour tells sprites apart, but block does not use it.
        EXPECT_EQ(screen->pixel(c.x, c.y), kRed);
        EXPECT_EQ(screen->canvas->pen(), plat::roundPen(kGreen, 3)) << "the pen the drawing left";
        EXPECT_EQ(screen->canvas->brushStyle(), plat::BrushStyle::Solid);
    }
}

TEST_F(SymbolSprites, PicturesThatReachOutOrFailAreRefusedAndNotDrawnAgain) {
    // Paints a row 42 pixels long, far beyond a symbol of size 20.
    const TsymbolSprites::Tdrawer reaching = [this](plat::Canvas& on, int x, int y) {
        ++draws;
        on.setBrushStyle(plat::BrushStyle::Solid);
        on.fillRect({x - 2, y, x + 40, y + 1});
        return true;
    };
    const TsymbolSprites::Tdrawer failing = [this](plat::Canvas& on, int x, int y) {
        ++draws;
        on.fillRect({x - 1, y - 1, x + 1, y + 1});
        return false;
    };
    int rotation = 0;
    for (const TsymbolSprites::Tdrawer* draw : {&reaching, &failing}) {
        draws = 0;
        ++rotation;  // a place of its own for each
        for (int k = 0; k < 3; ++k) EXPECT_FALSE(plot(40, 40, rotation, kRed, draw));
        // The first of the three plots draws nothing and the third finds the refusal. The failing
        // drawer stops the work at its first call, the reaching one is called twice before its
        // picture is refused.
        EXPECT_EQ(draws, draw == &failing ? 1 : 2) << "drawn at the second plot only, the refusal kept";
        EXPECT_EQ(screen->changed(), 0);
    }
}

// Drawings that mix with what lies under them (an inverting fill, a blend at 40 %) leave
// over every background what they leave drawn straight onto it; each grey met under a
// blended channel is drawn over once. Over a see-through pixel nothing is laid.
TEST_F(SymbolSprites, BlendedPixelsTakeWhatTheDrawingLeavesOverTheirBackground) {
    plat::Bitmap flat(8, 8);
    flat.fill(kMauve);
    const plat::Canvas tint(flat);
    const TsymbolSprites::Tdrawer inverting = [this](plat::Canvas& on, int x, int y) {
        ++draws;
        on.setBrushStyle(plat::BrushStyle::Solid);
        // The mode is switched off again before returning, so the drawing leaves no inverting
        // canvas behind.
        on.setInvertMode(true);
        on.polygon({{x - 3, y - 3}, {x + 3, y - 3}, {x, y + 3}});
        on.setInvertMode(false);
        return true;
    };
    const TsymbolSprites::Tdrawer blending = [&](plat::Canvas& on, int x, int y) {
        ++draws;
        // 102 of 255 is 40 %: red 160 of the tint over grey 128 gives about 128 + 0.4 x 32 = 141.
        on.alphaBlend({x - 2, y - 1, x + 3, y + 4}, tint, {0, 0, 5, 5}, 102);
        return true;
    };
    const auto grey = [](int level) { return level << 16 | level << 8 | level; };
    const auto background = [&](Tscreen& s, int level) {
        s.bitmap.fill(grey(level));
        for (int x = 0; x < 120; ++x) s.bitmap.setPixel(x, 30, 0x10C0F0);  // three channels of their own
    };
    struct Case {
        int x, y, level, draws;  // in all, after the plot
    };
    for (const TsymbolSprites::Tdrawer* draw : {&inverting, &blending}) {
        draws = 0;
        const double rotation = draw == &inverting ? 1 : 2;  // a place of its own for each
        // (60, 40) costs two calls for the sprite and one for grey 128. Level 37 adds one more.
        // Row 30 holds the channels 16, 192 and 240, three new greys, which makes 7; after that
        // every level is known and the count stays.
        for (const Case& c : {Case{40, 40, 128, 0}, Case{60, 40, 128, 3}, Case{40, 60, 128, 3}, Case{40, 60, 37, 4},
                              Case{60, 30, 37, 7}, Case{70, 30, 128, 7}, Case{80, 30, 37, 7}}) {
            background(*screen, c.level);
            Tscreen straight(120, 90, 0, 0, 1);
            background(straight, c.level);
            // Drawing straight onto the reference also counts in draws, so the count is put back
            // before plot is judged.
            const int before = draws;
            (*draw)(*straight.canvas, c.x, c.y);
            draws = before;
            SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " over " + std::to_string(c.level));
            EXPECT_EQ(plot(c.x, c.y, rotation, kRed, draw), c.draws > 0);
            EXPECT_EQ(draws, c.draws);
            // Only the first case is not laid, and the screen then lacks the drawing the reference
            // has.
            if (c.draws == 0) continue;
            for (int y = 0; y < 90; ++y)
                for (int x = 0; x < 120; ++x) ASSERT_EQ(screen->pixel(x, y), straight.pixel(x, y)) << x << "," << y;
        }
    }
    background(*screen, 37);
    // The fourth byte of pixel (60, 60), inside the 5 x 5 blend. The sprite and all greys of this
    // background are already known, so only this pixel stands in the way.
    screen->canvas->scanLine(60).bytes[4 * 60 + 3] = 0;  // see-through under the blend
    std::vector<int> before;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x) before.push_back(screen->pixel(x, y));
    EXPECT_FALSE(plot(60, 60, 2, kRed, &blending));
    std::vector<int> after;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x) after.push_back(screen->pixel(x, y));
    // The whole surface is compared, so a blend begun before the refusal would show.
    EXPECT_EQ(after, before);
}

TEST_F(SymbolSprites, NothingIsLaidWhereTheDrawingWouldDoMoreThanCopyPixels) {
    struct Case {
        std::string what;
        std::function<void(plat::Canvas&, Tsymbol&)> set;
        // The defaults put the symbol near the middle of a 120 x 90 bitmap, so a case names only
        // what it changes.
        int x = 60, y = 45;
        double size = 20;
        plat::PixelFormat format = plat::PixelFormat::pf32bit;
    };
    const auto none = [](plat::Canvas&, Tsymbol&) {};
    // At size 20 a symbol reaches 10 pixels from its point: from x = 5 past the left edge, from y
    // = 86 to 96 on a surface 90 high, and from x = 60 to 70 where the clip ends at 64.
    const std::vector<Case> cases = {
        {"across the left edge", none, 5},
        {"across the bottom edge", none, 60, 86},
        {"across the clip", [](plat::Canvas& c, Tsymbol&) { c.intersectClipRect({0, 0, 64, 90}); }},
        {"a transformed canvas", [](plat::Canvas& c, Tsymbol&) { c.setWorldTransform({1, 0, 0, 1, 2, 0}); }},
        {"an inverting canvas", [](plat::Canvas& c, Tsymbol&) { c.setInvertMode(true); }},
        {"a 24-bit surface", none, 60, 45, 20, plat::PixelFormat::pf24bit},
        {"a text element", [](plat::Canvas&, Tsymbol& s) { add(s, Telement::kText).text = "A"; }},
        {"a named symbol without elements",
         [](plat::Canvas&, Tsymbol& s) {
             s.elements.clear();
             s.fname = "empty";
         }},
        {"a size beyond the largest", none, 60, 45, TsymbolSprites::kLargestSize + 1},
    };
    for (const Case& c : cases) {
        plat::Bitmap bitmap(120, 90);
        bitmap.setPixelFormat(c.format);
        bitmap.fill(kWhite);
        plat::Canvas canvas(bitmap);
        Tsymbol s;
        add(s, Telement::kRectangle).width = 100;
        c.set(canvas, s);
        TsymbolSprites fresh;
        EXPECT_FALSE(fresh.plot(canvas, s, kRed, false, c.x, c.y, c.size, 0, block)) << c.what;
        EXPECT_EQ(draws, 0) << c.what;
        int changed = 0;
        // The mask drops the top byte, leaving the three colour channels to compare with white.
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x) changed += (bitmap.pixel(x, y) & 0xFFFFFF) != kWhite;
        EXPECT_EQ(changed, 0) << c.what;
    }
}

}  // namespace symbolSpriteTests
