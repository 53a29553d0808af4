// Projection files beside a world file: any text gives one of the three unit factors, and
// the world file's values are scaled by exactly it.
#include <cstdint>
#include <string>

#include "foundation/testing/fuzz_support.h"
#include "raster/i_BitCalibrate_worldfile.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    const double factor = prjUnitFactor(bytes);
    fuzzCheck(factor == 1 || factor == 0.3048 || factor == 0.304800609, "a projection file of another unit");
    const std::string world = inputFile("image.tfw", "2\n0\n0\n-2\n100\n300\n");
    writeFuzzFile(worldFileName(world, "prj"), bytes);
    double x1 = 0, y2 = 0, mp = 0;
    fuzzCheck(getWorldFile(world, x1, y2, mp), "a world file beside a projection file does not read");
    // The corner half a pixel up and left of the first pixel's centre, then scaled.
    fuzzCheck(mp == 2 * factor && x1 == 99 * factor && y2 == 301 * factor, "a projection file scales otherwise");
    return 0;
}
