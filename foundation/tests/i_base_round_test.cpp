#include <gtest/gtest.h>

#include <cmath>

#include "foundation/i_base_round.h"

// Halves go to the even neighbour, everything else to the nearest, on both sides of zero and
// to the ends of the int range: the same as nearbyint.
TEST(RoundEven, RoundsHalvesToEvenAsNearbyint) {
    const double cases[] = {0.0,         -0.0,        0.5,           -0.5,          1.5,
                            -1.5,        2.5,         -2.5,          3.5,           -3.5,
                            0.49999999999999994,      -0.49999999999999994,         2.4999999,
                            -2.5000001,  1e-300,      123456.75,     -7.25,         1073741824.5,
                            2147483646.5, 2147483647, -2147483647.5, -2147483648.0};
    for (volatile double v : cases) EXPECT_EQ(roundEven(v), static_cast<int>(std::nearbyint(v))) << v;
    EXPECT_EQ(roundEven(2.5), 2);
    EXPECT_EQ(roundEven(-3.5), -4);
}
