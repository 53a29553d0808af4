// 10,000 captions turned into outline rings (TtextPath: load and place), beside the toolkit's
// QPainterPath::addText alone on the same captions at the same size, and beside addText with
// its outlines flattened into polygons.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/testing/painter_peer.h"
#include "services_support.h"
#include "topology/i_FontPath.h"

namespace {

// Both sides turn the same seeded captions into outlines in the same font, one pass over the whole
// list being an iteration. The peer first asks TtextPath which em size it uses and then draws at
// that size, so the two do equal work. A reported 1 ms therefore means 0.1 microseconds a caption.
constexpr int kCaptions = 10000;
constexpr const char* kFont = "DejaVu Sans";

std::vector<std::string> captions() {
    static const char* const words[] = {"Loch", "Ness", "Hill", "Farm", "Burn", "Wood", "Castle", "Mill",
                                        "North", "Bridge", "Moss", "Cairn", "Glen", "Water", "Road", "End"};
    std::mt19937 random(11);
    // The upper bound 15 is the last index of the 16 words, so the two must change together.
    std::uniform_int_distribution<int> word(0, 15), count(1, 3);
    std::vector<std::string> out;
    for (int i = 0; i < kCaptions; ++i) {
        std::string caption;
        for (int n = count(random); n > 0; --n) caption += std::string(caption.empty() ? "" : " ") + words[word(random)];
        // Every fourth caption ends in a number that starts again after 500: i = 8 adds "8" and i
        // = 504 adds "4".
        if (i % 4 == 0) caption += " " + std::to_string(i % 500);
        out.push_back(caption);
    }
    return out;
}

void BM_textPathOutlines(benchmark::State& state) {
    const OsScope services;
    const std::vector<std::string> all = captions();
    TtextPath path;
    path.canvas().setFontName(kFont);
    TpolyXyValues xy;
    std::size_t rings = 0;
    for (auto _ : state) {
        for (const std::string& caption : all) {
            path.load(caption);
            path.place(xy, 1000, 2000, 30, 10, 0, 0);
            rings += xy.size();
        }
    }
    // Using the total keeps the compiler from dropping the outline work as unused.
    benchmark::DoNotOptimize(rings);
}
BENCHMARK(BM_textPathOutlines)->Unit(benchmark::kMillisecond)->MinTime(2);

// The em height that load sets: the size whose capitals are 100 mm tall.
int loadEmPixels() {
    TtextPath path;
    path.canvas().setFontName(kFont);
    path.load("H");
    // The canvas holds an em height as a negative font height, so the sign is turned to give the
    // peer a positive size.
    return -path.canvas().fontHeight();
}

void peer(benchmark::State& state, bool flatten) {
    const OsScope services;
    const std::vector<std::string> all = captions();
    // Measured before the loop, so the peer's time holds none of TtextPath's work.
    const int em = loadEmPixels();
    std::size_t made = 0;
    for (auto _ : state) made += plat::testing::painterTextOutlines(kFont, em, all, flatten);
    benchmark::DoNotOptimize(made);
}

void BM_painterAddText(benchmark::State& state) { peer(state, false); }
void BM_painterAddTextFlattened(benchmark::State& state) { peer(state, true); }
BENCHMARK(BM_painterAddText)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_painterAddTextFlattened)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
