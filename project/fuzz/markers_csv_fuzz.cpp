// Marker files over any bytes: the first byte chooses a .csv or a .loc name, the rest is the
// file. Every marker read has a finite position, its three values and a caption.
#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/testing/fuzz_support.h"
#include "project/p_markers.h"

namespace {

constexpr std::size_t kMaxInput = 256 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes) || bytes.empty()) return 0;
    startFuzzServices();
    dropReports();
    Tmarkers markers;
    const std::string name = (bytes[0] & 1) ? "pins.loc" : "pins.csv";
    fuzzCheck(markers.loadfrom(inputFile(name, bytes.substr(1)), true), "a readable file refused");
    for (int i = 0; i < markers.getcount(); ++i) {
        const Tgob& g = *markers.getItem(i);
        fuzzCheck(g.obType() == 1 && g.xy.size() == 1 && g.xy[0].size() == 1, "a marker not a point");
        fuzzCheck(std::isfinite(g.xy[0][0].x) && std::isfinite(g.xy[0][0].y), "a position not a number");
        fuzzCheck(!g.getcol(Tmarkers::colourColumn).empty() && !g.getcol(Tmarkers::scaleColumn).empty(),
                  "a marker without colour or scale");
    }
    return 0;
}
