// Brush strokes from bytes over a seeded layer, through the controller and the stroke engine:
// the first bytes place a grid of squares (touching, apart or overlapping a little) and a few
// point; then each six-byte step makes one stroke of the add, erase or modify brush (size,
// shape, the local limit and the discarding of holes from the bytes) from a press through up
// to three moves to a release. No crash, hang or sanitizer report; after every stroke each
// polygon's rings are closed and of four points or more, and the indices the engine reports
// name objects of the layer.
#include <cstdint>
#include <memory>
#include <string>

#include "editing/e_rgnJoin.h"
#include "editing/e_rgnUI.h"
#include "foundation/i_base_view.h"
#include "foundation/testing/desktop_fuzz.h"

// Caches that the system's font library keeps for the life of the process are no leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr std::size_t kMaxInput = 96;
constexpr int kWidth = 160, kHeight = 120;

void seedLayer(TgobArray& g, std::uint8_t a, std::uint8_t b) {
    const double gap = (a % 5) - 1.0;  // -1: overlapping by one unit, 0: touching
    const double side = 20 + b % 20;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const double x0 = 20 + c * (side + gap), y0 = 10 + r * (side + gap);
            if ((a >> 3 >> (r * 3 + c) % 5) & 1) continue;  // some cells left empty
            g.add(6, TpolyXyValues{{{x0, y0}, {x0, y0 + side}, {x0 + side, y0 + side}, {x0 + side, y0}, {x0, y0}}});
        }
    g.addPoint(30 + b % 60, 20 + a % 60);
}

void checkLayer(const TgobArray& g, const TrgnUI& ui, int mode) {
    for (int i = 0; i < g.getcount(); ++i) {
        const Tgob& o = *g.getItem(i);
        if (o.obType() != 6) continue;
        for (const Txyvalues& ring : o.xy) fuzzCheck(ring.size() >= 4 && ring.front() == ring.back(), "ring closed");
    }
    if (mode == 1) fuzzCheck(ui.newIndex >= -1 && ui.newIndex < g.getcount(), "new index in the layer");
    for (const int i : ui.j->madeIds()) fuzzCheck(i >= 0 && i < g.getcount(), "made index in the layer");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes) || bytes.size() < 2) return 0;
    startDesktopServices();
    dropReports();
    Tview view;
    view.box = {0, 0, kWidth, kHeight};
    view.setmp(1);
    view.centrex = kWidth / 2.0;
    view.centrey = kHeight / 2.0;
    TgobArray g;
    seedLayer(g, std::uint8_t(bytes[0]), std::uint8_t(bytes[1]));
    TrgnUI ui;
    TRgnJoin engine(ui.brush);
    ui.j = &engine;
    ui.g = &g;
    ui.setView(&view);
    const auto at = [&view](int x, int y) {
        view.worldXY(view.worldx, view.worldy, x, y);
        view.cursorx = x;
        view.cursory = y;
    };
    for (std::size_t k = 2; k + 6 <= bytes.size(); k += 6) {
        const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data() + k);
        static constexpr int tools[] = {TrgnUI::toolAdd, TrgnUI::toolErase, TrgnUI::toolModify};
        ui.setTool(tools[s[0] % 3]);
        ui.brush.limitToLocal = s[0] & 4;
        ui.brush.discardNewIslands = s[0] & 8;
        ui.shape = (s[0] >> 4) % 5;
        ui.size = 1 + s[1] % 24;
        int x = s[2] % kWidth, y = s[3] % kHeight;
        at(x, y);
        ui.MouseMove(nullptr, 0, x, y);  // the hover hits of erase and modify
        ui.MouseDown(nullptr, plat::MouseButton::Left, plat::ssLeft, x, y);
        plat::ShiftState dragging = plat::ssLeft;
        if (s[4] & 1) dragging |= plat::ssShift;
        for (int m = 0; m < (s[1] >> 6); ++m) {
            x = (x + s[4] * (m + 1)) % kWidth;
            y = (y + s[5] * (m + 1)) % kHeight;
            at(x, y);
            ui.MouseMove(nullptr, dragging, x, y);
        }
        at(x, y);
        ui.MouseUp(nullptr, plat::MouseButton::Left, 0, x, y);
        checkLayer(g, ui, ui.addMode);
    }
    ui.j = nullptr;
    return 0;
}
