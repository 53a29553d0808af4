// The view's world-to-screen conversion of ten million points (items are points), and a
// percentage blend of one full-HD surface onto another (one iteration is one blend).
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "foundation/i_base_blend.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "services_support.h"

namespace {

constexpr int kPoints = 10'000'000;
constexpr int kScreenWidth = 1920, kScreenHeight = 1080;

// Points spread over four times the view's world area.
Txyvalues scatteredPoints() {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> x(-2 * kScreenWidth, 2 * kScreenWidth),
        y(-2 * kScreenHeight, 2 * kScreenHeight);
    Txyvalues points(kPoints);
    for (xyrec& p : points) p = {x(rng), y(rng)};
    return points;
}

// Argument: the view's rotation in degrees.
void BM_ViewWorldToScreen(benchmark::State& state) {
    const OsScope services;
    Tview view;
    view.box = {0, 0, kScreenWidth, kScreenHeight};
    view.fmp = 2;
    view.rotation = static_cast<double>(state.range(0));
    const Txyvalues world = scatteredPoints();
    // The program reuses its pixel buffers on every redraw: fill the output once untimed, so
    // that every repetition measures the steady state rather than the first touch of 80 MB.
    Tpoints screen;
    view.screenXY(world, screen);
    for (auto _ : state) {
        benchmark::DoNotOptimize(view.screenXY(world, screen));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_ViewWorldToScreen)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_PercentBlendFullScreen(benchmark::State& state) {
    Tblend blend;
    plat::Bitmap target(kScreenWidth, kScreenHeight), source(kScreenWidth, kScreenHeight);
    target.fill(0x204080);
    source.fill(0xF0C010);
    plat::Canvas onto(target);
    const plat::Canvas from(source);
    for (auto _ : state) benchmark::DoNotOptimize(blend.PercentBlend(onto, from, kScreenWidth, kScreenHeight, 50));
    state.SetItemsProcessed(state.iterations() * kScreenWidth * kScreenHeight);
}
BENCHMARK(BM_PercentBlendFullScreen)->Unit(benchmark::kMillisecond);

}  // namespace
