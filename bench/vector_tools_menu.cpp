// The Utilities menu's refresh as it opens (aim 5 ms): checkmenu over a recent-file store
// whose nine data-edit groups and the style editor's group each hold twelve existing files,
// the store's limit. Run as
//   build/release/bench/vector_tools_bench --benchmark_filter=Checkmenu
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "foundation/i_File.h"
#include "services_support.h"
#include "vector_tools/p_utility.h"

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

}  // namespace
