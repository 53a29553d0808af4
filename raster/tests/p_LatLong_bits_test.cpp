// Bitmaps moved between coordinate systems: the target's size and extent, the warp through
// the net of quads, and the refusals.
#include <gtest/gtest.h>

#include <memory>

#include "geometry/i_LL.h"
#include "platform/bitmap.h"
#include "raster/p_LatLong_bits.h"
#include "raster_fixture.h"

namespace {

// Checks TLLbits on bitmaps with known results. The fixture supplies two systems that differ in
// definition but leave coordinates unchanged, so expected extents and pixels follow from the
// source alone. A test sets sLL and tLL, then calls setsource, which makes the target, then
// convert, which fills it.
class LLbitsTest : public RasterTest {
protected:
    // Two systems that convert without change under different definitions.
    void SetUp() override {
        RasterTest::SetUp();
        plain = std::make_unique<TlatLong>();
        wgs = std::make_unique<TlatLong>();
        plain->setcode(99);
        wgs->setcode(101);
    }
    void TearDown() override {
        plain.reset();
        wgs.reset();
        RasterTest::TearDown();
    }
    std::unique_ptr<TlatLong> plain, wgs;
};

plat::Bitmap checkerboard(int w, int h, int square) {
    plat::Bitmap bm(w, h);
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bm.setPixel(x, y, (x / square + y / square) % 2 ? 0x0000FF : 0xFF0000);
    return bm;
}

TEST_F(LLbitsTest, TargetKeepsTheWidthAndFollowsTheExtent) {
    plat::Bitmap bm(1000, 500);
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    TLLbits ll;
    ll.sLL = plain.get(), ll.tLL = wgs.get();
    ASSERT_TRUE(ll.setsource(bm, 300000, 200000, 10)) << ll.err();
    // 1000 pixels of 10 units make 10000 across, and 500 make 5000 up; a target of equal extent
    // and width therefore keeps the cell of 10.
    EXPECT_EQ(ll.sx2 - ll.sx1, 10000);
    EXPECT_EQ(ll.sy2 - ll.sy1, 5000);
    ASSERT_NE(ll.target(), nullptr);
    EXPECT_EQ(ll.target()->width(), 1000);
    EXPECT_EQ(ll.target()->height(), 500);
    EXPECT_EQ(ll.tmp, 10);
    // The target starts out white, before convert has painted anything.
    EXPECT_EQ(ll.target()->pixel(10, 10) & 0xFFFFFF, 0xFFFFFF);
}

TEST_F(LLbitsTest, UnchangedSystemsWarpOntoTheSamePixels) {
    plat::Bitmap bm = checkerboard(120, 80, 8);
    TLLbits ll;
    ll.sLL = plain.get(), ll.tLL = wgs.get();
    ASSERT_TRUE(ll.setsource(bm, 0, 0, 1));
    ASSERT_TRUE(ll.convert()) << ll.err();
    const plat::Bitmap& target = *ll.target();
    int same = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x) same += target.pixel(x, y) == bm.pixel(x, y);
    // 97 percent of 9600 pixels is 9312, so at least 9313 must agree and at most 287 may differ,
    // which leaves room for rounding at the squares' borders.
    EXPECT_GT(same, 120 * 80 * 97 / 100);
}

TEST_F(LLbitsTest, SourcesWithoutATargetAreRefused) {
    plat::Bitmap bm = checkerboard(10, 10, 2);
    TLLbits ll;
    EXPECT_FALSE(ll.setsource(bm, 0, 0, 1)) << "no systems";
    ll.sLL = plain.get(), ll.tLL = wgs.get();
    // A cell size of zero gives the bitmap no extent; the refusal leaves no target, and convert
    // then refuses too.
    EXPECT_FALSE(ll.setsource(bm, 0, 0, 0));
    EXPECT_EQ(ll.target(), nullptr);
    EXPECT_FALSE(ll.convert());
    plat::Bitmap empty;
    EXPECT_FALSE(ll.setsource(empty, 0, 0, 1));
    EXPECT_FALSE(ll.setsource(path("missing.png")));
}

}  // namespace
