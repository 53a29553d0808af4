// Rich text as other programs write it: the RTF (or plain text) is read, written, and the
// written RTF reads back to the same text and writes the same RTF again; the text is laid
// out at a width, measured, and its first inch drawn onto a small bitmap at a size whose
// glyphs the toolkit fills as outlines. The same bytes as key lines of the rich-text and
// text items, their hexadecimal data included, read and written back the same.
#include <cstdint>
#include <string>

#include "foundation/testing/desktop_fuzz.h"
#include "foundation/testing/fuzz_support.h"
#include "furniture/i_rtfdata.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/rich_text.h"
#include "furniture/fuzz/key_lines_round_trip.h"

// Caches that the system's font library keeps for the life of the process are no leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startDesktopServices();
    plat::RichText first;
    first.load(bytes);
    const std::string written = first.rtf();
    plat::RichText second;
    second.load(written);
    fuzzCheck(second.plainText() == first.plainText(), "the written RTF does not read back to the same text");
    fuzzCheck(second.rtf() == written, "the written RTF does not write back the same");
    first.lineCount(2880);
    first.idealSize(600);
    plat::Bitmap bm(64, 64);
    {
        plat::Canvas canvas(bm);
        first.draw(canvas, {0, 0}, 60, 2880, 1440, 96);
    }
    checkRoundTrip<TrtfData>(bytes, "the rich-text item's lines do not read back as they were");
    checkRoundTrip<TtextData>(bytes, "the text item's lines do not read back as they were");
    return 0;
}
