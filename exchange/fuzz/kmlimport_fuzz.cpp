// The streaming KML import over any bytes: every object of the layer has a known type, at
// least one vertex and no vertex at the place of the one before, and its feature value is
// among the features listed.
#include <cstdint>
#include <string>

#include "exchange/p_Kml.h"
#include "foundation/testing/fuzz_support.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr std::size_t kMaxInput = 1024 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    TgobArray g;
    TkmlImport import;
    const bool read = import.doImport(g, inputFile("places.kml", bytes));
    fuzzCheck(read == import.err().empty(), "a result that does not match the error");
    fuzzCheck(g.columns() && g.columns()->count() == 1, "the layer without its one column");
    for (int i = 0; i < g.getcount(); ++i) {
        const Tgob& gob = *g.getItem(i);
        fuzzCheck(gob.obType() == 1 || gob.obType() == 2 || gob.obType() == 6, "an object of another type");
        bool any = false;
        for (const Txyvalues& part : gob.xy) {
            any = any || !part.empty();
            for (std::size_t k = 1; k < part.size(); ++k)
                fuzzCheck(part[k].x != part[k - 1].x || part[k].y != part[k - 1].y, "a repeated vertex");
        }
        fuzzCheck(any, "an object without a vertex");
        const std::string feature = gob.getcol(0);
        fuzzCheck(feature.empty() || import.features.indexOf(feature) >= 0, "a feature not listed");
    }
    return 0;
}
