// PostScript path lines over any bytes. Every line read is checked against what the reader
// promises.
#include <cmath>
#include <cstdint>
#include <string>

#include "exchange/p_postscript.h"
#include "foundation/testing/fuzz_support.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr std::size_t kMaxInput = 256 * 1024;

}  // namespace

// Two promises are checked: the result agrees with the layer's count, and each object is one
// non-empty chain.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    TgobArray layer;
    TreadPS reader;
    const bool read = reader.execute(inputFile("paths.ps", bytes), layer);
    // A file that yields no line must return false and leave the layer empty.
    fuzzCheck(read == (layer.getcount() > 0), "the result does not tell whether lines were read");
    for (int i = 0; i < layer.getcount(); ++i) {
        const Tgob& g = *layer.getItem(i);
        // The tests run left to right, so xy[0] is touched only once xy.size() is known to be 1.
        fuzzCheck(g.obType() == 2 && g.xy.size() == 1 && !g.xy[0].empty(), "not a line of one chain");
        // A chain of one vertex has no pair to compare and passes.
        for (std::size_t k = 1; k < g.xy[0].size(); ++k)
            fuzzCheck(g.xy[0][k].x != g.xy[0][k - 1].x || g.xy[0][k].y != g.xy[0][k - 1].y, "a repeated vertex");
    }
    return 0;
}
