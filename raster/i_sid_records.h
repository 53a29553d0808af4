#pragma once
// The calls of the MrSID decoder library as the program binds them: the one set of
// signatures both sides of a binding keep (the reader here, the test stand-in). The image
// handle is the first argument of every query; results of 0 mean success.
#include <cstdint>

namespace sid {
constexpr std::uint32_t uint8Samples = 1;  // the data type of one byte a sample
}  // namespace sid

extern "C" {
// ltic_openMrSIDImageFile (receives the image, path in the file system's 8-bit text)
typedef int TsidOpenImageFn(void** image, const char* path);
// ltic_closeImage
typedef int TsidCloseImageFn(void* image);
// ltic_getWidth, ltic_getHeight: pixels at full resolution
typedef std::uint32_t TsidSizeFn(void* image);
// ltic_getColorSpace, ltic_getDataType
typedef std::uint32_t TsidKindFn(void* image);
// ltic_getNumBands
typedef std::uint16_t TsidBandsFn(void* image);
// ltic_getGeoXOrigin, ltic_getGeoYOrigin, ltic_getGeoXResolution, ltic_getMinMagnification,
// ltic_getMaxMagnification
typedef double TsidValueFn(void* image);
// ltic_decode (image, x, y, width, height in pixels at the magnification, magnification,
// band buffers: one byte a pixel each, rows one after another)
typedef int TsidDecodeFn(void* image, double x, double y, double width, double height, double magnification,
                         void** buffers);
}
