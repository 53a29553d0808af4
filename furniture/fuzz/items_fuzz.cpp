// Furniture key lines as other programs and people write them: each item reads them, writes
// its lines, reads those and writes the same lines again; the scale bar chooses its steps and
// labels from what it read.
#include <cstdint>
#include <string>

#include "foundation/testing/fuzz_support.h"
#include "furniture/i_Collar.h"
#include "furniture/i_North.h"
#include "furniture/i_scalebar.h"
#include "furniture/fuzz/key_lines_round_trip.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

void chooseSteps(const std::string& text) {
    TStringList in;
    in.setText(text);
    Tscalebar bar;
    bar.loadfromList(in);
    for (double scale : {1.0, 50000.0, 1e12}) {
        bar.scale = scale;
        fuzzCheck(bar.getsteps() > 0, "a scale bar without divisions");
        for (int step : {-1, 0, 3}) bar.unitName(bar.label(step, true));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text;
    if (!fuzzInput(data, size, kMaxInput, text)) return 0;
    startFuzzServices();
    checkRoundTrip<TcollarData>(text, "the collar's lines do not read back as they were");
    checkRoundTrip<Tscalebar>(text, "the scale bar's lines do not read back as they were");
    checkRoundTrip<Tnorth>(text, "the north arrow's lines do not read back as they were");
    chooseSteps(text);
    return 0;
}
