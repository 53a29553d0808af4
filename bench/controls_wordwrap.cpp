// Our character-by-character wrapped layout of a text of 10,000 characters at 300 pixels:
// the layout alone (argument 0) and the layout with the drawing (argument 1), one iteration
// being the whole text; beside it the toolkit's own text layout, which lays out and draws the
// same text. DejaVu Sans of 12 pixels.
#include <benchmark/benchmark.h>

#include <string>

#include "controls/i_wordwrap.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "controls_support.h"

namespace {

constexpr int kWidth = 300;

// Words of 2 to 9 letters, a hyphenated pair now and then and a forced break every 40 words.
std::string sampleText() {
    std::string text;
    for (int word = 0; text.size() < 10000; ++word) {
        text += std::string(2 + word * 7 % 8, static_cast<char>('a' + word % 26));
        text += word % 40 == 39 ? "||" : word % 11 == 5 ? "-" : " ";
    }
    text.resize(10000);
    return text;
}

void prepare(plat::Canvas& canvas) {
    plat::Font font;
    font.name = "DejaVu Sans";
    font.height = -12;
    canvas.setFont(font);
    canvas.setFontColour(0);
}

// The layout alone (drawn false) or the layout and the drawing of the whole text.
void BM_WordWrapLite(benchmark::State& state) {
    ControlsScope services;
    const bool drawn = state.range(0) == 1;
    const std::string text = sampleText();
    plat::Bitmap bm(kWidth, drawn ? 3000 : 10);
    plat::Canvas canvas(bm);
    prepare(canvas);
    TwordWrapLite wrap;
    wrap.canvas = &canvas;
    wrap.width = kWidth;
    for (auto _ : state) {
        wrap.setvalue(text);
        if (drawn) wrap.draw(0, 0);
        benchmark::DoNotOptimize(wrap.height());
    }
}
BENCHMARK(BM_WordWrapLite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ToolkitTextLayout(benchmark::State& state) {
    ControlsScope services;
    const std::string text = sampleText();
    plat::Bitmap bm(kWidth, 3000);
    plat::Canvas canvas(bm);
    prepare(canvas);
    for (auto _ : state) benchmark::DoNotOptimize(canvas.drawToolkitWrappedText(0, 0, kWidth, text));
}
BENCHMARK(BM_ToolkitTextLayout)->Unit(benchmark::kMillisecond);

}  // namespace
