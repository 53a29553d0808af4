// The image size page's arithmetic: the thumbnail, the height that keeps the proportions,
// the uncompressed size, and the widths that are refused.
#include "layout/p_imageSize.h"

#include <gtest/gtest.h>

#include "foundation/testing/foundation_fixture.h"

namespace {

class ImageSizeTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
};

TEST_F(ImageSizeTest, TheSourceGivesTheThumbnailAndTheFirstSize) {
    const TimageSizeRules s(1000, 500);
    EXPECT_EQ(s.thumbHeight(), 200);
    EXPECT_EQ(s.wid, 1000);
    EXPECT_EQ(s.hei, 500);
    EXPECT_EQ(s.megabytes(), "1.43");
    EXPECT_EQ(TimageSizeRules(0, 500).thumbHeight(), 0);
    EXPECT_EQ(TimageSizeRules(800, 3).thumbHeight(), 2);  // 1.5 to the even 2
}

TEST_F(ImageSizeTest, TypedWidthsAboveFiftyKeepTheProportions) {
    struct {
        const char* text;
        bool taken;
        int wid, hei;
        const char* mb;
    } cases[] = {
        {"2000", true, 2000, 1000, "5.72"},
        {"51", true, 51, 26, "0.00"},  // 25.5 to the even 26
        {"53", true, 53, 26, "0.00"},  // 26.5 to the even 26
        {"50", false, 1000, 500, "1.43"},
        {"-3000", false, 1000, 500, "1.43"},
        {"120.5", false, 1000, 500, "1.43"},
        {"abc", false, 1000, 500, "1.43"},
        {"", false, 1000, 500, "1.43"},
        {"8192", true, 8192, 4096, "96.00"},       // the image limit's pixels exactly
        {"8194", false, 1000, 500, "1.43"},        // 8194 × 4097 passes it
        {"2147483647", false, 1000, 500, "1.43"},  // the height in 64 bits, refused likewise
    };
    for (const auto& c : cases) {
        TimageSizeRules s(1000, 500);
        EXPECT_EQ(s.typed(c.text), c.taken) << c.text;
        EXPECT_EQ(s.wid, c.wid) << c.text;
        EXPECT_EQ(s.hei, c.hei) << c.text;
        EXPECT_EQ(s.megabytes(), c.mb) << c.text;
    }
}

TEST_F(ImageSizeTest, AFlatSourceRefusesAWidthThatLeavesNoRow) {
    TimageSizeRules s(10000, 1);
    EXPECT_FALSE(s.typed("60"));  // 0.006 rows
    EXPECT_EQ(s.wid, 10000);
}

}  // namespace
