#pragma once
// Image files read a rectangle at a time, without decoding the rest: TIFFs in strips or
// tiles (any compression libtiff decodes) and uncompressed BMPs, in the stored forms of
// decoded_image.h. The decoded image holds one of these for the files it can read so;
// the others it decodes whole.
//
// Rules:
// - Only the strips, tiles or rows a rectangle covers are read; the strips or tiles of the
//   last rectangle are kept, so that bands of one view decode each of them once.
// - Whole rows of uncompressed strips that lie one after another in the file, stored as
//   they are read, come in one read straight into the caller's rows, no strip decoded.
// - Opening checks that every strip or tile, or the rows of a BMP, lie within the file; the
//   size of the image is not held to kImageByteLimit, the rectangle read is.
// - Forms it does not read windowed (other photometrics, bit depths or sample forms, alpha,
//   turned orientations, compressed BMPs) give no reader and no refusal.
#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/decoded_image.h"
#include "platform/rect.h"

namespace plat {

class WindowedImage {
public:
    virtual ~WindowedImage() = default;

    // The reader of the file; nullptr with an empty refusal for files it does not read
    // windowed, nullptr with the reason when the file is refused.
    static std::unique_ptr<WindowedImage> open(const std::string& fileName, std::string& refusal);

    // Rows of the rectangle, which lies inside the image, in its stored form from the
    // rectangle's left pixel, each padded to 4 bytes; false when the rectangle is beyond
    // kImageByteLimit or the file cannot be read.
    virtual bool read(const Rect& rect, std::vector<std::uint8_t>& rows, std::uint32_t& stride) = 0;
    // As read, with 24-bit pixels in the order the file stores them (redFirst()).
    bool readStored(const Rect& rect, std::vector<std::uint8_t>& rows, std::uint32_t& stride);
    bool redFirst() const { return redFirst_; }
    // The rectangle reduced `factor` times, each pixel the mean of the factor x factor
    // pixels it covers (fewer at the right and bottom edges), in rows as read gives them;
    // false for forms other than grey8 and bgr24, and as read.
    bool readReduced(const Rect& rect, int factor, std::vector<std::uint8_t>& rows, std::uint32_t& stride);

    int width = 0, height = 0;
    ImagePixelFormat format = ImagePixelFormat::other;
    std::vector<int> palette;  // Windows colour values of an indexed image
    double dpiX = 0, dpiY = 0;

protected:
    bool redFirst_ = false;        // 24-bit pixels stored red, green, blue
    bool keepStoredOrder_ = false;  // while a reduced read reads: leave them so

private:
    std::vector<std::uint8_t> band_;  // `factor` rows of a reduced read
    std::vector<std::uint32_t> sums_;
};

// Bits of one pixel of a stored form; 0 for `other`.
int storedBits(ImagePixelFormat format);
// The whole dots a metre of a resolution given in dots a metre, as images keep it; false
// when they do not fit an int, as with a file's resolution too large for any device.
bool wholeDotsPerMetre(double perMetre, int& dots);

}  // namespace plat

struct tiff;  // libtiff's TIFF

namespace plat {

// Whether every strip or tile of the TIFF lies within its `size` bytes, and uncompressed ones
// hold all the bytes of its rows.
bool tiffDataPresent(tiff* tif, std::uint64_t size, std::uint32_t height);
// `count` pixels of 3 bytes from pixel `from` of a row to pixel `to` of another, their first
// and third bytes swapped (red-green-blue to blue-green-red and back).
void copySwappingRedBlue(const std::uint8_t* source, int from, std::uint8_t* target, int to, int count);
// A libtiff message handler that drops the message: faults show in the results.
int ignoreTiffMessage(tiff*, void*, const char*, const char*, va_list);

}  // namespace plat
