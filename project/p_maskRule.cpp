#include "project/p_maskRule.h"

#if defined(__SSE2__)
#include <tmmintrin.h>
#endif

TmaskRule TmaskRule::inside(int tint, int opacity) {
    const int T = std::clamp(tint, 0, 100), O = std::clamp(opacity, 0, 100);
    return {O * T, (100 - O) * 100, O * (100 - T) * 255};
}

TmaskRule TmaskRule::outside(int tint, int opacity) {
    const int T = std::clamp(tint, 0, 100), O = std::clamp(opacity, 0, 100);
    return {O * T, O * (100 - T) + (100 - O) * 100, 0};
}

namespace {

#if defined(__SSE2__)
// The channel sums of sixteen pixels as 16-bit lanes: pixels 0 to 7, then 8 to 15.
struct TsixteenSums {
    __m128i low, high;
};

// (first + second, third) of the four pixels whose bytes order picks from the 16 at p:
// four 16-bit sums of two channels, then four third channels.
__attribute__((target("ssse3"))) __m128i fourPixelParts(const std::uint8_t* p, __m128i order) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return _mm_maddubs_epi16(_mm_shuffle_epi8(bytes, order), _mm_set1_epi8(1));
}

// The eight sums of the parts of two fours of pixels.
__attribute__((target("ssse3"))) __m128i eightSums(__m128i first, __m128i second) {
    return _mm_add_epi16(_mm_unpacklo_epi64(first, second), _mm_unpackhi_epi64(first, second));
}

// The 48 bytes at p read as four fours of pixels, at bytes 0, 12, 24 and, not to read past
// them, at bytes 4 .. 15 of the 16 from 32.
__attribute__((target("ssse3"))) TsixteenSums channelSums(const std::uint8_t* p) {
    const __m128i atStart = _mm_setr_epi8(0, 1, 3, 4, 6, 7, 9, 10, 2, -1, 5, -1, 8, -1, 11, -1);
    const __m128i atEnd = _mm_setr_epi8(4, 5, 7, 8, 10, 11, 13, 14, 6, -1, 9, -1, 12, -1, 15, -1);
    return {eightSums(fourPixelParts(p, atStart), fourPixelParts(p + 12, atStart)),
            eightSums(fourPixelParts(p + 24, atStart), fourPixelParts(p + 32, atEnd))};
}

// Four greys from (source sum, target sum) pairs of 16-bit lanes: a S + b T + 3 c divided by
// 30,000, rounded, halves to even. The sums (at most 7,650,000) are exact as floats; their
// product by the float nearest a 30,000th, rounded to the nearest, halves to even, as the
// processor rounds by default, is the exact rounded quotient for every sum from 0 to
// 7,650,000, as a sweep of them all shows.
__attribute__((target("ssse3"))) __m128i roundedQuotients(__m128i pairs, __m128i weights, __m128i offset) {
    const __m128i sums = _mm_add_epi32(_mm_madd_epi16(pairs, weights), offset);
    return _mm_cvtps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(sums), _mm_set1_ps(1.0f / 30000)));
}

// The eight greys of eight pairs of sums, as 16-bit lanes.
__attribute__((target("ssse3"))) __m128i eightGreys(__m128i s, __m128i t, __m128i weights, __m128i offset) {
    return _mm_packs_epi32(roundedQuotients(_mm_unpacklo_epi16(s, t), weights, offset),
                           roundedQuotients(_mm_unpackhi_epi16(s, t), weights, offset));
}

__attribute__((target("ssse3"))) int greySixteens(const std::uint8_t* s, std::uint8_t* t, int count,
                                                  const TmaskRule& rule) {
    const __m128i weights = _mm_set1_epi32(int(std::uint32_t(rule.b) << 16 | std::uint32_t(rule.a)));
    const __m128i offset = _mm_set1_epi32(3 * rule.c);
    // Each grey byte written to its pixel's three channels.
    const __m128i spread[3] = {_mm_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5),
                               _mm_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10),
                               _mm_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15)};
    int done = 0;
    for (; done + 16 <= count; done += 16, s += 48, t += 48) {
        const TsixteenSums source = channelSums(s), target = channelSums(t);
        const __m128i greys = _mm_packus_epi16(eightGreys(source.low, target.low, weights, offset),
                                               eightGreys(source.high, target.high, weights, offset));
        for (int k = 0; k < 3; ++k)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(t + 16 * k), _mm_shuffle_epi8(greys, spread[k]));
    }
    return done;
}
#endif

}  // namespace

void greyPixels(const std::uint8_t* s, std::uint8_t* t, int count, const TmaskRule& rule) {
    const int done = greySixteensAtATime(s, t, count, rule);
    greyPixelsOneByOne(s + 3 * done, t + 3 * done, count - done, rule);
}

// The three channels' sum is a S + b T + 3 c of the sums S and T of the source's and the
// target's channels.
void greyPixelsOneByOne(const std::uint8_t* s, std::uint8_t* t, int count, const TmaskRule& rule) {
    for (int i = 0; i < count * 3; i += 3) {
        const int sum = rule.a * (s[i] + s[i + 1] + s[i + 2]) + rule.b * (t[i] + t[i + 1] + t[i + 2]) + 3 * rule.c;
        t[i] = t[i + 1] = t[i + 2] = roundedQuotient<3 * TmaskRule::kOne>(std::uint32_t(sum));
    }
}

int greySixteensAtATime(const std::uint8_t* s, std::uint8_t* t, int count, const TmaskRule& rule) {
#if defined(__SSE2__)
    if (__builtin_cpu_supports("ssse3")) return greySixteens(s, t, count, rule);
#endif
    return 0;
}
