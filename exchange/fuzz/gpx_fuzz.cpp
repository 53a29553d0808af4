// GPS exchange files over any bytes: every object read, its value lists checked against its
// chain, then written back as waypoints and routes and read again to the same count. Each
// load takes at least the 200 milliseconds of the worker-thread job.
#include <cstdint>
#include <string>

#include "exchange/i_gpx.h"
#include "foundation/testing/fuzz_support.h"

namespace {

constexpr std::size_t kMaxInput = 256 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    const std::string copy = (freshFuzzFolder() / "copy.gpx").string();
    int objects = 0;
    {
        Tgpx gpx(inputFile("track.gpx", bytes));
        fuzzCheck(gpx.doc.isEmpty() != gpx.lastError().empty(), "an error without a failed load, or the reverse");
        TgpxWrite writer(copy);
        while (gpx.getnext()) {
            ++objects;
            fuzzCheck(!gpx.obName.empty(), "an object without a name");
            fuzzCheck(gpx.xy.size() == 1, "an object without its one chain");
            fuzzCheck(gpx.zValues.size() == gpx.timeValues.size(), "elevations and times differ in number");
            fuzzCheck(gpx.zValues.size() >= gpx.xy[0].size(), "fewer values than vertices");
            const double time = gpx.timeValues.empty() ? 0 : gpx.timeValues.back();
            if (gpx.obType == 1 && !gpx.xy[0].empty())
                writer.writeWayPt(gpx.xy[0][0].x, gpx.xy[0][0].y, gpx.zValues[0], gpx.obName, time, gpx.obFeature,
                                  gpx.obDesc);
            else
                writer.writeRoute(gpx.xy[0], gpx.obName, &gpx.wayPtnames, time, gpx.obFeature, gpx.obDesc);
        }
        fuzzCheck(writer.save(), "the copy was not written");
    }
    Tgpx again(copy);
    fuzzCheck(again.lastError().empty(), "the copy does not load");
    int read = 0;
    while (again.getnext()) ++read;
    fuzzCheck(read == objects, "the copy holds another number of objects");
    return 0;
}
