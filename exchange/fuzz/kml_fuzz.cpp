// KML documents over any bytes: every placemark read, its altitudes checked against its
// chains, then written back through the writer and read again to the same placemarks and
// vertex counts. Each load takes at least the 200 milliseconds of the worker-thread job.
#include <cstdint>
#include <string>
#include <vector>

#include "exchange/i_kml.h"
#include "exchange/p_Kml.h"
#include "foundation/testing/fuzz_support.h"

namespace {

constexpr std::size_t kMaxInput = 256 * 1024;

std::size_t vertices(TpolyXyView xy) {
    std::size_t n = 0;
    for (const Txyvalues& chain : xy) n += chain.size();
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    const std::string copy = (freshFuzzFolder() / "copy.kml").string();
    std::vector<std::size_t> counts;
    {
        Tkml kml(inputFile("places.kml", bytes));
        fuzzCheck(kml.valid() == (kml.total > 0), "valid without placemarks, or the reverse");
        TkmlWrite writer(copy);
        while (kml.getnext()) {
            fuzzCheck(kml.xy.size() == kml.zValues.size(), "chains and altitude lists differ in number");
            for (std::size_t i = 0; i < kml.xy.size(); ++i)
                fuzzCheck(kml.xy[i].size() == kml.zValues[i].size(), "a chain without an altitude a vertex");
            fuzzCheck(kml.obType == 0 || kml.obType == 1 || kml.obType == 2 || kml.obType == 6, "an unknown type");
            // Every chain as a ring of one polygon keeps every vertex.
            TpolyXyzValues xyz;
            for (std::size_t i = 0; i < kml.xy.size(); ++i) {
                xyz.emplace_back();
                for (std::size_t k = 0; k < kml.xy[i].size(); ++k)
                    xyz.back().push_back({kml.xy[i][k].x, kml.xy[i][k].y, kml.zValues[i][k]});
            }
            writer.writePoly(xyz, kml.obName, kml.obStyle, kml.obDesc);
            counts.push_back(vertices(kml.xy));
        }
        fuzzCheck(kml.cnt == kml.total, "placemarks left unread");
        fuzzCheck(writer.save(), "the copy was not written");
    }
    Tkml again(copy);
    std::size_t read = 0;
    while (again.getnext()) {
        fuzzCheck(read < counts.size(), "the copy holds more placemarks");
        fuzzCheck(vertices(again.xy) == counts[read], "the copy holds another number of vertices");
        ++read;
    }
    fuzzCheck(read == counts.size(), "the copy holds fewer placemarks");
    return 0;
}
