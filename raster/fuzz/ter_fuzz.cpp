// .ter files of any bytes: a file read holds its header's cells, getBounds gives what reading
// gave, and the grid written again reads back with the same extent and values.
#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/testing/fuzz_support.h"
#include "raster/p_3d_files.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

// NaN is unequal even to itself, so a plain comparison would report a NaN that came through
// unchanged as a difference. There is no tolerance: 1.0 and 1.0000001 differ, though 0 and -0
// match.
bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    const std::string name = inputFile("grid.ter", bytes);
    TTer ter;
    const bool read = ter.setFilename(name);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, cell = 0;
    const bool bounded = ter.getBounds(name, x1, y1, x2, y2, cell);
    fuzzCheck(read == bounded, "a file read without bounds, or bounds of a file not read");
    if (!read) return 0;
    // Widening before the multiplication keeps the product from wrapping: 65536 columns by 65536
    // rows would give 0 in 32 bits.
    const std::uint64_t cells = std::uint64_t(ter.cols()) * ter.rows();
    // Each cell takes two bytes after 36 others, so a 10 by 10 grid needs an input of at least 236
    // bytes.
    fuzzCheck(cells > 0 && 36 + 2 * cells <= size, "more cells than the file holds");
    fuzzCheck(same(x1, ter.minx()) && same(y1, ter.miny()) && same(x2, ter.maxx()) && same(y2, ter.maxy()) &&
                  same(cell, ter.cellsize()),
              "bounds that differ from the file read");

    const std::string again = (freshFuzzFolder() / "again.ter").string();
    TTer writer;
    fuzzCheck(writer.saveAs(ter, again), "a grid read cannot be written");
    // A separate reader makes the values come from the written file, not from what the writer
    // holds in memory.
    TTer back;
    fuzzCheck(back.setFilename(again), "a file written does not read");
    // Equal counts let the loop below use ter's rows and columns as indexes into back.
    fuzzCheck(back.cols() == ter.cols() && back.rows() == ter.rows() && same(back.minx(), ter.minx()) &&
                  same(back.miny(), ter.miny()) && same(back.cellsize(), ter.cellsize()),
              "a file written reads back with another extent");
    for (std::uint32_t r = 0; r < ter.rows(); ++r)
        for (std::uint32_t c = 0; c < ter.cols(); ++c)
            fuzzCheck(same(back.getItem(c, r), ter.getItem(c, r)), "a value written reads back as another");
    return 0;
}
