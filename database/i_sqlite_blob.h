#pragma once
// Coordinate blobs: the values of "XYBLOB" and "POLYXYBLOB" columns, and any blob read as
// coordinates. One or more parts (chains or rings), little-endian, no padding:
//
//   offset 0   int32   record size: bytes a point, always 16
//   offset 4   int32   part count P
//   then each part: int32 point count n, and n points, each x then y as 64-bit IEEE floats
//
// The size is 8 plus, for each part, 4 + 16 n; no parts is the 8-byte header with P = 0.
// A blob whose record size is not 16, or whose counts are negative or run past its end, is
// refused whole (ESQLiteException): nothing is read outside the value, nor more points
// into a part than it was sized for.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "database/i_sqlite_base.h"

// Reads count bytes at offset of a value into buffer; false when it cannot.
using TblobRead = std::function<bool(void* buffer, std::size_t count, std::size_t offset)>;

std::size_t xyBlobSize(TpolyXyView xy);
// The blob of xy; mem is sized to it.
void writeXYblob(TpolyXyView xy, TmemStream& mem);
// The parts of a blob of size bytes, read through read.
TpolyXyValues readXYblob(std::size_t size, const TblobRead& read);
TpolyXyValues readXYblob(const std::uint8_t* bytes, std::size_t size);
