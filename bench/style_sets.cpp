// Style sets of 10,000 styles of 30 lines each: loading and saving the style file, and
// resolving styles whose "based on" chains are 3 deep.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/i_base_ini.h"
#include "services_support.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"

namespace {

constexpr int kStyles = 10000;
constexpr int kLines = 30;

// The style file: style n is based on n - 1, so that every fourth style starts a chain of
// three ancestors.
std::string writeStyleFile(const WidgetFreeScope& services) {
    std::string text = "[styles]\r\npolygon style=1\r\n";
    for (int n = 1; n <= kStyles; ++n) {
        const std::string p = std::to_string(n) + ".";
        text += p + "type=polygon\r\n" + p + "id=" + std::to_string(100000 + n) + "\r\n";
        text += p + "name=style " + std::to_string(n) + "\r\n";
        if (n % 4 != 1) text += p + "based on=" + std::to_string(n - 1) + "\r\n";
        for (int k = 3; k < kLines; ++k)
            text += p + "fill.key" + std::to_string(k) + "=" + std::to_string(n * k) + "\r\n";
    }
    const std::string path = services.path("styles.QVstyles");
    os->WriteTextFile(path, text);
    return path;
}

void BM_LoadStyleFile(benchmark::State& state) {
    const WidgetFreeScope services;
    const std::string file = writeStyleFile(services);
    for (auto _ : state) {
        Tstylesetrec set(file);
        benchmark::DoNotOptimize(set.getcount());
    }
}
BENCHMARK(BM_LoadStyleFile)->Unit(benchmark::kMillisecond);

void BM_SaveStyleFile(benchmark::State& state) {
    const WidgetFreeScope services;
    const std::string file = writeStyleFile(services);
    Tstylesetrec set(file);
    const std::string copy = services.path("copy.QVstyles");
    for (auto _ : state) benchmark::DoNotOptimize(set.savetofile(copy));
}
BENCHMARK(BM_SaveStyleFile)->Unit(benchmark::kMillisecond);

// The store alone, beside the set: reading the file, and writing it again.
void BM_ReadStoreOnly(benchmark::State& state) {
    const WidgetFreeScope services;
    const std::string file = writeStyleFile(services);
    for (auto _ : state) {
        TQVini ini(file, true);
        benchmark::DoNotOptimize(ini.getSection("styles"));
    }
}
BENCHMARK(BM_ReadStoreOnly)->Unit(benchmark::kMillisecond);

void BM_WriteStoreOnly(benchmark::State& state) {
    const WidgetFreeScope services;
    const std::string file = writeStyleFile(services);
    TQVini ini(file, true);
    const std::string copy = services.path("store.QVstyles");
    for (auto _ : state) benchmark::DoNotOptimize(ini.saveAs(copy));
}
BENCHMARK(BM_WriteStoreOnly)->Unit(benchmark::kMillisecond);

// The styles at the end of the set, each with three ancestors.
void BM_ResolveChainOfThree(benchmark::State& state) {
    const WidgetFreeScope services;
    const std::string file = writeStyleFile(services);
    Tstylesetrec set(file);
    Tstyledef sd;
    int index = kStyles - 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(set.getStyleDef(sd, index));
        index = index == kStyles - 1 ? kStyles - 5 : kStyles - 1;
    }
}
BENCHMARK(BM_ResolveChainOfThree)->Unit(benchmark::kMicrosecond);

}  // namespace
