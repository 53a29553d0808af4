#pragma once
// The header of a channel frame as raw bytes, for frames no sender would write.
#include <cstdint>
#include <string>

inline std::string frameHeader(std::uint32_t word, std::uint32_t count) {
    std::string out;
    for (const std::uint32_t v : {word, count})
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}
