// A polygon of 100,000 vertices rasterised into a 4000 x 4000 mask and into a region, beside
// GDAL's gdal_rasterize burning the same polygon at that size from a GeoJSON file (the
// whole program run: reading, burning and writing a GeoTIFF), and 1 million mask tests.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "style/i_style_rgnmake.h"

namespace {

constexpr int kSize = 4000;
constexpr int kVertices = 100000;
constexpr int kQueries = 1000000;

// A wavy ring about the centre of the mask, closed by repeating its first point.
Tpoints makeRing(int vertices) {
    Tpoints ring;
    ring.reserve(vertices + 1);
    for (int i = 0; i < vertices; ++i) {
        const double t = 2 * M_PI * i / vertices;
        const double r = 1700 + 250 * std::sin(23 * t) + 80 * std::sin(301 * t);
        ring.push_back({int(std::lround(kSize / 2 + r * std::cos(t))), int(std::lround(kSize / 2 + r * std::sin(t)))});
    }
    ring.push_back(ring.front());
    return ring;
}

const Tpoints& bigRing() {
    static const Tpoints ring = makeRing(kVertices);
    return ring;
}

std::filesystem::path benchFolder() {
    const auto folder = std::filesystem::temp_directory_path() / "qv-rasterise-bench";
    std::filesystem::create_directories(folder);
    return folder;
}

// The ring as GeoJSON in a world whose y runs up, one unit a pixel.
std::string writeGeoJson(const Tpoints& ring, const std::string& name) {
    const std::string path = (benchFolder() / name).string();
    std::ofstream out(path);
    out << R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{},)"
        << R"("geometry":{"type":"Polygon","coordinates":[[)";
    for (std::size_t i = 0; i < ring.size(); ++i) out << (i ? "," : "") << '[' << ring[i].x << ',' << kSize - ring[i].y << ']';
    out << "]]}}]}\n";
    return path;
}

std::string gdalCommand(const std::string& input, const std::string& output) {
    return "gdal_rasterize -q -burn 1 -ot Byte -ts " + std::to_string(kSize) + ' ' + std::to_string(kSize) +
           " -te 0 0 " + std::to_string(kSize) + ' ' + std::to_string(kSize) + " '" + input + "' '" + output + "'";
}

// The pixels burnt into GDAL's output, from the mean that gdalinfo finds; -1 when it fails.
double gdalPixelsInside(const std::string& output) {
    FILE* pipe = popen(("gdalinfo -stats '" + output + "' 2>/dev/null").c_str(), "r");
    if (!pipe) return -1;
    double mean = -1;
    char line[256];
    while (std::fgets(line, sizeof line, pipe))
        if (std::sscanf(line, " STATISTICS_MEAN=%lf", &mean) == 1) break;
    pclose(pipe);
    std::filesystem::remove(output + ".aux.xml");
    return mean < 0 ? -1 : std::round(mean * kSize * kSize);
}

void runGdal(benchmark::State& state, const Tpoints& ring, const std::string& name) {
    const std::string input = writeGeoJson(ring, name + ".geojson");
    const std::string output = (benchFolder() / (name + ".tif")).string();
    for (auto _ : state) {
        std::filesystem::remove(output);
        if (std::system(gdalCommand(input, output).c_str()) != 0) state.SkipWithError("gdal_rasterize failed");
    }
    state.counters["pixels inside"] = gdalPixelsInside(output);
}

void BM_MaskRasterise(benchmark::State& state) {
    TMaskMake mask;
    for (auto _ : state) {
        mask.startMask(kSize, kSize);
        mask.add(bigRing(), {});
    }
    int inside = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) inside += mask.ptInMask(x, y);
    state.counters["pixels inside"] = inside;
}
BENCHMARK(BM_MaskRasterise)->Unit(benchmark::kMillisecond);

// The region form: fill, scan into runs and build the region from them.
void BM_RgnMakeRasterise(benchmark::State& state) {
    TrgnMake rm;
    for (auto _ : state) benchmark::DoNotOptimize(rm.PolyRgn(kSize, kSize, bigRing(), {}));
    state.counters["runs"] = rm.cnt();
}
BENCHMARK(BM_RgnMakeRasterise)->Unit(benchmark::kMillisecond);

void BM_GdalRasterize(benchmark::State& state) { runGdal(state, bigRing(), "polygon"); }
BENCHMARK(BM_GdalRasterize)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The fixed cost of a gdal_rasterize run at that size: a polygon of 4 vertices.
void BM_GdalRasterizeSmallPolygon(benchmark::State& state) { runGdal(state, makeRing(4), "square"); }
BENCHMARK(BM_GdalRasterizeSmallPolygon)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Tests at random pixels of the box and a band beyond it.
void BM_PtInMask(benchmark::State& state) {
    TMaskMake mask;
    mask.startMask(kSize, kSize);
    mask.add(bigRing(), {});
    std::mt19937 random(1);
    std::uniform_int_distribution<int> coordinate(-100, kSize + 100);
    std::vector<TPoint> points(kQueries);
    for (TPoint& p : points) p = {coordinate(random), coordinate(random)};
    for (auto _ : state) {
        int inside = 0;
        for (const TPoint& p : points) inside += mask.ptInMask(p.x, p.y);
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_PtInMask)->Unit(benchmark::kMillisecond);

// Tests along the rows, as a mask walk over a bitmap makes them.
void BM_PtInMaskAlongRows(benchmark::State& state) {
    TMaskMake mask;
    mask.startMask(kSize, kSize);
    mask.add(bigRing(), {});
    for (auto _ : state) {
        int inside = 0;
        for (int y = 1000; y < 1250; ++y)
            for (int x = 0; x < kSize; ++x) inside += mask.ptInMask(x, y);
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_PtInMaskAlongRows)->Unit(benchmark::kMillisecond);

}  // namespace
