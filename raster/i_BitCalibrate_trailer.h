#pragma once
// The calibration trailer: the program's own georeference appended to an image file of any
// kind, told by the file's last two bytes, the version (3 or 4) and the mark 0xED. Numbers
// are the six-byte reals of drawing files (vector/i_Dra_real48.h), little-endian words.
//
// Version 4, the last 50 bytes: an extension block of 26 (rotation, written 0 and not read;
// 18 zeros; 4, 0xED) and the main block of 24 (x1, y2, scale S; dpi; the height's low 16
// bits; 4, 0xED). The main block alone is a version-4 trailer too.
// Version 3 (read only), the last 22 bytes: x1, y1, S; dpi; 3, 0xED.
// The pixel size is S / 1000 x 25.4 / dpi; a block whose S or dpi is not positive is no
// calibration, whatever its last two bytes. Written: S = 300 x mp / 25.4 x 1000, dpi 300.
//
// Writing replaces a version-4 trailer that reads as one and appends after anything else,
// a version-3 trailer included, so the file keeps at most one version-4 trailer. It never
// makes a missing file nor changes a read-only one.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class TprobeFile;

inline constexpr std::uint8_t kTrailerMark = 0xED;
inline constexpr std::size_t kTrailerSize = 50;      // version 4, with its extension block
inline constexpr std::size_t kTrailerMainSize = 24;  // version 4, the main block
inline constexpr std::size_t kTrailerV3Size = 22;
inline constexpr int kTrailerDpi = 300;

struct TtrailerValues {
    int version = 0;  // 3 or 4
    double x1 = 0;    // left edge
    double y = 0;     // top edge (y2) in version 4, bottom edge (y1) in version 3
    double mp = 0;    // pixel size, positive
};

// The trailer that ends `tail`, the last `size` bytes of a file (all of a shorter one);
// false when there is none, or it is no calibration.
bool readTrailerTail(const std::uint8_t* tail, std::size_t size, TtrailerValues& trailer);
// The trailer of a file open for reading.
bool readTrailer(TprobeFile& file, TtrailerValues& trailer);

// The 50 bytes of a version-4 trailer; false when mp is not positive or a value does not
// fit a six-byte real.
bool makeTrailer(double x1, double y2, double mp, int height, std::array<std::uint8_t, kTrailerSize>& bytes);
// Where a new trailer goes in a file of `fileSize` bytes that ends with `tail` (its last
// `size` bytes): over a version-4 trailer that reads as one, else at the end.
std::int64_t trailerPosition(const std::uint8_t* tail, std::size_t size, std::int64_t fileSize);
// Writes the trailer into an existing, writable file; false with the reason in err.
bool writeTrailer(const std::string& filename, int height, double x1, double y2, double mp, std::string& err);

// The trailer of an image file as its left and top edges and pixel size; a version-3
// trailer's top edge comes from the height that the size probe of the file's type gives.
bool getQVcalibration(const std::string& filename, double& x1, double& y2, double& mp);
