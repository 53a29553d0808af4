/*
 * Reads and writes the georeference kept in the last bytes of an image file. Reading goes from
 * readTrailer, which fetches the tail, through readTrailerTail, which tells the version by the
 * final two bytes, to readBlock, which decodes and checks the numbers. Writing builds all the
 * bytes first and then lets trailerPosition choose their place, which uses the same reading path
 * to tell a real old trailer from chance bytes.
 */
#include "raster/i_BitCalibrate_trailer.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_os.h"
#include "raster/i_BitBase.h"
#include "vector/i_Dra_real48.h"

namespace {

constexpr std::size_t kExtensionSize = kTrailerSize - kTrailerMainSize;

// Put together byte by byte, so the host's byte order does not matter: 0x2C, 0x01 gives 300.
std::uint16_t wordAt(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

void putWord(std::uint8_t* p, std::uint16_t value) {
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

bool endsWithMark(const std::uint8_t* tail, std::size_t size, int version) {
    // The size is tested first, or a tail of one byte would be indexed before its start.
    return size >= 2 && tail[size - 2] == version && tail[size - 1] == kTrailerMark;
}

// x1, y, S (six-byte reals) and dpi at `block`; false when S or dpi is not positive.
bool readBlock(const std::uint8_t* block, int version, TtrailerValues& trailer) {
    const double scale = fromReal48(block + 12);
    const int dpi = wordAt(block + 18);
    // Keeps the division below from a zero dpi, and leaves `trailer` untouched on refusal.
    if (!(scale > 0) || dpi <= 0) return false;
    // With S = 11811.02 and dpi 300 this is 11.81102 x 25.4 / 300, a pixel size of 1.
    trailer = {version, fromReal48(block), fromReal48(block + 6), scale / 1000 * 25.4 / dpi};
    return true;
}

}  // namespace

bool readTrailerTail(const std::uint8_t* tail, std::size_t size, TtrailerValues& trailer) {
    if (endsWithMark(tail, size, 4) && size >= kTrailerMainSize)
        return readBlock(tail + size - kTrailerMainSize, 4, trailer);
    if (endsWithMark(tail, size, 3) && size >= kTrailerV3Size) return readBlock(tail + size - kTrailerV3Size, 3, trailer);
    return false;
}

bool readTrailer(TprobeFile& file, TtrailerValues& trailer) {
    const std::int64_t fileSize = file.size();
    if (fileSize < static_cast<std::int64_t>(kTrailerV3Size)) return false;
    // A file of 22 or 23 bytes cannot hold a version-4 block but can hold a version-3 one, so it
    // is read whole.
    const auto size = static_cast<std::size_t>(std::min<std::int64_t>(fileSize, kTrailerMainSize));
    std::uint8_t tail[kTrailerMainSize];
    if (!file.readAt(fileSize - static_cast<std::int64_t>(size), tail, static_cast<std::uint32_t>(size))) return false;
    return readTrailerTail(tail, size, trailer);
}

bool makeTrailer(double x1, double y2, double mp, int height, std::array<std::uint8_t, kTrailerSize>& bytes) {
    bytes.fill(0);
    std::uint8_t* main = bytes.data() + kExtensionSize;
    // The extension block: rotation 0 and the reserved bytes are the zeros already there.
    bytes[kExtensionSize - 2] = 4;
    bytes[kExtensionSize - 1] = kTrailerMark;
    const double scale = kTrailerDpi * mp / 25.4 * 1000;
    // The scale is read back because one that became 0 as a six-byte real would make a trailer
    // that readBlock refuses.
    if (!(mp > 0) || !toReal48(x1, main) || !toReal48(y2, main + 6) || !toReal48(scale, main + 12) ||
        fromReal48(main + 12) <= 0)
        return false;
    putWord(main + 18, kTrailerDpi);
    // Not read back by readBlock, so the cut to 16 bits does not touch the box: 70000 is stored as
    // 4464.
    putWord(main + 20, static_cast<std::uint16_t>(height));
    main[22] = 4;
    main[23] = kTrailerMark;
    return true;
}

std::int64_t trailerPosition(const std::uint8_t* tail, std::size_t size, std::int64_t fileSize) {
    TtrailerValues old;
    // The mark alone is not enough: image data may happen to end in the same two bytes, and would
    // be overwritten.
    if (size < kTrailerMainSize || !endsWithMark(tail, size, 4) || !readTrailerTail(tail, size, old)) return fileSize;
    // The extension is known by its own mark just before the main block. In a file of 1000 bytes
    // the new trailer goes to 950 with it and to 976 without.
    const bool withExtension = size >= kTrailerSize && endsWithMark(tail, size - kTrailerMainSize, 4);
    return fileSize - static_cast<std::int64_t>(withExtension ? kTrailerSize : kTrailerMainSize);
}

bool writeTrailer(const std::string& filename, int height, double x1, double y2, double mp, std::string& err) {
    std::array<std::uint8_t, kTrailerSize> bytes;
    // Done before the file is opened, so values that do not fit leave it unchanged.
    if (!makeTrailer(x1, y2, mp, height, bytes)) {
        err = "the calibration does not fit a trailer";
        return false;
    }
    int f = -1;
    if (!os->FileExists(filename) || !os->fileamend(f, filename)) {
        err = os->FileExists(filename) ? "cannot write to " + filename : "no such file: " + filename;
        return false;
    }
    const std::int64_t fileSize = os->filesize(f);
    // A shorter file gives all its bytes; a negative size becomes 0 here and is refused in the
    // next step.
    const auto size = static_cast<std::size_t>(std::clamp<std::int64_t>(fileSize, 0, kTrailerSize));
    std::uint8_t tail[kTrailerSize];
    bool ok = fileSize >= 0 &&
              os->FileReadAt(f, fileSize - static_cast<std::int64_t>(size), tail, static_cast<std::uint32_t>(size)) == size;
    ok = ok && os->FileWriteAt(f, trailerPosition(tail, size, fileSize), bytes.data(), kTrailerSize);
    // FileClose stands first so that it runs after a failed read or write too, and its own failure
    // counts.
    ok = os->FileClose(f) && ok;
    if (!ok) err = "the calibration trailer of " + filename + " could not be written";
    return ok;
}

bool getQVcalibration(const std::string& filename, double& x1, double& y2, double& mp) {
    TprobeFile file(filename);
    TtrailerValues trailer;
    if (!readTrailer(file, trailer)) return false;
    TimageSize size;
    // Only version 3 needs the image's height, so version 4 is spared the probe.
    if (trailer.version == 3) probeImageSize(file, getfiletype(filename), size);
    x1 = trailer.x1;
    y2 = trailer.version == 3 ? trailer.y + size.height * trailer.mp : trailer.y;
    mp = trailer.mp;
    return true;
}
