#pragma once
// The 6-byte reals of drawing files: byte 0 the exponent biased by 129 (0: the value 0),
// bytes 1 to 5 a 39-bit fraction, least significant byte first, bit 7 of byte 5 the sign.
// The value is (-1)^s * (1 + f / 2^39) * 2^(e - 129): from about 2.9e-39 to 1.7e38.
#include <cstdint>

// The double as 6 bytes, the 40-bit mantissa rounded to nearest with halves away from zero;
// magnitudes below the range become 0. False, bytes untouched, for values too large for the
// range, infinities and NaN.
bool toReal48(double value, std::uint8_t* bytes);
double fromReal48(const std::uint8_t* bytes);
