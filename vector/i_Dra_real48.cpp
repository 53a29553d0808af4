#include "vector/i_Dra_real48.h"

#include <bit>
#include <cstring>

namespace {

constexpr int bias = 129;
constexpr std::uint64_t carried = std::uint64_t{1} << 40;  // a 40-bit mantissa rounded up past its top
constexpr std::uint64_t fractionBits = (std::uint64_t{1} << 52) - 1;

}  // namespace

// From the double's own bits: its 53-bit mantissa rounded to 40 bits by integer steps, which
// is exact (halves away from zero on the magnitude).
bool toReal48(double value, std::uint8_t* bytes) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>(bits >> 52 & 0x7FF);
    if (biased == 0x7FF) return false;  // infinities and NaN
    if (biased == 0) {                  // 0 and subnormals lie below the range
        std::memset(bytes, 0, 6);
        return true;
    }
    std::uint64_t mantissa = (((bits & fractionBits) | (fractionBits + 1)) + (std::uint64_t{1} << 12)) >> 13;
    int e = biased - 1023 + bias;
    if (mantissa == carried) {
        mantissa /= 2;
        ++e;
    }
    if (e > 255) return false;
    if (e < 1) {
        std::memset(bytes, 0, 6);
        return true;
    }
    // Exponent, fraction and sign as one little-endian 48-bit word.
    const std::uint64_t word = static_cast<std::uint64_t>(e) | (mantissa - carried / 2) << 8 | (bits >> 63) << 47;
    const std::uint8_t little[6] = {static_cast<std::uint8_t>(word),       static_cast<std::uint8_t>(word >> 8),
                                    static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24),
                                    static_cast<std::uint8_t>(word >> 32), static_cast<std::uint8_t>(word >> 40)};
    std::memcpy(bytes, little, 6);
    return true;
}
