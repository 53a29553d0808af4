// GML files of each dialect over any bytes: every feature read, with its type, geometry and
// fields checked against what the reader promises. Each load takes at least the 200
// milliseconds of the worker-thread job.
#include <cstdint>
#include <string>

#include "exchange/i_gml.h"
#include "foundation/testing/fuzz_support.h"

namespace {

constexpr std::size_t kMaxInput = 256 * 1024;

bool knownType(int type) {
    return type == 1 || type == 2 || type == 6 || type == 20 || type == 50 || type == 51 || type == 52;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    Tgml gml(inputFile("tile.gml", bytes));
    fuzzCheck(gml.doc.isEmpty() != gml.lastError().empty(), "an error without a failed load, or the reverse");
    int features = 0;
    while (gml.getnext()) {
        ++features;
        fuzzCheck(gml.version == 2 || gml.version == 3 || gml.version == 32, "an unknown dialect");
        fuzzCheck(knownType(gml.obType) || (gml.version == 2 && gml.obType == 0), "an unknown type");
        fuzzCheck(gml.obType < 50 || gml.xy.empty(), "an unread member with geometry");
        fuzzCheck(gml.cnt <= gml.total, "more root children visited than there are");
        fuzzCheck(gml.hJustify == 0 || gml.hJustify == 1 || gml.hJustify == 2, "an unknown horizontal justification");
        fuzzCheck(gml.Vjustify == 0 || gml.Vjustify == 100 || gml.Vjustify == 500, "an unknown vertical justification");
        gml.stylename();
        fuzzCheck(gml.percent() >= 0 && gml.percent() <= 100, "a percent outside 0..100");
    }
    fuzzCheck(features <= gml.total, "more features than root children");
    return 0;
}
