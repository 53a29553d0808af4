// The editing overlays painted from bytes, headless: each four-byte step sets part of the
// controller's state (the tool; cutter points and the cursor from inside the view to far
// outside it; hover hits, snap candidates, near vertices and dragged vertices naming any
// object, in range or not; the options, the gesture and the snap flags; the selection turned
// or moved; the brush's shape, size and angle), then the overlays and the pan frame are painted
// on a small canvas, the brush cursor is shown and taken back, and the snap mark flashed and
// taken back. No crash, hang or sanitizer report; taking the cursor or the snap mark back
// leaves the canvas exactly as it was.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "editing/e_overlayPainter.h"
#include "editing/e_rgnUI.h"
#include "foundation/i_base_view.h"
#include "foundation/testing/desktop_fuzz.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

// Caches that the system's font library keeps for the life of the process are no leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr std::size_t kMaxInput = 1024;
constexpr int kWidth = 64, kHeight = 48;
constexpr int kTools[] = {3, 6, 7, 8, 12, 15, 16, 18, 21, 55, 56, 61};

// A pixel from a byte: mostly inside the view, at times on its edge or far outside.
int pixelOf(std::uint8_t b, int extent) {
    switch (b & 7) {
        case 0: return -1000000;
        case 1: return extent - 1;
        case 2: return std::numeric_limits<int>::max() / 2;
        default: return (b >> 3) * extent / 32;
    }
}

std::vector<int> pixels(const plat::Canvas& c) {
    std::vector<int> out;
    out.reserve(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) out.push_back(c.pixel(x, y));
    return out;
}

void addHit(ThitList& hits, int count, std::uint8_t a, std::uint8_t b, std::uint8_t c, const Tview& view) {
    Thitrec& h = *hits.getitem(hits.add());
    h.index = b % (count + 2) - 1;
    h.obType = (c & 1) ? 20 : 6;
    h.hittype = c >> 1;
    h.vertex = a % 7 - 1;
    h.loop = a >> 5;
    h.x = view.worldx;
    h.y = view.worldy;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startDesktopServices();
    dropReports();
    plat::Bitmap top(kWidth, kHeight);
    top.setPixelFormat(plat::PixelFormat::pf32bit);
    top.fill(0xFFFFFF);
    plat::Canvas canvas(top);
    Tview view;
    view.box = {0, 0, kWidth, kHeight};
    view.setmp(1);
    view.centrex = kWidth / 2.0;
    view.centrey = kHeight / 2.0;
    view.canvas = &canvas;
    TgobArray g;
    g.add(6, TpolyXyValues{{{10, 10}, {10, 30}, {30, 30}, {30, 10}, {10, 10}}});
    g.add(2, Txyvalues{{0, 40}, {60, 5}});
    g.add(20, TpolyXyValues{{{40, 10}, {60, 10}, {60, 16}, {40, 16}, {40, 10}}});
    g.addPoint(50, 40);
    ToverlayPainter painter;
    TrgnUI ui;
    ui.g = &g;
    ui.setView(&view);
    ui.setPainter(&painter);
    for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        const auto kind = static_cast<std::uint8_t>(bytes[at]), a = static_cast<std::uint8_t>(bytes[at + 1]),
                   b = static_cast<std::uint8_t>(bytes[at + 2]), c = static_cast<std::uint8_t>(bytes[at + 3]);
        const int x = pixelOf(a, kWidth), y = pixelOf(b, kHeight);
        switch (kind % 10) {
            case 0: ui.setTool(kTools[a % std::size(kTools)]); break;
            case 1:  // a cutter point at the pixel
                view.worldXY(view.worldx, view.worldy, x, y);
                ui.cutter.push_back({view.worldx, view.worldy});
                ui.cutterPts.push_back({x, y});
                break;
            case 2:
                view.worldXY(view.worldx, view.worldy, x, y);
                view.cursorx = x;
                view.cursory = y;
                view.downx = pixelOf(c, kWidth);
                view.downy = pixelOf(static_cast<std::uint8_t>(c * 7), kHeight);
                break;
            case 3: addHit(g.hits(), g.getcount(), a, b, c, view); break;
            case 4: addHit(ui.hits2, g.getcount(), a, b, c, view); break;
            case 5:
                ui.nearBy.push_back({view.worldx, view.worldy, double(c % 3)});
                if (a & 1) ui.otherNearBy.push_back({view.worldx, view.worldy});
                if (a & 2) ui.otherXYU.push_back({view.worldx, view.worldy, double(b % 2)});
                break;
            case 6:
                ui.dragVertex.push_back({0, 0, 0, b % (g.getcount() + 2) - 1, c % 3 - 1, a % 7 - 1, x, y});
                ui.dragging = c & 8;
                ui.shiftDown = c & 16;
                break;
            case 7:
                ui.withLengthLabel = a & 1;
                ui.withAngleLabel = a & 2;
                ui.withStarTape = a & 4;
                ui.withRtAngleGuidesPoly = ui.withRtAngleGuidesLine = ui.withRtAngleGuidesTape = a & 8;
                ui.withProximity = a & 16;
                ui.withcursorBuffer = a & 32;
                ui.withPanFrame = a & 64;
                ui.hitChoice = b % 7 - 1;
                ui.cursorBuffer = c;
                ui.snappedToGuide = b & 8;
                ui.snappedToVertex = c % 5 - 1;
                ui.overStart = b & 16;
                ui.snappedToOther = b & 32;
                ui.nearMin = (b & 64) ? c : TrgnUI::noValue;
                ui.nearX = view.worldx;
                ui.nearY = view.worldy;
                ui.panX = (b & 128) ? view.worldx : 0;
                ui.panY = view.worldy;
                break;
            case 8:
                if (a & 1) {
                    Tgob* ob = g.getItem(b % g.getcount());
                    ob->state = 3;
                    ui.selection.add(ob);
                    ui.selection.copyx = view.worldx;
                    ui.selection.copyy = view.worldy;
                    if (a & 2) {
                        ui.selection.setRotate(true);
                        ui.selection.setRotation((c - 128) * 0.05);
                    } else {
                        ui.selection.setMoving(true);
                    }
                } else {
                    ui.selection.frotating = ui.selection.fmoving = false;
                    ui.selection.a.clear();
                }
                break;
            case 9:
                ui.withCursorShapes = a & 8;
                ui.cursorAngle = (b - 128) * 0.1;
                ui.shape = a % 8;
                ui.makeCursor(ui.shape, c);
                break;
        }
        ui.doRepaint();
        ui.DrawPanFrame(view);
        ui.repairCursor();  // the brush tools' paint leaves their cursor shown
        const std::vector<int> before = pixels(canvas);
        ui.showCursor();
        ui.repairCursor();
        // While dragging, the brush's outline stays drawn (no patch is kept).
        if (!ui.dragging) fuzzCheck(pixels(canvas) == before, "the cursor's patch not put back exactly");
        const std::vector<int> shown = pixels(canvas);
        painter.flashSnap(ui, view.cursorx, view.cursory);
        painter.restoreSnap(ui);
        fuzzCheck(pixels(canvas) == shown, "the snap mark's patch not put back exactly");
    }
    ui.selection.frotating = ui.selection.fmoving = false;
    ui.selection.a.clear();
    g.hits().clear();
    return 0;
}
