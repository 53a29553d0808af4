// The splash: the 32 × 32 logo before os exists, the full panel after refresh with os.
#include "app/p_splash.h"

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "foundation/i_base_os.h"
#include "platform/bitmap.h"

namespace {

// The panel is centred with its top a fifth down: (1920 - 280) / 2 = 820 and 1080 / 5 = 216.
// Without os the logo takes the place it will have inside a panel 280 wide, 8 further in and down,
// so 828 and 224, and it does not jump when the panel appears.
TEST(SplashBounds, AFifthDownAndCentred) {
    const struct {
        int screenWidth, screenHeight;
        bool withOs;
        int width, height;
        plat::Rect bounds;
    } cases[] = {
        {1920, 1080, false, 0, 0, {828, 224, 860, 256}},
        {1920, 1080, true, 280, 140, {820, 216, 1100, 356}},
        {1000, 700, true, 420, 210, {290, 140, 710, 350}},
    };
    for (const auto& c : cases) {
        const plat::Rect r = splashBounds(c.screenWidth, c.screenHeight, c.withOs, c.width, c.height);
        EXPECT_EQ(r.left, c.bounds.left);
        EXPECT_EQ(r.top, c.bounds.top);
        EXPECT_EQ(r.right, c.bounds.right);
        EXPECT_EQ(r.bottom, c.bounds.bottom);
    }
}

class SplashTest : public AppTest {};

// Sized from the splash at the time of the call, so it is called again after refresh.
plat::Bitmap shown(const Tsplash& splash) {
    plat::Bitmap bm(splash.width(), splash.height());
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    splash.renderTo(bm, false);
    return bm;
}

// Counts pixels that are not white, ignoring the top byte. The right and bottom edges are
// excluded, so callers pass w - 1 to keep the black frame out of the count.
int inkIn(const plat::Bitmap& bm, int left, int top, int right, int bottom) {
    int ink = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) ink += (bm.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return ink;
}

TEST_F(SplashTest, TheLogoAloneBeforeOsThenTheFullPanel) {
    ASSERT_EQ(os, nullptr);
    Tsplash splash("Quorvale Vantor, version 4");
    EXPECT_EQ(splash.width(), 32);
    EXPECT_EQ(splash.height(), 32);
    plat::Bitmap small = shown(splash);
    EXPECT_EQ(small.pixel(2, 2) & 0xFFFFFF, 0xC40000);  // the logo from (0, 0)
    EXPECT_EQ(small.pixel(16, 16) & 0xFFFFFF, 0xFFFFFF);

    startOs();
    // The splash was built without os; refresh makes it take the panel's size.
    splash.refresh();
    EXPECT_EQ(splash.width(), os->gp(280));
    EXPECT_EQ(splash.height(), os->gp(140));
    const plat::Bitmap full = shown(splash);
    const int w = full.width(), h = full.height();
    for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h / 2}})
        EXPECT_EQ(full.pixel(x, y) & 0xFFFFFF, 0) << x << "," << y;  // the frame
    EXPECT_EQ(full.pixel(10, 10) & 0xFFFFFF, 0xC40000);  // the logo at (8, 8)
    EXPECT_EQ(full.pixel(4, 4) & 0xFFFFFF, 0xFFFFFF);
    // The text areas start at 64, clear of the logo, which ends at 8 + 32 = 40.
    EXPECT_GT(inkIn(full, 64, 8, w - 1, 24), 0);              // the word-mark
    EXPECT_GT(inkIn(full, 64, os->gp(40) - 10, w - 1, os->gp(40)), 0);  // the product line
    EXPECT_GT(inkIn(full, 64, h - 20, w - 1, h - 8), 0);     // the web address
    EXPECT_GT(inkIn(full, 64, h - 56, w - 1, h - 44), 0);    // "Loading..."
}

}  // namespace
