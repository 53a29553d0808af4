// Page templates and projects of any bytes loaded into the page template preview and drawn:
// the open project's page, map box and metadata and the furniture manager's binding stay
// as they were.
#include <cstdint>
#include <string>

#include "foundation/testing/desktop_fuzz.h"
#include "foundation/testing/fuzz_support.h"
#include "layout/fuzz/page_scope.h"
#include "layout/p_pagePreview.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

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
    const std::string input = inputFile(size % 2 ? "template.QVpage" : "project.geo", bytes);
    TpageScope open;
    open.own.metadata.add("title=Open");
    furniture = &open.manager;
    {
        TPagePreview preview;
        preview.load(input);
        plat::Bitmap bm(160, 100);
        plat::Canvas canvas(bm);
        preview.draw(canvas, plat::Rect{0, 0, 160, 100});
        fuzzCheck(preview.ppmm() >= 0, "a negative scale");
    }
    furniture = nullptr;
    fuzzCheck(open.own.page == &open.root && open.root.getcount() == 0, "the open project's page changed");
    fuzzCheck(open.own.mapBox == nullptr, "the open project got a map box");
    fuzzCheck(open.own.metadata.count() == 1, "the open project's metadata changed");
    fuzzCheck(open.manager.proj == &open.own, "the manager's binding moved");
    return 0;
}
