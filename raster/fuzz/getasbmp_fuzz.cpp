// Loading from memory on any bytes: the first byte picks the file type, the last eight a
// box. A load that succeeds gives a bitmap within the image limit (the box's size for the
// box form); a refused one leaves the bitmap as it was and says why.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/testing/desktop_fuzz.h"
#include "foundation/testing/fuzz_support.h"
#include "raster/i_BitBase.h"
#include "raster/i_BitSave.h"

// Caches that the system's font library keeps for the life of the process are no leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr std::size_t kMaxInput = 256 * 1024;
constexpr int kFormats[] = {rasterType::bmp, rasterType::tiff, rasterType::jpeg, rasterType::png, rasterType::gif};

int boxNumber(const std::string& bytes, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

void checkLoad(TrasterSaving& saver, bool loaded, const plat::Bitmap& bm, const plat::Rect* box) {
    if (!loaded) {
        fuzzCheck(bm.width() == 1 && bm.height() == 1, "a refused load changed the bitmap");
        fuzzCheck(!saver.err().empty(), "a refused load without its reason");
        return;
    }
    fuzzCheck(std::uint64_t(bm.width()) * std::uint64_t(bm.height()) * 4 <= plat::kImageByteLimit,
              "a bitmap beyond the image limit");
    if (box) fuzzCheck(bm.width() <= box->width() && bm.height() <= box->height(), "a bitmap larger than its box");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes) || bytes.size() < 9) return 0;
    startDesktopServices();
    const int format = kFormats[static_cast<std::uint8_t>(bytes[0]) % std::size(kFormats)];
    const std::vector<std::uint8_t> mem(bytes.begin() + 1, bytes.end());
    const std::size_t tail = bytes.size() - 8;
    const int left = boxNumber(bytes, tail), top = boxNumber(bytes, tail + 2);
    const plat::Rect box{left, top, left + boxNumber(bytes, tail + 4), top + boxNumber(bytes, tail + 6)};

    TrasterSaving saver;
    plat::Bitmap bm(1, 1);
    checkLoad(saver, saver.GetAsBmp(bm, format, mem), bm, nullptr);
    plat::Bitmap part(1, 1);
    checkLoad(saver, saver.GetAsBmp(part, format, mem, box), part, &box);
    return 0;
}
