#pragma once
// The size and bit depth of a raster file by the header probe of its type (i_BitBase):
// the one place that maps a file-type code to its probe for the calibration readers.
#include <cstdint>
#include <string>

#include "raster/i_BitBase.h"

// BMP, TIFF, JPEG and PNG (rasterType codes): width and height as the probe gives them (0
// when it finds none; -1 for a TIFF directory without them) and the bit depth (24 for JPEG
// and PNG), true. Other types: false, the outputs untouched.
bool probeImageSize(const std::string& filename, int type, std::int32_t& width, std::int32_t& height, std::int32_t& bitdepth);
