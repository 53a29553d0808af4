// World files of any text: a world file read has a positive, finite pixel size and a finite
// corner, and the calibration of an image beside it keeps x2 = x1 + width x mp; the text
// written for the values read is six lines of at least 20 characters, which read back.
#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/testing/fuzz_support.h"
#include "raster/i_BitCalibrate.h"
#include "raster/i_BitCalibrate_worldfile.h"

namespace {

constexpr std::size_t kMaxInput = 16 * 1024;
// The header of a BMP 40 x 30 pixels.
const std::string kBmp = std::string("BM", 2) + std::string(16, '\0') + std::string("\x28\0\0\0\x1E\0\0\0\x01\0\x18\0", 12) +
                         std::string(24, '\0');

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    TworldFile world;
    if (parseWorldFile(bytes, world)) {
        fuzzCheck(world.mp > 0 && std::isfinite(world.mp) && std::isfinite(world.x1) && std::isfinite(world.y2),
                  "a world file of no pixel size or corner");
        const std::string text = worldFileText(worldFileFromCorner(world.x1, world.y2, world.mp));
        const auto lines = fuzzLines(text);
        fuzzCheck(lines.size() == 7 && lines.back().empty(), "a world file written is not six lines");
        for (std::size_t i = 0; i < 6; ++i) fuzzCheck(lines[i].size() >= 20, "a world file number is not padded");
        TworldFile again;
        fuzzCheck(parseWorldFile(text, again), "a world file written does not read");
    }

    const std::string image = inputFile("image.bmp", kBmp);
    writeFuzzFile(worldFileName(image, "bpw"), bytes);
    TrasterCalibration calibration;
    int width = 0, height = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
    if (calibration.calibrated(image, width, height, x1, y1, x2, y2, mp))
        fuzzCheck(calibration.calibType == 1 && x2 == width * mp + x1 && y1 == y2 - height * mp,
                  "a world file's box breaks the invariant");
    return 0;
}
