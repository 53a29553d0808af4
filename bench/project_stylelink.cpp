// The style link's applyStyle over a million objects of one style, as a layer's draw calls
// it once an object (aim: 50 ms). Then 100,000 objects styled "number by data:external:style"
// from a CSV table of 100,000 rows: the id list built (aim: 200 ms), and every object's style
// applied in a later draw, beside the same objects styled internally (aim: 1.5 times).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "foundation/i_base_ini.h"
#include "project/p_dataLink.h"
#include "project/p_styleLink.h"
#include "project_parcels.h"
#include "services_support.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr int kObjects = 1'000'000;

void BM_applyStyleOneStyle(benchmark::State& state) {
    const WidgetFreeScope services;
    const std::string text = "[styles]\r\n5.type=polygon\r\n5.name=fields\r\n5.fill.colour=red\r\n";
    TQVini ini(std::vector<std::uint8_t>(text.begin(), text.end()));
    Tstylesetrec set;
    set.loadFromFile(ini);
    TgobArray g;
    g.reserveObjects(kObjects);
    for (int i = 0; i < kObjects; ++i) {
        const double x = i % 1000, y = i / 1000;
        g.getItem(g.add(6, Txyvalues{{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y}}))->styleNumber = 5;
    }
    Tstyledef sd;
    TstyleLink link;
    link.ssr = &set;
    link.fsd = &sd;
    for (auto _ : state) {
        link.lastStyle = -1;
        link.prepareToDraw(g);
        int drawn = 0;
        for (int i = 0; i < kObjects; ++i) drawn += link.applyStyle(*g.getItem(i), false, true);
        if (drawn != kObjects) state.SkipWithError("an object was not drawn");
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_applyStyleOneStyle)->Unit(benchmark::kMillisecond);

// 100,000 parcels with 50 point styles, stored and in the table, and their style link on
// the table through the data link.
struct StyledParcels {
    explicit StyledParcels(bool external) {
        std::string text = "[styles]\r\n";
        for (int n = 20000; n < 20050; ++n)
            text += std::to_string(n) + ".type=point\r\n" + std::to_string(n) + ".name=s" + std::to_string(n) + "\r\n";
        TQVini ini(std::vector<std::uint8_t>(text.begin(), text.end()));
        set.loadFromFile(ini);
        parcels::fillLayer(g);
        for (int i = 0; i < parcels::kRows; ++i) g.getItem(i)->styleNumber = 20000 + (i * 7919) % parcels::kRows % 50;
        link = std::make_unique<TdataLink>(&g);
        link->setdef(parcels::definition(parcels::tableFile(services)));
        styles.ssr = &set;
        styles.fsd = &sd;
        styles.externalData = link.get();
        styles.setProperty("style option", external ? "number by data:external:style" : "internal");
    }
    const WidgetFreeScope services;
    Tstylesetrec set;
    TgobArray g;
    std::unique_ptr<TdataLink> link;
    Tstyledef sd;
    TstyleLink styles;
};

// The style link's part of a draw: prepareToDraw, then applyStyle for every object.
void styleEveryObject(benchmark::State& state, bool external) {
    StyledParcels parcels(external);
    TstyleLink& styles = parcels.styles;
    // A later draw: the id list kept from the first.
    styles.prepareToDraw(parcels.g);
    for (auto _ : state) {
        styles.lastStyle = -1;
        styles.prepareToDraw(parcels.g);
        long long sum = 0;
        for (int i = 0; i < parcels::kRows; ++i) {
            styles.applyStyle(*parcels.g.getItem(i), false, true);
            sum += styles.lastStyle;
        }
        if (sum != static_cast<long long>(parcels::kRows) * 20000 + 2450000) state.SkipWithError("a style is not the table's");
    }
    state.SetItemsProcessed(state.iterations() * parcels::kRows);
}

void BM_styleByExternalData(benchmark::State& state) { styleEveryObject(state, true); }
BENCHMARK(BM_styleByExternalData)->Unit(benchmark::kMillisecond);

void BM_styleInternal(benchmark::State& state) { styleEveryObject(state, false); }
BENCHMARK(BM_styleInternal)->Unit(benchmark::kMillisecond);

// The id list read from the table and made ready for look-ups, as the first draw makes it.
void BM_styleIdList(benchmark::State& state) {
    StyledParcels parcels(true);
    for (auto _ : state) {
        parcels.styles.refresh();
        parcels.styles.prepareToDraw(parcels.g);
        if (parcels.styles.IdStyleList.count() != parcels::kRows) state.SkipWithError("the id list is short");
    }
    state.SetItemsProcessed(state.iterations() * parcels::kRows);
}
BENCHMARK(BM_styleIdList)->Unit(benchmark::kMillisecond);

}  // namespace
