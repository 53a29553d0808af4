// Images as the program reads them: the whole image of a file by its type (BMP through the
// bitmap loader, the others through the decoder), and the decoded image of the same bytes
// in memory, copied whole into its bitmap, and its first and last rows as decoded.
#include <stdlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/i_base_bitmapread.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/desktop_fuzz.h"
#include "foundation/testing/fuzz_support.h"
#include "platform/application.h"
#include "platform/message_box.h"

// Caches that the system's font library keeps for the life of the process are no leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr std::size_t kMaxInput = 256 * 1024;

// The extension of a file of these bytes, by the signature they start with.
std::string extensionOf(const std::string& bytes) {
    struct Signature {
        const char* start;
        const char* extension;
    };
    static const Signature kSignatures[] = {{"GIF8", "gif"},   {"II*", "tif"},   {"MM", "tif"},
                                            {"\x89PNG", "png"}, {"\xFF\xD8", "jpg"}};
    for (const Signature& s : kSignatures)
        if (bytes.starts_with(s.start)) return s.extension;
    return "bmp";
}

void readInMemory(const std::string& bytes) {
    const std::vector<std::uint8_t> mem(bytes.begin(), bytes.end());
    TBitmapRead reader;
    reader.loadFromStream(&mem);
    if (!reader.hasPixelFormat()) return;
    const int width = static_cast<int>(reader.width()), height = static_cast<int>(reader.height());
    reader.extract(0, 0, width, height);
    reader.getLine(0);
    reader.getLine(height - 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startDesktopServices();
    const std::string file = inputFile("image." + extensionOf(bytes), bytes);
    TBitmapRead().getAsBMP(file);
    readInMemory(bytes);
    return 0;
}
