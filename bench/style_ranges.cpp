// The colour of 10 million values over a thematic range of 20 bands.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "services_support.h"
#include "style/i_colour_range.h"

namespace {

constexpr int kValues = 10'000'000;
constexpr int kBands = 20;

// Bands every 50 from 0, alternating their modes, top value 1000.
TcolourRange twentyBands() {
    // Picked by i % 3: bands 0, 3, 6 and so on name no mode, bands 1, 4, 7 use the first named one
    // and bands 2, 5, 8 the second.
    const char* modes[] = {"", ",mode=use max", ",mode=use next min"};
    std::string text = "type=range\r\ntop value=1000\r\n";
    for (int i = 0; i < kBands; ++i) {
        // Band 3, for example, becomes "band 3=mincolour=37035,maxcolour=16774884,min=150".
        text += "band " + std::to_string(i) + "=mincolour=" + std::to_string(i * 12345) +
                ",maxcolour=" + std::to_string(0xFFFFFF - i * 777) + modes[i % 3] + ",min=" + std::to_string(i * 50) + "\r\n";
    }
    TcolourRange range;
    range.setdef(text);
    return range;
}

void BM_getColour(benchmark::State& state) {
    const WidgetFreeScope services;
    const TcolourRange range = twentyBands();
    std::vector<double> values(kValues);
    // Values run from -50 to 1049.999, so some fall below the first band and some above the top
    // value. They climb by 7.919 and wrap: -50, -42.081 and so on. The LL matters, as i * 7919
    // outgrows a 32-bit int.
    for (int i = 0; i < kValues; ++i) values[static_cast<std::size_t>(i)] = -50 + static_cast<double>(i * 7919LL % 1100000) / 1000.0;
    for (auto _ : state) {
        long long sum = 0;
        for (const double v : values) sum += range.getColour(v);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_getColour)->Unit(benchmark::kMillisecond);

}  // namespace
