// Captions through text outlines: the input's first bytes choose the font style, the
// placement (telling values among them: zero, negatives, the very large, not a number) and
// the justification; the rest is the caption, any bytes. Each input is loaded and placed,
// then stretched between two points; every ring must be closed.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "foundation/testing/desktop_fuzz.h"
#include "platform/canvas.h"
#include "topology/i_FontPath.h"

// Caches that the system's font library keeps for the life of the process are no leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr std::size_t kMaxInput = 200;
constexpr std::size_t kSettings = 8;

double value(std::uint8_t b) {
    static const double telling[] = {0, -1, -1e300, 1e300, std::numeric_limits<double>::quiet_NaN(),
                                     std::numeric_limits<double>::infinity(), 1e-300, 45};
    if (b < 16) return telling[b % 8];
    return (b - 128) * 7.5;
}

void checkClosed(TpolyXyView xy) {
    for (const Txyvalues& ring : xy)
        if (ring.empty() || !(ring.front() == ring.back() || std::isnan(ring.front().x) ||
                              std::isnan(ring.front().y)))
            std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kSettings || size > kMaxInput) return 0;
    startDesktopServices();
    static const char* const fonts[] = {"DejaVu Sans", "DejaVu Serif", "no such font", ""};
    TtextPath path;
    plat::Font font = path.canvas().font();
    font.name = fonts[data[0] % 4];
    font.weight = data[0] & 4 ? 700 : 400;
    font.italic = data[0] & 8;
    path.canvas().setFont(font);
    const std::string caption(reinterpret_cast<const char*>(data + kSettings), size - kSettings);
    const int hjustify = data[1] % 9, vjustify = data[2] % 9;

    path.load(caption);
    TpolyXyValues xy;
    path.place(xy, value(data[3]), value(data[4]), value(data[5]), value(data[6]), hjustify, vjustify);
    checkClosed(xy);
    path.stretchText(xy, value(data[3]), value(data[4]), value(data[5]), value(data[6]), value(data[7]), vjustify,
                     caption);
    checkClosed(xy);
    return 0;
}
