// The style chooser filtered on every key press, without a peer: 2,000 point styles, the
// number filter typed "2", "20", "201", "2010" and the name filter "*", "*s", "*st", "*sty",
// "*styl", each press refilling both lists of a chooser on a shown form and painting them.
// Aim: 30 ms a press.
//   taskset -c 3 build/release/bench/raster_peers_stylepick
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "controls/i_textedit.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_report.h"
#include "platform/application.h"
#include "platform/form.h"
#include "raster/i_Render.h"
#include "raster/p_styleCtrl.h"
#include "style/i_styleset.h"
#include "renderer_support.h"

namespace {

constexpr int kStyles = 2000;

class BenchInputs : public RendererScope {
public:
    BenchInputs() {
        logging = false;
        std::string text = "[styles]\r\n";
        for (int i = 1; i <= kStyles; ++i) {
            const std::string n = std::to_string(20000 + i);
            text += n + ".type=point\r\n" + n + ".name=Style " + std::to_string(i) + (i % 2 ? " well" : " mast") + "\r\n";
        }
        TStringList lines;
        lines.setText(text);
        TQVini ini(lines);
        set.loadFromFile(ini);
        settings()->writestring("preferences", "palette with style search", "yes");
        form = std::make_unique<plat::Form>();
        form->setBounds(0, 0, 400, 600);
        form->show();
        pick = new TpickStyle(form.get());
        pick->setBounds(0, 0, 380, 580);
        pick->setSsr(&set);
        pick->setObType(1);
    }
    ~BenchInputs() { form.reset(); }
    Tstylesetrec set;
    std::unique_ptr<plat::Form> form;
    TpickStyle* pick = nullptr;
};

BenchInputs& inputs() {
    static BenchInputs in;
    return in;
}

void BM_filterKeyPress(benchmark::State& state) {
    BenchInputs& in = inputs();
    static const char* const kNumbers[] = {"2", "20", "201", "2010", ""};
    static const char* const kNames[] = {"*", "*s", "*st", "*sty", "*styl", ""};
    int presses = 0;
    for (auto _ : state) {
        for (const char* text : kNumbers) {
            in.pick->edit->settext(text);
            in.pick->refill();
            plat::Application::paintPending();
            ++presses;
        }
        for (const char* text : kNames) {
            in.pick->nameEdit->settext(text);
            in.pick->refill();
            plat::Application::paintPending();
            ++presses;
        }
    }
    // Seconds a press.
    state.counters["press"] = benchmark::Counter(presses, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (!in.reports.empty()) state.SkipWithError(in.firstReport().c_str());
}
BENCHMARK(BM_filterKeyPress)->Unit(benchmark::kMillisecond);

}  // namespace
