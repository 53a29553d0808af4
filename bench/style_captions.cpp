// 100,000 captions drawn through a view into a 1920 x 1080 bitmap as the caption list of a
// map draws them: the current style's caption part loaded and the text placed, measured and
// drawn for each; plain text, and on translucent rectangular panels.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/i_base_view.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "services_support.h"
#include "style/i_style.h"
#include "style/i_style_parts.h"
#include "style/i_styledef.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kCaptions = 100000;

struct Anchor {
    int x, y;
    std::string text;
};

std::vector<Anchor> makeAnchors() {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1), number(1, 9999);
    std::vector<Anchor> anchors(kCaptions);
    for (Anchor& a : anchors) a = {x(random), y(random), "Plot " + std::to_string(number(random))};
    return anchors;
}

void drawCaptions(benchmark::State& state, int panelType) {
    OsScope services;
    const std::vector<Anchor> anchors = makeAnchors();
    Tstyledef sd;
    sd.obType = 6;
    sd.cap = std::make_unique<TcaptionData>();
    sd.cap->create(&sd);
    sd.cap->font->font = "Arial";
    sd.cap->font->height = 2.5;
    sd.cap->panel->backType = panelType;
    sd.cap->panel->opacity = 60;
    styleman->ppmm = 4.0;
    styleman->setStyleDef(&sd);
    plat::Bitmap bm(kWidth, kHeight);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    Tview view;
    for (auto _ : state) {
        plat::Canvas canvas(bm);
        view.canvas = &canvas;
        for (const Anchor& a : anchors) styleman->DrawCaption(view, a.x, a.y, -1000, 0, a.text);
        view.canvas = nullptr;
    }
    styleman->setStyleDef(nullptr);
    state.counters["captions/s"] = benchmark::Counter(double(kCaptions) * state.iterations(), benchmark::Counter::kIsRate);
}

void PlainCaptions(benchmark::State& state) { drawCaptions(state, 0); }
void PanelCaptions(benchmark::State& state) { drawCaptions(state, 1); }
BENCHMARK(PlainCaptions)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PanelCaptions)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
