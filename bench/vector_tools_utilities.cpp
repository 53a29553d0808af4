// The vector utilities: the Utilities menu's refresh as it opens (aim 5 ms), checkmenu over a
// recent-file store whose nine data-edit groups and the style editor's group each hold twelve
// existing files, the store's limit; and the import dialog's step before saving over a
// million vertices (10,000 polygons of 100, anticlockwise, in US survey feet). Run as
//   build/release/bench/vector_tools_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <cmath>
#include <fstream>

#include "foundation/i_File.h"
#include "services_support.h"
#include "vector/i_Dra_layer.h"
#include "vector_tools/p_utility.h"
#include "vector_tools/p_vecImport.h"

namespace {

void Checkmenu(benchmark::State& state) {
    WidgetFreeScope scope;
    recent = new Trecent();
    const std::filesystem::path folder = scope.path("maps");
    std::filesystem::create_directories(folder);
    for (const char* ext : {"dra", "dbf", "csv", "xls", "xlsx", "mdb", "accdb", "QVstyles", "geo"})
        for (int i = 0; i < 12; ++i) {
            const std::string file = (folder / ("f" + std::to_string(i) + "." + ext)).string();
            std::ofstream(file) << "x";
            const std::string ext2 = ext;
            recent->add(ext2 == "QVstyles" || ext2 == "geo" ? "style edit" : "data edit " + ext2, file);
        }
    TStringList options;
    TutilityMan man;
    man.options = &options;
    man.probeDataSources = [] { return TdataPresence{true, true, true, true}; };
    man.initMenu(false);
    for (auto _ : state) benchmark::DoNotOptimize(man.checkmenu().size());
    delete recent;
    recent = nullptr;
}
BENCHMARK(Checkmenu)->Unit(benchmark::kMillisecond);

void ImportPreSave(benchmark::State& state) {
    WidgetFreeScope scope;
    constexpr int kPolygons = 10000, kVertices = 100;
    TgobArray source;
    for (int i = 0; i < kPolygons; ++i) {
        const double cx = 1000000 + (i % 100) * 300.0, cy = 2000000 + (i / 100) * 300.0;
        Txyvalues ring;
        for (int v = 0; v < kVertices; ++v) {
            const double a = 2 * M_PI * v / kVertices;  // anticlockwise: turned by the step
            ring.push_back({cx + 100 * std::cos(a), cy + 100 * std::sin(a)});
        }
        ring.push_back(ring.front());
        source.add(6, TpolyXyValues{ring});
    }
    source.updateBounds();
    TvecImport import(6);
    import.chooseUnit(kUsSurveyFeet);
    for (auto _ : state) {
        state.PauseTiming();
        TgobArray g;
        g.append(source, true, false);
        state.ResumeTiming();
        import.preSave(g);
        benchmark::DoNotOptimize(g.x2);
    }
}
BENCHMARK(ImportPreSave)->Unit(benchmark::kMillisecond);

}  // namespace
