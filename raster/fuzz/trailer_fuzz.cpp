// The calibration trailer of any file: what reads as one has a positive, finite pixel size;
// a trailer written onto the file keeps every byte before where it goes, adds at most 50,
// and reads back as the version-4 trailer written; written again, the file stays the same.
#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/i_base_os.h"
#include "foundation/testing/fuzz_support.h"
#include "raster/i_BitCalibrate.h"
#include "raster/i_BitCalibrate_trailer.h"

namespace {

constexpr std::size_t kMaxInput = 4 * 1024;

std::string fileBytes(const std::string& file) {
    std::string bytes(os->getfilesize(file), '\0');
    int f = -1;
    if (os->fileOpen(f, file)) {
        bytes.resize(os->FileRead(f, bytes.data(), static_cast<std::uint32_t>(bytes.size())));
        os->FileClose(f);
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    const std::string file = inputFile("image.gif", bytes);
    double x1 = 0, y2 = 0, mp = 0;
    if (getQVcalibration(file, x1, y2, mp))
        fuzzCheck(mp > 0 && std::isfinite(mp) && std::isfinite(x1) && std::isfinite(y2), "a trailer of no pixel size");

    TrasterCalibration calibration;
    fuzzCheck(calibration.QVcalibrate(file, 10, 20, 1234.5, 6789.25, 0.5), "a trailer cannot be written");
    const std::string written = fileBytes(file);
    const std::size_t at = written.size() - kTrailerSize;
    fuzzCheck(written.size() <= bytes.size() + kTrailerSize && at <= bytes.size(), "a trailer grew the file too much");
    fuzzCheck(written.compare(0, at, bytes, 0, at) == 0, "a trailer changed the bytes before it");
    TtrailerValues trailer;
    fuzzCheck(readTrailerTail(reinterpret_cast<const std::uint8_t*>(written.data()), written.size(), trailer) &&
                  trailer.version == 4 && trailer.x1 == 1234.5 && trailer.y == 6789.25 &&
                  std::fabs(trailer.mp - 0.5) < 1e-9,
              "a trailer written reads back otherwise");
    fuzzCheck(calibration.QVcalibrate(file, 10, 20, 1234.5, 6789.25, 0.5) && fileBytes(file) == written,
              "a trailer written twice is not one");
    return 0;
}
