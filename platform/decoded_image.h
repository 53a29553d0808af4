#pragma once
// A decoded raster image (BMP, TIFF, JPEG, PNG, GIF…) in its own pixel format, read through
// rectangle locks, scaled smoothly, and the encoders that save bitmaps in those formats.
// Files that windowed_image.h reads a rectangle at a time (TIFFs and uncompressed BMPs of
// the stored forms) stay open and decode only what is locked; the rest are decoded whole.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/rect.h"

namespace plat {

class Canvas;

// The stored forms a decoder hands out; images of any other form report `other`. 16-bit
// samples (grey16, rgb48) are kept at full depth.
enum class ImagePixelFormat { blackWhite, indexed1, indexed4, indexed8, grey8, bgr555, bgr565, grey16, bgr24, rgb48, other };

// A read lock: rows of the locked rectangle in the image's pixel format, from its top-left
// (4-bit rows packed from the rectangle's left pixel, high nibble first; 16-bit samples as
// little-endian words, rgb48 as red, green and blue words without padding).
struct ImageLock {
    const std::uint8_t* data = nullptr;
    std::uint32_t stride = 0, size = 0;
    bool redFirst = false;  // 24-bit pixels red, green, blue (lockStored alone)
};

class DecodedImage {
public:
    DecodedImage();
    ~DecodedImage();
    DecodedImage(const DecodedImage&) = delete;
    DecodedImage& operator=(const DecodedImage&) = delete;

    // False when the data is no image it can decode. An image whose data is shorter than its
    // header states is refused before its pixels are read; so is one beyond kImageByteLimit
    // unless the file is read windowed, where each lock and the whole forms (converting,
    // scaling, drawing) are held to the limit instead.
    bool loadFromFile(const std::string& fileName);
    bool loadFromMemory(const std::vector<std::uint8_t>& bytes);
    // Why the last load refused the data; empty when it did not.
    const std::string& refusal() const;
    bool isEmpty() const;
    // Whether the file is read a rectangle at a time (windowed_image.h).
    bool isWindowed() const;
    int width() const;
    int height() const;
    double dpiX() const;
    double dpiY() const;
    ImagePixelFormat pixelFormat() const;
    bool hasAlpha() const;
    // The colour table of an indexed image (Windows colour values).
    std::vector<int> palette() const;
    // Turns an image of another form into 1-, 4-, 8-, 16-, 24- or 32-bit pixels (32: blue,
    // green, red, alpha); false for other bit counts.
    bool convertToBits(int bits);
    // Valid until the next lock or load; false for a rectangle outside the image, and for
    // one beyond kImageByteLimit or that cannot be read from a file read windowed.
    bool lock(const Rect& rect, ImageLock& lock);
    // As lock, with the 24-bit pixels of a file read windowed in the order it stores them.
    bool lockStored(const Rect& rect, ImageLock& lock);
    // The rectangle reduced `factor` times, each pixel the mean of those it covers (fewer at
    // the right and bottom edges), as lock gives rows; false unless the file is read windowed
    // and its pixels are 8-bit grey or 24-bit colour.
    bool lockReduced(const Rect& rect, int factor, ImageLock& lock);
    // The rectangle `source` of the image, alone, scaled smoothly to width x height; false
    // when it does not lie inside the image.
    bool scaledRect(const Rect& source, int width, int height, DecodedImage& result) const;
    void draw(Canvas& canvas, int x, int y) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Encodes the bitmap as "bmp", "tiff", "jpeg", "png" or "gif" (resolution in dots per inch
// when above 0); false when encoding fails.
bool encodeBitmap(const Bitmap& bm, const std::string& format, double dpiX, double dpiY,
                  std::vector<std::uint8_t>& out);

}  // namespace plat
