// British grid references and tile names, each line of the input: a reference read is
// written in every form, and written with ten figures it reads back to its metre; the
// south-west corner of a tile box does too.
#include <cstdint>
#include <string>

#include "foundation/testing/fuzz_support.h"
#include "geometry/i_LL_gridref.h"

namespace {

constexpr std::size_t kMaxInput = 16 * 1024;

bool readsBack(TukGridRef& grid, double x, double y) {
    double rx = 0, ry = 0;
    return grid.GridReftoXY(grid.OScoord(x, y, 10, false), rx, ry) && rx == x && ry == y;
}

void reference(const std::string& line) {
    TukGridRef grid;
    double x = 0, y = 0;
    if (!grid.GridReftoXY(line, x, y)) return;
    for (const int figures : {0, 4, 6, 8, 10}) grid.OScoord(x, y, figures);
    fuzzCheck(readsBack(grid, x, y), "a reference written with ten figures reads back otherwise");
}

void tile(const std::string& line) {
    TukGridRef grid;
    double x = 0, y = 0, width = 0, x2 = 0, y2 = 0;
    grid.getTileSW(line, x, y, width);
    if (!grid.getTileBox(line, x, y, x2, y2)) return;
    fuzzCheck(x < x2 && y < y2, "a tile box is empty");
    fuzzCheck(readsBack(grid, x, y), "the corner of a tile box reads back otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text;
    if (!fuzzInput(data, size, kMaxInput, text)) return 0;
    for (const std::string& line : fuzzLines(text)) {
        reference(line);
        tile(line);
    }
    return 0;
}
