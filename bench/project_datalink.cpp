// The data link over a CSV table of 100,000 rows: the table opened (read into its private
// SQLite copy), the row index and the id list of link values with their style values built
// (aim, the id list: 200 ms), and 100,000 objects positioned on their rows.
#include <benchmark/benchmark.h>

#include <string>

#include "database/i_sql_core.h"
#include "foundation/i_base_types.h"
#include "project/p_dataLink.h"
#include "project_parcels.h"

namespace {

using parcels::definition;
using parcels::fillLayer;
using parcels::kRows;
using parcels::tableFile;

void BM_dataLinkOpen(benchmark::State& state) {
    const WidgetFreeScope services;
    const std::string file = tableFile(services);
    TgobArray g;
    for (auto _ : state) {
        TdataLink link(&g);
        link.setdef(definition(file));
        if (link.sc->rows() != kRows) state.SkipWithError("the table was not read");
    }
}
BENCHMARK(BM_dataLinkOpen)->Unit(benchmark::kMillisecond);

void BM_dataLinkRowIndex(benchmark::State& state) {
    const WidgetFreeScope services;
    const std::string file = tableFile(services);
    TgobArray g;
    TdataLink link(&g);
    link.setdef(definition(file));
    for (auto _ : state) {
        link.refreshIndex();
        benchmark::DoNotOptimize(link.indexList.count());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_dataLinkRowIndex)->Unit(benchmark::kMillisecond);

// What the style link reads for "number by data:external:style": link value=style value.
void BM_dataLinkIdList(benchmark::State& state) {
    const WidgetFreeScope services;
    const std::string file = tableFile(services);
    TgobArray g;
    TdataLink link(&g);
    link.setdef(definition(file));
    TStringList ids;
    for (auto _ : state) {
        link.sc->getKeyValues(0, 1, ids);
        if (ids.count() != kRows) state.SkipWithError("the id list is short");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_dataLinkIdList)->Unit(benchmark::kMillisecond);

void BM_dataLinkPositionEveryObject(benchmark::State& state) {
    const WidgetFreeScope services;
    const std::string file = tableFile(services);
    TgobArray g;
    fillLayer(g);
    TdataLink link(&g);
    link.setdef(definition(file));
    link.refreshIndex();
    for (auto _ : state) {
        int reached = 0;
        for (int i = 0; i < kRows; ++i) reached += link.getRow(g.getItem(i));
        if (reached != kRows) state.SkipWithError("an object has no row");
        link.ClearLast();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_dataLinkPositionEveryObject)->Unit(benchmark::kMillisecond);

}  // namespace
