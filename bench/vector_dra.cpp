// Drawing files of a million points and of 100,000 polygons of 100 vertices: written and
// read whole (bytes are the file's), beside GDAL reading a shapefile of the same objects
// into memory (ogr2ogr -f Memory, its process start included); and a point hit test over the
// million points.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"
#include "vector_support.h"

namespace {

constexpr int kPoints = 1'000'000;
constexpr int kPolygons = 100'000;
constexpr int kPolygonVertices = 100;

Txyvalues ring(double x, double y) { return benchRing(x, y, kPolygonVertices); }

TgobArray& pointLayer() {
    static const std::unique_ptr<TgobArray> layer = [] {
        auto g = std::make_unique<TgobArray>();
        for (int i = 0; i < kPoints; ++i) g->addPoint(i % 1000 + 0.25, i / 1000 + 0.5);
        g->updateBounds();
        return g;
    }();
    return *layer;
}

TgobArray& polygonLayer() {
    static const std::unique_ptr<TgobArray> layer = [] {
        auto g = std::make_unique<TgobArray>();
        for (int i = 0; i < kPolygons; ++i) g->add(6, TpolyXyValues{ring(i % 300 * 25, i / 300 * 25)});
        return g;
    }();
    return *layer;
}

std::string fileOf(const char* name) { return (benchFolder() / name).string(); }

void BM_write(benchmark::State& state, TgobArray& (*layer)(), const char* name, int objects) {
    benchFolder();
    TgobArray& g = layer();
    for (auto _ : state) {
        TwriteDra writer;
        writer.withPercent = false;
        if (!writer.write(g, fileOf(name))) state.SkipWithError("the write failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(fileOf(name))));
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK_CAPTURE(BM_write, points, pointLayer, "points.dra", kPoints)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_write, polygons, polygonLayer, "polygons.dra", kPolygons)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_read(benchmark::State& state, const char* name, int objects) {
    const std::string file = fileOf(name);
    for (auto _ : state) {
        TreadDra reader;
        reader.setFilename(file);
        if (reader.getcount() != objects) state.SkipWithError("the read lost objects");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(file)));
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK_CAPTURE(BM_read, points, "points.dra", kPoints)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_read, polygons, "polygons.dra", kPolygons)->Unit(benchmark::kMillisecond)->Iterations(3);

// The objects as WKT in a CSV file, made into a shapefile by ogr2ogr once.
std::string shapefileOf(const TgobArray& g, const char* name) {
    const std::string csv = fileOf((std::string(name) + ".csv").c_str());
    const std::string shp = fileOf((std::string(name) + ".shp").c_str());
    if (std::filesystem::exists(shp)) return shp;
    std::ofstream out(csv);
    out.precision(17);
    out << "id,WKT\n";
    for (int i = 0; i < g.getcount(); ++i) {
        const Tgob& gob = *g.getItem(i);
        const Txyvalues& part = gob.xy[0];
        if (gob.obType() == 1) {
            out << i << ",\"POINT (" << part[0].x << ' ' << part[0].y << ")\"\n";
            continue;
        }
        out << i << ",\"POLYGON ((";
        for (std::size_t k = 0; k < part.size(); ++k) out << (k ? "," : "") << part[k].x << ' ' << part[k].y;
        out << "))\"\n";
    }
    out.close();
    runQuietly("ogr2ogr", {"-f", "ESRI Shapefile", shp, csv, "-oo", "GEOM_POSSIBLE_NAMES=WKT", "-oo",
                           "KEEP_GEOM_COLUMNS=NO"});
    return shp;
}

void BM_gdalReadShapefile(benchmark::State& state, TgobArray& (*layer)(), const char* name, int objects) {
    benchFolder();
    const std::string shp = shapefileOf(layer(), name);
    for (auto _ : state)
        if (!runQuietly("ogr2ogr", {"-f", "Memory", "memory", shp})) state.SkipWithError("ogr2ogr failed");
    std::int64_t bytes = 0;
    for (const char* ext : {".shp", ".shx", ".dbf"})
        bytes += static_cast<std::int64_t>(std::filesystem::file_size(fileOf((std::string(name) + ext).c_str())));
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK_CAPTURE(BM_gdalReadShapefile, points, pointLayer, "points", kPoints)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_gdalReadShapefile, polygons, polygonLayer, "polygons", kPolygons)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

void BM_pointHit(benchmark::State& state) {
    benchFolder();
    TgobArray& g = pointLayer();
    int i = 0;
    for (auto _ : state) {
        const bool found = g.hit(i % 1000 + 0.3, (i * 7) % 1000 + 0.45, 0.1);
        benchmark::DoNotOptimize(found);
        ++i;
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_pointHit)->Unit(benchmark::kMillisecond);

}  // namespace
