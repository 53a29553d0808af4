// Stands in for the MrSID decoder library over the stand-in image files (raster/tests/standin_file.h):
// the image is computed from x and y, red band 2, green band 1, blue band 0 of
// standinSample. Built a second time without ltic_decode (QV_STANDIN_LACKING).
// qvStandinLastDecode tells the tests the last decode asked for.
#include <algorithm>
#include <cmath>
#include <string>

#include "raster/i_sid_records.h"
#include "raster/tests/standin_file.h"

namespace {

// The state behind one handle: open allocates it and close deletes it, so a handle must not be
// used after close. Width, height and bands are copied out of the keys at open, since decode needs
// them for each pixel and the keys are text.
struct StandinImage {
    TstandinFile file;
    std::uint32_t width = 0, height = 0;
    std::uint16_t bands = 0;
};

// One record for the whole library, not one per handle. It holds zeros until the first decode.
double lastDecode[5];  // x, y, width, height, magnification

StandinImage& image(void* handle) { return *static_cast<StandinImage*>(handle); }

}  // namespace

extern "C" {

// These declarations take their types from the records header, so a definition below whose
// signature differs does not compile.
TsidOpenImageFn ltic_openMrSIDImageFile;
TsidCloseImageFn ltic_closeImage;
TsidSizeFn ltic_getWidth, ltic_getHeight;
TsidKindFn ltic_getColorSpace, ltic_getDataType;
TsidBandsFn ltic_getNumBands;
TsidValueFn ltic_getGeoXOrigin, ltic_getGeoYOrigin, ltic_getGeoXResolution, ltic_getMinMagnification,
    ltic_getMaxMagnification;
// Without a definition this declaration exports nothing, which is how the lacking build comes to
// have no such entry.
TsidDecodeFn ltic_decode;

int ltic_openMrSIDImageFile(void** handle, const char* path) {
    auto* im = new StandinImage;
    // On failure *handle stays unwritten, so the caller has nothing to close.
    if (!readStandinFile(path, "SID", im->file)) {
        delete im;
        return 1;
    }
    im->width = std::uint32_t(im->file.number("width", 0));
    im->height = std::uint32_t(im->file.number("height", 0));
    im->bands = std::uint16_t(im->file.number("bands", 3));
    *handle = im;
    return 0;
}

int ltic_closeImage(void* handle) {
    delete &image(handle);
    return 0;
}

std::uint32_t ltic_getWidth(void* handle) { return image(handle).width; }
std::uint32_t ltic_getHeight(void* handle) { return image(handle).height; }
std::uint32_t ltic_getColorSpace(void* handle) { return image(handle).bands == 1 ? 1 : 2; }
std::uint32_t ltic_getDataType(void* handle) { return std::uint32_t(image(handle).file.number("datatype", 1)); }
std::uint16_t ltic_getNumBands(void* handle) { return image(handle).bands; }
double ltic_getGeoXOrigin(void* handle) { return image(handle).file.number("originx", 0); }
double ltic_getGeoYOrigin(void* handle) { return image(handle).file.number("originy", 0); }
double ltic_getGeoXResolution(void* handle) { return image(handle).file.number("resolution", 1); }
double ltic_getMinMagnification(void*) { return 1.0 / 64; }
double ltic_getMaxMagnification(void*) { return 4; }

#ifndef QV_STANDIN_LACKING
int ltic_decode(void* handle, double x, double y, double width, double height, double magnification,
                void** buffers) {
    const StandinImage& im = image(handle);
    const double got[5] = {x, y, width, height, magnification};
    // Noted before the pixels are checked, so a decode that ends in 2 is recorded too.
    std::copy(std::begin(got), std::end(got), lastDecode);
    const std::uint32_t cols = std::uint32_t(width), rows = std::uint32_t(height);
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t c = 0; c < cols; ++c) {
            // The view is given in scaled pixels, and dividing by the magnification leads back to
            // the full image. At 0.5, x = 10 and c = 3 give pixel 26; at 2 they give 6.
            const auto px = std::uint32_t(std::floor((x + c) / magnification));
            const auto py = std::uint32_t(std::floor((y + r) / magnification));
            // Pixels before the first one outside the image are already written when this returns.
            if (px >= im.width || py >= im.height) return 2;
            const std::size_t at = std::size_t(r) * cols + c;
            // Each buffer is one band, packed without row padding, so it needs cols * rows bytes.
            static_cast<std::uint8_t*>(buffers[0])[at] = standinSample(px, py, 2);
            if (im.bands == 3) {
                static_cast<std::uint8_t*>(buffers[1])[at] = standinSample(px, py, 1);
                static_cast<std::uint8_t*>(buffers[2])[at] = standinSample(px, py, 0);
            }
        }
    return 0;
}
#endif

// The last decode asked for: x, y, width, height and magnification.
void qvStandinLastDecode(double* out) { std::copy(std::begin(lastDecode), std::end(lastDecode), out); }
}
