#pragma once
// TgeoTiff: a georeference written into an existing TIFF as one extra image directory, and
// read back. The directory, appended at r, the file's size before the call, holds two
// entries (33550 ModelPixelScale: mp, mp, mp; 33922 ModelTiepoint: 0, 0, 0, x1, y2, 0; both
// DOUBLE) with their values behind it, 102 bytes in the file's byte order, and is linked
// behind the file's last directory. Image data and the other directories stay as they were.
//
// A write is all or nothing: the file must exist and start with a byte-order mark, its chain
// of directories must lie inside the file without a loop and without two sharing bytes (or
// one sharing the header's), and the values must be finite with a positive pixel size;
// otherwise nothing is written. The block is written before the link to it, and a failed
// write cuts the file back to its old size. Failures give false with the reason in err().
// Callers tell fileMan that the file changed.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/i_base_object.h"
#include "raster/i_BitBase.h"

// One directory entry as read.
struct tagField {
    std::uint16_t code = 0;
    std::uint16_t dataType = 0;
    std::uint32_t fieldLength = 0;
    std::uint32_t DataField = 0;
};

class TgeoTiff : public TqvObject {
public:
    ~TgeoTiff() override;

    int f = -1;               // the open TIFF
    std::uint32_t ifd = 0;    // offset of the directory being read; 0 ends the chain
    std::uint16_t ft = 0;     // the byte-order mark: 0x4949 little-endian, 0x4D4D big-endian
    std::vector<tagField> tags;  // every entry of every directory the last write walked
    std::string imageDescription;

    static constexpr std::uint16_t littleEndianMark = 0x4949, bigEndianMark = 0x4D4D;
    static constexpr std::uint32_t blockSize = 102;

    // The next byte, word, 32-bit value or DOUBLE of f in the byte order of ft; the numbers
    // are 0, nothing read, when ft is neither mark.
    std::uint8_t getByte();
    std::uint16_t getWord();
    std::uint32_t getLongInt();
    double getDouble();

    // The GeoTIFF box, pixel size and description of the file's first directory (GetGeoTiff);
    // false always, the reason of a refused file in err().
    bool getcalibration(const std::string& filename, double& x1, double& y1, double& x2, double& y2, double& mp);
    // Appends the georeference of left edge x1, top edge y2 and pixel size mp (see above).
    bool setcalibration(const std::string& filename, double mp, double x1, double y2);

private:
    bool markKnown() const { return ft == littleEndianMark || ft == bigEndianMark; }
    TtiffOrder order() const { return TtiffOrder{ft == bigEndianMark}; }
    void read(void* buffer, std::uint32_t count);
    // Walks the chain of directories into tags; the offset of the last next-directory field.
    bool walkDirectories(std::int64_t fileSize, std::int64_t& lastLink);
    bool appendBlock(std::int64_t r, std::int64_t lastLink, double mp, double x1, double y2);
    bool fail(const std::string& why);
    void closeFile();

    bool fshort = false;  // a read of f came short
};
