// Objects drawn by the style manager through a view: polygon fills by path, ring outlines,
// clips, selection, vertex editing, ghosts, direction ticks and points.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_view.h"
#include "foundation/testing/report_recorder.h"
#include "platform/region.h"
#include "platform/testing/colours.h"
#include "style/i_style_frame.h"
#include "style/i_style_linedraw.h"
#include "style/i_styledef.h"
#include "style/i_symbol.h"
#include "style/i_symboldraw.h"
#include "style/i_textdraw.h"
#include "style/tests/drawing_fixture.h"

namespace {

// The manager's drawing switches and symbol plotter, back to plain drawing after each test.
class SwitchesGuard {
public:
    // The switches sit in the shared manager and would otherwise carry over into the next test. A
    // destructor does this even when an ASSERT leaves the test body early.
    ~SwitchesGuard() {
        TstyleMan& sm = *styleman;
        sm.selected = sm.selectedShowVertices = sm.ghost = false;
        sm.showvertices = 0;
        // The mask and the plotter belong to a test body: the manager holds a pointer to the one
        // and a callable that may refer to locals of the other, and both are gone by now.
        sm.clipR = nullptr;
        sm.onSymbolDraw = nullptr;
        sm.setStyleDef(nullptr);
    }
};

// Fixture for drawing whole objects through the manager. sd is the current style, the view
// supplies scale, box and canvas, and the helpers make the manager draw into bm, which the test
// reads afterwards. State stays between draws within one test, so loops repaint the bitmap and,
// where the style changes, clear sd first.
class Objects : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        view = std::make_unique<Tview>();
        // At one pixel a millimetre, the widths given in styles read directly as pixels.
        view->setppmm(1.0);
        view->box = {0, 0, kWidth, kHeight};
        styleman->setStyleDef(&sd);
    }

    // The screen box of the points, as the view leaves it after converting them.
    void boxOf(const Tpoints& a) {
        // The box grows from the first point, so there must be at least one; polygon() skips this
        // call for an empty list.
        view->xyBox = {a[0].x, a[0].y, a[0].x, a[0].y};
        for (const TPoint& p : a) {
            view->xyBox.left = std::min(view->xyBox.left, p.x);
            view->xyBox.top = std::min(view->xyBox.top, p.y);
            view->xyBox.right = std::max(view->xyBox.right, p.x);
            view->xyBox.bottom = std::max(view->xyBox.bottom, p.y);
        }
    }
    template <typename Draw>
    void onCanvas(Draw draw) {
        plat::Canvas canvas(bm);
        // The view only borrows the canvas, which ends with this function, so the pointer is taken
        // back before returning.
        view->canvas = &canvas;
        draw();
        view->canvas = nullptr;
    }
    void polygon(const Tpoints& a, const TiList& polys = {}) {
        if (!a.empty()) boxOf(a);
        onCanvas([&] { styleman->Polygon(*view, a, polys); });
    }
    void polyline(const Tpoints& a, bool closed = false) {
        onCanvas([&] { styleman->Polyline(*view, a, closed); });
    }
    // Takes the size from the bitmap itself, so the count also holds where a fixture has resized
    // it.
    int count(TColor colour) const {
        int n = 0;
        for (int y = 0; y < bm.height(); ++y)
            for (int x = 0; x < bm.width(); ++x) n += bm.pixel(x, y) == colour;
        return n;
    }
    // Adds to whatever sd already holds; a case that needs a fresh style has to call sd.clear()
    // first.
    void style(std::initializer_list<std::pair<const char*, const char*>> lines) {
        for (const auto& [key, value] : lines) sd.setProperty(key, value);
    }

    // A closed square ring from (20, 10) to (60, 40).
    const Tpoints square{{20, 10}, {60, 10}, {60, 40}, {20, 40}, {20, 10}};
    // Members are destroyed in reverse order, so the manager is reset after sd and the view are
    // gone.
    SwitchesGuard switches;
    Tstyledef sd;
    std::unique_ptr<Tview> view;  // made once the services run
};

TEST_F(Objects, PolygonsOfThreeScreenPointsOrFewerAreOneBlackPixel) {
    const Tpoints points{{30, 20}, {50, 20}, {40, 30}};
    for (std::size_t n = 0; n <= 3; ++n) {
        bm.fill(kWhite);
        // Takes the first n points. From one to three of them give a single pixel at the first
        // point, and none gives nothing.
        polygon(Tpoints(points.begin(), points.begin() + n));
        EXPECT_EQ(inked(), n == 0 ? 0 : 1) << n;
        if (n > 0) {
            EXPECT_EQ(bm.pixel(30, 20), kBlack) << n;
        }
    }
}

TEST_F(Objects, TheFillPathFollowsOpacityTypeAndEdge) {
    struct Case {
        const char* opacity;
        TColor inside;  // -1: blended, neither white nor the colour
    } cases[] = {
        {"0", kWhite},
        {"40", -1},
        {"100", TColor(Tos::FadeColour(0xFFFFFF, kRed, 50))},
    };
    for (const Case& c : cases) {
        bm.fill(kWhite);
        // Properties of the previous case would otherwise remain, since style() only adds to them.
        sd.clear();
        style({{"fill.type", "solid"}, {"fill.colour", "255,0,0:50"}, {"fill.opacity", c.opacity}});
        polygon(square);
        // A translucent fill over white has no exact expected value here; it only has to differ
        // from both bare white and the full fill colour.
        if (c.inside >= 0) {
            EXPECT_EQ(bm.pixel(40, 25), c.inside) << c.opacity;
        } else {
            EXPECT_NE(bm.pixel(40, 25), kWhite);
            EXPECT_NE(bm.pixel(40, 25), TColor(Tos::FadeColour(0xFFFFFF, kRed, 50)));
        }
        // x 20 is the ring's left side, so the outline must show at each opacity, even where
        // nothing is filled.
        EXPECT_EQ(bm.pixel(20, 25), kBlack) << c.opacity << ": the outline";
        EXPECT_EQ(bm.pixel(10, 25), kWhite) << c.opacity;
    }
}

TEST_F(Objects, ARingOfOneScreenPointIsSkippedAndTheNextStartsAtItsOwnPoint) {
    // Without a fill, pixels inside the rings can be coloured only by a stray line.
    style({{"fill.opacity", "0"}});
    Tpoints a = square;
    a.push_back({70, 50});
    for (const TPoint& p : Tpoints{{80, 10}, {110, 10}, {110, 50}, {80, 50}, {80, 10}}) a.push_back(p);
    // The counts split the 11 points into a ring of five, the lone point and another ring of five.
    // Skipping the lone point must still move past it, or the last ring would begin one point too
    // early.
    polygon(a, {5, 1, 5});
    EXPECT_EQ(bm.pixel(70, 50), kWhite);
    EXPECT_EQ(row(10, 80, 110), std::string(31, '#'));
    EXPECT_EQ(column(110, 10, 50), std::string(41, '#'));
    // This pixel is the exact middle between the lone point (70, 50) and the next ring's start
    // (80, 10), where a line joining them would pass.
    EXPECT_EQ(bm.pixel(75, 30), kWhite) << "no line from the lone point";
}

TEST_F(Objects, AnOutsideEdgeIsClippedToTheOutsideAndNeedsARegion) {
    style({{"fill.opacity", "0"}, {"fill.edge width", "4"}, {"fill.edge out", "yes"},
           {"fill.edge colour", "0,0,255"}, {"fill.edge opacity", "100"}});
    polygon(square);
    // The ring's left side is at x 20, so x 18 is two pixels outside it and x 22 two pixels
    // inside.
    EXPECT_NE(bm.pixel(18, 25), kWhite) << "the band outside";
    EXPECT_EQ(bm.pixel(22, 25), kWhite) << "nothing inside";

    // Collinear points enclose no pixel: with an outside edge nothing is drawn, not even
    // the outline, which a polygon without edge still gets.
    const Tpoints flat{{20, 30}, {60, 30}, {40, 30}, {20, 30}};
    for (const bool edge : {true, false}) {
        bm.fill(kWhite);
        sd.clear();
        style({{"fill.opacity", "0"}, {"fill.edge out", "yes"}, {"fill.edge width", edge ? "4" : "0"}});
        polygon(flat);
        // The two cases differ only in the width of the edge: with 4 the bitmap must stay white,
        // with 0 the outline must appear.
        EXPECT_EQ(inked() > 0, !edge) << edge;
    }
}

TEST_F(Objects, ASelectedPolygonShowsABandJustInsideAndIsUnselectedAfter) {
    for (const char* opacity : {"100", "40"}) {
        bm.fill(kWhite);
        sd.clear();
        // A white fill on a white bitmap leaves the yellow of the band as the colour to look for
        // inside; both an opaque and a translucent fill have to show it.
        style({{"fill.colour", "255,255,255"}, {"fill.opacity", opacity}});
        // Set again in each pass, because drawing the polygon switches it off.
        styleman->selected = true;
        polygon(square);
        // From the left side at x 20, x 22 lies within the band, x 26 is past its width and x 17
        // is outside the ring.
        EXPECT_EQ(bm.pixel(22, 25), kYellow) << opacity;
        EXPECT_NE(bm.pixel(26, 25), kYellow) << opacity << ": about 4 pixels wide";
        EXPECT_NE(bm.pixel(17, 25), kYellow) << opacity << ": clipped to the inside";
        EXPECT_EQ(bm.pixel(20, 25), kBlack) << opacity << ": the outline over it";
        EXPECT_FALSE(styleman->selected) << opacity;
    }
}

TEST_F(Objects, VertexEditingShowsADottedBlueLineAndRedSquaresInsteadOfTheStyle) {
    // With both switches on, the vertices take the place of the yellow band that selected alone
    // would give.
    styleman->selected = styleman->selectedShowVertices = true;
    polygon(square);  // the default fill: translucent, through the fill drawer
    EXPECT_EQ(bm.pixel(40, 25), kWhite) << "no fill";
    EXPECT_EQ(count(kYellow), 0);
    // Starting at x 24 keeps clear of the red square on the corner at 20. The phase of the dots is
    // left open, so either alternation passes.
    const std::string dots = row(10, 24, 31, kBlue);
    EXPECT_TRUE(dots == "#.#.#.#." || dots == ".#.#.#.#") << dots;
    for (const TPoint& corner : Tpoints{{20, 10}, {60, 10}, {60, 40}, {20, 40}}) {
        // Each square shows three red pixels in the rows above and below its corner, and the row
        // two below must be free of red.
        EXPECT_EQ(row(corner.y - 1, corner.x - 2, corner.x + 2, kRed), ".###.");
        EXPECT_EQ(row(corner.y + 1, corner.x - 2, corner.x + 2, kRed), ".###.");
        EXPECT_EQ(row(corner.y + 2, corner.x - 2, corner.x + 2, kRed), ".....");
    }
}

TEST_F(Objects, AGhostPolygonIsTintedHalfTowardPaleGreyWithADottedOutline) {
    // An opaque red style makes the check strict: if the ghost did not replace the style's colour,
    // red would show.
    style({{"fill.colour", "255,0,0"}, {"fill.opacity", "100"}});
    styleman->ghost = true;
    polygon(square);
    // Two steps a channel are allowed, so the check does not hang on how the blend rounds.
    EXPECT_LE(golden::channelGap(bm.pixel(40, 25), 0xF2F2F2), 2) << std::hex << bm.pixel(40, 25);
    const std::string dots = row(10, 24, 31, styleman->ghostcolour);
    EXPECT_TRUE(dots == "#.#.#.#." || dots == ".#.#.#.#") << dots;
}

TEST_F(Objects, TheMaskClipsTheFill) {
    // The manager takes the mask's address, so the region has to live until the polygon is drawn.
    const plat::Region mask(plat::Rect{0, 0, 40, kHeight});
    styleman->clipR = &mask;
    style({{"fill.colour", "255,0,0"}, {"fill.opacity", "40"}});
    polygon(square);
    // The square spans x 20 to 60 and the mask ends at 40, so x 30 is filled and x 50, though
    // inside the ring, is not.
    EXPECT_NE(bm.pixel(30, 25), kWhite);
    EXPECT_EQ(bm.pixel(50, 25), kWhite);
}

// A 24-bit surface takes the fill through the polygon's region; a 32-bit one has it laid
// straight into its pixels. Both show the same pixels, with the clip the fill leaves for the
// outline and the next polygon, over a canvas clip the fill replaces.
TEST_F(Objects, TranslucentFillsMatchOnSurfacesOfBothDepths) {
    // The union is not a rectangle: above row 20 it stops at x 70, while the rows from 20 to 44
    // run the full width, so the extent that may be filled changes from row to row.
    const plat::Region mask = plat::Region::combined(plat::Region(plat::Rect{0, 0, 70, kHeight}),
                                                     plat::Region(plat::Rect{0, 20, kWidth, 45}), plat::rgnOr);
    const plat::Region before(plat::Rect{30, 0, 50, 20});
    // The shapes include a notch, a hole made by a second ring, corners with negative coordinates,
    // sides that cross each other and a square of a single pixel's width.
    const std::vector<std::pair<Tpoints, TiList>> polygons = {
        {{{10, 5}, {70, 5}, {70, 50}, {50, 50}, {50, 20}, {30, 20}, {30, 50}, {10, 50}, {10, 5}}, {}},
        {{{40, 2}, {110, 2}, {110, 55}, {40, 55}, {40, 2}, {60, 15}, {90, 15}, {90, 40}, {60, 40}, {60, 15}}, {5, 5}},
        {{{-15, -10}, {25, -10}, {35, 30}, {-15, 25}, {-15, -10}}, {}},
        {{{90, 30}, {140, 25}, {130, 80}, {95, 70}, {90, 30}}, {}},
        {{{5, 40}, {115, 58}, {115, 40}, {5, 58}, {5, 40}}, {}},
        {{{100, 10}, {101, 10}, {101, 11}, {100, 11}, {100, 10}}, {}},
    };
    // Draws all the polygons one after another on one canvas, so a clip wrongly left behind by one
    // shows up in the next.
    const auto drawn = [&](plat::PixelFormat format, const plat::Region* clip) {
        bm.setPixelFormat(format);
        // Nearly every pixel gets its own ground colour. A blend that goes wrong in one channel,
        // or reads the wrong pixel, then shows up, which it might not over plain white.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) bm.setPixel(x, y, (x * 37 + y * 5) % 256 | (x * y) % 256 << 8 | (255 - x) << 16);
        styleman->clipR = clip;
        onCanvas([&] {
            // If the fill kept this small clip instead of replacing it, most of the polygons would
            // be cut away.
            view->canvas->selectClipRegion(before, plat::rgnCopy);
            for (const auto& [a, polys] : polygons) {
                boxOf(a);
                styleman->Polygon(*view, a, polys);
            }
        });
        // Both results end up in the same 24-bit format, so the comparison is of colours and not
        // of pixel layouts.
        plat::Bitmap copy = bm;
        copy.setPixelFormat(plat::PixelFormat::pf24bit);
        return copy;
    };
    // The opacities go from 1 to 99, leaving out the fully clear and fully opaque cases. The cast
    // in the innermost loop is needed because a braced list must have elements of one type, and
    // nullptr and &mask differ.
    for (const char* opacity : {"1", "40", "60", "99"})
        for (const char* colour : {"0,255,0", "255,255,255", "0,0,0", "200,30,255:70"})
            for (const plat::Region* clip : {static_cast<const plat::Region*>(nullptr), &mask}) {
                sd.clear();
                style({{"fill.type", "solid"}, {"fill.colour", colour}, {"fill.opacity", opacity}});
                const plat::Bitmap want = drawn(plat::PixelFormat::pf24bit, clip);
                const plat::Bitmap got = drawn(plat::PixelFormat::pf32bit, clip);
                int differing = 0;
                for (int y = 0; y < kHeight; ++y)
                    for (int x = 0; x < kWidth; ++x) differing += got.pixel(x, y) != want.pixel(x, y);
                // Counting first gives one failure for each combination and not one for each
                // pixel.
                EXPECT_EQ(differing, 0) << opacity << " %, colour " << colour << (clip ? ", masked" : "");
            }
}

// A ring filled solid and opaque under a line sets the pixels of the fill with no pen and
// then the line drawn along the ring on its own, on surfaces of both depths: wide plain lines
// (which a 24-bit canvas fills and outlines in one pass), a hairline, dashes, a centre line,
// and rings past the surface's edge.
TEST_F(Objects, AFilledRingSetsThePixelsOfItsFillAndThenItsLine) {
    using Lines = std::vector<std::pair<const char*, const char*>>;
    // These lines are added after the common properties, so a case can override the black line
    // colour, as the blue one does.
    const std::pair<const char*, Lines> lines[] = {
        {"3 pixels", {{"line.width", "3"}}},
        {"6 pixels", {{"line.width", "6"}, {"line.colour", "0,0,255"}}},
        {"a hairline", {{"line.width", "1"}}},
        {"dashed", {{"line.width", "4"}, {"line.type", "dashed"}}},
        {"a centre line", {{"line.width", "6"}, {"line.centre.type", "solid"}, {"line.centre.width", "2"}}},
    };
    Tpoints field;
    // Runs to 19 inclusive, but k % 19 turns the last step into the first angle, so the ring
    // closes exactly on its starting point (82, 30).
    for (int k = 0; k <= 19; ++k) {
        const double a = 2 * 3.14159265358979 * (k % 19) / 19;
        field.push_back({int(std::lround(60 + 22 * std::cos(a))), int(std::lround(30 + 22 * std::sin(a)))});
    }
    const Tpoints rings[] = {
        square,
        field,
        {{10, 5}, {70, 5}, {70, 50}, {50, 50}, {50, 20}, {30, 20}, {30, 50}, {10, 50}, {10, 5}},
        {{5, 40}, {115, 58}, {115, 40}, {5, 58}, {5, 40}},
        {{-15, -10}, {25, -10}, {35, 30}, {-15, 25}, {-15, -10}},
    };
    // With apart set, the expected image is built by hand: the bare fill, then the line on top.
    // Otherwise the manager draws the polygon itself. Both use the same bitmap, so it is repainted
    // first and returned as a copy.
    const auto drawn = [&](plat::PixelFormat format, const Tpoints& a, bool apart) {
        bm.setPixelFormat(format);
        bm.fill(kWhite);
        if (!apart) {
            polygon(a);
            return bm;
        }
        boxOf(a);
        onCanvas([&] {
            plat::Canvas& canvas = *view->canvas;
            // Without a pen the fill draws no outline of its own, which would add pixels the line
            // is meant to account for.
            canvas.setPen(plat::clearPen());
            canvas.setBrushStyle(plat::BrushStyle::Solid);
            // Has to be the same colour as the fill set in the style below, or the two images
            // could not match.
            canvas.setBrushColour(kGreen);
            canvas.polygon(platPoints(a));
            TlineDraw line;
            // The drawer reads the same style the manager uses, so the line's width, dashes and
            // centre line are the same on both sides.
            line.load(&sd);
            line.Draw(canvas, a, true);
        });
        return bm;
    };
    for (const auto& [name, line] : lines)
        for (const plat::PixelFormat format : {plat::PixelFormat::pf24bit, plat::PixelFormat::pf32bit}) {
            sd.clear();
            style({{"fill.type", "solid"}, {"fill.colour", "0,255,0"}, {"fill.opacity", "100"}, {"line.colour", "0,0,0"}});
            // style() takes a braced list and the case holds a vector, so the properties are set
            // here one by one.
            for (const auto& [key, value] : line) sd.setProperty(key, value);
            for (const Tpoints& a : rings) {
                const plat::Bitmap want = drawn(format, a, true), got = drawn(format, a, false);
                int differing = 0, inked = 0;
                for (int y = 0; y < kHeight; ++y)
                    for (int x = 0; x < kWidth; ++x) {
                        differing += got.pixel(x, y) != want.pixel(x, y);
                        inked += want.pixel(x, y) != kWhite;
                    }
                EXPECT_EQ(differing, 0) << name << (format == plat::PixelFormat::pf24bit ? ", 24" : ", 32") << " bits, ring from "
                                        << a[0].x << "," << a[0].y;
                // Two blank bitmaps would also be equal; this makes sure that something was drawn.
                EXPECT_GT(inked, 100) << name;
            }
        }
}

TEST_F(Objects, ASelectedLineHasAYellowBandUnderTheStyledLine) {
    styleman->selected = true;
    polyline({{20, 30}, {100, 30}});
    // The band is seven pixels high, from row 27 to 33, and the gap at row 30 is the line drawn
    // over it.
    EXPECT_EQ(column(60, 27, 33, kYellow), "###.###");
    EXPECT_EQ(bm.pixel(60, 30), kBlack);
}

// Screen rows count downwards, so for travel to the right the tick lies below the line, at y 34.
// On the corner the two right-hand sides are down and left, and the tick runs between them through
// (38, 32). Where the path turns straight back the two directions cancel, and at a repeated point
// no tick is expected either.
TEST_F(Objects, DirectionTicksStandRightOfTheTravelWhereADirectionExists) {
    struct Case {
        const char* name;
        Tpoints a;
        bool closed;
        std::vector<TPoint> ticked;    // a pixel of a tick, near its vertex
        std::vector<TPoint> unticked;  // no tick here
    } cases[] = {
        {"open, left to right", {{20, 30}, {60, 30}}, false, {{20, 34}, {60, 34}}, {{20, 26}, {60, 26}}},
        {"straight back", {{20, 30}, {60, 30}, {20, 30}}, false, {{20, 34}, {20, 26}}, {{60, 34}, {60, 26}}},
        {"repeated point", {{20, 30}, {40, 30}, {40, 30}, {60, 30}}, false, {{20, 34}, {60, 34}}, {{40, 34}, {40, 26}}},
        {"corner", {{20, 30}, {40, 30}, {40, 50}}, false, {{38, 32}}, {{40, 26}}},
        // The first vertex of a ring has none; the last, at the same place, the bisector's.
        {"closed ring", square, true, {{22, 12}}, {{20, 13}, {20, 15}}},
    };
    for (const Case& c : cases) {
        bm.fill(kWhite);
        styleman->showvertices = 3;
        polyline(c.a, c.closed);
        // The ticked pixels must be blue and the others must not be, so a tick on the wrong side
        // of its vertex fails both checks.
        for (const TPoint& p : c.ticked) EXPECT_EQ(bm.pixel(p.x, p.y), kBlue) << c.name << " " << p.x << "," << p.y;
        for (const TPoint& p : c.unticked)
            EXPECT_NE(bm.pixel(p.x, p.y), kBlue) << c.name << " " << p.x << "," << p.y;
    }
}

// The answer is false in one case alone: a symbol part with no elements whose uid marks neither a
// font nor a bitmap symbol. The disc is drawn whatever the answer.
TEST_F(Objects, PointAnswersWhetherTheSymbolIsMeasurableAndDrawsTheSilverDisc) {
    struct Case {
        const char* name;
        bool part;
        int elements, uid;
        bool answer;
    } cases[] = {
        {"no style", false, 0, 0, true},
        {"a part without symbol", true, 0, 0, false},
        {"a symbol of one element", true, 1, 0, true},
        {"a font symbol", true, 0, Tsymbol::kFontSymbol, true},
        {"a bitmap symbol", true, 0, Tsymbol::kBitmapSymbol, true},
    };
    for (const Case& c : cases) {
        bm.fill(kWhite);
        sd.clear();
        // One side is made a std::string so that the text is compared; two plain character
        // pointers would compare addresses.
        styleman->setStyleDef(c.name == std::string("no style") ? nullptr : &sd);
        if (c.part) {
            sd.Symbol = std::make_unique<TSymbolData>();
            sd.Symbol->create(&sd);
            sd.Symbol->size = 12;
            for (int k = 0; k < c.elements; ++k) sd.Symbol->symb.add();
            // Font and bitmap symbols count as measurable through this number, even with no
            // elements.
            sd.Symbol->symb.uid = c.uid;
        }
        bool answer = false;
        onCanvas([&] { answer = styleman->Point(*view, 50, 30); });
        EXPECT_EQ(answer, c.answer) << c.name;
        EXPECT_EQ(bm.pixel(50, 30), kSilver) << c.name;
        // The extent was left by the draw just made, so the rim is looked for where the symbol
        // really ended.
        const int top = styleman->symbol().extent.top;
        int rim = 255;
        // Takes the darkest of three rows, as the rim may fall a pixel above or below the recorded
        // top.
        for (int y = top - 1; y <= top + 1; ++y) rim = std::min(rim, bm.pixel(50, y) & 0xFF);
        EXPECT_LT(rim, 0x80) << c.name << ": a dark rim";
    }
}

TEST_F(Objects, PointsReachThePlotterSizedForTheView) {
    view->setppmm(2.0);
    sd.Symbol = std::make_unique<TSymbolData>();
    sd.Symbol->create(&sd);
    sd.Symbol->size = 3;
    sd.Symbol->colour = kRed;
    struct Plotted {
        int x, y;
        double size;
        TColor colour;
    };
    // The handler copies the values out during the call, so nothing depends on the sender's state
    // afterwards.
    std::vector<Plotted> plotted;
    styleman->onSymbolDraw = [&](TsymbolDraw& sender) {
        plotted.push_back({sender.xi, sender.yi, sender.size, sender.colour});
    };
    onCanvas([&] { styleman->Point(*view, 50, 30); });
    // Stops the test here when nothing was plotted, because the lines below index the first entry.
    ASSERT_EQ(plotted.size(), 1u);
    EXPECT_EQ(plotted[0].x, 50);
    EXPECT_EQ(plotted[0].y, 30);
    // A size of 3 mm at 2 pixels a millimetre reaches the plotter as 6.
    EXPECT_EQ(plotted[0].size, 6.0);
    EXPECT_EQ(plotted[0].colour, kRed);
    EXPECT_EQ(inked(), 0) << "no disc beside the plotter";
}

// sd has no symbol part here, so the silver disc is drawn; the ring shows ten pixels above its
// centre.
TEST_F(Objects, ASelectedPointIsRingedInYellow) {
    styleman->selected = true;
    onCanvas([&] { styleman->Point(*view, 50, 30); });
    EXPECT_EQ(bm.pixel(50, 20), kYellow);
    EXPECT_EQ(bm.pixel(50, 30), kSilver);
}

TEST_F(Objects, TextObjectsTakeTheStyleGhostAndSelectionForOneDraw) {
    struct Case {
        const char* name;
        bool ghost, selected;
        TColor ink;
    } cases[] = {
        {"plain", false, false, kRed},
        {"ghost", true, false, styleman->ghostcolour},
        {"selected", false, true, TtextDraw::kYellow},
    };
    sd.Text = std::make_unique<TFontData>();
    sd.Text->create(&sd);
    sd.Text->colour = kRed;
    for (const Case& c : cases) {
        bm.fill(kWhite);
        // Both switches are written in each pass, so no case inherits the one before it.
        styleman->ghost = c.ghost;
        styleman->selected = c.selected;
        onCanvas([&] { styleman->TextObject(*view, {{60, 30}}, 30, 0, 0, 0, "HH", 0, {}); });
        // Counts only pixels of exactly the ink colour, so blended ones at the edges of the
        // letters do not help.
        EXPECT_GT(count(c.ink), 50) << c.name;
        // The selection must not stay on the text drawer, or the next text would be drawn as
        // selected too.
        EXPECT_FALSE(styleman->text().selected) << c.name;
    }
}

// Dark text at 60 % over white lets 40 % of 255 through, which is 102 or 0x66 in each channel. If
// the halo changed the opacity of the letter itself, the stem would come out darker or lighter.
TEST_F(Objects, TheTextObjectDrawerKeepsItsOpacityUnderAHalo) {
    sd.Text = std::make_unique<TFontData>();
    sd.Text->create(&sd);
    sd.Text->opacity = 60;
    sd.Text->effect = 4;  // a hard white halo
    onCanvas([&] { styleman->TextObject(*view, {{20, 50}}, 40, TtextDraw::kLeft, 100, 0, "I", 0, {}); });
    // Read after drawing, when the extent is that of the letter just drawn; the middle of its
    // width falls inside the stem of the I.
    const plat::Rect& ink = styleman->text().extent();
    // 40 % of the white beneath shows through the middle of the stem.
    EXPECT_LE(golden::channelGap(bm.pixel((ink.left + ink.right) / 2, 30), 0x666666), 3)
        << std::hex << bm.pixel((ink.left + ink.right) / 2, 30);
}

TEST_F(Objects, AShortTextObjectIsCentredOnItsPixel) {
    onCanvas([&] { styleman->TextObject(*view, 60, 30, 20, "HH"); });
    // The box starts inside out, so the first coloured pixel sets all four sides. If nothing is
    // drawn, right stays at -1 and the ASSERT below fails.
    plat::Rect ink{kWidth, kHeight, -1, -1};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (bm.pixel(x, y) != kWhite) ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x), std::max(ink.bottom, y)};
    ASSERT_GE(ink.right, 0);
    // The tolerances leave room for the spacing of the letters and the height of the font, which
    // need not be even around the ink.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 60, 2);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 30, 3);
}

TEST_F(Objects, OneDrawShowsOneFailureBoxAndLogsEvery) {
    TreportRecorder recorder;
    // Starts a draw and allows one failure box again; the second failure within the same draw adds
    // no report.
    styleman->beginDraw();
    styleman->drawFailed("TstyleMan poly c", "first");
    styleman->drawFailed("TstyleMan poly d", "second");
    ASSERT_EQ(recorder.reports.size(), 1u);
    // The report carries the first argument, which names the place, and not the detail passed as
    // the second.
    EXPECT_EQ(recorder.reports[0], (Treport{TreportKind::error, "TstyleMan poly c"}));
    styleman->beginDraw();
    styleman->drawFailed("Tstyleman.Point: b");
    // The new draw adds one report to the one already recorded, so two is the total and not the
    // count for this draw.
    EXPECT_EQ(recorder.reports.size(), 2u);
}

// A small map drawn as a layer draw loop draws it: per object its style selected, its world
// points converted by a view at 1:10000 and 4 pixels a millimetre, then the operation of its
// type.
class StyledMap : public Objects {
protected:
    void SetUp() override {
        Objects::SetUp();
        bm.setSize(200, 140);
        bm.fill(kWhite);
        view->setppmm(4.0);
        view->setscale(10000);  // 2.5 metres a pixel
        // The box has to match the resized bitmap. At 2.5 metres a pixel, 200 by 140 pixels cover
        // 500 by 350 metres, and the centre (250, 175) places the world from 0 to 500 and 0 to 350
        // on it.
        view->box = {0, 0, 200, 140};
        view->centrex = 250;
        view->centrey = 175;
    }
    Tstyledef& newStyle(std::initializer_list<std::pair<const char*, const char*>> lines) {
        // Styles are held by pointer so that references already handed out stay valid when the
        // vector grows.
        styles.push_back(std::make_unique<Tstyledef>());
        for (const auto& [key, value] : lines) styles.back()->setProperty(key, value);
        return *styles.back();
    }
    void polygon(Tstyledef& style, TpolyXyView rings) {
        Tpoints a;
        TiList polys;
        // Fills both the screen points and the number of points in each ring, and leaves the
        // screen box in the view, so it has to run before the manager draws.
        view->screenXY(rings, a, polys);
        styleman->setStyleDef(&style);
        styleman->Polygon(*view, a, polys);
    }
    void line(Tstyledef& style, const Txyvalues& chain) {
        Tpoints a;
        view->screenXY(chain, a);
        styleman->setStyleDef(&style);
        styleman->Polyline(*view, a);
    }
    // A null style is allowed and makes the manager use its default.
    void point(Tstyledef* style, double x, double y) {
        std::int32_t xi = 0, yi = 0;
        view->screenXY(x, y, xi, yi);
        styleman->setStyleDef(style);
        styleman->Point(*view, xi, yi);
    }
    // Anchored at the first world point, turned toward the second when there is one.
    void text(Tstyledef& style, const Txyvalues& at, int height, int hJustify, const std::string& value) {
        Tpoints a;
        for (const xyrec& p : at) {
            std::int32_t xi = 0, yi = 0;
            view->screenXY(p.x, p.y, xi, yi);
            a.push_back({xi, yi});
        }
        styleman->setStyleDef(&style);
        // Passes the converted points and the world points side by side; both lists have the same
        // length and order.
        styleman->TextObject(*view, a, height, hJustify, 0, 0, value, 0, at);
    }
    void caption(Tstyledef& style, double x, double y, const std::string& value) {
        std::int32_t xi = 0, yi = 0;
        view->screenXY(x, y, xi, yi);
        styleman->setStyleDef(&style);
        // The same pixel is given twice, so the caption is placed at a point and not over a span.
        styleman->DrawCaption(*view, xi, yi, xi, yi, value);
    }
    // At the middle of the segment from p to q.
    void lineCaption(Tstyledef& style, const xyrec& p, const xyrec& q, const std::string& value) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        view->screenXYd(p.x, p.y, x1, y1);
        view->screenXYd(q.x, q.y, x2, y2);
        styleman->setStyleDef(&style);
        // The ends stay fractional until here, so only the middle is rounded and the direction
        // keeps its precision. For the river's piece, 60 metres across become 24 pixels.
        styleman->DrawLineCaption(*view, roundEven((x1 + x2) / 2), roundEven((y1 + y2) / 2), x2 - x1, y2 - y1, value);
    }
    std::vector<std::unique_ptr<Tstyledef>> styles;
};

TEST_F(StyledMap, PolygonsLinesPointsTextAndCaptionsThroughAViewMatchTheGoldenImage) {
    // Widths are in millimetres at 4 pixels each, so the park's line of 0.5 is 2 pixels wide and
    // the field's edge of 1.5 is 6.
    Tstyledef& park = newStyle({{"fill.type", "solid"}, {"fill.colour", "120,200,120"}, {"fill.opacity", "100"},
                                {"line.colour", "0,100,0"}, {"line.width", "0.5"}, {"caption.height", "2"},
                                {"caption.panel.type", "with shadow"}});
    Tstyledef& lake = newStyle({{"fill.type", "horizontal hatch"}, {"fill.colour", "160,200,255"},
                                {"fill.opacity", "40"}, {"fill.hatch.colour", "0,0,255"}, {"fill.hatch.width", "0.25"},
                                {"fill.hatch.spacing", "1.5"}, {"line.colour", "0,0,255"}});
    Tstyledef& field = newStyle({{"fill.opacity", "0"}, {"fill.edge width", "1.5"}, {"fill.edge out", "yes"},
                                 {"fill.edge colour", "255,160,0"}, {"fill.edge opacity", "100"}});
    Tstyledef& road = newStyle({{"line.type", "dashed"}, {"line.colour", "200,0,0"}, {"line.width", "0.75"}});
    Tstyledef& river = newStyle({{"line.colour", "0,90,255"}, {"line.width", "1"}, {"caption.location", "label above"},
                                 {"caption.height", "2"}, {"caption.colour", "0,90,255"}});
    Tstyledef& label = newStyle({{"text.colour", "0,0,128"}, {"text.effect", "halo"}});
    // The map is painted on one canvas in order: areas, lines, points, then text and captions.
    // Later objects lie over earlier ones, so changing the order changes the image.
    onCanvas([&] {
        styleman->beginDraw();
        // A park with a pond cut out of it, a hatched lake and a field edged outside.
        polygon(park, {{{30, 300}, {220, 320}, {240, 180}, {50, 160}, {30, 300}},
                       {{100, 270}, {160, 270}, {160, 220}, {100, 220}, {100, 270}}});
        polygon(lake, {{{300, 320}, {460, 300}, {440, 220}, {320, 200}, {300, 320}}});
        polygon(field, {{{280, 150}, {450, 140}, {460, 40}, {290, 50}, {280, 150}}});
        line(road, {{10, 120}, {200, 130}, {260, 60}, {490, 20}});
        line(river, {{20, 20}, {120, 60}, {180, 40}, {250, 170}, {280, 340}});
        // Only the first point is to be ringed; the switch is in the manager and is turned off
        // before the plain points follow.
        styleman->selected = true;
        point(nullptr, 120, 100);
        styleman->selected = false;
        for (const xyrec& p : Txyvalues{{60, 60}, {380, 100}, {400, 260}}) point(nullptr, p.x, p.y);
        // A label over the lake and a name turned along the road.
        text(label, {{370, 290}}, 12, 0, "Lake");
        text(label, {{262, 78}, {440, 46}}, 10, TtextDraw::kLeft, "Mill Road");
        // Captions of objects: the park's on a shadowed panel, the river's above its line.
        caption(park, 135, 245, "Park");
        lineCaption(river, {120, 60}, {180, 40}, "River");
    });
    // Compared after the canvas is gone, when all drawing on the bitmap has ended.
    expectGolden("map_objects");
}

}  // namespace
