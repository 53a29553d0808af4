// The terrain shading's load of any surface and any style set: the first byte chooses a .ter
// or an ESRI ASCII grid for the bytes before the line "=====", those after it are a style-set
// file. A surface that loads has cells and its heights shown; a huge one is refused before
// its cells are allocated; the relief size keeps within the image limit; a set gives ranges
// or falls back.
#include <cstdint>
#include <string>

#include "foundation/testing/fuzz_support.h"
#include "platform/image_limits.h"
#include "raster/p_3d.h"
#include "vector_tools/p_3dShading.h"

namespace {

constexpr std::size_t kMaxInput = 256 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes) || bytes.empty()) return 0;
    startFuzzServices();
    dropReports();
    const bool ter = bytes[0] & 1;
    bytes.erase(0, 1);
    const std::size_t cut = bytes.find("\n=====\n");
    const std::string surfaceBytes = cut == std::string::npos ? bytes : bytes.substr(0, cut);
    const std::string setBytes = cut == std::string::npos ? std::string() : bytes.substr(cut + 7);
    const std::string surface = inputFile(ter ? "surface.ter" : "surface.asc", surfaceBytes);
    T3dShading state(0);
    if (state.loadSurface(surface)) {
        fuzzCheck(state.grid()->cols() > 0 && state.grid()->rows() > 0, "a surface without cells");
        fuzzCheck(!state.maxZtext.empty(), "no highest height shown");
        for (int r = 1; r <= 8; ++r) {
            state.settings.resolution = r;
            int w = 0, h = 0;
            double mp = 0;
            if (state.reliefSize(w, h, mp)) fuzzCheck(plat::fitsImageLimit(w, h), "a relief past the image limit");
        }
    }
    state.chooseColours(T3dShading::fromStyleSet);
    if (state.chooseStyleSet(inputFile("ranges.QVstyles", setBytes))) {
        fuzzCheck(state.rangeCount() > 0, "a set of no ranges taken");
        state.previewRange();
        fuzzCheck(state.settings.cr != nullptr, "no range for the preview");
    } else {
        fuzzCheck(state.colourOption == T3dShading::defaultMax, "no fall back without a set");
    }
    return 0;
}
