#pragma once
// The georeference of a TIFF in its first image directory, as GeoTIFF readers look for it:
// the ModelPixelScale tag (mp, mp, mp), the ModelTiepoint tag binding raster position (0, 0)
// to the image's outer upper-left corner, and the GeoKey directory, in which a pixel is an
// area (so that the tie point is that corner, not the pixel's centre): empty, as GDAL writes
// it for an image without a coordinate system, or with the keys the file held (a coordinate
// system) and the raster type key set to area. Written through libgeotiff over libtiff,
// which rewrites the directory at the end of the file; a model transformation the directory
// held is dropped.
#include <string>

namespace plat {

struct GeoTiffPlacement {
    double mp = 0;          // world units a pixel, positive
    double x1 = 0, y2 = 0;  // the outer upper-left corner
};

// Writes the placement into the first directory of the TIFF file; false with the reason in
// err when the file is no TIFF libtiff can update or a write fails (the file may then be
// part written: callers write into a copy they commit).
bool writeGeoTiffTags(const std::string& fileName, const GeoTiffPlacement& placement, std::string& err);

}  // namespace plat
