#pragma once
// The frames other programs send to a tab strip's channel: a data word, a count and the
// data, each number a little-endian 32-bit word.
//
//   word 0: count = the caption's byte length, data = the caption in UTF-16LE (count bytes)
//   word 1: count = the index of a tab, data = the 64-bit id of a window to host (8 bytes)
//
// Anything else is refused: a frame shorter than its header, data that does not match the
// count, an odd or oversized caption, an unknown word. A refused frame is answered 0.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct TtabFrame {
    static constexpr std::uint32_t addTab = 0, hostWindow = 1;
    static constexpr std::size_t headerSize = 8;
    static constexpr std::size_t maxCaptionBytes = 4096;

    std::uint32_t word = 0;
    std::string caption;         // word 0, as UTF-8
    std::int64_t tabIndex = 0;   // word 1
    std::uint64_t window = 0;    // word 1
};

// The frame the bytes hold, or none when they are refused.
std::optional<TtabFrame> readTabFrame(std::string_view bytes);
// The bytes of a caption frame and of a hosting frame, as a sender writes them.
std::string tabCaptionFrame(const std::u16string& caption);
std::string tabHostFrame(std::uint32_t tabIndex, std::uint64_t window);
