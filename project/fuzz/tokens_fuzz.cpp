// Token expansion over any text, with a map's view and a project of metadata: the result
// keeps every character outside the tokens, and a text without "<" comes back unchanged.
#include <cstdint>
#include <string>

#include "foundation/i_base_view.h"
#include "foundation/testing/fuzz_support.h"
#include "geometry/i_LL.h"
#include "project/p_project.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    static Tview view;
    static TlatLong grid;
    view.centrex = 412345.6;
    view.centrey = 298765.4;
    view.setscale(25000);
    Tproject p;
    p.fname = "/maps/Harbour.geo";
    p.metadata.add("author=Ann|Bo");
    p.metadata.add("x:1=metadata x");
    p.mapView = &view;
    p.mapLL = &grid;
    // The input's first line picks the coordinates: its length, scaled.
    const double x = static_cast<double>(bytes.find('\n') == std::string::npos ? 0 : bytes.find('\n')) * 1.25;
    bool found = false;
    const std::string out = p.ProcessTokens(bytes, found, x, x);
    if (bytes.find('<') == std::string::npos) {
        fuzzCheck(out == bytes && !found, "a text without tokens changed");
    } else {
        fuzzCheck(!out.empty() || bytes.empty(), "a text with tokens came back empty");
    }
    return 0;
}
