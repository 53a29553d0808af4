// ESRI ASCII grids of any text: a grid read holds the cells its header states, every stored
// value other than the null lies in the z range, getBounds gives the extent that reading
// gave, and the smooth surface and a contour through the middle of the range can be asked
// of it.
#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/testing/fuzz_support.h"
#include "raster/p_3d_files.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    const std::string name = inputFile("grid.asc", bytes);
    TArcGrid grid;
    const bool read = grid.setFilename(name);
    fuzzCheck(read == grid.valid(), "a grid read but not valid");
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, cell = 0;
    const bool bounded = grid.getBounds(name, x1, y1, x2, y2, cell);
    if (!read) return 0;
    fuzzCheck(bounded, "a grid read without bounds");
    fuzzCheck(grid.cols() > 0 && grid.rows() > 0 && std::uint64_t(grid.cols()) * grid.rows() <= size,
              "a grid of more cells than its file holds");
    fuzzCheck(cell == grid.cellsize() && (x1 == grid.minx() || std::isnan(x1)) && (y2 == grid.maxy() || std::isnan(y2)),
              "bounds that differ from the grid read");
    for (std::uint32_t r = 0; r < grid.rows(); ++r)
        for (std::uint32_t c = 0; c < grid.cols(); ++c) {
            const double v = grid.getItem(c, r);
            fuzzCheck(v == grid.nullvalue || (v >= grid.minz() && v <= grid.maxz()), "a value outside the z range");
        }
    double z = 0;
    grid.GetZ((grid.minx() + grid.maxx()) / 2, (grid.miny() + grid.maxy()) / 2, z);
    TpolyXyValues lines;
    grid.GetContour((grid.minz() + grid.maxz()) / 2, lines);
    return 0;
}
