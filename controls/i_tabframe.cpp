/*
 * Converts tab messages to and from little-endian bytes: a 32-bit word naming the kind, a 32-bit
 * number, then the data. readTabFrame checks the header's length and hands the rest to the reader
 * for that kind, which returns nothing if the size does not fit. Captions are written from UTF-16
 * and read back as UTF-8.
 */
#include "controls/i_tabframe.h"

#include "foundation/i_base_unicode.h"

namespace {

std::uint64_t readLE(std::string_view bytes, std::size_t at, int count) {
    std::uint64_t v = 0;
    // Goes from the last byte down, so 34 12 (hex) reads as 0x1234. The cast keeps bytes from 0x80
    // up from being sign-extended. Callers check the length first.
    for (int i = count - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

void writeLE(std::string& out, std::uint64_t v, int count) {
    for (int i = 0; i < count; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::optional<TtabFrame> captionFrame(std::uint32_t count, std::string_view data) {
    // count is in bytes and must match the data exactly; an odd count cannot hold whole UTF-16
    // units.
    if (data.size() != count || count % 2 != 0 || count > TtabFrame::maxCaptionBytes) return std::nullopt;
    std::u16string units;
    for (std::size_t i = 0; i < data.size(); i += 2) units += static_cast<char16_t>(readLE(data, i, 2));
    TtabFrame f;
    f.word = TtabFrame::addTab;
    f.caption = utf16ToUtf8(units);
    return f;
}

std::optional<TtabFrame> hostFrame(std::uint32_t count, std::string_view data) {
    if (data.size() != 8) return std::nullopt;
    TtabFrame f;
    f.word = TtabFrame::hostWindow;
    // In this kind of frame the header's second number is the tab index, not a length.
    f.tabIndex = count;
    f.window = readLE(data, 0, 8);
    return f;
}

}  // namespace

std::optional<TtabFrame> readTabFrame(std::string_view bytes) {
    if (bytes.size() < TtabFrame::headerSize) return std::nullopt;
    const auto word = static_cast<std::uint32_t>(readLE(bytes, 0, 4));
    const auto count = static_cast<std::uint32_t>(readLE(bytes, 4, 4));
    const std::string_view data = bytes.substr(TtabFrame::headerSize);
    if (word == TtabFrame::addTab) return captionFrame(count, data);
    if (word == TtabFrame::hostWindow) return hostFrame(count, data);
    return std::nullopt;
}

std::string tabCaptionFrame(const std::u16string& caption) {
    std::string out;
    writeLE(out, TtabFrame::addTab, 4);
    // Two bytes per UTF-16 unit: a caption of 3 units writes 6.
    writeLE(out, caption.size() * 2, 4);
    for (const char16_t unit : caption) writeLE(out, unit, 2);
    return out;
}

std::string tabHostFrame(std::uint32_t tabIndex, std::uint64_t window) {
    std::string out;
    writeLE(out, TtabFrame::hostWindow, 4);
    writeLE(out, tabIndex, 4);
    writeLE(out, window, 8);
    return out;
}
