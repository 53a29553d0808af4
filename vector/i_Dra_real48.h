#pragma once
// The 6-byte reals of drawing files: byte 0 the exponent biased by 129 (0: the value 0),
// bytes 1 to 5 a 39-bit fraction, least significant byte first, bit 7 of byte 5 the sign.
// The value is (-1)^s * (1 + f / 2^39) * 2^(e - 129): from about 2.9e-39 to 1.7e38.
#include <bit>
#include <cstdint>
#include <cstring>

// Inline, both ways: writers and readers convert every vertex of a file.

// The double as the 6 bytes' little-endian 48-bit word, the 40-bit mantissa rounded to
// nearest with halves away from zero; magnitudes below the range become 0. False, the word
// untouched, for values too large for the range, infinities and NaN. From the double's own
// bits: its 53-bit mantissa rounded to 40 bits by integer steps, which is exact (halves away
// from zero on the magnitude).
inline bool real48Word(double value, std::uint64_t& word) {
    constexpr int bias = 129;
    constexpr std::uint64_t carried = std::uint64_t{1} << 40;  // a 40-bit mantissa rounded up past its top
    constexpr std::uint64_t fractionBits = (std::uint64_t{1} << 52) - 1;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>(bits >> 52 & 0x7FF);
    if (biased == 0x7FF) return false;  // infinities and NaN
    if (biased == 0) {                  // 0 and subnormals lie below the range
        word = 0;
        return true;
    }
    std::uint64_t mantissa = (((bits & fractionBits) | (fractionBits + 1)) + (std::uint64_t{1} << 12)) >> 13;
    int e = biased - 1023 + bias;
    if (mantissa == carried) {
        mantissa /= 2;
        ++e;
    }
    if (e > 255) return false;
    // Exponent, fraction and sign.
    word = e < 1 ? 0 : static_cast<std::uint64_t>(e) | (mantissa - carried / 2) << 8 | (bits >> 63) << 47;
    return true;
}

// The same as 6 bytes; false, bytes untouched, where real48Word is.
inline bool toReal48(double value, std::uint8_t* bytes) {
    std::uint64_t word = 0;
    if (!real48Word(value, word)) return false;
    const std::uint8_t little[6] = {static_cast<std::uint8_t>(word),       static_cast<std::uint8_t>(word >> 8),
                                    static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24),
                                    static_cast<std::uint8_t>(word >> 32), static_cast<std::uint8_t>(word >> 40)};
    std::memcpy(bytes, little, 6);
    return true;
}

inline double fromReal48(const std::uint8_t* bytes) {
    if (bytes[0] == 0) return 0;
    std::uint64_t fraction = 0;
    for (int i = 4; i >= 0; --i) fraction = (fraction << 8) | bytes[1 + i];
    // (1 + fraction / 2^39) * 2^(exponent - 129) is always a normal double: its bits are
    // put together directly.
    const std::uint64_t sign = fraction >> 39;
    fraction &= 0x7FFFFFFFFFull;
    const auto exponent = static_cast<std::uint64_t>(bytes[0] - 129 + 1023);
    return std::bit_cast<double>(sign << 63 | exponent << 52 | fraction << 13);
}
