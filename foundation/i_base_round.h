#pragma once
// To a whole number as every conversion of the program rounds: halves to the even one.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

// Adding and taking away 2^52 rounds a number below 2^52 to a whole one in the current
// rounding mode, as nearbyint does, without the library call; larger numbers are whole.
inline int roundEven(double v) {
    constexpr double kWholeFrom = 4503599627370496.0;  // 2^52
    if (!(std::fabs(v) < kWholeFrom)) return static_cast<int>(v);
    const double shift = std::copysign(kWholeFrom, v);
    return static_cast<int>((v + shift) - shift);
}

// The level of 255 an opacity in percent (its size, at most 100) blends with: 50 % is 128.
inline int percentLevel(int percent) { return roundEven(std::min(std::abs(percent), 100) * 255 / 100.0); }

// A whole number held inside the 32-bit range: a pixel far off the page stays at its edge.
inline int heldToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
