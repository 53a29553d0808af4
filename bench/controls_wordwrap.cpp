// Laying out and drawing a text of 10,000 characters at 300 pixels (one iteration is the
// layout and the drawing of the whole text): our character-by-character wrapped layout beside
// the toolkit's own text layout of the same text, in DejaVu Sans of 12 pixels.
#include <benchmark/benchmark.h>

#include <string>

#include "controls/i_Edit.h"
#include "controls/i_wordwrap.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "services_support.h"

namespace {

class ControlsScope {
public:
    ~ControlsScope() { finalizeEdit(); }

private:
    OsScope services_;
};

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

void BM_WordWrapLite(benchmark::State& state) {
    ControlsScope services;
    const std::string text = sampleText();
    plat::Bitmap bm(kWidth, 3000);
    plat::Canvas canvas(bm);
    prepare(canvas);
    TwordWrapLite wrap;
    wrap.canvas = &canvas;
    wrap.width = kWidth;
    for (auto _ : state) {
        wrap.setvalue(text);
        wrap.draw(0, 0);
        benchmark::DoNotOptimize(wrap.height());
    }
}
BENCHMARK(BM_WordWrapLite)->Unit(benchmark::kMillisecond);

void BM_WordWrapLiteLayoutOnly(benchmark::State& state) {
    ControlsScope services;
    const std::string text = sampleText();
    plat::Bitmap bm(kWidth, 10);
    plat::Canvas canvas(bm);
    prepare(canvas);
    TwordWrapLite wrap;
    wrap.canvas = &canvas;
    wrap.width = kWidth;
    for (auto _ : state) {
        wrap.setvalue(text);
        benchmark::DoNotOptimize(wrap.height());
    }
}
BENCHMARK(BM_WordWrapLiteLayoutOnly)->Unit(benchmark::kMillisecond);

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
