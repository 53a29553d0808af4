// The tool column: a whole repaint with its buttons, swatches and icons (aim 5 ms), and the
// polygon style menu over a live layer of 2,000 polygon styles opened, measured, drawn once
// and closed, the styles' previews cached from an earlier opening (aim 100 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/m_toolColumn.h"
#include "controls/i_button.h"
#include "controls/i_menu.h"
#include "foundation/i_base_control.h"
#include "foundation/i_base_ini.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/timer.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "renderer_support.h"
#include "style/i_styleset.h"

namespace {

constexpr int kStyles = 2000;

class ColumnScope : public RendererScope {
public:
    ColumnScope() : map(&own) {
        project = &own;
        std::string text = "[styles]\r\n";
        for (int i = 0; i < kStyles; ++i) {
            const std::string n = std::to_string(i + 1);
            text += n + ".type=polygon\r\n" + n + ".name=style " + n + "\r\n" + n + ".fill.type=solid\r\n" + n +
                    ".fill.colour=" + std::to_string((i * 7919) % 16777216) + "\r\n" + n + ".line.colour=0\r\n";
        }
        TQVini ini(std::vector<std::uint8_t>(text.begin(), text.end()));
        map.ssr->loadFromFile(ini);
        form.setBounds(0, 0, 400, 1000);
        form.setVisible(true);
        column = new TtoolColumn(&form, 1000);
        column->setBounds(0, 0, column->width(), 980);
        column->setMap(&map);
        column->panels.liveStyles = [this] { return map.liveLayer->getSSR(); };
        map.liveLayer->getSSR()->polystyleID = "5";
        plat::Application::processEvents(0);
    }
    ~ColumnScope() {
        form.setVisible(false);
        delete column;
        project = nullptr;
    }
    // Opens the polygon style menu, lets it draw, and closes it at once.
    void openStyleMenu() {
        plat::Timer::singleShot(0, [this] {
            plat::Application::processEvents(0);
            if (column->listMenu) column->listMenu->setModalResult(2);
        });
        column->doOption(column->polyBut);
    }

    Tproject own;
    Tmap map;
    TqvForm form;
    TtoolColumn* column = nullptr;
};

void BM_toolColumnRepaint(benchmark::State& state) {
    ColumnScope scope;
    plat::Bitmap bm(scope.column->width(), scope.column->height());
    for (auto _ : state) {
        scope.column->renderTo(bm, true);
        benchmark::DoNotOptimize(bm.pixel(5, 5));
    }
    if (!scope.reports.empty()) state.SkipWithError(scope.firstReport().c_str());
}
BENCHMARK(BM_toolColumnRepaint)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_styleMenuOf2000StylesOpen(benchmark::State& state) {
    ColumnScope scope;
    scope.openStyleMenu();  // the previews made once
    for (auto _ : state) scope.openStyleMenu();
    state.counters["rows"] = scope.column->listMenu ? scope.column->listMenu->items.count() : 0;
    if (!scope.reports.empty()) state.SkipWithError(scope.firstReport().c_str());
}
BENCHMARK(BM_styleMenuOf2000StylesOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
