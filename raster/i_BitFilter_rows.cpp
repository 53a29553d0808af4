/*
 * Hands out an image file's rows from one of two stores: the image reader's own lines, or a block
 * decoded whole beforehand. open picks the store by the tile's file type, and row later tells them
 * apart by whether whole holds bytes, so open empties whole first. Until an open succeeds the
 * depth stays 0.
 */
#include "raster/i_BitFilter_rows.h"

#include <cmath>
#include <cstring>

#include "raster/i_BitBase.h"
#include "raster/i_BitSave.h"
#include "raster/i_ecw.h"
#include "raster/i_sid.h"

namespace {

bool readByImageReader(int type) {
    return type == rasterType::bmp || type == rasterType::tiff || type == rasterType::jpeg || type == rasterType::png;
}

}  // namespace

bool TfilterRows::open(const std::string& filename, TrasterSaving& loader) {
    tile.setfile(filename);
    whole.clear();
    fdepth = 0;
    if (!readByImageReader(tile.fType)) return openDecoded(loader);
    if (!image.loadFromFile(filename)) return failed(filename + ": " + image.err());
    if (int(image.fwid) != tile.width || int(image.fhei) != tile.height)
        return failed(filename + ": the image's size differs from its header's");
    // PixelSize counts bytes and is a fraction below 8 bits: 0.5 for a 4-bit image gives 4.
    fdepth = int(std::lround(image.PixelSize * 8));
    return true;
}

bool TfilterRows::openDecoded(TrasterSaving& loader) {
    int bands = 0;
    if (tile.ecw && !tile.ecw->fname.empty()) bands = tile.ecw->bitdepth / 8;
    else if (tile.sid && tile.sid->fvalid) bands = tile.sid->bands;
    plat::Bitmap decoded;
    if (bands < 1 || !loader.GetAsBmp(decoded, tile.fname))
        return failed(tile.fname + ": " + (bands < 1 ? "no raster file it can read" : loader.err()));
    if (decoded.width() != tile.width || decoded.height() != tile.height)
        return failed(tile.fname + ": the decoded image's size differs from the file's");
    // The copying below takes three bytes a pixel, whatever format the loader delivered. With one
    // band of 1000 x 500 pixels, whole gets 500,000 bytes and row 2 starts at byte 2000.
    decoded.setPixelFormat(plat::PixelFormat::pf24bit);
    fdepth = bands == 1 ? 8 : 24;
    const std::size_t w = std::size_t(tile.width), pixelBytes = std::size_t(fdepth / 8);
    whole.resize(w * std::size_t(tile.height) * pixelBytes);
    for (int y = 0; y < tile.height; ++y) {
        const std::uint8_t* from = decoded.scanLine(y);
        std::uint8_t* to = whole.data() + w * pixelBytes * std::size_t(y);
        if (pixelBytes == 3) std::memcpy(to, from, w * 3);
        else
            for (std::size_t x = 0; x < w; ++x) to[x] = from[3 * x];  // a grey pixel's blue byte
    }
    return true;
}

bool TfilterRows::failed(const std::string& why) {
    setErr(why);
    return false;
}

const std::uint8_t* TfilterRows::row(int y) {
    if (y < 0 || y >= tile.height) return nullptr;
    if (!whole.empty()) return whole.data() + std::size_t(tile.width) * std::size_t(fdepth / 8) * std::size_t(y);
    return image.getLine(y);
}
