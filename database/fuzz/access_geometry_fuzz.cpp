// The geometry value of Access fields on any bytes: refused, it leaves the type and parts
// alone and says why; taken, its points fit in the bytes it was read from.
#include <cstdint>
#include <string>

#include "database/i_access_geometry.h"
#include "foundation/testing/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024) return 0;
    const TpolyXyValues untouched = {{{9, 9}}};
    int type = -12345;
    TpolyXyValues xy = untouched;
    std::string err;
    if (!readAccessXY(data, size, type, xy, err)) {
        fuzzCheck(type == -12345 && xy == untouched && !err.empty(), "a refused value changed the result");
        return 0;
    }
    std::size_t needed = 6;
    if (type == 2 || type == 6) needed += 4;
    for (const Txyvalues& part : xy) needed += part.size() * 16 + (type == 6 ? 4 : 0);
    fuzzCheck(xy == untouched || needed <= size, "more points than the bytes hold");
    return 0;
}
