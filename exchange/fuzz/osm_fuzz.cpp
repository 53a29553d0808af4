// OpenStreetMap files over any bytes: every object read, checked for its kind and its one
// chain, then written back and read again with every line. Each load takes at least the
// 200 milliseconds of the worker-thread job.
#include <cstdint>
#include <string>

#include "exchange/i_osm.h"
#include "foundation/testing/fuzz_support.h"

namespace {

constexpr std::size_t kMaxInput = 256 * 1024;

// The features as tag lines.
TStringList tagsOf(const std::string& features) {
    TStringList tags;
    tags.setText(features);
    return tags;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    const std::string copy = (freshFuzzFolder() / "copy.osm").string();
    int objects = 0, lines = 0;
    {
        Tosm osm(inputFile("map.osm", bytes));
        fuzzCheck(osm.doc.isEmpty() != osm.lastError().empty(), "an error without a failed load, or the reverse");
        TosmWrite writer(copy);
        while (osm.getnext()) {
            ++objects;
            fuzzCheck(osm.xy.size() == 1, "an object without its one chain");
            fuzzCheck(osm.obType == 1 || osm.obType == 2 || osm.obType == 6, "an object of no kind");
            fuzzCheck(osm.obType != 1 || osm.xy[0].size() == 1, "a point without its one vertex");
            fuzzCheck(osm.percent() >= 0 && osm.percent() <= 100, "a percent outside 0..100");
            const TStringList tags = tagsOf(osm.features);
            if (osm.obType == 1)
                writer.writePoint(osm.xy[0][0].x, osm.xy[0][0].y, &tags);
            else
                writer.writeLine(osm.xy[0], &tags), ++lines;
        }
        fuzzCheck(objects <= osm.records, "more objects than the count said");
        fuzzCheck(writer.save(), "the copy was not written");
    }
    Tosm again(copy);
    fuzzCheck(again.lastError().empty(), "the copy does not load");
    fuzzCheck(again.records >= lines, "the copy lost lines");
    return 0;
}
