/*
 * Checks the page layout's arithmetic and input decisions on bare numbers, without a panel, canvas
 * or window. Nearly all of it is tables: each row holds the arguments and the expected result, and
 * the failure message prints inputs to identify the row. The wheel test is the exception: one
 * object carries its scale and timing from call to call, so its statements depend on their order.
 */
#include "app/m_pageRules.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// The offset is in millimetres and is scaled before it is subtracted: 880 - 200 * 4 = 80.
TEST(PageRulesTest, SheetPixelsStartAtTheSheetsCorner) {
    struct {
        double x, y, offX, offY, ppmm;
        plat::Point expected;
    } cases[] = {
        {0, 0, 0, 0, 4, {0, 0}},
        {400, 80, 100, 0, 4, {0, 80}},         // an item at 100 mm of a tile starting at 100 mm
        {400, 880, 100, 200, 4, {0, 80}},
        {10.5, 11.5, 0, 0, 1, {10, 12}},       // halves to the even pixel
        {100, 100, 50, 50, 4, {-100, -100}},   // before the sheet
    };
    for (const auto& c : cases) EXPECT_EQ(sheetPixel(c.x, c.y, c.offX, c.offY, c.ppmm), c.expected) << c.x;
}

// The upper limit is only bracketed here: 1e6 passes, 1e300 does not.
TEST(PageRulesTest, PageSizesThatAreNoSizesTakeTheFallback) {
    struct {
        double value, expected;
    } cases[] = {
        {420, 420}, {0.5, 0.5}, {1e6, 1e6}, {0, 297}, {-5, 297}, {1e300, 297},
        {std::numeric_limits<double>::quiet_NaN(), 297}, {std::numeric_limits<double>::infinity(), 297},
    };
    for (const auto& c : cases) EXPECT_EQ(pageSizeMM(c.value, 297), c.expected) << c.value;
}

// The order matters: margins are added, then a positive maximum caps the sum, then the 10 mm floor
// applies. So 48 + 2 + 3 = 53 is cut to 50.
TEST(PageRulesTest, LegendHeights) {
    struct {
        double natural, top, bottom, max, expected;
    } cases[] = {
        {4, 0, 0, 0, 10},    // below 10 mm
        {80, 0, 0, 50, 50},  // held to the maximum
        {30, 0, 0, 50, 30},
        {30, 2, 3, 0, 35},   // margins count
        {48, 2, 3, 50, 50},
        {0, 0, 0, 5, 10},    // a maximum below 10 mm still gives 10
        {60, 0, 0, -1, 60},  // no maximum
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(legendHeightMM(c.natural, c.top, c.bottom, c.max), c.expected) << c.natural << " " << c.max;
}

// Reaching 40 pixels on either axis, in either direction, makes a band whichever button is used;
// below that the button decides.
TEST(PageRulesTest, ZoomReleases) {
    struct {
        int dx, dy;
        bool right;
        TzoomRelease expected;
    } cases[] = {
        {39, 39, false, TzoomRelease::twice}, {39, 39, true, TzoomRelease::fit},
        {-39, -39, false, TzoomRelease::twice}, {40, 0, false, TzoomRelease::band},
        {0, 40, true, TzoomRelease::band},    {-40, 3, false, TzoomRelease::band},
        {0, 0, false, TzoomRelease::twice},
    };
    for (const auto& c : cases) EXPECT_EQ(zoomRelease(c.dx, c.dy, c.right), c.expected) << c.dx << " " << c.dy;
}

TEST(PageRulesTest, WheelNotchesFiftyMillisecondsApartCountEverySecondOne) {
    TpageWheel wheel;
    std::vector<TpageWheel::Notch> seen;
    for (std::uint32_t t = 1000; t <= 1400; t += 50) seen.push_back(wheel.notch(120, t, 2));
    using N = TpageWheel::Notch;
    // The 100 ms run from the last notch started or counted. If ignored notches restarted the
    // interval, the one at 1100 would be ignored too.
    const std::vector<N> expected = {N::started, N::ignored, N::counted, N::ignored, N::counted,
                                     N::ignored, N::counted, N::ignored, N::counted};
    EXPECT_EQ(seen, expected);
    // Four notches counted; the starting one only sets the scale.
    EXPECT_NEAR(wheel.wheelscale, 2 / (1.15 * 1.15 * 1.15 * 1.15), 1e-12);  // forward: smaller
    EXPECT_EQ(wheel.notch(-120, 1500, 2), N::counted);
    EXPECT_NEAR(wheel.wheelscale, 2 / (1.15 * 1.15 * 1.15), 1e-12);
    wheel.stop();
    EXPECT_EQ(wheel.notch(-120, 2000, 2), N::ignored);  // the timer has fired
    wheel.end();
    EXPECT_EQ(wheel.notch(-120, 2100, 3), N::started);
    EXPECT_EQ(wheel.wheelscale, 3);
    EXPECT_EQ(wheel.notch(-120, 2100 + 99, 3), N::ignored);
    EXPECT_EQ(wheel.notch(-120, 2100 + 100, 3), N::counted);
}

// The item's type matters only for key 46; type 3 still moves.
TEST(PageRulesTest, KeysOverTheItem) {
    struct {
        int key, type;
        TpageKey expected;
    } cases[] = {
        {38, 10, TpageKey::moveUp},     {40, 10, TpageKey::moveDown},  {46, 10, TpageKey::remove},
        {46, 9, TpageKey::refusePage},  {46, 3, TpageKey::refuseMap},  {65, 10, TpageKey::none},
        {38, 3, TpageKey::moveUp},
    };
    for (const auto& c : cases) EXPECT_EQ(pageKeyAction(c.key, c.type), c.expected) << c.key << " " << c.type;
}

}  // namespace
