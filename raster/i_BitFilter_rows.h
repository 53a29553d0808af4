#pragma once
// The rows of one raster file at its own bit depth, read from the top, for the filters that
// take their samples from files (sharpening with a grey file, the band composite). The file
// is opened as a raster tile: BMP, TIFF, JPEG and PNG rows come from the image reader in
// their stored form (a file read windowed decodes one row at a time); ECW, JPEG 2000 and
// MrSID files are decoded whole at full size, one byte a pixel for one band.
//
// Rules:
// - depth is the stored bits a pixel: 1, 4, 8, 16, 24 or 48 for image files; 8 for decoded
//   files of one band, 24 (blue, green, red) for the others.
// - 4-bit rows hold the left pixel in the high four bits; 16-bit samples are little-endian.
// - Decoded files are held to plat::kImageByteLimit; failures give false with the reason
//   in err().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_object.h"
#include "platform/bitmap.h"
#include "raster/i_BitTile.h"
#include "raster/i_wic.h"

class TrasterSaving;

class TfilterRows : public TqvObject {
public:
    // Opens the file; decoded files are loaded through the filters' loader.
    bool open(const std::string& filename, TrasterSaving& loader);
    // Row y (0 at the top) at the file's depth; valid until the next call; nullptr outside
    // the image or when it cannot be read.
    const std::uint8_t* row(int y);

    int width() const { return tile.width; }
    int height() const { return tile.height; }
    int depth() const { return fdepth; }

private:
    bool openDecoded(TrasterSaving& loader);
    bool failed(const std::string& why);

    Ttile tile;
    Twic image;                      // image files
    std::vector<std::uint8_t> whole;  // decoded files: all rows, depth / 8 bytes a pixel
    int fdepth = 0;
};
