// Custom symbols in the style editor: the outline of "W" at 500 pixels (aim 2 ms), beside
// FreeType's own outline of it (python3-freetype, style_ui_outline_peer.py); a drawing of
// 10,000 polygons made into a symbol (aim 100 ms); the symbol editor's drawing area rebuilt
// with 500 elements and the page painted with their frames (aim 16 ms); and the hit test of one pointer move over them (aim 1 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "peers_support.h"
#include "platform/bitmap.h"
#include "services_support.h"
#include "style/i_styleset.h"
#include "style/i_symbol.h"
#include "style_ui/p_makeSymbol.h"
#include "style_ui/p_symbolEdit.h"
#include "style_ui/p_symbolOutlines.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

const char* const kFont = "DejaVu Sans";
const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void BM_OutlineOfW(benchmark::State& state) {
    const OsScope services;
    TmakeSymbol maker;
    for (auto _ : state) {
        loadCharacters(maker, "W", kFont, false, false);
        benchmark::DoNotOptimize(maker.empty());
    }
}
BENCHMARK(BM_OutlineOfW)->Unit(benchmark::kMillisecond);

// The peer times its own loads of the glyph's outline at 500 pixels; its best time a load
// stands for each iteration.
void BM_FreeTypeOutlineOfW(benchmark::State& state) {
    double seconds = 0;
    long count = 0;
    if (!runTimedPython(std::string(QV_BENCH_DIR) + "style_ui_outline_peer.py", kFontFile, seconds, count) ||
        count <= 0) {
        state.SkipWithError("python3-freetype did not outline the glyph");
        return;
    }
    for (auto _ : state) state.SetIterationTime(seconds);
    state.counters["points"] = double(count);
}
BENCHMARK(BM_FreeTypeOutlineOfW)->UseManualTime()->Unit(benchmark::kMillisecond);

// A drawing of 10,000 squares of six vertices in a 100 x 100 grid.
std::string drawingOfPolygons(const BenchServices& services) {
    TgobArray g;
    for (int i = 0; i < 10000; ++i) {
        const double x = (i % 100) * 12, y = (i / 100) * 12;
        g.add(6, TpolyXyValues{{{x, y}, {x, y + 10}, {x + 5, y + 11}, {x + 10, y + 10}, {x + 10, y}, {x, y}}});
    }
    g.updateBounds();
    const std::string path = services.path("polygons.dra");
    TwriteDra().write(g, path);
    return path;
}

void BM_DrawingOf10000PolygonsMadeIntoASymbol(benchmark::State& state) {
    const OsScope services;
    const std::string path = drawingOfPolygons(services);
    TQVini none;
    for (auto _ : state) {
        TmakeSymbol maker;
        maker.Load(path);
        Tstylesetrec set(none, true);
        benchmark::DoNotOptimize(maker.saveTo(set));
        set.changed = false;
    }
}
BENCHMARK(BM_DrawingOf10000PolygonsMadeIntoASymbol)->Unit(benchmark::kMillisecond);

// A symbol of 500 elements over the grid: rectangles, circles and polygons in turn.
std::string symbolOf500Elements() {
    Tsymbol sy;
    for (int i = 0; i < 500; ++i) {
        Telement& e = sy.element(sy.add());
        const double x = -95 + (i % 25) * 7.8, y = -95 + (i / 25) * 9.5;
        if (i % 3 == 2) {
            e.obType = Telement::kPolygon;
            e.xy = {{{x, y}, {x + 3, y + 7}, {x + 6, y}, {x, y}}};
        } else {
            e.obType = i % 3 ? Telement::kCircle : Telement::kRectangle;
            e.setboundingbox(x, y, x + 6, y + 7, x, y);
        }
        e.linecolour = e.linec = 0;
        e.fillcolour = e.fillc = 0x00AA00;
    }
    std::string text = "[styles]\n40001.type=symbol\n40001.name=Many\n";
    for (const std::string& line : sy.getdef()) text += "40001." + line + "\n";
    return text;
}

class Tsymbols {
public:
    explicit Tsymbols(const BenchServices& services) {
        const std::string file = services.path("symbols.QVstyles");
        os->WriteTextFile(file, symbolOf500Elements());
        set = std::make_unique<Tstylesetrec>(file);
    }
    ~Tsymbols() { set->changed = false; }
    Tstylerec* record() const { return set->getrec(set->IndexOf(40001)); }
    std::unique_ptr<Tstylesetrec> set;
};

void BM_EditorRedrawnWith500Elements(benchmark::State& state) {
    const OsScope services;
    const Tsymbols symbols(services);
    TsymbolEditPage page(nullptr);
    page.setBounds(0, 0, 900, 640);
    page.setSsr(symbols.set.get());
    page.setSr(symbols.record());
    page.state.setele(&page.state.sy.element(250));  // one selected: its frame and handles drawn too
    state.counters["elements"] = double(page.state.sy.getcount());
    plat::Bitmap screen(page.width(), page.height());
    for (auto _ : state) {
        page.rebuild();
        page.renderTo(screen, false);  // the page painted: the area, every element's frame
    }
}
BENCHMARK(BM_EditorRedrawnWith500Elements)->Unit(benchmark::kMillisecond);

void BM_HitTestOnAMove(benchmark::State& state) {
    const OsScope services;
    const Tsymbols symbols(services);
    TsymbolEditState editor;
    editor.setSsr(symbols.set.get());
    editor.setSr(symbols.record());
    editor.setSide(600);
    editor.mouseDown(300, 300, true);  // selects the element there
    editor.mouseUp(300, 300);
    int k = 0;
    for (auto _ : state) {
        editor.mouseMove(20 + k % 560, 20 + (k * 7) % 560);
        ++k;
        benchmark::DoNotOptimize(editor.boxhit);
    }
}
BENCHMARK(BM_HitTestOnAMove)->Unit(benchmark::kMicrosecond);

}  // namespace
