/*
 * Chooses the header probe by the file-type code and hands its findings out once a type has
 * matched.
 */
#include "raster/i_BitCalibrate_probe.h"

bool probeImageSize(const std::string& filename, int type, std::int32_t& width, std::int32_t& height, std::int32_t& bitdepth) {
    // Depth starts at 24 because the JPEG and PNG probes are not asked for one.
    std::int32_t w = 0, h = 0, depth = 24;
    switch (type) {
        case rasterType::bmp: GetBmpSize(filename, w, h, depth); break;
        case rasterType::tiff: GetTifSize(filename, w, h, depth); break;
        case rasterType::jpeg: GetJPGSize(filename, w, h); break;
        case rasterType::png: GetPNGSize(filename, w, h); break;
        default: return false;
    }
    width = w;
    height = h;
    bitdepth = depth;
    return true;
}
