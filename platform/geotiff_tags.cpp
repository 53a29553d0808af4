#include "platform/geotiff_tags.h"

#include <geotiffio.h>
#include <tiffio.h>
#include <xtiffio.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace plat {

namespace {

// libtiff's errors into the message of the call, its warnings (unknown tags) dropped.
int keepError(TIFF*, void* data, const char* module, const char* format, va_list args) {
    auto& err = *static_cast<std::string*>(data);
    if (!err.empty()) return 1;
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    err = std::string(module ? module : "libtiff") + ": " + text;
    return 1;
}

int dropWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

TIFF* openForUpdate(const std::string& fileName, std::string& err) {
    XTIFFInitialize();  // the GeoTIFF tags known to libtiff
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, keepError, &err);
    TIFFOpenOptionsSetWarningHandlerExtR(options, dropWarning, nullptr);
    TIFF* tif = TIFFOpenExt(fileName.c_str(), "r+", options);
    TIFFOpenOptionsFree(options);
    return tif;
}

// libtiff opens a file too short for a header as a new one: an image has its size.
bool holdsImage(TIFF* tif) {
    std::uint32_t width = 0, height = 0;
    return TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) == 1 && TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height) == 1 &&
           width > 0 && height > 0;
}

bool setTags(TIFF* tif, const GeoTiffPlacement& p) {
    double scale[3] = {p.mp, p.mp, p.mp};
    double tiepoint[6] = {0, 0, 0, p.x1, p.y2, 0};
    TIFFUnsetField(tif, TIFFTAG_GEOTRANSMATRIX);
    if (!TIFFSetField(tif, TIFFTAG_GEOPIXELSCALE, 3, scale) || !TIFFSetField(tif, TIFFTAG_GEOTIEPOINTS, 6, tiepoint))
        return false;
    GTIF* keys = GTIFNew(tif);
    if (!keys) return false;
    // Keys that name a coordinate system are kept, with the pixel an area. Without keys, the
    // directory of none (version 1, revision 1.0), in which a pixel is an area, as GDAL
    // writes it for an image without a coordinate system: libgeotiff writes no empty one.
    const bool keyed = GTIFKeyInfo(keys, GTModelTypeGeoKey, nullptr, nullptr) > 0 ||
                       GTIFKeyInfo(keys, GTRasterTypeGeoKey, nullptr, nullptr) > 0;
    std::uint16_t none[4] = {1, 1, 0, 0};
    const bool ok = keyed ? GTIFKeySet(keys, GTRasterTypeGeoKey, TYPE_SHORT, 1, RasterPixelIsArea) && GTIFWriteKeys(keys)
                          : TIFFSetField(tif, TIFFTAG_GEOKEYDIRECTORY, 4, none) == 1;
    GTIFFree(keys);
    return ok;
}

}  // namespace

bool writeGeoTiffTags(const std::string& fileName, const GeoTiffPlacement& placement, std::string& err) {
    err.clear();
    TIFF* tif = openForUpdate(fileName, err);
    if (!tif) {
        if (err.empty()) err = "cannot open " + fileName + " as a TIFF";
        return false;
    }
    if (!holdsImage(tif)) {
        XTIFFClose(tif);
        err = fileName + " holds no image";
        return false;
    }
    bool ok = setTags(tif, placement) && TIFFRewriteDirectory(tif);
    ok = TIFFFlush(tif) && ok;
    XTIFFClose(tif);
    if (!ok && err.empty()) err = "the georeference of " + fileName + " cannot be written";
    return ok && err.empty();
}

}  // namespace plat
