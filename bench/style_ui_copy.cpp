// Copying between style sets and older style files: 5,000 styles that use 500 custom symbols
// copied into an empty set through the working copy and confirmed (aim 200 ms), 4,000 of them
// inserted after the first style of a set that holds them all already (every name taken, so
// every copy renamed " (1)"; 9,000 polygons still fit their band), and a 5,000-record .stl
// imported by all four kinds into a style set (aim 300 ms). No peer.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "project/testing/stl_file.h"
#include "services_support.h"
#include "style/i_styleset.h"
#include "style_ui/p_stl3importState.h"
#include "style_ui/p_styleImportState.h"

namespace {

constexpr int kStyles = 5000, kSymbols = 500, kRecords = 5000, kInserted = 4000;

std::unique_ptr<Tstylesetrec> sourceSet() {
    std::string text = "[styles]\n";
    for (int i = 1; i <= kSymbols; ++i) {
        const std::string n = std::to_string(40000 + i);
        text += n + ".type=symbol\n" + n + ".name=symbol " + std::to_string(i) + "\n" + n + ".part1=circle\n";
    }
    for (int i = 1; i <= kStyles; ++i) {
        const std::string n = std::to_string(i);
        text += n + ".type=polygon\n" + n + ".name=style " + n + "\n" + n + ".fill.colour=green\n" + n +
                ".fill.symbol.type=" + std::to_string(40001 + i % kSymbols) + "\n" + n + ".line.width=0.5\n";
    }
    TStringList lines;
    lines.setText(text);
    TQVini ini(lines);
    return std::make_unique<Tstylesetrec>(ini, true);
}

void BM_FiveThousandStylesWithTheirSymbolsCopied(benchmark::State& state) {
    const WidgetFreeScope services;
    const std::unique_ptr<Tstylesetrec> source = sourceSet();
    for (auto _ : state) {
        Tstylesetrec into;
        TstyleImportState copy(10);
        copy.ssr = source.get();
        copy.ssr2 = &into;
        copy.escape = [] { return false; };
        copy.show();
        copy.selectAll();
        copy.copySelected();
        copy.confirm();
        benchmark::DoNotOptimize(into.getcount());
        into.changed = false;
    }
}
BENCHMARK(BM_FiveThousandStylesWithTheirSymbolsCopied)->Unit(benchmark::kMillisecond);

void BM_FourThousandStylesInsertedAmongTheirNamesakes(benchmark::State& state) {
    const WidgetFreeScope services;
    const std::unique_ptr<Tstylesetrec> source = sourceSet();
    for (auto _ : state) {
        Tstylesetrec into;
        into.assign(*source);
        TstyleImportState copy(10);
        copy.ssr = source.get();
        copy.ssr2 = &into;
        copy.overwrite = false;
        copy.show();
        copy.selectRight({kSymbols});  // the first style
        std::vector<int> chosen;
        for (int row = kSymbols; row < kSymbols + kInserted; ++row) chosen.push_back(row);
        copy.selectLeft(chosen);
        copy.copySelected();
        copy.confirm();
        benchmark::DoNotOptimize(into.getcount());
        into.changed = false;
    }
}
BENCHMARK(BM_FourThousandStylesInsertedAmongTheirNamesakes)->Unit(benchmark::kMillisecond);

void BM_FiveThousandOlderStylesImported(benchmark::State& state) {
    const WidgetFreeScope services;
    std::vector<TstlRecord> records(kRecords);
    for (int i = 0; i < kRecords; ++i) records[static_cast<std::size_t>(i)].text(stl::name, "style " + std::to_string(i));
    const std::string file = services.path("big.stl");
    std::ofstream(file, std::ios::binary) << stlFile(records);
    Tstl3importState import([](const std::string&) { return 1.0; });
    import.lines = import.points = import.texts = true;
    for (auto _ : state) {
        Tstylesetrec target;
        import.target = &target;
        benchmark::DoNotOptimize(import.importInto(file));
        target.changed = false;
    }
}
BENCHMARK(BM_FiveThousandOlderStylesImported)->Unit(benchmark::kMillisecond);

}  // namespace
