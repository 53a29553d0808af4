// Style tables of 10,000 styles with 12 property keys each: writing a set as a table, and
// reading the table back into a set.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "style/i_style.h"
#include "style/i_styleset.h"

namespace {

constexpr int kStyles = 10000;
constexpr int kKeys = 12;

std::filesystem::path tableFolder() {
    static const std::filesystem::path folder = [] {
        const auto path = std::filesystem::temp_directory_path() / "qv-style-table-bench";
        std::filesystem::create_directories(path / "bin");
        if (!os) new Tos((path / "bin" / "Quorvale4").string(), Tos::widgetFree);
        return path;
    }();
    return folder;
}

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

const std::string& tableFile() {
    static const std::string path = [] {
        const std::string file = (tableFolder() / "styles.csv").string();
        Tstylesetrec set;
        fillSet(set);
        styleman->ExportStyles(set, file);
        return file;
    }();
    return path;
}

void BM_ExportStyleTable(benchmark::State& state) {
    tableFolder();
    Tstylesetrec set;
    fillSet(set);
    const std::string file = (tableFolder() / "export.csv").string();
    for (auto _ : state) benchmark::DoNotOptimize(styleman->ExportStyles(set, file));
}
BENCHMARK(BM_ExportStyleTable)->Unit(benchmark::kMillisecond);

void BM_ImportStyleTable(benchmark::State& state) {
    const std::string& file = tableFile();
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
