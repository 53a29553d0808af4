// Data tables and drawings: 100,000 rows imported by caption into a drawing of 100,000
// polygons (keys hashed; the drawing written back each time), and a drawing of 1,000,000
// polygons with two attribute columns extracted to dBase and to CSV with the default ticks.
#include <benchmark/benchmark.h>

#include <string>

#include "data_ui/p_draExtractState.h"
#include "data_ui/p_draImportState.h"
#include "foundation/i_base_savefile.h"
#include "services_support.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

namespace {

// A drawing of count small squares captioned "p<n>", with the columns "owner" and "rooms".
std::string squares(const WidgetFreeScope& scope, int count) {
    TgobArray g;
    g.addColumn("owner", "", 1);
    g.addColumn("rooms", "", 3);
    g.reserveObjects(static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n) {
        const double x = (n % 1000) * 20.0, y = (n / 1000) * 20.0;
        Tgob& o = *g.getItem(g.add(6, Txyvalues{{x, y}, {x, y + 10}, {x + 10, y + 10}, {x + 10, y}, {x, y}}));
        o.setCaption("p" + std::to_string(n));
        o.setcol(0, "owner " + std::to_string(n % 97));
        o.setcol(1, std::to_string(n % 9));
    }
    const std::string file = scope.path("squares" + std::to_string(count) + ".dra");
    TwriteDra w;
    w.withPercent = false;
    w.write(g, file);
    return file;
}

void BM_importByCaption(benchmark::State& state) {
    WidgetFreeScope scope;
    const int count = static_cast<int>(state.range(0));
    const std::string dra = squares(scope, count);
    std::string csv = "name,value\r\n";
    for (int n = count - 1; n >= 0; --n) csv += "P" + std::to_string(n) + "," + std::to_string(n * 3) + "\r\n";
    const std::string table = scope.path("values.csv");
    saveFileAtomically(table, csv);
    for (auto _ : state) {
        TdraImportState import(27);
        import.setDrawing(dra);
        import.setDataFile(table);
        import.tick(0, false);
        benchmark::DoNotOptimize(import.run());
        if (import.matched() != count) state.SkipWithError("not every object matched");
    }
}
BENCHMARK(BM_importByCaption)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_extract(benchmark::State& state) {
    WidgetFreeScope scope;
    const std::string dra = squares(scope, static_cast<int>(state.range(0)));
    TdraExtractState extract(dra);
    const std::string target = scope.path(state.range(1) ? "out.dbf" : "out.csv");
    for (auto _ : state) benchmark::DoNotOptimize(extract.saveAs(target));
}
BENCHMARK(BM_extract)->Args({1000000, 1})->Args({1000000, 0})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
