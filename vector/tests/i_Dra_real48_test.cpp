// The 6-byte reals of drawing files.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "vector/i_Dra_real48.h"

namespace {

// Each byte starts as 9, so one that toReal48 left unwritten would show as 09 in the text and fail
// the comparison.
std::string bytesOf(double v) {
    std::uint8_t b[6] = {9, 9, 9, 9, 9, 9};
    if (!toReal48(v, b)) return "refused";
    char text[32];
    std::snprintf(text, sizeof text, "%02X %02X %02X %02X %02X %02X", b[0], b[1], b[2], b[3], b[4], b[5]);
    return text;
}

}  // namespace

// The first expected byte is the exponent plus 129; the last has the sign in its top bit and the
// highest seven fraction bits below it. So 100.5, which is 1.5703125 * 2^6, gives 6 + 129 = 135 =
// 87 hex and 0.5703125 * 128 = 73 = 49 hex.
TEST(Real48, KnownValues) {
    const double half = std::ldexp(1.0, -40);  // half a unit of the fraction of 1.x
    const struct {
        double value;
        const char* bytes;
    } cases[] = {
        {0, "00 00 00 00 00 00"},
        {1, "81 00 00 00 00 00"},
        {-1, "81 00 00 00 00 80"},
        {100.5, "87 00 00 00 00 49"},
        {200.25, "88 00 00 00 40 48"},
        {1 + half, "81 01 00 00 00 00"},          // a half goes away from zero
        {-(1 + half), "81 01 00 00 00 80"},
        {1 + half / 2, "81 00 00 00 00 00"},
        {2 - half, "82 00 00 00 00 00"},           // rounding up carries into the exponent
        {std::ldexp(1.0, -128), "01 00 00 00 00 00"},  // the smallest value held
        {std::ldexp(1.0, -129), "00 00 00 00 00 00"},  // below the range: 0
        {std::ldexp(2 - half, -129), "01 00 00 00 00 00"},  // rounds up into the range
        {-0.0, "00 00 00 00 00 00"},
        {std::numeric_limits<double>::denorm_min(), "00 00 00 00 00 00"},
        {-1e-310, "00 00 00 00 00 00"},
        {-1e-300, "00 00 00 00 00 00"},
        {std::ldexp(2 - 2 * half, 126), "FF FF FF FF FF 7F"},  // the largest value held
        {std::ldexp(1.0, 127), "refused"},
        {1e39, "refused"},
        {-1e39, "refused"},
        {std::numeric_limits<double>::infinity(), "refused"},
        {std::numeric_limits<double>::quiet_NaN(), "refused"},
    };
    for (const auto& c : cases) EXPECT_EQ(bytesOf(c.value), c.bytes) << c.value;
}

TEST(Real48, ExponentZeroReadsAsZeroWhateverTheFraction) {
    // The sign bit is set here too, but a result of -0.0 would also pass, since it compares equal
    // to 0.0.
    const std::uint8_t b[6] = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(fromReal48(b), 0.0);
}

TEST(Real48, AMillionRandomDoublesComeBackWithinHalfAUnit) {
    std::mt19937_64 random(48);
    std::uniform_real_distribution<double> mantissa(1, 2);
    std::uniform_int_distribution<int> exponent(-128, 126);  // the whole range held
    for (int i = 0; i < 1000000; ++i) {
        // Odd turns give positive values and even turns negative ones, so both signs get half of
        // the run.
        const double v = std::ldexp(i % 2 ? mantissa(random) : -mantissa(random), exponent(random));
        std::uint8_t b[6];
        ASSERT_TRUE(toReal48(v, b)) << v;
        if (v == 0) continue;
        int e = 0;
        std::frexp(v, &e);
        // frexp scales to 0.5 up to 1, so e is one more than the exponent of the 1.x form. For 1.5
        // it gives e = 1, and half a unit is 2^(1 - 1 - 40) = 2^-40.
        const double halfUnit = std::ldexp(1.0, e - 1 - 40);
        ASSERT_LE(std::fabs(fromReal48(b) - v), halfUnit) << v;
    }
}
