// 1,000 style previews of 140 x 66 pixels, a quarter each of hatched polygons in their
// ellipse, dashed wavy lines, point symbols and text samples, redrawn from their records.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/i_base_ini.h"
#include "services_support.h"
#include "style/i_style.h"
#include "style/i_style_preview.h"
#include "style/i_styleset.h"

namespace {

constexpr int kPreviews = 1000;

// The [styles] section of kPreviews styles of the four types with previews.
std::string styles() {
    std::string text = "[styles]\r\n";
    for (int n = 0; n < kPreviews; ++n) {
        const std::string uid = std::to_string(40000 + n) + ".";
        switch (n % 4) {
            case 0:
                text += uid + "type=polygon\r\n" + uid + "fill.type=cross hatch\r\n" + uid +
                        "rectangular preview=no\r\n" + uid + "line.width=0.5\r\n";
                break;
            case 1:
                text += uid + "type=line\r\n" + uid + "line.type=dashed\r\n" + uid + "line.width=0.8\r\n";
                break;
            case 2:
                text += uid + "type=point\r\n" + uid + "symbol.colour=red\r\n";
                break;
            default:
                text += uid + "type=text\r\n" + uid + "caption=Abc\r\n";
        }
    }
    return text;
}

void StylePreviews(benchmark::State& state) {
    OsScope services;
    TStringList lines;
    lines.setText(styles());
    TQVini ini(lines);
    Tstylesetrec set;
    set.loadFromFile(ini);
    for (auto _ : state)
        for (int n = 0; n < set.getcount(); ++n) UpdatePreview(*set.getrec(n));
    state.counters["previews"] = set.getcount();
}
BENCHMARK(StylePreviews)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
