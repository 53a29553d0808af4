// Resolutions taken from image files as whole dots a metre.
#include "platform/windowed_image.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

// A fraction of half rounds away from zero, so 2834.5 gives 2835 and -2.5 gives -3.
TEST(WindowedImage, ResolutionsAreTakenAsWholeDotsAMetreWhenTheyFitAnInt) {
    const struct {
        double perMetre;
        bool taken;
        int dots;
    } cases[] = {
        {2834.6, true, 2835},    {2834.5, true, 2835},    {-2.5, true, -3},
        {0, true, 0},            {2147483647.0, true, INT_MAX},
        {2147483648.0, false, 0}, {1.35407e11, false, 0}, {NAN, false, 0},
        {INFINITY, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.perMetre);
        // The refused cases expect zero here, so a refused value must not leave a clamped or
        // partial number behind.
        int dots = 0;
        EXPECT_EQ(plat::wholeDotsPerMetre(c.perMetre, dots), c.taken);
        EXPECT_EQ(dots, c.dots);
    }
}

}  // namespace
