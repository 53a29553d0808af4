// The vector store's objects and layers: a million points and 100,000 polygons of 100
// vertices, each object with five attribute values, created, appended, copied and thinned
// to every other object (items are objects). "bytes/object" is what the heap holds per
// object beyond its vertices (16 bytes each). With QV_BENCH_PREFAULT_GB=n set, n gigabytes
// of heap are mapped first, so that the times leave out mapping fresh pages.
#include <benchmark/benchmark.h>

#include <memory>

#include "vector/i_Dra_layer.h"
#include "vector_support.h"

namespace {

constexpr int kPoints = 1'000'000;
constexpr int kPolygons = 100'000;
constexpr int kPolygonVertices = 100;

void addColumns(TgobArray& layer) {
    layer.addColumn("name", "", 1);
    layer.addColumn("count", "", 3);
    layer.addColumn("flag", "", 5);
    layer.addColumn("value", "", 6);
    layer.addColumn("when", "2024-03-05", 9);
}

// A closed clockwise ring of 100 vertices (99 and its closing one) about (x, y).
Txyvalues ring(double x, double y) { return benchRing(x, y, kPolygonVertices); }

std::unique_ptr<TgobArray> points() {
    auto layer = std::make_unique<TgobArray>();
    addColumns(*layer);
    for (int i = 0; i < kPoints; ++i) layer->addPoint(i % 1000, i / 1000);
    return layer;
}

std::unique_ptr<TgobArray> polygons() {
    auto layer = std::make_unique<TgobArray>();
    addColumns(*layer);
    for (int i = 0; i < kPolygons; ++i) layer->add(6, TpolyXyValues{ring(i % 300 * 25, i / 300 * 25)});
    return layer;
}

// The layers made once for the benchmarks that copy them.
TgobArray& pointLayer() {
    static const std::unique_ptr<TgobArray> layer = points();
    return *layer;
}
TgobArray& polygonLayer() {
    static const std::unique_ptr<TgobArray> layer = polygons();
    return *layer;
}

void perObject(benchmark::State& state, std::int64_t heapBytes, int objects, int verticesEach) {
    state.counters["bytes/object"] = static_cast<double>(heapBytes) / objects - 16.0 * verticesEach;
    state.SetItemsProcessed(state.iterations() * objects);
}

template <std::unique_ptr<TgobArray> (*make)()>
void BM_create(benchmark::State& state, int objects, int verticesEach) {
    benchFolder();
    std::int64_t heap = 0;
    for (auto _ : state) {
        const std::int64_t before = heapInUse();
        std::unique_ptr<TgobArray> layer = make();
        heap = heapInUse() - before;
        state.PauseTiming();
        layer.reset();
        state.ResumeTiming();
    }
    perObject(state, heap, objects, verticesEach);
}
void BM_createPoints(benchmark::State& state) { BM_create<points>(state, kPoints, 1); }
void BM_createPolygons(benchmark::State& state) { BM_create<polygons>(state, kPolygons, kPolygonVertices); }
BENCHMARK(BM_createPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_createPolygons)->Unit(benchmark::kMillisecond);

// Times filling a new layer from source (items are source objects).
template <class Fill>
void timeFill(benchmark::State& state, TgobArray& (*source)(), Fill fill) {
    benchFolder();
    const TgobArray& from = source();
    for (auto _ : state) {
        TgobArray layer;
        fill(layer, from);
        benchmark::DoNotOptimize(layer.getcount());
        state.PauseTiming();
        layer.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * from.getcount());
}

// Copies of every object, with their values moved to columns of the same name.
void appendAll(TgobArray& layer, const TgobArray& from) {
    addColumns(layer);
    layer.append(from, true, false);
}
void BM_appendPoints(benchmark::State& state) { timeFill(state, pointLayer, appendAll); }
void BM_appendPolygons(benchmark::State& state) { timeFill(state, polygonLayer, appendAll); }
BENCHMARK(BM_appendPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_appendPolygons)->Unit(benchmark::kMillisecond);

void copyAll(TgobArray& layer, const TgobArray& from) { layer.copy(from); }
void BM_copyPoints(benchmark::State& state) { timeFill(state, pointLayer, copyAll); }
void BM_copyPolygons(benchmark::State& state) { timeFill(state, polygonLayer, copyAll); }
BENCHMARK(BM_copyPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_copyPolygons)->Unit(benchmark::kMillisecond);

// Every other object kept in one pass: the copy of the odd positions.
const TiList& oddPositions() {
    static const TiList odd = [] {
        TiList positions;
        for (int i = 1; i < kPoints; i += 2) positions.push_back(i);
        return positions;
    }();
    return odd;
}
void BM_keepEveryOther(benchmark::State& state, TgobArray& (*source)()) {
    const TiList& odd = oddPositions();
    timeFill(state, source, [&](TgobArray& layer, const TgobArray& from) { layer.copy(from, odd); });
}
void BM_keepEveryOtherPoint(benchmark::State& state) { BM_keepEveryOther(state, pointLayer); }
void BM_keepEveryOtherPolygon(benchmark::State& state) { BM_keepEveryOther(state, polygonLayer); }
BENCHMARK(BM_keepEveryOtherPoint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_keepEveryOtherPolygon)->Unit(benchmark::kMillisecond);

// Every other object deleted one by one from the top: each delete moves and renumbers the
// objects above it, so the time grows with the square of the count.
template <bool polygon>
void BM_deleteEveryOther(benchmark::State& state) {
    benchFolder();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        TgobArray layer;
        addColumns(layer);
        for (int i = 0; i < count; ++i)
            polygon ? layer.add(6, TpolyXyValues{ring(i, i)}) : layer.addPoint(i, i);
        state.ResumeTiming();
        for (int i = count - 2; i >= 0; i -= 2) layer.Delete(i);
        benchmark::DoNotOptimize(layer.getcount());
        state.PauseTiming();
        layer.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_deleteEveryOther<false>)->Name("BM_deleteEveryOtherPoint")->Unit(benchmark::kMillisecond)
    ->Arg(25'000)->Arg(50'000)->Arg(100'000);
BENCHMARK(BM_deleteEveryOther<true>)->Name("BM_deleteEveryOtherPolygon")->Unit(benchmark::kMillisecond)->Arg(kPolygons);

}  // namespace
