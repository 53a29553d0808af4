/*
 * Pins down how a view maps world coordinates to pixels and back, and how its scale, resolution,
 * zooming and history behave, all through small cases with hand-checkable numbers. The fixture
 * starts the environment, and most mapping tests then use one world unit per pixel so that
 * expected pixels can be read off the coordinates. World y grows upwards while pixel y grows
 * downwards. The integer conversions are compared with the fractional ones rounded by a local
 * helper, so the fractional mapping has its own tests with literal values. Later tests cover the
 * state that survives between calls: bounding rectangles, recorded views, saved placements and the
 * time object.
 */
#include "foundation/i_base_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/i_base_units.h"
#include "foundation/i_date.h"
#include "foundation/testing/foundation_fixture.h"

namespace {

class ViewTest : public FoundationTest {
protected:
    // The base fixture comes first and startOs second, before a test body builds a view:
    // screenPpmm reads through os, and a new view is expected to carry that same resolution.
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }

    double screenPpmm() const { return os->fppmm / os->fcorrect; }

    // A view of 200 x 100 pixels at (left, top), one world unit per pixel, centred on (cx, cy).
    static void place(Tview& v, double cx, double cy, int left = 0, int top = 0) {
        v.box = {left, top, left + 200, top + 100};
        v.fmp = 1;
        v.centrex = cx;
        v.centrey = cy;
    }
};

TEST_F(ViewTest, NewViewIsAtTenThousandOnTheScreenWithoutHistory) {
    Tview v;
    EXPECT_EQ(v.scale(), 10000);
    // Metres per pixel are scale / (ppmm * 1000), so 10000 leaves 10 / ppmm.
    EXPECT_DOUBLE_EQ(v.mp(), 10 / screenPpmm());
    EXPECT_EQ(v.ppmm(), screenPpmm());
    EXPECT_TRUE(v.isScreen());
    EXPECT_EQ(v.units, &units.get());
    EXPECT_EQ(v.snapPixels, 3);
    EXPECT_FALSE(v.recordViews || v.neatScale);
    EXPECT_EQ(v.rotation, 0);

    int fired = 0;
    // The handler runs once for each setscale. The later recordView and GoToPriorView must add no
    // call, because recordViews is off and there is nothing to go back to.
    v.onScale = [&](TObject*) { ++fired; };
    v.setscale(5000);
    v.setscale(20000);
    v.recordView();
    v.GoToPriorView();  // no history kept
    EXPECT_EQ(v.scale(), 20000);
    EXPECT_EQ(fired, 2);
}

TEST_F(ViewTest, ScaleSettersKeepScaleAndMetresPerPixelTogether) {
    Tview v;
    // Zero and negative scales are raised to 0.001, which keeps metres per pixel above zero for
    // the divisions that map world to screen.
    v.setscale(0);
    EXPECT_EQ(v.scale(), 0.001);
    v.setscale(-5);
    EXPECT_EQ(v.scale(), 0.001);

    // At 4 pixels per millimetre, scale 8000 gives 8000 / (4 * 1000) = 2 metres per pixel. Going
    // the other way, 0.5 metres per pixel gives 0.5 * 4 * 1000 = 2000.
    v.setppmm(4);
    v.setscale(8000);
    EXPECT_DOUBLE_EQ(v.mp(), 2);
    v.setmp(0.5);
    EXPECT_DOUBLE_EQ(v.scale(), 2000);
    EXPECT_DOUBLE_EQ(v.mp(), 0.5);

    // A new output resolution keeps the scale; fmp follows.
    v.setppmm(10);
    EXPECT_FALSE(v.isScreen());
    EXPECT_DOUBLE_EQ(v.scale(), 2000);
    EXPECT_DOUBLE_EQ(v.mp(), 0.2);
    v.setppmm(screenPpmm());
    EXPECT_TRUE(v.isScreen());
}

TEST_F(ViewTest, NeatScaleSparesScalesNearTheDesignScale) {
    Tview v;
    v.neatScale = true;
    v.designScale = 25000;
    struct Case {
        double given, kept;
    } const cases[] = {{25040, 25040}, {24960, 24960}, {25100, 30000}, {10001, 12500}, {24000, 25000}};
    for (const auto& c : cases) {
        v.setscale(c.given);
        EXPECT_EQ(v.scale(), c.kept) << c.given;
        // Metres per pixel must follow the scale that was kept, not the one asked for, or drawing
        // and displayed scale would disagree.
        EXPECT_DOUBLE_EQ(v.mp(), c.kept / (v.ppmm() * 1000)) << c.given;
    }
    v.neatScale = false;
    v.setscale(25100);
    EXPECT_EQ(v.scale(), 25100);
}

TEST_F(ViewTest, NonSquarePixelsUntilTheNextScaleChange) {
    Tview v;
    place(v, 0, 0);
    EXPECT_EQ(v.topy(), 50);
    // A nonzero mpy replaces fmp in the vertical direction only. The half height of 50 pixels now
    // covers 100 units, so topy is 100, and y = 10 lands at (100 - 10) / 2 = 45, while x still
    // counts one unit per pixel.
    v.mpy = 2;
    EXPECT_EQ(v.topy(), 100);
    EXPECT_EQ(v.bottomy(), -100);
    EXPECT_EQ(v.leftx(), -100);
    double xd = 0, yd = 0;
    v.screenXYd(10, 10, xd, yd);
    EXPECT_DOUBLE_EQ(xd, 110);
    EXPECT_DOUBLE_EQ(yd, 45);
    // Setting the very same scale is enough to drop the separate vertical size; 0 means square
    // pixels again. Code that wants a separate mpy has to set it after the scale.
    v.setscale(v.scale());
    EXPECT_EQ(v.mpy, 0);
}

TEST_F(ViewTest, RotationNinetyDrawsNorthToTheRight) {
    Tview v;
    place(v, 1000, 2000, 10, 20);
    v.rotation = 90;
    double xd = 0, yd = 0;
    v.screenXYd(1000, 2010, xd, yd);  // 10 units north of the centre
    // Box left 10, plus half the width 100, plus the 10 units that point right once north is
    // turned by 90 degrees. The vertical position stays at the middle, 20 + 50.
    EXPECT_NEAR(xd, 10 + 100 + 10, 1e-9);
    EXPECT_NEAR(yd, 20 + 50, 1e-9);
    double x = 0, y = 0;
    v.worldXY(x, y, xd, yd);
    EXPECT_NEAR(x, 1000, 1e-9);
    EXPECT_NEAR(y, 2010, 1e-9);
}

TEST_F(ViewTest, WorldScreenRoundTrips) {
    struct Case {
        double rotation, scale, mpy;
        int left, top;
    } const cases[] = {
        {0, 10000, 0, 0, 0}, {30, 2500, 0, 15, -7}, {90, 1e6, 0, 0, 0}, {-45, 50, 0, 3, 4},
        {180, 12345, 0, 0, 0}, {0, 10000, 3.5, 5, 5}, {270, 0.5, 0, -100, 50},
    };
    const xyrec points[] = {{531234.5, 181234.25}, {530000, 180000}, {529000.75, 182500}, {-3, 1e6}};
    for (const auto& c : cases) {
        Tview v;
        v.box = {c.left, c.top, c.left + 640, c.top + 480};
        v.setscale(c.scale);
        // Has to follow setscale, which puts mpy back to 0. In the other order the 3.5 case would
        // silently run with square pixels.
        v.mpy = c.mpy;
        v.rotation = c.rotation;
        v.centrex = 530000;
        v.centrey = 180000;
        for (const xyrec& p : points) {
            double xd = 0, yd = 0, x = 0, y = 0;
            v.screenXYd(p.x, p.y, xd, yd);
            v.worldXY(x, y, xd, yd);
            EXPECT_NEAR(x, p.x, 1e-6) << c.rotation << " " << c.scale;
            EXPECT_NEAR(y, p.y, 1e-6) << c.rotation << " " << c.scale;
        }
        // The centre lies in the middle of the box whatever the rotation (to the precision
        // that world coordinates of this size leave at the finest scale).
        double xd = 0, yd = 0;
        v.screenXYd(530000, 180000, xd, yd);
        EXPECT_NEAR(xd, c.left + 320, 1e-5);
        EXPECT_NEAR(yd, c.top + 240, 1e-5);
    }
}

TEST_F(ViewTest, ListsConvertPointByPointToFractionalPixels) {
    Tview v;
    place(v, 100, 50, 10, 20);
    EXPECT_EQ(v.width(), 200);
    EXPECT_EQ(v.height(), 100);
    Txyvalues screen = {{9, 9}, {9, 9}, {9, 9}};  // resized to the input
    // The left edge is x = 0 and the top edge y = 100, shifted by the box corner (10, 20): x 0.25
    // becomes 10.25, and y 0.5 becomes 100 - 0.5 + 20 = 119.5. No rounding takes place in this
    // overload.
    v.screenXYd(Txyvalues{{0.25, 100}, {200, 0.5}}, screen);
    EXPECT_EQ(screen, (Txyvalues{{10.25, 20}, {210, 119.5}}));
    v.screenXYd(Txyvalues{}, screen);
    EXPECT_TRUE(screen.empty());
}

// rotateXY changes its arguments in place and stays in world coordinates, turning about the view
// centre. The offset (0, 10) from the centre (5, 5) becomes (-10, 0), hence (-5, 5). Without
// rotation the values must come back exactly, so those checks allow no tolerance.
TEST_F(ViewTest, RotateXYUndoesTheDrawingTurn) {
    Tview v;
    place(v, 5, 5);
    double x = 5, y = 15;
    v.rotateXY(x, y);
    EXPECT_EQ(x, 5);  // no rotation: untouched
    EXPECT_EQ(y, 15);
    v.rotation = 90;
    v.rotateXY(x, y);  // north of the centre turned back by -90 degrees: west
    EXPECT_NEAR(x, -5, 1e-9);
    EXPECT_NEAR(y, 5, 1e-9);
}

TEST_F(ViewTest, PixelsRoundHalvesToEvenAndStayInRange) {
    Tview v;
    place(v, 100, 0);  // leftx 0, topy 50
    struct Case {
        double x;
        int xi;
    } const cases[] = {{0.5, 0},           {1.5, 2},          {2.5, 2},
                       {2.4, 2},           {-0.5, 0},         {-1.5, -2},
                       {2147483646.5, 2147483646}, {-2147483647.5, -2147483647 - 1}, {2147483647.5, 2147483647}};
    for (const auto& c : cases) {
        std::int32_t xi = -99, yi = -99;
        v.screenXY(c.x, 50, xi, yi);
        EXPECT_EQ(xi, c.xi) << c.x;
        EXPECT_EQ(yi, 0);
    }
    int xi = 0, yi = 0;
    // Pixel y runs downwards, so a hugely negative world y ends at the maximum, not the minimum.
    v.screenXY(1e300, -1e300, xi, yi);
    EXPECT_EQ(xi, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(yi, std::numeric_limits<std::int32_t>::max());
    v.screenXY(-1e300, NAN, xi, yi);
    EXPECT_EQ(xi, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(yi, 0);
}

// The pixel of a screen coordinate: nearest, halves to even, held in range, not a number 0.
std::int32_t roundedPixel(double d) {
    constexpr double lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
    // The order matters. Not a number is caught first because clamp would pass it through, and the
    // clamp precedes the cast because converting an out-of-range double to an integer is
    // undefined. Both limits are exact as doubles. nearbyint sends halves to even under the
    // default rounding mode.
    return std::isnan(d) ? 0 : static_cast<std::int32_t>(std::clamp(std::nearbyint(d), lo, hi));
}

// The reference for the integer overloads: the fractional position of the point, rounded
// separately. It takes screenXYd as given, so a mistake shared by both paths would not show here.
TPoint expectedPixel(const Tview& v, double x, double y) {
    double xd = 0, yd = 0;
    v.screenXYd(x, y, xd, yd);
    return {roundedPixel(xd), roundedPixel(yd)};
}

// Views unturned and turned, with unequal pixel sizes and a box away from the origin.
void placeForPixels(Tview& v, bool turned) {
    v.box = {3, -7, 203, 93};
    v.fmp = 1;
    v.centrex = 100;
    v.centrey = 43;
    if (turned) {
        v.mpy = 0.75;
        v.rotation = 30;
    }
}

TEST_F(ViewTest, ChainPixelsRoundAwkwardValuesAsSinglePointsDo) {
    const double inf = std::numeric_limits<double>::infinity();
    // Values where a shortcut for rounding goes wrong. For example, 0.49999999999999994 + 0.5
    // gives 1 in double arithmetic, so adding a half and truncating would yield 1 where the
    // nearest pixel is 0.
    const double awkward[] = {0.5,          1.5,           2.5,           -0.5,          -1.5,
                              -2.5,         0.49999999999999994,          -0.0,          5e-324,
                              2147483646.5, 2147483647.5,  2147483648.0,  -2147483647.5, -2147483648.5,
                              -2147483649.0, 4503599627370497.0, 6755399441055744.0, 1e15 + 0.5, 4e9,
                              -4e9,         1e300,         -1e300,        inf,           -inf,
                              NAN};
    for (const bool turned : {false, true}) {
        Tview v;
        placeForPixels(v, turned);
        for (const double x : awkward) {
            for (const double y : awkward) {
                // The screen coordinate itself awkward too: x - leftx and topy - y.
                for (const xyrec p : {xyrec{x, y}, xyrec{x + v.leftx(), v.topy() - y}}) {
                    Tpoints a;
                    // The chain overload and the single-point overload are each held against the
                    // same expected pixel. The return value is ignored, since a chain of one point
                    // gives only one pixel.
                    v.screenXY(Txyvalues{p}, a);
                    const TPoint want = expectedPixel(v, p.x, p.y);
                    EXPECT_EQ(a, Tpoints{want}) << turned << " " << p.x << " " << p.y;
                    std::int32_t xi = 0, yi = 0;
                    v.screenXY(p.x, p.y, xi, yi);
                    EXPECT_EQ((TPoint{xi, yi}), want) << turned << " " << p.x << " " << p.y;
                }
            }
        }
    }
}

TEST_F(ViewTest, LongChainsAndShapesMatchPointByPoint) {
    // Thousands of points, every fourth repeating the pixel before it.
    Txyvalues chain;
    for (int i = 0; i < 7000; ++i) {
        const double x = std::fmod(i * 37.77, 400) - 100, y = std::fmod(i * 53.13, 300) - 100;
        chain.push_back({x, y});
        // The extra point is only 0.01 away and so usually shares its neighbour's pixel, which
        // gives the conversion repeats to drop throughout the chain.
        if (i % 4 == 0) chain.push_back({x + 0.01, y - 0.01});
    }
    for (const bool turned : {false, true}) {
        Tview v;
        placeForPixels(v, turned);
        Tpoints want;
        // Starts inside out, so the first pixel sets all four sides and no special case for it is
        // needed.
        plat::Rect raw{std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(),
                       std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};
        for (const xyrec& p : chain) {
            const TPoint q = expectedPixel(v, p.x, p.y);
            raw = {std::min(raw.left, q.x), std::min(raw.top, q.y), std::max(raw.right, q.x),
                   std::max(raw.bottom, q.y)};
            if (want.empty() || !(want.back() == q)) want.push_back(q);
        }
        // Guards the test data: if no repeat collapsed, the comparisons below would pass without
        // exercising the dropping at all.
        ASSERT_LT(want.size(), chain.size());

        Tpoints a = {{1, 2}, {3, 4}};  // a reused buffer
        EXPECT_TRUE(v.screenXY(chain, a));
        EXPECT_EQ(a, want) << turned;
        EXPECT_EQ(v.rawXYbox, raw);

        // The same points as three rings: the repeats are dropped across rings alike.
        const auto third = static_cast<std::ptrdiff_t>(chain.size() / 3);
        const TpolyXyValues rings = {Txyvalues(chain.begin(), chain.begin() + third),
                                     Txyvalues(chain.begin() + third, chain.begin() + 2 * third),
                                     Txyvalues(chain.begin() + 2 * third, chain.end())};
        TiList polys;
        Tpoints shape;
        EXPECT_TRUE(v.screenXY(rings, shape, polys));
        EXPECT_EQ(shape, want) << turned;
        ASSERT_EQ(polys.size(), 3u);
        // Each entry of polys is the number of pixels one ring kept; together they must account
        // for the whole flat point list.
        EXPECT_EQ(std::size_t(polys[0] + polys[1] + polys[2]), want.size());
        EXPECT_EQ(v.rawXYbox, raw);
    }
}

// Chains of awkward values, out of range and not numbers among them, keep the pixels their
// points give one by one, and their raw box is the box of those pixels, also where a chain
// continues the rings before it.
TEST_F(ViewTest, AwkwardChainsKeepThePointsPixelsAndTheirBox) {
    const double inf = std::numeric_limits<double>::infinity();
    const double awkward[] = {-0.0, 0.5, -2.5, 2147483647.5, -2147483648.5, 4e9, -4e9, 1e300, -inf, inf, NAN};
    for (const bool turned : {false, true}) {
        Tview v;
        placeForPixels(v, turned);
        for (std::size_t from = 0; from < std::size(awkward); ++from) {
            // Each value against the next ones, as x and as y, after a plain point.
            Txyvalues chain{{5, 5}};
            for (std::size_t k = from; k < std::size(awkward); ++k) {
                chain.push_back({awkward[k], awkward[from]});
                chain.push_back({awkward[from], awkward[k]});
            }
            Tpoints want;
            plat::Rect raw{std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(),
                           std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};
            // Widens raw by the pixel of one point and returns that pixel, so the expected chain
            // and the expected box come from the same calculation.
            const auto grow = [&](const xyrec& p) {
                const TPoint q = expectedPixel(v, p.x, p.y);
                raw = {std::min(raw.left, q.x), std::min(raw.top, q.y), std::max(raw.right, q.x),
                       std::max(raw.bottom, q.y)};
                return q;
            };
            for (const xyrec& p : chain) {
                const TPoint q = grow(p);
                if (want.empty() || !(want.back() == q)) want.push_back(q);
            }
            Tpoints a;
            v.screenXY(chain, a);
            EXPECT_EQ(a, want) << turned << " " << awkward[from];
            EXPECT_EQ(v.rawXYbox, raw) << turned << " " << awkward[from];
            // A ring before the chain: the chain's box grows the ring's.
            const Txyvalues ring{{-40, 70}, {60, 70}, {60, 80}, {-40, 70}};
            // raw still holds the chain's box here and is widened further, giving the union of
            // both. The ring coming first in the converted shape makes no difference to a minimum
            // and maximum.
            for (const xyrec& p : ring) grow(p);
            TiList polys;
            Tpoints shape;
            v.screenXY(TpolyXyValues{ring, chain}, shape, polys);
            EXPECT_EQ(v.rawXYbox, raw) << turned << " " << awkward[from];
        }
    }
}

TEST_F(ViewTest, ChainsToPixelPolygons) {
    Tview v;
    place(v, 100, 50);  // world (x, y) is pixel (x, 100 - y)
    Tpoints a;
    // All three round to pixel (10, 90), for instance 100 - 10.1 = 89.9. The result is false for a
    // chain that shrinks to one pixel, yet that pixel is still delivered.
    const Txyvalues onePixel = {{10, 10}, {10.2, 10.1}, {9.8, 9.9}};
    EXPECT_FALSE(v.screenXY(onePixel, a));
    EXPECT_EQ(a, (Tpoints{{10, 90}}));

    // Repeats are dropped only next to each other; the bounds are clipped to the box.
    const Txyvalues chain = {{10, 10}, {10.1, 10}, {250, 10}, {10, 10}, {10, -20}};
    EXPECT_TRUE(v.screenXY(chain, a));
    EXPECT_EQ(a, (Tpoints{{10, 90}, {250, 90}, {10, 90}, {10, 120}}));
    EXPECT_EQ(v.rawXYbox, (plat::Rect{10, 90, 250, 120}));
    EXPECT_EQ(v.xyBox, (plat::Rect{10, 90, 200, 100}));

    // An empty chain leaves both rectangles as they were.
    EXPECT_FALSE(v.screenXY(Txyvalues{}, a));
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(v.rawXYbox, (plat::Rect{10, 90, 250, 120}));
    EXPECT_EQ(v.xyBox, (plat::Rect{10, 90, 200, 100}));
}

TEST_F(ViewTest, ShapesDropOnlyHolesThatCollapse) {
    Tview v;
    place(v, 100, 50);
    const Txyvalues outerInOnePixel = {{50, 50}, {50.1, 50}, {50, 50.1}, {50, 50}};
    const Txyvalues hole3 = {{60, 60}, {70, 60}, {60, 70}};
    // Five points shrink to three pixels, and this hole is dropped. hole3 also has three pixels
    // but lost none on the way, so it stays. The outer ring is kept even with a single pixel,
    // which leaves the counts 1 and 3.
    const Txyvalues hole5to3 = {{20, 20}, {20.1, 20}, {30, 20}, {30, 20.2}, {20, 30}};
    const Txyvalues farHoleTo1 = {{300, -60}, {300.2, -60}};  // outside the box, collapses
    Tpoints a;
    TiList polys;
    EXPECT_TRUE(v.screenXY(TpolyXyValues{outerInOnePixel, hole3, hole5to3, farHoleTo1}, a, polys));
    EXPECT_EQ(polys, (TiList{1, 3}));
    EXPECT_EQ(a, (Tpoints{{50, 50}, {60, 40}, {70, 40}, {60, 30}}));
    // Dropped rings still count in the bounds.
    EXPECT_EQ(v.rawXYbox, (plat::Rect{20, 30, 300, 160}));
    EXPECT_EQ(v.xyBox, (plat::Rect{20, 30, 200, 100}));

    // The comparison runs across rings: a ring starting on the last kept pixel loses it.
    const Txyvalues square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    // The square ends on pixel (0, 100), where this ring begins, so its first point goes and four
    // remain. Losing a point does not remove the ring here, as four pixels are left.
    const Txyvalues fromLast = {{0, 0}, {5, 5}, {6, 5}, {5, 6}, {5, 5}};
    EXPECT_TRUE(v.screenXY(TpolyXyValues{square, fromLast}, a, polys));
    EXPECT_EQ(polys, (TiList{5, 4}));
    EXPECT_EQ(a.size(), 9u);

    EXPECT_FALSE(v.screenXY(TpolyXyValues{}, a, polys));
    EXPECT_TRUE(a.empty() && polys.empty());
}

TEST_F(ViewTest, FirstPixelOfAShape) {
    Tview v;
    place(v, 100, 50);
    int xi = -1, yi = -1;
    EXPECT_FALSE(v.screenXY(TpolyXyValues{}, xi, yi));
    // Only the first ring is looked at: it is empty, so the result is false although the second
    // has a point, and the outputs keep their -1.
    EXPECT_FALSE(v.screenXY(TpolyXyValues{{}, {{1, 1}}}, xi, yi));
    EXPECT_EQ(xi, -1);
    EXPECT_TRUE(v.screenXY(TpolyXyValues{{{3, 4}, {5, 6}}}, xi, yi));
    EXPECT_EQ(xi, 3);
    EXPECT_EQ(yi, 96);
}

TEST_F(ViewTest, InViewCountsLeftAndTopEdgesOnly) {
    Tview v;
    place(v, 100, 50, 10, 20);  // world (x, y) is pixel (x + 10, 120 - y)
    struct Case {
        double x, y;
        int margin;
        bool in;
    } const cases[] = {
        {0, 50, 0, true},    {200, 50, 0, false},  {-0.6, 50, 0, false}, {199, 50, 0, true}, {100, 50, 0, true},
        {100, 1, 0, true},   {100, 0, 0, false},   {201, 50, 2, true},   {202, 50, 2, false}, {-2, 52, 2, true},
    };
    for (const auto& c : cases) EXPECT_EQ(v.InView(c.x, c.y, c.margin), c.in) << c.x << "," << c.y;
}

TEST_F(ViewTest, NeedsClipWhenTheBoxLeavesTheView) {
    Tview v;
    place(v, 100, 50);  // visible 0..200 x 0..100
    struct Case {
        double x1, y1, x2, y2;
        int margin;
        bool clip;
    } const cases[] = {
        {0, 0, 200, 100, 0, false},  {-0.1, 0, 10, 10, 0, true}, {0, 0, 200.1, 100, 0, true},
        {0, -0.1, 10, 10, 0, true},  {0, 0, 10, 100.1, 0, true}, {-5, -5, 205, 105, 5, false},
        {-5.1, 0, 10, 10, 5, true},
    };
    for (const auto& c : cases) EXPECT_EQ(v.needsClip(c.x1, c.y1, c.x2, c.y2, c.margin), c.clip) << c.x1;

    // Turned, the corners are tested as pixels: a box that fits unturned may not.
    v.box = {0, 0, 200, 200};
    v.centrey = 100;
    EXPECT_FALSE(v.needsClip(10, 10, 190, 190, 0));
    // The corner (10, 10) is 90 units off the centre both ways, about 127 along the diagonal.
    // Turned by 45 degrees it lies that far out along one axis, beyond the half size of 100. For
    // the smaller box it is about 57, which fits.
    v.rotation = 45;
    EXPECT_TRUE(v.needsClip(10, 10, 190, 190, 0));
    EXPECT_FALSE(v.needsClip(60, 60, 140, 140, 0));
}

TEST_F(ViewTest, VisibleBoxesWithAndWithoutRotation) {
    Tview v;
    place(v, 100, 50);
    double x1, y1, x2, y2;
    v.bounds(x1, y1, x2, y2);
    // bounds delivers the lower y first, whereas boxrec is written left, top, right, bottom with
    // the larger y as top; hence the swapped y values.
    EXPECT_EQ((boxrec{x1, y2, x2, y1}), (boxrec{0, 100, 200, 0}));

    v.rotation = 90;  // the 200 x 100 box now spans 100 wide and 200 high in the world
    v.bounds(x1, y1, x2, y2);
    EXPECT_NEAR(x1, 50, 1e-9);
    EXPECT_NEAR(x2, 150, 1e-9);
    EXPECT_NEAR(y1, -50, 1e-9);
    EXPECT_NEAR(y2, 150, 1e-9);
    double r1, s1, r2, s2;
    v.RotatedExtent(r1, s1, r2, s2);
    EXPECT_NEAR(r1, x1, 1e-9);
    EXPECT_NEAR(s1, y1, 1e-9);
    EXPECT_NEAR(r2, x2, 1e-9);
    EXPECT_NEAR(s2, y2, 1e-9);
}

TEST_F(ViewTest, ReallyMovedPastThreePixels) {
    Tview v;
    // Set well above three to show that snapPixels has no influence on the threshold. The axes are
    // tested separately: a move of 3 both ways is not a move, 4 along one axis is.
    v.snapPixels = 10;
    v.downx = 100, v.downy = 100;
    struct Case {
        int x, y;
        bool moved;
    } const cases[] = {{103, 97, false}, {104, 100, true}, {100, 96, true}, {97, 103, false}};
    for (const auto& c : cases) {
        v.cursorx = c.x, v.cursory = c.y;
        EXPECT_EQ(v.reallyMoved(), c.moved) << c.x << "," << c.y;
    }
}

TEST_F(ViewTest, ZoomToExtentFitsTheTighterDirection) {
    Tview v;
    v.box = {0, 0, 200, 100};
    v.rotation = 30;
    v.centrex = 7;
    // An extent without width cannot give a scale, so the call must leave everything alone,
    // including the centre and the rotation that a successful zoom would change.
    v.extent = {1000, 600, 1000, 500};  // no width
    v.ZoomToExtent();
    EXPECT_EQ(v.centrex, 7);
    EXPECT_EQ(v.rotation, 30);
    EXPECT_EQ(v.scale(), 10000);

    v.extent = {1000, 600, 1400, 500};  // 400 x 100: the width decides (2 per pixel)
    v.ZoomToExtent();
    EXPECT_EQ(v.centrex, 1200);
    EXPECT_EQ(v.centrey, 550);
    EXPECT_EQ(v.rotation, 0);
    EXPECT_DOUBLE_EQ(v.mp(), 2);

    Tview flat;  // a box without height: nothing to fit into
    flat.box = {0, 0, 200, 0};
    // The extent itself is usable here, so the zero box height alone has to stop both zooms before
    // they divide by it.
    flat.extent = v.extent;
    flat.ZoomToExtent();
    flat.ZoomToExtentPlus();
    EXPECT_EQ(flat.scale(), 10000);
    EXPECT_EQ(flat.centrex, 0);
}

TEST_F(ViewTest, ZoomToExtentPlusKeepsTheRotationAtANeatScale) {
    Tview v;
    v.box = {0, 0, 200, 100};
    v.setppmm(4);
    v.extent = {0, 100, 400, 0};  // needs 2 units per pixel: 1 : 8000
    v.ZoomToExtentPlus();
    EXPECT_EQ(v.scale(), 8000);
    EXPECT_EQ(v.centrex, 200);
    EXPECT_EQ(v.centrey, 50);

    // 402 / 200 = 2.01 units per pixel is 1 : 8040, which goes up to 9000. Rounding upwards keeps
    // the whole extent visible. This happens although neatScale is off in this view.
    v.extent = {0, 100, 402, 0};
    v.ZoomToExtentPlus();
    EXPECT_EQ(v.scale(), 9000);

    // Turned a quarter, the extent's 400 x 100 stand 100 wide and 400 high: 4 per pixel,
    // 1 : 16000 made neat.
    v.extent = {0, 100, 400, 0};
    v.rotation = 90;
    v.ZoomToExtentPlus();
    EXPECT_EQ(v.rotation, 90);
    EXPECT_EQ(v.scale(), 20000);

    v.extent = {0, 100, 400, 100};  // no height
    v.ZoomToExtentPlus();
    EXPECT_EQ(v.scale(), 20000);
}

TEST_F(ViewTest, HistoryStepsBackOneViewAtATime) {
    Tview v;
    v.recordViews = true;
    v.setppmm(1);
    // An empty handler is enough, but it has to be there: views are recorded only when recordViews
    // is on and onScale is set.
    v.onScale = [](TObject*) {};
    v.GoToPriorView();  // nothing recorded yet

    v.centrex = 1;
    v.setscale(1000);
    v.setscale(1000);  // the same view is kept once
    v.GoToPriorView();  // one view: nothing
    EXPECT_EQ(v.centrex, 1);
    EXPECT_EQ(v.scale(), 1000);

    // The centre is changed before the scale because setscale is what records the view, together
    // with the centre valid at that moment.
    v.centrex = 2;
    v.setscale(2000);
    v.centrex = 3;
    v.setscale(3000);
    // Drops the current view from the history and restores the one before it, which stays as the
    // newest entry. That is why repeated calls walk back from 3 to 2 to 1 and then stop.
    v.GoToPriorView();
    EXPECT_EQ(v.centrex, 2);
    EXPECT_DOUBLE_EQ(v.scale(), 2000);
    v.GoToPriorView();
    EXPECT_EQ(v.centrex, 1);
    EXPECT_DOUBLE_EQ(v.scale(), 1000);
    v.GoToPriorView();  // only the restored view is left
    EXPECT_EQ(v.centrex, 1);
    EXPECT_DOUBLE_EQ(v.scale(), 1000);

    // Without a handler nothing is recorded.
    Tview quiet;
    quiet.recordViews = true;
    quiet.centrex = 5;
    quiet.setscale(500);
    quiet.recordView();
    quiet.centrex = 6;
    quiet.setscale(600);
    quiet.GoToPriorView();
    EXPECT_EQ(quiet.centrex, 6);
}

TEST_F(ViewTest, SavedViewsCompareByPlacementOnly) {
    Tview v;
    place(v, 10, 20);
    v.rotation = 15;
    v.setscale(5000);
    ViewRec saved;
    v.saveView(saved);
    EXPECT_EQ(saved.scale, 5000);
    EXPECT_EQ(saved.ppmm, v.ppmm());

    v.box = {0, 0, 10, 10};
    // Doubling the resolution keeps the scale and halves the metres per pixel. Box and resolution
    // do not count in equalView, while a single degree of rotation does.
    v.setppmm(2 * v.ppmm());
    EXPECT_TRUE(v.equalView(saved));
    v.rotation = 16;
    EXPECT_FALSE(v.equalView(saved));

    int fired = 0;
    v.onScale = [&](TObject*) { ++fired; };
    v.centrex = 0;
    v.restoreView(saved);
    // One restore runs the handler twice, so a handler cannot take each call for a separate change
    // of view.
    EXPECT_EQ(fired, 2);
    EXPECT_TRUE(v.equalView(saved));
    EXPECT_EQ(v.box, saved.box);
    // The resolution comes back with the placement, undoing the doubling above.
    EXPECT_TRUE(v.isScreen());
    EXPECT_DOUBLE_EQ(v.mp(), 5000 / (v.ppmm() * 1000));
}

TEST_F(ViewTest, AssignCopiesThePlacementButNotTheOwnersState) {
    Tview source;
    place(source, 10, 20, 3, 4);
    source.rotation = 12;
    source.mpy = 1.5;
    source.tag = 9;
    source.worldx = 1, source.worldy = 2, source.cursorx = 3, source.cursory = 4, source.downx = 5;
    source.extent = {1, 4, 3, 2};
    source.xyValues = {{1, 2}, {3, 4}};
    source.designScale = 777;
    source.recordViews = true;
    source.coordstr = "text";
    source.getLongTime()->setTimestamp("2020-05-06 07:08:09");

    Tview copy;
    int fired = 0;
    copy.onScale = [&](TObject*) { ++fired; };
    copy.assign(source);
    // assign takes over the scale without telling the receiver's handler, unlike restoreView.
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(copy.mp(), 1);
    EXPECT_EQ(copy.scale(), source.scale());
    EXPECT_EQ(copy.box, source.box);
    EXPECT_EQ((xyrec{copy.centrex, copy.centrey}), (xyrec{10, 20}));
    EXPECT_EQ(copy.rotation, 12);
    EXPECT_EQ(copy.mpy, 1.5);
    EXPECT_EQ(copy.tag, 9);
    EXPECT_EQ(copy.cursory, 4);
    EXPECT_EQ(copy.downx, 0);
    EXPECT_EQ(copy.extent, source.extent);
    EXPECT_EQ(copy.xyValues, source.xyValues);
    EXPECT_EQ(copy.designScale, 0);
    EXPECT_FALSE(copy.recordViews);
    EXPECT_TRUE(copy.coordstr.empty());
    EXPECT_EQ(copy.getLongTime()->timestamp(), source.getLongTime()->timestamp());
    // The time is copied into an object of the receiver's own: equal timestamps, different
    // addresses. Sharing one object would let a change in either view show up in the other.
    EXPECT_NE(copy.getLongTime(), source.getLongTime());

    // Missing values are derived from the others; a source without time frees ours.
    Tview bare;
    bare.fppmm = 0;
    bare.fmp = 0;
    bare.fscale = 4000;
    copy.assign(bare);
    // Compares the text and not the address, since a newly made time object could occupy the
    // memory of the freed one.
    EXPECT_NE(copy.getLongTime()->timestamp(), "2020-05-06 07:08:09");
    EXPECT_EQ(copy.ppmm(), screenPpmm());
    EXPECT_DOUBLE_EQ(copy.mp(), 4000 / (screenPpmm() * 1000));
    EXPECT_EQ(copy.scale(), 4000);
    // Now the scale is missing and is worked out from the other side: 2 metres per pixel * ppmm *
    // 1000.
    bare.fscale = 0;
    bare.fmp = 2;
    copy.assign(bare);
    EXPECT_DOUBLE_EQ(copy.scale(), 2000 * screenPpmm());
}

TEST_F(ViewTest, ClearEmptiesHistoryChainExtentAndTime) {
    Tview v;
    v.recordViews = true;
    v.onScale = [](TObject*) {};
    v.setscale(100);
    v.setscale(200);
    v.xyValues = {{1, 1}};
    v.extent = {1, 2, 3, 0};
    TlongTime* time = v.getLongTime();
    time->setTimestamp("2001-01-01 00:00:00");
    v.clear();
    EXPECT_TRUE(v.xyValues.empty());
    EXPECT_EQ(v.extent, boxrec{});
    // Two views were recorded before clear, so with any history left this would return to 100. The
    // scale staying at 200 also shows that clear does not reset the placement's scale.
    v.GoToPriorView();
    EXPECT_EQ(v.scale(), 200);
    // The time is asked for again instead of read through the earlier pointer, because clear
    // discards the view's time.
    EXPECT_NE(v.getLongTime()->timestamp(), "2001-01-01 00:00:00");
}

}  // namespace
