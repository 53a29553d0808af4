// Grid tile names: any name that reads as a tile gives a square of one of the tile sizes,
// on a multiple of its size, inside the grid's letters; an eight-digit name a kilometre
// square on the 100 m grid.
#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/testing/fuzz_support.h"
#include "raster/i_BitCalibrate_tilename.h"

namespace {

constexpr std::size_t kMaxInput = 256;
constexpr double kSizes[] = {100000, 50000, 10000, 5000, 1000, 500, 250};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The eight-digit form, hundreds of metres east and north: a name whose part after its
// folder begins with a digit (a long lettered name is read by six characters, too few).
bool hundredsForm(const std::string& name) {
    const std::size_t from = name.find_last_of("\\/") + 1;
    return from < name.size() && isDigit(name[from]) && (isDigit(name[0]) || name.size() < 9);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string name;
    if (!fuzzInput(data, size, kMaxInput, name)) return 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!tileNameBox(name, x1, y1, x2, y2)) return 0;
    const double side = x2 - x1;
    bool known = false;
    for (double s : kSizes) known = known || side == s;
    fuzzCheck(known && y2 - y1 == side, "a tile of another size");
    if (hundredsForm(name)) {
        // A kilometre square on any hundred metres up to 9999 of them.
        fuzzCheck(side == 1000, "an eight-digit tile of another size");
        fuzzCheck(std::fmod(x1, 100) == 0 && std::fmod(y1, 100) == 0, "an eight-digit tile off the 100 m grid");
        fuzzCheck(x1 >= 0 && y1 >= 0 && x1 <= 999900 && y1 <= 999900, "an eight-digit tile past 9999");
        return 0;
    }
    fuzzCheck(std::fmod(x1, side) == 0 && std::fmod(y1, side) == 0, "a tile off its grid");
    fuzzCheck(x1 >= 0 && y1 >= 0 && x2 <= 1000000 && y2 <= 1500000, "a tile outside the grid");
    return 0;
}
