#pragma once
// The checks every image reader makes before it decodes, on bytes alone: the size an image
// states within kImageByteLimit, and the data of a BMP file as long as its header promises.
// Each answers why the image is refused, or an empty text when it may be decoded.
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// The most bytes an image's pixels take at four bytes a pixel, the widest form it is drawn
// or converted in: the image readers refuse larger images before they allocate (Qt's own
// readers keep the same limit on the bytes of their decoded forms).
constexpr std::uint64_t kImageByteLimit = std::uint64_t{128} << 20;

// Whether a surface of the size, at four bytes a pixel, keeps within kImageByteLimit; a side of
// zero or less holds no pixels.
constexpr bool fitsImageLimit(std::int64_t width, std::int64_t height) {
    constexpr auto kMost = static_cast<std::int64_t>(kImageByteLimit / 4);
    return width <= kMost && height <= kMost && (width <= 0 || height <= 0 || width * height <= kMost);
}

extern const char* const kShortDataRefusal;
std::string sizeRefusal(std::uint64_t width, std::uint64_t height);
// From the first bytes of a BMP file (at least its file and info headers, up to the whole
// file) and the size of the whole file; data without the "BM" signature is refused.
std::string bmpRefusal(std::string_view header, std::uint64_t fileSize);

}  // namespace plat
