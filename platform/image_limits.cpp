// The checks on bytes that image readers make before they decode.
#include "platform/image_limits.h"

#include <algorithm>

namespace plat {

namespace {

constexpr std::uint64_t kMaxImagePixels = kImageByteLimit / 4;

std::uint32_t littleEndian(std::string_view bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

// What a BMP header states: the old 12-byte form holds 16-bit sizes, the later forms 32-bit
// ones (a negative height for rows stored top first).
struct BmpHeader {
    std::uint64_t pixelsAt = 0, width = 0, height = 0, bits = 0, compression = 0, pixelBytes = 0;
};

BmpHeader bmpHeaderOf(std::string_view header) {
    BmpHeader b;
    b.pixelsAt = littleEndian(header, 10, 4);
    if (littleEndian(header, 14, 4) == 12) {
        b.width = littleEndian(header, 18, 2);
        b.height = littleEndian(header, 20, 2);
        b.bits = littleEndian(header, 24, 2);
        return b;
    }
    b.width = static_cast<std::uint64_t>(std::max<std::int32_t>(static_cast<std::int32_t>(littleEndian(header, 18, 4)), 0));
    const auto height = static_cast<std::int32_t>(littleEndian(header, 22, 4));
    b.height = height < 0 ? -static_cast<std::int64_t>(height) : height;
    b.bits = littleEndian(header, 28, 2);
    b.compression = littleEndian(header, 30, 4);
    b.pixelBytes = littleEndian(header, 34, 4);
    return b;
}

}  // namespace

const char* const kShortDataRefusal = "image data shorter than its header states";

std::string sizeRefusal(std::uint64_t width, std::uint64_t height) {
    if (width == 0 || height <= kMaxImagePixels / width) return {};
    return "image too large: " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than " +
           std::to_string(kImageByteLimit >> 20) + " MB";
}

// Uncompressed rows (BI_RGB, BI_BITFIELDS) take the rows x the padded row; compressed ones
// the stated size of the pixel data.
std::string bmpRefusal(std::string_view header, std::uint64_t fileSize) {
    constexpr std::size_t kInfoEnd = 38;
    if (!header.starts_with("BM")) return "no BMP file";
    if (header.size() < kInfoEnd) return kShortDataRefusal;
    const BmpHeader b = bmpHeaderOf(header);
    if (std::string tooLarge = sizeRefusal(b.width, b.height); !tooLarge.empty()) return tooLarge;
    const bool uncompressed = b.compression == 0 || b.compression == 3;
    const std::uint64_t pixelBytes = uncompressed ? b.height * ((b.width * b.bits + 31) / 32 * 4) : b.pixelBytes;
    return b.pixelsAt + pixelBytes > fileSize ? kShortDataRefusal : std::string();
}

}  // namespace plat
