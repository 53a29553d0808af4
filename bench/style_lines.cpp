// 100,000 styled lines of 50 vertices, dashed over an opaque back line, drawn into a
// 1920 x 1080 bitmap: the line drawer's load once, then Draw for each chain. Beside it, the
// writes alone: the pixels each chain's draw sets, set once each in the same order, run by
// run, with nothing worked out (all to one colour, as the stores are what is timed); about
// the least that any drawer of these lines could take on the machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "services_support.h"
#include "style/i_style_widelines.h"
#include "style_scenes.h"

namespace {

void StyledDashedLines(benchmark::State& state) {
    OsScope services;
    const std::vector<Tpoints> chains = styleScenes::makeChains();
    Tstyledef sd;
    TlineDraw drawer;
    styleScenes::loadDashedLine(drawer, sd);
    plat::Bitmap bm(styleScenes::kWidth, styleScenes::kHeight);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    for (auto _ : state) styleScenes::drawLines(bm, drawer, chains);
    state.counters["lines"] = styleScenes::kLines;
}
BENCHMARK(StyledDashedLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// A row's pixels that a chain's draw sets, side by side.
struct Run {
    int row = 0, first = 0, count = 0;
};

// Each chain drawn alone over a blank of a value no line takes; the pixels that changed,
// within the chain's box grown by the back line's reach, are its runs. The box is blanked
// again for the next chain.
std::vector<Run> runsOfChains(const std::vector<Tpoints>& chains, TlineDraw& drawer) {
    constexpr std::uint32_t kBlank = 0x12345678;
    constexpr int kReach = styleScenes::kBackWidth + 2;
    plat::Bitmap bm(styleScenes::kWidth, styleScenes::kHeight);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    const auto row = [&](int y) { return reinterpret_cast<std::uint32_t*>(bm.scanLine(y)); };
    for (int y = 0; y < styleScenes::kHeight; ++y) std::fill_n(row(y), styleScenes::kWidth, kBlank);
    std::vector<Run> runs;
    for (const Tpoints& chain : chains) {
        {
            plat::Canvas canvas(bm);
            drawer.Draw(canvas, chain, false);
        }
        const plat::Rect box = styleScenes::boxOf(chain);
        const int left = std::max(box.left - kReach, 0), right = std::min(box.right + kReach, styleScenes::kWidth - 1);
        const int top = std::max(box.top - kReach, 0), bottom = std::min(box.bottom + kReach, styleScenes::kHeight - 1);
        for (int y = top; y <= bottom; ++y) {
            std::uint32_t* const line = row(y);
            for (int x = left; x <= right;) {
                const int first = x;
                while (x <= right && line[x] != kBlank) line[x++] = kBlank;
                if (x > first) runs.push_back({y, first, x - first});
                while (x <= right && line[x] == kBlank) ++x;
            }
        }
    }
    return runs;
}

// Sets n pixels to the eight pixels of `eight` with stores of a fixed size, the last of them
// overlapping the one before.
template <int kSize>
void setPieces(std::uint32_t* to, const std::uint32_t* eight, int n) {
    for (int k = 0; k + kSize < n; k += kSize) std::memcpy(to + k, eight, kSize * sizeof *to);
    std::memcpy(to + n - kSize, eight, kSize * sizeof *to);
}

void setRun(std::uint32_t* to, const std::uint32_t* eight, int n) {
    if (n >= 8)
        setPieces<8>(to, eight, n);
    else if (n >= 4)
        setPieces<4>(to, eight, n);
    else if (n >= 2)
        setPieces<2>(to, eight, n);
    else
        *to = *eight;
}

void setRuns(const std::vector<Run>& runs, const std::vector<std::uint32_t*>& rows, std::uint32_t pixel) {
    std::uint32_t eight[8];
    std::fill_n(eight, 8, pixel);
    for (const Run& run : runs) setRun(rows[run.row] + run.first, eight, run.count);
}

// The same with one masked store of up to sixteen pixels each, where the processor has them
// (TwideLines::maskedStores).
#if defined(__x86_64__)
__attribute__((target("avx512f"))) void setMaskedRuns(const std::vector<Run>& runs,
                                                      const std::vector<std::uint32_t*>& rows, std::uint32_t pixel) {
    const __m512i value = _mm512_set1_epi32(static_cast<int>(pixel));
    for (const Run& run : runs) {
        std::uint32_t* at = rows[run.row] + run.first;
        for (int n = run.count; n > 0; n -= 16, at += 16)
            _mm512_mask_storeu_epi32(at, static_cast<__mmask16>((1u << std::min(n, 16)) - 1), value);
    }
}
#else
void setMaskedRuns(const std::vector<Run>&, const std::vector<std::uint32_t*>&, std::uint32_t) {}
#endif

// Argument 0: the stores of the baseline processor; 1: masked stores.
void StyledDashedLinesWritesAlone(benchmark::State& state) {
    const bool masked = state.range(0) == 1;
    if (masked && !TwideLines::maskedStores()) {
        state.SkipWithError("no masked stores on this processor");
        return;
    }
    OsScope services;
    const std::vector<Tpoints> chains = styleScenes::makeChains();
    Tstyledef sd;
    TlineDraw drawer;
    styleScenes::loadDashedLine(drawer, sd);
    const std::vector<Run> runs = runsOfChains(chains, drawer);
    plat::Bitmap bm(styleScenes::kWidth, styleScenes::kHeight);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    std::vector<std::uint32_t*> rows(styleScenes::kHeight);
    for (int y = 0; y < styleScenes::kHeight; ++y) rows[y] = reinterpret_cast<std::uint32_t*>(bm.scanLine(y));
    constexpr std::uint32_t kPixel = 0xFF000000u;
    for (auto _ : state) {
        if (masked)
            setMaskedRuns(runs, rows, kPixel);
        else
            setRuns(runs, rows, kPixel);
        benchmark::ClobberMemory();
    }
    double pixels = 0;
    for (const Run& run : runs) pixels += run.count;
    state.counters["runs"] = static_cast<double>(runs.size());
    state.counters["pixels"] = pixels;
}
BENCHMARK(StyledDashedLinesWritesAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
