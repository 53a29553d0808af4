#pragma once
// The geometry value of an Access long-binary field, little-endian without padding: the
// signature ED CF, the object type (32-bit: 1 point, 2 line, 6 polygon), then for a point
// one x,y pair of 64-bit floats, for a line its point count and points, for a polygon its
// part count and each part's point count and points. Other types carry nothing more.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/i_base_records.h"

// True when bytes is a geometry value: obType is set and, for types 1, 2 and 6, xy. False
// with err set, and obType and xy untouched, for 2 bytes or fewer, another signature, or
// counts that run past the data.
bool readAccessXY(const std::uint8_t* bytes, std::size_t size, int& obType, TpolyXyValues& xy, std::string& err);
