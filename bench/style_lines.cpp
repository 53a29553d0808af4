// 100,000 styled lines of 50 vertices, dashed over an opaque back line, drawn into a
// 1920 x 1080 bitmap: the line drawer's load once, then Draw for each chain.
#include <benchmark/benchmark.h>

#include <random>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "services_support.h"
#include "style/i_style.h"
#include "style/i_style_linedraw.h"
#include "style/i_styledef.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kLines = 100000, kVertices = 50;

// Random walks of short steps across the bitmap, as the lines of a busy map view.
std::vector<Tpoints> makeChains() {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1), step(-12, 12);
    std::vector<Tpoints> chains(kLines);
    for (Tpoints& chain : chains) {
        TPoint p{x(random), y(random)};
        for (int k = 0; k < kVertices; ++k) {
            chain.push_back(p);
            p = {p.x + step(random), p.y + step(random)};
        }
    }
    return chains;
}

void StyledDashedLines(benchmark::State& state) {
    OsScope services;
    const std::vector<Tpoints> chains = makeChains();
    Tstyledef sd;
    sd.setProperty("line.type", "dashed");
    sd.setProperty("line.width", "0.5");
    sd.setProperty("line.dash", "2");
    sd.setProperty("line.gap", "1");
    sd.setProperty("line.back line", "yes");
    sd.setProperty("line.back colour", "yellow");
    sd.setProperty("line.back extra width", "0.5");
    styleman->ppmm = 4.0;
    styleman->viewBox = {0, 0, kWidth, kHeight};
    TlineDraw drawer;
    drawer.load(&sd);
    plat::Bitmap bm(kWidth, kHeight);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    for (auto _ : state) {
        plat::Canvas canvas(bm);
        for (const Tpoints& chain : chains) drawer.Draw(canvas, chain, false);
    }
    state.counters["lines"] = kLines;
}
BENCHMARK(StyledDashedLines)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
