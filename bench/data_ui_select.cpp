// Selection over the live layer: the record panel's Select tab bound to a layer of 10,000
// objects each of a style of its own (both pages, the style list of 10,000 with counts); the
// attribute editor over 5,000 selected objects of 10 columns, five of them mixed; criteria
// (owner equals a value) applied to 100,000 polygons, beside ogr2ogr -where on the same
// polygons in a GeoPackage (a process that reads, filters and writes them).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "controls/i_Edit.h"
#include "controls/i_listbox.h"
#include "controls/i_textedit.h"
#include "data_ui/p_entry.h"
#include "data_ui/p_gobEntry.h"
#include "data_ui/p_selectPages.h"
#include "foundation/i_base_ini.h"
#include "platform/application.h"
#include "platform/form.h"
#include "project/p_criteria.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "style/i_styleset.h"
#include "vector_support.h"

namespace {

// A project whose map's style set has the polygon styles 1 to styles, and a live layer of
// count squares with the columns "owner" and "rooms" (and more when asked), a form to host pages.
class LiveScope {
public:
    LiveScope(int styles, int count, int columns = 2) {
        ownProject = std::make_unique<Tproject>();
        project = ownProject.get();
        map = std::make_unique<Tmap>(ownProject.get());
        std::string text = "[styles]\r\n";
        for (int s = 1; s <= styles; ++s)
            text += std::to_string(s) + ".type=polygon\r\n" + std::to_string(s) + ".name=style " + std::to_string(s) + "\r\n";
        TQVini ini(std::vector<std::uint8_t>(text.begin(), text.end()));
        map->ssr->loadFromFile(ini);
        live = map->liveLayer.get();
        for (int c = 0; c < columns; ++c) live->addColumn(c == 0 ? "owner" : "c" + std::to_string(c), "", c == 1 ? 3 : 1);
        live->reserveObjects(static_cast<std::size_t>(count));
        for (int n = 0; n < count; ++n) {
            const double x = (n % 1000) * 20.0, y = (n / 1000) * 20.0;
            Tgob& o = *live->getItem(live->add(6, Txyvalues{{x, y}, {x, y + 10}, {x + 10, y + 10}, {x + 10, y}, {x, y}}));
            o.styleNumber = 1 + n % styles;
            o.setcol(0, "owner " + std::to_string(n % 97));
        }
        form.setBounds(0, 0, 600, 500);
    }
    ~LiveScope() {
        map.reset();
        project = nullptr;
        ownProject.reset();
        finalizeEdit();
    }

    OsScope services;
    std::unique_ptr<Tproject> ownProject;
    std::unique_ptr<Tmap> map;
    Tlivelayer* live = nullptr;
    plat::Form form;
};

void BM_selectTabOfManyStyles(benchmark::State& state) {
    const int styles = static_cast<int>(state.range(0));
    LiveScope scope(styles, styles);
    Tcriteria own;
    auto* tabs = new TselectTabs(&scope.form);
    tabs->setBounds(0, 0, 600, 500);
    tabs->setCriteria(&own);
    for (auto _ : state) tabs->setLive(scope.live);
    if (tabs->styleP->styleBox->count() != styles) state.SkipWithError("not every style listed");
    state.counters["styles"] = tabs->styleP->styleBox->count();
}
BENCHMARK(BM_selectTabOfManyStyles)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_attributeEditorMixedColumns(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0)), columns = 10;
    LiveScope scope(1, count, columns);
    for (int n = 0; n < count; ++n) {
        Tgob& o = *scope.live->getItem(n);
        o.state = 3;
        for (int c = 1; c < columns; ++c) o.setcol(c, c < 5 ? std::to_string(n % 7) : "same");
    }
    auto* editor = new TQVgobEntry(&scope.form);
    editor->setBounds(0, 0, 400, 500);
    int mixed = 0;
    for (auto _ : state) {
        editor->setgob(scope.live->getItem(0));
        editor->setga(scope.live);
    }
    for (TentryField* f : editor->fieldList()) mixed += f->edit && f->edit->various();
    if (mixed != 5) state.SkipWithError("the mixed columns not marked");
    state.counters["mixed"] = mixed;
}
BENCHMARK(BM_attributeEditorMixedColumns)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_criteriaApplied(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    LiveScope scope(1, count);
    Tcriteria criteria;
    criteria.add().setdef("`owner` = 'owner 5'");
    for (auto _ : state) benchmark::DoNotOptimize(scope.live->selectByCriteria(criteria));
    state.counters["selected"] = scope.live->selCount();
}
BENCHMARK(BM_criteriaApplied)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same squares and owners in a GeoPackage, made once through a CSV of WKT.
std::string geoPackage(const BenchServices& services, int count) {
    const std::string csv = services.path("squares.csv"), gpkg = services.path("squares.gpkg");
    std::ofstream out(csv);
    out << "WKT,owner\n";
    for (int n = 0; n < count; ++n) {
        const double x = (n % 1000) * 20.0, y = (n / 1000) * 20.0;
        out << "\"POLYGON ((" << x << ' ' << y << ',' << x << ' ' << y + 10 << ',' << x + 10 << ' ' << y + 10 << ','
            << x + 10 << ' ' << y << ',' << x << ' ' << y << "))\",owner " << n % 97 << '\n';
    }
    out.close();
    if (!runQuietly("ogr2ogr", {"-f", "GPKG", gpkg, csv, "-oo", "GEOM_POSSIBLE_NAMES=WKT", "-nln", "squares"}))
        return {};
    return gpkg;
}

void BM_gdalWhere(benchmark::State& state) {
    WidgetFreeScope services;
    const std::string gpkg = geoPackage(services, static_cast<int>(state.range(0)));
    if (gpkg.empty()) state.SkipWithError("ogr2ogr could not make the GeoPackage");
    const std::string target = services.path("selected.gpkg");
    for (auto _ : state) {
        std::filesystem::remove(target);
        if (!runQuietly("ogr2ogr", {"-f", "GPKG", target, gpkg, "-where", "owner = 'owner 5'"}))
            state.SkipWithError("ogr2ogr -where failed");
    }
}
BENCHMARK(BM_gdalWhere)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
