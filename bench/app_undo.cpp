// Undo copies of a live layer of 100,000 captioned objects, polygons of 10 vertices (argument 6)
// or points (1): one copy written (aim: 50 ms) and one read back into the layer (aim: 100 ms),
// beside the floor of the polygons' copy written (flushed and renamed) and read by plain file
// calls.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/m_undoBackUp.h"
#include "platform/text_encoding.h"
#include "vector/i_Dra_layer.h"
#include "vector_support.h"

namespace {

constexpr int kObjects = 100'000;

// The layer of kObjects objects of the type (6 polygons, 1 points).
TgobArray& bigLayer(int type) {
    static TgobArray* layers[7] = {};
    TgobArray*& layer = layers[type];
    if (!layer) {
        benchFolder();
        layer = new TgobArray;
        for (int i = 0; i < kObjects; ++i) {
            const double x = i % 1000 * 25.0, y = i / 1000 * 25.0;
            const int at = type == 6 ? layer->add(6, TpolyXyValues{benchRing(x, y, 10)}) : layer->addPoint(x, y);
            layer->getItem(at)->setCaption("field " + std::to_string(i));
        }
        layer->updateBounds();
    }
    return *layer;
}

void BM_undoCopyWrite(benchmark::State& state) {
    TgobArray& layer = bigLayer(static_cast<int>(state.range(0)));
    TundoBackUp undo;
    for (auto _ : state) {
        undo.dt = 0;  // due whatever the clock says
        undo.doMakeBackup(&layer);
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(undo.copyName(undo.cnt)));
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_undoCopyWrite)->Arg(6)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_undoCopyRead(benchmark::State& state) {
    TgobArray& source = bigLayer(static_cast<int>(state.range(0)));
    TgobArray live;
    TundoBackUp undo;
    undo.g = &live;
    for (auto _ : state) {
        state.PauseTiming();
        undo.dt = 0;
        undo.doMakeBackup(&source);
        state.ResumeTiming();
        if (!undo.retreive()) state.SkipWithError("no copy read");
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_undoCopyRead)->Arg(6)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

// The floor: the copy's bytes written to a temporary, flushed and renamed, then read whole.
std::string copyBytes() {
    TundoBackUp undo;
    undo.doMakeBackup(&bigLayer(6));
    std::string bytes;
    plat::readFileBytes(undo.copyName(1), bytes);
    return bytes;
}

void BM_plainWriteOfTheCopysBytes(benchmark::State& state) {
    static const std::string bytes = copyBytes();
    const std::string target = (benchFolder() / "plain.g").string(), temporary = target + "_new";
    for (auto _ : state) {
        const int f = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (f < 0 || ::write(f, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(f) != 0)
            state.SkipWithError("write failed");
        ::close(f);
        std::rename(temporary.c_str(), target.c_str());
    }
}
BENCHMARK(BM_plainWriteOfTheCopysBytes)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_plainReadOfTheCopysBytes(benchmark::State& state) {
    static const std::string bytes = copyBytes();
    const std::string target = (benchFolder() / "plain.g").string();
    plat::writeFileBytes(target, bytes);
    std::string read(bytes.size(), '\0');
    for (auto _ : state) {
        const int f = ::open(target.c_str(), O_RDONLY);
        if (f < 0 || ::read(f, read.data(), read.size()) != static_cast<ssize_t>(read.size()))
            state.SkipWithError("read failed");
        ::close(f);
        benchmark::DoNotOptimize(read.data());
    }
}
BENCHMARK(BM_plainReadOfTheCopysBytes)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
