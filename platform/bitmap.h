#pragma once
// A device-independent bitmap. Colours are Windows colour values: red in the low byte.
//
// Rows hold their pixels as a DIB does, each row padded to 4 bytes: 1-bit pixels most
// significant bit first, 4-bit pixels two a byte (high nibble first) and 8-bit pixels as
// indexes into the colour table; 15- and 16-bit
// pixels as little-endian words (5-5-5 and 5-6-5, blue in the low bits); 24-bit pixels as
// blue, green, red; 32-bit pixels as blue, green, red and a fourth byte that drawing sets
// to 255 and per-pixel blending reads as premultiplied alpha.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphic.h"
#include "platform/image_limits.h"

namespace plat {

enum class PixelFormat { pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };

class Bitmap : public Graphic {
public:
    Bitmap(int width = 0, int height = 0);
    ~Bitmap() override;
    Bitmap(const Bitmap& other);
    Bitmap& operator=(const Bitmap& other);

    int width() const override;
    int height() const override;
    void draw(Canvas& canvas, int x, int y) const override;
    // Keeps the pixel format and colour table; the new pixels are white (index 0 when indexed).
    void setSize(int width, int height);
    PixelFormat pixelFormat() const;
    // Converts the pixels; an indexed format without a colour table gets black and white
    // (1-bit), the 16 standard colours (4-bit) or the 256 greys (8-bit), and colours map to
    // the nearest entry.
    void setPixelFormat(PixelFormat format);
    // The colour table of a 1-, 4- or 8-bit bitmap; empty for the other formats.
    std::vector<int> colourTable() const;
    // Sets the table of an indexed bitmap (at most 2, 16 or 256 entries); pixel indexes stay.
    void setColourTable(const std::vector<int>& colours);

    int pixel(int x, int y) const;
    // An indexed bitmap takes the nearest colour of its table.
    void setPixel(int x, int y, int colour);
    void fill(int colour);

    int bytesPerLine() const;
    // The rows of a 4-bit bitmap stay valid until another call on the bitmap than scanLine.
    std::uint8_t* scanLine(int y);
    const std::uint8_t* scanLine(int y) const;

    // Reads a BMP file, keeping its pixel format; false (and nothing changed) for anything
    // else. An image beyond kImageByteLimit, or whose data is shorter than its header states,
    // is refused before its pixels are read; then refusal, when given, receives why.
    bool loadFromBmpFile(const std::string& fileName, std::string* refusal = nullptr);

    struct Impl;
    // The pixels, up to date for reading and changing.
    Impl& impl() const;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
