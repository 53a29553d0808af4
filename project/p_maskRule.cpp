#include "project/p_maskRule.h"

#if defined(__SSE2__)
#include <immintrin.h>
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
// Channels and sums are exact in 32-bit lanes: a s + b t from (s, t) pairs of 16-bit lanes
// multiplied by (a, b). They are divided as floats (exact below 2^24), multiplied by the float
// nearest the divisor's inverse and rounded to the nearest, halves to even, as the processor
// rounds by default: the product's error neither crosses a half nor moves one, so the result
// is the exact rounded quotient, as a sweep of every channel (0 .. 2,550,000) and every sum
// of three (0 .. 7,650,000) shows. Each kernel's readsTarget is false where b is 0: the
// target's bytes are then not loaded.

// --- Channels, sixteen bytes at a time (SSE2) ---

__m128i tenThousandths(__m128i x) { return _mm_cvtps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(x), _mm_set1_ps(1e-4f))); }

// The four channels of (s, t) pairs.
__m128i fourBlended(__m128i pairs, __m128i weights, __m128i offset) {
    return tenThousandths(_mm_add_epi32(_mm_madd_epi16(pairs, weights), offset));
}

// The eight bytes of s and t in 16-bit lanes blended, as 16-bit lanes.
__m128i eightBlended(__m128i s, __m128i t, __m128i weights, __m128i offset) {
    return _mm_packs_epi32(fourBlended(_mm_unpacklo_epi16(s, t), weights, offset),
                           fourBlended(_mm_unpackhi_epi16(s, t), weights, offset));
}

template <bool readsTarget>
int blendSixteens(const std::uint8_t* s, std::uint8_t* t, int n, const TmaskRule& rule) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i weights = _mm_set1_epi32(int(std::uint32_t(rule.b) << 16 | std::uint32_t(rule.a)));
    const __m128i offset = _mm_set1_epi32(rule.c);
    int done = 0;
    for (; done + 16 <= n; done += 16) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + done));
        const __m128i tv = readsTarget ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + done)) : zero;
        const __m128i low = eightBlended(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(tv, zero), weights, offset);
        const __m128i high = eightBlended(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(tv, zero), weights, offset);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(t + done), _mm_packus_epi16(low, high));
    }
    return done;
}

// --- Channels, thirty-two bytes at a time (AVX2) ---

__attribute__((target("avx2"))) __m256i tenThousandths(__m256i x) {
    return _mm256_cvtps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(x), _mm256_set1_ps(1e-4f)));
}

__attribute__((target("avx2"))) __m256i eightBlended(__m256i pairs, __m256i weights, __m256i offset) {
    return tenThousandths(_mm256_add_epi32(_mm256_madd_epi16(pairs, weights), offset));
}

// The sixteen bytes at s and t blended, as 16-bit lanes in order: the pairs of bytes 0 .. 3
// and 8 .. 11, then of 4 .. 7 and 12 .. 15, packed lane by lane.
template <bool readsTarget>
__attribute__((target("avx2"))) __m256i sixteenBlended(const std::uint8_t* s, const std::uint8_t* t,
                                                       __m256i weights, __m256i offset) {
    const __m256i sv = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
    const __m256i tv = readsTarget ? _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t)))
                                   : _mm256_setzero_si256();
    return _mm256_packs_epi32(eightBlended(_mm256_unpacklo_epi16(sv, tv), weights, offset),
                              eightBlended(_mm256_unpackhi_epi16(sv, tv), weights, offset));
}

template <bool readsTarget>
__attribute__((target("avx2"))) int blendThirtyTwos(const std::uint8_t* s, std::uint8_t* t, int n,
                                                    const TmaskRule& rule) {
    const __m256i weights = _mm256_set1_epi32(int(std::uint32_t(rule.b) << 16 | std::uint32_t(rule.a)));
    const __m256i offset = _mm256_set1_epi32(rule.c);
    int done = 0;
    for (; done + 32 <= n; done += 32) {
        // Packed lane by lane: bytes 0 .. 7, 16 .. 23, 8 .. 15, 24 .. 31, put back in order.
        const __m256i bytes =
            _mm256_packus_epi16(sixteenBlended<readsTarget>(s + done, t + done, weights, offset),
                                sixteenBlended<readsTarget>(s + done + 16, t + done + 16, weights, offset));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(t + done), _mm256_permute4x64_epi64(bytes, 0xD8));
    }
    return done;
}

// --- Channels, sixty-four bytes at a time (AVX-512BW) ---

// g++ 12's AVX-512 headers pass an unset vector (_mm512_undefined_*) as the unused source of
// the unmasked conversions and permutes, then warn that it may be read uninitialised: a false
// report of that compiler, mended in later releases.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

__attribute__((target("avx512bw"))) __m512i sixteenBlended(__m512i pairs, __m512i weights, __m512i offset) {
    const __m512i x = _mm512_add_epi32(_mm512_madd_epi16(pairs, weights), offset);
    return _mm512_cvtps_epi32(_mm512_mul_ps(_mm512_cvtepi32_ps(x), _mm512_set1_ps(1e-4f)));
}

// The 32 bytes at s and t blended, as 16-bit lanes in order.
template <bool readsTarget>
__attribute__((target("avx512bw"))) __m512i thirtyTwoBlended(const std::uint8_t* s, const std::uint8_t* t,
                                                             __m512i weights, __m512i offset) {
    const __m512i sv = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s)));
    const __m512i tv = readsTarget ? _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(t)))
                                   : _mm512_setzero_si512();
    return _mm512_packs_epi32(sixteenBlended(_mm512_unpacklo_epi16(sv, tv), weights, offset),
                              sixteenBlended(_mm512_unpackhi_epi16(sv, tv), weights, offset));
}

template <bool readsTarget>
__attribute__((target("avx512bw"))) int blendSixtyFours(const std::uint8_t* s, std::uint8_t* t, int n,
                                                        const TmaskRule& rule) {
    const __m512i weights = _mm512_set1_epi32(int(std::uint32_t(rule.b) << 16 | std::uint32_t(rule.a)));
    const __m512i offset = _mm512_set1_epi32(rule.c);
    // Packed lane by lane: the eights of bytes 0, 32, 8, 40, .. put back in order.
    const __m512i inOrder = _mm512_setr_epi64(0, 2, 4, 6, 1, 3, 5, 7);
    int done = 0;
    for (; done + 64 <= n; done += 64) {
        const __m512i bytes =
            _mm512_packus_epi16(thirtyTwoBlended<readsTarget>(s + done, t + done, weights, offset),
                                thirtyTwoBlended<readsTarget>(s + done + 32, t + done + 32, weights, offset));
        _mm512_storeu_si512(t + done, _mm512_permutexvar_epi64(inOrder, bytes));
    }
    return done;
}
#pragma GCC diagnostic pop

// --- Greys, sixteen pixels at a time (SSSE3) ---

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
__attribute__((target("ssse3"))) TsixteenSums sixteenPixelSums(const std::uint8_t* p) {
    const __m128i atStart = _mm_setr_epi8(0, 1, 3, 4, 6, 7, 9, 10, 2, -1, 5, -1, 8, -1, 11, -1);
    const __m128i atEnd = _mm_setr_epi8(4, 5, 7, 8, 10, 11, 13, 14, 6, -1, 9, -1, 12, -1, 15, -1);
    return {eightSums(fourPixelParts(p, atStart), fourPixelParts(p + 12, atStart)),
            eightSums(fourPixelParts(p + 24, atStart), fourPixelParts(p + 32, atEnd))};
}

// Four greys from (source sum, target sum) pairs of 16-bit lanes: a S + b T + 3 c divided by
// 30,000, rounded, halves to even.
__attribute__((target("ssse3"))) __m128i roundedQuotients(__m128i pairs, __m128i weights, __m128i offset) {
    const __m128i sums = _mm_add_epi32(_mm_madd_epi16(pairs, weights), offset);
    return _mm_cvtps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(sums), _mm_set1_ps(1.0f / 30000)));
}

// The eight greys of eight pairs of sums, as 16-bit lanes.
__attribute__((target("ssse3"))) __m128i eightGreys(__m128i s, __m128i t, __m128i weights, __m128i offset) {
    return _mm_packs_epi32(roundedQuotients(_mm_unpacklo_epi16(s, t), weights, offset),
                           roundedQuotients(_mm_unpackhi_epi16(s, t), weights, offset));
}

// Each grey byte of sixteen written to its pixel's three channels, for the 48 bytes in turn.
__attribute__((target("ssse3"))) __m128i spreadGreys(int k) {
    switch (k) {
    case 0: return _mm_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5);
    case 1: return _mm_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10);
    default: return _mm_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15);
    }
}

template <bool readsTarget>
__attribute__((target("ssse3"))) int greySixteens(const std::uint8_t* s, std::uint8_t* t, int count,
                                                  const TmaskRule& rule) {
    const __m128i weights = _mm_set1_epi32(int(std::uint32_t(rule.b) << 16 | std::uint32_t(rule.a)));
    const __m128i offset = _mm_set1_epi32(3 * rule.c);
    const __m128i spread[3] = {spreadGreys(0), spreadGreys(1), spreadGreys(2)};
    int done = 0;
    for (; done + 16 <= count; done += 16, s += 48, t += 48) {
        const TsixteenSums source = sixteenPixelSums(s);
        const TsixteenSums target = readsTarget ? sixteenPixelSums(t) : source;
        const __m128i greys = _mm_packus_epi16(eightGreys(source.low, target.low, weights, offset),
                                               eightGreys(source.high, target.high, weights, offset));
        for (int k = 0; k < 3; ++k)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(t + 16 * k), _mm_shuffle_epi8(greys, spread[k]));
    }
    return done;
}

// --- Greys, thirty-two pixels at a time (AVX2) ---

// The sums of thirty-two pixels as 16-bit lanes, in the order of the halves: pixels 0 .. 3,
// 8 .. 11 | 4 .. 7, 12 .. 15, then 16 .. 19, 24 .. 27 | 20 .. 23, 28 .. 31.
struct TthirtyTwoSums {
    __m256i low, high;
};

// The parts of the four pixels at p + first, then of the four at p + second, by order.
__attribute__((target("avx2"))) __m256i twoFoursParts(const std::uint8_t* p, int first, int second, __m256i order) {
    const __m256i bytes =
        _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + first))),
                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + second)), 1);
    return _mm256_maddubs_epi16(_mm256_shuffle_epi8(bytes, order), _mm256_set1_epi8(1));
}

__attribute__((target("avx2"))) __m256i sixteenSums(__m256i first, __m256i second) {
    return _mm256_add_epi16(_mm256_unpacklo_epi64(first, second), _mm256_unpackhi_epi64(first, second));
}

// The 96 bytes at p read as eight fours of pixels, at bytes 0, 12, .., 72 and, not to read
// past them, at bytes 4 .. 15 of the 16 from 80.
__attribute__((target("avx2"))) TthirtyTwoSums thirtyTwoPixelSums(const std::uint8_t* p) {
    const __m256i atStart = _mm256_setr_epi8(0, 1, 3, 4, 6, 7, 9, 10, 2, -1, 5, -1, 8, -1, 11, -1, 0, 1, 3, 4, 6, 7, 9,
                                             10, 2, -1, 5, -1, 8, -1, 11, -1);
    const __m256i atStartThenEnd = _mm256_setr_epi8(0, 1, 3, 4, 6, 7, 9, 10, 2, -1, 5, -1, 8, -1, 11, -1, 4, 5, 7, 8,
                                                    10, 11, 13, 14, 6, -1, 9, -1, 12, -1, 15, -1);
    return {sixteenSums(twoFoursParts(p, 0, 12, atStart), twoFoursParts(p, 24, 36, atStart)),
            sixteenSums(twoFoursParts(p, 48, 60, atStart), twoFoursParts(p, 72, 80, atStartThenEnd))};
}

__attribute__((target("avx2"))) __m256i roundedQuotients(__m256i pairs, __m256i weights, __m256i offset) {
    const __m256i sums = _mm256_add_epi32(_mm256_madd_epi16(pairs, weights), offset);
    return _mm256_cvtps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(sums), _mm256_set1_ps(1.0f / 30000)));
}

// The sixteen greys of sixteen pairs of sums, in the sums' order.
__attribute__((target("avx2"))) __m256i sixteenGreys(__m256i s, __m256i t, __m256i weights, __m256i offset) {
    return _mm256_packs_epi32(roundedQuotients(_mm256_unpacklo_epi16(s, t), weights, offset),
                              roundedQuotients(_mm256_unpackhi_epi16(s, t), weights, offset));
}

// The same spreads of sixteen greys, one for each half of the 32 bytes written.
__attribute__((target("avx2"))) __m256i spreadGreys(int low, int high) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(spreadGreys(low)), spreadGreys(high), 1);
}

template <bool readsTarget>
__attribute__((target("avx2"))) int greyThirtyTwos(const std::uint8_t* s, std::uint8_t* t, int count,
                                                   const TmaskRule& rule) {
    const __m256i weights = _mm256_set1_epi32(int(std::uint32_t(rule.b) << 16 | std::uint32_t(rule.a)));
    const __m256i offset = _mm256_set1_epi32(3 * rule.c);
    // The greys' fours of bytes, packed in the sums' order, put back in the pixels'.
    const __m256i inOrder = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    const __m256i spread[3] = {spreadGreys(0, 1), spreadGreys(2, 0), spreadGreys(1, 2)};
    int done = 0;
    for (; done + 32 <= count; done += 32, s += 96, t += 96) {
        const TthirtyTwoSums source = thirtyTwoPixelSums(s);
        const TthirtyTwoSums target = readsTarget ? thirtyTwoPixelSums(t) : source;
        const __m256i greys = _mm256_permutevar8x32_epi32(
            _mm256_packus_epi16(sixteenGreys(source.low, target.low, weights, offset),
                                sixteenGreys(source.high, target.high, weights, offset)),
            inOrder);
        // Bytes 0 .. 31 from greys 0 .. 10, 32 .. 63 from 10 .. 21, 64 .. 95 from 21 .. 31.
        const __m256i first = _mm256_permute2x128_si256(greys, greys, 0x00);
        const __m256i last = _mm256_permute2x128_si256(greys, greys, 0x11);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(t), _mm256_shuffle_epi8(first, spread[0]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(t + 32), _mm256_shuffle_epi8(greys, spread[1]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(t + 64), _mm256_shuffle_epi8(last, spread[2]));
    }
    return done;
}

bool hasAvx2() { return __builtin_cpu_supports("avx2"); }
bool hasAvx512() { return __builtin_cpu_supports("avx512bw") && hasAvx2(); }
#endif

}  // namespace

TmaskKernel widestMaskKernel() {
#if defined(__SSE2__)
    return hasAvx512() ? TmaskKernel::avx512 : hasAvx2() ? TmaskKernel::avx2 : TmaskKernel::sse;
#else
    return TmaskKernel::oneByOne;
#endif
}

void blendBytes(const std::uint8_t* s, std::uint8_t* t, int n, const TmaskRule& rule) {
    const int done = blendBlocks(widestMaskKernel(), s, t, n, rule);
    blendBytesOneByOne(s + done, t + done, n - done, rule);
}

void blendBytesOneByOne(const std::uint8_t* s, std::uint8_t* t, int n, const TmaskRule& rule) {
    for (int i = 0; i < n; ++i) t[i] = roundedQuotient<TmaskRule::kOne>(std::uint32_t(rule.at(s[i], t[i])));
}

int blendBlocks(TmaskKernel kernel, const std::uint8_t* s, std::uint8_t* t, int n, const TmaskRule& rule) {
#if defined(__SSE2__)
    const bool readsTarget = rule.b != 0;
    if (kernel == TmaskKernel::avx512 && hasAvx512())
        return readsTarget ? blendSixtyFours<true>(s, t, n, rule) : blendSixtyFours<false>(s, t, n, rule);
    if (kernel == TmaskKernel::avx2 && hasAvx2())
        return readsTarget ? blendThirtyTwos<true>(s, t, n, rule) : blendThirtyTwos<false>(s, t, n, rule);
    if (kernel == TmaskKernel::sse)
        return readsTarget ? blendSixteens<true>(s, t, n, rule) : blendSixteens<false>(s, t, n, rule);
#endif
    return 0;
}

void greyPixels(const std::uint8_t* s, std::uint8_t* t, int count, const TmaskRule& rule) {
    const int done = greyBlocks(widestMaskKernel(), s, t, count, rule);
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

int greyBlocks(TmaskKernel kernel, const std::uint8_t* s, std::uint8_t* t, int count, const TmaskRule& rule) {
#if defined(__SSE2__)
    const bool readsTarget = rule.b != 0;
    // AVX-512 greys as AVX2 does.
    if ((kernel == TmaskKernel::avx512 && hasAvx512()) || (kernel == TmaskKernel::avx2 && hasAvx2()))
        return readsTarget ? greyThirtyTwos<true>(s, t, count, rule) : greyThirtyTwos<false>(s, t, count, rule);
    if (kernel == TmaskKernel::sse && __builtin_cpu_supports("ssse3"))
        return readsTarget ? greySixteens<true>(s, t, count, rule) : greySixteens<false>(s, t, count, rule);
#endif
    return 0;
}
