#pragma once
// Image files and streams (TIFF, JPEG, PNG, BMP, GIF) decoded a pixel rectangle at a time
// into bitmaps of the few formats drawing uses: 1-, 4- and 8-bit with palette, 15-bit, and
// 24-bit blue-green-red; and bitmaps encoded into files of the format of their name.
//
// Rules:
// - 16-bit grey and 48-bit colour come out as 24-bit pixels, each sample scaled to a byte by
//   the image's largest sample (maxword, measured on loading); 5-6-5 pixels are widened to
//   24-bit too. Colour stored without alpha comes out as 24-bit.
// - Images with alpha are refused; so are images beyond plat::kImageByteLimit, before their
//   pixels are decoded, with the reason as err(), except TIFF and BMP files that the decoded
//   image reads a rectangle at a time: there each extract (fbm as it grows) is held to it.
// - extract: x and y below 0 count as 0 (the size stays), the rectangle is cut to the
//   image, and fbm grows, never shrinks.
// - saveAs encodes straight into the file, which is replaced whole or left unchanged.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_object.h"
#include "platform/bitmap.h"
#include "platform/decoded_image.h"
#include "platform/rect.h"

class Twic : public TqvObject {
public:
    Twic() = default;
    ~Twic() override;
    Twic(const Twic&) = delete;
    Twic& operator=(const Twic&) = delete;

    // Releases the row buffer, fbm and the image.
    void clear();
    // False when the file does not exist; else whether its image is of a supported form.
    bool loadFromFile(const std::string& filename);
    // The same from bytes in memory; nothing happens (false) for none.
    bool loadFromStream(const std::vector<std::uint8_t>* mem);
    // Decodes the rectangle into the top-left of fbm; false for a rectangle outside the image.
    bool extract(int x, int y, int width, int height);
    bool extract(const plat::Rect& box);
    // Rows y .. y + count - 1 of the whole width in fbm's pixel format, without copying them
    // into fbm: 24-bit ones red first when rows.redFirst; valid until the next lock. Only
    // rows converted from 16-bit or 48-bit pixels are fbm's own. False as extract.
    bool lockRows(int y, int count, plat::ImageLock& rows);
    // Row `row` in the image's stored form; valid until the next lock; nullptr outside it.
    const std::uint8_t* getLine(int row);
    // The largest 16-bit sample of the whole image; 0 for images of other forms.
    std::uint16_t getMaxWord();
    // Encodes the bitmap by the file's type: BMP, TIFF, JPEG, PNG or GIF; any other a BMP.
    bool saveAs(const plat::Bitmap& bm, const std::string& filename);
    // The bytes saveAs would write; with dpi above 0, the image's resolution both ways.
    bool encode(const plat::Bitmap& bm, const std::string& filename, std::vector<std::uint8_t>& bytes,
                double dpi = 0);

    // pf32bit while no image of a supported form is open.
    plat::PixelFormat format() const { return fformat; }
    bool isMonochrome() const { return fformat == plat::PixelFormat::pf1bit; }

    std::unique_ptr<plat::DecodedImage> wic;
    double PixelSize = 0;  // bytes per stored pixel
    std::int32_t stride = 0;
    std::uint32_t size = 0;
    const std::uint8_t* pt = nullptr;
    std::uint32_t fwid = 0, fhei = 0;
    plat::ImageLock iLock;
    bool reverse = false;  // stored red-green-blue (48-bit), written blue-green-red
    bool isGray = false;
    std::int32_t fbits = 0;  // 15, 16 or 48 for those stored depths, else 0
    std::unique_ptr<plat::Bitmap> fbm;
    std::uint16_t maxword = 0;
    std::vector<std::uint8_t> buf;

private:
    // Opens the decoded image, or clears with the reason as err() when it was not decoded.
    bool loaded(bool decoded);
    bool open();
    // Decides the output of the image's stored form; false for an unsupported one.
    bool analyse();
    // A row of 16-bit grey, 48-bit or 5-6-5 pixels as 24-bit blue-green-red.
    void convertRow(const std::uint8_t* row, int width, std::uint8_t* out);
    std::uint8_t scaled(std::uint16_t sample) const;

    plat::PixelFormat fformat = plat::PixelFormat::pf32bit;
};
