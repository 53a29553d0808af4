#include "vector/i_Dra_real48.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int bias = 129;
constexpr double fractionUnit = 549755813888.0;  // 2^39

}  // namespace

bool toReal48(double value, std::uint8_t* bytes) {
    if (!std::isfinite(value)) return false;
    if (value == 0) {
        std::memset(bytes, 0, 6);
        return true;
    }
    int exponent = 0;
    const double m = std::frexp(std::fabs(value), &exponent);  // 0.5 <= m < 1
    // 2m in [1, 2) times 2^39 is exact in a double; +0.5 then floor rounds halves up.
    auto mantissa = static_cast<std::uint64_t>(std::floor(2 * m * fractionUnit + 0.5));
    int e = exponent - 1 + bias;
    if (mantissa == 2 * static_cast<std::uint64_t>(fractionUnit)) {
        mantissa /= 2;
        ++e;
    }
    if (e > 255) return false;
    if (e < 1) {
        std::memset(bytes, 0, 6);
        return true;
    }
    const std::uint64_t fraction = mantissa - static_cast<std::uint64_t>(fractionUnit);
    bytes[0] = static_cast<std::uint8_t>(e);
    for (int i = 0; i < 5; ++i) bytes[1 + i] = static_cast<std::uint8_t>(fraction >> (8 * i));
    if (value < 0) bytes[5] |= 0x80;
    return true;
}
