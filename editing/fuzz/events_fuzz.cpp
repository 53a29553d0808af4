// Event sequences read from bytes played on the editing controller over a seeded layer (a
// coverage of nine squares, a polygon with a hole, a line and a point): presses, releases,
// tool changes, the -999 commands, hover hits as a move leaves them, selections, snap targets,
// huge coordinates and repeated points. The first byte sets the options; then each event is
// four bytes: its kind and three arguments. After every event each polygon ring is closed,
// every dragged vertex names an object of the array, every selected object is an object of
// the array, and the cutter's world and screen points are in step.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "editing/e_rgnUI.h"
#include "foundation/i_base_view.h"
#include "foundation/testing/fuzz_support.h"

namespace {

constexpr std::size_t kMaxInput = 2048;
constexpr int kTools[] = {0, 1, 3, 6, 7, 8, 11, 12, 15, 16, 18, 21, 55, 56, 61, 62, 63};
constexpr int kCommands[] = {0, 20, 21};

Txyvalues square(double x0, double y0, double size) {
    return {{x0, y0}, {x0, y0 + size}, {x0 + size, y0 + size}, {x0 + size, y0}, {x0, y0}};
}

void seed(TgobArray& g) {
    for (int i = 0; i < 9; ++i) g.add(6, square(100.0 * (i % 3), 100.0 * (i / 3), 100));
    Txyvalues hole = square(420, 20, 40);
    std::reverse(hole.begin(), hole.end());
    g.add(6, TpolyXyValues{square(400, 0, 100), hole});
    g.add(2, Txyvalues{{0, 350}, {300, 350}, {350, 400}});
    g.addPoint(450, 250);
}

void check(TrgnUI& ui, TgobArray& g) {
    const int count = g.getcount();
    for (int i = 0; i < count; ++i) {
        const Tgob& ob = *g.getItem(i);
        if (ob.obType() != 6) continue;
        for (const Txyvalues& ring : ob.xy)
            fuzzCheck(!ring.empty() && ring.front() == ring.back(), "a polygon ring left open");
    }
    for (const Tgob* ob : ui.selection.a) fuzzCheck(g.IndexOf(ob) >= 0, "a selected object not in the array");
    for (const vertexRec& v : ui.dragVertex) fuzzCheck(v.object >= 0 && v.object < count, "a dragged vertex's object out of range");
    fuzzCheck(ui.cutter.size() == ui.cutterPts.size(), "the cutter's world and screen points apart");
}

class Tplayer {
public:
    explicit Tplayer(const std::string& bytes) : bytes_(bytes) {}
    bool empty() const { return at_ >= bytes_.size(); }
    std::uint8_t byte() { return empty() ? 0 : static_cast<std::uint8_t>(bytes_[at_++]); }

private:
    const std::string& bytes_;
    std::size_t at_ = 0;
};

// A pixel from a byte: mostly inside the view, at times on its edges or far outside.
int pixelOf(std::uint8_t b, int extent) {
    switch (b & 7) {
        case 0: return -1000000;
        case 1: return extent - 1;
        case 2: return std::numeric_limits<int>::max() / 2;
        default: return (b >> 3) * extent / 32;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    Tplayer in(bytes);
    const std::uint8_t options = in.byte();
    Tview view;
    view.box = {0, 0, 640, 480};
    view.setmp((options & 64) ? 0.5 : 1.0);
    view.centrex = 320 * view.mp();
    view.centrey = 240 * view.mp();
    TgobArray g;
    seed(g);
    TrgnUI ui;
    ui.g = &g;
    ui.setView(&view);
    ui.trimPolygons = options & 1;
    ui.islandChoice = (options >> 1) % 3;
    ui.withPanFrame = options & 8;
    ui.panBox = {30, 30, 610, 450};
    ui.withSounds = options & 16;
    ui.uiMode = (options & 32) ? 1 : 0;
    ui.addMode = (options & 128) ? 3 : 1;
    int x = 0, y = 0;
    while (!in.empty()) {
        const std::uint8_t kind = in.byte();
        const std::uint8_t a = in.byte(), b = in.byte(), c = in.byte();
        const auto button = static_cast<plat::MouseButton>(c % 3);
        const plat::ShiftState shift = c >> 2;
        const auto place = [&] {
            x = pixelOf(a, view.box.right);
            y = pixelOf(b, view.box.bottom);
            view.worldXY(view.worldx, view.worldy, x, y);
            view.cursorx = x;
            view.cursory = y;
        };
        switch (kind % 9) {
            case 0: place(); ui.MouseDown(nullptr, button, shift, x, y); break;
            case 1: place(); ui.MouseUp(nullptr, button, shift, x, y); break;
            case 2: ui.setTool(kTools[a % std::size(kTools)]); break;
            case 3: ui.MouseDown(nullptr, button, shift, -999, a % 4 == 3 ? b : kCommands[a % 4]); break;
            case 4:  // the hover hits and the cutter's end hits a move leaves
                place();
                g.hitEdge(view.worldx, view.worldy, 3 * view.mp());
                if (b & 1) g.hitEdge(ui.hits2, view.worldx, view.worldy, 3 * view.mp());
                break;
            case 5:  // a huge world cursor at the pixel
                view.worldx = (a & 1 ? -1 : 1) * 1e300;
                view.worldy = (b & 1 ? -1 : 1) * 1e15;
                break;
            case 6:  // an object selected, or the selection dropped
                if (g.getcount() > 0 && (a & 1)) {
                    Tgob* ob = g.getItem(b % g.getcount());
                    ob->state = 3;
                    ui.selection.add(ob);
                } else {
                    ui.selection.clear();
                }
                break;
            case 7:  // the last press again at the same pixel: a zero-length segment
                ui.MouseDown(nullptr, button, shift, x, y);
                break;
            case 8:  // a snap target found while dragging, and the moved flag
                ui.snapX = view.worldx;
                ui.snapY = view.worldy;
                ui.brush.moved = a & 1;
                ui.overStart = b & 1;
                ui.snapped = b & 2;
                break;
        }
        check(ui, g);
    }
    return 0;
}
