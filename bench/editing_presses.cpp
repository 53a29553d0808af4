// The editing controller on a layer of 100,000 polygons: an edit-tool click on an edge (the
// press inserts a vertex, the release without movement takes it out again), a polygon-tool
// point press and release, and a cutter-tool press whose end lands on an edge and cuts.
#include <benchmark/benchmark.h>

#include <memory>

#include "editing_squares.h"

namespace {

struct Scene : SquaresScene {
    // The world and screen cursor at a world point, as the host and a move leave them.
    void at(double x, double y) {
        view->worldx = x;
        view->worldy = y;
        view->screenXY(x, y, view->cursorx, view->cursory);
    }
};

void BM_EditClickOnAnEdge(benchmark::State& state) {
    Scene s;
    s.ui.setTool(TrgnUI::toolEdit);
    for (auto _ : state) {
        state.PauseTiming();
        s.at(1005, 1000);  // the edge shared by two squares
        s.g.hitEdge(1005, 1000, 3);
        state.ResumeTiming();
        s.ui.MouseDown(nullptr, plat::MouseButton::Left, 0, s.view->cursorx, s.view->cursory);
        s.ui.MouseUp(nullptr, plat::MouseButton::Left, 0, s.view->cursorx, s.view->cursory);
    }
}
BENCHMARK(BM_EditClickOnAnEdge)->Unit(benchmark::kMicrosecond);

void BM_PolygonPointPressAndRelease(benchmark::State& state) {
    Scene s;
    s.ui.setTool(TrgnUI::toolPolygon);
    int n = 0;
    for (auto _ : state) {
        s.at(1003 + n % 7, 1003);
        s.ui.MouseDown(nullptr, plat::MouseButton::Left, 0, s.view->cursorx, s.view->cursory);
        s.ui.MouseUp(nullptr, plat::MouseButton::Left, 0, s.view->cursorx, s.view->cursory);
        if (++n % 1000 == 0) s.ui.emptyCutter();
    }
}
BENCHMARK(BM_PolygonPointPressAndRelease)->Unit(benchmark::kMicrosecond);

void BM_CutterEndOnAnEdgeCuts(benchmark::State& state) {
    Scene s;
    s.ui.setTool(TrgnUI::toolCutter);
    double y = 1001;
    for (auto _ : state) {
        state.PauseTiming();
        y = y > 1008 ? 1001 : y + 0.5;
        s.at(995, y);
        s.ui.MouseDown(nullptr, plat::MouseButton::Left, 0, s.view->cursorx, s.view->cursory);
        s.at(1010, y);
        s.g.hitEdge(s.ui.hits2, 1010, y, 3);
        state.ResumeTiming();
        s.ui.MouseDown(nullptr, plat::MouseButton::Left, 0, s.view->cursorx, s.view->cursory);
    }
}
BENCHMARK(BM_CutterEndOnAnEdgeCuts)->Unit(benchmark::kMicrosecond);

}  // namespace
