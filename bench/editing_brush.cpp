// The polybrush on a layer of 100,000 squares in a 3840 x 2160 view: the release of a 200-pixel
// stroke (brush size 10) that covers 20 squares and cuts 44 more, press to edited layer (aim:
// 100 ms), beside GEOS cutting the same stroke outline out of the squares whose boxes meet it;
// and the painting of one mouse segment of the stroke (aim: 1 ms), 20 and 200 pixels long.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "bench/geos_support.h"
#include "editing/e_rgnJoin.h"
#include "editing_squares.h"

namespace {

struct Scene : SquaresScene {
    Scene() {
        engine = std::make_unique<TRgnJoin>(ui.brush);
        ui.j = engine.get();
        ui.setTool(TrgnUI::toolAdd);
        ui.size = 10;
    }
    ~Scene() { ui.j = nullptr; }
    void at(int x, int y) {
        view->worldXY(view->worldx, view->worldy, x, y);
        view->cursorx = x;
        view->cursory = y;
    }
    // The layer as made, from the first square a stroke along row y can touch on (deleting
    // covered squares moves the later ones down, so the whole tail is made again).
    void keep(double y) { first = std::max(0, static_cast<int>((y - 30) / 10) * kSquareColumns); }
    void restore() {
        while (g.getcount() > first) g.Delete(g.getcount() - 1);
        addSquares(first);
    }
    std::unique_ptr<TRgnJoin> engine;
    int first = 0;
};

void BM_StrokeReleaseAcrossNeighbours(benchmark::State& state) {
    Scene s;
    // Pixels 1000..1200 on row 1085: world x 1000..1200, y 1075, along a row of squares.
    s.keep(1075);
    int touched = 0;
    bool warm = false;  // the first stroke makes the engine's view-sized bitmaps
    for (auto _ : state) {
        state.PauseTiming();
        s.restore();
        if (!warm) {
            s.at(1000, 1085);
            s.ui.MouseDown(nullptr, plat::MouseButton::Left, plat::ssLeft, 1000, 1085);
            s.ui.MouseUp(nullptr, plat::MouseButton::Left, 0, 1000, 1085);
            s.restore();
            warm = true;
        }
        s.at(1000, 1085);
        s.ui.MouseDown(nullptr, plat::MouseButton::Left, plat::ssLeft, 1000, 1085);
        for (int x = 1020; x <= 1200; x += 20) {
            s.at(x, 1085);
            s.ui.MouseMove(nullptr, plat::ssLeft, x, 1085);
        }
        state.ResumeTiming();
        s.ui.MouseUp(nullptr, plat::MouseButton::Left, 0, 1200, 1085);
        state.PauseTiming();
        touched = s.g.getcount() - kSquares;
        state.ResumeTiming();
    }
    state.counters["new objects"] = touched;
}
BENCHMARK(BM_StrokeReleaseAcrossNeighbours)->Unit(benchmark::kMillisecond);

// The peer: the outline the stroke gave, cut out of every square whose box meets it by GEOS.
void BM_GeosCutOfTheStrokeOutline(benchmark::State& state) {
    Scene s;
    s.at(1000, 1085);
    s.ui.MouseDown(nullptr, plat::MouseButton::Left, plat::ssLeft, 1000, 1085);
    for (int x = 1020; x <= 1200; x += 20) {
        s.at(x, 1085);
        s.ui.MouseMove(nullptr, plat::ssLeft, x, 1085);
    }
    s.ui.MouseUp(nullptr, plat::MouseButton::Left, 0, 1200, 1085);
    const Tgob& made = *s.g.getItem(s.ui.newIndex);
    const Txyvalues outline = made.xy[0];
    const double x1 = made.x1, y1 = made.y1, x2 = made.x2, y2 = made.y2;
    GeosContext geos;
    GEOSGeometry* stroke = geos.polygon(outline);
    std::vector<GEOSGeometry*> squares;
    for (int i = 0; i < kSquares; ++i) squares.push_back(geos.polygon(benchSquare(10.0 * (i % kSquareColumns), 10.0 * (i / kSquareColumns), 10)));
    int cut = 0;
    for (auto _ : state) {
        cut = 0;
        const GEOSPreparedGeometry* prepared = GEOSPrepare_r(geos.handle, stroke);
        for (int i = 0; i < kSquares; ++i) {
            const double sx = 10.0 * (i % kSquareColumns), sy = 10.0 * (i / kSquareColumns);
            if (sx + 10 < x1 || sx > x2 || sy + 10 < y1 || sy > y2) continue;
            if (!GEOSPreparedIntersects_r(geos.handle, prepared, squares[std::size_t(i)])) continue;
            geos.discard(GEOSDifference_r(geos.handle, squares[std::size_t(i)], stroke));
            ++cut;
        }
        GEOSPreparedGeom_destroy_r(geos.handle, prepared);
    }
    state.counters["squares cut"] = cut;
}
BENCHMARK(BM_GeosCutOfTheStrokeOutline)->Unit(benchmark::kMillisecond);

void BM_PaintOneSegment(benchmark::State& state) {
    Scene s;
    const int length = static_cast<int>(state.range(0));
    s.at(1000, 1085);
    s.ui.MouseDown(nullptr, plat::MouseButton::Left, plat::ssLeft, 1000, 1085);
    int x = 1000;
    for (auto _ : state) {
        x = x + length > 3000 ? 1000 : x + length;
        s.at(x, 1085);
        s.ui.MouseMove(nullptr, plat::ssLeft, x, 1085);
    }
    s.ui.dragging = false;
}
BENCHMARK(BM_PaintOneSegment)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
