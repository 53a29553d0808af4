#pragma once
// TIFF files written a band of rows at a time through libtiff, so that an image need never
// be held whole: uncompressed strips of 1-, 4- or 8-bit indexed pixels with their colour
// table (a black-and-white table as a bilevel image) or of 24-bit red, green and blue.
// The resolution may be given at any time before the file ends. Whole strips of rows stored
// as they come are taken straight from the caller's rows, strips that follow one another go
// to the file in writes of a mebibyte, and the disk's write-back starts while the file
// grows, so a flush after close waits less. The room of the pixels is taken on the disk when
// the file is opened.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap.h"

namespace plat {

class TiffStripWriter {
public:
    TiffStripWriter();
    ~TiffStripWriter();
    TiffStripWriter(const TiffStripWriter&) = delete;
    TiffStripWriter& operator=(const TiffStripWriter&) = delete;

    // Whether images of the format are written so: pf1bit, pf4bit, pf8bit and pf24bit.
    static bool writes(PixelFormat format);
    // Starts the file (replacing one of that name) for an image of that size and format,
    // indexed ones with their colours; false when it cannot be made.
    bool open(const std::string& fileName, int width, int height, PixelFormat format, const std::vector<int>& colours);
    // The top `rows` rows of the band, of the image's width and format, as the next rows.
    bool writeRows(const Bitmap& band, int rows);
    // The same from `count` rows `stride` bytes apart, laid out as a bitmap of the format
    // holds them, except that 24-bit pixels are red first when redFirst.
    bool writeRows(const std::uint8_t* rows, std::uint32_t stride, int count, bool redFirst);
    // The image's resolution, dpi dots an inch both ways, written as the encoder of
    // decoded_image.h writes it; none for 0 or less.
    void setResolution(double dpi);
    // Ends the file; false when it is not complete or a write failed.
    bool close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
