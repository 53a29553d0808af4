// A smart-boundary definition and the style set that holds its division record, over any
// bytes: the first line is the definition, the rest the lines of a [styles] section. Six
// coded squares are remade through it and drawn, both steps, on a small bitmap: every edge
// level lies within the six definitions and every caption within the levels made.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_view.h"
#include "foundation/testing/desktop_fuzz.h"
#include "foundation/testing/fuzz_support.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "project/p_boundaries.h"
#include "project/p_styleLink.h"
#include "style/i_styleset.h"
#include "topology/p_nodesLinks_lite.h"
#include "vector/i_Dra_layer.h"

// Caches that the system's font library keeps for the life of the process are no leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr std::size_t kMaxInput = 16 * 1024;

// Three columns of squares in two rows, coded by region, district and a dotted code.
void addSquares(TgobArray& layer) {
    layer.addColumn("region", "", 1);
    layer.addColumn("district", "", 1);
    layer.addColumn("code", "", 1);
    const char* const codes[] = {"A.1.x", "A.2.x", "B.1.y", "A.1.z", "A.2.x", "B.2.y"};
    for (int i = 0; i < 6; ++i) {
        const double x = (i % 3) * 10, y = (i / 3) * 10;
        Tgob& g = *layer.getItem(layer.add(6, TpolyXyValues{{{x, y}, {x, y + 10}, {x + 10, y + 10}, {x + 10, y}, {x, y}}}));
        const std::string code = codes[i];
        g.setcol(0, code.substr(0, 1));
        g.setcol(1, code.substr(2, 1));
        g.setcol(2, code);
        g.setCaption(code);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startDesktopServices();
    const std::size_t eol = bytes.find('\n');
    const std::string definition = bytes.substr(0, eol);
    const std::string section = "[styles]\r\n" + (eol == std::string::npos ? std::string() : bytes.substr(eol + 1));
    TQVini ini(std::vector<std::uint8_t>(section.begin(), section.end()));
    Tstylesetrec set(ini, true);
    TstyleLink link;
    link.ssr = &set;
    link.setProperty("smart boundary", definition);
    TgobArray layer;
    addSquares(layer);
    Tboundaries boundaries(&layer);
    boundaries.sk = &link;
    boundaries.Remake();
    fuzzCheck(boundaries.lk->maxLevel() <= 5, "a level beyond the six definitions");
    for (const auto& l : boundaries.lk->links) fuzzCheck(l->level >= 0 && l->level <= 5, "an edge level beyond 0 to 5");
    for (const TcaptionLite& c : boundaries.lk->captions)
        fuzzCheck(c.level >= 0 && c.level <= boundaries.lk->maxLevel(), "a caption of a level not made");
    plat::Bitmap screen(64, 48);
    screen.setPixelFormat(plat::PixelFormat::pf24bit);
    plat::Canvas canvas(screen);
    Tview view;
    view.canvas = &canvas;
    view.box = {0, 0, 64, 48};
    view.centrex = 15;
    view.centrey = 10;
    view.setmp(0.5);
    view.setppmm(4);
    boundaries.Draw(view, 0);
    boundaries.Draw(view, 1);
    return 0;
}
