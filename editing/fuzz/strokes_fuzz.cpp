// Brush strokes from bytes over a seeded layer, through the controller and the stroke engine:
// the first bytes place a grid of squares (touching, apart or overlapping a little) and a few
// point; then each six-byte step makes one stroke of the add, erase or modify brush (size,
// shape, the local limit and the discarding of holes from the bytes) from a press through up
// to three moves to a release. No crash, hang or sanitizer report; after every stroke each
// polygon's rings are closed and of four points or more, and after each stroke the engine made
// the indices it reports name objects of the layer (a click of the eraser is the controller's
// alone: it deletes the object under it and leaves the engine's list of an earlier stroke).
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

// The engine, with the strokes it has made counted.
class TcountedEngine : public TbrushEngine {
public:
    explicit TcountedEngine(TbrushShared& brush) : engine_(brush) {}
    int add(TgobArray& g, const Tview& view, const TmonoMask& mono, int addMode) override {
        ++strokes;
        return engine_.add(g, view, mono, addMode);
    }
    int applyNewStyle(TgobArray& g) override { return engine_.applyNewStyle(g); }
    bool snap(TgobArray& g, double dx, double dy, bool justNearEdge) override {
        return engine_.snap(g, dx, dy, justNearEdge);
    }
    const TiList& madeIds() const override { return engine_.madeIds(); }
    int strokes = 0;

private:
    TRgnJoin engine_;
};

void checkLayer(const TgobArray& g, const TrgnUI& ui, int mode, bool engineStroke) {
    for (int i = 0; i < g.getcount(); ++i) {
        const Tgob& o = *g.getItem(i);
        if (o.obType() != 6) continue;
        for (const Txyvalues& ring : o.xy) fuzzCheck(ring.size() >= 4 && ring.front() == ring.back(), "ring closed");
    }
    if (mode == 1) fuzzCheck(ui.newIndex >= -1 && ui.newIndex < g.getcount(), "new index in the layer");
    if (!engineStroke) return;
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
    TcountedEngine engine(ui.brush);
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
        const int strokes = engine.strokes;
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
        checkLayer(g, ui, ui.addMode, engine.strokes > strokes);
    }
    ui.j = nullptr;
    return 0;
}
