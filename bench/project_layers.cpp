// A drawing of a million points loaded as a layer's first file (Tfile, read whole), beside
// the drawing reader reading the same file alone (aim: within 5 %).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "project/p_layerFile.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"
#include "vector_support.h"

namespace {

constexpr int kPoints = 1'000'000;

const std::string& pointsFile() {
    static const std::string file = [] {
        const std::string name = (benchFolder() / "layer points.dra").string();
        TgobArray g;
        for (int i = 0; i < kPoints; ++i) g.addPoint(i % 1000 + 0.25, i / 1000 + 0.5);
        TwriteDra writer;
        writer.withPercent = false;
        writer.write(g, name);
        TreadDra warmUp;  // the heap grown once, so that neither side pays for it
        warmUp.setFilename(name);
        return name;
    }();
    return file;
}

void BM_drawingReader(benchmark::State& state) {
    const std::string& file = pointsFile();
    for (auto _ : state) {
        TreadDra reader;
        reader.setFilename(file);
        if (reader.getcount() != kPoints) state.SkipWithError("the read lost objects");
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_drawingReader)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_layerFirstFile(benchmark::State& state) {
    const std::string& file = pointsFile();
    for (auto _ : state) {
        Tfile layerFile;
        layerFile.isFirst = true;
        layerFile.load(file);
        if (!layerFile.dra || layerFile.dra->getcount() != kPoints) state.SkipWithError("the load lost objects");
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_layerFirstFile)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
