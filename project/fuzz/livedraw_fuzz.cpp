// Drawing files of any bytes loaded into the live layer and appended to it, then drawn in a
// full pass headless (offscreen) with labels, blue dots, overlaps and a selection, and the
// index bitmap read under every tenth pixel. The temporary copies of embedded files that
// one input leaves are removed before the next, so that naming them stays quick.
#include <cstdint>
#include <string>

#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "foundation/testing/desktop_fuzz.h"
#include "platform/bitmap.h"
#include "project/p_livelayer.h"

// Caches that the system's font library keeps for the life of the process are no leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startDesktopServices();
    dropReports();
    os->clearTempDir();
    const std::string file = inputFile("input.dra", bytes);
    Tlivelayer live;
    live.load(file);
    live.append(file);
    for (int i = 0; i < live.getcount(); i += 2) live.getItem(i)->state = 3;
    live.showOverlap = true;
    plat::Bitmap base(120, 90);
    base.setPixelFormat(plat::PixelFormat::pf24bit);
    base.fill(0xFFFFFF);
    live.basebm = &base;
    Tview view;
    view.box = {0, 0, 120, 90};
    view.setppmm(4);
    if (live.getcount() > 0) {
        view.centrex = (live.x1 + live.x2) / 2;
        view.centrey = (live.y1 + live.y2) / 2;
        const double width = live.x2 - live.x1;
        view.setmp(width > 0 && width < 1e12 ? width / 100 : 1);
    }
    live.Draw(view);
    for (int y = 0; y < 90; y += 10)
        for (int x = 0; x < 120; x += 10) live.doMove(0, 0, x, y);
    return 0;
}
