// SRTM tiles of any name and bytes (the name up to the input's first line feed, the bytes
// after it): a tile read is square, 2 n x n bytes, one degree from a whole-degree corner,
// and getBounds gives what reading gave.
#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/testing/fuzz_support.h"
#include "raster/p_3d_files.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;
constexpr std::size_t kMaxName = 24;

// The name's bytes as a file name of one folder: no separators, no terminators.
std::string fileNameOf(std::string name) {
    name.resize(std::min(name.size(), kMaxName));
    for (char& c : name)
        if (c == '/' || c == '\\' || c == '\0') c = '_';
    return name.empty() || name == "." || name == ".." ? "tile" : name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string input;
    if (!fuzzInput(data, size, kMaxInput, input)) return 0;
    startFuzzServices();
    const std::size_t cut = input.find('\n');
    const std::string bytes = cut == std::string::npos ? std::string() : input.substr(cut + 1);
    const std::string name = inputFile(fileNameOf(input.substr(0, cut)) + ".hgt", bytes);
    THgtGrid tile;
    const bool read = tile.setFilename(name);
    fuzzCheck(read == tile.valid(), "a tile read but not valid");
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, cell = 0;
    const bool bounded = tile.getBounds(name, x1, y1, x2, y2, cell);
    fuzzCheck(read == bounded, "a tile read without bounds, or bounds of a tile not read");
    if (!read) return 0;
    const std::uint64_t n = tile.cols();
    fuzzCheck(n >= 2 && tile.rows() == n && 2 * n * n == bytes.size(), "a tile of another size");
    fuzzCheck(tile.minx() == std::trunc(tile.minx()) && std::fabs(tile.minx()) <= 999 && std::fabs(tile.miny()) <= 99 &&
                  tile.maxx() == tile.minx() + 1 && tile.maxy() == tile.miny() + 1,
              "a tile off the whole degrees");
    fuzzCheck(x1 == tile.minx() && y1 == tile.miny() && x2 == tile.maxx() && y2 == tile.maxy() &&
                  cell == tile.cellsize() && cell == 1.0 / double(n - 1),
              "bounds that differ from the tile read");
    for (std::uint32_t r = 0; r < n; ++r)
        for (std::uint32_t c = 0; c < n; ++c) {
            const double v = tile.getItem(c, r);
            fuzzCheck(v == tile.nullvalue || (v >= -32767 && v <= 32767 && v == std::trunc(v)), "a height not of 16 bits");
        }
    return 0;
}
