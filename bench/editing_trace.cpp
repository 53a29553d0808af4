// The region map on the stroke engine's 1000 x 1000 bitmaps (aim: a full trace in 10 ms):
// a mask to its region and traced rings for a mask painted whole, a brushed disc with fifty
// unpainted holes, and 2,000 scattered dabs; and a region of rectangles (as the engine's stroke
// less its neighbours comes) traced through its runs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>
#include <random>

#include "editing/e_rgnMap.h"
#include "platform/bitmap.h"
#include "platform/region.h"

namespace {

constexpr int kSide = 1000;

plat::Bitmap blank() {
    plat::Bitmap bm(kSide, kSide);
    bm.setPixelFormat(plat::PixelFormat::pf1bit);
    for (int y = 0; y < kSide; ++y) std::fill_n(bm.scanLine(y), bm.bytesPerLine(), 0);
    return bm;
}

void paint(plat::Bitmap& bm, double cx, double cy, double r, bool on) {
    for (int y = std::max(0, int(cy - r)); y <= std::min(kSide - 1, int(cy + r)); ++y) {
        const double half = std::sqrt(std::max(0.0, r * r - (y - cy) * (y - cy)));
        for (int x = std::max(0, int(cx - half)); x <= std::min(kSide - 1, int(cx + half)); ++x) {
            const auto bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
            bm.scanLine(y)[x >> 3] = on ? bm.scanLine(y)[x >> 3] | bit : bm.scanLine(y)[x >> 3] & ~bit;
        }
    }
}

plat::Bitmap mask(int kind) {
    plat::Bitmap bm = blank();
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(0, kSide);
    if (kind == 0) {
        for (int y = 0; y < kSide; ++y) std::fill_n(bm.scanLine(y), kSide / 8, 0xFF);
    } else if (kind == 1) {
        paint(bm, 500, 500, 490, true);
        for (int i = 0; i < 50; ++i) paint(bm, 250 + at(random) / 2, 250 + at(random) / 2, 12, false);
    } else {
        for (int i = 0; i < 2000; ++i) paint(bm, at(random), at(random), 6, true);
    }
    return bm;
}

void BM_maskTrace(benchmark::State& state) {
    const plat::Bitmap source = mask(static_cast<int>(state.range(0)));
    plat::Bitmap canvas = blank();
    TrgnMap rm;
    std::size_t rings = 0, points = 0;
    for (auto _ : state) {
        const std::optional<plat::MonoRegion> region = rm.MaskToRgn(source);
        TpolyPoints xy;
        rm.RgnToXY(canvas, region ? &*region : nullptr, xy);
        rings = xy.size();
        points = 0;
        for (const Tpoints& ring : xy) points += ring.size();
        benchmark::DoNotOptimize(points);
    }
    state.counters["rings"] = static_cast<double>(rings);
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_maskTrace)->Arg(0)->Arg(1)->Arg(2)->ArgName("whole/holes/dabs")->Unit(benchmark::kMillisecond);

void BM_regionTrace(benchmark::State& state) {
    plat::Region r(plat::Rect{10, 10, 990, 990});
    std::mt19937 random(11);
    std::uniform_int_distribution<int> at(20, 900);
    for (int i = 0; i < 50; ++i) {
        const int x = at(random), y = at(random);
        r = plat::Region::combined(r, plat::Region(plat::Rect{x, y, x + 60, y + 45}), plat::rgnDiff);
    }
    plat::Bitmap canvas = blank();
    TrgnMap rm;
    std::size_t rings = 0;
    for (auto _ : state) {
        TpolyPoints xy;
        rm.RgnToXY(canvas, &r, xy);
        benchmark::DoNotOptimize(rings = xy.size());
    }
    state.counters["rings"] = static_cast<double>(rings);
}
BENCHMARK(BM_regionTrace)->Unit(benchmark::kMillisecond);

}  // namespace
