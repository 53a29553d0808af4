// Survey notes and rubber sheeting at scale: 1,000,000 coordinate lines run (aim 1 s); a
// layer of 1,000,000 vertices written as notes (aim 0.5 s); a full update of 1,000,000
// vertices through 1,000 control points (aim 1 s), beside SciPy's Delaunay triangulation and
// barycentric transform of the same points (timed by hand:
//   /usr/bin/python3 bench/raster_tools_rubber_peer.py).
//   taskset -c 3 build/release/bench/raster_tools_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "raster_tools/i_Survey.h"
#include "raster_tools/p_triFix.h"
#include "services_support.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr int kLines = 1000000, kVerticesPerObject = 1000, kGrid = 32;  // 32 x 32 = 1,024 control points

// 1,000 lines of 1,000 vertices each, within 0..1000 both ways.
void fillLayer(TgobArray& g) {
    for (int i = 0; i < kLines / kVerticesPerObject; ++i) {
        Txyvalues xy;
        for (int k = 0; k < kVerticesPerObject; ++k) xy.push_back({k * 0.999 + 0.3, i * 0.999 + 0.2 + (k % 7) * 0.05});
        g.add(2, xy);
    }
    g.updateBounds();
}

void BM_RunCoordinateLines(benchmark::State& state) {
    const WidgetFreeScope scope;
    TStringList lines;
    lines.reserve(kLines);
    for (int i = 0; i < kLines; ++i)
        lines.add(i % 1000 == 0 ? "p" + std::to_string(i) + "," + std::to_string(i % 997) + ".125, 7.5"
                                : std::to_string(i % 997) + ".125, " + std::to_string(i % 991) + ".5");
    for (auto _ : state) {
        Tsurvey survey;
        benchmark::DoNotOptimize(survey.execute(lines));
    }
}
BENCHMARK(BM_RunCoordinateLines)->Unit(benchmark::kMillisecond);

void BM_WriteNotes(benchmark::State& state) {
    const WidgetFreeScope scope;
    TgobArray g;
    fillLayer(g);
    for (auto _ : state) {
        TStringList notes;
        Tsurvey().SaveToXY(g, notes);
        benchmark::DoNotOptimize(notes.count());
    }
}
BENCHMARK(BM_WriteNotes)->Unit(benchmark::kMillisecond);

void BM_FullUpdate(benchmark::State& state) {
    const WidgetFreeScope scope;
    TgobArray g0, g1;
    fillLayer(g0);
    fillLayer(g1);
    TtriFix fix;
    fix.supress = true;
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j) fix.add(-10 + j * 1020.0 / (kGrid - 1), -10 + i * 1020.0 / (kGrid - 1));
    fix.supress = false;
    fix.retriangulate();
    for (xyrec& p : fix.tri.fxy) p = {p.x + 3 * std::sin(p.y / 50), p.y + 3 * std::cos(p.x / 50)};
    for (auto _ : state) fix.update(g0, g1);
}
BENCHMARK(BM_FullUpdate)->Unit(benchmark::kMillisecond);

}  // namespace
