// Bitmaps moved between coordinate systems beside gdalwarp: a checkerboard in UTM taken into
// latitude and longitude by TLLbits and by gdalwarp -r near -et 0 onto the same extent and
// size; every square's pixels land within one pixel of gdalwarp's.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

#include "geometry/i_LL.h"
#include "platform/bitmap.h"
#include "raster/p_LatLong_bits.h"
#include "raster_checkers.h"

namespace {

// Warps one checkerboard from UTM zone 30 into latitude and longitude twice, with TLLbits and with
// gdalwarp, and compares the results. The same squares go into a bitmap and an ASCII grid, so both
// start from equal data. TLLbits must convert first, because the extent, cell and size of its
// target make up gdalwarp's command line.
class LLbitsCheckersTest : public RasterTest {};

// Without a precision, to_chars writes the shortest text that reads back as the same double, so
// the extent reaches gdalwarp without rounding.
std::string number(double v) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

constexpr int kRed = 0x0000FF, kBlue = 0xFF0000;

TEST_F(LLbitsCheckersTest, CheckerboardsLandWithinAPixelOfGdalwarp) {
    if (!haveRasterTools({"gdalwarp"})) GTEST_SKIP() << "gdalwarp is not installed";
    constexpr int kWidth = 160, kHeight = 120, kSquare = 16;
    constexpr double kX1 = 400000, kY1 = 5600000, kMp = 50;
    plat::Bitmap bm(kWidth, kHeight);
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    std::ostringstream esri;
    esri << "ncols " << kWidth << "\nnrows " << kHeight << "\nxllcorner " << number(kX1) << "\nyllcorner "
         << number(kY1) << "\ncellsize " << number(kMp) << "\n";
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Square (1, 0) sums to 1 and is blue, class 2; square (1, 1) sums to 2 and is red,
            // class 1. Class 0 stays free for gdalwarp's no-data value.
            const bool odd = (x / kSquare + y / kSquare) % 2;
            bm.setPixel(x, y, odd ? kBlue : kRed);
            esri << (odd ? 2 : 1) << (x + 1 < kWidth ? " " : "\n");
        }
    save("board.asc", esri.str());
    auto utm = std::make_unique<TlatLong>(), wgs = std::make_unique<TlatLong>();
    utm->setcode(30);
    wgs->setcode(101);
    TLLbits ll;
    ll.sLL = utm.get(), ll.tLL = wgs.get();
    ASSERT_TRUE(ll.setsource(bm, kX1, kY1, kMp)) << ll.err();
    ASSERT_TRUE(ll.convert());
    const plat::Bitmap& target = *ll.target();
    const int w = target.width(), h = target.height();
    // The lower edge is ty2 less h cells, so h rows of exactly tmp fit the extent. Taking the last
    // h lines drops the header whatever its length.
    const auto out = runTools(
        root, {{"warp", "gdalwarp -q -overwrite -s_srs EPSG:32630 -t_srs EPSG:4326 -r near -et 0 -dstnodata 0 -te " +
                            number(ll.tx1) + " " + number(ll.ty2 - h * ll.tmp) + " " + number(ll.tx2) + " " +
                            number(ll.ty2) + " -ts " + std::to_string(w) + " " + std::to_string(h) +
                            " -of AAIGrid board.asc warped.asc && tail -n " + std::to_string(h) + " warped.asc"}});
    ASSERT_TRUE(out.count("warp")) << "gdalwarp did not run";
    std::istringstream in(out.at("warp"));
    std::vector<int> theirs(std::size_t(w) * h);
    for (int& v : theirs) ASSERT_TRUE(in >> v) << out.at("warp").substr(0, 400);
    const auto classOf = [](int colour) { return colour == kRed ? 1 : colour == kBlue ? 2 : 0; };
    int landed = 0, astray = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int ours = classOf(target.pixel(x, y) & 0xFFFFFF);
            // Target pixels that are neither red nor blue have no class to look for.
            if (ours == 0) continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int gx = x + dx, gy = y + dy;
                    // The bounds come first, so the index is not worked out for a neighbour
                    // outside the target.
                    near = gx >= 0 && gy >= 0 && gx < w && gy < h && theirs[std::size_t(gy) * w + gx] == ours;
                }
            ++(near ? landed : astray);
        }
    EXPECT_EQ(astray, 0);
    // Without this, a target left blank would pass with no pixel astray.
    EXPECT_GT(landed, w * h / 2);
}

}  // namespace
