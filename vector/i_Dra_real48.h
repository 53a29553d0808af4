#pragma once
// The 6-byte reals of drawing files: byte 0 the exponent biased by 129 (0: the value 0),
// bytes 1 to 5 a 39-bit fraction, least significant byte first, bit 7 of byte 5 the sign.
// The value is (-1)^s * (1 + f / 2^39) * 2^(e - 129): from about 2.9e-39 to 1.7e38.
#include <bit>
#include <cstdint>

// The double as 6 bytes, the 40-bit mantissa rounded to nearest with halves away from zero;
// magnitudes below the range become 0. False, bytes untouched, for values too large for the
// range, infinities and NaN.
bool toReal48(double value, std::uint8_t* bytes);
// Inline: readers convert every vertex of a file.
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
