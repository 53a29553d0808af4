// The style palette's edit-tool tab of 2,000 polygon styles shown (the list refilled from the
// set and its height fitted; aim 50 ms), beside the floor of the same 2,000 names put into a
// plain list box.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/m_palette.h"
#include "controls/i_listbox.h"
#include "foundation/i_base_control.h"
#include "foundation/i_base_ini.h"
#include "platform/application.h"
#include "renderer_support.h"
#include "style/i_styleset.h"

namespace {

constexpr int kStyles = 2000;

class PaletteScope : public RendererScope {
public:
    PaletteScope() {
        std::string text = "[styles]\r\n";
        for (int i = 1; i <= kStyles; ++i) {
            const std::string n = std::to_string(i);
            text += n + ".type=polygon\r\n" + n + ".name=fields " + n + "\r\n" + n + ".fill.type=solid\r\n" + n +
                    ".fill.colour=" + std::to_string(i * 97 % 0xFFFFFF) + "\r\n";
        }
        TQVini ini(std::vector<std::uint8_t>(text.begin(), text.end()));
        set.loadFromFile(ini);
        form.setBounds(0, 0, 800, 700);
        form.setVisible(true);
        palette = new TstylePalette(&form);
        palette->setTool(12);
        palette->setSsr(&set);
        plat::Application::processEvents(0);
    }
    Tstylesetrec set;
    TqvForm form;
    TstylePalette* palette = nullptr;  // the form frees it
};

PaletteScope& shared() {
    static PaletteScope scope;
    return scope;
}

void BM_paletteTabOf2000Styles(benchmark::State& state) {
    PaletteScope& scope = shared();
    for (auto _ : state) {
        state.PauseTiming();
        scope.palette->selectTab(paletteTab::line);  // a tab without styles
        state.ResumeTiming();
        scope.palette->selectTab(paletteTab::polygon);
        plat::Application::processEvents(0);
    }
    if (scope.palette->listObType() != 6) state.SkipWithError("the polygon tab was not shown");
}
BENCHMARK(BM_paletteTabOf2000Styles)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_listBoxOf2000Names(benchmark::State& state) {
    PaletteScope& scope = shared();
    std::vector<std::string> names;
    for (int i = 1; i <= kStyles; ++i) names.push_back("fields " + std::to_string(i));
    TlistBox& box = *new TlistBox(&scope.form);  // the form frees it
    for (auto _ : state) {
        box.setItems({});
        box.setItems(names);
        plat::Application::processEvents(0);
    }
}
BENCHMARK(BM_listBoxOf2000Names)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
