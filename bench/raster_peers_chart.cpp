// The renderer's charts, without a peer: 10,000 pie charts of four slices drawn on a grid,
// aim 100 ms, and the allocations a pie makes once the first draw has grown the work lists
// (the program's own new and delete, counted; the toolkit's painter paths among them).
//   taskset -c 3 build/release/bench/raster_peers_chart
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "foundation/i_base_report.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "raster/i_Render.h"
#include "renderer_support.h"
#include "style/i_chart.h"

namespace {

std::atomic<long> allocations{0};

constexpr int kPies = 10000, kColumns = 100;

class BenchInputs : public RendererScope {
public:
    BenchInputs() {
        chart.fcode = Tchart::kPie;
        chart.size = 5;
        chart.asPercent = true;
        const int colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF};
        for (int i = 0; i < 4; ++i) {
            chart.items.push_back({});
            chart.items.back().colour = colours[i];
            chart.items.back().value = i + 1;
        }
    }
    Tchart chart;
};

BenchInputs& inputs() {
    static BenchInputs in;
    return in;
}

void BM_pies(benchmark::State& state) {
    BenchInputs& in = inputs();
    plat::Bitmap bm(2000, 2000);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    plat::Canvas canvas(bm);
    const auto drawAll = [&] {
        for (int i = 0; i < kPies; ++i)
            renderMan->DrawChart(canvas, 10 + i % kColumns * 20, 10 + i / kColumns * 20, 4, in.chart);
    };
    drawAll();
    long counted = 0;
    for (auto _ : state) {
        const long before = allocations.load();
        drawAll();
        counted += allocations.load() - before;
    }
    state.counters["allocations a pie"] = double(counted) / double(state.iterations()) / kPies;
    state.SetItemsProcessed(state.iterations() * kPies);
    if (!in.reports.empty()) state.SkipWithError(in.firstReport().c_str());
}
BENCHMARK(BM_pies)->Unit(benchmark::kMillisecond);

}  // namespace

// The replacement operators pair new with malloc and delete with free; GCC's mismatch check
// sees only the operator names.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
