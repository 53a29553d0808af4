// The mapping of the metafile canvas by mode, on a reference device of 96 dpi.
#include "furniture/i_Meta_mapping.h"

#include <gtest/gtest.h>

namespace {

// 1920 x 1080 pixels at 96 dpi: 508 x 286 mm.
const TmetaDevice kScreen{1920, 1080, 508, 286, 96};

TEST(MetaMapping, ModesGiveTheirExtentsAndOrigins) {
    // ppmm 10: X = MulDiv(10000, 508, 1920) = 2646, Y = MulDiv(10000, 286, 1080) = 2648.
    constexpr int A = TmetaMapping::anisotropic;
    struct Case {
        int invert;
        TmetaMapping expected;
    };
    const Case cases[] = {
        {0, {A, {2646, -2648}, {0, 200}, {1000, 1000}, {0, 0}}},
        {-3, {A, {2646, -2648}, {0, 200}, {1000, 1000}, {0, 0}}},
        {1, {A, {2646, 2648}, {0, 0}, {1000, 1000}, {0, 0}}},
        {10, {A, {2646, 2648}, {0, 0}, {1000, 1000}, {0, 0}}},
        // 2000 / 2648 x 100 = 75.53
        {2, {A, {2646, 2648}, {0, 0}, {1000, -1000}, {0, 76}}},
        // 2000 / 2.648 = 755.3
        {3, {A, {2646, 2648}, {0, 2000}, {1000, 1000}, {0, 755}}},
        {4, {A, {2646, -2648}, {0, 200}, {1000, 1000}, {0, 0}}},
        // above 10 no mode is set: the device's own
        {11, {0, {2646, -2648}, {0, 200}, {1000, 1000}, {0, 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(metaMapping(10, 20, c.invert, kScreen), c.expected) << c.invert;
}

TEST(MetaMapping, UnitsFollowPpmm) {
    const TmetaMapping m = metaMapping(100, 20, 1, kScreen);
    EXPECT_EQ(m.windowExt, (TmetaPoint{26458, 26481}));
    // The origin of mode 0 is the page height in hundredths over 10, halves to the even one.
    EXPECT_EQ(metaMapping(10, 20.05, 0, kScreen).windowOrg, (TmetaPoint{0, 200}));
    EXPECT_EQ(metaMapping(10, 20.15, 0, kScreen).windowOrg, (TmetaPoint{0, 202}));
}

TEST(MetaMapping, MulDivRoundsHalvesAwayFromZero) {
    EXPECT_EQ(gdiMulDiv(5, 1, 2), 3);
    EXPECT_EQ(gdiMulDiv(-5, 1, 2), -3);
    EXPECT_EQ(gdiMulDiv(2000000000, 2, 4), 1000000000);
    EXPECT_EQ(gdiMulDiv(7, 3, 0), -1);
    EXPECT_EQ(gdiMulDiv(2000000000, 4, 1), -1);
}

}  // namespace
