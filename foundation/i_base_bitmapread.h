#pragma once
// Raster images (BMP, TIFF, JPEG, PNG, GIF) decoded once and copied, a rectangle at a
// time, into a bitmap of the matching pixel format; drawn in bands; saved in any of the
// five formats.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_object.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/decoded_image.h"

class TBitmapRead : public TqvObject {
public:
    TBitmapRead() = default;
    ~TBitmapRead() override;
    TBitmapRead(const TBitmapRead&) = delete;
    TBitmapRead& operator=(const TBitmapRead&) = delete;

    void clear();
    // False, with nothing changed, when the file does not exist. An image refused before
    // decoding (beyond plat::kImageByteLimit, or its data shorter than its header states)
    // gives false and its reason as the error. TIFF and BMP files that the decoded image
    // reads a rectangle at a time are not held to the limit: each extract (the bitmap as it
    // grows) is.
    bool loadFromFile(const std::string& filename);
    void loadFromStream(const std::vector<std::uint8_t>* mem);
    // Copies the rectangle, cut to the image, to the top-left of bm.
    bool extract(int x, int y, int width, int height);
    bool extract(const plat::Rect& box);
    // The whole image of a BMP, TIFF, JPEG, PNG or GIF file; nullptr for other files or a
    // failed extraction. The bitmap stays owned by this object.
    plat::Bitmap* getAsBMP(const std::string& filename);
    bool getAsBMP(plat::Bitmap& bm, const std::string& filename);
    bool getAsBMP(plat::Bitmap& bm);
    // The most source pixels of a band that Draw reads at a time; other work on an image in
    // bands of rows (a merge) takes bands of this size too.
    static constexpr int kBandPixels = 2000000;
    // The source rectangle of the image stretched into the target, in bands of at most
    // kBandPixels source pixels.
    void Draw(plat::Canvas& canvas, const plat::Rect& target, const plat::Rect& source);
    // The source rectangle, alone, scaled smoothly by target width / source width, drawn
    // from the target's top-left; nothing for a source not inside the image.
    void Draw2(plat::Canvas& canvas, const plat::Rect& target, const plat::Rect& source);
    // Row `row` in the image's own pixel format; valid until the next lock or clear.
    const std::uint8_t* getLine(int row);
    bool saveAs(const plat::Bitmap& bm, const std::string& filename);
    bool saveAs(const plat::Bitmap& bm, int format, std::vector<std::uint8_t>& mem);

    plat::Bitmap* bm() const { return fbm.get(); }
    std::uint32_t width() const { return fwid; }
    std::uint32_t height() const { return fhei; }
    int depth() const { return fdepth; }
    // Unset while no supported image is open.
    bool hasPixelFormat() const { return fformatKnown; }
    plat::PixelFormat pixelFormat() const { return fformat; }

    double PixelSize = 0;
    std::uint32_t stride = 0, size = 0;
    const std::uint8_t* pt = nullptr;
    bool reverse = false;
    std::uint16_t memw = 0;
    std::vector<std::uint8_t> buf;
    std::string fname;
    TNotifyEvent onProcessLine;
    double dpiX = 0, dpiY = 0;

private:
    bool open();
    // Makes a refusal of the image readers the error; nothing for an empty one.
    void reportRefusal(const std::string& refusal);
    // The bit count of a BMP header: from the file when one is named, else memw.
    int headerBitCount() const;
    bool saveToBytes(const plat::Bitmap& bm, int format, std::vector<std::uint8_t>& out);
    void reportPercent(int row, int rows);

    std::unique_ptr<plat::DecodedImage> wic, wic1;
    std::unique_ptr<plat::Bitmap> fbm;
    plat::ImageLock iLock;
    std::uint32_t fwid = 0, fhei = 0;
    int fdepth = 0;
    plat::PixelFormat fformat = plat::PixelFormat::pf32bit;
    bool fformatKnown = false;
    bool fromBmpData = false;
};
