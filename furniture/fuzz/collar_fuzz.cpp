// Collars and graticules over any settings and views: every byte of the input chooses a
// setting, read as one of a few telling values (zero, negatives, the very large, not a
// number) or as a plain size. Each input draws the collar, its border texts and the preview
// grids into a small bitmap, under every coordinate system kind; the view keeps its box.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "foundation/i_base_view.h"
#include "foundation/testing/desktop_fuzz.h"
#include "foundation/testing/fuzz_support.h"
#include "furniture/i_Collar_draw.h"
#include "geometry/i_LL.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

// Caches that the system's font library keeps for the life of the process are no leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr std::size_t kMaxInput = 256;

// The input read byte by byte; zeros once it runs out.
class Settings {
public:
    Settings(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    int byte() { return at_ < size_ ? data_[at_++] : 0; }
    bool flag() { return byte() & 1; }
    // A size in millimetres (or any quantity): a telling value, or byte / 8 times a power of ten.
    double value() {
        static const double telling[] = {0, -1, -1e300, 1e300, std::numeric_limits<double>::quiet_NaN(),
                                         std::numeric_limits<double>::infinity(), 1e-300, 0.001};
        const int b = byte();
        if (b < 16) return telling[b % 8];
        return (b >> 3) * std::pow(10.0, b % 8 - 3);
    }

private:
    const std::uint8_t* data_;
    std::size_t size_, at_ = 0;
};

const int kCodes[] = {0, 31, 61, 62, 64, 65, 66, 99, 100, 101, 231, 350, 545, 999, 3001, 3008};

void drawOnce(Tcollar& collar, Tview& view, Settings& in) {
    view.box = {in.byte() % 40, in.byte() % 40, 60 + in.byte() * 2, 60 + in.byte() * 2};
    const plat::Rect box = view.box;
    const double frame = collar.collarmmwidth();
    collar.innerWidthmm = in.flag() ? in.value() : box.width() / view.ppmm() - 2 * frame;
    collar.innerHeightmm = in.flag() ? in.value() : box.height() / view.ppmm() - 2 * frame;
    collar.DrawCollar(view);
    fuzzCheck(view.box == box, "the collar did not give the view its box back");
    collar.DrawBorderText(*view.canvas, collar.innerrect);
    collar.DrawGrid(view, in.flag(), in.flag());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput) return 0;
    startDesktopServices();
    Settings in(data, size);
    Tcollar collar;
    collar.collarType = in.byte() % 8 - 1;
    collar.innermm = in.value();
    collar.outermm = in.value();
    collar.outerborderMM = in.value();
    collar.gridFontSize = in.value();
    collar.fontsize = in.value();
    collar.gridWidth = in.value();
    collar.gridLLwidth = in.value();
    collar.forceGrid = in.value();
    collar.forceLLgrid = in.value();
    collar.opacity = in.byte() - 20;
    collar.withgrid = in.flag();
    collar.withLLgrid = in.flag();
    collar.withTrueNorth = in.flag();
    collar.TLtext = in.flag() ? "<title>" : "";
    collar.BRtext = in.flag() ? "bottom right" : "";
    TlatLong ll;
    ll.setcode(kCodes[in.byte() % std::size(kCodes)]);
    collar.LL = in.flag() ? &ll : nullptr;

    plat::Bitmap bm(700, 700);
    plat::Canvas canvas(bm);
    Tview view;
    view.canvas = &canvas;
    view.setppmm(0.5 + in.byte() / 16.0);
    view.setscale(in.flag() ? in.value() : 1000.0 * (1 + in.byte()) * (1 + in.byte()));
    view.rotation = in.flag() ? in.value() : (in.byte() - 128) * 3;
    // Somewhere on the grid, or anywhere at all.
    double x = 500000, y = 5800000;
    if (in.flag()) {
        x = in.value();
        y = in.value();
    } else {
        ll.getXY(in.byte() - 128, in.byte() / 3.0 - 42, x, y);
    }
    view.centrex = x;
    view.centrey = y;
    drawOnce(collar, view, in);
    drawOnce(collar, view, in);
    return 0;
}
