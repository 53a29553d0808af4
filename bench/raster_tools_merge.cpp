// Tile merging at scale: 100 drawing tiles of 10,000 polygons clipped to a rectangle across
// them (aim 2 s), and 16 ESRI grids of 1,000 x 1,000 cells merged and traced to 100 contour
// levels (aim 2 s); beside them, by hand, the same with ogr2ogr -clipsrc and gdal_contour:
//   taskset -c 3 build/release/bench/raster_tools_bench --benchmark_filter=Merge
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/i_base_os.h"
#include "raster_tools/p_extract.h"
#include "services_support.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTilesPerSide = 10, kPolygonsPerSide = 100, kGridTiles = 4, kCells = 1000;
constexpr double kTile = 1000;

fs::path folder(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("qv-merge-bench-" + name);
    fs::create_directories(dir);
    return dir;
}

// Tile (i, j): 100 x 100 squares of 8 m in its 1 km square.
std::string drawingTile(const fs::path& dir, int i, int j) {
    const std::string file = (dir / ("t" + std::to_string(i) + "_" + std::to_string(j) + ".dra")).string();
    if (fs::exists(file)) return file;
    TgobArray g;
    for (int a = 0; a < kPolygonsPerSide; ++a)
        for (int b = 0; b < kPolygonsPerSide; ++b) {
            const double x = i * kTile + a * 10 + 1, y = j * kTile + b * 10 + 1;
            g.add(6, TpolyXyValues{{{x, y}, {x, y + 8}, {x + 8, y + 8}, {x + 8, y}, {x, y}}});
        }
    g.updateBounds();
    TwriteDra writer;
    writer.withPercent = false;
    writer.write(g, file);
    return file;
}

// Grid (i, j): kCells x kCells values of a tilted surface, 1 m apart.
std::string gridTile(const fs::path& dir, int i, int j) {
    const std::string file = (dir / ("g" + std::to_string(i) + "_" + std::to_string(j) + ".asc")).string();
    if (fs::exists(file)) return file;
    std::ofstream out(file);
    out << "ncols " << kCells << "\nnrows " << kCells << "\nxllcenter " << i * kCells << "\nyllcenter " << j * kCells
        << "\ncellsize 1\n";
    for (int r = kCells - 1; r >= 0; --r) {
        for (int c = 0; c < kCells; ++c) out << (c ? " " : "") << (i * kCells + c) * 0.02 + (j * kCells + r) * 0.03;
        out << "\n";
    }
    return file;
}

void BM_MergeVectorTiles(benchmark::State& state) {
    const WidgetFreeScope scope;
    const fs::path dir = folder("vector");
    Tmerge mg;
    mg.fileclass = mergeClass::vector;
    mg.format = 1;
    for (int i = 0; i < kTilesPerSide; ++i)
        for (int j = 0; j < kTilesPerSide; ++j) mg.filelist.add(drawingTile(dir, i, j));
    for (auto _ : state) {
        mg.centrex = mg.centrey = kTilesPerSide * kTile / 2 + 3;
        mg.extentx = mg.extenty = kTilesPerSide * kTile - 20;
        mg.RefreshTiles();
        for (int t = 0; t < mg.tileCount(); ++t) mg.tile(t).clear();
        benchmark::DoNotOptimize(mg.makeExtract());
    }
}
BENCHMARK(BM_MergeVectorTiles)->Unit(benchmark::kMillisecond);

void BM_MergeContours(benchmark::State& state) {
    const WidgetFreeScope scope;
    const fs::path dir = folder("grids");
    Tmerge mg;
    mg.fileclass = mergeClass::terrain;
    mg.format = 154;
    mg.asContours = true;
    for (int i = 0; i < kGridTiles; ++i)
        for (int j = 0; j < kGridTiles; ++j) mg.filelist.add(gridTile(dir, i, j));
    // the surface spans 0 to 200 m: a level every 2 m
    mg.spacing = 2;
    for (auto _ : state) {
        mg.centrex = mg.centrey = kGridTiles * kCells / 2.0;
        mg.extentx = mg.extenty = kGridTiles * kCells;
        mg.RefreshTiles();
        benchmark::DoNotOptimize(mg.makeExtract());
    }
}
BENCHMARK(BM_MergeContours)->Unit(benchmark::kMillisecond);

}  // namespace
