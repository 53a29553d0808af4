// The data link over a CSV table of 100,000 rows: the table opened (read into its private
// SQLite copy), the row index and the id list of link values with their style values built
// (aim, the id list: 200 ms), and 100,000 objects positioned on their rows. Then the style
// link over 100,000 objects styled "number by data:external:style", the id list built and
// every object's style applied in a later draw, beside the same objects styled internally
// (aim: 1.5 times).
#include <benchmark/benchmark.h>

#include <string>

#include "database/i_sql_core.h"
#include "foundation/i_base_types.h"
#include "foundation/i_base_ini.h"
#include "project/p_dataLink.h"
#include "project/p_styleLink.h"
#include "services_support.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr int kRows = 100'000;

std::string tableFile(const BenchServices& services) {
    const std::string file = services.path("parcels.csv");
    std::string text = "id,style,owner\n";
    text.reserve(static_cast<std::size_t>(kRows) * 24);
    for (int i = 0; i < kRows; ++i) text += "P" + std::to_string(i) + "," + std::to_string(i % 50) + ",owner " + std::to_string(i) + "\n";
    os->WriteTextFile(file, text);
    return file;
}

// One point a row, captioned with its id in another order.
void fillLayer(TgobArray& g) {
    g.reserveObjects(kRows);
    for (int i = 0; i < kRows; ++i) g.getItem(g.addPoint(i % 1000, i / 1000))->setCaption("P" + std::to_string((i * 7919) % kRows));
}

std::string definition(const std::string& file) { return "file=" + file + ",ext field=id,int field=caption"; }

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

// The style link's part of a draw: prepareToDraw, then applyStyle for every object.
void styleEveryObject(benchmark::State& state, bool external) {
    const WidgetFreeScope services;
    const std::string file = tableFile(services);
    std::string text = "[styles]\r\n";
    for (int n = 20000; n < 20050; ++n) text += std::to_string(n) + ".type=point\r\n" + std::to_string(n) + ".name=s" + std::to_string(n) + "\r\n";
    TQVini ini(std::vector<std::uint8_t>(text.begin(), text.end()));
    Tstylesetrec set;
    set.loadFromFile(ini);
    TgobArray g;
    fillLayer(g);
    for (int i = 0; i < kRows; ++i) g.getItem(i)->styleNumber = 20000 + (i * 7919) % kRows % 50;
    TdataLink link(&g);
    link.setdef(definition(file));
    Tstyledef sd;
    TstyleLink styles;
    styles.ssr = &set;
    styles.fsd = &sd;
    styles.externalData = &link;
    styles.setProperty("style option", external ? "number by data:external:style" : "internal");
    // A later draw: the id list kept from the first.
    styles.prepareToDraw(g);
    for (auto _ : state) {
        styles.lastStyle = -1;
        styles.prepareToDraw(g);
        long long sum = 0;
        for (int i = 0; i < kRows; ++i) {
            styles.applyStyle(*g.getItem(i), false, true);
            sum += styles.lastStyle;
        }
        if (sum != static_cast<long long>(kRows) * 20000 + 2450000) state.SkipWithError("a style is not the table's");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_styleByExternalData(benchmark::State& state) { styleEveryObject(state, true); }
BENCHMARK(BM_styleByExternalData)->Unit(benchmark::kMillisecond);

void BM_styleInternal(benchmark::State& state) { styleEveryObject(state, false); }
BENCHMARK(BM_styleInternal)->Unit(benchmark::kMillisecond);

}  // namespace
