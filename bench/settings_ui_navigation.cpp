// The navigation dialogs' work at scale: "Go to object or objects" listing a layer of
// 1,000,000 points by the start of a caption; a gazetteer of 1,000,000 names filtered and
// sorted; a CSV of 1,000,000 locations imported (Python's csv reading the same file is in
// settings_ui_peers_gazcsv).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "foundation/i_base_types.h"
#include "project/p_gaz.h"
#include "services_support.h"
#include "settings_ui/p_gazFiles.h"
#include "settings_ui/p_gazState.h"
#include "settings_ui/p_gotoState.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr int kCount = 1000000;

// The list outlives the loop, so passes after the first refresh one that is already filled. Of the
// captions "place 0" to "place 999999", 11,111 start with "place 12": 12 itself, 120 to 129, and
// so on up to 120000 to 129999.
void BM_GotoRefreshWithAFindText(benchmark::State& state) {
    // Declared first so that it is destroyed last, after the layer and the list.
    WidgetFreeScope services;
    TgobArray layer;
    for (int i = 0; i < kCount; ++i) layer.getItem(layer.addPoint(i, i))->setCaption("place " + std::to_string(i));
    TgotoList list;
    for (auto _ : state) {
        list.refresh(layer, true, true, true, gotoKeys::caption, "place 12");
        benchmark::DoNotOptimize(list.rows().size());
    }
}
BENCHMARK(BM_GotoRefreshWithAFindText)->Unit(benchmark::kMillisecond);

// Distinct names out of order: 7919 shares no factor with 1,000,000, so the remainders run through
// 0 to 999,999 once each. Entry 1 is "Place 7919", entry 127 "Place 5713". The product reaches
// about 7.9 billion, hence the long long.
TStringList bigGroup() {
    TStringList entries;
    entries.reserve(kCount);
    for (int i = 0; i < kCount; ++i)
        entries.add("Place " + std::to_string((i * 7919LL) % kCount) + "=" + std::to_string(i) + ".00,1.00,10000");
    return entries;
}

void BM_GazetteerFiltered(benchmark::State& state) {
    WidgetFreeScope services;
    const TStringList entries = bigGroup();
    for (auto _ : state) benchmark::DoNotOptimize(gazFiltered(entries, "99").size());
}
BENCHMARK(BM_GazetteerFiltered)->Unit(benchmark::kMillisecond);

void BM_GazetteerSorted(benchmark::State& state) {
    WidgetFreeScope services;
    const TStringList entries = bigGroup();
    for (auto _ : state) {
        // A new group is made with the clock stopped, so that no pass sorts the result of the one
        // before; freeing the gazetteer at the end of the body is timed.
        state.PauseTiming();
        Tgaz gaz;
        const int group = gaz.addGazetteer("big", &entries);
        state.ResumeTiming();
        gazSortGroup(gaz, group);
        benchmark::DoNotOptimize(gaz.getgaz(group)->count());
    }
}
BENCHMARK(BM_GazetteerSorted)->Unit(benchmark::kMillisecond);

void BM_CsvImport(benchmark::State& state) {
    WidgetFreeScope services;
    const std::string file = services.path("places.csv");
    {
        // Binary mode keeps the \r\n endings as written, and the inner block closes the file
        // before it is read. Row 3 is 3.50,6.25,"Place 3, old", its quoted name holding a comma.
        std::ofstream out(file, std::ios::binary);
        out << "x,y,name\r\n";
        for (int i = 0; i < kCount; ++i) out << i << ".50," << i * 2 << ".25,\"Place " << i << ", old\"\r\n";
    }
    for (auto _ : state) {
        // Reading the file is timed together with the import, into an empty gazetteer each pass.
        Tgaz gaz;
        TStringList lines;
        gazReadLines(file, lines);
        int skipped = 0;
        benchmark::DoNotOptimize(gazImportCsv(gaz, lines, file, {0, 1, {2}}, skipped));
    }
}
BENCHMARK(BM_CsvImport)->Unit(benchmark::kMillisecond);

}  // namespace
