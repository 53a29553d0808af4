#include "raster/i_sid.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/testing/foundation_fixture.h"
#include "platform/canvas.h"
#include "standin_support.h"

namespace fs = std::filesystem;

namespace {

class SidDrawTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        os->addonDir = plat::testing::standinAddonDir();
    }
    // 100 x 200 pixels of 0.5 m, the box (1000, 1900.5)-(1050, 2000.5).
    std::string image(const std::string& bands) {
        const fs::path path = root / "image.sid";
        writeStandinImage(path, "SID",
                          {{"width", "100"}, {"height", "200"}, {"originx", "1000"}, {"originy", "2000"},
                           {"resolution", "0.5"}, {"bands", bands}});
        return path.string();
    }
};

constexpr int kSidCanvasColour = 0x00FF00;

}  // namespace

TEST_F(SidDrawTest, AViewHalfOutsideDrawsIntoTheMatchingHalfAndKeepsTheRest) {
    Tsid sid(sidFolder());
    sid.setname(image("3"));
    plat::Bitmap bm(100, 100);
    bm.fill(kSidCanvasColour);
    // Centred on the image's left edge, one canvas pixel an image pixel.
    ASSERT_TRUE(sid.DrawToBMP(bm, 1000, 1950.5, 0.5));
    EXPECT_EQ(sid.bm.width(), 50);
    EXPECT_EQ(sid.bm.height(), 100);
    // Columns 0 to 49 lie left of the image, so they must keep the fill colour right up to column
    // 49.
    for (const auto& [x, y] : {std::pair{0, 0}, {49, 0}, {20, 99}}) EXPECT_EQ(bm.pixel(x, y), kSidCanvasColour);
    // Image pixel (x, 50 + y) at canvas (50 + x, y): red band 2, green band 1, blue band 0.
    for (const auto& [x, y] : {std::pair{0, 0}, {49, 0}, {10, 60}, {49, 99}}) {
        // Red is the lowest byte of a colour and blue the third, so the bands go in as 2, 1, 0.
        const int colour = standinSample(x, 50 + y, 2) | standinSample(x, 50 + y, 1) << 8 |
                           standinSample(x, 50 + y, 0) << 16;
        EXPECT_EQ(bm.pixel(50 + x, y), colour) << x << ", " << y;
    }
}

TEST_F(SidDrawTest, AOneBandImageDrawsGrey) {
    Tsid sid(sidFolder());
    sid.setname(image("1"));
    plat::Bitmap bm(100, 100);
    // The view's left is 1000, the image's left, and its top 1975.5 is 50 rows down. Canvas pixel
    // (7, 3) therefore shows image pixel (7, 53).
    ASSERT_TRUE(sid.DrawToBMP(bm, 1025, 1950.5, 0.5));
    const int grey = standinSample(7, 53, 2);
    EXPECT_EQ(bm.pixel(7, 3), grey | grey << 8 | grey << 16);
}

TEST_F(SidDrawTest, ASceneOffTheImageLeavesTheCanvasUntouched) {
    Tsid sid(sidFolder());
    sid.setname(image("3"));
    plat::Bitmap bm(40, 40);
    bm.fill(kSidCanvasColour);
    plat::Canvas canvas(bm);
    // The centre is far beyond the box's right at 1050 and top at 2000.5, so nothing overlaps and
    // draw returns false.
    EXPECT_FALSE(sid.draw(canvas, {0, 0, 40, 40}, 5000, 5000, 0.5));
    EXPECT_EQ(canvas.pixel(20, 20), kSidCanvasColour);
}
