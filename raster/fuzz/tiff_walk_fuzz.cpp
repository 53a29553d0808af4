// TIFFs as the probes and the GeoTIFF writer take them: the size and bit depth, the colour
// map, the GeoTIFF box and description of the first directory, and the georeference
// written into it. A box is finite and a palette one of the sizes the probe makes; a write
// that succeeds is read back by the probe and takes a second write; one that fails leaves
// the file as it was.
#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/testing/fuzz_support.h"
#include "platform/text_encoding.h"
#include "raster/i_BitBase.h"
#include "raster/i_geotiff.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

void probe(const std::string& file) {
    std::int32_t w = 0, h = 0, depth = 0;
    const bool sized = GetTifSize(file, w, h, depth);
    fuzzCheck(!sized || (w >= 0 && h >= 0), "a TIFF's size is negative");
    fuzzCheck(w >= -1 && h >= -1 && depth >= 0, "a TIFF's size or depth is out of range");
    TbList palette;
    doGetTiffTag(file, 320, palette);
    fuzzCheck(palette.empty() || palette.size() == 6 || palette.size() == 48 || palette.size() == 768,
              "a palette of another size");
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
    std::string description;
    const bool calibrated = GetGeoTiff(file, x1, y1, x2, y2, mp, description);
    fuzzCheck(std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2) && std::isfinite(mp),
              "a GeoTIFF box that is not finite");
    fuzzCheck(calibrated ? mp > 0 && x2 >= x1 && y2 >= y1 : mp == 1 && x1 == 0 && y1 == 0,
              "a GeoTIFF box that does not match its result");
    fuzzCheck(plat::isValidUtf8(description), "a description that is no UTF-8");
}

void write(const std::string& file, const std::string& before) {
    TgeoTiff geo;
    if (!geo.setcalibration(file, 2.5, 500000, 200000)) {
        std::string after;
        fuzzCheck(plat::readFileBytes(file, after) && after == before, "a refused write changed the file");
        return;
    }
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
    fuzzCheck(GetGeoTiff(file, x1, y1, x2, y2, mp) && mp == 2.5 && x1 == 500000 && y2 == 200000,
              "a write is not read back");
    fuzzCheck(geo.setcalibration(file, 1, 0, 0), "a written file takes no second write");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    const std::string file = inputFile("image.tif", bytes);
    probe(file);
    write(file, bytes);
    probe(file);
    return 0;
}
