// Style tables of 10,000 styles with 12 property keys each: writing a set as a table, and
// reading the table back into a set.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "foundation/i_base_ini.h"
#include "services_support.h"
#include "style/i_style.h"
#include "style/i_styleset.h"

namespace {

constexpr int kStyles = 10000;
constexpr int kKeys = 12;

// Polygon styles with names, colours given as three numbers (quoted in the table) and
// numbered keys.
void fillSet(Tstylesetrec& set) {
    std::string text = "[styles]\r\n";
    for (int n = 1; n <= kStyles; ++n) {
        const std::string p = std::to_string(n) + ".";
        text += p + "type=polygon\r\n" + p + "name=style " + std::to_string(n) + "\r\n";
        text += p + "fill.colour=" + std::to_string(n % 256) + ",128,64\r\n";
        for (int k = 2; k < kKeys; ++k) text += p + "fill.key" + std::to_string(k) + "=" + std::to_string(n * k) + "\r\n";
    }
    TStringList lines;
    lines.setText(text);
    TQVini ini(lines);
    set.loadFromFile(ini);
}

// A table of the set written by fillSet.
std::string writeTableFile(const WidgetFreeScope& services) {
    const std::string file = services.path("styles.csv");
    Tstylesetrec set;
    fillSet(set);
    styleman->ExportStyles(set, file);
    return file;
}

void BM_ExportStyleTable(benchmark::State& state) {
    const WidgetFreeScope services;
    Tstylesetrec set;
    fillSet(set);
    const std::string file = services.path("export.csv");
    for (auto _ : state) benchmark::DoNotOptimize(styleman->ExportStyles(set, file));
}
BENCHMARK(BM_ExportStyleTable)->Unit(benchmark::kMillisecond);

void BM_ImportStyleTable(benchmark::State& state) {
    const WidgetFreeScope services;
    const std::string file = writeTableFile(services);
    for (auto _ : state) {
        auto set = std::make_unique<Tstylesetrec>();
        benchmark::DoNotOptimize(styleman->importStyles(file, *set));
        state.PauseTiming();
        set.reset();  // the records are freed outside the timing
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportStyleTable)->Unit(benchmark::kMillisecond);

}  // namespace
