// The attribute filter over a layer of a million points with the columns name (1,000
// distinct texts), count (an integer) and value (a number, 100,000 distinct values with
// quarters): a search of two conditions (count >= 500000 and name containing "7"), the
// distinct values of a text and of a number column, and the grid sort by a number and by a
// text column. Beside them GDAL's ogrinfo runs the same WHERE, DISTINCT and ORDER BY on a
// shapefile of the same rows; each GDAL run includes starting ogrinfo and opening the file,
// which the runs marked "baseline" measure alone (a count without WHERE, and all values
// printed unsorted). Items are objects.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <random>

#include "vector/i_Data_filter.h"
#include "vector/i_Dra_layer.h"
#include "vector_support.h"

namespace {

constexpr int kObjects = 1'000'000;
constexpr int kName = 0, kCount = 1, kValue = 2;

struct Row {
    std::string name;
    int count;
    double value;
};
Row rowOf(int i) {
    const long long n = i;
    return {"road " + std::to_string(n * 7919 % 1000), static_cast<int>(n * 7919 % 1'000'000),
            static_cast<double>(n * 104729 % 100'000) * 0.25};
}

std::string valueText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::unique_ptr<TgobArray> makeLayer() {
    benchFolder();
    auto layer = std::make_unique<TgobArray>();
    layer->addColumn("name", "", 1);
    layer->addColumn("count", "", 3);
    layer->addColumn("value", "", 6);
    for (int i = 0; i < kObjects; ++i) {
        const Row r = rowOf(i);
        Tgob& g = *layer->getItem(layer->addPoint(i % 1000, i / 1000));
        g.dataList.set(kName, r.name);
        g.dataList.set(kCount, std::to_string(r.count));
        g.dataList.set(kValue, valueText(r.value));
    }
    return layer;
}

TgobArray& theLayer() {
    static const std::unique_ptr<TgobArray> layer = makeLayer();
    return *layer;
}

TStringList lines(std::initializer_list<const char*> texts) {
    TStringList list;
    for (const char* text : texts) list.add(text);
    return list;
}

void BM_filterSearch(benchmark::State& state) {
    TgobFilter filter(&theLayer());
    filter.setFilter(lines({"count=>= 500000", "name=LIKE 7"}));
    for (auto _ : state) filter.search();
    state.counters["found"] = static_cast<double>(filter.selected.size());
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_filterSearch)->Unit(benchmark::kMillisecond);

void uniqueValues(benchmark::State& state, int column) {
    TgobArray& layer = theLayer();
    TgobFilter filter;
    TStringList values;
    for (auto _ : state) filter.getUniqueValues(layer, column, values);
    state.counters["values"] = values.count();
    state.SetItemsProcessed(state.iterations() * kObjects);
}
void BM_uniqueValuesText(benchmark::State& state) { uniqueValues(state, kName); }
void BM_uniqueValuesNumber(benchmark::State& state) { uniqueValues(state, kValue); }
BENCHMARK(BM_uniqueValuesText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_uniqueValuesNumber)->Unit(benchmark::kMillisecond);

// Each sort starts from the objects in the order they were made, as a layer read from a
// file holds them, or shuffled, as after another sort; the objects lie in memory in the
// order they were made.
void gridSort(benchmark::State& state, int column, bool shuffled) {
    TgobArray& layer = theLayer();
    TgobFilter filter;
    TiList start(kObjects);
    std::mt19937 random(1);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kObjects; ++i) start[layer.getItem(i)->uid] = i;
        if (shuffled) std::shuffle(start.begin(), start.end(), random);
        layer.reorder(start);
        state.ResumeTiming();
        filter.Sort(layer, column, true);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
void BM_gridSortNumber(benchmark::State& state) { gridSort(state, kValue, false); }
void BM_gridSortText(benchmark::State& state) { gridSort(state, kName, false); }
void BM_gridSortNumberShuffled(benchmark::State& state) { gridSort(state, kValue, true); }
void BM_gridSortTextShuffled(benchmark::State& state) { gridSort(state, kName, true); }
BENCHMARK(BM_gridSortNumber)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_gridSortText)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_gridSortNumberShuffled)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_gridSortTextShuffled)->Unit(benchmark::kMillisecond)->Iterations(5);

// ---------------------------------------------------------------- GDAL beside

// The same rows as a point shapefile, made once with ogr2ogr from a CSV file.
std::string shapefile() {
    static const std::string file = [] {
        const auto folder = benchFolder() / "filter";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const auto csv = folder / "rows.csv";
        {
            std::ofstream out(csv);
            out << "x,y,name,count,value\n";
            for (int i = 0; i < kObjects; ++i) {
                const Row r = rowOf(i);
                out << i % 1000 << ',' << i / 1000 << ',' << r.name << ',' << r.count << ',' << valueText(r.value)
                    << '\n';
            }
        }
        std::ofstream(folder / "rows.csvt") << "Integer,Integer,String(20),Integer(10),Real(16.2)\n";
        const std::string shp = (folder / "rows.shp").string();
        if (!runQuietly("ogr2ogr", {"-f", "ESRI Shapefile", shp, csv.string(), "-oo", "X_POSSIBLE_NAMES=x", "-oo",
                                    "Y_POSSIBLE_NAMES=y"}))
            return std::string();
        return shp;
    }();
    return file;
}

void ogrinfoSql(benchmark::State& state, const char* sql) {
    const std::string file = shapefile();
    if (file.empty()) {
        state.SkipWithError("ogr2ogr failed");
        return;
    }
    for (auto _ : state)
        if (!runQuietly("ogrinfo", {"-ro", "-q", "-geom=NO", "-sql", sql, file})) state.SkipWithError("ogrinfo failed");
    state.SetItemsProcessed(state.iterations() * kObjects);
}

void BM_gdalCountBaseline(benchmark::State& state) { ogrinfoSql(state, "SELECT COUNT(*) FROM rows"); }
void BM_gdalWhere(benchmark::State& state) {
    ogrinfoSql(state, "SELECT COUNT(*) FROM rows WHERE count >= 500000 AND name LIKE '%7%'");
}
void BM_gdalDistinctText(benchmark::State& state) { ogrinfoSql(state, "SELECT DISTINCT name FROM rows"); }
void BM_gdalDistinctNumber(benchmark::State& state) { ogrinfoSql(state, "SELECT DISTINCT value FROM rows"); }
void BM_gdalPrintBaseline(benchmark::State& state) { ogrinfoSql(state, "SELECT value FROM rows"); }
void BM_gdalOrderByNumber(benchmark::State& state) { ogrinfoSql(state, "SELECT value FROM rows ORDER BY value"); }
void BM_gdalOrderByText(benchmark::State& state) { ogrinfoSql(state, "SELECT name FROM rows ORDER BY name"); }
BENCHMARK(BM_gdalCountBaseline)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_gdalWhere)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_gdalDistinctText)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_gdalDistinctNumber)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_gdalPrintBaseline)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_gdalOrderByNumber)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_gdalOrderByText)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
