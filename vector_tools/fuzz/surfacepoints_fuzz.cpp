// Height points of any drawing into the surface build: points and contour lines with any
// coordinates and heights (NaN, duplicates, collinear), their captions and columns as heights.
// The points are finite where their objects are, contours give the same points on a second
// build, and a typed cell is taken only above a thousandth of the extent.
#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/testing/fuzz_support.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"
#include "vector_tools/p_vecSurfaceSource.h"

namespace {

constexpr std::size_t kMaxInput = 256 * 1024;
constexpr std::size_t kMostPoints = 2000000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes) || bytes.size() < 2) return 0;
    startFuzzServices();
    dropReports();
    const int option = bytes[0] & 1, field = static_cast<unsigned char>(bytes[1]) % 4;
    TgobArray g;
    if (!readDra(g, inputFile("heights.dra", bytes.substr(2)))) return 0;
    g.updateBounds();
    TsurfaceSource source(option);
    source.load(g);
    // a cell too small for the extent would resample without end
    if (option == TsurfaceSource::fromContours &&
        (!(source.cellsize > 0) || !std::isfinite(source.cellsize) || source.largerSide() / source.cellsize > 1e4))
        return 0;
    source.fromZ = field == 0;
    source.field = field > 0 ? field - 1 : 0;
    const Txyzvalues first = source.points(g);
    if (first.size() > kMostPoints) return 0;
    for (const xyzrec& p : first) fuzzCheck(std::isfinite(p.z), "a height that is not finite");
    if (option == TsurfaceSource::fromContours) fuzzCheck(source.points(g) == first, "two builds differ");
    const double cell = source.cellsize;
    if (source.typeCell("0")) fuzzCheck(source.largerSide() < 0, "a cell of 0 taken");
    fuzzCheck(source.cellsize == cell || source.cellsize > source.largerSide() / 1000, "a cell too small taken");
    return 0;
}
