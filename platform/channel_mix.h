#pragma once
// One channel of a pixel mixed as GDI's blends mix it: the source at alpha / 255 over the
// target, rounded. (x + 127) / 255 is worked out as (t + t / 256) / 256 with t = x + 128: the
// same for every x up to 255 * 255, in 16 bits, which the compiler vectorizes.
#include <cstdint>

namespace plat {

inline int by255(int x) {
    const int t = x + 128;
    return (t + (t >> 8)) >> 8;
}

inline std::uint8_t mixed(std::uint16_t s, std::uint16_t d, std::uint16_t alpha) {
    const auto t = static_cast<std::uint16_t>(s * alpha + d * (255 - alpha) + 128);
    return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

}  // namespace plat
