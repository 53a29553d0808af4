#pragma once
// TmaskRule: how one side of a layer mask (Tmask, p_mask.h) computes a channel, held exactly
// for tints and opacities in whole percent, and the kernels that apply it to rows of pixels.
//
// Rules:
// - A channel is held as 10,000 times its value: a s + b t + c of the source's channel s and
//   the target's t. Inside, the tint T fades s toward white, (T s + (100 - T) 255) / 100;
//   outside toward the target, (T s + (100 - T) t) / 100. Then the opacity O blends toward the
//   target, (O x + (100 - O) t) / 100. Tints and opacities are taken within 0 .. 100, so that
//   a, b and c are at least 0, a + b + c / 255 is 10,000 and a channel at most 2,550,000.
// - A blended channel is divided by 10,000 and rounded once, halves to even; a grey is the
//   three channels' exact sum divided by 30,000 and rounded once, halves to even.
// - The kernels work one pixel at a time or in blocks of 16 to 64, where the processor has
//   the instructions (checked at run time); every kernel gives the same bytes.
#include <algorithm>
#include <cstdint>

struct TmaskRule {
    static constexpr int kOne = 10000;

    static TmaskRule inside(int tint, int opacity);
    static TmaskRule outside(int tint, int opacity);

    int at(int s, int t) const { return a * s + b * t + c; }

    int a = kOne, b = 0, c = 0;
};

// n / D rounded, halves to the even neighbour, at most 255.
template <int D>
std::uint8_t roundedQuotient(std::uint32_t n) {
    constexpr std::uint32_t d = D;
    std::uint32_t quotient = n / d;
    const std::uint32_t twice = 2 * (n - quotient * d);
    quotient += twice > d || (twice == d && (quotient & 1));
    return std::uint8_t(std::min<std::uint32_t>(quotient, 255));
}

// The kernels by the instructions they take, with their blocks of channels and of greys:
// SSE, 16 bytes (SSE2) and 16 pixels (SSSE3); AVX2, 32 bytes and 32 pixels; AVX-512, 64
// bytes (AVX-512BW) and 32 pixels (as AVX2).
enum class TmaskKernel { oneByOne, sse, avx2, avx512 };

// The widest kernel the processor runs.
TmaskKernel widestMaskKernel();

// Each of n bytes of t set to the rule over it and the byte of s.
void blendBytes(const std::uint8_t* s, std::uint8_t* t, int n, const TmaskRule& rule);
// The same a byte at a time.
void blendBytesOneByOne(const std::uint8_t* s, std::uint8_t* t, int n, const TmaskRule& rule);
// The same for the leading whole blocks of n bytes by the kernel; returns the bytes written
// (none one at a time or where the processor lacks the kernel's instructions).
int blendBlocks(TmaskKernel kernel, const std::uint8_t* s, std::uint8_t* t, int n, const TmaskRule& rule);

// Each of count pixels of t (24-bit) set to the grey of the rule over it and the pixel of s.
void greyPixels(const std::uint8_t* s, std::uint8_t* t, int count, const TmaskRule& rule);
// The same a pixel at a time.
void greyPixelsOneByOne(const std::uint8_t* s, std::uint8_t* t, int count, const TmaskRule& rule);
// The same for the leading whole blocks of count pixels by the kernel; returns the pixels
// written (none one at a time or where the processor lacks the kernel's instructions).
int greyBlocks(TmaskKernel kernel, const std::uint8_t* s, std::uint8_t* t, int count, const TmaskRule& rule);
