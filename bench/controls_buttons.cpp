// Painting push buttons of 100 x 24 (one iteration is one paint), beside the toolkit's own
// push button with a caption and an icon of the same size. The owner-drawn button's
// arguments are its glyph option and whether it has a caption: 7/1 is the button with
// caption and glyph, the others show what the face, the caption and the glyph each cost.
// "allocations" counts the heap allocations of one paint once the scratch bitmap has grown.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "controls/i_button.h"
#include "foundation/i_base_os.h"
#include "platform/bitmap.h"
#include "platform/form.h"
#include "platform/standard_button.h"
#include "controls_support.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

// The counting replacements of the global operators hand out malloc's memory and give it
// back with free, which GCC takes for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kWidth = 100, kHeight = 24;
const std::string kCaption = "Open file";

void BM_OwnerDrawnButton(benchmark::State& state) {
    ControlsScope services;
    plat::Form form;
    auto* button = new TQVbutton(&form);
    button->autoSize = false;
    button->option = state.range(0);
    button->setCaption(state.range(1) ? kCaption : "");
    button->setBounds(0, 0, kWidth, kHeight);
    plat::Bitmap bm(kWidth, kHeight);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    button->renderTo(bm, false);  // grows the scratch bitmap
    const long before = allocations.load();
    for (auto _ : state) {
        button->renderTo(bm, false);
        benchmark::DoNotOptimize(bm.scanLine(0));
    }
    state.counters["allocations"] =
        benchmark::Counter(double(allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OwnerDrawnButton)->Args({7,1})->Args({0,0})->Args({0,1})->Args({7,0})->Iterations(10'000)->Unit(benchmark::kMicrosecond);

void BM_ToolkitPushButton(benchmark::State& state) {
    ControlsScope services;
    plat::StandardPushButton button(kWidth, kHeight, kCaption);
    plat::Bitmap bm(kWidth, kHeight);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    button.renderTo(bm);
    const long before = allocations.load();
    for (auto _ : state) {
        button.renderTo(bm);
        benchmark::DoNotOptimize(bm.scanLine(0));
    }
    state.counters["allocations"] =
        benchmark::Counter(double(allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ToolkitPushButton)->Iterations(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace
