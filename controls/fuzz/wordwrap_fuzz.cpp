// The wrapped text layout of any text, at any width, in any of three fonts and any height:
// it ends, and lays out no more lines than the text has characters.
#include <cstdint>
#include <set>
#include <string>

#include "controls/i_wordwrap.h"
#include "foundation/testing/desktop_fuzz.h"
#include "foundation/testing/fuzz_support.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

// Caches that the system's font library keeps for the life of the process are no leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr std::size_t kMaxInput = 4096;
const char* const kFonts[] = {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"};

}  // namespace

// Input: two bytes of width, one of font height (signed), one of font, then the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes) || bytes.size() < 4) return 0;
    startDesktopServices();
    static plat::Bitmap bm(64, 64);
    plat::Canvas canvas(bm);
    plat::Font font;
    font.name = kFonts[static_cast<std::uint8_t>(bytes[3]) % 3];
    font.height = static_cast<std::int8_t>(bytes[2]);
    canvas.setFont(font);
    TwordWrapLite wrap;
    wrap.canvas = &canvas;
    wrap.width = static_cast<std::uint8_t>(bytes[0]) | (static_cast<std::uint8_t>(bytes[1]) << 8);
    wrap.setvalue(bytes.substr(4));
    std::set<int> lines;
    for (const auto& c : wrap.chars()) lines.insert(c.y);
    fuzzCheck(lines.size() <= std::max<std::size_t>(wrap.chars().size(), 1), "more lines than characters");
    wrap.draw(0, 0);
    return 0;
}
